// The clan records: every member read under its own key, the war opponent, the alliance id, the
// three field bags, clan roles and the opponent's clear and assignment.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/ClanRecords.h"

#include "tests/support/AmfTestHelpers.h"

using core::Amf;
using qm::test::object;

namespace {

// Gives an explicit Null, which the tests put under a key that exists but carries no value.
// Whether such a key counts as present differs by member: "inWar" of a clan counts it, the field
// bags do not.
Amf amfNull() {
    return Amf(core::AmfKind::Null);
}

// Wraps the elements as a dense array. A map read from it takes its keys from the positions 0, 1,
// 2 and so on, never from an "id" inside the elements.
Amf clanArray(std::vector<Amf> elements) {
    return Amf(elements);
}

// Collects the keys in iteration order, so one comparison checks the exact set of keys and their
// order. The key type comes from the map, which lets the same helper serve maps keyed by int and
// maps keyed by text.
template <class Map>
std::vector<typename Map::key_type> clanKeys(const Map& map) {
    std::vector<typename Map::key_type> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

// Field 2 of a user's bag holds the text read from "nick". The result is a reference, so use it
// while the user is still alive, as the checks do within one expression.
const std::string& clanNick(const BaseUser& user) {
    return user.m_fields.getString(2);
}

/// A clan object with a distinct value under every key of ClanType.
Amf fullClanObject() {
    // This one user serves as the leader, as member 5 and as the entry under "clanExactions".
    // Member 9 has another nick, so a mix-up between the two members would show.
    const Amf user = object({{"id", 1}, {"nick", "Вождь"}});
    // Both farm point maps share this value; only their keys, 12 against 13 and 14, tell them
    // apart.
    const Amf point = object({{"state", 2}});
    // The times and rates are multiples of a quarter, which a double holds exactly, so the tests
    // can compare them with EXPECT_EQ. There is no "alliance" member on purpose of the id check:
    // with one present, the clan's own "clanAllianceId" would not be the value returned.
    return object({
        {"id", 11},
        {"title", "Вепри"},
        {"createTime", 1.5},
        {"level", 4},
        {"kind", 2},
        {"exp", 900},
        {"emblemId", 6},
        {"leader", user},
        {"roles", object({{"r1", object({{"title", "Казначей"}})}})},
        {"members", object({{"5", user}, {"9", object({{"nick", "Ива"}})}})},
        {"dissolveTime", 2.5},
        {"items", object({{"i1", object({{"itemTplId", 40}})}})},
        {"houses", object({{"3", object({{"size", 7}})}})},
        {"clanChestSize", 30},
        {"money", object({{"1", 100}, {"2", 5}})},
        {"clanWars", object({{"8", 2}})},
        {"clanDuels", 3},
        {"inWar", object({{"id", 70}, {"title", "Орда"}})},
        {"score", 120},
        {"clanAllianceId", "a1"},
        {"clanAllianceAssault", true},
        {"clanAllianceRequests", object({{"my", object({{"4", object({{"title", "Л"}})}})}})},
        {"clanAllianceEnterTime", 3.5},
        {"clanWarStartTime", 4.5},
        {"clanWarFinishTime", 5.5},
        {"instanceAttrs", object({{"power", 1.25}})},
        {"areaFarmPoints", object({{"12", point}})},
        {"farmPoints", object({{"13", point}, {"14", point}})},
        {"leaderVoteStarted", true},
        {"leaderVoteStartTime", 6.5},
        {"fashionId", 21},
        {"maxMemberCnt", 50},
        {"memberCnt", 2},
        {"removeTime", 7.5},
        {"description", "Клан"},
        {"hideClanInfo", true},
        {"limits", object({{"money", object({{"1", 10}})}})},
        {"exchangeRate", 8.5},
        {"moneyExchange", object({{"moneyType", 2}, {"amount", 8}, {"myAmount", 1}})},
        {"clanExactions", object({{"31", user}})},
        {"clanWarWanted", 9.5},
        {"declaredWar", true},
    });
}

// The source object is a temporary that is gone before the first check, so the record must hold
// its own values. A new member of the record needs an entry in fullClanObject and a check here.
TEST(ClanType, ReadsEveryMemberUnderItsKey) {
    const ClanType clan(fullClanObject());
    EXPECT_EQ(clan.getId(), 11);
    EXPECT_EQ(clan.getTitle(), "Вепри");
    EXPECT_EQ(clan.getCreateTime(), 1.5);
    EXPECT_EQ(clan.getLevel(), 4);
    EXPECT_EQ(clan.getKind(), 2);
    EXPECT_EQ(clan.getExp(), 900);
    EXPECT_EQ(clan.getEmblemId(), 6);
    EXPECT_EQ(clanNick(clan.getLeader()), "Вождь");
    // ASSERT rather than EXPECT, because the next line looks up "r1" and makes no sense without
    // it.
    ASSERT_EQ(clanKeys(clan.getRoles()), std::vector<std::string>{"r1"});
    // Field 1 of a role is its "title".
    EXPECT_EQ(clan.getRoles().at("r1").m_fields.getString(1), "Казначей");
    // The names "5" and "9" become the ints 5 and 9. The extra parentheses keep the comma inside
    // the braces from splitting the macro's arguments; the lists of one key do not need them.
    EXPECT_EQ(clanKeys(clan.getMembers()), (std::vector<int>{5, 9}));
    EXPECT_EQ(clanNick(clan.getMembers().at(9)), "Ива");
    EXPECT_EQ(clan.getDissolveTime(), 2.5);
    ASSERT_EQ(clan.getItems().count("i1"), 1u);
    // Items are keyed by text, so "i1" is a valid key here, while houses and members are keyed by
    // int and would drop such a name.
    EXPECT_EQ(clan.getItems().at("i1").getItemTplId(), 40);
    ASSERT_EQ(clan.getHouses().count(3), 1u);
    EXPECT_EQ(clan.getHouses().at(3).m_fields.getInt(2), 7);
    EXPECT_EQ(clan.getClanChestSize(), 30);
    // In a money object "1" is the game amount and "2" the real amount, so {"1": 100, "2": 5}
    // gives 100 and 5.
    EXPECT_EQ(clan.getMoney().getGame(), 100);
    EXPECT_EQ(clan.getMoney().getReal(), 5);
    EXPECT_EQ(clan.getClanWars().at(8), 2);
    EXPECT_EQ(clan.getClanDuels(), 3);
    EXPECT_EQ(clan.getInWar().getId(), 70);
    EXPECT_EQ(clan.getInWar().getTitle(), "Орда");
    EXPECT_EQ(clan.getScore(), 120);
    // The source has no member for this flag; it follows from the presence of "inWar".
    EXPECT_TRUE(clan.getAtWar());
    // This is the clan's own "clanAllianceId", which counts only because the source has no
    // alliance clans.
    EXPECT_EQ(clan.getClanAllianceId(), "a1");
    EXPECT_TRUE(clan.getClanAllianceAssault());
    // The requests are a bag, not a plain map: the value of "my" is stored as a whole map under
    // kRequestsMy, and its type must be named to get it back.
    EXPECT_EQ(clanKeys(clan.getClanAllianceRequests().get<AmfLongMap<ClanChatData>>(ClanType::kRequestsMy)),
              std::vector<int>{4});
    // The source has no "toMe", so the field is missing altogether rather than stored as an empty
    // map.
    EXPECT_EQ(clan.getClanAllianceRequests().count(ClanType::kRequestsToMe), 0u);
    EXPECT_EQ(clan.getClanAllianceEnterTime(), 3.5);
    EXPECT_TRUE(clan.getAlliance().empty());
    EXPECT_EQ(clan.getClanWarStartTime(), 4.5);
    EXPECT_EQ(clan.getClanWarFinishTime(), 5.5);
    EXPECT_EQ(clan.getInstanceAttrs().at("power"), 1.25);
    EXPECT_EQ(clanKeys(clan.getAreaFarmPoints()), std::vector<int>{12});
    EXPECT_EQ(clanKeys(clan.getFarmPoints()), (std::vector<int>{13, 14}));
    // Field 0 of a farm point is its "state", 2 in the shared point.
    EXPECT_EQ(clan.getFarmPoints().at(14).m_fields.getInt(0), 2);
    EXPECT_TRUE(clan.getLeaderVoteStarted());
    EXPECT_EQ(clan.getLeaderVoteStartTime(), 6.5);
    EXPECT_EQ(clan.getFashionId(), 21);
    EXPECT_EQ(clan.getMaxMemberCnt(), 50);
    EXPECT_EQ(clan.getMemberCnt(), 2);
    EXPECT_EQ(clan.getRemoveTime(), 7.5);
    EXPECT_EQ(clan.getDescription(), "Клан");
    EXPECT_TRUE(clan.getHideClanInfo());
    // Two levels are unpacked here: "limits" becomes a bag, and its "money" becomes a Money in
    // that bag, whose "1" gives the 10.
    EXPECT_EQ(clan.getLimits().get<Money>(ClanType::kLimitsMoney).getGame(), 10);
    EXPECT_EQ(clan.getExchangeRate(), 8.5);
    EXPECT_EQ(clan.getMoneyExchange().getInt(ClanType::kExchangeMoneyType), 2);
    EXPECT_EQ(clan.getMoneyExchange().getInt(ClanType::kExchangeAmount), 8);
    EXPECT_EQ(clan.getMoneyExchange().getInt(ClanType::kExchangeMyAmount), 1);
    ASSERT_EQ(clanKeys(clan.getClanExactions()), std::vector<int>{31});
    EXPECT_EQ(clanNick(clan.getClanExactions().at(31)), "Вождь");
    EXPECT_EQ(clan.getClanWarWanted(), 9.5);
    EXPECT_TRUE(clan.getDeclaredWar());
}

// With no members present the getters must still return usable values: zero, empty text, empty
// maps and a leader whose bag has no fields.
TEST(ClanType, EmptyObjectGivesDefaults) {
    const ClanType clan(object({}));
    EXPECT_EQ(clan.getId(), 0);
    EXPECT_EQ(clan.getTitle(), "");
    EXPECT_TRUE(clan.getLeader().m_fields.empty());
    EXPECT_TRUE(clan.getRoles().empty());
    EXPECT_EQ(clan.getMoney().getGame(), 0);
    EXPECT_EQ(clan.getMoney().getReal(), 0);
    EXPECT_TRUE(clan.getClanAllianceRequests().empty());
    EXPECT_TRUE(clan.getLimits().empty());
    EXPECT_TRUE(clan.getMoneyExchange().empty());
    EXPECT_FALSE(clan.getAtWar());
}

// A money value that is not an object counts as no money instead of failing, and an amount that is
// missing on its own reads as 0.
TEST(ClanType, Money) {
    struct Case {
        Amf money;
        int game;
        int real;
    };
    // The second row has only "2", so the real amount is 5 and the game amount stays 0. The last
    // three rows put an undefined value, the number 7 and a null under the key, and each gives 0
    // and 0.
    for (const Case& c : {
             Case{object({{"1", 100}, {"2", 5}}), 100, 5},
             Case{object({{"2", 5}}), 0, 5},
             Case{Amf(), 0, 0},
             Case{Amf(7), 0, 0},
             Case{amfNull(), 0, 0},
         }) {
        const ClanType clan(object({{"money", c.money}}));
        EXPECT_EQ(clan.getMoney().getGame(), c.game);
        EXPECT_EQ(clan.getMoney().getReal(), c.real);
    }
}

// The existence of the "inWar" key decides the war state, not its value. A test for a non-null
// value in the reader would break the first half of this test.
TEST(ClanType, InWarIsReadWhenTheKeyExistsEvenNull) {
    const ClanType atWar(object({{"inWar", amfNull()}}));
    EXPECT_TRUE(atWar.getAtWar());
    // The reference points into atWar, which must stay alive while the opponent is checked.
    const OppClanType& opponent = atWar.getInWar();
    // The null carries no data, so this flag can only be set by the clan when it reads the key.
    // OppClanType itself does not read it from its source.
    EXPECT_TRUE(opponent.getWarOpponent());
    EXPECT_EQ(opponent.getId(), 0);
    EXPECT_EQ(opponent.getTitle(), "");
    EXPECT_TRUE(opponent.getMembers().empty());
    EXPECT_EQ(opponent.getMoney().getReal(), 0);
    EXPECT_FALSE(opponent.getClanAllianceAssault());

    // Without the key getInWar still returns an opponent, a default one. Its id of 0 also occurs
    // above with a null, so only the flags tell war from peace.
    const ClanType atPeace(object({{"id", 3}}));
    EXPECT_FALSE(atPeace.getAtWar());
    EXPECT_EQ(atPeace.getInWar().getId(), 0);
    EXPECT_FALSE(atPeace.getInWar().getWarOpponent());
}

// When the alliance has clans, the one with the lowest int id supplies the alliance id and the
// clan's own "clanAllianceId" is ignored, even if the chosen clan has none.
TEST(ClanType, AllianceIdComesFromTheAllianceClanWithTheLowestId) {
    struct Case {
        const char* name;
        Amf alliance;
        std::string allianceId;
    };
    // In the first row clan 3 beats clan 7 although 7 is written first, giving "c3". In the second
    // row clan 3 has no id, so the result is empty: neither "b2" of clan 7 nor the clan's own "a1"
    // steps in. A missing or empty alliance falls back to "a1".
    for (const Case& c : {
             Case{"lowest id wins",
                  object(
                      {{"7", object({{"clanAllianceId", "b2"}})}, {"3", object({{"clanAllianceId", "c3"}})}}),
                  "c3"},
             Case{"lowest clan without an id",
                  object({{"3", object({})}, {"7", object({{"clanAllianceId", "b2"}})}}), ""},
             Case{"no alliance", Amf(), "a1"},
             Case{"empty alliance", object({}), "a1"},
         }) {
        // Adds the row's name to a failure message, since the rows share the same check.
        SCOPED_TRACE(c.name);
        const ClanType clan(object({{"clanAllianceId", "a1"}, {"alliance", c.alliance}}));
        EXPECT_EQ(clan.getClanAllianceId(), c.allianceId);
    }
}

// A bag can lack a field, and get then returns a default of the requested type. Checks of absence
// therefore use count, empty or size, because a default Money looks the same as a stored one with
// zero amounts.
TEST(ClanType, FieldBags) {
    // "limits" stores a Money under field 0 only when its "money" has a value.
    const ClanType emptyLimits(object({{"limits", object({})}}));
    EXPECT_EQ(emptyLimits.getLimits().count(ClanType::kLimitsMoney), 0u);
    EXPECT_EQ(emptyLimits.getLimits().get<Money>(ClanType::kLimitsMoney).getGame(), 0);
    EXPECT_EQ(emptyLimits.getLimits().get<Money>(ClanType::kLimitsMoney).getReal(), 0);
    // A null "money" is no value, so the bag stays empty although the key exists.
    EXPECT_TRUE(ClanType(object({{"limits", object({{"money", amfNull()}})}})).getLimits().empty());
    const ClanType realLimit(object({{"limits", object({{"money", object({{"2", 40}})}})}}));
    EXPECT_EQ(realLimit.getLimits().get<Money>(ClanType::kLimitsMoney).getReal(), 40);

    // Each field of the other two bags is absent when its member has no value.
    const ClanType clan(object({
        {"clanAllianceRequests",
         object({{"my", amfNull()}, {"toMe", clanArray({object({{"id", 5}}), object({{"id", 6}})})}})},
        {"moneyExchange", object({{"amount", "8"}, {"myAmount", amfNull()}})},
    }));
    // The bags are held by reference, so clan must outlive both names.
    const PropertyBag& requests = clan.getClanAllianceRequests();
    EXPECT_EQ(requests.count(ClanType::kRequestsMy), 0u);
    const auto& toMe = requests.get<AmfLongMap<ClanChatData>>(ClanType::kRequestsToMe);
    // "toMe" is an array here, so the keys are the positions 0 and 1, not the ids 5 and 6 of its
    // elements.
    EXPECT_EQ(clanKeys(toMe), (std::vector<int>{0, 1}));
    // Field 0 is the element's own "id", so position 1 holds 6.
    EXPECT_EQ(toMe.at(1).m_fields.getInt(0), 6);
    const PropertyBag& exchange = clan.getMoneyExchange();
    // Only "amount" is stored: "myAmount" is null and "moneyType" is missing.
    EXPECT_EQ(exchange.size(), 1u);
    // A numeric text is converted, so "8" reads as 8.
    EXPECT_EQ(exchange.getInt(ClanType::kExchangeAmount), 8);
}

// Roles come as an array here, with one role whose id is a number and whose permissions are an
// array, and one whose id is text and whose permissions are named. Both shapes must end in the
// same field types.
TEST(ClanRole, RolesIdsAndPermissions) {
    const ClanType clan(
        object({{"roles", clanArray({
                              object({{"id", 3}, {"permissions", clanArray({true, false})}}),
                              object({{"id", "lead"},
                                      {"title", "Глава"},
                                      {"permissions", object({{"kick", true}, {"bank", 0}})}}),
                          })}}));
    const AmfMap<ClanRole>& roles = clan.getRoles();
    // The role map has text keys, so the positions become "0" and "1"; the role ids 3 and "lead"
    // play no part in the keys.
    ASSERT_EQ(clanKeys(roles), (std::vector<std::string>{"0", "1"}));

    const PropertyBag& first = roles.at("0").m_fields;
    // The id is kept as text, so the number 3 becomes "3".
    EXPECT_EQ(first.get<std::string>(0), "3");
    // The first role has no title, and its field is absent rather than empty.
    EXPECT_EQ(first.count(1), 0u);
    // An array of permissions is keyed by position text as well, "0" for true and "1" for false.
    const auto& listed = first.get<AmfMap<bool>>(2);
    EXPECT_EQ(clanKeys(listed), (std::vector<std::string>{"0", "1"}));
    EXPECT_TRUE(listed.at("0"));
    EXPECT_FALSE(listed.at("1"));

    const PropertyBag& second = roles.at("1").m_fields;
    EXPECT_EQ(second.get<std::string>(0), "lead");
    EXPECT_EQ(second.get<std::string>(1), "Глава");
    const auto& named = second.get<AmfMap<bool>>(2);
    EXPECT_TRUE(named.at("kick"));
    // The number 0 reads as false, and the permission stays in the map instead of being dropped.
    EXPECT_FALSE(named.at("bank"));
}

// In an alliance member "inWar" is an ordinary field, number 7, so a null leaves it out. This is
// the opposite of ClanType, where a null "inWar" already means war.
TEST(Alliancer, InWarIsAClanSummaryAbsentWhenNull) {
    const AmfLongMap<Alliancer> alliance(object({
        {"1", object({{"inWar", amfNull()}})},
        {"2", object({{"inWar", object({{"id", 9}, {"title", "Орда"}})}})},
    }));
    const PropertyBag& peaceful = alliance.at(1).m_fields;
    EXPECT_EQ(peaceful.count(7), 0u);
    // Getting the absent field still yields a record, with no fields in it, so a reader has to use
    // count to learn whether there is a war.
    EXPECT_TRUE(peaceful.get<ClanChatData>(7).m_fields.empty());
    // The chain returns a reference into alliance, which therefore has a name and lives to the end
    // of the test.
    const PropertyBag& opponent = alliance.at(2).m_fields.get<ClanChatData>(7).m_fields;
    EXPECT_EQ(opponent.getInt(0), 9);
    EXPECT_EQ(opponent.getString(1), "Орда");
}

// The source sets "clanAllianceAssault" and "warOpponent" to true and the record must ignore both.
// The flags change through the setters, by assignment or when a clan reads its "inWar".
TEST(OppClanType, ReadsItsMembersButNeitherFlag) {
    const Amf user = object({{"nick", "Ива"}});
    const OppClanType opponent(object({
        {"id", 70},
        {"title", "Орда"},
        {"level", 3},
        {"kind", 1},
        {"emblemId", 12},
        {"leader", user},
        {"members", object({{"4", user}})},
        {"dissolveTime", 1.5},
        {"items", object({{"i", object({})}})},
        {"houses", object({{"2", object({})}})},
        {"clanChestSize", 9},
        {"money", object({{"1", 6}})},
        {"clanWars", object({{"5", 1}})},
        {"clanDuels", 4},
        {"score", 300},
        {"clanAllianceId", "x"},
        {"clanAllianceAssault", true},
        {"alliance", object({{"8", object({})}})},
        {"clanWarStartTime", 2.5},
        {"clanWarFinishTime", 3.5},
        {"instanceAttrs", object({{"a", 0.5}})},
        {"areaFarmPoints", object({{"6", object({})}})},
        {"farmPoints", object({{"7", object({})}})},
        {"warOpponent", true},
    }));
    EXPECT_EQ(opponent.getId(), 70);
    EXPECT_EQ(opponent.getTitle(), "Орда");
    EXPECT_EQ(opponent.getLevel(), 3);
    EXPECT_EQ(opponent.getKind(), 1);
    EXPECT_EQ(opponent.getEmblemId(), 12);
    EXPECT_EQ(clanNick(opponent.getLeader()), "Ива");
    EXPECT_EQ(clanKeys(opponent.getMembers()), std::vector<int>{4});
    EXPECT_EQ(opponent.getDissolveTime(), 1.5);
    // An empty object is still an entry, so "i" appears as a key although its item has no data.
    // The same holds for the houses and the farm points below.
    EXPECT_EQ(clanKeys(opponent.getItems()), std::vector<std::string>{"i"});
    EXPECT_EQ(clanKeys(opponent.getHouses()), std::vector<int>{2});
    EXPECT_EQ(opponent.getClanChestSize(), 9);
    EXPECT_EQ(opponent.getMoney().getGame(), 6);
    EXPECT_EQ(opponent.getClanWars().at(5), 1);
    EXPECT_EQ(opponent.getClanDuels(), 4);
    EXPECT_EQ(opponent.getScore(), 300);
    // The source also has an alliance clan 8 without an id, yet "x" stays. ClanType would return
    // an empty id for the same members, so the two records must not share that rule.
    EXPECT_EQ(opponent.getClanAllianceId(), "x");
    EXPECT_EQ(clanKeys(opponent.getAlliance()), std::vector<int>{8});
    EXPECT_EQ(opponent.getClanWarStartTime(), 2.5);
    EXPECT_EQ(opponent.getClanWarFinishTime(), 3.5);
    EXPECT_EQ(opponent.getInstanceAttrs().at("a"), 0.5);
    EXPECT_EQ(clanKeys(opponent.getAreaFarmPoints()), std::vector<int>{6});
    EXPECT_EQ(clanKeys(opponent.getFarmPoints()), std::vector<int>{7});
    // Both members are true in the source, so false here shows that they were not read.
    EXPECT_FALSE(opponent.getClanAllianceAssault());
    EXPECT_FALSE(opponent.getWarOpponent());
}

// Covers the three ways to replace an opponent's whole state: assignment, clear and the clan's
// setInWar. A new member of the record has to take part in them.
TEST(OppClanType, ClearAndAssignment) {
    const Amf user = object({{"nick", "n"}});
    OppClanType opponent(object({{"emblemId", 12},
                                 {"title", "X"},
                                 {"members", object({{"1", user}, {"2", user}, {"3", user}})},
                                 {"money", object({{"2", 5}})}}));
    // Reading leaves both flags false, so they are set by hand to make sure that the copy below
    // has something other than the default to carry over.
    opponent.setWarOpponent(true);
    opponent.setClanAllianceAssault(true);

    // Assignment copies the flags too; assigning a record to itself changes nothing.
    OppClanType copy;
    copy = opponent;
    EXPECT_TRUE(copy.getWarOpponent());
    EXPECT_TRUE(copy.getClanAllianceAssault());
    // The reference names the same object as copy, so the next line is a self-assignment. An
    // assignment that emptied its target before copying would lose the three members here.
    OppClanType& self = copy;
    copy = self;
    EXPECT_EQ(copy.getEmblemId(), 12);
    EXPECT_EQ(copy.getTitle(), "X");
    EXPECT_EQ(copy.getMembers().size(), 3u);
    EXPECT_EQ(clanNick(copy.getMembers().at(2)), "n");
    EXPECT_TRUE(copy.getWarOpponent());

    // Clearing resets the flags as well as the data, so the record can be used again as if newly
    // made.
    copy.clear();
    EXPECT_EQ(copy.getEmblemId(), 0);
    EXPECT_EQ(copy.getTitle(), "");
    EXPECT_TRUE(copy.getMembers().empty());
    EXPECT_EQ(copy.getMoney().getReal(), 0);
    EXPECT_FALSE(copy.getWarOpponent());
    EXPECT_FALSE(copy.getClanAllianceAssault());
    // The source is untouched.
    EXPECT_EQ(opponent.getMembers().size(), 3u);

    // The clan's setter assigns the opponent whole.
    ClanType clan;
    clan.setInWar(opponent);
    EXPECT_EQ(clan.getInWar().getTitle(), "X");
    // The opponent of a new clan has this flag false, so true shows that the setter replaced it.
    EXPECT_TRUE(clan.getInWar().getWarOpponent());
}

}  // namespace
