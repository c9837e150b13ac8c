// The sea battle scene on the generated sea location's movie: its objects built once per set-up,
// the repair icons' order, blows playing once, and clicks routed to the active objects.
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/SeaFightObjects.h"
#include "modules/sea/SelectableObject.h"
#include "modules/sea/ShipControl.h"
#include "modules/sea/tests/SeaTestSupport.h"
#include "records/TableRecord.h"
#include "tests/support/AmfTestHelpers.h"
#include "world/World.h"

namespace {

// Gives each case a scene that is already initialised and set up from the generated movie. Cases
// act on its objects directly or through handleTouch with world points, then flush the bus and
// read the posted clicks from the recorder of the base fixture.
class AreaSeaFightTest : public seatest::SeaTest {
protected:
    void SetUp() override {
        SeaTest::SetUp();
        scene = std::make_shared<AreaSeaFight>();
        // init comes before setup, which then builds the holes, guns, targets and blows out of the
        // movie.
        scene->init();
        scene->setup(seaMovie());
    }
    void TearDown() override {
        // The scene goes before the base fixture takes down what it stands on.
        scene.reset();
        SeaTest::TearDown();
    }
    // Hole numbers start at 1. The result is in ascending number order, whatever order the scene
    // ranked the holes in.
    std::vector<int> iconHoles() const {
        std::vector<int> out;
        for (int i = 1; i <= AreaSeaFight::HOLE_COUNT; ++i)
            if (scene->getPlayerHole(i)->getIcon()->isVisible()) out.push_back(i);
        return out;
    }

    std::shared_ptr<AreaSeaFight> scene;
};

TEST_F(AreaSeaFightTest, SetupTwiceBuildsEveryObjectOnce) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The second round sets up a scene that is already full. Counts that doubled to 60 holes
        // or 6 guns would mean the old objects were not dropped first.
        if (round == 1) scene->setup(seaMovie());
        EXPECT_TRUE(scene->isReady());
        EXPECT_EQ(scene->getPlayerHoleCount(), 30u);
        EXPECT_EQ(scene->getEnemyHoleCount(), 30u);
        EXPECT_EQ(scene->getPlayerGunCount(), 3u);
        EXPECT_EQ(scene->getEnemyGunCount(), 3u);
        EXPECT_EQ(scene->getTargetCount(), 3u);
        EXPECT_EQ(scene->getShieldButtonCount(), 3u);
        EXPECT_EQ(scene->getPlayerShieldCount(), 3u);
        EXPECT_EQ(scene->getBlowCount(), 18u);
        EXPECT_EQ(scene->getEnemyShieldCount(), 3u);
        // 30 holes, 3 upper guns, 3 shield buttons; 30 holes, 3 lower guns, 3 enemy guns,
        // 3 targets, 3 shields.
        EXPECT_EQ(scene->getPlayerObjects().size(), 36u);
        EXPECT_EQ(scene->getEnemyObjects().size(), 42u);
        ASSERT_NE(scene->getPlayerLogo(), nullptr);
        ASSERT_NE(scene->getEnemyLogo(), nullptr);
        EXPECT_LT(scene->getPlayerLogo()->getScaleX(), 0.f);  // mirrored
        // Numbers without an object give null and not an error. There are three guns on a side, so
        // 4 is past the end.
        EXPECT_EQ(scene->getPlayerGun(4), nullptr);
        EXPECT_EQ(scene->getPlayerBlow(10), nullptr);
    }
    // Reset takes away the objects and the movie definition as well, so a new setup is needed
    // before the scene is ready.
    scene->reset();
    EXPECT_FALSE(scene->isReady());
    EXPECT_EQ(scene->getPlayerHoleCount(), 0u);
    EXPECT_EQ(scene->getDefinition(), nullptr);
}

