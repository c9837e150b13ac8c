// The sea battle scene against the development server started with --start_area at the sea
// battle location: a new player stands there and the location's front movie is served; the
// battle the double starts there builds the scene from it; the ship and wheel movies the mediator asks for
// arrive and are drawn; the repair icons, the wheel, a target and the holes turn clicks through
// the client's touch routing into the sea-fight events; the battle's end resets the scene.

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/swf/SeaMovies.h"
#include "effects/swf/TSWFPlayer.h"
#include "engine/textures/CCImage.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/SeaFightObjects.h"
#include "modules/sea/SelectableObject.h"
#include "modules/sea/ShipControl.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace sea_battle_e2e {
namespace {

namespace dc = devcontent;

class SeaBattleEndToEnd : public EndToEndOnLocation {
protected:
    SeaBattleEndToEnd() : EndToEndOnLocation("seabattle", "seabattle_") {}

    std::vector<std::string> extraServerArguments() const override {
        return {"--start_area=" + std::to_string(dc::kSeaBattleAreaId)};
    }
    void TearDown() override {
        SeaFightModel::getInstance()->reset();
        EndToEndOnLocation::TearDown();
    }

    std::shared_ptr<AreaSeaFight> scene() const { return area()->getSeaFight(); }
    /// The window point of a scene object's hit area.
    cocos2d::CCPoint at(const std::shared_ptr<SelectableObject>& selectable) const {
        return scene()->nodeToWorld(selectable->getCentre());
    }
    /// Pixels of the picture within `tolerance` of the colour.
    static int countColour(const cocos2d::CCImage& image, const dc::SeaColour& c, int tolerance = 12) {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x) {
                const Rgb p = pixel(image, cocos2d::CCPoint(static_cast<float>(x), static_cast<float>(y)));
                if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                    std::abs(p.b - c.b) <= tolerance)
                    ++n;
            }
        return n;
    }
    static bool near(const Rgb& p, const dc::SeaColour& c, int tolerance = 12) {
        return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
    }
};

