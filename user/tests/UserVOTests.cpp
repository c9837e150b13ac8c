/*
 * Checks the player's record from both ends: tests put values straight into `data()` or send them
 * through the bus, as server events and as stored settings, then read them back through the
 * getters of `user()`, the recorded bus events, the sent commands and the notifications. Tests
 * that depend on posted events call `flush()` before they look at `bus->events`, and clear that
 * list first where an exact sequence is compared. The reset test rests on three helpers that must
 * agree: one fills the record, one lists how each group of members looks at the start, and one
 * empties what a reset keeps. The world and its tables are shared by the tests of a process, so a
 * test that changes a table or a kept member puts it back itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <boost/any.hpp>

#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/utils/Base64.h"
#include "game/script/MobilePaymentCatalogue.h"
#include "protocol/events/FarmEvents.h"
#include "protocol/events/Replies.h"
#include "protocol/events/UserInfo.h"
#include "records/NpcShopRecords.h"
#include "user/UserEventFields.h"
#include "user/UserFieldAccess.h"
#include "user/UserNotifications.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// Turns the text of a sent setting back into a value, the reverse of what `storeCustomData` does.
// Text that gives no bytes leaves the value as constructed, so a comparison with the expected dump
// then fails instead of reading through null.
Amf decodeStored(const std::string& text) {
    Base64Buffer buffer;
    int length = 0;
    const unsigned char* bytes = base64Decode(buffer, text.c_str(), &length);
    Amf value;
    if (bytes) value.decode(bytes, length);
    return value;
}

// The elements keep their order, so `array({101, 205})` holds 101 at index 0 and 205 at index 1.
Amf array(std::initializer_list<Amf> elements) {
    Amf value(core::AmfKind::Array);
    for (const Amf& element : elements) value.append(element);
    return value;
}

// A call without arguments in the form `ExpressionTree` takes: a node whose only entry is the
// function's name under "func".
Amf expression(const char* name) {
    Amf node(core::AmfKind::Array);
    node["func"] = Amf(name);
    return node;
}

class UserVOTest : public qm::test::UserModelFixture {};

// ---- a new player -----------------------------------------------------------------------------

TEST_F(UserVOTest, NewPlayerHasUnknownMoneyAndTheFirstSetsAndPostsNothing) {
    // Built beside the world's own player, so from here on two records listen to the same bus.
    auto player = std::make_unique<UserVO>();
    flush();
    EXPECT_TRUE(bus->events.empty());
    // The record marks an amount not yet heard from the server with -1, while the getters turn
    // that into 0. Code that must tell "unknown" from "none" has to read the member, not the
    // getter.
    EXPECT_EQ(player->getData().m_money, -1);
    EXPECT_EQ(player->getData().m_real, -1);
    EXPECT_EQ(player->getMoney(), 0);
    EXPECT_EQ(player->getReal(), 0);
    EXPECT_EQ(player->getData().m_beltName, "belt");
    EXPECT_EQ(player->getData().m_linkedName, "linked");
    EXPECT_TRUE(player->getData().m_waitingForUserInfo);

    // Bus 298 reaches both players (the world's and this one): each resets and posts 99.
    player->getData().m_money = 10;
    // The 10 written just before shows that the reset really ran: money must go back to -1, not
    // merely still be there from construction.
    Model::getInstance()->post(BusEvent::kConnectionReset, {{"reason", std::string("resetWithLogout")}});
    flush();
    EXPECT_EQ(player->getData().m_money, -1);
    EXPECT_EQ(bus->count(BusEvent::kUserRecordReset), 2u);

    // Once destroyed, nothing reaches it.
    player.reset();
    // Drops the two resets counted above, so that the single one expected next can come only from
    // the world's player.
    bus->events.clear();
    Model::getInstance()->post(BusEvent::kConnectionReset, {});
    flush();
    EXPECT_EQ(bus->count(BusEvent::kUserRecordReset), 1u);
}

// ---- expression slots -------------------------------------------------------------------------

TEST_F(UserVOTest, HitPointsRegenerateLinearlyBetweenTheTwoTimes) {
    // Health is worked out from the clock and not stored: it grows from 0 at `hpT0` to the full
    // value at `hpT1`. With a full value of 50, times 100 and 200 give 50 * (150 - 100) / 100 = 25
    // at 150.
    struct Case {
        double hpT0, hpT1, now;
        int expected;
    };
    // The edges matter as much as the slope: after the end the value stays at 50, before the start
    // it stays at 0. When both times are 100 there is no span to divide by, so the result is 0 at
    // 100 itself and the full 50 at 150.
    const Case cases[] = {
        {100, 200, 100, 0},  {100, 200, 150, 25}, {100, 200, 200, 50}, {100, 200, 250, 50},
        {100, 100, 150, 50}, {100, 100, 100, 0},  {100, 200, 50, 0},
    };
    data().m_skills["maxHp"] = 50;
    for (const Case& c : cases) {
        data().m_hpT0 = c.hpT0;
        data().m_hpT1 = c.hpT1;
        setServerTime(c.now);
        EXPECT_EQ(user()->getHp(), c.expected) << c.hpT0 << " " << c.hpT1 << " at " << c.now;
    }
}

// The values come in through a "userInfo" event and not through `data()`, so the intake is tested
// together with the getters. Health and agility get the same times and the same full value, which
// makes each row check both formulas.
TEST_F(UserVOTest, HostileNumbersOfAUserInfoGiveFiniteValuesInRange) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        Amf t0, t1, full;
    };
    // Each row aims at one step of the arithmetic: a span of 3.4e308 is beyond the range of a
    // double, infinity minus infinity is not a number, equal times give a zero divisor, and a huge
    // full value does not fit an int.
    const Case cases[] = {
        {"huge span", Amf(-1.7e308), Amf(1.7e308), Amf(100)},
        {"infinite span", Amf(-kInf), Amf(kInf), Amf(100)},
        {"not numbers", Amf(kNaN), Amf(kNaN), Amf(100)},
        {"reversed times", Amf(2e9), Amf(1e9), Amf(100)},
        {"equal times", Amf(1.7e9), Amf(1.7e9), Amf(100)},
        {"infinite full", Amf(1e9), Amf(2e9), Amf(kInf)},
        {"huge full", Amf(1e9), Amf(2e9), Amf(1.7e308)},
        {"full at the int limit", Amf(1e9), Amf(2e9), Amf(2147483647)},
        {"negative full", Amf(1e9), Amf(2e9), Amf(-1)},
        {"NaN full", Amf(1e9), Amf(2e9), Amf(kNaN)},
    };
    // Lies between the 1e9 and 2e9 used in the rows about the full value, at 70 percent of the
    // span, so that the full value really takes part in the result. It also equals both times of
    // the "equal times" row.
    setServerTime(1.7e9);
    for (const Case& c : cases) {
        postServerData(event("userInfo", {{"hpT0", c.t0},
                                          {"hpT1", c.t1},
                                          {"agilT0", c.t0},
                                          {"agilT1", c.t1},
                                          {"skills", object({{"maxHp", c.full}, {"maxAgil", c.full}})}}));
        // A negative full value leaves only 0 as a valid result: for -1 the range becomes 0 to 0.
        // Without this clamp the two bounds would contradict each other.
        const double maxAgil = std::max(0, user()->getSkill("maxAgil"));
        const int hp = user()->getHp();
        EXPECT_GE(hp, 0) << c.what;
        EXPECT_LE(hp, std::max(0, user()->getMaxHp())) << c.what;
        const double agility = user()->getAgility();
        EXPECT_TRUE(std::isfinite(agility)) << c.what;
        EXPECT_GE(agility, 0.0) << c.what;
        EXPECT_LE(agility, maxAgil) << c.what;
        // The getters alone could hide a bad number by clamping it. The stored times have to be
        // finite as well, since other readers of the record see them directly.
        EXPECT_TRUE(std::isfinite(data().m_hpT0) && std::isfinite(data().m_hpT1)) << c.what;
        // `at()` throws when the key is missing, so this also requires that an infinite or NaN
        // skill is stored as some finite number and not dropped.
        EXPECT_TRUE(std::isfinite(data().m_skills.at("maxHp"))) << c.what;
    }
}

TEST_F(UserVOTest, PurchasesLeftOfAGroupDoNotOverflow) {
    // `left` is `maxCnt - bought`, held at the limits of int. 2147483647 - (-1) would be
    // 2147483648, one above the largest int, so the largest int is expected.
    struct Case {
        int maxCnt, bought, left;
    };
    // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // an int. The last row, 3 - 7 = -4, shows that a group bought beyond its limit gives a
    // negative number and is not raised to 0.
    const Case cases[] = {
        {2147483647, -1, 2147483647},
        {-2147483647 - 1, 1, -2147483647 - 1},
        {2147483647, -2147483647 - 1, 2147483647},
        {5, 2, 3},
        {3, 7, -4},
    };
    for (const Case& c : cases) {
        AmfLongMap<NpcItemGroup> groups;
        groups[4] = NpcItemGroup(object({{"id", 4}, {"maxCnt", c.maxCnt}}));
        World::getInstance()->setNpcItemGroups(std::move(groups));
        postServerData(event("userInfo", {{"npcItemGroups", object({{"4", c.bought}})}}));
        EXPECT_EQ(user()->getGroupPurchasesLeft(4), c.left) << c.maxCnt << " - " << c.bought;
    }
    // The world outlives this test, so the last group would still be there for the tests that
    // follow. The loop above uses only EXPECT checks, which do not return early, so this line is
    // reached after a mismatch too.
    World::getInstance()->setNpcItemGroups(AmfLongMap<NpcItemGroup>());
}

// Truncation differs from rounding down for negative numbers: -3.7 gives -3, not -4. A value
// outside the range of int, such as 1e300, gives 0 instead of an undefined conversion.
TEST_F(UserVOTest, MaxHpTruncatesTowardZero) {
    const std::pair<double, int> cases[] = {{1234.9, 1234}, {-3.7, -3}, {0.0, 0}, {1e300, 0}};
    for (const auto& c : cases) {
        data().m_skills["maxHp"] = c.first;
        EXPECT_EQ(user()->getMaxHp(), c.second) << c.first;
    }
    // A missing "maxHp" reads as 0, the same as a stored 0.
    data().m_skills.clear();
    EXPECT_EQ(user()->getMaxHp(), 0);
}

// The side follows from comparing the area's kind with the player's. For a player of kind 2, area
// 1 (kind 2) is allied, area 3 (kind 1) is hostile, and area 2 (kind 0) is neither.
TEST_F(UserVOTest, AreaSideThroughTheExpressionLanguage) {
    setAreaKinds({{1, 2}, {2, 0}, {3, 1}});  // of faction 2, neutral, of faction 1
    data().m_kind = 2;
    struct Case {
        int areaId;
        double ally, enemy;
    };
    // Area 99 is not in the table. It must count as neutral, as a plain "kinds differ" test would
    // wrongly make it hostile.
    const Case cases[] = {{1, 1, 0}, {2, 0, 0}, {3, 0, 1}, {99, 0, 0}};
    for (const Case& c : cases) {
        data().m_areaId = c.areaId;
        // A new context for each area, with the same player in both places, so the result does not
        // depend on which of the two a condition looks at.
        ExpressionContext context(user(), user());
        EXPECT_EQ(ExpressionTree(expression("cond.allyArea")).evaluate(context), c.ally) << c.areaId;
        EXPECT_EQ(ExpressionTree(expression("cond.enemyArea")).evaluate(context), c.enemy) << c.areaId;
    }
    // Faction 0 in an area of kind 0: neither side.
    data().m_kind = 0;
    // The kinds are equal here, so comparison alone would call the area allied. Zero has to be
    // ruled out before the kinds are compared.
    data().m_areaId = 2;
    EXPECT_EQ(user()->isAllyArea(), 0);
    EXPECT_EQ(user()->isEnemyArea(), 0);
}

TEST_F(UserVOTest, QueriesReadTheRecord) {
    BuffData buff;
    // The map key and field 0 are both 5 while field 1 is 77. `hasBuff(77)` being true therefore
    // proves that the search goes by field 1 and not by the key.
    buff.m_fields.setInt(0, 5);
    buff.m_fields.setInt(1, 77);
    data().m_buffs[5] = buff;
    data().m_clan.setId(12);
    data().m_attrs["str"] = 7;
    data().m_married.m_fields[2] = std::string("Ника");
    data().m_access[1] = true;
    data().m_access[2] = true;
    // Indexing is enough to create an empty entry, and `hasRecipe` asks only whether the entry
    // exists.
    data().m_recipes[3];
    data().m_achievements[8] = 1.0;

    EXPECT_EQ(user()->hasBuff(77), 1);
    EXPECT_EQ(user()->hasBuff(78), 0);
    EXPECT_EQ(user()->getClanId(), 12);
    // Compares addresses: the getter hands out the record's own clan and not a copy, so a change
    // made through `data()` is seen through it.
    EXPECT_EQ(user()->getClan(), &data().m_clan);
    EXPECT_EQ(user()->isClanInWar(), 0);
    // Membership of clan 12 is not war. Only an id in the clan's `getInWar()` part makes the
    // answer 1.
    data().m_clan.getInWar().setId(40);
    EXPECT_EQ(user()->isClanInWar(), 1);
    EXPECT_EQ(user()->getAttr("str"), 7.0);
    EXPECT_EQ(user()->getAttr("agi"), 0.0);
    EXPECT_EQ(user()->getSpouseNick(), "Ника");
    // Positions 1 and 2 of the access bag were set above. Of the four rights checked, just
    // `gameSuperModerator` and `guard` may come out true, so a shift by one position would show.
    const ExpressionUser::Access rights = user()->getAccessRights();
    EXPECT_FALSE(rights.gameModerator);
    EXPECT_TRUE(rights.gameSuperModerator);
    EXPECT_TRUE(rights.guard);
    EXPECT_FALSE(rights.superGuard);
    EXPECT_TRUE(user()->hasRecipe(3));
    EXPECT_FALSE(user()->hasRecipe(4));
    EXPECT_TRUE(user()->hasAchievement(8));

    // Punishments: any entry is a punishment; prison is the "enum" type.
    EXPECT_FALSE(user()->hasPunishments());
    // Field 1 holds the punishment's type. Type 3 counts as a punishment but not as prison.
    data().m_punishments[1].setInt(1, 3);
    EXPECT_TRUE(user()->hasPunishments());
    EXPECT_FALSE(user()->isInPrison());
    // The prison entry is added second, so the search must go past the first entry, of type 3, to
    // find type 4.
    data().m_punishments[2].setInt(1, 4);
    EXPECT_TRUE(user()->isInPrison());
}

// Indexing a map creates the missing entry. A finder written that way would return an empty record
// instead of null and leave it behind, which the three `empty()` checks would catch.
TEST_F(UserVOTest, FindersNeverInsert) {
    EXPECT_EQ(user()->findQueue(1), nullptr);
    EXPECT_EQ(user()->findRecipe(1), nullptr);
    EXPECT_EQ(user()->findTask(1), nullptr);
    EXPECT_TRUE(user()->getQueues().empty());
    EXPECT_TRUE(user()->getRecipes().empty());
    EXPECT_TRUE(user()->getTasks().empty());
    // Here the insertion by indexing is wanted: it makes the entry the finder must then return.
    data().m_tasks[4].setTaskId(4);
    ASSERT_NE(user()->findTask(4), nullptr);
    EXPECT_EQ(user()->findTask(4)->getTaskId(), 4);
}

// ---- reset ------------------------------------------------------------------------------------

/// Sets every member to a non-starting value.
void fillRecord(UserVO::Data& d) {
    d.name = "nick";
    d.m_id = d.m_level = d.m_exp = d.m_gender = d.m_honor = d.m_honor2 = 3;
    d.m_activeFarmProf = d.m_profChangeCnt = d.m_rank = d.m_rank2 = d.m_repRankId = d.m_areaId = 3;
    d.m_kind = d.m_trend = d.m_botTplId = d.m_fashionId = d.m_fashionBgId = 3;
    d.m_admin = d.m_invis = d.m_veryFirstLogin = d.m_forcedLinksApplied = d.m_freegoldStatus = true;
    d.m_hpT0 = d.m_hpT1 = d.m_agilT0 = d.m_agilT1 = d.m_instAgilT0 = d.m_instAgilT1 = 5.0;
    d.m_instantKillTime = 5.0;
    d.m_loanRepaySeq = 9;
    d.m_eventFollowTarget = 9;
    d.m_actionInProgress = true;
    // Money starts at -1 and not at 0, and the two names below start as "belt" and "linked", so
    // "filled" means different from those values and not just non-empty.
    d.m_money = d.m_real = 100;
    d.m_beltName = "belt2";
    d.m_linkedName = "linked2";
    d.m_fashionIds = d.m_fashionBgIds = {1};
    d.m_parts[1] = 1;
    d.m_skills["maxHp"] = 1;
    d.m_attrs["a"] = 1;
    // An empty entry is enough in this and the similar lines below, since the matching checks ask
    // only whether the container is empty.
    d.m_queues[1];
    d.m_npcItemGroups[1] = 1;
    d.m_npcItemGroupsExpiration[1] = 1;
    d.m_bag.addItem(ItemData(object({{"id", "i"}})));
    d.m_dailyBonus.setInt(0, 1);
    d.m_onlineBonus.setInt(0, 1);
    d.m_book = {1};
    d.m_buffs[1];
    d.m_tasks[1];
    d.m_areaLinks[1] = 1;
    d.m_npcDialog.setInt(0, 1);
    d.m_npcConversation.setInt(0, 1);
    d.m_linkedArticles = d.m_linked2Articles = d.m_beltArticles = d.m_belt2Articles = {1};
    d.m_moroksBeltArticles = d.m_storeFavorites = {1};
    d.m_calendar[1];
    d.m_autoUseItemTpls[1] = 1;
    d.m_mounts[1] = 1;
    d.m_followedQuests[1];
    d.m_recipes[1];
    d.m_gag.setInt(0, 1);
    d.m_married.m_fields.setInt(0, 1);
    d.m_gifts[1];
    d.m_houses[1];
    // The set holds the address of the house made in the line above. A reset has to empty both
    // containers, or the set would keep a pointer to a destroyed house.
    d.m_longRentedHouses.insert(&d.m_houses[1]);
    d.m_userTracking.resize(1);
    d.m_farmPoints[1] = std::make_shared<UserFarmPointVO>();
    d.m_areaFarmPoints[1] = std::make_shared<UserFarmPointVO>();
    d.m_itemPresets[1];
    d.m_pendingPreset.setInt(0, 1);
    d.m_pendingPresetSeq = 4;
    d.m_achievements[1] = 1;
    d.m_ignoreList["x"] = d.m_mapSettings["x"] = d.m_socShareSelectedNets["x"] = true;
    d.m_mode.setInt(0, 1);
    d.m_punishments[1];
    d.m_pendingPurchases[4].push_back(PurchaseRecord{PropertyBag(), 1});
    d.m_lastStoreSeq = 4;
    d.m_friends.resize(1);
    d.m_beltFightCounts["belt"][1] = 1;
    // Static because `setTemplate` takes an address: a local template would be gone when this
    // function returns, while the record is examined afterwards.
    static const BotTpl dragonTpl;
    d.m_dragon.setTemplate(&dragonTpl);
    d.m_party.setId("p");
    d.m_heroRaid.setId("r");
    d.m_looks.setLookIds({1});
    d.m_moneyBonus.setValue(5);
    d.m_dock.setId(2);
    d.m_clan.setId(2);
    d.m_pubData.m_fields.setInt(0, 1);
    d.m_activeEvents.setHasFreeAssaults(true);
    d.m_chat.setUsers({{1, BaseUser()}});
    // Any defined value will do, since the checks tell a stored setting from a fresh one by
    // `isUndefined()`.
    const Amf one(1);
    d.m_storeSettings = d.m_bottomPanelSettings = d.m_chatSettings = d.m_slotsSettings = one;
    d.m_fightListSettings = d.m_eventTasks = d.m_playersTabsFilters = d.m_tutorialsSetting = one;
    d.m_globalSettings = one;
    d.m_mentorsKnown = d.m_tradeOpen = true;
    // This flag starts as true, so its filled state is false, the opposite of the other flags.
    d.m_waitingForUserInfo = false;
    d.m_pendingFashionId = d.m_pendingFashionBgId = d.m_pendingFashionSeq = 4;
    d.m_pubDataRequestFlag = true;
    d.m_pubDataRequestNick = "n";
    // Kept by a reset.
    d.m_reinitProcess = true;
    d.m_access.setInt(0, 1);
    d.m_loan.setInt(0, 1);
    d.m_maxLoan = 7;
    d.m_cpyItems.addItem(ItemData(object({{"id", "c"}})));
    d.m_battleground.setTplId(7);
    d.m_bagClientTypes = d.m_bagClientCheckedTypes = d.m_bagClientQualities = {7};
    d.m_bagClientMinLevel = d.m_bagClientMaxLevel = 7;
    d.m_mentors.resize(1);
    d.m_mentorTickets[1];
    d.m_availableGifts.insert(7);
    d.m_availableSmiles[7] = "s";
    d.m_complaintsSeenTime = d.m_mentorTicketsSeenTime = 7.0;
    d.m_fightSpellsDisabled = d.m_collectionsFilterSettings = one;
    d.m_myshowDeadCheck = d.m_oppshowDeadCheck = d.m_chatState = true;
    d.m_slots.getSlots()[1] = UserSlots::Slot(1, 5);
    d.m_previewLooks.setLookIds({1});
    d.m_droppedItems.resize(1);
    d.m_complaints["c"];
    // Belongs to neither group: whether a reset empties the fight results depends on its reason.
    // It therefore has no entry in `memberChecks()` and is checked on its own.
    d.m_fightResults.getResults()["f"];
}

/// Gives back their starting values to the members a reset keeps, so that later tests of the
/// same process start from a clean record.
void clearKeptMembers(UserVO::Data& d) {
    // Covers the members whose entry in `memberChecks()` has `kept` set. The reset test goes
    // through all the checks after this call, so a kept member forgotten here shows up as "left
    // filled".
    d.m_reinitProcess = false;
    d.m_access = PropertyBag();
    d.m_loan = PropertyBag();
    d.m_maxLoan = 0;
    d.m_cpyItems.setItems({});
    d.m_battleground.setTplId(0);
    d.m_bagClientTypes.clear();
    d.m_bagClientCheckedTypes.clear();
    d.m_bagClientQualities.clear();
    d.m_bagClientMinLevel = d.m_bagClientMaxLevel = 0;
    d.m_mentors.clear();
    d.m_mentorTickets.clear();
    d.m_availableGifts.clear();
    d.m_availableSmiles.clear();
    d.m_complaintsSeenTime = d.m_mentorTicketsSeenTime = 0.0;
    d.m_fightSpellsDisabled = d.m_collectionsFilterSettings = core::Amf();
    d.m_myshowDeadCheck = d.m_oppshowDeadCheck = d.m_chatState = false;
    d.m_slots.getSlots().clear();
    d.m_previewLooks.setLookIds({});
    d.m_droppedItems.clear();
    d.m_complaints.clear();
}

// One check serves three moments: false after filling, equal to `!kept` after a reset, and true
// again after the cleanup.
struct MemberCheck {
    const char* name;
    std::function<bool(const UserVO::Data&)> atStart;  // the member has its starting value
    bool kept;                                         // a reset leaves it as filled
};

// A new member of the record needs a value in `fillRecord` and a check here, and if a reset keeps
// it, also a line in `clearKeptMembers`. Do not mix kept and cleared members in one check: a
// single kept member would make a cleared group fail, because its conditions are joined.
std::vector<MemberCheck> memberChecks() {
    using D = const UserVO::Data&;
    return {
        {"nick", [](D d) { return d.name.empty(); }, false},
        {"numbers",
         [](D d) {
             // Adding works as a test for "all zero" because the filled values are all positive
             // and cannot cancel out: seven members at 3 give 21.
             return d.m_id + d.m_level + d.m_exp + d.m_gender + d.m_honor + d.m_honor2 + d.m_kind == 0;
         },
         false},
        {"more numbers",
         [](D d) {
             return d.m_activeFarmProf + d.m_profChangeCnt + d.m_rank + d.m_rank2 + d.m_repRankId +
                        d.m_areaId + d.m_trend + d.m_botTplId + d.m_fashionId + d.m_fashionBgId ==
                    0;
         },
         false},
        {"flags",
         [](D d) {
             return !d.m_admin && !d.m_invis && !d.m_veryFirstLogin && !d.m_forcedLinksApplied &&
                    !d.m_freegoldStatus;
         },
         false},
        {"times",
         [](D d) {
             // The same sum for times: seven members at 5.0 give 35. The comparison with 0.0 is
             // exact, as a reset is expected to store plain zeros.
             return d.m_hpT0 + d.m_hpT1 + d.m_agilT0 + d.m_agilT1 + d.m_instAgilT0 + d.m_instAgilT1 +
                        d.m_instantKillTime ==
                    0.0;
         },
         false},
        {"loan repay seq", [](D d) { return d.m_loanRepaySeq == 0; }, false},
        {"event follow target", [](D d) { return d.m_eventFollowTarget == 0; }, false},
        {"action in progress", [](D d) { return !d.m_actionInProgress; }, false},
        {"money", [](D d) { return d.m_money == -1 && d.m_real == -1; }, false},
        {"belt and linked names", [](D d) { return d.m_beltName == "belt" && d.m_linkedName == "linked"; },
         false},
        {"collections",
         [](D d) {
             return d.m_fashionIds.empty() && d.m_fashionBgIds.empty() && d.m_parts.empty() &&
                    d.m_skills.empty() && d.m_attrs.empty() && d.m_queues.empty() &&
                    d.m_npcItemGroups.empty() && d.m_npcItemGroupsExpiration.empty();
         },
         false},
        {"bag and records",
         [](D d) {
             return d.m_bag.getItems().empty() && d.m_dailyBonus.empty() && d.m_onlineBonus.empty() &&
                    d.m_book.empty() && d.m_buffs.empty() && d.m_tasks.empty() && d.m_areaLinks.empty() &&
                    d.m_npcDialog.empty() && d.m_npcConversation.empty();
         },
         false},
        {"id lists",
         [](D d) {
             return d.m_linkedArticles.empty() && d.m_linked2Articles.empty() && d.m_beltArticles.empty() &&
                    d.m_belt2Articles.empty() && d.m_moroksBeltArticles.empty() && d.m_storeFavorites.empty();
         },
         false},
        {"more collections",
         [](D d) {
             return d.m_calendar.empty() && d.m_autoUseItemTpls.empty() && d.m_mounts.empty() &&
                    d.m_followedQuests.empty() && d.m_recipes.empty() && d.m_gag.empty() &&
                    d.m_married.m_fields.empty() && d.m_gifts.empty();
         },
         false},
        {"houses and lists",
         [](D d) {
             return d.m_houses.empty() && d.m_longRentedHouses.empty() && d.m_userTracking.empty() &&
                    d.m_farmPoints.empty() && d.m_areaFarmPoints.empty() && d.m_itemPresets.empty() &&
                    d.m_pendingPreset.empty() && d.m_achievements.empty();
         },
         false},
        {"flag maps, mode, punishments",
         [](D d) {
             return d.m_ignoreList.empty() && d.m_mapSettings.empty() && d.m_socShareSelectedNets.empty() &&
                    d.m_mode.empty() && d.m_punishments.empty();
         },
         false},
        {"pending purchases", [](D d) { return d.m_pendingPurchases.empty() && d.m_lastStoreSeq == 0; },
         false},
        {"friends, belt fight counts", [](D d) { return d.m_friends.empty() && d.m_beltFightCounts.empty(); },
         false},
        {"value objects",
         [](D d) {
             // These members are objects that cannot be asked whether they are empty as a whole,
             // so each is judged by the one property that `fillRecord` set.
             return !d.m_dragon.hasDragonRecord() && d.m_party.getId().empty() &&
                    d.m_heroRaid.getId().empty() && d.m_looks.getLookIds().empty() &&
                    d.m_moneyBonus.getValue() == 0 && d.m_dock.getId() == 0 && d.m_clan.getId() == 0 &&
                    d.m_pubData.m_fields.empty() && !d.m_activeEvents.hasFreeAssaults() &&
                    d.m_chat.getUsers().empty();
         },
         false},
        {"stored settings",
         [](D d) {
             // The starting state is "undefined", which differs from a stored null or false. A
             // reset that wrote null would fail here.
             return d.m_storeSettings.isUndefined() && d.m_bottomPanelSettings.isUndefined() &&
                    d.m_chatSettings.isUndefined() && d.m_slotsSettings.isUndefined() &&
                    d.m_fightListSettings.isUndefined() && d.m_eventTasks.isUndefined() &&
                    d.m_playersTabsFilters.isUndefined() && d.m_tutorialsSetting.isUndefined() &&
                    d.m_globalSettings.isUndefined();
         },
         false},
        {"mentors known, trade open", [](D d) { return !d.m_mentorsKnown && !d.m_tradeOpen; }, false},
        {"waiting for user info", [](D d) { return d.m_waitingForUserInfo; }, false},
        {"pending requests",
         [](D d) {
             // Sequence numbers and requested ids go back to 0 together with the request flag and
             // its nick, so a reply arriving after a reset finds no request of the former session
             // in these members.
             return d.m_pendingPresetSeq + d.m_pendingFashionId + d.m_pendingFashionBgId +
                            d.m_pendingFashionSeq ==
                        0 &&
                    !d.m_pubDataRequestFlag && d.m_pubDataRequestNick.empty();
         },
         false},
        {"reinit process", [](D d) { return !d.m_reinitProcess; }, true},
        {"access, loan", [](D d) { return d.m_access.empty() && d.m_loan.empty() && d.m_maxLoan == 0; },
         true},
        {"area items, battleground",
         [](D d) { return d.m_cpyItems.getItems().empty() && d.m_battleground.getTplId() == 0; }, true},
        {"bag filter",
         [](D d) {
             return d.m_bagClientTypes.empty() && d.m_bagClientCheckedTypes.empty() &&
                    d.m_bagClientQualities.empty() && d.m_bagClientMinLevel + d.m_bagClientMaxLevel == 0;
         },
         true},
        {"mentors and tickets", [](D d) { return d.m_mentors.empty() && d.m_mentorTickets.empty(); }, true},
        {"gifts and smiles", [](D d) { return d.m_availableGifts.empty() && d.m_availableSmiles.empty(); },
         true},
        {"seen times", [](D d) { return d.m_complaintsSeenTime + d.m_mentorTicketsSeenTime == 0.0; }, true},
        {"kept settings",
         [](D d) {
             return d.m_fightSpellsDisabled.isUndefined() && d.m_collectionsFilterSettings.isUndefined() &&
                    !d.m_myshowDeadCheck && !d.m_oppshowDeadCheck && !d.m_chatState;
         },
         true},
        {"slots, preview looks",
         [](D d) { return d.m_slots.empty() && d.m_previewLooks.getLookIds().empty(); }, true},
        {"dropped items, complaints", [](D d) { return d.m_droppedItems.empty() && d.m_complaints.empty(); },
         true},
    };
}

// The reason changes only what is posted and whether the fight results go. The members themselves
// are cleared or kept in the same way for each reason in the table, even for one the code does not
// know.
TEST_F(UserVOTest, ResetClearsThePlayerAndKeepsTheRest) {
    struct Reason {
        const char* reason;
        // Event ids in the exact order of posting; an empty list means that the reset must stay
        // silent.
        std::vector<int> posted;
        bool fightResultsCleared;
    };
    // "init" clears without telling anyone, and "userState" adds a second event after the first.
    // "Reset" with a capital letter shows that reasons are compared exactly: it posts nothing and
    // leaves the fight results alone.
    const Reason reasons[] = {
        {"init", {}, false},
        {"reset", {BusEvent::kUserRecordReset}, true},
        {"userState", {BusEvent::kUserRecordReset, BusEvent::kUserStateReloaded}, false},
        {"Reset", {}, false},
    };
    for (const Reason& r : reasons) {
        UserVO::Data& d = data();
        fillRecord(d);
        // Proves that each check can fail before it is relied on. Without this, a member that
        // `fillRecord` forgot would seem to have been cleared. An ASSERT, because the rest means
        // nothing on a record that was not filled.
        for (const MemberCheck& check : memberChecks())
            ASSERT_FALSE(check.atStart(d)) << "not filled: " << check.name;
        bus->events.clear();
        user()->reset(r.reason);
        flush();
        // A cleared group must be back at its start and a kept one must not, so one comparison
        // covers both directions.
        for (const MemberCheck& check : memberChecks())
            EXPECT_EQ(check.atStart(d), !check.kept) << r.reason << ": " << check.name;
        EXPECT_EQ(d.m_fightResults.getResults().empty(), r.fightResultsCleared) << r.reason;
        std::vector<int> posted;
        for (const auto& event : bus->events) posted.push_back(event.first);
        EXPECT_EQ(posted, r.posted) << r.reason;
        // The dock's return to its new state leaves no subscription behind.
        EXPECT_TRUE(d.m_dock.getShips().empty());
    }
    clearKeptMembers(data());
    for (const MemberCheck& check : memberChecks())
        EXPECT_TRUE(check.atStart(data())) << "left filled: " << check.name;
}

// The event list is not cleared between rounds, so the count after round `i` is `i` in total. A
// subscription that worked only once would stop at 1. The posts carry no reason, and the event
// that belongs to "userState" must not appear.
TEST_F(UserVOTest, EveryConnectionResetPostsAgain) {
    for (int i = 1; i <= 3; ++i) {
        Model::getInstance()->post(BusEvent::kConnectionReset, {});
        flush();
        EXPECT_EQ(bus->count(BusEvent::kUserRecordReset), static_cast<std::size_t>(i));
    }
    EXPECT_EQ(bus->count(BusEvent::kUserStateReloaded), 0u);
}

// ---- bus intake -------------------------------------------------------------------------------

TEST_F(UserVOTest, PaymentCreditShowsOrdinaryMoneyOnly) {
    // In an offer, field 2 is the money type (1 for game money, 2 for real) and field 3 the
    // amount.
    AmfMap<Payment> offers;
    auto offer = [&](const char* id, int moneyType, int amount) {
        Payment payment;
        payment.m_fields.setInt(2, moneyType);
        payment.m_fields.setInt(3, amount);
        offers[id] = payment;
    };
    offer("gold500", 1, 500);
    offer("crystals", 2, 50);
    World::getInstance()->setMobilePayments(std::move(offers));
    MobilePaymentCatalogue* catalogue = MobilePaymentCatalogue::getInstance();
    // Of these four, only "t-game" meets all the conditions: state 6, a product found among the
    // offers, and game money. Each of the others breaks exactly one of them.
    catalogue->recordTransaction("t-game", 6, "gold500");
    catalogue->recordTransaction("t-real", 6, "crystals");
    catalogue->recordTransaction("t-open", 5, "gold500");
    catalogue->recordTransaction("t-unknown", 6, "nothing");

    struct Case {
        const char* title;
        EventParams params;
        std::size_t items;
    };
    // Notifications pile up over the loop, so the row that shows one has to stay last. Moved up,
    // it would make the later rows count 1 instead of 0.
    const Case cases[] = {
        {"real money", {{"transactionId", std::string("t-real")}}, 0},
        {"state 5", {{"transactionId", std::string("t-open")}}, 0},
        {"no transaction id", {}, 0},
        {"transaction id of another type", {{"transactionId", 3}}, 0},
        {"unknown product", {{"transactionId", std::string("t-unknown")}}, 0},
        {"game money", {{"transactionId", std::string("t-game")}}, 1},
    };
    for (const Case& c : cases) {
        Model::getInstance()->post(BusEvent::kPaymentTransaction, c.params);
        flush();
        EXPECT_EQ(notifications().size(), c.items) << c.title;
    }
    auto income =
        std::dynamic_pointer_cast<Modules::Notifications::MoneyIncome::ItemFrame>(notifications().at(0));
    // The cast gives null for another kind of notification, and the ASSERT stops the test before
    // the pointer is used.
    ASSERT_TRUE(income);
    EXPECT_EQ(income->getAmount(), 500);
    EXPECT_FALSE(income->isReal());
    EXPECT_EQ(income->getIcon(), "static/data/gui/icons/notification/i_trade.png");
}

TEST_F(UserVOTest, ServerDataWithoutAnEventIsIgnored) {
    // The three posts carry an `evt` of the wrong type, none at all, and a null pointer. `flush()`
    // stands inside the block so that an exception thrown while the events are delivered is caught
    // as well.
    EXPECT_NO_THROW({
        Model::getInstance()->post(BusEvent::kServerData, {{"evt", 5}});
        Model::getInstance()->post(BusEvent::kServerData, {});
        Model::getInstance()->post(BusEvent::kServerData, {{"evt", std::shared_ptr<BaseEvent>()}});
        flush();
    });
    // A user action without its "action" part. There is nothing to compare: the test passes if
    // handling it does not throw.
    postServerData(object({{"evt", "userAction"}}));
}

TEST_F(UserVOTest, MoneyIncomeIconFollowsThePremiumFlag) {
    // The flag picks the icon and is kept in the item, while the amount is shown as given. The
    // real-money call comes first, so it is the item at index 0 below.
    user()->showMoneyIncome(5, true);
    user()->showMoneyIncome(7, false);
    ASSERT_EQ(notifications().size(), 2u);
    auto real = std::dynamic_pointer_cast<Modules::Notifications::MoneyIncome::ItemFrame>(notifications()[0]);
    ASSERT_TRUE(real);
    EXPECT_EQ(real->getAmount(), 5);
    EXPECT_TRUE(real->isReal());
    EXPECT_EQ(real->getIcon(), "static/data/gui/icons/notification/i_real.png");
    EXPECT_EQ(gui->getNotifications()->getMaxVisible(), 5);
}

// Open notifications are looked up by these keys, so each creating function must put its
// identifying argument where the lookup reads it.
TEST_F(UserVOTest, NotificationKindsKeepTheirFinderKeys) {
    BaseUser inviter;
    inviter.m_fields[2] = std::string("Друг");
    auto party = UserNotifications::createPartyRequest("p-1", inviter, {}, 30.f);
    EXPECT_EQ(party->keyId(), "p-1");
    EXPECT_EQ(party->getInviter().m_fields.getString(2), "Друг");
    // The time limit is optional: the party request was given 30 seconds, while the raid request
    // below was given none and must report an empty optional, not 0.
    EXPECT_EQ(*party->getExpire(), 30.f);
    auto raid = UserNotifications::createRaidRequest("r-2", inviter, {}, boost::none);
    EXPECT_EQ(raid->keyId(), "r-2");
    EXPECT_FALSE(raid->getExpire());
    auto out =
        UserNotifications::createOutForItem(ItemData(object({{"id", "i"}, {"itemTplId", 42}})), true, false);
    // The tag is the item's template id, 42, and not its own id "i", so items of the same template
    // share a tag.
    EXPECT_EQ(out->getTag(), 42);
    EXPECT_EQ(UserNotifications::createMessage("text")->getText(), "text");
    EXPECT_EQ(UserNotifications::createInstanceRequest(3, 9.5)->getExpireTime(), 9.5);
}

// One call has two effects: the id is kept in the record and a single event tells the listeners
// about it.
TEST_F(UserVOTest, EventFollowTargetIsStoredAndAnnounced) {
    user()->setEventPanelId(12);
    flush();
    EXPECT_EQ(user()->getEventFollowTarget(), 12);
    EXPECT_EQ(bus->count(BusEvent::kEventFollowTarget), 1u);
}

// ---- stored settings --------------------------------------------------------------------------

TEST_F(UserVOTest, StoredSettingsIntake) {
    setSettings({{8, 5}, {16, 90}});
    struct Case {
        const char* title;
        const char* key;
        Amf value;
        std::vector<int> posted;
        std::function<void(const UserVO::Data&)> check;
    };
    // Settings without an event of their own post just the general one. The belt lists post theirs
    // first, so a listener to the general event already finds the change announced.
    const std::vector<int> only116{BusEvent::kCustomDataApplied};
    const std::vector<int> belts{BusEvent::kBeltListsChanged, BusEvent::kCustomDataApplied};
    // The rows run in order on one record that is not reset between them. The second "favourites"
    // row needs the first one's list to show that it is replaced, so keep such pairs together.
    const Case cases[] = {
        {"bag filter", "bagClient",
         object({{"types", object({{"3", true}, {"7", false}})},
                 {"quality", object({{"0", 2}, {"1", 4}})},
                 {"minLevel", 5}}),
         only116,
         [](const UserVO::Data& d) {
             // Every key of "types" is listed, but only those marked true are also checked, hence
             // {3, 7} and {3}. For "quality" the values count and not the keys. A missing
             // "maxLevel" is read as 0.
             EXPECT_EQ(d.m_bagClientTypes, (std::vector<int>{3, 7}));
             EXPECT_EQ(d.m_bagClientCheckedTypes, (std::vector<int>{3}));
             EXPECT_EQ(d.m_bagClientQualities, (std::vector<int>{2, 4}));
             EXPECT_EQ(d.m_bagClientMinLevel, 5);
             EXPECT_EQ(d.m_bagClientMaxLevel, 0);
         }},
        {"belt as an array", "beltArticles", array({101, 205}), belts,
         [](const UserVO::Data& d) {
             EXPECT_EQ(d.m_beltArticles, (std::vector<int>{101, 205}));
         }},
        {"belt as an object", "beltArticles", object({{"1", 205}, {"0", 101}, {"x", 9}}), belts,
         [](const UserVO::Data& d) {
             // An object is read as a list by its numeric keys: "0" gives 101 and "1" gives 205,
             // whatever the order in which they were written. The key "x" is no index, so its 9 is
             // dropped.
             EXPECT_EQ(d.m_beltArticles, (std::vector<int>{101, 205}));
         }},
        {"linked list",
         "linked2Articles",
         array({4}),
         {BusEvent::kLinkedListsChanged, BusEvent::kCustomDataApplied},
         [](const UserVO::Data& d) { EXPECT_EQ(d.m_linked2Articles, (std::vector<int>{4})); }},
        {"favourites",
         "storeFavorites",
         object({{"5", array({1, 2})}, {"6", array({3})}}),
         {BusEvent::kStoreFavoritesChanged, BusEvent::kCustomDataApplied},
         [](const UserVO::Data& d) {
             // Only the list under "5" is taken; the 3 stored under "6" must not appear.
             EXPECT_EQ(d.m_storeFavorites, (std::vector<int>{1, 2}));
         }},
        {"favourites again: rebuilt",
         "storeFavorites",
         object({{"5", array({8})}}),
         {BusEvent::kStoreFavoritesChanged, BusEvent::kCustomDataApplied},
         [](const UserVO::Data& d) { EXPECT_EQ(d.m_storeFavorites, (std::vector<int>{8})); }},
        {"global settings", "globalSettings", Amf(core::AmfKind::Array), only116,
         [](const UserVO::Data& d) { EXPECT_TRUE(d.m_globalSettings.get("soundEnabled").toBool()); }},
        {"global settings keep their sound flag", "globalSettings", object({{"soundEnabled", false}}),
         only116,
         [](const UserVO::Data& d) { EXPECT_FALSE(d.m_globalSettings.get("soundEnabled").toBool()); }},
        {"player tab filters", "playersTabsFilters",
         object({{"all", object({{"levelTo", 0}, {"levelFrom", 3}})}, {"clan", object({{"levelTo", 30}})}}),
         only116,
         [](const UserVO::Data& d) {
             // A `levelTo` of 0 is replaced by 90, the value given to setting 16 at the top of the
             // test. Bounds that are not 0 stay as stored: 3 for "all" and 30 for "clan".
             EXPECT_EQ(d.m_playersTabsFilters.get("all").get("levelTo").toInt(), 90);
             EXPECT_EQ(d.m_playersTabsFilters.get("all").get("levelFrom").toInt(), 3);
             EXPECT_EQ(d.m_playersTabsFilters.get("clan").get("levelTo").toInt(), 30);
         }},
        {"ignore list", "ignoreList", object({{"Враг", true}, {"Друг", 0}}), only116,
         [](const UserVO::Data& d) {
             // The number 0 is read as false, but the name stays in the map. A reader must look at
             // the value and not just at whether the name is present.
             EXPECT_EQ(d.m_ignoreList, (std::map<std::string, bool>{{"Враг", true}, {"Друг", false}}));
         }},
        {"map settings as an array", "mapSettingsMobile", array({true, false}), only116,
         [](const UserVO::Data& d) {
             // An array has no keys of its own, so the positions become the keys, as text: "0" and
             // "1".
             EXPECT_EQ(d.m_mapSettings, (std::map<std::string, bool>{{"0", true}, {"1", false}}));
         }},
        {"chat state", "chatState", Amf(1), only116,
         [](const UserVO::Data& d) { EXPECT_TRUE(d.m_chatState); }},
        {"tutorials unchanged", "tutorials", object({{"a", 1}}), only116,
         [](const UserVO::Data& d) { EXPECT_EQ(d.m_tutorialsSetting.get("a").toInt(), 1); }},
        {"expiring items", "expirableItems", array({1}), only116, nullptr},
        {"unknown key", "somethingElse", Amf(3), only116, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that the comparison below covers exactly what this one setting
        // posted, including the order.
        bus->events.clear();
        user()->applyCustomData(c.key, base64Of(c.value));
        flush();
        std::vector<int> posted;
        for (const auto& event : bus->events) posted.push_back(event.first);
        EXPECT_EQ(posted, c.posted) << c.title;
        const auto applied = bus->of(BusEvent::kCustomDataApplied);
        // Must hold before the first element is read. It also shows that an unknown key is still
        // announced, once, like the known ones.
        ASSERT_EQ(applied.size(), 1u) << c.title;
        EXPECT_EQ(boost::any_cast<std::string>(applied[0].at("key")), c.key) << c.title;
        EXPECT_FALSE(boost::any_cast<bool>(applied[0].at("reinitProcess"))) << c.title;
        // Two rows have no check: for the expiring items and the unknown key only the posted
        // events are compared.
        if (c.check) c.check(data());
    }
}

TEST_F(UserVOTest, UndecodableSettingsChangeAndPostNothing) {
    data().m_beltArticles = {1};
    // Text that yields no value has to stop before the record is touched and before anything is
    // posted. That differs from an unknown key with a readable value, which still posts
    // `kCustomDataApplied`.
    for (const char* text : {"!!!", "", "AQ-_", "Cg=="}) {
        user()->applyCustomData("beltArticles", text);
        flush();
        EXPECT_TRUE(bus->events.empty()) << text;
        EXPECT_EQ(data().m_beltArticles, (std::vector<int>{1})) << text;
    }
    // The event carries the record's flag as it stands when the setting is applied, so a listener
    // can tell settings read during a new start from later changes.
    data().m_reinitProcess = true;
    user()->applyCustomData("chatState", base64Of(Amf(true)));
    flush();
    EXPECT_TRUE(boost::any_cast<bool>(bus->of(BusEvent::kCustomDataApplied).at(0).at("reinitProcess")));
    // Must be put back by hand, because a reset keeps this member and later tests expect false in
    // the event.
    data().m_reinitProcess = false;
}

TEST_F(UserVOTest, StoringASettingSendsAmfInBase64) {
    user()->storeCustomData(Amf(false), "veryFirstLogin");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "storeCustomData");
    EXPECT_EQ(sent[0].get("key").toString(), "veryFirstLogin");
    EXPECT_EQ(sent[0].get("val").toString(), "Ag==");

    // Encodings 0, 1 and 2 bytes past a multiple of three: no padding, "==" and "=".
    struct Case {
        // `bytes` is the length of the encoded value before base64, and the padding follows from
        // its remainder by three: 3 bytes need none, 1 and 4 need two signs, 2 and 5 need one.
        Amf value;
        std::size_t bytes;
        const char* ending;
    };
    const Case cases[] = {{Amf(1), 2, "="},
                          {Amf(true), 1, "=="},
                          {Amf(std::string("ab")), 4, "=="},
                          {Amf(std::string("a")), 3, ""},
                          {Amf(std::string("abc")), 5, "="}};
    for (const Case& c : cases) {
        sent.clear();
        // Makes sure the row really tests the remainder it was chosen for. If the encoding changed
        // its length, the padding check would no longer mean what the table says.
        ASSERT_EQ(c.value.encodeToVector().size(), c.bytes);
        user()->storeCustomData(c.value, "k");
        ASSERT_EQ(sent.size(), 1u);
        const std::string text = sent[0].get("val").toString();
        // Counts the "=" signs at the end: a text of 4 characters whose last other character is at
        // index 1 gives 4 - 1 - 1 = 2.
        const std::size_t padding = text.size() - text.find_last_not_of('=') - 1;
        EXPECT_EQ(padding, std::string(c.ending).size()) << text;
        EXPECT_EQ(text.find('\n'), std::string::npos);
        // Reads the sent text back and compares dumps, so that the content is checked and not only
        // the shape of the text.
        EXPECT_EQ(decodeStored(text).dump(), c.value.dump());
    }
}

// A setting whose value refers to itself while it is read comes back byte-identical when it is
// stored and applied again.
TEST_F(UserVOTest, SelfReferringSettingRoundTripsByteIdentical) {
    // {"b": {"b": null, "a": <the whole value>}}
    const std::vector<std::uint8_t> hostile = {0x09, 0x01, 0x03, 0x62, 0x09, 0x01, 0x00,
                                               0x01, 0x03, 0x61, 0x09, 0x00, 0x01, 0x01};
    Base64Buffer buffer;
    std::string text = base64Encode(buffer, hostile.data(), static_cast<int>(hostile.size()), false);
    std::vector<std::string> stored;
    // What the first round stores is the input of the second. The two stored texts are compared
    // with each other and not with the hand-made input, which may encode the same value in another
    // way.
    for (int round = 0; round < 2; ++round) {
        user()->applyCustomData("tutorials", text);
        flush();
        sent.clear();
        user()->storeCustomData(data().m_tutorialsSetting, "tutorials");
        ASSERT_EQ(sent.size(), 1u);
        text = sent[0].get("val").toString();
        stored.push_back(text);
    }
    EXPECT_EQ(stored[0], stored[1]);
    // Follows the reference round once: "b" is the inner object, its "a" leads back to the whole
    // value, and "b" again to the inner object, which must have its "a" there too.
    EXPECT_TRUE(data().m_tutorialsSetting.get("b").get("a").get("b").hasKey("a"));
}

// ---- typed field reads ------------------------------------------------------------------------

TEST_F(UserVOTest, TypedFieldReadsOfServerEvents) {
    auto info = std::dynamic_pointer_cast<UserInfo>(
        std::shared_ptr<BaseEvent>(createServerEvent(object({{"evt", "userInfo"},
                                                             {"areaLinks", object({{"1", 10}, {"2", 20}})},
                                                             {"customData", object({{"chat", "AQ=="}})},
                                                             {"userState", true},
                                                             {"maxLoan", 300}}))));
    ASSERT_TRUE(info);
    namespace F = UserEventFields;
    // Keys and values arrive untyped, and the reader gives a map with whole numbers as keys: the
    // text key "2" is found with `at(2)`.
    ASSERT_TRUE(F::areaLinks(*info));
    EXPECT_EQ(F::areaLinks(*info)->at(2), 20);
    EXPECT_EQ(F::customData(*info)->at("chat"), "AQ==");
    EXPECT_TRUE(*F::userState(*info));
    EXPECT_EQ(*F::maxLoan(*info), 300);
    // A field the server did not send reads as an empty optional, so callers can tell "not sent"
    // from "sent but empty".
    EXPECT_FALSE(F::married(*info));
    EXPECT_FALSE(F::mounts(*info));
    // A plain type where an optional is held is a type error.
    EXPECT_THROW(info->m_fields.get<AmfLongMap<int>>(4), boost::bad_any_cast);
    // Two misses give the same empty object.
    EXPECT_EQ(&F::married(*info), &F::married(*info));
    // Two different fields of the same type share one empty object. The readers return references
    // to it, so nothing may be written through such a result.
    EXPECT_EQ(&F::mounts(*info), &F::autoUseItemTpls(*info));

    // A reply built from an empty object must still be readable: its flag is false and its list is
    // empty, without an exception.
    auto fights = std::dynamic_pointer_cast<FightListReply>(createReply("fightList", object({})));
    ASSERT_TRUE(fights);
    EXPECT_FALSE(F::boolField0(*fights));
    EXPECT_TRUE(F::fights(*fights).empty());
    auto action =
        createServerEvent(object({{"evt", "userAction"}, {"action", object({{"title", "Рыбалка"}})}}));
    auto userAction = std::dynamic_pointer_cast<UserActionEvent>(action);
    ASSERT_TRUE(userAction);
    EXPECT_EQ(F::action(*userAction).getTitle(), "Рыбалка");
}

TEST_F(UserVOTest, RecordSearchesAndSkillSums) {
    // Field 0 is the level and field 9 the flag. Field 2 holds the level when that is not 0 and
    // the nick otherwise, so one helper makes records for the searches by number and by name.
    auto record = [](int level, const std::string& nick, bool flag) {
        PropertyBag bag;
        bag.setInt(0, level);
        bag[2] = level ? core::FieldValue(level) : core::FieldValue(nick);
        bag[9] = flag;
        return bag;
    };
    std::vector<PropertyBag> levels{record(5, "", false), record(10, "", false), record(20, "", false)};
    // Finds the first record that is not below the number asked for in an ascending list: 7 leads
    // to the record with 10, 10 to that same record, and 21, above the last one, to the end.
    EXPECT_EQ(UserFieldAccess::findRecordFrom(levels, 7) - levels.begin(), 1);
    EXPECT_EQ(UserFieldAccess::findRecordFrom(levels, 10) - levels.begin(), 1);
    EXPECT_EQ(UserFieldAccess::findRecordFrom(levels, 21), levels.end());

    std::vector<PropertyBag> names{record(0, "a", false), record(0, "b", true), record(0, "b", false)};
    // The first "b" is returned although its flag is true and the sought record's flag is false:
    // only the name is compared.
    EXPECT_EQ(
        UserFieldAccess::findRecordByName(names.begin(), names.end(), record(0, "b", false)) - names.begin(),
        1);
    EXPECT_EQ(UserFieldAccess::findRecordByName(names.begin(), names.end(), record(0, "c", false)),
              names.end());

    std::map<int, PropertyBag> entries{{1, record(0, "b", false)}, {2, record(0, "b", true)}};
    // Here name and flag must both match. Entry 1 has the name but not the flag, so the answer is
    // entry 2.
    EXPECT_EQ(UserFieldAccess::findFlaggedEntry(entries, "b")->first, 2);
    EXPECT_EQ(UserFieldAccess::findFlaggedEntry(entries, "a"), entries.end());

    std::map<std::string, double> total{{"str", 1.5}, {"agi", 2}};
    // Adds into the map it is given: "str" becomes 1.5 + 1 = 2.5, "maxHp" is new and counts from
    // 0, and "agi", which has no addition, stays at 2.
    UserFieldAccess::addSkillValues(total, {{"str", 1}, {"maxHp", 10}});
    EXPECT_EQ(total, (std::map<std::string, double>{{"agi", 2}, {"maxHp", 10}, {"str", 2.5}}));
}

}  // namespace
