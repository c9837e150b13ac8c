// The steering control: the two buttons' states and the steering event, a click on neither, the
// turn closing the control, the wheel button switched off or gone, and a movie without the clip.
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf_character.h"
#include "modules/sea/SeaFightObjects.h"
#include "modules/sea/SelectableObject.h"
#include "modules/sea/ShipControl.h"
#include "modules/sea/tests/SeaTestSupport.h"

namespace {

// Works the steering control by touch points and reads the result from the buttons' states in the
// movie, the posted turn events and the control's visibility. The fixture builds the control from
// the sea movie and hands it a wheel button made from a movie of its own. Touches go to the
// centres of the hit areas, so the cases hold no fixed coordinates for the buttons. A state of 0
// is up and 1 is pressed; -1 stands for a missing player or a character that is no button, so it
// cannot pass for either.
int buttonState(const std::shared_ptr<TSWFPlayer>& player) {
    gameswf::character* ch = player ? player->getAnimation()->getCharacter() : nullptr;
    gameswf::button_character_instance* button = ch ? ch->cast_to_button() : nullptr;
    return button ? button->get_state() : -1;
}

class ShipControlTest : public seatest::SeaTest {
protected:
    void SetUp() override {
        SeaTest::SetUp();
        wheelMovie = define(qm::devcontent::swfSeaWheelMovie(), "swf/ships/wheel.swf");
        wheelButton = std::make_shared<ButtonSeaFightObject>(ButtonSeaFightObject::kWheelButton, nullptr,
                                                             wheelMovie, 0, "object.selector", false,
                                                             cocos2d::CCPoint(80, 600));
        control = std::make_shared<ShipControl>(wheelButton);
        control->setup(seaMovie());
    }
    // Turn events wait in the bus queue, so they are flushed before the recorder is read. The list
    // keeps the order of the clicks: 1 is a turn to the left, -1 to the right.
    std::vector<int> ways() {
        flushBus();
        std::vector<int> out;
        for (const auto& params : recorder->of(BusEvent::kSeaTurnClicked))
            out.push_back(boost::any_cast<int>(params.at("way")));
        return out;
    }
    cocos2d::CCPoint leftPoint() const { return control->getLeftArea()->getCentre(); }
    cocos2d::CCPoint rightPoint() const { return control->getRightArea()->getCentre(); }

