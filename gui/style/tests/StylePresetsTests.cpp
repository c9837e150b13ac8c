// The shared widget looks: the tab caption button's tint, the h44 green button's faces, the
// gradient caption button, the yellow check box with its callback, the format helper's error
// rule and the font path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "gui/ButtonTemplates.h"
#include "gui/CheckBox.h"
#include "gui/FontDescriptor.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/style/StylePresets.h"
#include "gui/tests/ToolkitTestContext.h"

using cocos2d::ccColor3B;
using qm::test::rgb;

namespace {

// Adds nothing to its base: render(), at() and the rest of the set-up come from ToolkitTest.
class StylePresetsTest : public qm::test::ToolkitTest {};

TEST_F(StylePresetsTest, FormatStringReturnsTheFormatOnAnyError) {
    // Two placeholders but one argument: the text comes back untouched, not half filled as "один и
    // %s".
    EXPECT_EQ(formatString("%s и %s", std::string("один")), "%s и %s");
    // The opposite mismatch, one argument too many, is an error as well.
    EXPECT_EQ(formatString("%s", std::string("a"), std::string("b")), "%s");
    EXPECT_EQ(formatString("Вас поразили порчей \"%s\"", std::string("Гниль")), "Вас поразили порчей \"Гниль\"");
}

TEST_F(StylePresetsTest, SharedAccessorsReturnOneObjectAndCopiesDoNot) {
    // Addresses are compared, because comparing the text would also pass for an accessor that
    // returns a new copy on each call.
    EXPECT_EQ(&Gui::getNormalGradientFontPath(), &Gui::getNormalGradientFontPath());
    EXPECT_EQ(Gui::getNormalGradientFontPath(), "static/data/font/normal_gradient.fnt");
    EXPECT_EQ(Gui::getFontDescriptor(Gui::getNormalGradientFontPath()).colour.b, 10);
    std::string copy = Gui::Default::getLightGreenShadowButtonTilesetH44();
    // If this changed the stored prefix, the next call would return it with the "x" at its end.
    copy += "x";
    EXPECT_EQ(Gui::Default::getLightGreenShadowButtonTilesetH44(),
              "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h44_");
}

TEST_F(StylePresetsTest, TheTabCaptionButtonTintsWhilePressedOrSelected) {
    int runs = 0;
    auto button = Gui::Default::createTabCaptionButton("Срок", [&runs] { ++runs; });
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getWidth(), Gui::Units::S(300.f));
    EXPECT_EQ(button->getPaddingLeft(), Gui::Units::S(20.f));
    const auto& label = button->getLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getFontPath(), Gui::getNormalBoldFontPath());
    const ccColor3B standart = Gui::getNamedColor("standart");
    // Computed per channel with integer division, so fractions are cut: a channel of 255 becomes
    // 191 and one of 100 becomes 74.
    const auto tinted = rgb(standart.r * 191 / 255, standart.g * 191 / 255, standart.b * 191 / 255);
    EXPECT_EQ(rgb(label->getColor()), rgb(standart));
    button->setPressed(true);
    EXPECT_EQ(rgb(label->getColor()), tinted);
    button->setPressed(false);
    EXPECT_EQ(rgb(label->getColor()), rgb(standart));
    button->setSelected(true);
    EXPECT_EQ(rgb(label->getColor()), tinted);
    // A press and release on a selected button must not clear the tint, since being selected is
    // enough to keep it.
    button->setPressed(true);
    button->setPressed(false);
    EXPECT_EQ(rgb(label->getColor()), tinted);
    // Calls the handler directly with the button as the sender, so no queued event has to be
    // delivered before runs is checked.
    button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(runs, 1);
}

TEST_F(StylePresetsTest, TheH44ButtonsShowTheirFacesAndTheLightYellowOneFitsItsCaption) {
    auto green = Gui::Default::createGreenTextButtonH44("Согласиться");
    ASSERT_TRUE(green);
    green->setPosition(0, 0, 0x24);
    render(*green, 128, 128);
    // Sampled 2 pixels from the edge, where the face is seen and not the caption.
    EXPECT_EQ(at(green->getWidth() / 2, 2), rgb(140, 210, 140));  // the generated light green h44 face
    green->setPressed(true);
    // setPressed() changes the widget, not the picture already drawn, so at() needs a new render
    // to see the other face.
    render(*green, 128, 128);
    EXPECT_EQ(at(green->getWidth() / 2, 2), rgb(110, 190, 110));  // the green-green pressed face

    auto yellow = Gui::Default::createLightYellowTextButton("Состав");
    ASSERT_TRUE(yellow && !yellow->getChildren().empty());
    // The caption's width plus one padding on each side: if S(20.f) is 20, a caption 90 wide makes
    // a button 130 wide.
    EXPECT_EQ(yellow->getWidth(), yellow->getChildren().front()->getWidth() + 2 * Gui::Units::S(20.f));
}

TEST_F(StylePresetsTest, TheGradientButtonRunsItsActionInTheSmallGradientFont) {
    int runs = 0;
    auto button = Gui::Default::createLightGreenGradientActionButton("Вперёд", [&runs] { ++runs; });
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getLabel()->getFontPath(), Gui::getSmallGradientFontPath());
    // No CJK system language here: the gradient glyphs are drawn in "title" on the light green face.
    EXPECT_EQ(rgb(button->getTextColour()), rgb(Gui::getNamedColor("title")));
    // Checked apart from getTextColour(), as the button keeps a text colour besides the one its
    // label is drawn in.
    EXPECT_EQ(rgb(button->getLabel()->getColor()), rgb(Gui::getNamedColor("title")));
    EXPECT_EQ(button->getPaddingRight(), Gui::Units::S(20.f));
    button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(runs, 1);
}

TEST_F(StylePresetsTest, TheYellowCheckBoxReportsEveryChange) {
    std::vector<bool> seen;
    auto box = Gui::Default::createYellowCheckBoxWithAction("Валюта", [&seen](bool on) { seen.push_back(on); });
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isChecked());
    // Drops what the box reported while it was created, so that only the two changes below are
    // compared.
    seen.clear();
    box->setChecked(true);
    box->setChecked(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
