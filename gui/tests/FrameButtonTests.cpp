/*
 * Checks framed buttons and separators: the font, colour and face a style name selects, the size
 * derived from content and borders, the tint for each state, and the delay between a click and its
 * action. Price buttons are also measured for legibility by drawing them with a text shown and
 * hidden and comparing the pixels. Most tests reach a button's content as its first child; price
 * content nests one level deeper, in an inner frame holding the caption or sprite first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/names/FontPaths.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUISprite.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/tests/DrawnContrast.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/tests/ToolkitTestContext.h"

using qm::test::rgb;
using qm::test::ToolkitTest;

namespace {

class FrameButtonTest : public ToolkitTest {};

// Null when the first child is not a label, so callers assert it once before using the result.
std::shared_ptr<GUILabel> labelOf(const GUIFrameButton& button) {
    return std::dynamic_pointer_cast<GUILabel>(button.getChildAt(0));
}

TEST_F(FrameButtonTest, TextButtonsPickFontAndColourByStyle) {
    auto red = GUIFrameButton::createWithText("Отмена", "Red");
    ASSERT_NE(labelOf(*red), nullptr);
    // The two styles differ in how the caption gets its colour: this one uses a gradient font left
    // white, the green one the normal font coloured with the named title colour.
    EXPECT_EQ(labelOf(*red)->getFontPath(), "static/data/font/small_gradient.fnt");
    EXPECT_EQ(rgb(labelOf(*red)->getColor()), rgb(255, 255, 255));
    auto green = GUIFrameButton::createWithText("Да", "Green");
    EXPECT_EQ(labelOf(*green)->getFontPath(), Gui::getNormalFontPath());
    EXPECT_EQ(rgb(labelOf(*green)->getColor()), rgb(Gui::getNamedColor("title")));

    // A style name that is not known still yields a usable tileset, the same one that lower-case
    // green gets.
    EXPECT_EQ(GUIFrameButton::getStyleTileset("green"), GUIFrameButton::getStyleTileset("unknown"));
    EXPECT_EQ(GUIFrameButton::getStyleTileset("Split"), "static/data/gui/buttons/tabpanel_caption_button");
    // The size: content plus paddings of S(4) and S(8) beside the face's borders.
    auto face = Tileset::create(0, GUIFrameButton::getStyleTileset("Green"), 8);
    // The height comes from the face's borders alone; the label adds nothing to it. The width,
    // checked below, is the label plus both paddings.
    EXPECT_EQ(green->getHeight(), face->getBordersHeight());
    // The cast is applied to the sum, so a fraction is cut once, after the border has been added.
    EXPECT_EQ(green->getPaddingLeft(), static_cast<int>(scaleToScreen(4.f) + face->getLeftBorder()));
    EXPECT_EQ(green->getWidth(),
              labelOf(*green)->getWidth() + green->getPaddingLeft() + green->getPaddingRight());
}

TEST_F(FrameButtonTest, FaceIsTintedByState) {
    auto content = make<GUIWidget>();
    content->setSize(20, 10);
    auto button = GUIFrameButton::create("static/data/gui/tilesets/bottom/weight_full_", content);
    const int w = button->getWidth(), h = button->getHeight();
    render(*button, w, h);
    EXPECT_EQ(at(w / 2, h / 2), rgb(255, 255, 255));
    button->setPressed(true);
    render(*button, w, h);
    // Pressing darkens all three channels alike, from 255 to 170, so a white face turns grey
    // without a change of hue.
    EXPECT_EQ(at(w / 2, h / 2), rgb(170, 170, 170));
    button->setPressed(false);

    auto yellow = GUIFrameButton::createWithWidget(make<GUIWidget>(), "Any");
    // The content has no width of its own, so the button is given one wide enough to sample at x =
    // 20.
    yellow->setSize(40, yellow->getHeight());
    yellow->setStateTinting(true);
    // Being non-interactive switches the face to the grey program while state tinting is on. Equal
    // channels in the drawing confirm that the program took effect.
    yellow->setInteractive(false);
    EXPECT_EQ(yellow->getBackground()->getTextureAtlas()->getProgramName(),
              std::string(GUISprite::kGreyProgram));
    render(*yellow, 40, yellow->getHeight());
    const auto grey = at(20, yellow->getHeight() / 2);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    yellow->setStateTinting(false);
    // The button is still non-interactive here: turning state tinting off is enough to remove the
    // program.
    EXPECT_EQ(yellow->getBackground()->getTextureAtlas()->getProgramName(), "");
}

TEST_F(FrameButtonTest, ClickRunsTheActionAtTheNextDrain) {
    int runs = 0;
    auto button = GUIFrameButton::createWithText("Ок", "Green");
    button->setAction([&runs] { ++runs; });
    button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    updateAll({button.get()});
    // The update handles the click but merely queues the action; it runs when the main thread
    // queue is drained.
    EXPECT_EQ(runs, 0);
    MainThreadQueue::getInstance()->drain();
    EXPECT_EQ(runs, 1);
}

TEST_F(FrameButtonTest, PriceContentPlacesTextAndMoney) {
    auto button = GUIFrameButton::create();
    button->setPriceContent("Green", "Купить", true, 150, true);
    auto inner = std::dynamic_pointer_cast<GUIFrame>(button->getChildAt(0));
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->getChildCount(), 2);
    EXPECT_NE(std::dynamic_pointer_cast<GUILabel>(inner->getChildAt(0)), nullptr);
    auto money = std::dynamic_pointer_cast<GUIMoney>(inner->getChildAt(1));
    ASSERT_NE(money, nullptr);
    // The real amount is shown in hundredths: 150 becomes 1.5.
    EXPECT_EQ(money->getRealField()->getText(), "1.5");
    button->setPriceContent("Green", "Купить", false, 0, false);
    // Fetched again from the button, so the checks see the content after the second call. The
    // third argument, now false, puts a sprite where the label was.
    inner = std::dynamic_pointer_cast<GUIFrame>(button->getChildAt(0));
    EXPECT_NE(std::dynamic_pointer_cast<GUISprite>(inner->getChildAt(0)), nullptr);
    EXPECT_EQ(inner->getPaddingRight(), S(12));
}

// What a price button says reads on its face, measured on the drawing: the gradient caption and
// every figure, game money and real, on the light faces (dark caption, figures on their plate) and
// on a dark one (the font's own yellow, the figures on the face).
TEST_F(FrameButtonTest, PriceButtonsReadOnTheirFaces) {
    struct Case {
        const char* style;
        int amount;
        bool real;
    };
    for (const Case& c : {Case{"Green", 30, false}, Case{"Green", 150, true}, Case{"Yellow", 10203, false},
                          Case{"Red", 30, false}}) {
        const std::string what = std::string(c.style) + " " + std::to_string(c.amount);
        // Names the style and amount in each failure, since the cases share the same assertions.
        SCOPED_TRACE(what);
        auto button = GUIFrameButton::create();
        button->setPriceContent(c.style, "Выполнить за", true, c.amount, c.real);
        auto inner = std::dynamic_pointer_cast<GUIFrame>(button->getChildAt(0));
        ASSERT_NE(inner, nullptr);
        auto caption = std::dynamic_pointer_cast<GUILabel>(inner->getChildAt(0));
        auto money = std::dynamic_pointer_cast<GUIMoney>(inner->getChildAt(1));
        ASSERT_TRUE(caption && money);
        // The button is drawn at its own size, so the rectangles of the caption and figures fall
        // inside the drawing.
        const int w = button->getWidth(), h = button->getHeight();
        // Uses the default limits: a ratio of at least 4.5 at three percent from the top. With 200
        // glyph pixels that is index 200 * 3 / 100 = 6, the seventh highest ratio.
        qm::test::expectReadable(*button, *caption, w, h, what + " caption");
        // Checks the visible figures and fails if there are none, so an empty money display can't
        // pass.
        qm::test::expectFiguresReadable(*button, *money, w, h, what);
    }
}

TEST_F(FrameButtonTest, SeparatorStretchesOnlyWithoutLength) {
    auto frame = make<GUIFrame>();
    frame->setSize(100, 60);
    frame->setPadding(5, 5, 7, 5);
    frame->setLayout(GUIFrame::kLayoutVertical, 0);
    auto stretched = GUISeparator::create("test_white.png", 0, false);
    auto fixed = GUISeparator::create("test_white.png", 50, false);
    frame->addChild(stretched);
    frame->addChild(fixed);
    // The stretched width is read after this layout pass; length 0 means fill the inner width, 50
    // stays as given.
    frame->updateLayout();
    EXPECT_EQ(stretched->getWidth(), frame->getInnerWidth());
    EXPECT_EQ(fixed->getWidth(), 50);
    EXPECT_GT(stretched->getHeight(), 0);

    auto vertical = GUISeparator::create("test_white.png", 30, true);
    // For a vertical separator the length is its height.
    EXPECT_EQ(vertical->getHeight(), 30);
    stretched->setColor(cocos2d::ccColor3B{10, 20, 30});
    // The colour goes to the tileset that draws the line; the separator's own colour stays white.
    EXPECT_EQ(rgb(stretched->getColor()), rgb(255, 255, 255));
    EXPECT_EQ(rgb(stretched->getTileset()->getColor()), rgb(10, 20, 30));
}

}  // namespace
