// The sea battle scene objects on the generated sea location's movie: holes (clicks, icons,
// repair hints, fires), shields and their reflect timer, buttons and their events, the follow
// icon's rules, guns and simple objects.
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "gui/GUIFrame.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/sea/SeaFightObjects.h"
#include "modules/sea/SelectableObject.h"
#include "modules/sea/tests/SeaTestSupport.h"

namespace {

using namespace qm::devcontent;

// Builds single battle objects on the sea location's movie, inside a frame that is not at the
// origin, and checks what they show and which touches they take. Touches go directly to
// handleTouch in world coordinates, and any event an object posts is read back from the base
// fixture's recorder after a flush. Movie coordinates have y pointing down, so expected positions
// are the movie's with y negated. Time comes from the fixture's now, which a test moves forward by
// hand.
class SeaFightObjectsTest : public seatest::SeaTest {
protected:
    void SetUp() override {
        SeaTest::SetUp();
        frame = GUIFrame::create(1120, 720);
        // The offset makes local and world coordinates differ, so an object that mixes them up
        // fails the position and touch checks.
        frame->setPosition(cocos2d::CCPoint(10, 20));
    }
    // Objects receive the frame as a raw pointer. Those made in a test body are destroyed before
    // this runs, so none of them outlives the frame.
    void TearDown() override {
        frame.reset();
        SeaTest::TearDown();
    }
    std::shared_ptr<HoleObject> hole(int index, bool player, const std::string& state) {
        auto h = std::make_shared<HoleObject>(frame.get(), seaMovie(), index, player);
        h->setState(state, false);
        return h;
    }
    /// The centre of the object's follow icon, in the frame's space (the scene's).
    static cocos2d::CCPoint iconCentre(const CommonSeaFightObject& object) {
        const cocos2d::CCRect box = object.getIcon()->getBoundingBox();
        return cocos2d::CCPoint(box.x + box.width / 2, box.y + box.height / 2);
    }
    // Flushes first, because posted events reach the recorder only on delivery. The recorder keeps
    // earlier events too, so a test that counts them clears it beforehand.
    std::vector<EventParams> events(int id) {
        flushBus();
        return recorder->of(id);
    }