TEST_F(AreaSeaFightTest, RepairIconsGoToTheThreeSmallestDamagedHoles) {
    struct Row {
        std::vector<std::pair<int, const char*>> states;  // others: "empty", or unset when rest is null
        const char* rest;
        std::vector<int> icons;
    };
    // In the first row the damp hole does not count as damaged. Of the other four, the two small
    // ones and the medium one come before the large one, so holes 2, 5 and 4 get the icons, listed
    // by number as 2, 4, 5. The second row has nothing to repair and shows no icon.
    const Row rows[] = {
        {{{1, "large"}, {2, "small"}, {3, "damp"}, {4, "medium"}, {5, "small"}}, "empty", {2, 4, 5}},
        {{{1, "damp"}, {2, "damp"}}, "empty", {}},
        // Holes never given a state sort last but keep their icon among the first three.
        {{{1, "small"}, {2, "large"}}, nullptr, {1, 2, 3}},
    };
    for (const Row& row : rows) {
        // Setting up again gives new holes without a state. The last row depends on this, as it
        // leaves most holes unset.
        scene->setup(seaMovie());
        // The common state goes in first, so that the row's own states can override it.
        for (int i = 1; i <= AreaSeaFight::HOLE_COUNT; ++i)
            if (row.rest) scene->getPlayerHole(i)->setState(row.rest, false);
        for (const auto& [index, state] : row.states) scene->getPlayerHole(index)->setState(state, false);
        // Hole 7 is in none of the expected lists, so an icon left on it shows that old icons were
        // not cleared.
        scene->getPlayerHole(7)->showIcon();  // stale icons go
        scene->showRepairIcons();
        EXPECT_EQ(iconHoles(), row.icons);
    }
}

TEST_F(AreaSeaFightTest, BlowPlaysOnceAndStopsBeingDrawnUntilPlayedAgain) {
    // For this number the player's side is expected to answer with the zero point.
    EXPECT_EQ(scene->playPlayerBlow(12).x, 0.f);
    EXPECT_EQ(scene->playPlayerBlow(12).y, 0.f);
    const auto at = scene->playEnemyBlow(3);
    const auto position = qm::devcontent::seaBlowPosition(3);
    // The movie's y grows downwards and the scene's upwards, so the position is negated before it
    // is turned into world coordinates.
    EXPECT_EQ(at.x, scene->nodeToWorld(cocos2d::CCPoint(position.x, -position.y)).x);
    const auto blow = scene->getEnemyBlow(3);
    EXPECT_EQ(blow->getLoop(), 0);
    int frames = 0;
    // The limit of 60 frames ends the loop even if the blow never finishes, and the assertion
    // below then reports it.
    while (!blow->getAnimation()->isFinished() && frames < 60) {
        scene->update(1.f / 24);
        scene->draw();
        ++frames;
    }
    ASSERT_TRUE(blow->getAnimation()->isFinished());
    // A margin of two frames is allowed for where counting starts and ends.
    EXPECT_GE(frames, qm::devcontent::kSeaBlowFrames - 2);
    // Playing the same number again restarts the same blow object, so the pointer taken above sees
    // it unfinished.
    scene->playEnemyBlow(3);
    EXPECT_FALSE(blow->getAnimation()->isFinished());
}

TEST_F(AreaSeaFightTest, ClicksReachOnlyActiveObjectsHolesFirst) {
    auto target = scene->getTarget(2);
    auto hole2 = scene->getPlayerHole(2);
    auto hole3 = scene->getPlayerHole(3);
    hole2->setState("small", false);
    hole3->setState("damp", false);
    // Centres are in the scene's own space, while handleTouch takes world points.
    const auto targetPoint = scene->nodeToWorld(target->getSelectable()->getCentre());
    const auto hole2Point = scene->nodeToWorld(hole2->getSelectable()->getCentre());
    const auto hole3Point = scene->nodeToWorld(hole3->getSelectable()->getCentre());

    // Inactive: nothing.
    for (const auto& p : {targetPoint, hole2Point, hole3Point}) scene->handleTouch(p);
    flushBus();
    EXPECT_TRUE(recorder->events.empty());

    // The target is made visible as well as active, whereas the holes need activation alone.
    target->setShown(true);
    target->setActive(true);
    hole2->setActive(true);
    hole3->setActive(true);
    scene->handleTouch(targetPoint);
    scene->handleTouch(hole2Point);
    scene->handleTouch(hole3Point);
    flushBus();
    // Three clicks give two events: hole 3 is active but merely damp, so its click is not
    // reported. The events keep the order of the clicks.
    ASSERT_EQ(recorder->events.size(), 2u);
    EXPECT_EQ(recorder->events[0].first, BusEvent::kSeaTargetClicked);
    EXPECT_EQ(boost::any_cast<int>(recorder->events[0].second.at("targetId")), 2);
    EXPECT_EQ(recorder->events[1].first, BusEvent::kSeaHoleClicked);
    EXPECT_EQ(boost::any_cast<int>(recorder->events[1].second.at("holeId")), 2);
}