TEST_F(SeaBattleEndToEnd, TheSceneIsBuiltFromTheServedMoviesAndTurnsClicksIntoSeaFightEvents) {
    BusRecorder bus{BusEvent::kSeaHoleClicked, BusEvent::kSeaShieldClicked, BusEvent::kSeaTargetClicked,
                    BusEvent::kSeaTurnClicked,  BusEvent::kSeaWheelLoaded,   BusEvent::kRequestError};
    // 1. A new player stands in the sea battle location; its front movie is served.
    enterAsNewPlayer("sea@example.org", "secret-pass-43", "Мореход");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return drawn(dc::kSeaBattleAreaId); })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(server.waitForLine("http GET /" + std::string(dc::kSeaBattleFrontMoviePath)));
    EXPECT_FALSE(scene()->isVisible()) << "no battle runs yet";
    // The whole stage in the window's location view.
    area()->setZoom(area()->getZoomMin());
    for (int i = 0; i < 10; ++i) step();

    // 2. The double's battle of the character entering there: its state (91) builds the scene.
    SeaFightModel* model = SeaFightModel::getInstance();
    ASSERT_TRUE(stepsUntil([&] { return model->isSceneReady() && scene()->isReady(); }))
        << testing::PrintToString(server.lines());
    EXPECT_TRUE(scene()->isVisible());
    EXPECT_TRUE(model->isSceneReady());
    EXPECT_EQ(scene()->getPlayerHoleCount(), static_cast<std::size_t>(AreaSeaFight::HOLE_COUNT));

    // 3. The mediator's ships: the three movies are read from the double, 271 comes once.
    // (The state's ships, templates 1 and 2, went to the scene through the mediator.)
    for (const char* movie : {dc::kSeaShipMovieA, dc::kSeaShipMovieB, dc::kSeaWheelMovie})
        ASSERT_TRUE(server.waitForLine("http GET /" + std::string(movie))) << movie;
    ASSERT_TRUE(stepsUntil([&] {
        return bus.count(BusEvent::kSeaWheelLoaded) == 1 && scene()->getPlayerShipClip() &&
               scene()->getEnemyShipClip() && scene()->getShipControl();
    })) << testing::PrintToString(server.lines());
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(bus.count(BusEvent::kSeaWheelLoaded), 1u);
    {
        const auto ships = shoot("ships");
        ASSERT_TRUE(ships);
        EXPECT_GT(countColour(*ships, dc::kSeaPlayerShipColour), 1000);
        EXPECT_GT(countColour(*ships, dc::kSeaEnemyShipColour), 1000);
        // Both logos show the player's faction's label.
        const int logos = countColour(*ships, dc::kSeaSadarLogoColour) + countColour(*ships, dc::kSeaValorLogoColour);
        EXPECT_GT(logos, 0);
        // Where the two ships overlap, the player's is drawn over the enemy's.
        const cocos2d::CCPoint overlap((dc::kSeaEnemyShipPosition.x + dc::kSeaPlayerShipPosition.x + dc::kSeaShipWidth) / 2.f,
                                       -(dc::kSeaPlayerShipPosition.y + dc::kSeaEnemyShipPosition.y + dc::kSeaShipHeight) / 2.f);
        EXPECT_TRUE(near(pixel(*ships, scene()->nodeToWorld(overlap)), dc::kSeaPlayerShipColour));
    }

    // 4. Holes 1-5 damaged, the rest empty: repair icons on holes 2, 4 and 5 only.
    const char* const states[] = {"large", "small", "damp", "medium", "small"};
    for (int i = 1; i <= AreaSeaFight::HOLE_COUNT; ++i)
        scene()->getPlayerHole(i)->setState(i <= 5 ? states[i - 1] : "empty", false);
    scene()->showRepairIcons();
    step();
    std::vector<int> icons;
    for (int i = 1; i <= AreaSeaFight::HOLE_COUNT; ++i)
        if (scene()->getPlayerHole(i)->getIcon()->isVisible()) icons.push_back(i);
    EXPECT_EQ(icons, (std::vector<int>{2, 4, 5}));
    {
        const auto repair = shoot("repair");
        ASSERT_TRUE(repair);
        EXPECT_GT(countColour(*repair, dc::SeaColour{0, 220, 90}, 30), 0) << "the repair icons are drawn";
    }

    // The clicks below check the scene's routing alone: the model's orders to the double are
    // another test's (the player's role here orders neither turns nor repairs).
    for (int id : {BusEvent::kSeaHoleClicked, BusEvent::kSeaShieldClicked, BusEvent::kSeaTargetClicked,
                   BusEvent::kSeaTurnClicked, BusEvent::kSeaWheelLoaded})
        Model::getInstance()->removeListener(id, model);
    auto wheel = scene()->getWheelButton();
    ASSERT_NE(wheel, nullptr);
    auto control = scene()->getShipControl();
    auto target = scene()->getTarget(2);
    auto hole2 = scene()->getPlayerHole(2);
    auto hole3 = scene()->getPlayerHole(3);
    // The double's rounds go on meanwhile, and a round's start sets these controls back (the
    // player's role orders none of them): each is set again right before its click, and a click
    // that a round's start undid is tried again.
    const auto arm = [&] {
        wheel->setActive(true);
        target->setShown(true);
        target->setActive(true);
        hole2->setActive(true);
        hole3->setActive(true);
    };
    const auto clickUntilPosted = [&](int event, const std::function<void()>& clickIt) {
        const std::size_t before = bus.count(event);
        for (int attempt = 0; attempt < 3 && bus.count(event) == before; ++attempt) {
            arm();
            clickIt();
            Model::getInstance()->flush();
        }
    };
    // The wheel opens the control (a round's start that undid the wheel before the click is
    // waited out as above); its left button turns left.
    for (int attempt = 0; attempt < 3 && !control->isVisible(); ++attempt) {
        arm();
        step();
        click(at(wheel->getSelectable()));
    }
    EXPECT_TRUE(control->isVisible());
    shoot("control");
    clickUntilPosted(BusEvent::kSeaTurnClicked, [&] {
        if (!control->isVisible()) click(at(wheel->getSelectable()));
        click(at(control->getLeftArea()));
    });
    ASSERT_EQ(bus.count(BusEvent::kSeaTurnClicked), 1u);
    EXPECT_EQ(boost::any_cast<int>(bus.of(BusEvent::kSeaTurnClicked)[0].at("way")), 1);
    // Target 2 and hole 2 post their events; hole 3 ("damp") posts nothing.
    clickUntilPosted(BusEvent::kSeaTargetClicked, [&] { click(at(target->getSelectable())); });
    clickUntilPosted(BusEvent::kSeaHoleClicked, [&] { click(at(hole2->getSelectable())); });
    arm();
    click(at(hole3->getSelectable()));
    Model::getInstance()->flush();
    ASSERT_EQ(bus.count(BusEvent::kSeaTargetClicked), 1u);
    EXPECT_EQ(boost::any_cast<int>(bus.of(BusEvent::kSeaTargetClicked)[0].at("targetId")), 2);
    ASSERT_EQ(bus.count(BusEvent::kSeaHoleClicked), 1u);
    EXPECT_EQ(boost::any_cast<int>(bus.of(BusEvent::kSeaHoleClicked)[0].at("holeId")), 2);

    // 5. The battle's end (98) resets the scene: a click no longer reaches it.
    const cocos2d::CCPoint holePoint = at(hole2->getSelectable());
    model->setFinished(1);
    Model::getInstance()->post(BusEvent::kSeaBattleOver, {});
    Model::getInstance()->flush();
    EXPECT_FALSE(scene()->isReady());
    EXPECT_FALSE(scene()->isVisible());
    click(holePoint);
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kSeaHoleClicked), 1u);
    for (int id : {BusEvent::kSeaHoleClicked, BusEvent::kSeaShieldClicked, BusEvent::kSeaTargetClicked,
                   BusEvent::kSeaTurnClicked, BusEvent::kSeaWheelLoaded})
        Model::getInstance()->addListener(id, model);
    EXPECT_EQ(bus.count(BusEvent::kRequestError), 0u);
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

}  // namespace
}  // namespace sea_battle_e2e
}  // namespace qm::test
