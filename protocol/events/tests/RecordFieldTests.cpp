// The player record ("userInfo"), the payload records and the events that hold one record
// read from their own object: each field with its index, value and exact stored type.

#include "protocol/events/tests/AllEvents.h"

using boost::optional;
using core::Amf;
using qm::test::A;
using qm::test::expectFields;
using qm::test::F;
using qm::test::Field;
using qm::test::Null;
using qm::test::O;
using qm::test::objectOf;
using qm::test::R;

namespace {

// Gives the exact optional type that a slot stores. T is deduced from a by-value argument, so
// opt(44) is optional<int> and opt(99.0) is optional<double>. A bare string literal would deduce
// const char*, which is why string rows wrap their text in std::string first.
template <class T>
optional<T> opt(T value) {
    return optional<T>(std::move(value));
}

// The nick of a BaseUser sits in slot 2 as a plain std::string, whereas UserInfo keeps its own
// nick in slot 24 as an optional. The result is a reference, so the user must stay alive while it
// is compared.
const std::string& recordNickOf(const BaseUser& user) {
    return user.m_fields.get<std::string>(2);
}

// One row for each slot of the player record, in slot order. The same rows build the source object
// and serve as the expected result. Where the two values in a row differ in type, the row pins a
// conversion: "level" arrives as the string "15" and must be stored as the int 15, and "ghost"
// arrives as 0 and must become false.
std::vector<Field> userInfoFields() {
    using OL = optional<AmfLongMap<int>>;
    // Shared by all the rows that store a map of ints. An array turns into a map keyed by
    // position, so this one gives 0 -> 4 and 1 -> 5.
    const Amf ints = A({4, 5});
    return {
        R<optional<AccessType>>(0, "access", O({{"ulOp", true}}),
                                [](const optional<AccessType>& a) {
                                    // Needed before the dereferences below, since an empty
                                    // optional must not be read. A failed ASSERT leaves just this
                                    // lambda, not the whole test.
                                    ASSERT_TRUE(a);
                                    // The source names one flag, so the other twelve flags of
                                    // AccessType must leave no entry behind.
                                    EXPECT_EQ(a->m_fields.size(), 1u);
                                    // Slot 12 is "ulOp", the last name in the flags array of
                                    // recordCases(). The two places must agree.
                                    EXPECT_TRUE(a->m_fields.get<bool>(12));
                                }),
        F(1, "agilT0", 1.5, opt(1.5)),
        F(2, "agilT1", "2.5", opt(2.5)),
        F(3, "areaId", 44, opt(44)),
        F(4, "areaLinks", ints, OL(AmfLongMap<int>(ints))),
        F(5, "attrs", O({{"str", 3}}), opt(AmfMap<int>(O({{"str", 3}})))),
        F(6, "book", ints, OL(AmfLongMap<int>(ints))),
        R<optional<AmfLongMap<BuffData>>>(7, "buffs", O({{"3", O({{"itemTplId", 8}, {"denyDrop", 1}})}}),
                                          [](const optional<AmfLongMap<BuffData>>& b) {
                                              ASSERT_TRUE(b);
                                              // The object key "3" is text in the source but
                                              // becomes the integer key 3 of the map.
                                              EXPECT_EQ(b->at(3).m_fields.get<int>(1), 8);
                                              // The source has the number 1, yet the slot must
                                              // hold a real bool. If an int were stored, this read
                                              // would throw instead of returning true.
                                              EXPECT_TRUE(b->at(3).m_fields.get<bool>(4));
                                          }),
        F(8, "customData", O({{"k", 5}}), opt(AmfMap<std::string>(O({{"k", "5"}})))),
        F(9, "exp", 1000, opt(1000)),
        F(10, "gender", 1, opt(1)),
        F(11, "ghost", 0, opt(false)),
        F(12, "honor", 3, opt(3)),
        F(13, "hpT0", 10, opt(10.0)),
        F(14, "hpT1", 20, opt(20.0)),
        F(15, "id", 777, opt(777)),
        F(16, "instAgilT0", 1, opt(1)),
        F(17, "instAgilT1", 2, opt(2)),
        F(18, "itemSkills", O({{"a", 0.5}}), opt(AmfMap<double>(O({{"a", 0.5}})))),
        R<optional<AmfMap<ItemData>>>(
            19, "items", O({{"i7", O({{"id", "i7"}, {"itemTplId", 70}, {"place", O({{"bag", 1}})}})}}),
            [](const optional<AmfMap<ItemData>>& items) {
                ASSERT_TRUE(items);
                // This map keeps its keys as strings, so the item is found under "i7" and not
                // under a number.
                EXPECT_EQ(items->at("i7").getItemTplId(), 70);
                // The place object is turned into a map from place name to number, here "bag" ->
                // 1.
                EXPECT_EQ(items->at("i7").getPlaceType().getPlaces().at("bag"), 1);
            }),
        F(20, "kind", 2, opt(2)),
        F(21, "level", "15", opt(15)),
        F(22, "maxHp", 300, opt(300)),
        R<optional<Money>>(23, "money", O({{"1", 5}, {"2", 6}}),
                           [](const optional<Money>& m) {
                               ASSERT_TRUE(m);
                               // The amounts are keyed by number in the source: key "1" feeds
                               // getGame() and key "2" feeds getReal(). Different values, 5 and 6,
                               // make a swap of the two visible.
                               EXPECT_EQ(m->getGame(), 5);
                               EXPECT_EQ(m->getReal(), 6);
                           }),
        F(24, "nick", "Игрок", opt(std::string("Игрок"))),
        F(25, "parts", ints, OL(AmfLongMap<int>(ints))),
        F(26, "rank", 4, opt(4)),
        F(27, "registerTime", 99, opt(99.0)),
        F(28, "selfSkills", O({{"b", 1}}), opt(AmfMap<double>(O({{"b", 1}})))),
        F(29, "skills", O({{"c", 2}}), opt(AmfMap<double>(O({{"c", 2}})))),
        F(30, "trend", 1, opt(1)),
        R<optional<GagSet>>(31, "gag", O({{"period", 60}, {"reason", "мат"}}),
                            [](const optional<GagSet>& g) {
                                ASSERT_TRUE(g);
                                // The period is a number here. The GagSet row in recordCases()
                                // sends it as the string "30", and both forms must end up as int.
                                EXPECT_EQ(g->m_fields.get<int>(0), 60);
                                EXPECT_EQ(g->m_fields.get<std::string>(1), "мат");
                            }),
        R<optional<UserInfo::Tasks>>(
            32, "tasks",
            O({{"active", O({{"12", O({{"taskId", 12}, {"finish", false}, {"goals", A({O({})})}})}})},
               {"notActual", A({})}}),
            [](const optional<UserInfo::Tasks>& t) {
                ASSERT_TRUE(t);
                // An empty array still counts as a present member, so "notActual" takes a slot
                // beside "active". The absent "finished" takes none, which leaves two.
                EXPECT_EQ(t->m_fields.size(), 2u);
                const TaskData& task = t->m_fields.get<AmfLongMap<TaskData>>(0).at(12);
                // Compared with opt(false) and not with EXPECT_FALSE, because an empty optional
                // would satisfy EXPECT_FALSE too. The slot must hold a value, and that value must
                // be false.
                EXPECT_EQ(task.m_fields.get<optional<bool>>(1), opt(false));
                // The one goal in the array is an empty object. It still has to produce an entry,
                // with all its own slots unset.
                EXPECT_EQ(task.m_fields.get<optional<AmfLongMap<GoalData>>>(6)->size(), 1u);
            }),
        R<optional<AmfLongMap<CalendarItem>>>(
            33, "calendar", A({O({{"next", 5}})}),
            [](const optional<AmfLongMap<CalendarItem>>& c) { EXPECT_EQ(c->at(0).m_fields.get<int>(1), 5); }),
        R<optional<Bonus>>(34, "dailyBonus", O({{"id", 3}}),
                           [](const optional<Bonus>& b) { EXPECT_EQ(b->m_fields.get<int>(0), 3); }),
        R<optional<OnlineBonus>>(
            35, "onlineBonus", O({{"time", 4}}),
            [](const optional<OnlineBonus>& b) { EXPECT_EQ(b->m_fields.get<double>(0), 4.0); }),
        F(36, "npcItemGroups", ints, OL(AmfLongMap<int>(ints))),
        F(37, "autoUseItemTpls", ints, OL(AmfLongMap<int>(ints))),
        R<optional<PartyData>>(38, "party", O({{"id", 5}, {"items", O({{"x", O({})}})}}),
                               [](const optional<PartyData>& p) {
                                   // The id is sent as the number 5 but the record keeps it as
                                   // text.
                                   EXPECT_EQ(p->m_fields.get<std::string>(0), "5");
                                   // An item with no members is still counted under its key "x".
                                   EXPECT_EQ(p->m_fields.get<AmfMap<PartyItem>>(6).size(), 1u);
                               }),
        R<optional<MentorsData>>(39, "mentors", O({{"members", A({O({{"nick", "m"}})})}}),
                                 [](const optional<MentorsData>& m) {
                                     // The members come from an array, so the first one has key 0.
                                     // The check goes two records deep, from the mentors through
                                     // the map to the slot of a BaseUser.
                                     EXPECT_EQ(recordNickOf(m->m_fields.get<AmfLongMap<BaseUser>>(1).at(0)),
                                               "m");
                                 }),
        R<optional<ClanType>>(40, "clan", O({{"id", 8}, {"title", "Орден"}}),
                              [](const optional<ClanType>& c) { EXPECT_EQ(c->getTitle(), "Орден"); }),
        R<optional<RaidType>>(41, "raid", O({{"id", "r"}})),
        R<optional<AmfLongMap<FollowedQuestType>>>(42, "followedQuests",
                                                   O({{"9", O({{"questId", 9}, {"hint", "h"}})}}),
                                                   [](const optional<AmfLongMap<FollowedQuestType>>& q) {
                                                       EXPECT_EQ(q->at(9).m_fields.get<std::string>(4), "h");
                                                   }),
        R<optional<AmfLongMap<UserInfoRecipe>>>(43, "recipes", A({O({{"cooldown", 3}})}),
                                                [](const optional<AmfLongMap<UserInfoRecipe>>& r) {
                                                    // The whole number 3 must be stored as a double.
                                                    // Reading the slot as int would throw.
                                                    EXPECT_EQ(r->at(0).m_fields.get<double>(2), 3.0);
                                                }),
        F(44, "rank2", 2, opt(2)),
        F(45, "honor2", 3, opt(3)),
        F(46, "mounts", ints, OL(AmfLongMap<int>(ints))),
        F(47, "activeFarmProf", 1, opt(1)),
        F(48, "profChangeCnt", 2, opt(2)),
        F(49, "fightId", "31", opt(31)),
        R<optional<AmfLongMap<UserHouse>>>(50, "houses", A({O({{"rent", 1.5}})}),
                                           [](const optional<AmfLongMap<UserHouse>>& h) {
                                               EXPECT_EQ(h->at(0).m_fields.get<double>(0), 1.5);
                                           }),
        F(51, "admin", 1, opt(true)),
        R<optional<AmfLongMap<UserTracking>>>(
            52, "userTracking", A({O({{"target", O({{"nick", "t"}})}, {"fight", 0}})}),
            [](const optional<AmfLongMap<UserTracking>>& u) {
                EXPECT_EQ(recordNickOf(u->at(0).m_fields.get<BaseUser>(0)), "t");
                // Slot 3 holds "fight", sent as 0 and stored as a plain bool, not as an optional.
                EXPECT_FALSE(u->at(0).m_fields.get<bool>(3));
            }),
        R<optional<AmfLongMap<HeroFarmPoint>>>(
            53, "farmPoints", O({{"3", O({{"improveTime", 2}, {"owner", O({{"nick", "o"}})}})}}),
            [](const optional<AmfLongMap<HeroFarmPoint>>& f) {
                // Inside the farm point the times do not share one type: this slot is a double,
                // while the HeroFarmPoint rows below expect "processTime" in slot 1 as an int.
                EXPECT_EQ(f->at(3).m_fields.get<double>(8), 2.0);
                EXPECT_EQ(recordNickOf(f->at(3).m_fields.get<BaseUser>(12)), "o");
            }),
        R<optional<AmfLongMap<QueueData>>>(54, "queueList", A({O({})})),
        F(55, "instantKillTime", 5, opt(5.0)),
        R<optional<Action>>(56, "action", O({{"title", "a"}})),
        R<optional<Amf>>(57, "outward", O({{"hair", 3}}),
                         [](const optional<Amf>& a) { EXPECT_EQ(a->get("hair").toInt(), 3); }),
        R<optional<MoneyBonus>>(
            58, "moneyBonus", O({{"limit", 7}}),
            [](const optional<MoneyBonus>& m) { EXPECT_EQ(m->m_fields.get<optional<int>>(2), opt(7)); }),
        R<optional<Mode>>(59, "mode", O({{"langs", 3}}),
                          [](const optional<Mode>& m) { EXPECT_EQ(m->m_fields.get<int>(3), 3); }),
        F(60, "botTplId", 6, opt(6)),
        F(61, "userState", 1, opt(true)),
        R<optional<BaseUser>>(62, "married", O({{"nick", "жена"}}),
                              [](const optional<BaseUser>& u) { EXPECT_EQ(recordNickOf(*u), "жена"); }),
        F(63, "invis", 0, opt(false)),
        F(64, "collections", ints, OL(AmfLongMap<int>(ints))),
        R<optional<AmfLongMap<BaseUserGift>>>(65, "gifts", O({{"17", O({{"note", "n"}})}}),
                                              [](const optional<AmfLongMap<BaseUserGift>>& g) {
                                                  // Gifts are keyed by the number in the object key,
                                                  // so "17" is looked up as 17 even though it is the
                                                  // one gift in the map.
                                                  EXPECT_EQ(g->at(17).m_fields.get<std::string>(5), "n");
                                              }),
        R<optional<Loan>>(66, "loan", O({{"max", 100}}),
                          [](const optional<Loan>& l) { EXPECT_EQ(l->m_fields.get<int>(1), 100); }),
        F(67, "maxLoan", 500, opt(500)),
        F(68, "availableGifts", ints, OL(AmfLongMap<int>(ints))),
        F(69, "availableSmiles", A({":)", 5}), opt(AmfLongMap<std::string>(A({":)", "5"})))),
        R<optional<AmfLongMap<ExpiredOfflineItem>>>(70, "expiredOfflineItems", A({O({{"cnt", 2}})}),
                                                    [](const optional<AmfLongMap<ExpiredOfflineItem>>& e) {
                                                        EXPECT_EQ(e->at(0).m_fields.get<int>(1), 2);
                                                    }),
        R<optional<AmfLongMap<Preset>>>(71, "itemPresets", O({{"2", O({{"title", "PvP"}})}}),
                                        [](const optional<AmfLongMap<Preset>>& p) {
                                            EXPECT_EQ(p->at(2).m_fields.get<std::string>(1), "PvP");
                                        }),
        F(72, "fashionIds", ints, OL(AmfLongMap<int>(ints))),
        F(73, "fashionId", 4, opt(4)),
        F(74, "fashionBgIds", ints, OL(AmfLongMap<int>(ints))),
        F(75, "fashionBgId", 5, opt(5)),
        F(76, "freegoldStatus", 1, opt(true)),
        F(77, "npcItemGroupsExpiration", O({{"4", 1.5}}), opt(AmfLongMap<double>(O({{"4", 1.5}})))),
        F(78, "achievements", A({2, "3.5"}), opt(AmfLongMap<double>(A({2.0, 3.5})))),
    };
}

// Sends the full table through the event factory and checks the resulting record slot by slot. The
// table itself is checked first, so that a misplaced row is reported as such and not as a wrong
// field.
TEST(UserInfo, EveryFieldWithItsType) {
    const std::vector<Field> fields = userInfoFields();
    // The number of slots is fixed here. A new field of the record needs a new row and a new
    // total.
    ASSERT_EQ(fields.size(), 79u);
    // Each row must stand at the position equal to its index. A doubled, skipped or swapped row
    // stops the test here: if row 15 were missing, position 15 would hold index 16.
    for (std::size_t i = 0; i < fields.size(); ++i) ASSERT_EQ(fields[i].index, i);
    // The "evt" member is what makes the factory choose the class; it is not a field of the record
    // and has no row.
    auto event = createServerEvent(objectOf(fields, O({{"evt", "userInfo"}})));
    // The cast gives null when the factory built some other class. The pointer is borrowed from
    // event, which has to outlive it.
    auto* info = dynamic_cast<UserInfo*>(event.get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getType(), 9);
    expectFields(info->m_fields, fields);
}

// Covers the difference between a member that is absent or empty and one that has a value. An
// explicit null and a default-constructed Amf must both be treated as if the key had not been
// sent.
TEST(UserInfo, OnlyPresentMembersAreStored) {
    auto event = createServerEvent(
        O({{"evt", "userInfo"}, {"id", 1}, {"nick", "n"}, {"clan", Null()}, {"money", Amf()}}));
    auto* info = dynamic_cast<UserInfo*>(event.get());
    ASSERT_NE(info, nullptr);
    // Five keys go in. "evt" is not a field, "clan" and "money" carry no value, so "id" in slot 15
    // and "nick" in slot 24 remain.
    EXPECT_EQ(info->m_fields.size(), 2u);
    EXPECT_EQ(info->m_fields.count(15), 1u);
    EXPECT_EQ(info->m_fields.count(24), 1u);
    // Reading an unset slot does not throw. It gives an empty optional, so callers may ask for a
    // field without calling count() first.
    EXPECT_FALSE(info->m_fields.get<optional<ClanType>>(40));
    // A wrong type is a programming error, reported at once.
    EXPECT_THROW(info->m_fields.get<int>(15), boost::bad_any_cast);
}

// One payload record under test. The type of the record is hidden behind build, which lets
// unrelated classes share one table and one loop.
struct RecordCase {
    const char* name;
    // Makes the record from a source and hands back its bag by value, so that nothing refers to
    // the record once it is gone.
    std::function<PropertyBag(const Amf&)> build;
    // The same rule as for the player record applies: the row at position i must have index i.
    std::vector<Field> fields;
};

// Turns a record class into a builder. T needs a constructor that takes an Amf and a reachable
// m_fields.
template <class T>
std::function<PropertyBag(const Amf&)> recordOf() {
    // The record is a temporary that dies at the end of this statement. The lambda returns a
    // PropertyBag and not a reference, so the bag survives it.
    return [](const Amf& source) { return T(source).m_fields; };
}

// The table of payload records. Unlike the player record, most of these rows expect plain types;
// rows written with opt() or optional mark the slots that must be stored as optional, for example
// "finish" against "taskId" in TaskData. Changing one form to the other breaks every reader that
// asks for the old type.
std::vector<RecordCase> recordCases() {
    const Amf user = O({{"nick", "u"}});
    // Takes a BaseUser, but the Opp row also passes it a User, so User has to remain convertible
    // to const BaseUser&.
    const auto isU = [](const BaseUser& u) { EXPECT_EQ(recordNickOf(u), "u"); };
    std::vector<Field> access;
    // The position of a name is its slot in AccessType, so the order matters: "gameModerator" is 0
    // and "ulOp" is 12. The loop below must run exactly as many times as there are names.
    const char* flags[] = {"gameModerator", "gameSuperModerator", "guard",     "superGuard",
                           "moderator",     "superModerator",     "reporter",  "ulAccess",
                           "ulAct",         "ulCommerc",          "ulConfisc", "ulFull",
                           "ulOp"};
    // Values alternate, so "gameModerator" at 0 is sent as 0 and expected false, and
    // "gameSuperModerator" at 1 is sent as 1 and expected true. Two neighbouring flags that were
    // swapped would therefore show up.
    for (int i = 0; i < 13; ++i) access.push_back(F(i, flags[i], i % 2, i % 2 == 1));
    // Several rows send a value of another kind than the one stored. In HeroFarmPoint 2.7 becomes
    // the int 2, so the fraction is dropped and not rounded; in AreaFight the number 5 becomes the
    // text "5"; in PartyData an array read into a string-keyed map gets the key "0" for its first
    // item.
    return {
        {"AccessType", recordOf<AccessType>(), access},
        {"AreaFight",
         recordOf<AreaFight>(),
         {F(0, "id", 5, std::string("5")), F(1, "title", "t", std::string("t")), F(2, "level", 3, 3),
          F(3, "finished", 1, true), F(4, "started", 2, 2.0), F(5, "pvp", 0, false), F(6, "areaId", 7, 7),
          F(7, "arenaAreaId", 8, 8), F(8, "notClosable", 1, true), F(9, "assaultId", 4, 4),
          F(10, "deathmatch", 1, true), F(11, "epic", 1, true), F(12, "closed", 0, false),
          F(13, "iconId", 2, 2),
          R<AmfLongMap<PersListItem>>(14, "persList", A({O({{"nick", "p"}})}),
                                      [](const AmfLongMap<PersListItem>& p) {
                                          EXPECT_EQ(p.at(0).m_fields.get<std::string>(5), "p");
                                      }),
          F(15, "farmPointId", 6, 6)}},
        {"Bonus", recordOf<Bonus>(), {F(0, "id", 1, 1), F(1, "time", 2, 2.0)}},
        {"CalendarItem",
         recordOf<CalendarItem>(),
         {F(0, "id", 1, 1), F(1, "next", 2, 2), F(2, "inProgress", 1, true),
          F(3, "areas", A({5}), AmfLongMap<int>(A({5})))}},
        {"ClanExchangeInfo",
         recordOf<ClanExchangeInfo>(),
         {F(0, "moneyType", 1, 1), F(1, "amount", 2, 2), F(2, "myAmount", 3, 3)}},
        {"ClanLedgerRecord",
         recordOf<ClanLedgerRecord>(),
         {F(0, "time", 1, 1.0), F(1, "uid", 2, 2), F(2, "nick", 3, std::string("3")),
          F(3, "normNick", "n", std::string("n")), F(4, "registerLang", 4, 4), F(5, "actCode", 5, 5),
          F(6, "moneyType", 6, 6), F(7, "itemTplId", 7, 7), F(8, "amount", 8, 8), F(9, "areaId", 9, 9),
          F(10, "houseId", 10, 10)}},
        {"EventInfo",
         recordOf<EventInfo>(),
         {F(0, "id", 1, 1), F(1, "active", 0, opt(false)), F(2, "finishTime", 3, opt(3.0)),
          F(3, "attrs", O({{"a", 1}}), opt(AmfMap<int>(O({{"a", 1}}))))}},
        {"ExpiredOfflineItem", recordOf<ExpiredOfflineItem>(), {F(0, "itemTplId", 1, 1), F(1, "cnt", 2, 2)}},
        {"FollowedQuestType",
         recordOf<FollowedQuestType>(),
         {F(0, "questId", 1, 1), F(1, "title", "t", std::string("t")), F(2, "level", 2, 2),
          F(3, "reusable", 1, true), F(4, "hint", "h", std::string("h")), F(5, "reached", 0, false)}},
        {"GagSet",
         recordOf<GagSet>(),
         {F(0, "period", "30", 30), F(1, "reason", "r", std::string("r")),
          F(2, "author", "a", std::string("a")), F(3, "time", 5, 5.0)}},
        {"History",
         recordOf<History>(),
         {R<ClanChatData>(0, "oppClan", O({{"id", 2}}),
                          [](const ClanChatData& c) { EXPECT_EQ(c.m_fields.get<int>(0), 2); }),
          F(1, "winner", 1, true), F(2, "started", 1, 1.0), F(3, "finished", 2, 2.0),
          F(4, "clanWarId", "w", opt(std::string("w")))}},
        {"JournalRecord",
         recordOf<JournalRecord>(),
         {F(0, "uid", 1, 1), F(1, "time", 2, 2.0), F(2, "actCode", 3, 3),
          R<JournalRecordParams>(
              3, "params", O({{"from", 4}}),
              [](const JournalRecordParams& p) { EXPECT_EQ(p.m_fields.get<int>(0), 4); })}},
        {"JournalRecordParams",
         recordOf<JournalRecordParams>(),
         {F(0, "from", 1, 1), F(1, "to", 2, 2), F(2, "holderFullness", 3, 3)}},
        {"Limits",
         recordOf<Limits>(),
         {R<Money>(0, "money", O({{"2", 9}}), [](const Money& m) { EXPECT_EQ(m.getReal(), 9); })}},
        {"Loan",
         recordOf<Loan>(),
         {F(0, "amount", 1, 1), F(1, "max", 2, 2), F(2, "time", 3, 3.0), F(3, "expireTime", 4, 4.0),
          F(4, "reminderTaskId", 5, 5), F(5, "emailReminderTaskId", 6, 6)}},
        {"MentorsData",
         recordOf<MentorsData>(),
         {F(0, "id", 1, std::string("1")),
          R<AmfLongMap<BaseUser>>(1, "members", A({user}),
                                  [isU](const AmfLongMap<BaseUser>& m) { isU(m.at(0)); })}},
        {"Mode",
         recordOf<Mode>(),
         {F(0, "chatPersonal", 1, true), F(1, "noHelmet", 1, true), F(2, "noAutoObsDragon", 0, false),
          F(3, "langs", 3, 3), F(4, "pushFilter", 4, 4), F(5, "hideClanInfo", 1, true)}},
        {"MoneyBonus",
         recordOf<MoneyBonus>(),
         {F(0, "bonus", 1, 1), F(1, "expireTime", 2, 2.0), F(2, "limit", 3, opt(3))}},
        {"OnlineBonus", recordOf<OnlineBonus>(), {F(0, "time", 1, 1.0), F(1, "id", 2, 2)}},
        {"Opp",
         recordOf<Opp>(),
         {R<User>(0, "user", user, isU), F(1, "money", 1, 1), F(2, "note", "n", std::string("n")),
          F(3, "confirm", 1, true)}},
        {"PartyData",
         recordOf<PartyData>(),
         {F(0, "id", "p", std::string("p")), F(1, "tplId", 1, 1), F(2, "level", 2, 2), F(3, "dropMode", 3, 3),
          F(4, "instance", 1, true),
          R<AmfLongMap<BaseUser>>(5, "members", A({user}),
                                  [isU](const AmfLongMap<BaseUser>& m) { isU(m.at(0)); }),
          R<AmfMap<PartyItem>>(6, "items", A({O({})}),
                               [](const AmfMap<PartyItem>& i) { EXPECT_EQ(i.count("0"), 1u); })}},
        {"PersListItem",
         recordOf<PersListItem>(),
         {F(0, "id", 1, 1), F(1, "bot", 1, true), F(2, "botTplId", 2, 2),
          R<BaseUser::Clan>(3, "clan", O({{"level", 4}}),
                            [](const BaseUser::Clan& c) { EXPECT_EQ(c.m_fields.get<int>(2), 4); }),
          F(4, "kind", 1, 1), F(5, "nick", "n", std::string("n")), F(6, "level", 6, 6), F(7, "rank", 7, 7),
          F(8, "rank2", 8, 8), F(9, "team", 2, 2), F(10, "dead", 0, false),
          R<HMState>(11, "state", 127,
                     [](const HMState& s) {
                         // One plain number is enough to build the state: it goes whole into the
                         // first part and leaves the second at 0.
                         EXPECT_EQ(s.getFirst(), 127);
                         EXPECT_EQ(s.getSecond(), 0);
                     }),
          F(12, "ownerId", 3, 3), F(13, "unbound", 1, true), F(14, "invis", 0, false)}},
        {"Preset",
         recordOf<Preset>(),
         {F(0, "id", 1, 1), F(1, "title", "t", std::string("t")), F(2, "place", "bag", std::string("bag")),
          R<AmfLongMap<PresetItem>>(
              3, "items", O({{"5", O({{"slot", 5}})}}),
              [](const AmfLongMap<PresetItem>& i) { EXPECT_EQ(i.at(5).m_fields.get<int>(0), 5); })}},
        {"PresetItem",
         recordOf<PresetItem>(),
         {F(0, "slot", 1, 1), F(1, "itemId", 2, std::string("2")), F(2, "itemTplId", 3, 3)}},
        {"PunishmentData",
         recordOf<PunishmentData>(),
         {F(0, "id", 1, 1), F(1, "author", "a", std::string("a")), F(2, "time", 2, 2.0), F(3, "type", 3, 3),
          F(4, "reason", "r", std::string("r")), F(5, "buyout", 4, 4), F(6, "moneyType", 5, 5)}},
        {"PunishmentTpl",
         recordOf<PunishmentTpl>(),
         {F(0, "id", 1, 1), F(1, "type", 2, 2), F(2, "reason", "r", std::string("r")), F(3, "buyout", 3, 3),
          F(4, "moneyType", 4, 4)}},
        {"ShipDetectedData",
         recordOf<ShipDetectedData>(),
         {F(0, "id", 1, 1), F(1, "kind", 2, 2), F(2, "cargoLoaded", 3, 3)}},
        {"StatueData",
         recordOf<StatueData>(),
         {F(0, "createTime", 1, 1.0), F(1, "viewId", 2, 2), R<BaseUser>(2, "chatData", user, isU)}},
        {"TaskData",
         recordOf<TaskData>(),
         {F(0, "taskId", 1, 1), F(1, "finish", 0, opt(false)), F(2, "finished", 1, opt(true)),
          F(3, "assignTime", 2, opt(2.0)), F(4, "expireTime", 3, opt(3.0)), F(5, "notActual", 0, opt(false)),
          R<optional<AmfLongMap<GoalData>>>(
              6, "goals", A({O({}), O({})}),
              [](const optional<AmfLongMap<GoalData>>& g) { EXPECT_EQ(g->size(), 2u); })}},
        {"UserInfo::Tasks",
         recordOf<UserInfo::Tasks>(),
         {R<AmfLongMap<TaskData>>(
              0, "active", A({O({{"taskId", 4}})}),
              [](const AmfLongMap<TaskData>& t) { EXPECT_EQ(t.at(0).m_fields.get<int>(0), 4); }),
          R<AmfLongMap<TaskData>>(1, "finished", A({})), R<AmfLongMap<TaskData>>(2, "notActual", O({}))}},
        {"UserInfoRecipe",
         recordOf<UserInfoRecipe>(),
         {F(0, "id", 1, 1), F(1, "process", 2, 2.0), F(2, "cooldown", 3, 3.0)}},
        {"UserTracking",
         recordOf<UserTracking>(),
         {R<BaseUser>(0, "target", user, isU), F(1, "finishTime", 1, 1.0), F(2, "areaId", 2, 2),
          F(3, "fight", 0, false), F(4, "online", 1, true)}},
        {"BaseUser::Vote",
         recordOf<BaseUser::Vote>(),
         {F(0, "id", 1, 1), F(1, "nick", "v", std::string("v")), F(2, "level", 2, 2)}},
        {"HeroFarmPoint",
         recordOf<HeroFarmPoint>(),
         {F(0, "state", 1, 1), F(1, "processTime", 2.7, 2), F(2, "seedId", 3, 3), F(3, "botTplId", 4, 4),
          F(4, "seedCnt", 5, 5), F(5, "watered", 1, true), F(6, "wateringTime", 6, 6),
          F(7, "improveId", 7, 7), F(8, "improveTime", 8.5, 8.5), F(9, "netItemId", 9, std::string("9")),
          F(10, "products", A({1}), AmfLongMap<int>(A({1}))), F(11, "quantity", 3, opt(3)),
          R<BaseUser>(12, "owner", user, isU), R<BaseUser>(13, "pretender", user, isU),
          F(14, "fightId", "f", std::string("f")), F(15, "teamDefender", 1, opt(1)),
          F(16, "teamPretender", 2, opt(2))}},
    };
}

// Runs each record through three sources: a full object with one surplus key, an empty object, and
// a value that is not an object.
TEST(PayloadRecords, EveryFieldWithItsType) {
    for (const RecordCase& c : recordCases()) {
        // Adds the record name to any failure in this pass, since the checks below are the same
        // lines for all records.
        SCOPED_TRACE(c.name);
        // A failed ASSERT here ends the whole test, so the records after the faulty table are not
        // run.
        for (std::size_t i = 0; i < c.fields.size(); ++i) ASSERT_EQ(c.fields[i].index, i);
        // The surplus key "unread" has no row in any table. Its presence must not disturb the
        // fields that are read.
        expectFields(c.build(objectOf(c.fields, O({{"unread", 1}}))), c.fields);
        // Missing keys: no field is written with a default.
        EXPECT_TRUE(c.build(O({})).empty());
        // A source that is a bare number has no members at all. The constructor must accept it and
        // leave the bag empty, without throwing.
        EXPECT_TRUE(c.build(Amf(5)).empty());
    }
}

// The item of this event is the event object itself, not its "item" member. The nested object is
// there to tell the two readings apart.
TEST(RecordEvents, TradeItemFromTheTopLevel) {
    auto event = createServerEvent(
        O({{"evt", "tradeOppItemInfo"}, {"id", 55}, {"itemTplId", 9}, {"item", O({{"id", "no"}})}}));
    auto* trade = dynamic_cast<TradeOppItemInfoEvent*>(event.get());
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->getType(), 167);
    // The top-level number 55 comes back as text. Had the nested object been read, the id would be
    // "no".
    EXPECT_EQ(trade->getItem().getId(), "55");
    EXPECT_EQ(trade->getItem().getItemTplId(), 9);
}

