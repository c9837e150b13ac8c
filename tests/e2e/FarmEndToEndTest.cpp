// Farming and the paid teleport against the development server: the first location shows the
// generated farm points with the sowing icon; a point is sown with a seed of the new player's bag,
// ripens on the double's clock and is gathered into the bag; away from the location of the player's kind the teleport offer moves
// the player there at the double's own price, and a cheaper claim is refused.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/thread/MainThreadQueue.h"
#include "devserver/content/WorldFacts.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "game/script/ScriptClient.h"
#include "modules/location/AreaMap.h"
#include "modules/location/FarmActions.h"
#include "modules/location/FarmPointObject.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/e2e/EndToEndGLFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace farm_e2e {
namespace {

class FarmEndToEnd : public EndToEndOnScreen {
protected:
    FarmEndToEnd() : EndToEndOnScreen("farm") {}

    std::shared_ptr<GUIMainArea> area() const { return World::getInstance()->getMainGUI()->getAreaMap(); }
    bool shows(int areaId) const {
        auto a = area();
        return a && a->getAreaId() == areaId && a->isMapReady() && a->isFrontReady();
    }
    /// The map's object of the farm point; null when none.
    std::shared_ptr<FarmPointObject> farmObject(int pointId) const {
        auto a = area();
        if (!a || !a->getMap()) return nullptr;
        for (const auto& object : a->getMap()->getFarmObjects())
            if (object->getTag() == pointId && !object->isRemoved())
                return std::dynamic_pointer_cast<FarmPointObject>(object);
        return nullptr;
    }
    int pointState(int pointId) const {
        auto record = World::getInstance()->getUserVO()->findFarmPoint(pointId);
        return record ? record->getState() : -1;
    }
    int bagCount(int itemTplId) const {
        return World::getInstance()->getUserVO()->getBag().countByTemplate(itemTplId, "bag");
    }
};

TEST_F(FarmEndToEnd, APointIsSownRipensIsGatheredAndAPaidTeleportMovesThePlayer) {
    enterAsNewPlayer("farmer@example.org", "secret-pass-9", "Пахарь");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const int start = devcontent::kStartAreaId;
    const int point = devcontent::kFarmPoints[0].id;

    // 1. The first location shows its farm points, offering to sow.
    ASSERT_TRUE(ticksUntil([&] {
        return shows(start) && farmObject(point) && farmObject(devcontent::kFarmPoints[1].id);
    })) << testing::PrintToString(server.lines());
    EXPECT_EQ(user->getActiveFarmProf(), devcontent::kFarmProfId);
    EXPECT_EQ(farmObject(point)->getStatusIcon(), "seed");
    EXPECT_EQ(pointState(point), -1);

    // 2. Sowing as the seed window will: the double takes a seed from the bag, sows, then ripens
    // the point on its clock.
    ASSERT_EQ(bagCount(devcontent::kFarmSeedItemTpl), devcontent::kFarmSeedStartCount);
    requestStartFarming(point, devcontent::kFarmSeedId, 1, false);
    const auto sown = std::chrono::steady_clock::now();
    ASSERT_TRUE(ticksUntil([&] { return countLines("cmd startFarming") > 0 && pointState(point) == 1; }))
        << testing::PrintToString(server.lines());
    const std::string sowLine = lineWith("cmd startFarming");
    EXPECT_NE(sowLine.find(" ok "), std::string::npos) << sowLine;
    EXPECT_NE(sowLine.find("point 1 seed 1 count 1"), std::string::npos) << sowLine;
    EXPECT_EQ(sowLine.find("attack"), std::string::npos) << sowLine;
    ASSERT_TRUE(ticksUntil(
        [&] { return bagCount(devcontent::kFarmSeedItemTpl) == devcontent::kFarmSeedStartCount - 1; }));
    EXPECT_EQ(farmObject(point)->getStateName(), "grow");
    // The small plant turns grown at 15 % of the time: 3 s after the start, by the client's estimate
    // of the server clock, which a loaded machine can put a second or so off.
    EXPECT_TRUE(farmObject(point)->getGrowCountdown().isRunning());
    ASSERT_TRUE(ticksUntil([&] { return !farmObject(point)->getGrowCountdown().isRunning(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - sown, std::chrono::seconds(1));
    EXPECT_LT(std::chrono::steady_clock::now() - sown, std::chrono::seconds(8));
    ASSERT_TRUE(ticksUntil([&] { return pointState(point) == 2; }, std::chrono::seconds(30)))
        << testing::PrintToString(server.lines());
    EXPECT_GE(std::chrono::steady_clock::now() - sown,
              std::chrono::seconds(devcontent::kFarmSeedDuration - 1));
    EXPECT_EQ(countLines("farm ripened"), 1u);
    ASSERT_TRUE(ticksUntil([&] { return farmObject(point)->getStatusIcon() == "ready"; }));
    EXPECT_EQ(farmObject(point)->getStateName(), "ready");

    // 3. Gathering: one item of the resource joins the bag and the point is empty again.
    const int before = bagCount(devcontent::kFarmSeedResourceTpl);
    requestGatherFarmPoint(point, false);
    ASSERT_TRUE(ticksUntil([&] { return pointState(point) == -1; }))
        << testing::PrintToString(server.lines());
    EXPECT_NE(lineWith("cmd gatherFarmPoint").find(" ok "), std::string::npos);
    ASSERT_TRUE(ticksUntil([&] { return bagCount(devcontent::kFarmSeedResourceTpl) == before + 1; }));
    EXPECT_EQ(farmObject(point)->getStateName(), "");

    // 4. Away from the location of the player's kind, the offer's button pays the double's price.
    ScriptClient::processLink(1, false);
    ASSERT_TRUE(ticksUntil([&] { return user->getAreaId() == 2; }));
    struct Offer {
        std::string text;
        std::list<GUIAlertButtonWithTag> buttons;
    };
    std::vector<Offer> offers;
    MainGUI::setAlertObserver([&](const std::string& title, const std::string& text,
                                  const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
        offers.push_back({text, buttons});
        alerts.push_back(title + ": " + text);
    });
    const int money = user->getMoney();
    offerTeleportToKindArea("Нужен ключ");
    ASSERT_EQ(offers.size(), 1u);
    ASSERT_EQ(offers[0].buttons.size(), 1u);
    const int cost = devcontent::kAreaLinkCost;  // the double's route from the second location home
    EXPECT_EQ(offers[0].buttons.front().text, "Переместиться {MONEY " + std::to_string(cost) + "}");
    offers[0].buttons.front().callback();
    ASSERT_TRUE(ticksUntil([&] { return user->getAreaId() == devcontent::kindMapArea(1); }))
        << testing::PrintToString(server.lines());
    const std::string teleportLine = lineWith("cmd teleport");
    EXPECT_NE(teleportLine.find(" ok "), std::string::npos) << teleportLine;
    EXPECT_NE(teleportLine.find("area 1 cost " + std::to_string(cost)), std::string::npos) << teleportLine;
    ASSERT_TRUE(ticksUntil([&] { return user->getMoney() == money - cost; }));
    ASSERT_TRUE(ticksUntil([&] { return shows(devcontent::kindMapArea(1)); }));

    // 5. A claim below the double's price is refused, and the player stays.
    const std::size_t alertsBefore = alerts.size();
    ScriptClient::teleport(2, cost - 1, {});
    ASSERT_TRUE(ticksUntil([&] { return countLines("cmd teleport") == 2u && alerts.size() > alertsBefore; }))
        << testing::PrintToString(server.lines());
    EXPECT_NE(alerts.back().find("Неверная стоимость перемещения"), std::string::npos) << alerts.back();
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(user->getAreaId(), devcontent::kindMapArea(1));
    EXPECT_EQ(user->getMoney(), money - cost);

    // No other refusal.
    std::size_t errors = 0;
    for (const std::string& line : server.lines()) {
        errors += line.find(" error") != std::string::npos;
        EXPECT_EQ(line.find("fault"), std::string::npos) << line;
    }
    EXPECT_EQ(errors, 1u) << testing::PrintToString(server.lines());
}

}  // namespace
}  // namespace farm_e2e
}  // namespace qm::test