    std::shared_ptr<TSWFDefinition> wheelMovie;
    std::shared_ptr<ButtonSeaFightObject> wheelButton;
    std::shared_ptr<ShipControl> control;
};

TEST_F(ShipControlTest, SetupBuildsWheelAndButtonsOnceWithSeparateAreas) {
    ASSERT_NE(control->getWheel(), nullptr);
    ASSERT_NE(control->getLeftButton(), nullptr);
    ASSERT_NE(control->getRightButton(), nullptr);
    EXPECT_FALSE(control->getWheelArea()->isCircle());
    EXPECT_TRUE(control->getLeftArea()->isCircle());
    EXPECT_TRUE(control->getRightArea()->isCircle());
    // The buttons lie as far apart as in the control clip.
    EXPECT_NEAR(rightPoint().x - leftPoint().x,
                static_cast<float>(qm::devcontent::kSeaRightButtonOffset.x - qm::devcontent::kSeaLeftButtonOffset.x), 1.f);
    // A touch on one button must not count for the other as well.
    EXPECT_FALSE(control->getLeftArea()->hitTest(rightPoint()));
    const auto children = control->getChildren().size();
    const auto wheel = control->getWheel();
    // A second setup() must keep the same wheel and add no children, or the clips would lie on the
    // stage twice.
    control->setup(seaMovie());
    EXPECT_EQ(control->getWheel(), wheel);
    EXPECT_EQ(control->getChildren().size(), children);
}

TEST_F(ShipControlTest, LeftClickWhileRightIsPressedSwapsTheButtonsAndPostsLeft) {
    control->setVisible(true);
    ASSERT_TRUE(control->handleTouch(rightPoint()));
    EXPECT_EQ(buttonState(control->getRightButton()), 1);
    EXPECT_EQ(buttonState(control->getLeftButton()), 0);
    // No release comes between the two touches: pressing left has to lift the right button by
    // itself.
    ASSERT_TRUE(control->handleTouch(leftPoint()));
    EXPECT_EQ(buttonState(control->getLeftButton()), 1);
    EXPECT_EQ(buttonState(control->getRightButton()), 0);
    EXPECT_TRUE(control->isTurning());
    EXPECT_EQ(ways(), (std::vector<int>{-1, 1}));
    // The turn plays once.
    EXPECT_EQ(control->getWheel()->getLoop(), 0);
}

TEST_F(ShipControlTest, ClickOnNeitherButtonLeavesBothUpAndIsRefused) {
    control->setVisible(true);
    ASSERT_TRUE(control->handleTouch(rightPoint()));
    // Halfway between the buttons and 80 away in height from the left one's centre, well past the
    // 30 pixel radius of a circle area.
    const cocos2d::CCPoint between((leftPoint().x + rightPoint().x) / 2, leftPoint().y + 80);
    // The refused touch still has an effect: it lifts the right button, but it posts no event, so
    // the list below holds only the first click.
    EXPECT_FALSE(control->handleTouch(between));
    EXPECT_EQ(buttonState(control->getLeftButton()), 0);
    EXPECT_EQ(buttonState(control->getRightButton()), 0);
    EXPECT_EQ(ways(), (std::vector<int>{-1}));
}

TEST_F(ShipControlTest, ControlHidesOnceTheTurnHasPlayedOut) {
    control->setVisible(true);
    ASSERT_TRUE(control->handleTouch(leftPoint()));
    int frames = 0;
    // The limit of 40 frames ends the loop even if the control never hides; the check after it
    // then fails instead of the test hanging.
    while (control->isVisible() && frames < 40) {
        // The wheel moves on by one frame of 1/24 second before the control's update, which is
        // then able to see that the turn has ended.
        control->getWheel()->update(1.f / 24);
        control->visit();
        control->update(1.f / 24);
        ++frames;
    }
    EXPECT_FALSE(control->isVisible());
    EXPECT_FALSE(control->isTurning());
    EXPECT_GT(frames, 2);  // the turn takes its frames first
}

TEST_F(ShipControlTest, TurnSwitchesTheWheelButtonOffAndStillPostsWhenItIsGone) {
    // Switched on first, so that the inactive state checked below can only come from the touch.
    wheelButton->setActive(true);
    control->setVisible(true);
    ASSERT_TRUE(control->handleTouch(leftPoint()));
    EXPECT_FALSE(wheelButton->isActive());
    // With the fixture's button given up, a turn must still be accepted and posted. It also comes
    // while the first turn is running, which does not block it.
    wheelButton.reset();
    ASSERT_TRUE(control->handleTouch(rightPoint()));
    EXPECT_EQ(ways(), (std::vector<int>{1, -1}));
}

TEST_F(ShipControlTest, HideIfIdleAndHidingEndTheTurn) {
    control->setVisible(true);
    control->hideIfIdle();
    EXPECT_FALSE(control->isVisible());
    control->setVisible(true);
    ASSERT_TRUE(control->handleTouch(leftPoint()));
    control->hideIfIdle();
    EXPECT_TRUE(control->isVisible());  // turning: stays
    // Hiding by hand ends a turn at once, where hideIfIdle() leaves a turning control alone.
    control->setVisible(false);
    EXPECT_FALSE(control->isTurning());
}

TEST_F(ShipControlTest, MovieWithoutTheControlClipRefusesEveryTouch) {
    auto bare = std::make_shared<ShipControl>(nullptr);
    // The wheel button's movie lacks the control clip, so setup() leaves the wheel and the areas
    // null, and handleTouch() has to cope with that.
    bare->setup(wheelMovie);
    EXPECT_EQ(bare->getWheel(), nullptr);
    EXPECT_EQ(bare->getLeftArea(), nullptr);
    // The point comes from the fixture's complete control, where the same touch would press the
    // left button.
    EXPECT_FALSE(bare->handleTouch(leftPoint()));
    EXPECT_TRUE(ways().empty());
}

}  // namespace