// Two event names lead to two classes with a common base. They must read the same data and differ
// in their type code.
TEST(RecordEvents, FarmPointUpdates) {
    for (const char* name : {"farmPointUpdated", "areaFarmPointUpdated"}) {
        SCOPED_TRACE(name);
        auto event = createServerEvent(O({{"evt", name}, {"id", "12"}, {"seedId", 4}, {"quantity", 2}}));
        // Cast to the shared base, because the concrete class changes with the name.
        auto* update = dynamic_cast<FarmPointUpdateBase*>(event.get());
        ASSERT_NE(update, nullptr);
        // The name is wrapped in std::string because comparing two const char* values would
        // compare addresses and not text.
        EXPECT_EQ(update->getType(), std::string(name) == "farmPointUpdated" ? 176 : 178);
        EXPECT_EQ(update->getId(), 12);
        const PropertyBag& point = update->getFarmPoint().m_fields;
        // "seedId" and "quantity" are the two fields of the point. The id belongs to the event and
        // is read through getId(), so it must not add a slot here.
        EXPECT_EQ(point.size(), 2u);
        EXPECT_EQ(point.get<int>(2), 4);
        // Slot 11 is stored as an optional, while slot 2 above is a plain int. Each must be read
        // with its own type.
        EXPECT_EQ(point.get<optional<int>>(11), opt(2));
    }
    // Without an id the event is still built: getId() falls back to 0 and the point keeps the
    // fields that were sent.
    auto noId = createServerEvent(O({{"evt", "farmPointUpdated"}, {"state", 3}}));
    // A cast to a reference throws std::bad_cast on the wrong class, so no null check is needed as
    // it is with the pointer casts.
    EXPECT_EQ(dynamic_cast<FarmPointUpdatedEvent&>(*noId).getId(), 0);
    EXPECT_EQ(dynamic_cast<FarmPointUpdatedEvent&>(*noId).getFarmPoint().m_fields.get<int>(0), 3);
}

