/*
 * Draws option buttons and check boxes into a small picture and checks their state, size and pixel
 * colours. The fixture puts a widget on a white sheet, renders it and samples single points, which
 * are compared with a table of expected colours. Buttons are made through their list, which
 * chooses the first one added, so the tests start from a chosen first button. The check box tests
 * use the same fixture under an alias. A change of state shows in the samples after the widget is
 * drawn again, so each colour check follows its own draw.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "gui/CheckBox.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUICheckBox.h"
#include "gui/widgets/GUIOptionButton.h"
#include "gui/widgets/GUIOptionButtons.h"
#include "gui/widgets/tests/WidgetTestSupport.h"

using qm::test::rgb;

namespace {

// Expected colours as red, green and blue. The first five are button faces, each with the end of
// its tileset's name beside it; the last two are the check mark and the box of the icon check box.
// They must match the images the tests load, so a changed image needs its constant changed too.
constexpr std::array<int, 3> kYellow{230, 200, 60};          // btn_yellow_gradient_
constexpr std::array<int, 3> kGreen{120, 230, 120};          // btn_light_green_
constexpr std::array<int, 3> kLightYellow{230, 230, 150};    // btn_light_yellow_shadow_h34_
constexpr std::array<int, 3> kLightGreen{110, 190, 110};     // btn_light_green_pressed_h34_
constexpr std::array<int, 3> kYellowPressed{200, 200, 120};  // btn_light_yellow_pressed_h34_
constexpr std::array<int, 3> kTick{20, 200, 40};
constexpr std::array<int, 3> kBox{230, 210, 90};

class OptionButtonsTest : public qm::test::WidgetTest {
protected:
    /// Draws the widget over a white background of the size.
    void drawOverWhite(const std::shared_ptr<GUIWidget>& widget, int width, int height) {
        // The white sheet goes in at 0 and the widget at 1, so a half-transparent face blends with
        // a known white and its expected colour can be worked out.
        auto scene = GUIFrame::create(width, height);
        scene->addChild(solid({255, 255, 255}, width, height), 0.f, 0);
        scene->addChild(widget, 1.f, 0);
        render(*scene, width, height);
    }
    /// A point of the button's face clear of its centred title.
    std::array<int, 3> faceOf(const GUIWidget& button) const {
        // Two pixels in from the bottom left corner. The button's own position is used as a
        // picture coordinate, which holds only while everything above it sits at the scene's
        // origin.
        return at(button.getLeft() + 2, button.getBottom() + 2);
    }

    static void expectNear(const std::array<int, 3>& actual, const std::array<int, 3>& expected,
                           const std::string& what, int tolerance = 3) {
        // Compares channel by channel, so a failure names the sample and the channel that is off.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " channel " << i;
    }
    // Darkens a colour by numerator / 255 with truncating integer division. With 192, the yellow
    // 230, 200, 60 becomes 173, 150, 45.
    static std::array<int, 3> scaled(const std::array<int, 3>& c, int numerator) {
        return {c[0] * numerator / 255, c[1] * numerator / 255, c[2] * numerator / 255};
    }
};

TEST_F(OptionButtonsTest, TheChosenButtonShowsTheGreenFaceInBothStyles) {
    struct Case {
        bool light;
        std::array<int, 3> chosen, other;
    };
    // The two styles differ in both faces, so each case carries its own pair of colours.
    for (const Case& c : {Case{false, kGreen, kYellow}, Case{true, kLightGreen, kLightYellow}}) {
        auto buttons = GUIOptionButtons::create(0, 0, 40);
        for (const char* title : {"A", "B", "C"}) buttons->createItem(title, "", c.light);
        ASSERT_EQ(buttons->getCount(), 3);
        // Three buttons of 40 lie side by side without gaps: 3 * 40 = 120.
        EXPECT_EQ(buttons->getWidth(), 120);
        drawOverWhite(buttons, 130, buttons->getHeight() + 4);
        // No select call is needed before this, because the first button was chosen when it was
        // added.
        expectNear(faceOf(*buttons->getItemAt(0)), c.chosen, "first");
        expectNear(faceOf(*buttons->getItemAt(1)), c.other, "second");
        expectNear(faceOf(*buttons->getItemAt(2)), c.other, "third");

        // The choice has to leave the first button as well as reach the third, so both are sampled
        // after the new draw.
        buttons->select(buttons->getItemAt(2), false);
        drawOverWhite(buttons, 130, buttons->getHeight() + 4);
        expectNear(faceOf(*buttons->getItemAt(0)), c.other, "first after the choice");
        expectNear(faceOf(*buttons->getItemAt(2)), c.chosen, "third after the choice");
    }
}

TEST_F(OptionButtonsTest, PressedFacesAreGreyedAndDisabledOnesHalfTransparent) {
    auto buttons = GUIOptionButtons::create(0, 0, 40);
    auto first = buttons->createItem("A", "", false);
    auto second = buttons->createItem("B", "", false);

    // The second button is not the chosen one, so the pressed colour is worked out from the yellow
    // face.
    second->setPressed(true);
    drawOverWhite(buttons, 90, buttons->getHeight() + 4);
    expectNear(faceOf(*second), scaled(kYellow, 192), "pressed");
    // Releasing must bring back the full yellow, which shows that the grey is not multiplied into
    // the face for good.
    second->setPressed(false);
    drawOverWhite(buttons, 90, buttons->getHeight() + 4);
    expectNear(faceOf(*second), kYellow, "released");

    // The first button is the chosen one, so this blend starts from green.
    first->setInteractive(false);
    drawOverWhite(buttons, 90, buttons->getHeight() + 4);
    std::array<int, 3> half;
    // Face at 128 / 255 over white at 127 / 255. The green 120, 230, 120 gives 60 + 127, 115 +
    // 127, 60 + 127, that is 187, 242, 187.
    for (int i = 0; i < 3; ++i) half[i] = kGreen[i] * 128 / 255 + 255 * 127 / 255;
    expectNear(faceOf(*first), half, "not interactive", 4);
    first->setInteractive(true);
    drawOverWhite(buttons, 90, buttons->getHeight() + 4);
    expectNear(faceOf(*first), kGreen, "interactive again");
}

TEST_F(OptionButtonsTest, ButtonsAreAsHighAsTheirFaceAndShowOnlyTheirTitle) {
    auto buttons = GUIOptionButtons::create(0, 0, 60);
    // The list returns the general entry type, so the cast is needed to reach the label and the
    // title calls of a button.
    auto item = std::dynamic_pointer_cast<GUIOptionButton>(
        buttons->createItem("Первый", "static/data/gui/icons/expIcon.png", false));
    ASSERT_NE(item, nullptr);
    auto face = Tileset::create(0, "static/data/gui/tilesets/general/buttons/btn_yellow_gradient_", 8);
    ASSERT_NE(face, nullptr);
    // No height was passed in: the button takes it from the borders of its face tileset, and a
    // second copy of that tileset is loaded here to compare with.
    EXPECT_EQ(item->getHeight(), face->getBordersHeight());
    EXPECT_EQ(item->getWidth(), 60);
    // An icon path was given above, yet the label is the single child, so the icon is left out of
    // the button altogether.
    ASSERT_EQ(item->getChildCount(), 1);
    EXPECT_EQ(item->getChildAt(0), item->getLabel());
    EXPECT_EQ(item->getLabel()->getStoredText(), "Первый");
    EXPECT_EQ(rgb(item->getLabel()->getColor()), rgb(Gui::getNamedColor("standart")));
    // A new title has to reach both the stored title and the label that draws it.
    item->setTitle("Второй");
    EXPECT_EQ(item->getTitle(), "Второй");
    EXPECT_EQ(item->getLabel()->getStoredText(), "Второй");

    // No pixel of the icon's colours anywhere on the button.
    drawOverWhite(buttons, 70, buttons->getHeight() + 4);
    // Scans the whole 60 pixel wide button. The comparison is exact, and the assertion ends the
    // test at the first hit instead of reporting each pixel.
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < item->getHeight(); ++y) ASSERT_NE(at(x, y), rgb(200, 160, 0)) << x << "," << y;

    // Before the list loads it, a button shows no face.
    auto loose = GUIOptionButton::create("x", 40, false);
    // Both faces exist from creation and are merely hidden, which is why they can be looked up and
    // asked here.
    EXPECT_FALSE(loose->getDecoration(GUIOptionButton::kNormalFace)->isVisible());
    EXPECT_FALSE(loose->getDecoration(GUIOptionButton::kChosenFace)->isVisible());
}

// ---- check boxes -------------------------------------------------------------------------------

using CheckBoxWidgetTest = OptionButtonsTest;

const char* const kTickImage = "static/data/gui/buttons/check_box_check_green.png";

// Builds a check box in two steps: init must run after construction, before the box is used. An
// empty prefix gives a box without a face tileset.
std::shared_ptr<GUICheckBox> makeCheckBox(const std::string& prefix) {
    auto box = std::make_shared<GUICheckBox>(prefix, kTickImage);
    box->init();
    return box;
}

TEST_F(CheckBoxWidgetTest, TheMarkFollowsTheState) {
    auto box = makeCheckBox("static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_");
    auto face =
        Tileset::create(0, "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_", 8);
    ASSERT_NE(face, nullptr);
    // The box is square, and both sides come from the height of the face's borders.
    EXPECT_EQ(box->getWidth(), face->getBordersHeight());
    EXPECT_EQ(box->getHeight(), face->getBordersHeight());
    const int mid = box->getWidth() / 2;
    // Holds box by reference, so each call draws its present state, with a margin of 4 white
    // pixels.
    auto draw = [&] { drawOverWhite(box, box->getWidth() + 4, box->getHeight() + 4); };

    draw();
    expectNear(at(mid, mid), kLightYellow, "unchecked");
    box->setChecked(true);
    // The second call with the same value must change nothing; if it acted as a toggle, the mark
    // would be gone again.
    box->setChecked(true);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->getCheckMark()->isVisible());
    draw();
    expectNear(at(mid, mid), kTick, "checked");
    // The corner keeps the face colour while checked, so the mark does not fill the whole box.
    expectNear(at(1, 1), kLightYellow, "the box around the mark");
    box->toggle();
    EXPECT_FALSE(box->isChecked());
    draw();
    expectNear(at(mid, mid), kLightYellow, "toggled off");
    box->setChecked(false);
    EXPECT_FALSE(box->getCheckMark()->isVisible());
}

TEST_F(CheckBoxWidgetTest, ClicksToggleUntilTheTargetIsTakenAway) {
    auto box = makeCheckBox("");
    // Without a box the square is as high as the mark.
    EXPECT_EQ(box->getBox()->getWidth(), box->getCheckMark()->getHeight());
    EXPECT_EQ(box->getBox()->getHeight(), box->getCheckMark()->getHeight());
    EXPECT_GT(box->getCheckMark()->getHeight(), 0);

    // Each click flips the state once, so two clicks lead back to unchecked.
    send(*box, GUIWidget::kUiClicked);
    EXPECT_TRUE(box->isChecked());
    send(*box, GUIWidget::kUiClicked);
    EXPECT_FALSE(box->isChecked());

    // Without a target the box ignores input: the click sent straight to it below leaves it
    // unchecked, while toggle called from code still works.
    box->setTarget(nullptr, 0);
    EXPECT_TRUE(box->hasFlags(GUIWidget::kFlagIgnoreInput));
    send(*box, GUIWidget::kUiClicked);
    EXPECT_FALSE(box->isChecked());
    box->toggle();
    EXPECT_TRUE(box->isChecked());
}

TEST_F(CheckBoxWidgetTest, TheYellowIconCheckBoxChangesOnlyItsMarkAndFace) {
    auto button = Gui::Default::createYellowIconCheckBox("static/data/gui/icons/expIcon.png", "Текст");
    ASSERT_EQ(button->getChildCount(), 2);
    auto box = std::dynamic_pointer_cast<GUIFrame>(button->getChildAt(0));
    auto caption = std::dynamic_pointer_cast<GUIFrame>(button->getChildAt(1));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(caption, nullptr);
    // Left padding S(20), box, gap S(10), caption, right padding S(20).
    EXPECT_EQ(button->getWidth(), 2 * S(20) + box->getWidth() + S(10) + caption->getWidth());
    // The button is its own target.
    EXPECT_EQ(button->getTarget(), button.get());
    const int width = button->getWidth() + 4;
    const int height = button->getHeight() + 4;

    // Pixels: the face at the left padding, the box's top right corner (never under the mark),
    // the box's bottom left (under the mark), and the icon.
    const int boxLeft = box->getLeft(), boxBottom = box->getBottom();
    auto icon = caption->getChildAt(0);
    auto sample = [&] {
        drawOverWhite(button, width, height);
        // The points are given in the picture, so the icon's position inside the caption is added
        // to the caption's own. The order of the four entries matters, as the checks below read
        // them by index.
        return std::array<std::array<int, 3>, 4>{
            at(2, button->getHeight() / 2), at(box->getRight() - 1, box->getTop() - 1),
            at(boxLeft + 2, boxBottom + 2),
            at(caption->getLeft() + icon->getLeft() + 2, caption->getBottom() + icon->getBottom() + 2)};
    };
    const auto unchecked = sample();
    expectNear(unchecked[0], kLightYellow, "face");
    expectNear(unchecked[1], kBox, "box");
    expectNear(unchecked[2], kBox, "no mark");
    button->setChecked(true);
    const auto checked = sample();
    expectNear(checked[0], kYellowPressed, "pressed face");
    expectNear(checked[1], kBox, "box while checked");
    // The same point showed the bare box before, so the change proves that the mark covers the
    // box's bottom left.
    expectNear(checked[2], kTick, "mark");
    // Compared exactly and with no fixed colour: the pressed face must not tint or shift the icon
    // by a single level.
    EXPECT_EQ(checked[3], unchecked[3]) << "the icon";
}

TEST_F(CheckBoxWidgetTest, TheYellowIconCheckBoxCaptionIsInTheTitleColour) {
    auto button = Gui::Default::createYellowIconCheckBox("static/data/gui/icons/expIcon.png", "Текст");
    auto caption = std::dynamic_pointer_cast<GUIFrame>(button->getChildAt(1));
    ASSERT_NE(caption, nullptr);
    // The caption holds the icon as child 0 and the text as child 1.
    auto text = std::dynamic_pointer_cast<GUIRichTextView>(caption->getChildAt(1));
    ASSERT_NE(text, nullptr);
    const cocos2d::ccColor3B title = Gui::getNamedColor("title");
    EXPECT_EQ(rgb(text->currentStyle().m_color), rgb(title));

    // Some drawn pixel of the text has that colour.
    drawOverWhite(button, button->getWidth() + 4, button->getHeight() + 4);
    // Glyph edges blend with the face, so one pixel within 3 levels of the title colour in each
    // channel is enough. Both loops test the flag and stop at the first match.
    bool found = false;
    const int left = caption->getLeft() + text->getLeft();
    const int bottom = caption->getBottom() + text->getBottom();
    for (int x = left; x < left + text->getWidth() && !found; ++x)
        for (int y = bottom; y < bottom + text->getHeight() && !found; ++y) {
            const auto p = at(x, y);
            found = std::abs(p[0] - title.r) <= 3 && std::abs(p[1] - title.g) <= 3 &&
                    std::abs(p[2] - title.b) <= 3;
        }
    EXPECT_TRUE(found);
}

}  // namespace
