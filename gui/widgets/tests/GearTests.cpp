// The loading gear: its angle over time, the states in which it stands still, and the turn as
// drawn.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gui/GUISprite.h"
#include "gui/tests/ToolkitTestContext.h"
#include "gui/widgets/GUISimpleGear.h"

using qm::test::rgb;
using qm::test::ToolkitTest;

namespace {

// The flat colours of the generated atlas: the back picture's halves and the hub.
const auto kBackLeftColour = rgb(200, 40, 40);
const auto kBackRightColour = rgb(40, 40, 200);
const auto kHubColour = rgb(40, 200, 40);

using GearTest = ToolkitTest;

// Feeds the time in updates of at most step seconds, the last taking the rest: 1.25 s gives 0.5,
// 0.5 and 0.25. The 1e-6 limit keeps a rounding remainder from adding one more tiny update. The
// step must be positive, or the loop does not end.
void runGear(GUISimpleGear& gear, float seconds, float step = 0.5f) {
    for (float left = seconds; left > 1e-6f; left -= step) gear.update(left < step ? left : step);
}

TEST_F(GearTest, TurnsAtItsSpeedAndWrapsPastAFullTurn) {
    auto gear = GUISimpleGear::create(180.f);
    runGear(*gear, 1.f);
    EXPECT_FLOAT_EQ(gear->getAngle(), 180.f);
    EXPECT_FLOAT_EQ(gear->getBackSprite()->getRotation(), 180.f);
    // In all 2.5 s at 180 degrees a second make 450, which wraps to 90; the hub's sprite stays at
    // 0 throughout.
    runGear(*gear, 1.5f);
    EXPECT_FLOAT_EQ(gear->getAngle(), 90.f);
    EXPECT_FLOAT_EQ(gear->getBackSprite()->getRotation(), 90.f);
    EXPECT_FLOAT_EQ(gear->getCenterSprite()->getRotation(), 0.f);
}

TEST_F(GearTest, StandsStillWhileNotInteractiveInvisibleOrHiddenAndResumes) {
    struct Case {
        const char* state;
        // True puts the gear into the state in which it stands still and false takes it out, hence
        // the negations for interactive and visible.
        std::function<void(GUISimpleGear&, bool)> set;
    };
    const Case cases[] = {
        {"non-interactive", [](GUISimpleGear& g, bool on) { g.setInteractive(!on); }},
        {"invisible", [](GUISimpleGear& g, bool on) { g.setVisible(!on); }},
        {"hidden in place", [](GUISimpleGear& g, bool on) { g.setHidden(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto gear = GUISimpleGear::create(180.f);
        runGear(*gear, 0.25f);
        c.set(*gear, true);
        runGear(*gear, 1.f);
        // Only the first 0.25 s has counted, 45 degrees. The last 0.25 s adds another 45, so the
        // second spent standing is not caught up, which would give 270.
        EXPECT_FLOAT_EQ(gear->getAngle(), 45.f);
        c.set(*gear, false);
        runGear(*gear, 0.25f);
        EXPECT_FLOAT_EQ(gear->getAngle(), 90.f);
        EXPECT_FLOAT_EQ(gear->getBackSprite()->getRotation(), 90.f);
    }
}

TEST_F(GearTest, DrawsTheHubOverTheBackAndTurnsClockwise) {
    auto gear = GUISimpleGear::create(180.f);
    const int w = gear->getWidth();
    const int h = gear->getHeight();
    // The samples lie at the centre and 2 px inside the edges, so the picture needs room to keep
    // them apart.
    ASSERT_GE(w, 12);
    render(*gear, w, h);
    EXPECT_EQ(at(w / 2, h / 2), kHubColour);
    EXPECT_EQ(at(2, h / 2), kBackLeftColour);
    EXPECT_EQ(at(w - 3, h / 2), kBackRightColour);

    runGear(*gear, 0.5f);
    render(*gear, w, h);
    EXPECT_EQ(at(w / 2, h / 2), kHubColour);
    EXPECT_EQ(at(w / 2, h - 3), kBackLeftColour);  // a quarter clockwise: the left half is on top
    EXPECT_EQ(at(w / 2, 2), kBackRightColour);
}

}  // namespace