// First a partial dragon, to see that unsent fields stay unset, then a full one sent under two
// event names.
TEST(RecordEvents, DragonInfoOptionalFields) {
    auto event = createServerEvent(O({{"evt", "dragonInfo"}, {"hpT0", 1}, {"hpT1", "2"}}));
    auto* dragon = dynamic_cast<DragonInfo*>(event.get());
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->getType(), 10);
    const PropertyBag& bag = dragon->getDragon().m_fields;
    EXPECT_EQ(bag.size(), 2u);
    // Both values must become doubles, whether sent as the number 1 or as the string "2".
    EXPECT_EQ(bag.get<optional<double>>(3), opt(1.0));
    EXPECT_EQ(bag.get<optional<double>>(4), opt(2.0));
    // The nick was not sent, so slot 0 reads as an empty optional, not as an empty string.
    EXPECT_FALSE(bag.get<optional<std::string>>(0));

    // The complete record, with all slots optional. It is used twice below, so the two events
    // differ in name and not in dragon data.
    const std::vector<Field> all = {F(0, "nick", "Дракон", opt(std::string("Дракон"))),
                                    F(1, "botTplId", 3, opt(3)),
                                    F(2, "trend", 1, opt(1)),
                                    F(3, "hpT0", 1, opt(1.0)),
                                    F(4, "hpT1", 2, opt(2.0)),
                                    F(5, "skills", O({{"fire", 2}}), opt(AmfMap<double>(O({{"fire", 2}})))),
                                    R<optional<AmfLongMap<BuffData>>>(6, "buffs", A({O({{"id", 4}})})),
                                    F(7, "talents", A({1, 2}), opt(AmfLongMap<int>(A({1, 2}))))};
    auto full = createServerEvent(objectOf(all, O({{"evt", "dragon"}, {"x", 1}})));
    // "dragon" is the dragon of the fight (class PersDragonInfo), not this record.
    EXPECT_EQ(full->getType(), 150);
    // The same rows under the other name do reach this record, which shows that the class is
    // chosen by "evt" and not by the members present.
    auto info = createServerEvent(objectOf(all, O({{"evt", "dragonInfo"}})));
    expectFields(dynamic_cast<DragonInfo&>(*info).getDragon().m_fields, all);
}

