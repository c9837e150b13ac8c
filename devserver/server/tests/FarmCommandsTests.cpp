// The double's farming and teleport: what each command changes and every refusal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

using devcontent::kFarmStateGrow;
using devcontent::kFarmStateReady;

constexpr double kFarmNow = 5000.0;

core::Amf command(const std::string& name, std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = name;
    for (const auto& member : members) msg[member.first] = member.second;
    return msg;
}

/// Runs the command on the character; the call as the handler left it.
CommandCall run(Character& character, const core::Amf& msg, double now = kFarmNow) {
    return test::runGameCommand(character, msg, now);
}

Character newCharacter() {
    Character c;
    c.uid = 7;
    c.kind = 1;
    c.areaId = devcontent::kStartAreaId;
    c.gameMoney = 1000;
    return c;
}

const int kPoint = devcontent::kFarmPoints[0].id;

core::Amf sow(int point = kPoint, int seed = devcontent::kFarmSeedId, int count = 1) {
    return command("startFarming", {{"farmPointId", point}, {"seedId", seed}, {"seedCnt", count}});
}

TEST(FarmCommands, APointIsSownRipensAndIsGathered) {
    Character c = newCharacter();
    CommandCall sown = run(c, sow());
    ASSERT_TRUE(sown.ok) << sown.error;
    EXPECT_TRUE(sown.changed);
    const core::Amf& record = c.farmPoints.get(std::to_string(kPoint));
    EXPECT_EQ(record.get("state").toInt(), kFarmStateGrow);
    EXPECT_EQ(record.get("seedId").toInt(), devcontent::kFarmSeedId);
    EXPECT_EQ(record.get("processTime").toInt(), static_cast<int>(kFarmNow) + devcontent::kFarmSeedDuration);
    ASSERT_EQ(sown.events.size(), 1u);
    EXPECT_EQ(sown.events[0].get("evt").toString(), "userInfo");
    EXPECT_TRUE(sown.events[0].get("farmPoints").hasKey(std::to_string(kPoint)));

    // Not ripe yet: gathering is refused, and the timer waits for the time.
    EXPECT_EQ(run(c, command("gatherFarmPoint", {{"farmPointId", kPoint}, {"cleanup", false}})).error,
              "Урожай ещё не созрел");
    double next = 0;
    EXPECT_FALSE(ripenFarmPoints(c, kFarmNow + 19, next));
    EXPECT_EQ(next, kFarmNow + devcontent::kFarmSeedDuration);
    EXPECT_TRUE(ripenFarmPoints(c, kFarmNow + 20, next));
    EXPECT_EQ(next, 0);
    EXPECT_EQ(c.farmPoints.get(std::to_string(kPoint)).get("state").toInt(), kFarmStateReady);

    const int itemsBefore = c.items.size() + static_cast<int>(c.items.members().size());
    CommandCall gathered = run(c, command("gatherFarmPoint", {{"farmPointId", kPoint}, {"cleanup", false}}));
    ASSERT_TRUE(gathered.ok);
    EXPECT_FALSE(c.farmPoints.hasKey(std::to_string(kPoint)));
    EXPECT_EQ(static_cast<int>(c.items.members().size()) + c.items.size(), itemsBefore + 1);
    bool resource = false;
    for (const auto& item : c.items.members())
        resource = resource || (item.second.get("itemTplId").toInt() == devcontent::kFarmSeedResourceTpl &&
                                item.second.get("place").toString() == "bag");
    EXPECT_TRUE(resource);
    ASSERT_EQ(gathered.events.size(), 1u);
    EXPECT_TRUE(gathered.events[0].hasKey("items"));
    EXPECT_TRUE(gathered.events[0].hasKey("farmPoints"));
}

