// A category button of the location links bar: its look by state, the cooldown on the frame
// clock and the follow mark's pointer and blink.
#include <gtest/gtest.h>

#include <memory>

#include "gui/GUISprite.h"
#include "gui/Tileset.h"
#include "modules/location/GUIAreaLinksButton.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/ActionPointer.h"

namespace qm::test {
namespace {

class AreaLinksButtonTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        button = std::make_shared<GUIAreaLinksButton>("loc", "Переходы");
        button->init();
    }
    void TearDown() override {
        button.reset();
        LocationTest::TearDown();
    }
    cocos2d::ccColor3B tint() const { return button->getBackground()->getColor(); }

    std::shared_ptr<GUIAreaLinksButton> button;
};

TEST_F(AreaLinksButtonTest, TheFaceFollowsTheState) {
    ASSERT_TRUE(button->getBackground()) << "the test atlas holds the green button";
    // The button takes its height from the borders of its background picture, so the picture has
    // to be in the atlas first.
    EXPECT_EQ(button->getHeight(), button->getBackground()->getBordersHeight());
    struct Row {
        const char* name;
        bool interactive, selected;
        bool activeIcon;
        unsigned char tint;
    };
    // The last row is selected too, and still gets the inactive icon and the darker 128 rather
    // than 196: not being interactive wins over being selected.
    const Row rows[] = {
        {"normal", true, false, false, 255},
        {"selected", true, true, true, 196},
        {"not interactive", false, true, false, 128},
    };
    for (const Row& row : rows) {
        // Both flags are set for each row, so no row depends on the state the one before left.
        button->setInteractive(row.interactive);
        button->setSelected(row.selected);
        EXPECT_EQ(button->getActiveIcon()->isVisible(), row.activeIcon) << row.name;
        EXPECT_EQ(button->getInactiveIcon()->isVisible(), !row.activeIcon) << row.name;
        EXPECT_EQ(tint().r, row.tint) << row.name;
    }
}

TEST_F(AreaLinksButtonTest, ACooldownGreysTheButtonForItsSecondsOfFrames) {
    button->setCooldown(3.0);
    EXPECT_FALSE(button->isInteractive());
    EXPECT_EQ(tint().r, 128);
    // Five frames of 0.5 s make 2.5 s of the 3; the sixth reaches 3.0 exactly, since halves add up
    // without rounding error, and the button is released on that very frame.
    for (int i = 0; i < 5; ++i) button->update(0.5f);
    EXPECT_FALSE(button->isInteractive()) << "2.5 s";
    button->update(0.5f);
    EXPECT_TRUE(button->isInteractive());
    EXPECT_EQ(button->getCooldown(), 0.0);
    EXPECT_EQ(tint().r, 255);
    button->setCooldown(0.0);
    EXPECT_TRUE(button->isInteractive()) << "no wait";
}

TEST_F(AreaLinksButtonTest, AMarkShowsThePointerAndBlinksTheInactiveIcon) {
    button->setMark("static/data/gui/follow/moveActionIcon.png");
    EXPECT_TRUE(button->getPointer()->isVisible());
    EXPECT_TRUE(button->getPointer()->isAnimating());
    button->update(0.5f);
    // Half a second into the one-second fade: 255 - 205 * 0.5 = 152.5, cut to 152.
    EXPECT_EQ(button->getInactiveIcon()->getOpacity(), 152) << "from 255 toward 50";
    button->update(0.5f);
    EXPECT_EQ(button->getInactiveIcon()->getOpacity(), 50);
    // Rising again from 50: 50 + 205 * 0.75 = 203.75, cut to 203.
    button->update(0.75f);  // past the period by 0.75 s: on the way back up, truncated
    EXPECT_EQ(button->getInactiveIcon()->getOpacity(), 203);
    // Selected: no pointer; cleared: the icon is whole again.
    button->setSelected(true);
    // The pointer is stopped as well as hidden, so it does not go on animating unseen.
    EXPECT_FALSE(button->getPointer()->isVisible());
    EXPECT_FALSE(button->getPointer()->isAnimating());
    button->setSelected(false);
    button->setMark("");
    EXPECT_EQ(button->getInactiveIcon()->getOpacity(), 255);
    EXPECT_FALSE(button->getPointer()->isVisible());
}

}  // namespace
}  // namespace qm::test