// The dialog keeps plain types where the player record uses optionals. The last row also pins a
// map of flags, where 1 has to become true.
TEST(RecordEvents, ActionDialog) {
    const std::vector<Field> fields = {
        F(0, "title", "Подтвердите", std::string("Подтвердите")),
        F(1, "token", "tk", std::string("tk")),
        R<BaseUser>(2, "confirmTo", O({{"nick", "c"}}),
                    [](const BaseUser& u) { EXPECT_EQ(recordNickOf(u), "c"); }),
        F(3, "confirmationId", 7, 7),
        F(4, "clientData", "d", std::string("d")),
        F(5, "params", O({{"p", 1}}), AmfMap<bool>(O({{"p", 1}})))};
    auto event = createServerEvent(objectOf(fields, O({{"evt", "actionDialog"}})));
    auto* dialog = dynamic_cast<ActionDialogEvent*>(event.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getType(), 187);
    expectFields(dialog->getDialog().m_fields, fields);

    // A null user is treated as not sent, the same rule as for the player record but here for a
    // slot that is not optional.
    auto nullUser = createServerEvent(O({{"evt", "actionDialog"}, {"confirmTo", Null()}}));
    const PropertyBag& bag = dynamic_cast<ActionDialogEvent&>(*nullUser).getDialog().m_fields;
    // The count shows that nothing was stored. The read on the next line cannot show that by
    // itself, because an unset slot gives an empty BaseUser anyway.
    EXPECT_EQ(bag.count(2), 0u);
    EXPECT_TRUE(bag.get<BaseUser>(2).m_fields.empty());
}

