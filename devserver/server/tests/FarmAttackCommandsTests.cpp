// The notices' side of the double: the unique item bought at the global store carries its
// lifetime, and the raider's attacks on the farm points (--farm_attack): a sowing schedules one,
// the timer's step tells it once it is due, and "defendFarmPoint" ends it only from the point's
// location and without a route or a cost; every refusal leaves the attack and the character as
// they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/NoticeFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

constexpr double kAttackNow = 8000.0;
constexpr double kAttackDelay = 5.0;
const devcontent::FarmPointFacts& kAttackedPoint = devcontent::kFarmPoints[0];
const char* const kAttackSeeds = "9-seeds";

core::Amf attackCommand(const std::string& name, std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = name;
    for (const auto& member : members) msg[member.first] = member.second;
    return msg;
}

/// A character standing at the farm with a seed in the bag.
Character farmer() {
    Character c;
    c.uid = 9;
    c.kind = 1;
    c.areaId = kAttackedPoint.areaId;
    c.items.setKind(core::AmfKind::Array);
    core::Amf& seeds = c.items[kAttackSeeds];
    seeds["id"] = kAttackSeeds;
    seeds["itemTplId"] = devcontent::kFarmSeedItemTpl;
    seeds["place"]["bag"] = 1;
    return c;
}

core::Amf defend(core::Amf pointId) { return attackCommand("defendFarmPoint", {{"farmPointId", pointId}}); }

class FarmAttacks : public testing::Test {
protected:
    /// A fresh session state with the raider's delay, as a double started with --farm_attack.
    static void startDouble() { setFarmAttackDelay(test::restartTestSession(), kAttackDelay); }
    void SetUp() override { startDouble(); }
    /// Sows the point; the events the timer's step at `at` hands out, and the next attack time.
    std::vector<core::Amf> due(const Character& c, double at, double* next = nullptr) {
        std::vector<core::Amf> events;
        double earliest = 0;
        takeDueFarmAttacks(test::testSession(), c, at, events, earliest);
        if (next) *next = earliest;
        return events;
    }
    void sow(Character& c) {
        CommandCall call = test::runGameCommand(
            c, attackCommand("startFarming", {{"farmPointId", kAttackedPoint.id}, {"seedId", devcontent::kFarmSeedId},
                                              {"seedCnt", 1}}),
            kAttackNow);
        ASSERT_TRUE(call.ok) << call.error;
    }
};

TEST_F(FarmAttacks, ASowingBringsTheRaiderOnceTheDelayHasPassed) {
    Character c = farmer();
    sow(c);
    if (HasFatalFailure()) return;
    double next = 0;
    EXPECT_TRUE(due(c, kAttackNow + 1, &next).empty());
    EXPECT_DOUBLE_EQ(next, kAttackNow + kAttackDelay);
    const std::vector<core::Amf> told = due(c, kAttackNow + kAttackDelay);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].get("evt").toString(), "farmPointAttacked");
    EXPECT_EQ(told[0].get("id").toInt(), kAttackedPoint.id);
    EXPECT_EQ(told[0].get("pretender").get("id").toInt(), devcontent::kRaiderId);
    EXPECT_EQ(told[0].get("pretender").get("nick").toString(), devcontent::kRaiderNick);
    EXPECT_EQ(told[0].get("user").get("nick").toString(), devcontent::kRaiderNick);
    // Told once.
    EXPECT_TRUE(due(c, kAttackNow + kAttackDelay + 1).empty());
}

TEST_F(FarmAttacks, WithoutTheOptionASowingBringsNoRaider) {
    setFarmAttackDelay(test::testSession(), 0);
    Character c = farmer();
    sow(c);
    if (HasFatalFailure()) return;
    double next = 0;
    EXPECT_TRUE(due(c, kAttackNow + 1000, &next).empty());
    EXPECT_EQ(next, 0);
}

