// The durability widget of the item card, the cell's tooltip and the repair window: its values in
// the bar, the labels and the text line, and its greyed bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/names/FontPaths.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/tests/ToolkitTestContext.h"
#include "gui/widgets/GUIProgressBar.h"
#include "world/widgets/GUIDurabilityWidget.h"

using qm::test::rgb;

namespace {

class DurabilityWidgetTest : public qm::test::ToolkitTest {};

TEST_F(DurabilityWidgetTest, DurabilityShowsValuesInTheBarTheLabelsAndTheTextLine) {
    auto widget = GUIDurabilityWidget::create("Состояние предмета", 300.f, Gui::getNormalFontPath(), false);
    EXPECT_EQ(widget->getWidth(), 300);
    ASSERT_TRUE(widget->getBar()->getFill());
    EXPECT_EQ(rgb(widget->getBar()->getFill()->getColor()), rgb(115, 134, 0));
    EXPECT_EQ(rgb(widget->getBar()->getBackground()->getColor()), rgb(216, 25, 25));
    EXPECT_EQ(widget->getTextView()->getText(), "Прочность: <b>0/0</b>");

    widget->setValues(30, 120);
    EXPECT_EQ(widget->getBar()->getPercent(), 25);
    EXPECT_EQ(widget->getMaxLabel()->getText(), "120");
    EXPECT_EQ(widget->getMinLabel()->getText(), "0");
    EXPECT_EQ(rgb(widget->getMinLabel()->getColor()), rgb(73, 51, 26));  // the "standart" text colour
    EXPECT_EQ(rgb(Gui::getStandartTextColor()), rgb(73, 51, 26));
    EXPECT_EQ(widget->getTextView()->getText(), "Прочность: <b>30/120</b>");
    // The maximum stays at the right end, the minimum at the left.
    EXPECT_EQ(widget->getMaxLabel()->getRight(), 300);
    EXPECT_EQ(widget->getMinLabel()->getLeft(), 0);

    // From the top: the title row, the bar, the text line.
    const auto& bar = *widget->getBar();
    EXPECT_GT(widget->getTitleLabel()->getParentFrame()->getBottom(), bar.getTop());
    EXPECT_LT(widget->getTextView()->getParentFrame()->getTop(), bar.getBottom());

    // No maximum: the bar keeps its percentage, the texts follow.
    widget->setValues(7, 0);
    EXPECT_EQ(widget->getBar()->getPercent(), 25);
    EXPECT_EQ(widget->getMaxLabel()->getText(), "0");
    EXPECT_EQ(widget->getTextView()->getText(), "Прочность: <b>7/0</b>");
    // Values far beyond the maximum fill the bar and do not overflow.
    widget->setValues(2000000000, 3);
    EXPECT_EQ(widget->getBar()->getPercent(), 100);
}

TEST_F(DurabilityWidgetTest, GreyedDurabilityDrawsBothTilesetsInGrey) {
    for (bool greyed : {false, true}) {
        auto widget = GUIDurabilityWidget::create("", 120.f, Gui::getNormalFontPath(), greyed);
        widget->setValues(50, 100);
        const auto& bar = *widget->getBar();
        render(*widget, widget->getWidth(), widget->getHeight());
        const int y = bar.getBottom() + bar.getHeight() / 2;
        for (int x : {bar.getLeft() + 20, bar.getLeft() + 100}) {
            const auto c = at(x, y);
            if (greyed) {
                EXPECT_EQ(c[0], c[1]) << x;
                EXPECT_EQ(c[1], c[2]) << x;
            } else {
                EXPECT_NE(c[0], c[2]) << x;
            }
        }
    }
}

}  // namespace