// These events derive from their record, where the others in this group hand it out through a
// getter. The record reads the same top-level object as the event.
TEST(RecordEvents, GagEventsReadTheirBaseRecord) {
    auto set = createServerEvent(O({{"evt", "gagSet"}, {"period", "15"}, {"reason", "r"}, {"author", "a"}}));
    auto* gagSet = dynamic_cast<GagSetEvent*>(set.get());
    ASSERT_NE(gagSet, nullptr);
    EXPECT_EQ(gagSet->getType(), 140);
    // The reference to the base makes sure that the bag checked below is the one of the record
    // part.
    const GagSet& setPart = *gagSet;
    // The event already exists, so these rows act as expectations alone and the 0 in the source
    // column is a filler. The period was sent as "15" and must be the int 15.
    expectFields(setPart.m_fields, {F(0, "period", 0, 15), F(1, "reason", 0, std::string("r")),
                                    F(2, "author", 0, std::string("a"))});

    auto unset = createServerEvent(
        O({{"evt", "gagUnset"}, {"period", 60}, {"reason", "r"}, {"author", "a"}, {"time", 4}}));
    auto* gagUnset = dynamic_cast<GagUnsetEvent*>(unset.get());
    ASSERT_NE(gagUnset, nullptr);
    EXPECT_EQ(gagUnset->getType(), 141);
    // The period and time are sent as well, but this record has no row for them.
    const GagUnset& unsetPart = *gagUnset;
    // The slots are numbered anew for this record: reason is 0 and author is 1, against 1 and 2 in
    // GagSet. An index from one record must not be used with the other.
    expectFields(unsetPart.m_fields,
                 {F(0, "reason", 0, std::string("r")), F(1, "author", 0, std::string("a"))});
}