// ---- the ships and the wheel ----

class AreaSeaFightShipsTest : public AreaSeaFightTest {
protected:
    // The templates are added after the base set-up, so the scene already has its location movie.
    // Both ids name the same three files, so loadShips(1, 2) asks for three movies in all.
    void SetUp() override {
        AreaSeaFightTest::SetUp();
        AmfLongMap<ShipTpl> tpls;
        for (int id : {1, 2})
            tpls[id] = ShipTpl(qm::test::object({{"id", id},
                                                 {"seafightPlayerShip", std::string(kPlayerShip)},
                                                 {"seafightEnemyShip", std::string(kEnemyShip)},
                                                 {"seafightWheel", std::string(kWheel)},
                                                 {"seafightWheelPositionX", 80},
                                                 {"seafightWheelPositionY", 600}}));
        World::getInstance()->setShipTpls(std::move(tpls));
    }
    void TearDown() override {
        // World outlives the case, so its ship table is emptied before the base fixture finishes.
        World::getInstance()->setShipTpls(AmfLongMap<ShipTpl>{});
        AreaSeaFightTest::TearDown();
    }
    /// Answers the reads of the three movies and runs a frame.
    void deliverMovies() {
        const auto playerShip = qm::devcontent::swfSeaShipMovie(qm::devcontent::kSeaPlayerShipColour);
        const auto enemyShip = qm::devcontent::swfSeaShipMovie(qm::devcontent::kSeaEnemyShipColour);
        const auto wheel = qm::devcontent::swfSeaWheelMovie();
        // Answers are matched by path, so these names must equal the ones in the templates.
        deliver(kPlayerShip, &playerShip);
        deliver(kEnemyShip, &enemyShip);
        deliver(kWheel, &wheel);
        // Several passes let what one step posts or queues be picked up by the next. The flush
        // after the loop delivers what the last update posted.
        for (int i = 0; i < 3; ++i) {
            flushBus();
            manager->update();
            scene->update(1.f / 30);
        }
        flushBus();
    }

    static constexpr const char* kPlayerShip = "swf/ships/ship_a.swf";
    static constexpr const char* kEnemyShip = "swf/ships/ship_b.swf";
    static constexpr const char* kWheel = "swf/ships/wheel.swf";
};