TEST_F(FarmAttacks, DefendFarmPointIsAcceptedOnlyForAnOpenAttackFromThePointsLocation) {
    const double open = kAttackNow + kAttackDelay;
    struct Row {
        const char* name;
        core::Amf msg;
        int areaId;        // where the character stands
        bool told;         // the attack has been told (is open)
        double now;
        const char* error;  // nullptr: accepted
    };
    core::Amf withCost = defend(kAttackedPoint.id);
    withCost["cost"] = 15;
    core::Amf withPath = defend(kAttackedPoint.id);
    withPath["path"].append(core::Amf(3));
    const int elsewhere = kAttackedPoint.areaId == devcontent::kStartAreaId ? kAttackedPoint.areaId + 1
                                                                            : devcontent::kStartAreaId;
    const Row rows[] = {
        {"open, at the point", defend(kAttackedPoint.id), kAttackedPoint.areaId, true, open + 1, nullptr},
        {"not yet told", defend(kAttackedPoint.id), kAttackedPoint.areaId, false, kAttackNow + 1, "Нападения нет"},
        {"past its open time", defend(kAttackedPoint.id), kAttackedPoint.areaId, true,
         open + devcontent::kFarmAttackOpenSeconds + 1, "Нападения нет"},
        {"another point", defend(kAttackedPoint.id + 100), kAttackedPoint.areaId, true, open + 1, "Нападения нет"},
        {"from elsewhere", defend(kAttackedPoint.id), elsewhere, true, open + 1, "Вы далеко от места нападения"},
        {"with a cost", withCost, elsewhere, true, open + 1, "Сначала переместитесь к месту"},
        {"with a route", withPath, kAttackedPoint.areaId, true, open + 1, "Сначала переместитесь к месту"},
        {"a text id", defend(core::Amf(std::string("1"))), kAttackedPoint.areaId, true, open + 1, "Точка не найдена"},
        {"a fraction", defend(core::Amf(1.5)), kAttackedPoint.areaId, true, open + 1, "Точка не найдена"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startDouble();
        Character c = farmer();
        sow(c);
        if (HasFatalFailure()) return;
        if (row.told) ASSERT_EQ(due(c, open).size(), 1u);
        c.areaId = row.areaId;
        const auto before = test::storedCharacter(c);
        CommandCall call = test::runGameCommand(c, row.msg, row.now);
        if (!row.error) {
            EXPECT_TRUE(call.ok) << call.error;
            // Defended: a second defence finds no attack.
            EXPECT_EQ(test::runGameCommand(c, row.msg, row.now).error, "Нападения нет");
        } else {
            EXPECT_FALSE(call.ok);
            EXPECT_EQ(call.error, row.error);
            EXPECT_EQ(test::storedCharacter(c), before);
            // A refusal leaves an open attack open: the right defence still ends it.
            if (row.told && row.now <= open + devcontent::kFarmAttackOpenSeconds) {
                c.areaId = kAttackedPoint.areaId;
                EXPECT_TRUE(test::runGameCommand(c, defend(kAttackedPoint.id), row.now).ok);
            }
        }
        EXPECT_FALSE(call.changed);
    }
}

TEST(UniqueItemStore, TheBoughtUniqueItemExpiresItsLifetimeAfterThePurchaseAndOthersDoNot) {
    Character c = farmer();
    c.gameMoney = 1000;
    c.items = core::Amf(core::AmfKind::Array);
    core::Amf msg = attackCommand("processStore", {{"npcId", devcontent::kShopNpcId}});
    for (int offerId : {devcontent::kUniqueItemOfferId, 1}) {
        core::Amf line(core::AmfKind::Array);
        line["npcItemId"] = offerId;
        line["cnt"] = 1;
        msg["npcItems"].append(line);
    }
    CommandCall call = test::runGameCommand(c, msg, kAttackNow);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.gameMoney, 1000 - devcontent::kUniqueItemPrice - devcontent::kShopOffers[0].price);
    int unique = 0, plain = 0;
    for (const auto& [id, item] : c.items.members()) {
        if (item.get("itemTplId").toInt() == devcontent::kUniqueItemTpl) {
            ++unique;
            EXPECT_DOUBLE_EQ(item.get("expireTime").toDouble(), kAttackNow + devcontent::kUniqueItemLifetime);
        } else {
            ++plain;
            EXPECT_FALSE(item.hasKey("expireTime")) << id;
        }
    }
    EXPECT_EQ(unique, 1);
    EXPECT_EQ(plain, 1);
    // The item event the client reads carries the same time.
    bool told = false;
    for (const core::Amf& e : call.events)
        if (e.get("itemTplId").toInt() == devcontent::kUniqueItemTpl)
            told = e.get("expireTime").toDouble() == kAttackNow + devcontent::kUniqueItemLifetime;
    EXPECT_TRUE(told);
}

}  // namespace
}  // namespace qm::devserver
