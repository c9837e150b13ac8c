/*
 * Checks tileset buttons, text buttons and check boxes: which face shows, how tint and opacity
 * change it, what the layout numbers become and who receives a click. Decoration key 0 is the
 * normal face and key 1 the pressed one; a button that only tints has nothing at key 1. Clicks are
 * posted and then delivered by updating widgets, which click() does in one step. CheckBoxTest
 * builds on the same helpers and records the callback values of its boxes. Pixels come from the
 * last render, so a case has to render again after a change before it samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/names/FontPaths.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "gui/ButtonTemplates.h"
#include "gui/CheckBox.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/tests/ToolkitTestContext.h"

using cocos2d::ccColor3B;
using Gui::Button::PressedLook;
using qm::test::RecordingWidget;
using qm::test::rgb;
using qm::test::ToolkitTest;

namespace {

// These two are path prefixes shared by the pieces of a tileset, not names of single files.
const std::string kFace = "static/data/gui/tilesets/general/buttons/btn_green_";
const std::string kPressedFace = "static/data/gui/tilesets/general/buttons/btn_light_green_pressed_h34_";
constexpr ccColor3B kFaceColour{0, 80, 0};  // the generated "btn_green_" pieces

class ButtonTest : public ToolkitTest {
protected:
    // Gives null if the button has no decoration under the key or if it is not a Tileset. The
    // pointer does not own the face, so use it only while the button still holds that decoration.
    static Tileset* face(GUIWidget& button, int key) {
        return dynamic_cast<Tileset*>(button.getDecoration(key).get());
    }
    // Only for buttons with two faces: both pointers are used unchecked, and a tinting button has
    // none at key 1. Both faces are asked, so two visible at once do not count as the pressed
    // look.
    static bool pressedLookShown(GUIWidget& button) {
        return !face(button, 0)->isVisible() && face(button, 1)->isVisible();
    }
    // The posted click waits until widgets are updated, so the list has to include the widget that
    // is to receive it. The callers put the sender first and the receiver after it.
    static void click(GUIWidget& sender, std::initializer_list<GUIWidget*> widgets) {
        sender.postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        updateAll(widgets);
    }
};

TEST_F(ButtonTest, AButtonWithoutAHeightTakesItsFaceHeight) {
    auto button =
        make<Gui::Button::TilesetButton>(kFace, PressedLook(kPressedFace), Gui::Button::ChildForm{});
    ASSERT_NE(face(*button, 0), nullptr);
    ASSERT_NE(face(*button, 1), nullptr);
    EXPECT_GT(button->getHeight(), 0);
    // The empty ChildForm gives neither a child nor a height, which leaves the borders of the face
    // as the source of the height.
    EXPECT_EQ(button->getHeight(), face(*button, 0)->getBordersHeight());
    EXPECT_FALSE(pressedLookShown(*button));
}

TEST_F(ButtonTest, ThePressedLookFollowsPressedOrSelected) {
    auto button =
        make<Gui::Button::TilesetButton>(kFace, PressedLook(kPressedFace), Gui::Button::ChildForm{});
    button->setPressed(true);
    EXPECT_TRUE(pressedLookShown(*button));
    button->setSelected(true);
    // The button is selected before it is released, so one of the two flags is set throughout and
    // the look must not drop back. It does so only when the second flag is cleared as well.
    button->setPressed(false);
    EXPECT_TRUE(pressedLookShown(*button));
    button->setSelected(false);
    EXPECT_FALSE(pressedLookShown(*button));
}

TEST_F(ButtonTest, TextButtonTintsTextAndFaceWhilePressed) {
    auto label = GUILabel::create("OK", Gui::getNormalFontPath(), 0, 0, false);
    // Width 0, then paddings of 10 at the left and the right. Below, std::nullopt stands for the
    // text colour and nullptr for the action, so the label keeps its white.
    Gui::Button::TextForm form{label, true, false, 0, 10, 0, 10, 0};
    auto button = Gui::Default::Button::Detail::ButtonWithTextImplFrame::create(
        label, std::nullopt, nullptr, kFace, ccColor3B{191, 191, 191}, form);
    button->setPosition(0, 0, 0x24);
    EXPECT_EQ(rgb(label->getColor()), rgb(255, 255, 255));
    render(*button, 128, 128);
    // x 2 lies within the left padding of 10, so the pixel belongs to the face and not to the
    // caption.
    EXPECT_EQ(at(2, 2), rgb(kFaceColour));

    button->setPressed(true);
    // White shows the tint factor itself: 255 * 191 / 255 is 191 in each channel.
    EXPECT_EQ(rgb(label->getColor()), rgb(191, 191, 191));
    render(*button, 128, 128);
    const auto tinted = at(2, 2);
    EXPECT_EQ(tinted[0], 0);
    // Green 80 becomes 80 * 191 / 255 = 59 after the cut; the tolerance of 2 leaves room for
    // rounding while drawing. Red is 0 and stays 0 under any factor, so it is compared exactly.
    EXPECT_NEAR(tinted[1], kFaceColour.g * 191 / 255, 2);

    button->setPressed(false);
    EXPECT_EQ(rgb(label->getColor()), rgb(255, 255, 255));
    // The colour the widget reports is not the tint.
    button->setColor(ccColor3B{10, 20, 30});
    // Still white after the setColor() call: on this button the getter does not give back the
    // colour just set.
    EXPECT_EQ(rgb(button->getColor()), rgb(255, 255, 255));
}

TEST_F(ButtonTest, DisabledFacesDrawAtHalfOpacity) {
    auto button = make<Gui::Button::TilesetButton>(kFace, PressedLook(ccColor3B{191, 191, 191}),
                                                   Gui::Button::WidthForm{40});
    render(*button, 128, 128);
    // x 120 is far outside a button 40 wide, so this is the bare background that the half opaque
    // face will be mixed with.
    const auto background = at(120, 120);
    ASSERT_EQ(at(2, 2), rgb(kFaceColour));

    button->setInteractive(false);
    auto atlas = face(*button, 0)->getTextureAtlas();
    // Half of 255 is cut to 127. The opacity is found in the vertex colours of the atlas, so it
    // can be read before anything is drawn again.
    EXPECT_EQ(atlas->getQuads()[0].bl.colors.a, 127);
    render(*button, 128, 128);
    const auto half = at(2, 2);
    // Half opacity gives the mean of face and background: green 80 over a background of 0 comes to
    // 40. The tolerance of 3 covers 127 not being an exact half, and rounding.
    EXPECT_NEAR(half[1], (kFaceColour.g + background[1]) / 2, 3);

    button->setInteractive(true);
    // Reads the atlas that was fetched while the button was disabled, so enabling the button has
    // to restore the colours in that same object.
    EXPECT_EQ(atlas->getQuads()[0].bl.colors.a, 255);
    render(*button, 128, 128);
    EXPECT_EQ(at(2, 2), rgb(kFaceColour));
}

TEST_F(ButtonTest, OnlyTheButtonsOwnClickRunsTheAction) {
    int runs = 0;
    auto child = std::make_shared<GUIWidget>();
    auto button = make<Gui::Button::ClickableTilesetButton>(
        [&runs] { ++runs; }, kFace, PressedLook(kPressedFace), Gui::Button::ChildForm{child, 50});
    // The button now receives the child's click, but the sender is the child and not the button,
    // so the action must not run.
    child->setTarget(button.get(), 0);
    click(*child, {child.get(), button.get()});
    EXPECT_EQ(runs, 0);
    click(*button, {button.get()});
    EXPECT_EQ(runs, 1);
    // Another target takes the click instead.
    auto owner = std::make_shared<RecordingWidget>();
    updateAll({button.get()});  // events still queued for the button itself
    button->setTarget(owner.get(), 7);
    click(*button, {button.get(), owner.get()});
    EXPECT_EQ(runs, 1);
    // The whole list is compared, so any further event that reached the owner would fail the case,
    // not just a second click.
    EXPECT_EQ(owner->codes(), std::vector<int>{GUIWidget::kUiClicked});
}

// The bold light-yellow text button: its h34 face, the caption in "standart" and the normal bold
// font, tinted by 191 while pressed, and its action on its own click.
TEST_F(ButtonTest, TheBoldLightYellowTextButtonShowsItsFaceAndCaption) {
    // The copying getter and the reference getter must agree in text. The next check compares
    // addresses, which shows that the reference getter returns the same object on both calls.
    EXPECT_EQ(Gui::Default::getLightYellowShadowButtonTileset(), Gui::Default::getLightYellowShadowButtonTilesetRef());
    EXPECT_EQ(&Gui::Default::getLightYellowShadowButtonTilesetRef(), &Gui::Default::getLightYellowShadowButtonTilesetRef());
    int runs = 0;
    auto button = Gui::Default::createLightYellowBoldTextButton("Принять", [&runs] { ++runs; });
    ASSERT_TRUE(button);
    ASSERT_NE(face(*button, 0), nullptr);
    EXPECT_EQ(face(*button, 1), nullptr);  // tinted, not a second face
    EXPECT_EQ(button->getHeight(), face(*button, 0)->getBordersHeight());
    EXPECT_EQ(button->getPaddingLeft(), Gui::Units::S(20.f));
    const auto& label = button->getLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getFontPath(), Gui::getNormalBoldFontPath());
    const ccColor3B standart = Gui::getNamedColor("standart");
    EXPECT_EQ(rgb(label->getColor()), rgb(standart));
    button->setPressed(true);
    // Integer division again, channel by channel: a channel of 200 becomes 200 * 191 / 255 = 149.
    EXPECT_EQ(rgb(label->getColor()), rgb(standart.r * 191 / 255, standart.g * 191 / 255, standart.b * 191 / 255));
    button->setPressed(false);
    button->setPosition(0, 0, 0x24);
    render(*button, 256, 128);
    // Proves only that something is drawn near the button's left edge: (250, 120) lies in the far
    // corner of the 256 x 128 picture and serves as the background.
    EXPECT_NE(at(4, button->getHeight() / 2), at(250, 120)) << "the face is drawn";
    click(*button, {button.get()});
    EXPECT_EQ(runs, 1);
}

TEST_F(ButtonTest, TheDialogTextButtonsShareTheTemplate) {
    // What differs between the two buttons; the loop below runs the same checks over both rows.
    struct Row {
        std::shared_ptr<Gui::Button::ClickableTilesetButton> button;
        std::string font;
        ccColor3B colour;
    };
    const Row rows[] = {
        {Gui::Default::createLightGreenTextButton("Да"), Gui::getNormalFontPath(),
         Gui::getNamedColor("title")},
        {Gui::Default::createLightRedTextButton("Нет"), "static/data/font/small_gradient.fnt",
         ccColor3B{255, 255, 255}},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(row.button);
        ASSERT_FALSE(row.button->getChildren().empty());
        // The caption of these buttons is a rich text view and not a GUILabel, so it is taken from
        // the children and its font and colour are read from the current style.
        auto caption = std::dynamic_pointer_cast<GUICustomRichTextView>(row.button->getChildren().front());
        ASSERT_TRUE(caption);
        // Row has no field for the text, so the first row is recognised by its button pointer.
        EXPECT_EQ(caption->getText(), row.button == rows[0].button ? "Да" : "Нет");
        const RichTextStyle& style = caption->currentStyle();
        EXPECT_EQ(style.m_fontPath, row.font);
        EXPECT_EQ(style.m_color.r, row.colour.r);
        EXPECT_EQ(style.m_color.g, row.colour.g);
        EXPECT_EQ(style.m_color.b, row.colour.b);
        EXPECT_TRUE(face(*row.button, 0) && face(*row.button, 1)) << "two faces";
    }
    // A caller's target receives the click; with only an action the action runs.
    auto owner = std::make_shared<RecordingWidget>();
    rows[0].button->setTarget(owner.get(), 0);
    click(*rows[0].button, {rows[0].button.get(), owner.get()});
    const std::vector<int>& codes = owner->codes();
    // Counts the clicks instead of comparing the whole list, so other codes sent to the owner do
    // not matter, but a click delivered twice does.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), GUIWidget::kUiClicked), 1);
    int runs = 0;
    auto withAction = Gui::Default::createLightRedTextButton("Нет", [&runs] { ++runs; });
    click(*withAction, {withAction.get()});
    EXPECT_EQ(runs, 1);
}

// The h34 green text button: its two faces drawn at the centre, the caption in "title" with the
// paddings of the shared template; the copy getters leave their static prefixes alone.
TEST_F(ButtonTest, TheGreenTextButtonDrawsItsH34Faces) {
    EXPECT_EQ(&Gui::Default::getGreenButtonTilesetRef(), &Gui::Default::getGreenButtonTilesetRef());
    EXPECT_EQ(Gui::Default::getGreenButtonTilesetRef(), kFace);
    std::string copy = Gui::Default::getLightGreenShadowButtonTilesetH44();
    copy += "changed";
    EXPECT_EQ(Gui::Default::getLightGreenShadowButtonTilesetH44(),
              "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h44_");
    // A copy once more, this time emptied: the getter must still return the full prefix
    // afterwards.
    std::string h34 = Gui::Default::getLightGreenShadowButtonTileset();
    h34.clear();
    EXPECT_EQ(Gui::Default::getLightGreenShadowButtonTileset(),
              "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h34_");

    auto button = Gui::Default::createGreenTextButton("Взять");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getPaddingLeft(), Gui::Units::S(20.f));
    EXPECT_EQ(button->getPaddingRight(), Gui::Units::S(20.f));
    EXPECT_EQ(button->getPaddingTop(), 0);
    EXPECT_EQ(button->getPaddingBottom(), 0);
    ASSERT_FALSE(button->getChildren().empty());
    auto caption = std::dynamic_pointer_cast<GUICustomRichTextView>(button->getChildren().front());
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getText(), "Взять");
    EXPECT_EQ(caption->currentStyle().m_fontPath, Gui::getNormalFontPath());
    EXPECT_EQ(rgb(caption->currentStyle().m_color), rgb(Gui::getNamedColor("title")));

    button->setPosition(0, 0, 0x24);
    const int cx = button->getWidth() / 2, cy = button->getHeight() / 2;
    // The picture is 8 pixels larger than the button each way, which leaves a strip outside the
    // face. The sample at h - 2 is the button's height + 6 and so falls into that strip.
    const int w = button->getWidth() + 8, h = button->getHeight() + 8;
    // The generated "btn_light_green_shadow_h34_" and "…pressed_h34_" pieces are flat colours.
    render(*button, w, h);
    EXPECT_EQ(at(2, cy), rgb(150, 220, 150)) << "left of the caption";
    EXPECT_NE(at(cx, h - 2), rgb(150, 220, 150)) << "nothing drawn above the face";
    button->setPressed(true);
    render(*button, w, h);
    EXPECT_EQ(at(2, cy), rgb(110, 190, 110));
}

// ---- check box ---------------------------------------------------------------------------------

class CheckBoxTest : public ButtonTest {
protected:
    // An empty tick name makes a box without a tick, whose two images are swapped instead. The
    // callback captures this and writes to calls, so the box must not report anything once the
    // test object is gone; the cases keep their boxes in local variables.
    std::shared_ptr<Gui::Default::CheckBox> makeBox(const std::string& tick) {
        return Gui::Default::createCheckBox(kFace, kPressedFace, tick, "test_box.png", "test_checked.png",
                                            std::nullopt, 4, 0, 4, 0, 6, GUIWidget::create(),
                                            [this](bool on) { calls.push_back(on); });
    }
    /// The images of the box, in the order added.
    static std::vector<std::shared_ptr<GUIWidget>> images(Gui::Default::CheckBox& box) {
        // The images lie in a frame that is the first child of the box. If that child is no
        // GUIFrame the list is empty, which the callers catch by asserting a size of 2 before they
        // index it.
        auto content = std::dynamic_pointer_cast<GUIFrame>(box.getChildAt(0));
        return content ? content->getChildren() : std::vector<std::shared_ptr<GUIWidget>>{};
    }

    // The values passed to the callback, oldest first. Creating a box already adds one false.
    std::vector<bool> calls;
};

TEST_F(CheckBoxTest, StartsUncheckedAndClicksToggle) {
    auto box = makeBox("test_tick.png");
    auto parts = images(*box);
    ASSERT_EQ(parts.size(), 2u);
    // The box picture was added first, so the tick is at index 1.
    const auto& tick = parts[1];
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(tick->isVisible());
    // Being ignored by the layout, the tick claims no place of its own beside the box picture.
    EXPECT_TRUE(tick->isLayoutIgnored());
    // The callback has already run once, with the starting state, before any click.
    EXPECT_EQ(calls, std::vector<bool>{false});
    EXPECT_FALSE(pressedLookShown(*box));

    click(*box, {box.get()});
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(tick->isVisible());
    EXPECT_TRUE(pressedLookShown(*box));
    click(*box, {box.get()});
    EXPECT_EQ(calls, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(pressedLookShown(*box));

    box->setChecked(true);
    // Setting the value it already has reports nothing: the two calls add a single true to the
    // list.
    box->setChecked(true);
    EXPECT_EQ(calls, (std::vector<bool>{false, true, false, true}));
    box->setPressed(true);  // pressing a checked box keeps the pressed look when released
    box->setPressed(false);
    EXPECT_TRUE(pressedLookShown(*box));
}

TEST_F(CheckBoxTest, WithoutATickTheTwoImagesTakeTurns) {
    auto box = makeBox("");
    auto parts = images(*box);
    ASSERT_EQ(parts.size(), 2u);
    // The first pass sets the state the box already has, and the next two switch it on and off
    // again, so the images are checked with and without a change.
    for (bool checked : {false, true, false}) {
        box->setChecked(checked);
        // Two bools that differ mean that exactly one image is visible; the next line settles
        // which one.
        EXPECT_NE(parts[0]->isVisible(), parts[1]->isVisible());
        EXPECT_EQ(parts[1]->isVisible(), checked);
    }
}

TEST_F(CheckBoxTest, AnotherTargetDecides) {
    auto box = makeBox("test_tick.png");
    auto owner = std::make_shared<RecordingWidget>();
    box->setTarget(owner.get(), 3);
    // With a foreign target the click goes to the owner and the box does not toggle itself, so its
    // state stays as it was until setChecked() is called.
    click(*box, {box.get(), owner.get()});
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(calls, std::vector<bool>{false});
    int clicks = 0;
    // Code, event id and sender must match together, so other events the owner has recorded do not
    // count.
    for (const auto& r : owner->received)
        if (r.code == GUIWidget::kUiClicked && r.eventId == 3 && r.sender == box.get()) ++clicks;
    EXPECT_EQ(clicks, 1);
}

TEST_F(CheckBoxTest, TheYellowBoxIsUntickedWithoutActionAndHandsOnItsLayoutNumbers) {
    using Gui::Units::S;
    // A middling, an empty and a long caption must give the same layout numbers. The empty one
    // still needs its text child, because getChildAt(1) is asserted for it too.
    for (const std::string caption : {"Только травмированные", "", "Уведомления о непрочитанных сообщениях"}) {
        SCOPED_TRACE(caption);
        auto box = Gui::Default::createYellowCheckBox(caption);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(box->getTarget(), box.get()) << "no receiver but itself";
        // The layout numbers 20, 0, 20, 0 and 10 (scaled): paddings left, bottom, right, top and
        // the spacing between the box and its caption.
        EXPECT_EQ(box->getPaddingLeft(), S(20.f));
        EXPECT_EQ(box->getPaddingBottom(), S(0.f));
        EXPECT_EQ(box->getPaddingRight(), S(20.f));
        EXPECT_EQ(box->getPaddingTop(), S(0.f));
        EXPECT_EQ(box->getSpacing(), S(10.f));
        EXPECT_TRUE(box->isAutoWidth());
        auto parts = images(*box);
        ASSERT_EQ(parts.size(), 2u);
        auto boxImage = std::dynamic_pointer_cast<GUILazySprite>(parts[0]);
        auto tick = std::dynamic_pointer_cast<GUILazySprite>(parts[1]);
        // Stops here if either cast failed, since both pointers are used right below.
        ASSERT_TRUE(boxImage && tick);
        EXPECT_EQ(boxImage->getPath(), "static/data/gui/buttons/check_box_yellow_normal.png");
        EXPECT_EQ(tick->getPath(), "static/data/gui/buttons/check_box_check_green.png");
        EXPECT_FALSE(tick->isVisible());
        auto text = std::dynamic_pointer_cast<GUIRichTextView>(box->getChildAt(1));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getText(), caption);
        EXPECT_TRUE(face(*box, 0) && face(*box, 1)) << "the light-yellow h34 faces";
        // A click toggles the box and does nothing else.
        click(*box, {box.get()});
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(tick->isVisible());
    }
}

}  // namespace
