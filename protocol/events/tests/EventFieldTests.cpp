// Every event and reply class with fields: one fixture per class, built through the factories,
// asserting the type number and each field's value and exact stored type.

#include <memory>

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

using BagOf = std::function<const PropertyBag*(BaseEvent&)>;

// Builds the accessor through which a table row reaches the fields of a class that exposes
// m_fields directly. The cast runs when a test calls the closure, not when the table is built, so
// the test bodies can stay free of concrete event types. A new row whose class keeps its bag
// behind a getter needs bagVia instead.
template <class C>
BagOf bagOf() {
    // The result points into the event, so the event must stay alive for as long as the bag is
    // read.
    return [](BaseEvent& event) -> const PropertyBag* {
        // A factory that built some other class makes this cast give null, which the tests assert
        // on before they read the bag. An object of a class derived from C would also pass, so the
        // cast does not replace the check of the type number.
        C* typed = dynamic_cast<C*>(&event);
        return typed ? &typed->m_fields : nullptr;
    };
}

/// The bag behind an event's accessor.
template <class C, const PropertyBag& (C::*get)() const>
BagOf bagVia() {
    // The getter is a template argument, so the closure captures nothing and the row names both
    // class and getter at compile time. The signature demands a getter that returns a reference,
    // because the address taken below must still be valid after the call returns.
    return [](BaseEvent& event) -> const PropertyBag* {
        C* typed = dynamic_cast<C*>(&event);
        // The cast is tested first because calling a member through a null pointer is undefined
        // behaviour. The address refers to the bag held by reference, not to a copy, so it lives
        // as long as that bag does.
        return typed ? &(typed->*get)() : nullptr;
    };
}