TEST(FarmCommands, RefusalsLeaveTheCharacterAlone) {
    struct Row {
        const char* what;
        std::function<void(Character&)> prepare;
        core::Amf msg;
        const char* error;
    };
    const Row rows[] = {
        {"unknown point", nullptr, sow(999), "Посадка невозможна"},
        {"another location", [](Character& c) { c.areaId = 2; }, sow(), "Посадка невозможна"},
        {"unknown seed", nullptr, sow(kPoint, 99), "Посадка невозможна"},
        {"no seeds", nullptr, sow(kPoint, devcontent::kFarmSeedId, 0), "Посадка невозможна"},
        {"point in use", [](Character& c) { c.farmPoints[std::to_string(kPoint)]["state"] = kFarmStateGrow; },
         sow(), "Посадка невозможна"},
        {"gather an empty point", nullptr, command("gatherFarmPoint", {{"farmPointId", kPoint}}),
         "Урожай ещё не созрел"},
        {"improve an unknown point", nullptr, command("improveFarmPoint", {{"farmPointId", 999}}),
         "Точка не найдена"},
        {"teleport nowhere", nullptr, command("teleport", {{"areaId", 999}, {"cost", 500}}),
         "Перемещение недоступно"},
        {"teleport where one stands", nullptr, command("teleport", {{"areaId", 1}, {"cost", 500}}),
         "Перемещение недоступно"},
        {"teleport below the price", nullptr, command("teleport", {{"areaId", 2}, {"cost", 19}}),
         "Неверная стоимость перемещения"},
        {"teleport without a cost", nullptr, command("teleport", {{"areaId", 2}}),
         "Неверная стоимость перемещения"},
        {"teleport without the money", [](Character& c) { c.gameMoney = 19; },
         command("teleport", {{"areaId", 2}, {"cost", 20}}), "Недостаточно денег для перемещения"},
    };
    for (const Row& row : rows) {
        Character c = newCharacter();
        if (row.prepare) row.prepare(c);
        const int money = c.gameMoney;
        const int area = c.areaId;
        CommandCall call = run(c, row.msg);
        EXPECT_FALSE(call.ok) << row.what;
        EXPECT_EQ(call.error, row.error) << row.what;
        EXPECT_EQ(c.gameMoney, money) << row.what;
        EXPECT_EQ(c.areaId, area) << row.what;
    }
}

TEST(FarmCommands, ImprovingMakesTheRecordWhenMissing) {
    Character c = newCharacter();
    CommandCall call = run(c, command("improveFarmPoint", {{"farmPointId", kPoint}, {"improveId", 3}}));
    ASSERT_TRUE(call.ok);
    const core::Amf& record = c.farmPoints.get(std::to_string(kPoint));
    EXPECT_EQ(record.get("state").toInt(), 0);
    EXPECT_EQ(record.get("improveTime").toDouble(), kFarmNow + devcontent::kFarmImproveSeconds);
    ASSERT_EQ(call.events.size(), 1u);
}

TEST(FarmCommands, ATeleportCostsTheDoublesOwnRoute) {
    std::vector<int> route;
    // Area 1 to 3: two ring links either way, or the link across the ring.
    EXPECT_EQ(farmTeleportCost(1, 3, 1, route), devcontent::kAreaLinkCost);
    EXPECT_EQ(route, (std::vector<int>{3}));
    EXPECT_EQ(farmTeleportCost(3, 1, 1, route), 2 * devcontent::kAreaLinkCost);
    EXPECT_EQ(route.size(), 2u);
    EXPECT_EQ(farmTeleportCost(1, 999, 1, route), -1);

    Character c = newCharacter();
    c.areaId = 2;
    // A higher client cost is accepted; the double takes its own.
    CommandCall call = run(c, command("teleport", {{"areaId", 1}, {"cost", 500}, {"path", core::Amf()}}));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.areaId, 1);
    EXPECT_EQ(c.gameMoney, 1000 - devcontent::kAreaLinkCost);
    EXPECT_NE(call.note.find("cost 20"), std::string::npos) << call.note;
    // The roaming bots of the new location follow from the server's location-change path.
    ASSERT_EQ(call.events.size(), 1u);
    EXPECT_EQ(call.events[0].get("areaId").toInt(), 1);
    EXPECT_EQ(call.events[0].get("money").get("1").toInt(), 1000 - devcontent::kAreaLinkCost);
    EXPECT_TRUE(call.events[0].hasKey("areaLinks"));
}

TEST(FarmCommands, TheFarmFactsAgree) {
    for (int kind : {1, 2}) EXPECT_NE(devcontent::kindMapArea(kind), 0);
    EXPECT_EQ(devcontent::kindMapArea(0), 0);
    for (const auto& point : devcontent::kFarmPoints)
        EXPECT_NE(devcontent::farmPointFacts(point.id), nullptr);
}

}  // namespace
}  // namespace qm::devserver