    std::shared_ptr<GUIFrame> frame;
};

TEST_F(SeaFightObjectsTest, HoleClicksFollowStateAndSide) {
    struct Row {
        int index;
        bool player;
        const char* state;
        bool onIcon;
        bool taken;
    };
    // The player's hole takes a click on its area when empty or large, but a damp one refuses both
    // area and icon. The enemy's small hole refuses its area and answers on its icon.
    const Row rows[] = {
        {2, true, "damp", false, false},   {2, true, "damp", true, false},  {3, true, "empty", false, true},
        {4, true, "large", false, true},   {1, false, "small", false, false}, {1, false, "small", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.index << (row.player ? " player " : " enemy ") << row.state
                                        << (row.onIcon ? " icon" : " area"));
        recorder->events.clear();
        auto h = hole(row.index, row.player, row.state);
        EXPECT_EQ(h->getSelectable() != nullptr, row.player);
        cocos2d::CCPoint point(-5000, -5000);
        if (row.onIcon) {
            // The icon is shown by force, so a refusal in the damp row comes from the hole's state
            // and not from a hidden icon.
            h->showIcon();
            point = iconCentre(*h);
        } else if (h->getSelectable()) {
            point = h->getSelectable()->getCentre();
        } else {
            // An enemy hole has no selectable area, so its own origin, converted to world space,
            // serves as the touch point.
            point = h->nodeToWorld(cocos2d::CCPoint(0, 0));
        }
        EXPECT_EQ(h->handleTouch(point), row.taken);
        const auto posted = events(BusEvent::kSeaHoleClicked);
        // A refused touch must post nothing, and a taken one exactly one event. The assertion also
        // guards the access to posted[0] below.
        ASSERT_EQ(posted.size(), row.taken ? 1u : 0u);
        if (row.taken) EXPECT_EQ(boost::any_cast<int>(posted[0].at("holeId")), row.index);
    }
}

TEST_F(SeaFightObjectsTest, ActiveHoleNeverShowsItsIconAndShowsTheRepairHintWhenDamaged) {
    // The three damaged states show the hint, while damp and empty do not.
    const std::pair<const char*, bool> rows[] = {
        {"damp", false}, {"small", true}, {"medium", true}, {"large", true}, {"empty", false}};
    for (const auto& [state, hint] : rows) {
        SCOPED_TRACE(state);
        auto h = hole(3, true, state);
        // The icon gets a kind first, so that its staying hidden is due to the hole's own rule and
        // not to a missing picture.
        h->setIconKind("Repair");
        h->setActive(true);
        EXPECT_TRUE(h->isActive());
        EXPECT_FALSE(h->getIcon()->isVisible());
        ASSERT_NE(h->getRepairHint(), nullptr);
        EXPECT_EQ(h->getRepairHint()->isVisible(), hint);
        // Deactivating hides the hint whatever the state, so the hint needs both an active hole
        // and damage.
        h->setActive(false);
        EXPECT_FALSE(h->getRepairHint()->isVisible());
    }
    // A later state change follows the same rule.
    auto h = hole(4, true, "empty");
    h->setActive(true);
    // The hole is already active here, so only the state change can turn the hint on, and the next
    // one turns it off.
    h->setState("medium", false);
    EXPECT_TRUE(h->getRepairHint()->isVisible());
    h->setState("damp", false);
    EXPECT_FALSE(h->getRepairHint()->isVisible());
}

TEST_F(SeaFightObjectsTest, HoleBurnsWithTheFireOfItsAnchorChild) {
    // Index 1 burns with one fire clip, 2 and 5 with another; the path is a property of the hole's
    // place in the movie.
    const std::pair<int, const char*> rows[] = {{1, "Loc.bg.fire_ship"}, {2, "Loc.bg.fire_parus"},
                                                {5, "Loc.bg.fire_parus"}};
    for (const auto& [index, fire] : rows) {
        SCOPED_TRACE(index);
        auto h = hole(index, true, "large");
        EXPECT_EQ(h->getFirePath(), fire);
        ASSERT_NE(h->getFire(), nullptr);
        // The fire hangs on the effects node while the hole's clip hangs on the hole itself, so
        // moving or hiding one parent does not cover both.
        EXPECT_EQ(h->getFire()->getParent(), h->getEffects().get());
        ASSERT_NE(h->getHole(), nullptr);
        EXPECT_EQ(h->getHole()->getParent(), h.get());
        EXPECT_EQ(h->getScaleX(), -1.f);
        const auto at = seaPlayerHolePosition(index);
        EXPECT_EQ(h->getPosition().x, at.x);
        // A movie point (30, 40) becomes (30, -40) in the scene, because the vertical axes run in
        // opposite directions.
        EXPECT_EQ(h->getPosition().y, -at.y);
    }
    // A hole the movie lacks stays empty and takes no click.
    auto missing = hole(12, true, "large");
    EXPECT_EQ(missing->getHole(), nullptr);
    EXPECT_EQ(missing->getFire(), nullptr);
    EXPECT_FALSE(missing->handleTouch(cocos2d::CCPoint(0, 0)));
}

TEST_F(SeaFightObjectsTest, RaisedShieldReflectsForOnePointFourSecondsOnTheServerClock) {
    // The size of the clip being played tells which picture is really shown, independently of the
    // state name: about 80 wide when raised, about 100 when reflecting.
    auto width = [](const ShieldObject& s) { return s.getPlayer()->getSize().first; };
    auto shield = std::make_shared<ShieldObject>(frame.get(), seaMovie(), "Loc.bg_bottom.player_shield_1");
    EXPECT_EQ(shield->getState(), "empty");
    EXPECT_FALSE(shield->isOn());
    shield->activate();
    EXPECT_NEAR(width(*shield), 80.f, 1.f);
    shield->reflect(false);
    EXPECT_EQ(shield->getState(), "reflect");
    EXPECT_NEAR(width(*shield), 100.f, 1.f);
    // The clock is now, not the argument of update. At 1.3 seconds a step of 1.0 must not end the
    // reflection, although 1.3 + 1.0 exceeds 1.4; at 1.41 a step of 0 must end it.
    now += 1.3;
    shield->update(1.f);
    EXPECT_EQ(shield->getState(), "reflect");
    now += 0.11;
    shield->update(0.f);
    EXPECT_EQ(shield->getState(), "active");
    EXPECT_TRUE(shield->isOn());
    EXPECT_NEAR(width(*shield), 80.f, 1.f);

    // Lowered, or asked to stay: the shield keeps showing "reflect".
    shield->reflect(true);
    now += 5;
    shield->update(0.f);
    EXPECT_EQ(shield->getState(), "reflect");
    // On a lowered shield reflect changes the picture but starts no timer. The state therefore
    // reads "reflect" while isReflecting is false, and the two must not be used for one another.
    shield->deactivate();
    shield->reflect(false);
    now += 5;
    shield->update(0.f);
    EXPECT_EQ(shield->getState(), "reflect");
    EXPECT_FALSE(shield->isReflecting());
}

TEST_F(SeaFightObjectsTest, ButtonsPostTheirIndexWithTheirIntegerWorldPosition) {
    struct Row {
        int kind;
        const char* path;
        int id;
        int event;
        const char* key;
        SeaPoint at;
    };
    // Both kinds follow one pattern: the event id and the name of the index parameter differ by
    // kind, while the position parameters are the same.
    const Row rows[] = {
        {ButtonSeaFightObject::kShieldButton, "Loc.bg.player_shield_button_2", 2, BusEvent::kSeaShieldClicked,
         "shieldId", seaShieldButtonPosition(2)},
        {ButtonSeaFightObject::kTarget, "Loc.bg_bottom.target_3", 3, BusEvent::kSeaTargetClicked, "targetId",
         seaTargetPosition(3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        recorder->events.clear();
        auto button = std::make_shared<ButtonSeaFightObject>(row.kind, frame.get(), seaMovie(), row.id, row.path,
                                                             row.kind == 1, cocos2d::CCPoint(0, 0));
        ASSERT_NE(button->getSelectable(), nullptr);
        EXPECT_TRUE(button->getSelectable()->isCircle());
        EXPECT_FALSE(button->handleTouch(cocos2d::CCPoint(-900, -900)));
        // The circle's centre is taken from the selectable itself, so it is already in the space
        // handleTouch expects.
        ASSERT_TRUE(button->handleTouch(button->getSelectable()->getCentre()));
        const auto posted = events(row.event);
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(boost::any_cast<int>(posted[0].at(row.key)), row.id);
        // The frame lies at (10, 20): the button's (x, -y) moves with it.
        EXPECT_EQ(boost::any_cast<int>(posted[0].at("x")), row.at.x + 10);
        // For example, a movie y of 50 gives -50 + 20 = -30 in the world.
        EXPECT_EQ(boost::any_cast<int>(posted[0].at("y")), -row.at.y + 20);
    }
    auto wheelMovie = define(swfSeaWheelMovie(), "swf/ships/wheel.swf");
    // The wheel has a movie of its own and is placed by the point passed in, whose y is negated
    // like the movie positions: 600 becomes -600.
    auto wheel = std::make_shared<ButtonSeaFightObject>(ButtonSeaFightObject::kWheelButton, frame.get(), wheelMovie,
                                                        0, "object.selector", false, cocos2d::CCPoint(80, 600));
    EXPECT_EQ(wheel->getPosition().x, 80.f);
    EXPECT_EQ(wheel->getPosition().y, -600.f);
    recorder->events.clear();
    // The wheel takes the touch, so nothing beneath it should, but it posts no event of its own.
    EXPECT_TRUE(wheel->handleTouch(wheel->getSelectable()->getCentre()));
    flushBus();
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(SeaFightObjectsTest, FollowIconShowsOnlyForActiveObjectsAndKeepsTheChosenPicture) {
    auto target = std::make_shared<ButtonSeaFightObject>(ButtonSeaFightObject::kTarget, frame.get(), seaMovie(), 1,
                                                         "Loc.bg_bottom.target_1", false, cocos2d::CCPoint(0, 0));
    target->setIconKind("Gun");
    EXPECT_EQ(target->getIconImage(), "static/data/gui/follow/seaGunIcon.png");
    EXPECT_EQ(target->getIcon()->getParent(), frame.get());
    target->setShown(false);
    EXPECT_FALSE(target->isVisible());
    target->setShown(true);
    EXPECT_FALSE(target->getIcon()->isVisible());  // not active
    target->setActive(true);
    // The icon needs an object that is both active and shown. Hiding takes the icon away, and
    // showing again brings it back without another setActive.
    target->setShown(false);
    EXPECT_FALSE(target->getIcon()->isVisible());
    target->setShown(true);
    EXPECT_TRUE(target->getIcon()->isVisible());
    EXPECT_TRUE(target->getIcon()->isInteractive());
    EXPECT_TRUE(target->getIcon()->isAnimating());

    auto other = std::make_shared<ButtonSeaFightObject>(ButtonSeaFightObject::kTarget, frame.get(), seaMovie(), 2,
                                                        "Loc.bg_bottom.target_2", false, cocos2d::CCPoint(0, 0));
    other->setIconKind("Gun");
    // A recommendation changes the picture at once but does not override the activity rule, so the
    // icon stays hidden until setActive.
    other->showRecommendation();
    EXPECT_EQ(other->getIconImage(), "static/data/gui/follow/seaRecommentIcon.png");
    EXPECT_FALSE(other->getIcon()->isVisible());
    other->setActive(true);
    EXPECT_TRUE(other->getIcon()->isVisible());
    // Activation must not put the gun picture back over the recommendation. Clearing the mark
    // restores the kind chosen earlier, so that kind has to be remembered meanwhile.
    EXPECT_EQ(other->getIconImage(), "static/data/gui/follow/seaRecommentIcon.png");
    other->clearRecommendation();
    EXPECT_EQ(other->getIconImage(), "static/data/gui/follow/seaGunIcon.png");

    // An object's icon leaves the frame with it.
    const auto children = frame->getChildren().size();
    other.reset();
    EXPECT_EQ(frame->getChildren().size(), children - 1);
}

TEST_F(SeaFightObjectsTest, GunsAndSimpleObjectsShowTheirStates) {
    auto enemyGun =
        std::make_shared<SimpleSeaFightObject>(frame.get(), seaMovie(), "Loc.bg_bottom.enemy_gun_2", "idle");
    const auto at = seaEnemyGunPosition(2);
    EXPECT_EQ(enemyGun->getPosition().x, at.x);
    EXPECT_EQ(enemyGun->getPosition().y, -at.y);
    ASSERT_NE(enemyGun->getSelectable(), nullptr);
    EXPECT_TRUE(enemyGun->handleTouch(enemyGun->getSelectable()->getCentre()));
    // The gun was built in "idle" and must read "impact_1" after the touch, played with a loop
    // value of 0.
    EXPECT_EQ(enemyGun->getState(), "impact_1");
    EXPECT_EQ(enemyGun->getPlayer()->getLoop(), 0);
    // The second argument asks for looping, which the player reports as 1.
    enemyGun->setState("active", true);
    EXPECT_EQ(enemyGun->getPlayer()->getLoop(), 1);

    auto gun = std::make_shared<PlayerGunObject>(frame.get(), seaMovie(), 1);
    ASSERT_NE(gun->getUpper(), nullptr);
    ASSERT_NE(gun->getLower(), nullptr);
    EXPECT_EQ(gun->getLower()->getPosition().x, seaLowerGunPosition(1).x);
    EXPECT_EQ(gun->getLower()->getPosition().y, -seaLowerGunPosition(1).y);
    // A player's gun is two objects, and a state set on the whole is handed on to the upper one. A
    // touch on the upper part counts as a touch on the gun.
    gun->setState("undershot_1", false);
    EXPECT_EQ(gun->getState(), "undershot_1");
    EXPECT_EQ(gun->getUpper()->getState(), "undershot_1");
    EXPECT_TRUE(gun->handleTouch(gun->getUpper()->getSelectable()->getCentre()));

    // A clip the movie lacks: an empty object that takes no click.
    auto missing = std::make_shared<SimpleSeaFightObject>(frame.get(), seaMovie(), "Loc.bg.none", "idle");
    EXPECT_EQ(missing->getPlayer(), nullptr);
    EXPECT_FALSE(missing->handleTouch(cocos2d::CCPoint(0, 0)));
    // The state's name is stored even with no clip to play it, so getState says nothing about
    // whether a player exists.
    missing->setState("active", false);
    EXPECT_EQ(missing->getState(), "active");
}

}  // namespace