TEST_F(AreaSeaFightShipsTest, ShipsAndWheelLoadOnceAndBuildTheSteeringControl) {
    scene->loadShips(1, 2);
    // The order of the reads is part of the check: the player's ship, its wheel, then the enemy's
    // ship. The enemy's template names a wheel too, but it is not read a second time.
    EXPECT_EQ(reads, (std::vector<std::string>{kPlayerShip, kWheel, kEnemyShip}));
    deliverMovies();
    EXPECT_EQ(recorder->count(BusEvent::kSeaWheelLoaded), 1u);
    ASSERT_NE(scene->getPlayerShipClip(), nullptr);
    ASSERT_NE(scene->getEnemyShipClip(), nullptr);
    EXPECT_EQ(scene->getPlayerShipClip()->getLoop(), 1);  // ship clips loop
    ASSERT_NE(scene->getWheelButton(), nullptr);
    EXPECT_EQ(scene->getWheelButton()->getPosition().x, 80.f);
    // The template's 600 is measured downwards and becomes -600 in the scene, while x stays 80.
    EXPECT_EQ(scene->getWheelButton()->getPosition().y, -600.f);
    EXPECT_FALSE(scene->getWheelButton()->isVisible());
    EXPECT_EQ(scene->getWheelButton()->getIconImage(), "static/data/gui/follow/seaWheelIcon.png");
    ASSERT_NE(scene->getShipControl(), nullptr);  // set up first, so the wheel builds it
    EXPECT_FALSE(scene->getShipControl()->isVisible());

    // Asked again for the same templates: nothing is read again and the clips stay.
    const auto clip = scene->getPlayerShipClip();
    reads.clear();
    scene->loadShips(1, 2);
    deliverMovies();
    EXPECT_TRUE(reads.empty());
    // The same pointer means that the clip was kept and not built again from the loaded movie.
    EXPECT_EQ(scene->getPlayerShipClip(), clip);
    EXPECT_EQ(recorder->count(BusEvent::kSeaWheelLoaded), 1u);

    // An unknown template loads nothing.
    reads.clear();
    scene->loadShips(99, 98);
    EXPECT_TRUE(reads.empty());
}

TEST_F(AreaSeaFightShipsTest, WheelBeforeTheLocationMovieLeavesTheControlToSetup) {
    // Takes the location movie away to get the opposite order of arrival: the wheel first, the
    // scene's objects later.
    scene->reset();
    scene->loadShips(1, 2);
    deliverMovies();
    EXPECT_EQ(recorder->count(BusEvent::kSeaWheelLoaded), 1u);
    ASSERT_NE(scene->getWheelButton(), nullptr);
    // The button needs the wheel alone, but the steering control also needs the location movie. It
    // must be built by whichever of the two comes last.
    EXPECT_EQ(scene->getShipControl(), nullptr);
    scene->setup(seaMovie());
    ASSERT_NE(scene->getShipControl(), nullptr);
    EXPECT_NE(scene->getShipControl()->getWheel(), nullptr);
    EXPECT_NE(scene->getPlayerShipClip(), nullptr) << "setup keeps the ship clips";
}

TEST_F(AreaSeaFightShipsTest, WheelButtonOpensTheControlAndAClickOutsideClosesIt) {
    scene->loadShips(1, 2);
    deliverMovies();
    auto wheel = scene->getWheelButton();
    auto control = scene->getShipControl();
    ASSERT_NE(control, nullptr);
    // The button must be active for its icon to show and for its clicks to count.
    wheel->setActive(true);
    ASSERT_TRUE(wheel->getIcon()->isVisible());
    // Opening the control hides the button's icon for as long as the control is open.
    scene->handleTouch(scene->nodeToWorld(wheel->getSelectable()->getCentre()));
    EXPECT_TRUE(control->isVisible());
    EXPECT_FALSE(wheel->getIcon()->isVisible());
    // A steering click while open turns and posts.
    scene->handleTouch(scene->nodeToWorld(control->getLeftArea()->getCentre()));
    flushBus();
    ASSERT_EQ(recorder->count(BusEvent::kSeaTurnClicked), 1u);
    // A click on the left area is reported as way 1.
    EXPECT_EQ(boost::any_cast<int>(recorder->of(BusEvent::kSeaTurnClicked)[0].at("way")), 1);
    EXPECT_FALSE(wheel->isActive());  // the turn switched the wheel button off
    // Far outside the wheel's area: the control closes; the icon shows again only while active.
    wheel->setActive(true);
    scene->handleTouch(scene->nodeToWorld(wheel->getSelectable()->getCentre()));
    ASSERT_TRUE(control->isVisible());
    scene->handleTouch(cocos2d::CCPoint(-3000, -3000));
    EXPECT_FALSE(control->isVisible());
    EXPECT_TRUE(wheel->getIcon()->isVisible());
}

}  // namespace