// One row of the table that drives both parameterised tests. Rows are brace-initialised by
// position, so reordering or inserting members here means changing each row in eventCases().
struct EventCase {
    const char* name;  // "evt" name, or command name of a reply
    // Selects the factory: true goes to createReply, which is given the name as an argument, and
    // false goes to createServerEvent, which gets just the object and so must find the name in its
    // "evt" member.
    bool reply;
    // The number getType() must return, both for a directly built event and for one that came out
    // of a batch.
    int type;
    BagOf bag;
    // Must not be empty, and its first entry must have a non-null input: the null-member test
    // sends a real value for entry 0 alone and expects exactly that one back.
    std::vector<Field> fields;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as EventCase. Without it a failing case would be printed as a dump of the raw bytes of
// the struct.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

// Slot 2 of a BaseUser bag is the nick. The helper is also called with User and DicePlayer values,
// so it relies on those types converting to BaseUser and keeping the nick in that same slot.
const std::string& nickOf(const BaseUser& user) {
    return user.m_fields.get<std::string>(2);
}

// Builds the table, one row per class. Inputs and checkers that several rows need are made first
// as locals, so changing one of them affects each row that uses it. In a field entry the first
// argument is the slot in the bag, then come the member name, the value sent and either the
// expected typed value (F) or a checker for the stored one (R).
std::vector<EventCase> eventCases() {
    // The checkers for this user look at the nick alone, so the id and level sent here are not
    // verified by the rows that use it.
    const Amf user = O({{"id", 5}, {"nick", "Борис"}, {"level", 12}});
    const auto isBoris = [](const BaseUser& u) { EXPECT_EQ(nickOf(u), "Борис"); };
    const Amf clanChat = O({{"id", 9}, {"title", "Вепри"}});
    // Reads the two slots with the types they are stored under: the id as int from slot 0 and the
    // title as std::string from slot 1.
    const auto isVepri = [](const ClanChatData& c) {
        EXPECT_EQ(c.m_fields.get<int>(0), 9);
        EXPECT_EQ(c.m_fields.get<std::string>(1), "Вепри");
    };
    // Works together with the members object below: three entries go in and two must come out,
    // under the integer keys 4 and 7.
    const auto twoMembers = [](const AmfLongMap<BaseUser>& m) {
        // ASSERT_EQ returns from the enclosing function, which here is the lambda. A wrong size
        // therefore skips the lookups below, but the test that called the checker carries on with
        // its other fields. It also requires the lambda to return void.
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(nickOf(m.at(4)), "a");
        EXPECT_EQ(nickOf(m.at(7)), "b");
    };
    // The keys are strings on the wire and integers in AmfLongMap. "7" and "4" convert, while "x"
    // has no integer form and its entry is dropped, which is why size 2 is expected from three
    // entries. The keys are also sent out of numeric order.
    const Amf members = O({{"7", O({{"nick", "b"}})}, {"4", O({{"nick", "a"}})}, {"x", O({})}});

    // Shared by the itemInfo, areaItemInfo and shipItemInfo rows, so those three classes must
    // agree on every slot and type. Several values are sent in a type other than the stored one:
    // id goes in as the number 1234 and is kept as the string "1234", and createTime goes in as 1
    // and is kept as the double 1.0.
    const std::vector<Field> itemInfo = {
        F(0, "id", 1234, std::string("1234")),
        F(1, "itemTplId", 7, 7),
        F(2, "slot", 3, 3),
        R<ItemPlaceType>(3, "place", O({{"bag", 2}}),
                         [](const ItemPlaceType& p) {
                             // The place is sent as an object, {"bag": 2}, so it must be
                             // recognised as the map form before its entries are looked up by
                             // name.
                             EXPECT_TRUE(p.isMap());
                             EXPECT_EQ(p.getPlaces().at("bag"), 2);
                         }),
        F(4, "createTime", 1, 1.0),
        F(5, "expireTime", 2, 2.0),
        F(6, "durability", 50, 50),
        F(7, "broken", 0, false),
        F(8, "bindOnEquip", 1, true),
        F(9, "trade", 1, 1),
        F(10, "clanItem", 0, 0),
        R<EnchantsInfo>(11, "enchantsInfo", O({{"quality", 4}}),
                        [](const EnchantsInfo& e) { EXPECT_EQ(e.m_fields.get<int>(2), 4); }),
        F(12, "charge", 9, 9),
        R<optional<ItemTarget>>(13, "target", O({{"nick", "t"}}),
                                [](const optional<ItemTarget>& t) {
                                    // The optional has to be checked before it is dereferenced.
                                    // Reading through an empty one is an error, and the ASSERT
                                    // leaves the lambda before the next line can do so.
                                    ASSERT_TRUE(t);
                                    EXPECT_EQ(t->m_fields.get<std::string>(0), "t");
                                }),
        F(14, "tradable", 1, optional<bool>(true))};

    // The expected values also pin the conversions between wire and stored types. In
    // clanMemberUpdated the string "17" becomes the int 17 and the number 5 becomes the string
    // "5"; in tradeOppMoney 5.9 becomes 5, so the fraction is cut off and not rounded. Expected
    // values spell out their type, as in optional<int>(4), because a plain int would not match a
    // field stored as an optional.
    return {
        // Clan events.
        {"clanInfo",
         false,
         109,
         bagOf<ClanInfoEvent>(),
         {F(0, "clanChestSize", "40", optional<int>(40)),
          F(1, "clanAllianceAssault", 1, optional<bool>(true)),
          F(2, "dissolveTime", 12.5, optional<double>(12.5)),
          R<optional<Money>>(3, "money", O({{"1", 100}, {"2", 7}}),
                             [](const optional<Money>& m) {
                                 // Money is sent as an object with numbered members: "1" feeds
                                 // getGame() and "2" feeds getReal(), so {"1": 100, "2": 7} must
                                 // give 100 and 7.
                                 ASSERT_TRUE(m);
                                 EXPECT_EQ(m->getGame(), 100);
                                 EXPECT_EQ(m->getReal(), 7);
                             }),
          R<optional<AmfLongMap<UserHouse>>>(4, "houses", A({O({{"size", 3}})}),
                                             [](const optional<AmfLongMap<UserHouse>>& h) {
                                                 // The houses are sent as an array although the field
                                                 // is a keyed map. The position becomes the key, so
                                                 // the single element is found at 0.
                                                 ASSERT_TRUE(h);
                                                 EXPECT_EQ(h->at(0).m_fields.get<int>(2), 3);
                                             }),
          F(5, "leaderVoteStarted", false, optional<bool>(false)),
          F(6, "leaderVoteStartTime", 9, optional<double>(9.0)),
          F(7, "removeTime", 1.0, optional<double>(1.0)),
          R<optional<AmfLongMap<Alliancer>>>(
              8, "alliance", O({{"3", O({{"title", "t"}, {"inWar", clanChat}})}}),
              [](const optional<AmfLongMap<Alliancer>>& a) {
                  // Here the map is sent as an object and the member name "3" becomes the integer
                  // key 3. The entry holds a nested clan, read through a second bag: slot 7 of the
                  // Alliancer gives the ClanChatData, whose slot 0 is the id 9 set in clanChat.
                  ASSERT_TRUE(a);
                  EXPECT_EQ(a->at(3).m_fields.get<std::string>(1), "t");
                  EXPECT_EQ(a->at(3).m_fields.get<ClanChatData>(7).m_fields.get<int>(0), 9);
              }),
          F(9, "clanAllianceEnterTime", 3.0, optional<double>(3.0)),
          F(10, "hideClanInfo", "1", optional<bool>(true)),
          R<optional<Limits>>(11, "limits", O({{"money", O({{"1", 5}})}}),
                              [](const optional<Limits>& l) {
                                  // Two levels of conversion are covered: limits holds a money
                                  // object, and the 5 sent under its "1" member has to arrive in
                                  // getGame().
                                  ASSERT_TRUE(l);
                                  EXPECT_EQ(l->m_fields.get<Money>(0).getGame(), 5);
                              }),
          F(12, "exchangeRate", 0.25, optional<double>(0.25)),
          R<optional<ClanExchangeInfo>>(13, "moneyExchange", O({{"amount", 8}}),
                                        [](const optional<ClanExchangeInfo>& x) {
                                            ASSERT_TRUE(x);
                                            EXPECT_EQ(x->m_fields.get<int>(1), 8);
                                        }),
          F(14, "clanWarWanted", 2, optional<double>(2.0)),
          F(15, "declaredWar", true, optional<bool>(true))}},
        {"clanDissolved", false, 110, bagOf<ClanDissolveEvent>(), {F(0, "dummy", 3, 3)}},
        {"clanRequest", false, 116, bagOf<ClanRequestEvent>(), {R<BaseUser>(0, "leader", user, isBoris)}},
        {"clanRoleInfo",
         false,
         117,
         bagOf<ClanRoleInfoEvent>(),
         {F(0, "id", 42, std::string("42")), F(1, "title", "Казначей", std::string("Казначей")),
          R<AmfMap<bool>>(2, "permissions", O({{"bank", 1}, {"kick", 0}}),
                          [](const AmfMap<bool>& p) {
                              // The flags are sent as the numbers 1 and 0 and stored as true and
                              // false. AmfMap keeps the member names as string keys, unlike
                              // AmfLongMap, which turns them into integers.
                              EXPECT_TRUE(p.at("bank"));
                              EXPECT_FALSE(p.at("kick"));
                          })}},
        {"clanRoleRemoved", false, 118, bagOf<ClanRoleRemovedEvent>(), {F(0, "id", "r1", std::string("r1"))}},
        {"clanMemberUpdated",
         false,
         123,
         bagOf<ClanMemberUpdatedEvent>(),
         {F(0, "nick", "n", std::string("n")), F(1, "areaId", 4, optional<int>(4)), F(2, "clanId", "17", 17),
          F(3, "clanRoleId", 5, optional<std::string>(std::string("5"))),
          R<optional<BaseUser::Vote>>(4, "vote", O({{"id", 2}, {"nick", "v"}, {"level", 30}}),
                                      [](const optional<BaseUser::Vote>& v) {
                                          // The vote has a bag of its own with its own numbering,
                                          // so slots 0 to 2 here have nothing to do with the slots
                                          // of the surrounding event.
                                          ASSERT_TRUE(v);
                                          EXPECT_EQ(v->m_fields.get<int>(0), 2);
                                          EXPECT_EQ(v->m_fields.get<std::string>(1), "v");
                                          EXPECT_EQ(v->m_fields.get<int>(2), 30);
                                      }),
          F(5, "voteAuthority", 3, optional<int>(3))}},
        {"clanItemDrop", false, 125, bagOf<ClanItemDropEvent>(), {F(0, "id", 77, std::string("77"))}},
        {"clanLeaderVoteStarted",
         false,
         131,
         bagOf<ClanLeaderVoteStarted>(),
         {F(0, "leaderVoteStarted", 1, true), F(1, "leaderVoteStartTime", "100.5", 100.5)}},
        {"clanAllianceRequest",
         false,
         132,
         bagOf<ClanAllianceRequestEvent>(),
         {R<ClanChatData>(0, "from", clanChat, isVepri), R<ClanChatData>(1, "to", clanChat, isVepri)}},
        {"clanAllianceRequestDeclined",
         false,
         133,
         bagOf<ClanAllianceRequestDeclinedEvent>(),
         {R<ClanChatData>(0, "from", clanChat, isVepri), R<ClanChatData>(1, "to", clanChat, isVepri)}},
        {"clanLeaderVoteResult",
         false,
         137,
         bagOf<ClanLeaderVoteResult>(),
         {R<BaseUser>(0, "oldLeader", user, isBoris), R<BaseUser>(1, "newLeader", user, isBoris)}},

        // Trade events.
        {"tradeInfo",
         false,
         166,
         bagOf<TradeInfoEvent>(),
         {F(0, "money", 50, 50), F(1, "note", "привет", std::string("привет")), F(2, "ready", 1, true),
          F(3, "confirm", "0", false),
          R<Opp>(
              4, "opp",
              O({{"user", O({{"nick", "x"}, {"items", O({{"i1", O({{"itemTplId", 3}})}})}})}, {"money", 9}}),
              [](const Opp& opp) {
                  // The user is reached by its exact stored type, User, and then passed to nickOf
                  // as a BaseUser. Its items are keyed by the string "i1", and the template id is
                  // read through a getter instead of a slot number.
                  const User& u = opp.m_fields.get<User>(0);
                  EXPECT_EQ(nickOf(u), "x");
                  EXPECT_EQ(u.getItems().at("i1").getItemTplId(), 3);
                  EXPECT_EQ(opp.m_fields.get<int>(1), 9);
              })}},
        {"tradeOppItemDrop",
         false,
         168,
         bagOf<TradeOppItemDropEvent>(),
         {F(0, "id", "it", std::string("it"))}},
        {"tradeOppMoney", false, 169, bagOf<TradeOppMoneyEvent>(), {F(0, "amount", 5.9, 5)}},
        {"tradeOppNote", false, 170, bagOf<TradeOppNoteEvent>(), {F(0, "text", "t", std::string("t"))}},
        {"tradeOppConfirm", false, 171, bagOf<TradeOppConfirmEvent>(), {F(0, "dummy", 1, 1)}},
        {"tradeOppCancel", false, 172, bagOf<TradeOppCancelEvent>(), {F(0, "dummy", 1, 1)}},
        {"tradeClose", false, 173, bagOf<TradeCloseEvent>(), {F(0, "dummy", 1, 1)}},

        // Party, raid and mentor events.
        {"raidRequest",
         false,
         81,
         bagOf<RaidRequestEvent>(),
         {F(0, "id", 12, std::string("12")), F(1, "nick", "n", std::string("n")),
          R<AmfLongMap<BaseUser>>(2, "members", members, twoMembers), F(3, "expireTime", 60, 60.0)}},
        {"partyRequest",
         false,
         89,
         bagOf<PartyRequestEvent>(),
         {F(0, "id", "p", std::string("p")), F(1, "nick", "n", std::string("n")), F(2, "level", 8, 8),
          R<AmfLongMap<BaseUser>>(3, "members", members, twoMembers), F(4, "expireTime", 1.5, 1.5)}},
        {"mentorsRequest",
         false,
         99,
         bagOf<MentorsRequest>(),
         {F(0, "id", "m", std::string("m")), F(1, "nick", "n", std::string("n")), F(2, "expireTime", 2, 2.0),
          R<AmfLongMap<BaseUser>>(3, "members", members, twoMembers)}},
        {"mentorsMemberInfo",
         false,
         101,
         bagOf<MentorsMemberInfo>(),
         {F(0, "m_leader", true, true), F(1, "m_mentor", 0, false), F(2, "m_level", 3, 3),
          F(3, "m_kind", 1, 1), F(4, "m_rank", 2, 2), F(5, "m_rank2", 4, 4),
          F(6, "nick", "nn", std::string("nn")),
          R<BaseUser::Gag>(7, "m_gag", O({{"period", 60}}),
                           [](const BaseUser::Gag& g) { EXPECT_EQ(g.m_fields.get<int>(0), 60); }),
          R<BaseUser::Clan>(8, "m_clan", O({{"title", "c"}}),
                            [](const BaseUser::Clan& c) { EXPECT_EQ(c.m_fields.get<std::string>(3), "c"); }),
          F(9, "m_injured", 1, true), F(10, "m_online", 1, true),
          F(11, "m_chatColor", "red", std::string("red")), F(12, "m_punishmentMask", 6, 6),
          F(13, "m_roleId", 2, 2)}},
        {"mentorsMemberRemoved",
         false,
         102,
         bagOf<MentorsMemberRemoved>(),
         {F(0, "nick", "a", std::string("a"))}},
        {"mentorsMemberOnline",
         false,
         103,
         bagOf<MentorsMemberOnline>(),
         {F(0, "nick", "a", std::string("a"))}},
        {"mentorsMemberOffline",
         false,
         104,
         bagOf<MentorsMemberOffline>(),
         {F(0, "nick", "a", std::string("a"))}},
        {"mentorsLeaderChanged",
         false,
         105,
         bagOf<MentorsLeaderChanged>(),
         {F(0, "nick", "a", std::string("a"))}},
        {"mentorsTicketClosed", false, 107, bagOf<MentorsTicketClosed>(), {F(0, "id", "31", 31)}},

        // Ship events.
        {"shipDrop", false, 209, bagOf<ShipDrop>(), {F(0, "shipId", 15, std::string("15"))}},
        {"shipItemDrop",
         false,
         211,
         bagOf<ShipItemDrop>(),
         {F(0, "shipId", "s", std::string("s")), F(1, "id", "i", std::string("i"))}},
        {"shipsDetected",
         false,
         212,
         bagOf<ShipsDetected>(),
         {R<AmfLongMap<ShipDetectedData>>(
             0, "ships", O({{"8", O({{"id", 8}, {"kind", 2}, {"cargoLoaded", 40}})}}),
             [](const AmfLongMap<ShipDetectedData>& s) { EXPECT_EQ(s.at(8).m_fields.get<int>(2), 40); })}},
        {"shipsDisappeared",
         false,
         213,
         bagOf<ShipsDisappeared>(),
         {F(0, "ids", A({11, 12, 13}), AmfLongMap<int>(A({11, 12, 13})))}},
        {"shipInviteExpired",
         false,
         215,
         bagOf<ShipInviteExpired>(),
         {F(0, "shipId", "s", std::string("s")),
          R<BaseUser::Clan>(1, "clan", O({{"id", 4}}),
                            [](const BaseUser::Clan& c) { EXPECT_EQ(c.m_fields.get<int>(0), 4); }),
          F(2, "title", "t", std::string("t"))}},
        {"shipInviteDeclined",
         false,
         216,
         bagOf<ShipInviteDeclined>(),
         {F(0, "shipId", "s", std::string("s")), F(1, "nick", "n", std::string("n"))}},
        {"dropShipBuff",
         false,
         218,
         bagOf<DropShipBuff>(),
         {F(0, "shipId", 3, std::string("3")), F(1, "id", "9", 9)}},

        // Farm, statue, recipe and healer events.
        {"healRequested",
         false,
         56,
         bagOf<HealRequested>(),
         {R<BaseUser>(0, "healer", user, isBoris), F(1, "injuries", A({3, 4}), AmfLongMap<int>(A({3, 4}))),
          F(2, "cost", 10, 10), F(3, "expireTime", 5, 5.0)}},
        {"statuesInfo",
         false,
         58,
         bagOf<StatuesInfo>(),
         {R<AmfLongMap<AmfLongMap<StatueData>>>(0, "statues",
                                                A({A({O({{"viewId", 1}})}), A({O({}), O({{"viewId", 3}})})}),
                                                [](const AmfLongMap<AmfLongMap<StatueData>>& s) {
                                                    // The input is an array of arrays, so both levels
                                                    // use positions as keys. The second inner array
                                                    // starts with an empty object, which still takes
                                                    // position 0; the statue with viewId 3 is therefore
                                                    // found at (1, 1) and not at (1, 0).
                                                    ASSERT_EQ(s.size(), 2u);
                                                    EXPECT_EQ(s.at(0).at(0).m_fields.get<int>(1), 1);
                                                    EXPECT_EQ(s.at(1).at(1).m_fields.get<int>(1), 3);
                                                })}},
        {"statueUpdated",
         false,
         59,
         bagOf<StatueUpdated>(),
         {R<AmfLongMap<StatueData>>(0, "data", O({{"2", O({{"createTime", 7}, {"chatData", user}})}}),
                                    [](const AmfLongMap<StatueData>& s) {
                                        // createTime is sent as 7 and must be read as double. The
                                        // chatData member holds a complete user, stored as a
                                        // nested BaseUser in slot 2.
                                        EXPECT_EQ(s.at(2).m_fields.get<double>(0), 7.0);
                                        EXPECT_EQ(nickOf(s.at(2).m_fields.get<BaseUser>(2)), "Борис");
                                    })}},
        {"recipeUpdated",
         false,
         161,
         bagOf<RecipeUpdated>(),
         {F(0, "id", 3, 3), F(1, "process", 4, optional<double>(4.0)),
          F(2, "cooldown", 5.5, optional<double>(5.5))}},
        {"areaFarmPointsInfo",
         false,
         177,
         bagOf<AreaFarmPointsInfoEvent>(),
         {R<AmfLongMap<HeroFarmPoint>>(0, "farmPoints", O({{"6", O({{"state", 2}, {"quantity", 4}})}}),
                                       [](const AmfLongMap<HeroFarmPoint>& p) {
                                           // state is stored as a plain int but quantity as
                                           // optional<int>. The type given to get has to name the
                                           // stored type, so the two reads cannot use the same
                                           // one.
                                           EXPECT_EQ(p.at(6).m_fields.get<int>(0), 2);
                                           EXPECT_EQ(p.at(6).m_fields.get<optional<int>>(11),
                                                     optional<int>(4));
                                       })}},
        {"farmPointAttacked",
         false,
         179,
         bagOf<FarmPointAttackedEvent>(),
         {F(0, "id", 8, 8), R<BaseUser>(1, "pretender", user, isBoris)}},

        // Account and item events.
        {"reset", false, 12, bagOf<Reset>(), {F(0, "dummy", 0, 0)}},
        {"guestExceeded", false, 191, bagOf<GuestExceeded>(), {F(0, "dummy", 2, 2)}},
        {"itemInfo", false, 52, bagOf<ItemInfo>(), itemInfo},
        {"areaItemInfo", false, 5, bagOf<AreaItemInfo>(), itemInfo},
        {"shipItemInfo", false, 210, bagOf<ShipItemInfo>(), itemInfo},
        // Docks and ships.
        {"dockStateChanged",
         false,
         205,
         bagVia<DockStateChanged, &DockStateChanged::getDock>(),
         {F(0, "id", 3, 3), F(1, "state", "2", 2), F(2, "stateStart", 10, 10.0),
          F(3, "stateFinish", 20.5, 20.5), F(4, "parkedShipId", 77, std::string("77"))}},
        {"dockInfo",
         false,
         206,
         bagVia<DockInfo, &DockInfo::getDock>(),
         {F(0, "id", 3, 3), F(1, "dockTplId", 4, 4), F(2, "state", 5, 5), F(3, "stateStart", 1, 1.0),
          F(4, "stateFinish", 2, 2.0), F(5, "parkedShipId", "s1", std::string("s1")),
          R<AmfMap<ShipInfoData>>(6, "ships", A({O({{"id", "s9"}, {"state", 8}}), O({{"id", "s4"}})}),
                                  [](const AmfMap<ShipInfoData>& ships) {
                                      // An array fed into an AmfMap gets its positions as string
                                      // keys, "0" and "1". The ids "s9" and "s4" inside the
                                      // elements play no part in the keys.
                                      ASSERT_EQ(ships.size(), 2u);
                                      EXPECT_EQ(ships.at("0").m_fields.get<std::string>(0), "s9");
                                      EXPECT_EQ(ships.at("0").m_fields.get<int>(8), 8);
                                      EXPECT_EQ(ships.at("1").m_fields.get<std::string>(0), "s4");
                                  })}},
        {"shipStateChanged",
         false,
         207,
         bagVia<ShipStateChanged, &ShipStateChanged::getShip>(),
         {F(0, "id", "s1", std::string("s1")), F(1, "prevAreaTplId", 1, 1), F(2, "areaTplId", 2, 2),
          F(3, "state", 3, 3), F(4, "stateStart", 4, 4.0), F(5, "pauseTime", 5, 5.0),
          F(6, "stateFinish", 6, 6.0), F(7, "durability", 7, 7), F(8, "holderFullness", 8, 8),
          F(9, "captain", "Кэп", std::string("Кэп"))}},
        {"shipInfo",
         false,
         208,
         bagVia<ShipInfo, &ShipInfo::getShip>(),
         {F(0, "id", 5, std::string("5")), F(1, "shipTplId", 1, 1),
          F(2, "title", "Чайка", std::string("Чайка")), F(3, "dockId", 3, 3),
          R<AmfMap<ItemData>>(
              4, "items", O({{"i1", O({{"id", "i1"}, {"itemTplId", 70}})}}),
              [](const AmfMap<ItemData>& items) { EXPECT_EQ(items.at("i1").getItemTplId(), 70); }),
          R<AmfLongMap<BuffData>>(
              5, "buffs", O({{"6", O({{"itemTplId", 8}})}}),
              [](const AmfLongMap<BuffData>& b) { EXPECT_EQ(b.at(6).m_fields.get<int>(1), 8); }),
          F(6, "prevAreaTplId", 6, 6), F(7, "areaTplId", 7, 7), F(8, "state", 8, 8),
          F(9, "stateStart", 9, 9.0), F(10, "pauseTime", 10, 10.0), F(11, "stateFinish", 11, 11.0),
          F(12, "durability", 12, 12), F(13, "holderFullness", 13, 13),
          F(14, "captain", "c", std::string("c"))}},
        {"shipInvite",
         false,
         214,
         bagVia<ShipInvite, &ShipInvite::getInvite>(),
         {F(0, "shipId", "s2", std::string("s2")), F(1, "areaId", 40, 40),
          R<BaseUser::Clan>(
              2, "clan", O({{"title", "Вепри"}}),
              [](const BaseUser::Clan& c) { EXPECT_EQ(c.m_fields.get<std::string>(3), "Вепри"); }),
          F(3, "title", "t", std::string("t"))}},
        // Parties, mentors, complaints and process results.
        {"partyInfo",
         false,
         88,
         bagVia<PartyInfo, &PartyInfo::getParty>(),
         {F(0, "id", 5, std::string("5")), F(1, "tplId", 2, 2), F(2, "level", "3", 3), F(3, "dropMode", 1, 1),
          F(4, "instance", 1, true), R<AmfLongMap<BaseUser>>(5, "members", members, twoMembers),
          R<AmfMap<PartyItem>>(6, "items", O({{"i1", O({{"id", "i1"}, {"itemTplId", 4}, {"vote", 2}})}}),
                               [](const AmfMap<PartyItem>& items) {
                                   // PartyItem offers both the template id and the vote through
                                   // getters, so this checker does not depend on slot numbers.
                                   ASSERT_EQ(items.size(), 1u);
                                   EXPECT_EQ(items.at("i1").getItemTplId(), 4);
                                   EXPECT_EQ(items.at("i1").getVote(), 2);
                               })}},
        {"mentorsInfo",
         false,
         100,
         bagVia<MentorsInfo, &MentorsInfo::getMentors>(),
         {F(0, "id", "m1", std::string("m1")), R<AmfLongMap<BaseUser>>(1, "members", members, twoMembers)}},
        {"mentorsTicketAdded",
         false,
         106,
         bagVia<MentorsTicketAdded, &MentorsTicketAdded::getTicket>(),
         {F(0, "id", "12", 12), R<BaseUser>(1, "user", user, isBoris),
          R<BaseUser>(2, "reporter", O({{"nick", "Ива"}}),
                      [](const BaseUser& u) { EXPECT_EQ(nickOf(u), "Ива"); }),
          F(3, "lang", "ru", std::string("ru")), F(4, "msg", "помогите", std::string("помогите")),
          F(5, "time", 7, 7.0), F(6, "key", "k1", std::string("k1"))}},
        {"complaint",
         false,
         153,
         bagVia<Complaint, &Complaint::getComplaint>(),
         {F(0, "author", "a", std::string("a")),
          R<Amf>(1, "from", O({{"nick", "x"}, {"clan", O({{"id", 3}})}}),
                 [](const Amf& from) {
                     // This field keeps the value as raw Amf, with no class or bag behind it.
                     // Members are therefore looked up by name, nested ones by chained get calls,
                     // and converted at the moment of reading.
                     EXPECT_EQ(from.get("nick").toString(), "x");
                     EXPECT_EQ(from.get("clan").get("id").toInt(), 3);
                 }),
          R<AmfLongMap<std::string>>(2, "to", A({"p", "q"}),
                                     [](const AmfLongMap<std::string>& to) {
                                         // {"p", "q"} is an array, so the keys are 0 and 1 and the
                                         // second name is found at 1.
                                         ASSERT_EQ(to.size(), 2u);
                                         EXPECT_EQ(to.at(1), "q");
                                     }),
          F(3, "key", "k", std::string("k")), F(4, "lang", "en", std::string("en")),
          F(5, "msg", "m", std::string("m")), F(6, "type", "spam", std::string("spam")),
          F(7, "channel", "4", 4), F(8, "url", "u", std::string("u")), F(9, "msgTime", 1, 1.0),
          F(10, "complaintTime", 2.5, 2.5)}},
        {"processResults",
         false,
         181,
         bagVia<ProcessResultsEvent, &ProcessResultsEvent::getResults>(),
         {F(0, "type", "craft", std::string("craft")), F(1, "id", 7, std::string("7")), F(2, "bgTplId", 3, 3),
          F(3, "winner", false, optional<bool>(false)), F(4, "exp", 10, 10), F(5, "honor", 11, 11),
          F(6, "honor2", 12, 12),
          R<AmfMap<int>>(7, "dropItems", O({{"i1", 2}}),
                         [](const AmfMap<int>& m) { EXPECT_EQ(m.at("i1"), 2); }),
          R<AmfMap<int>>(8, "damagedItems", O({{"i2", 5}}),
                         [](const AmfMap<int>& m) { EXPECT_EQ(m.at("i2"), 5); }),
          R<AmfMap<int>>(9, "attrs", O({{"str", 1}}),
                         [](const AmfMap<int>& m) { EXPECT_EQ(m.at("str"), 1); }),
          R<AmfLongMap<std::string>>(10, "awards", A({"медаль"}),
                                     [](const AmfLongMap<std::string>& m) { EXPECT_EQ(m.at(0), "медаль"); }),
          R<optional<Money>>(11, "money", O({{"2", 3}}),
                             [](const optional<Money>& m) {
                                 // Just the "2" member is sent, so the optional is set and
                                 // getReal() gives 3, while getGame() falls back to 0 for the
                                 // amount that was left out.
                                 ASSERT_TRUE(m);
                                 EXPECT_EQ(m->getGame(), 0);
                                 EXPECT_EQ(m->getReal(), 3);
                             })}},

        // Notification, game-event, dice and achievement events.
        {"notification",
         false,
         180,
         bagOf<NotificationEvent>(),
         {F(0, "notificationId", 6, 6), F(1, "description", "Готово", std::string("Готово"))}},
        {"calendarDiff",
         false,
         184,
         bagOf<CalendarDiffEvent>(),
         {R<AmfLongMap<CalendarItem>>(0, "calendarIn", O({{"4", O({{"id", 4}, {"areas", A({7})}})}}),
                                      [](const AmfLongMap<CalendarItem>& c) {
                                          // The inner areas array becomes an AmfLongMap<int> in
                                          // slot 3 of the item, so its one value, 7, sits at key
                                          // 0. The outer key 4 comes from the member name "4", not
                                          // from the id member that happens to hold the same
                                          // number.
                                          EXPECT_EQ(c.at(4).m_fields.get<AmfLongMap<int>>(3).at(0), 7);
                                      }),
          F(1, "calendarOut", A({1}), AmfLongMap<int>(A({1})))}},
        {"bonusInfo",
         false,
         185,
         bagOf<BonusInfoEvent>(),
         {F(0, "type", "daily", std::string("daily")), F(1, "noMoney", 1, true)}},
        {"userAction", false, 186, bagOf<UserActionEvent>(), {R<Action>(0, "action", O({{"title", "x"}}))}},
        {"socEvent",
         false,
         192,
         bagOf<SocEvent>(),
         {F(0, "action", "like", std::string("like")), F(1, "objectType", "photo", std::string("photo")),
          F(2, "objectId", 3, std::string("3"))}},
        {"diceInfo",
         false,
         219,
         bagOf<DiceInfo>(),
         {F(0, "id", 1, 1), F(1, "tplId", 2, 2), F(2, "started", 3, optional<double>(3.0)),
          F(3, "finished", 4, optional<double>(4.0)), F(4, "fund", 500, optional<int>(500)),
          R<optional<AmfLongMap<DicePlayer>>>(5, "players", A({user}),
                                              [](const optional<AmfLongMap<DicePlayer>>& p) {
                                                  // The players are sent as an array with one user,
                                                  // found at key 0. nickOf accepts the DicePlayer
                                                  // directly, so it shares the nick slot of BaseUser.
                                                  ASSERT_TRUE(p);
                                                  EXPECT_EQ(nickOf(p->at(0)), "Борис");
                                              })}},
        {"diceRollInfo",
         false,
         220,
         bagOf<DiceRollInfo>(),
         {F(0, "nick", "n", std::string("n")),
          F(1, "roll", A({1, 6}), optional<AmfLongMap<int>>(AmfLongMap<int>(A({1, 6})))),
          F(2, "nextRollDices", A({2}), optional<AmfLongMap<int>>(AmfLongMap<int>(A({2})))),
          F(3, "score", 12, 12), F(4, "looser", 1, true)}},
        {"achievementInfo",
         false,
         221,
         bagOf<AchievementInfo>(),
         {F(0, "id", 3, 3), F(1, "createTime", 4, 4.0)}},
        {"achievementDrop", false, 222, bagOf<AchievementDrop>(), {F(0, "id", 3, 3)}},

        // Moderation and tracking events.
        {"punishmentInfo",
         false,
         139,
         bagOf<PunishmentInfoEvent>(),
         {R<AmfLongMap<PunishmentTpl>>(0, "punishments",
                                       O({{"20", O({{"type", 2}})}, {"3", O({{"type", 1}})}}),
                                       [](const AmfLongMap<PunishmentTpl>& p) {
                                           // The keys are sent as "20" and then "3", and the first
                                           // entry must be 3. This pins numeric ordering:
                                           // insertion order would put 20 first, and so would
                                           // sorting the keys as strings, since "20" sorts before
                                           // "3".
                                           ASSERT_EQ(p.size(), 2u);
                                           EXPECT_EQ(p.begin()->first, 3);
                                           EXPECT_EQ(p.at(20).m_fields.get<int>(1), 2);
                                       })}},
        {"userTrackingFinished",
         false,
         175,
         bagOf<UserTrackingFinishedEvent>(),
         {F(0, "nick", "n", std::string("n"))}},

        // Replies.
        {"getClanWarHistory",
         true,
         138,
         bagOf<ClanWarHistoryReply>(),
         {R<AmfLongMap<History>>(
             0, "history", A({O({{"oppClan", clanChat}, {"winner", 1}, {"clanWarId", 5}})}),
             [](const AmfLongMap<History>& h) {
                 // The history array gives key 0, and its oppClan is a nested ClanChatData. The
                 // clanWarId is sent as the number 5 and stored as an optional string, so the
                 // value compared against is "5".
                 EXPECT_EQ(h.at(0).m_fields.get<ClanChatData>(0).m_fields.get<int>(0), 9);
                 EXPECT_EQ(h.at(0).m_fields.get<optional<std::string>>(4), optional<std::string>("5"));
             })}},
        {"ping", true, 1, bagOf<ServerPong>(), {F(0, "status", 1, true)}},
        {"complain", true, 154, bagOf<ComplainReply>(), {F(0, "dummy", 1, 1)}},
        {"setFashion", true, 155, bagOf<SetFashionReply>(), {F(0, "dummy", 1, 1)}},
        {"fightList",
         true,
         156,
         bagOf<FightListReply>(),
         {F(0, "status", 1, true),
          R<AmfMap<AreaFight>>(
              1, "fights", O({{"f9", O({{"id", "zzz"}, {"persList", A({O({{"state", 261}})})}})}}),
              [](const AmfMap<AreaFight>& f) {
                  // The fight is filed under its member name, "f9". The id inside it is
                  // deliberately different, "zzz", so a map keyed by the id member would fail this
                  // lookup.
                  const AreaFight& fight = f.at("f9");
                  EXPECT_EQ(fight.m_fields.get<std::string>(0), "zzz");
                  // Walks from the fight to slot 14, the list of persons, then to its element at
                  // key 0 and to that element's slot 11. These are references into the nested
                  // bags, so they hold as long as the outer map does.
                  const HMState& hm =
                      fight.m_fields.get<AmfLongMap<PersListItem>>(14).at(0).m_fields.get<HMState>(11);
                  // Both parts come from the single number 261 sent as state: HMState must split
                  // it into 5 for getFirst() and 2 for getSecond().
                  EXPECT_EQ(hm.getFirst(), 5);
                  EXPECT_EQ(hm.getSecond(), 2);
              })}},
        {"useRecipe",
         true,
         162,
         bagOf<UseRecipeReply>(),
         {F(0, "id", 4, 4), F(1, "process", 1, optional<double>(1.0)),
          F(2, "cooldown", 2, optional<double>(2.0))}},
        {"finishRecipe",
         true,
         163,
         bagOf<FinishRecipeReply>(),
         {F(0, "id", 4, 4), F(1, "cooldown", 2, optional<double>(2.0))}},
        {"getClanList",
         true,
         111,
         bagOf<ClanListReply>(),
         {R<AmfLongMap<ClanType>>(0, "clans", O({{"5", O({{"id", 5}, {"title", "К"}, {"leader", user}})}}),
                                  [](const AmfLongMap<ClanType>& c) {
                                      // ClanType is read through getters here. The leader comes
                                      // back as a user, so the same nick check applies to it as to
                                      // the events that carry a user directly.
                                      EXPECT_EQ(c.at(5).getTitle(), "К");
                                      EXPECT_EQ(nickOf(c.at(5).getLeader()), "Борис");
                                  }),
          F(1, "clanExactions", O({{"5", 1}}), AmfLongMap<int>(O({{"5", 1}})))}},
        {"getClanDescription",
         true,
         114,
         bagOf<ClanGetDescriptionReply>(),
         {F(0, "clanDescription", "d", std::string("d"))}},
        {"setClanDescription",
         true,
         113,
         bagOf<ClanSetDescriptionReply>(),
         {F(0, "clanDescription", "d", std::string("d"))}},
        {"getClanLedger",
         true,
         115,
         bagOf<ClanLedgerReply>(),
         {R<AmfLongMap<ClanLedgerRecord>>(0, "clanLedger", A({O({{"nick", 15}, {"amount", 3}})}),
                                          [](const AmfLongMap<ClanLedgerRecord>& l) {
                                              // The nick is sent as the number 15 and must be
                                              // stored as the string "15", so a player name made
                                              // of digits survives arriving as a number.
                                              EXPECT_EQ(l.at(0).m_fields.get<std::string>(2), "15");
                                              EXPECT_EQ(l.at(0).m_fields.get<int>(8), 3);
                                          }),
          R<AmfLongMap<BaseUser>>(1, "clanMembers", members, twoMembers)}},
        {"sendClanExaction", true, 136, bagOf<ClanSendExactionReply>(), {F(0, "dummy", 1, 1)}},
        {"skin", true, 189, bagOf<SkinReply>(), {F(0, "items", O({{"a", 2}}), AmfMap<int>(O({{"a", 2}})))}},
        {"enter",
         true,
         190,
         bagOf<EnterReply>(),
         {F(0, "status", 0, false), F(1, "error", "нет", optional<std::string>("нет")),
          F(2, "reset", 1, true), F(3, "guestExceeded", 0, false)}},
        {"improveFarmPoint", true, 193, bagOf<ImproveFarmPointReply>(), {F(0, "dummy", 1, true)}},
        {"setNetOnFarmPoint", true, 194, bagOf<SetNetOnFarmPointReply>(), {F(0, "dummy", 1, true)}},
        {"waterFarmPoint", true, 195, bagOf<WaterFarmPointReply>(), {F(0, "dummy", 1, true)}},
        {"useItem", true, 200, bagOf<UseItemReply>(), {F(0, "dummy", 1, true)}},
        {"saveItemPreset", true, 201, bagOf<SaveItemPresetReply>(), {F(0, "id", 3, 3)}},
        {"equipItemPreset",
         true,
         202,
         bagOf<EquipItemPresetReply>(),
         {R<Preset>(
             0, "preset", O({{"id", 2}, {"title", "P"}, {"items", A({O({{"slot", 1}, {"itemId", 99}})})}}),
             [](const Preset& p) {
                 // The preset holds a list of items in slot 3, and the itemId 99 in its first
                 // entry is sent as a number and stored as the string "99".
                 EXPECT_EQ(p.m_fields.get<int>(0), 2);
                 EXPECT_EQ(p.m_fields.get<AmfLongMap<PresetItem>>(3).at(0).m_fields.get<std::string>(1),
                           "99");
             })}},
        {"removeItemPreset", true, 203, bagOf<RemoveItemPresetReply>(), {F(0, "dummy", 1, 1)}},
        {"getShipJournal",
         true,
         204,
         bagOf<ShipJournalReply>(),
         {R<AmfLongMap<JournalRecord>>(
              0, "journal", A({O({{"uid", 1}, {"params", O({{"holderFullness", 80}})}})}),
              [](const AmfLongMap<JournalRecord>& j) {
                  // Reaches through three levels: the record at key 0, its params object in slot
                  // 3, and holderFullness in slot 2 of those params.
                  EXPECT_EQ(j.at(0).m_fields.get<JournalRecordParams>(3).m_fields.get<int>(2), 80);
              }),
          R<AmfLongMap<BaseUser>>(1, "actors", members, twoMembers)}},
        {"getPunishments",
         true,
         108,
         bagOf<Punishments>(),
         {R<AmfLongMap<PunishmentData>>(0, "punishments", A({O({{"reason", "спам"}, {"buyout", 10}})}),
                                        [](const AmfLongMap<PunishmentData>& p) {
                                            // The reason is checked and the buyout of 10 is not,
                                            // so this row would not notice a change in how buyout
                                            // is stored.
                                            EXPECT_EQ(p.at(0).m_fields.get<std::string>(4), "спам");
                                        })}},
        {"getClanPubInfo",
         true,
         112,
         bagOf<ClanPubInfoReply>(),
         {R<ClanType>(0, "clan", O({{"id", 3}, {"members", members}}),
                      [](const ClanType& c) {
                          // The members are the shared three-entry object, so the clan must also
                          // drop the "x" key and report two.
                          EXPECT_EQ(c.getId(), 3);
                          EXPECT_EQ(c.getMembers().size(), 2u);
                      })}},
    };
}

// The fixture holds no state. Each test takes its row from GetParam() and builds its own event, so
// cases do not affect one another and can run in any order.
class EventFieldTest : public ::testing::TestWithParam<EventCase> {};

// Sends each field of the row with its sample input, then checks the class, the type number, the
// name and the stored fields. Server events go through the batch parser as well, so both ways of
// building them must agree.
TEST_P(EventFieldTest, StoresEachFieldWithItsTypeAndValue) {
    const EventCase& c = GetParam();
    // objectOf combines the inputs of the row with the base members given as its second argument.
    // An event must carry its name in "evt" because createServerEvent gets nothing else to choose
    // the class by; a reply carries "seq" and has its name passed separately.
    Amf object = objectOf(c.fields, c.reply ? O({{"seq", 4}}) : O({{"evt", c.name}}));
    // Members the class does not read are ignored.
    object["unknownExtra"] = 99;
    std::shared_ptr<BaseEvent> event = c.reply ? createReply(c.name, object) : createServerEvent(object);
    // Stops the test when the factory gives no event, since the checks below dereference the
    // pointer.
    ASSERT_TRUE(event);
    EXPECT_EQ(event->getType(), c.type);
    // This holds for replies too. Their object has no "evt" member, so the name has to come from
    // the argument given to createReply.
    EXPECT_EQ(event->m_evt, c.name);
    // The pointer leads into the event, which the shared_ptr in this scope keeps alive until the
    // end of the test.
    const PropertyBag* bag = c.bag(*event);
    ASSERT_NE(bag, nullptr) << "wrong class";
    expectFields(*bag, c.fields);

    // Replies are left out because their object has no "evt" member from which the batch parser
    // could tell the class.
    if (!c.reply) {
        // The same object inside an "events" batch gives the same event.
        BaseEventListPtr list = parseServerEvents(O({{"3", object}}), 5.0);
        // The batch has one entry, so exactly one event must come out. The ASSERT also protects
        // the [0] accesses that follow.
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ((*list)[0]->getType(), c.type);
        // The index comes from the entry's member name in the batch: the object was placed under
        // "3", so the event must report 3 although it is at position 0 in the list.
        EXPECT_EQ((*list)[0]->getIndex(), 3);
        // (*list)[0] is a pointer to the event, so a second dereference is needed to pass the
        // event itself. The bag belongs to that event, and list keeps it alive here.
        const PropertyBag* batched = c.bag(*(*list)[0]);
        ASSERT_NE(batched, nullptr);
        expectFields(*batched, c.fields);
    }
}

// Checks that a member sent as null leaves its field unset instead of storing a zero or an empty
// value. In rows with a single field there is nothing to set to null, so they check that this
// field is stored without any other members present.
TEST_P(EventFieldTest, MissingAndNullMembersLeaveFieldsAbsent) {
    const EventCase& c = GetParam();
    // Unlike the first test, a reply object starts out empty here, without "seq", so createReply
    // must be able to build the reply without it.
    Amf object = c.reply ? O({}) : O({{"evt", c.name}});
    // Every member null except the first: only the first field is stored.
    for (std::size_t i = 0; i < c.fields.size(); ++i)
        object[c.fields[i].key] = i == 0 ? c.fields[i].input : Null();
    // The event must still be created when nearly all its members are null: missing data leaves
    // fields absent and does not make the factory fail.
    std::shared_ptr<BaseEvent> event = c.reply ? createReply(c.name, object) : createServerEvent(object);
    ASSERT_TRUE(event);
    const PropertyBag* bag = c.bag(*event);
    ASSERT_NE(bag, nullptr);
    // The expected list holds entry 0 alone. For clanInfo that means clanChestSize is expected,
    // while the other fifteen members were present in the object with null values.
    expectFields(*bag, {c.fields[0]});
}

// Covers what the table does not: what a read returns for a field that was never stored, and that
// members are matched by their exact names.
TEST(EventFields, OnlyTheMembersSentAreStored) {
    auto clanInfo =
        createServerEvent(O({{"evt", "clanInfo"}, {"money", O({{"1", 3}})}, {"hideClanInfo", Null()}}));
    // Casting to a reference throws std::bad_cast for the wrong class, so a mismatch ends the test
    // with an exception and there is no null to check. The reference stays valid while clanInfo
    // holds the event.
    const PropertyBag& clan = dynamic_cast<ClanInfoEvent&>(*clanInfo).m_fields;
    // Two members besides "evt" were sent, money and hideClanInfo, but the second was null. One
    // stored field shows that null counts as not sent and that "evt" itself takes no slot.
    EXPECT_EQ(clan.size(), 1u);
    EXPECT_EQ(clan.get<optional<Money>>(3)->getGame(), 3);
    // Reading an absent optional field gives an empty optional, so the caller needs no separate
    // check that the field exists.
    EXPECT_FALSE(clan.get<optional<bool>>(10));

    auto member = createServerEvent(O({{"evt", "clanMemberUpdated"}, {"nick", "n"}}));
    const PropertyBag& m = dynamic_cast<ClanMemberUpdatedEvent&>(*member).m_fields;
    // An absent int reads as 0, so this value alone cannot tell a missing clanId from one sent as
    // 0. An optional field, such as areaId on the next line, does make the difference visible.
    EXPECT_EQ(m.get<int>(2), 0);
    EXPECT_FALSE(m.get<optional<int>>(1));

    auto mentor = createServerEvent(O({{"evt", "mentorsMemberInfo"}, {"leader", true}}));
    // The member names of this class include the "m_" prefix. The object says "leader" where the
    // class reads "m_leader", so nothing matches and the bag stays empty; dropping the prefix from
    // the names would break this.
    EXPECT_TRUE(dynamic_cast<MentorsMemberInfo&>(*mentor).m_fields.empty());

    auto party = createServerEvent(O({{"evt", "partyRequest"}}));
    // An absent map reads as an empty map, so callers can loop over the members without first
    // checking that they were sent.
    EXPECT_TRUE(dynamic_cast<PartyRequestEvent&>(*party).m_fields.get<AmfLongMap<BaseUser>>(3).empty());

    // This event is checked through the base class alone: its type number, and its id fetched by
    // member name with getValue and converted on reading. No cast or bag is involved.
    auto raid = createServerEvent(O({{"evt", "raidDissolved"}, {"id", 4}}));
    EXPECT_EQ(raid->getType(), 86);
    EXPECT_EQ(raid->getValue("id").toInt(), 4);
}

// Runs both parameterised tests once for each row, so a row added to eventCases() is covered with
// no further registration.
INSTANTIATE_TEST_SUITE_P(AllClasses, EventFieldTest, ::testing::ValuesIn(eventCases()),
                         [](const ::testing::TestParamInfo<EventCase>& info) {
                             // GoogleTest uses this string as the suffix of the test name, so row
                             // names must be unique across events and replies and consist of
                             // letters, digits and underscores. It also lets a single case be
                             // picked with a filter, for example one ending in "/clanInfo".
                             return std::string(info.param.name);
                         });

}  // namespace
