/*
 * Checks a filled rectangle by the pixels it leaves on white, its button form also by its reported
 * opacity and the clicks that run its action, and a fly panel by its size, arrow and parent links.
 * The drawing tests share a fixture helper that builds a new scene and renders it, after which
 * at() reads the picture. A changed size or opacity therefore needs another draw before its pixels
 * are read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gui/GUISprite.h"
#include "gui/widgets/GUIFilledRect.h"
#include "gui/widgets/GUIFlyPanel.h"
#include "gui/widgets/tests/WidgetTestSupport.h"

using qm::test::rgb;

namespace {

using RectButton = Gui::Button::ActionAdapter::Widget<GUIFilledRect>;

class FilledRectTest : public qm::test::WidgetTest {
protected:
    /// Draws the rectangle over a white 20 x 20 background.
    void drawOverWhite(const std::shared_ptr<GUIWidget>& rect) {
        auto scene = GUIFrame::create(20, 20);
        scene->addChild(solid({255, 255, 255}, 20, 20), 0.f, 0);
        scene->addChild(rect, 1.f, 0);
        render(*scene, 20, 20);
    }
};

TEST_F(FilledRectTest, PaintsItsColourAtItsOpacity) {
    struct Case {
        int width, height;
        std::uint8_t opacity;
        std::array<int, 3> inside;
    };
    // Over white a channel becomes colour * a + 255 * (1 - a): at opacity 128 red gives about 100
    // + 127 = 227, green and blue 127. Zero opacity and zero size must both leave the white
    // untouched.
    const Case cases[] = {
        {10, 10, 255, {200, 0, 0}},
        {10, 10, 128, {227, 127, 127}},
        {10, 10, 0, {255, 255, 255}},
        {0, 0, 255, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        auto rect = GUIFilledRect::create({200, 0, 0}, c.opacity);
        rect->setSize(c.width, c.height);
        drawOverWhite(rect);
        const auto pixel = at(2, 2);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(pixel[i], c.inside[i], 2) << int(c.opacity) << " channel " << i;
        EXPECT_EQ(at(15, 15), rgb(255, 255, 255)) << "outside the rectangle";
    }
}

TEST_F(FilledRectTest, ButtonKeepsTheLowByteOfItsOpacityAndRunsItsAction) {
    // 448 is 256 + 192, so the low byte is 192.
    auto button = RectButton::create(nullptr, {0, 0, 200}, 448);
    EXPECT_EQ(button->getOpacity(), 192);
    EXPECT_EQ(button->getTarget(), button.get());
    EXPECT_EQ(RectButton::create(nullptr, {0, 0, 0}, 128)->getOpacity(), 128);

    button->setSize(10, 10);
    send(*button, GUIWidget::kUiClicked);  // an empty action ignores the click
    int runs = 0;
    button->setAction([&runs] { ++runs; });
    send(*button, GUIWidget::kUiClicked);
    send(*button, GUIWidget::kUiClicked);
    send(*button, GUIWidget::kUiReleased);
    EXPECT_EQ(runs, 2);

    // At 192 of 255 about 63 of the white shows through: red is 0 + 63, blue about 150 + 63.
    drawOverWhite(button);
    const auto pixel = at(2, 2);
    EXPECT_NEAR(pixel[0], 63, 3);
    EXPECT_NEAR(pixel[2], 213, 3);
}

using FlyPanelTest = qm::test::WidgetTest;

TEST_F(FlyPanelTest, FitsItsContentAndPutsTheArrowOnTheTopEdge) {
    auto panel = GUIFlyPanel::create();
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(panel->isVisible());
    auto content = solid({0, 200, 0}, 100, 40);
    panel->setContent(content);
    EXPECT_EQ(panel->getWidth(), 100 + 2 * S(8));
    EXPECT_EQ(panel->getHeight(), 40 + 2 * S(8));
    panel->open();
    EXPECT_TRUE(panel->isVisible());
    const auto& arrow = panel->getArrow();
    // The arrow reaches 3 px down into the panel from its top edge.
    EXPECT_EQ(arrow->getBottom(), panel->getHeight() - 3);
    EXPECT_EQ(arrow->getLeft() + arrow->getWidth() / 2, panel->getWidth() / 2);

    auto other = solid({0, 0, 200}, 30, 30);
    panel->setContent(other);
    // Replacing the content must detach the old widget; null detaches it without a successor.
    EXPECT_EQ(content->getParentFrame(), nullptr);
    EXPECT_EQ(other->getParentFrame(), panel.get());
    EXPECT_EQ(panel->getWidth(), 30 + 2 * S(8));
    panel->setContent(nullptr);
    EXPECT_EQ(other->getParentFrame(), nullptr);
}

}  // namespace
