// The battle button: the faces of the normal, waiting and sea-journey states, the blink on a fake
// frame clock, the captions, the hint lines and the tint.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/director/tests/DirectorTestContext.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "modules/main_screen/GUIBattleButton.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Puts the battle button through its modes and checks which of its faces show, reading them as one
// short string of letters. Two inputs decide the face: the journey mode with the wait, set on the
// button, and the number of detected ships, kept in the shared world's dock. Because the dock
// outlives a test, the fixture empties it before and after each one. Time passes only through the
// steps handed to the button, so the blink is exact.
class BattleButtonTest : public qm::test::DirectorTestContext {
protected:
    // The scale, the atlas and the empty dock come before the button is created, so that its init
    // already finds them.
    void SetUp() override {
        DirectorTestContext::SetUp();
        resetScreenScaleFactor();  // the scale of this window, not of an earlier test's
        ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
        setDetectedShips(0);
        button = std::make_shared<GUIBattleButton>();
        button->init();
    }
    // The button is released while the world and the director of the base fixture are still up.
    void TearDown() override {
        button.reset();
        setDetectedShips(0);
        resetScreenScaleFactor();
        DirectorTestContext::TearDown();
    }
    // Replaces the whole map with ships numbered 1 to count, so 0 clears it. The dock is reached
    // through a const reference and the button is not told: a test sets the ships first and then
    // switches the journey mode.
    static void setDetectedShips(int count) {
        std::map<int, ShipDetectedVO> ships;
        for (int id = 1; id <= count; ++id) ships[id].setId(id);
        auto& dock = const_cast<DockVO&>(World::getInstance()->getUserVO()->getDock());
        dock.setDetectedShips(ships);
    }
    /// The faces that show, as letters: B battle, W wait, F flash, D dice, d dice wait, a dice
    /// wait active; a '+' after W/F/d/a when the waiting column shows, an 'H' when its hint does.
    std::string faces() const {
        std::string out;
        if (button->getBattleFrame()->isVisible()) out += 'B';
        if (button->getDiceFrame()->isVisible()) out += 'D';
        // Faces inside the waiting column count only while the column itself shows, whatever their
        // own flags say. For example, "+HW" is the column with its hint and the wait face.
        if (button->getWaitingFrame()->isVisible()) {
            out += '+';
            if (button->getHintFrame()->isVisible()) out += 'H';
            if (button->getWaitFrame()->isVisible()) out += 'W';
            if (button->getFlashFrame()->isVisible()) out += 'F';
            if (button->getDiceWaitFrame()->isVisible()) out += 'd';
            if (button->getDiceWaitActiveFrame()->isVisible()) out += 'a';
        }
        return out;
    }

    std::shared_ptr<GUIBattleButton> button;
};

TEST_F(BattleButtonTest, WaitingInNormalModeBlinksEveryHalfSecondOnTheFakeClock) {
    button->setJourneyMode(false);
    EXPECT_EQ(faces(), "B");
    EXPECT_EQ(button->getBattleCaption()->getText(), "Сражения");
    button->startWaiting();
    EXPECT_EQ(faces(), "+HW");
    EXPECT_EQ(button->getWaitCaption()->getText(), "Ожидание");
    // The face flips once half a second has gathered: 0.3 + 0.2 flips to F, 0.25 + 0.25 back to W,
    // 0.5 to F again. The last step of 1.3 holds more than two half seconds and still flips once,
    // to W.
    const struct {
        float dt;
        const char* faces;
    } steps[] = {{0.3f, "+HW"},  {0.2f, "+HF"}, {0.25f, "+HF"},
                 {0.25f, "+HW"}, {0.5f, "+HF"}, {1.3f, "+HW"}};  // one long frame flips only once
    for (const auto& step : steps) {
        button->update(step.dt);
        EXPECT_EQ(faces(), step.faces) << "after a step of " << step.dt;
    }
    button->stopWaiting();
    EXPECT_EQ(faces(), "B");
    // Longer than a blink period, so a timer left running would show here.
    button->update(0.6f);
    EXPECT_EQ(faces(), "B") << "no blink without the wait";
}

TEST_F(BattleButtonTest, JourneyWithShipsShowsTheShipFaceAndClearsTheWait) {
    button->setJourneyMode(false);
    button->startWaiting();
    setDetectedShips(3);
    button->setJourneyMode(true);
    // The waiting column also carries the ship face, so the '+' in the next check does not mean
    // that the button is waiting. The hint is gone with the wait.
    EXPECT_FALSE(button->isWaiting());
    EXPECT_EQ(faces(), "+F");
    std::string caption = button->getFlashCaption()->getText();
    std::replace(caption.begin(), caption.end(), '\n', ' ');  // the label wraps its lines
    EXPECT_EQ(caption, "Атаковать корабли 3");
    button->stopWaiting();
    EXPECT_EQ(faces(), "+F") << "stopping leaves the ship face";
    button->setJourneyMode(false);
    EXPECT_EQ(faces(), "B");
    EXPECT_EQ(button->getBattleCaption()->getText(), "Сражения");
    // After the journey with ships a new wait shows the hint again.
    button->startWaiting();
    EXPECT_EQ(faces(), "+HW");
}

// With no ships detected, entering the journey keeps the wait and only swaps its pictures: the
// blink now alternates d and a, with the hint staying. Ending the wait leaves the plain dice face,
// since the journey goes on.
TEST_F(BattleButtonTest, JourneyWithoutShipsKeepsWaitingOnTheDiceFaces) {
    button->setJourneyMode(false);
    button->startWaiting();
    button->setJourneyMode(true);
    EXPECT_TRUE(button->isWaiting());
    EXPECT_EQ(faces(), "+Hd");
    button->update(0.5f);
    EXPECT_EQ(faces(), "+Ha");
    button->update(0.5f);
    EXPECT_EQ(faces(), "+Hd");
    button->stopWaiting();
    EXPECT_EQ(faces(), "D");
}

TEST_F(BattleButtonTest, TintFollowsPressHoverAndAvailability) {
    const struct {
        bool pressed, hovered, interactive;
        cocos2d::ccColor3B base;
        int expected;
    } rows[] = {{false, false, true, {255, 255, 255}, 255}, {true, false, true, {255, 255, 255}, 164},
                {false, true, true, {255, 255, 255}, 192},  {true, false, false, {255, 255, 255}, 128},
                {false, false, true, {128, 128, 128}, 128}, {true, true, true, {128, 128, 128}, 164}};
    for (const auto& row : rows) {
        // The button is brought to the neutral state before the base colour is set, so nothing of
        // the previous row takes part in this one.
        button->setPressed(false);
        button->setHovered(false);
        button->setInteractive(true);
        button->setColor(row.base);
        button->setHovered(row.hovered);
        button->setPressed(row.pressed);
        button->setInteractive(row.interactive);
        for (const auto& sprite : {button->getFightSprite()}) {
            EXPECT_EQ(sprite->getColor().r, row.expected)
                << row.pressed << row.hovered << row.interactive << int(row.base.r);
        }
    }
}

// The second line is given an empty text from the start and the first one is emptied after being
// shown; both end up hidden.
TEST_F(BattleButtonTest, EmptyHintLineHidesIt) {
    button->setHintLine1("Бой через 10 с");
    button->setHintLine2("");
    EXPECT_TRUE(button->getHintLine1()->isVisible());
    EXPECT_FALSE(button->getHintLine2()->isVisible());
    button->setHintLine1("");
    EXPECT_FALSE(button->getHintLine1()->isVisible());
}

}  // namespace