// The keys are sent in another order than the slots, so this also shows that the slot depends on
// the name of a key and not on its place.
TEST(RecordEvents, UserTrackingUpdated) {
    auto event = createServerEvent(O({{"evt", "userTrackingUpdated"},
                                      {"target", O({{"nick", "t"}})},
                                      {"fight", 0},
                                      {"online", 1},
                                      {"finishTime", 9},
                                      {"areaId", 3}}));
    auto* tracking = dynamic_cast<UserTrackingUpdatedEvent*>(event.get());
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(tracking->getType(), 174);
    const PropertyBag& bag = tracking->getTracking().m_fields;
    // Six keys go in and five slots come out, since "evt" is not part of the record.
    EXPECT_EQ(bag.size(), 5u);
    // The size check above matters here: with all five slots filled, this false is a stored value
    // and not the result of a missing one.
    EXPECT_EQ(bag.get<bool>(3), false);
    EXPECT_EQ(bag.get<bool>(4), true);
    EXPECT_EQ(recordNickOf(bag.get<BaseUser>(0)), "t");
}

// Replies are chosen by the name of the request, passed as a separate argument, so these objects
// carry no "evt".
TEST(RecordEvents, RepliesWithRecords) {
    auto noClan = createReply("getClanPubInfo", O({{"clan", Null()}}));
    EXPECT_EQ(noClan->getType(), 112);
    // A player without a clan gives a valid reply with an empty bag, not a null reply and not an
    // error.
    EXPECT_TRUE(dynamic_cast<ClanPubInfoReply&>(*noClan).m_fields.empty());

    auto pub =
        createReply("getUserFullPubData", O({{"nick", "p"}, {"items", O({{"a", O({{"itemTplId", 2}})}})}}));
    auto* full = dynamic_cast<UserFullPubDataReply*>(pub.get());
    ASSERT_NE(full, nullptr);
    // The reply object is itself the user record, so the nick is read from its top level.
    EXPECT_EQ(recordNickOf(full->getData()), "p");
    // The items in the reply go through the same string-keyed map as in the player record, with
    // "a" as the key.
    EXPECT_EQ(full->getData().getItems().at("a").getItemTplId(), 2);
}

}  // namespace
