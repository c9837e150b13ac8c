// The rising gain symbol: its text and colour, the fixed step rate with the dropped remainder,
// the opacity and height tables (its plate fading with it), and its end.

#include <gtest/gtest.h>

#include <memory>

#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/fight/scene/FlightSymbolSmall.h"
#include "tests/support/world/MainScreenToolkitTest.h"

namespace qm::test {
namespace {

using FlightSymbolTest = MainScreenToolkitTest;

TEST_F(FlightSymbolTest, TheTextIsPlusTheValueInTheColourOfTheFlag) {
    struct Case {
        int value;
        bool red;
        const char* text;
        const char* colour;
    };
    for (const Case& c : {Case{12, true, "+12", "red"}, Case{0, false, "+0", "blue"}, Case{-5, false, "+-5", "blue"}}) {
        const auto symbol = FlightSymbolSmall::create(c.value, c.red);
        EXPECT_EQ(symbol->getLabel()->getStoredText(), c.text);
        EXPECT_EQ(rgb(symbol->getLabel()->getColor()), rgb(Gui::getNamedColor(c.colour))) << c.text;
        EXPECT_EQ(symbol->isRed(), c.red);
        EXPECT_FALSE(symbol->isShown());
        EXPECT_GT(symbol->getWidth(), 0) << "the frame takes the label's size";
        symbol->setShown(true);
        EXPECT_TRUE(symbol->isShown());
    }
}

TEST_F(FlightSymbolTest, StepsFallOnFrameBoundariesAlongTheTables) {
    const auto symbol = FlightSymbolSmall::create(7, true);
    symbol->setPosition(33, 0, 0);
    const float dt = 1.f / 60.f;
    // The first update applies step 1 at once; then a step every third frame of 1/60 s.
    symbol->update(dt);
    EXPECT_EQ(symbol->getStep(), 1);
    EXPECT_NEAR(symbol->getTimer(), 0.03846f, 1e-5);
    symbol->update(dt);
    EXPECT_NEAR(symbol->getTimer(), 0.02179f, 1e-5);
    symbol->update(dt);
    EXPECT_NEAR(symbol->getTimer(), 0.00513f, 1e-5);
    EXPECT_EQ(symbol->getStep(), 1);
    symbol->update(dt);
    EXPECT_EQ(symbol->getStep(), 2);
    EXPECT_NEAR(symbol->getTimer(), 0.03846f, 1e-5) << "the remainder is dropped";

    struct Expect {
        int step, opacity, y;
    };
    const Expect expected[] = {{1, 89, 8},    {2, 160, 15},  {5, 255, 24}, {6, 255, 24},
                               {7, 255, 24}, {27, 160, 41}, {41, 0, 70}};
    auto fresh = FlightSymbolSmall::create(7, false);
    fresh->setPosition(33, 0, 0);
    int checked = 0;
    for (int step = 1; step <= 41; ++step) {
        fresh->update(FlightSymbolSmall::kStepTime);
        ASSERT_EQ(fresh->getStep(), step);
        for (const Expect& e : expected) {
            if (e.step != step) continue;
            EXPECT_EQ(fresh->getLabel()->getOpacity(), e.opacity) << step;
            // Its dark plate fades with it: no dark box left once the figure is gone.
            const auto* plate = dynamic_cast<const Tileset*>(fresh->getDecoration(0).get());
            ASSERT_TRUE(plate);
            EXPECT_EQ(plate->getOpacity(), e.opacity) << step;
            EXPECT_EQ(fresh->getY(), e.y) << step;
            EXPECT_EQ(fresh->getX(), 33) << "x stays";
            ++checked;
        }
        EXPECT_FALSE(fresh->isFinished());
    }
    EXPECT_EQ(checked, 7);
    // One more due step finishes it; it then stays where it is.
    fresh->update(FlightSymbolSmall::kStepTime);
    EXPECT_TRUE(fresh->isFinished());
    fresh->update(1.f);
    EXPECT_EQ(fresh->getStep(), 42);
    EXPECT_EQ(fresh->getY(), 70);
    EXPECT_EQ(fresh->getLabel()->getOpacity(), 0);
}

}  // namespace
}  // namespace qm::test
