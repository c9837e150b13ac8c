// The bobbing action pointer and the hint strip: the swing, hiding in place, the selected arrow,
// the mirrored arrow's pixels, the press tint, and the strip's fade and end.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/director/tests/DirectorTestContext.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "gui/GUISprite.h"
#include "gui/tests/ToolkitTestServices.h"
#include "modules/main_screen/ActionPointer.h"
#include "tests/support/TestAtlas.h"

namespace {

using Colour = std::array<int, 3>;

// Drives the action pointer and the hint strip by hand-fed time steps and compares positions,
// opacities and drawn pixels with fixed expectations. SetUp loads the test atlas first, because
// the widgets take their pictures from it. For pixel checks a test calls the render helper, which
// replaces the shared image, and then samples that image, so a sample describes the latest
// drawing. The strip tests reuse these helpers through a derived fixture that also changes the
// window size and the toolkit's scale, and puts both back afterwards.
class ActionPointerTest : public qm::test::DirectorTestContext {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        // A fatal failure here keeps the test body from running, so no test creates widgets
        // without the atlas.
        ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
    }

    /// Draws the widget at the origin into a 64 x 64 texture and reads it back.
    void render(GUIWidget& widget) {
        auto rt = cocos2d::CCRenderTexture::create("", kSize, kSize, false);
        ASSERT_NE(rt, nullptr);
        widget.renderContentTo(rt, cocos2d::CCRect(0, 0, kSize, kSize));
        image = std::make_shared<cocos2d::CCImage>();
        ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    }
    // Takes y from the bottom, while the image's rows start at the top: at(2, 2) reads row 64 - 1
    // - 2 = 61. Alpha is dropped. A render must have filled the image first.
    Colour at(int x, int y) const {
        const unsigned char* p =
            image->getData() + (static_cast<std::size_t>(kSize - 1 - y) * image->getWidth() + x) * 4;
        return {p[0], p[1], p[2]};
    }

    static constexpr int kSize = 64;
    // The widgets on no screen: no tooltip to hide.
    qm::test::ScopedToolkitServices services;
    std::shared_ptr<cocos2d::CCImage> image;
};

// The arrow's two halves differ in colour, so one sample on each side tells a mirrored arrow from
// a plain one.
constexpr Colour kArrowLeftHalf{250, 200, 0};
constexpr Colour kArrowRightHalf{200, 60, 0};
constexpr Colour kSelectedLeftHalf{255, 250, 120};

// A full turn of 360 degrees takes one second, so each quarter-second step adds 90 degrees and the
// four samples fall on the extremes and the middle of the swing.
TEST_F(ActionPointerTest, ArrowsSwingOnceASecondBetweenZeroAndTwiceTheAmplitude) {
    struct Row {
        int direction;
        std::vector<int> xs, ys;
    };
    // Directions 2 and 4 swing vertically and 1 and 3 horizontally. With an amplitude of 10 the
    // vertical offset is 10 + 10 * sin(phase): 20 at 90 degrees, 10 at 180, 0 at 270. The
    // horizontal one is 10 * sin(phase) - 10, so it runs from 0 down to -20.
    const Row rows[] = {{2, {0, 0, 0, 0}, {20, 10, 0, 10}},
                        {4, {0, 0, 0, 0}, {20, 10, 0, 10}},
                        {1, {0, -10, -20, -10}, {0, 0, 0, 0}},
                        {3, {0, -10, -20, -10}, {0, 0, 0, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.direction);
        auto pointer = ActionPointer::create(row.direction, 1.f);
        // This step must not count: had it moved the phase, the first sample after the start would
        // be taken at 180 degrees instead of 90.
        pointer->update(0.25f);
        EXPECT_EQ(pointer->getArrow()->getY(), 0) << "still until the animation starts";
        pointer->startAnimation();
        std::vector<int> xs, ys;
        for (int i = 0; i < 4; ++i) {
            pointer->update(0.25f);
            xs.push_back(pointer->getArrow()->getX());
            ys.push_back(pointer->getArrow()->getY());
        }
        EXPECT_EQ(xs, row.xs);
        EXPECT_EQ(ys, row.ys);
        // Exactly 360 is kept and not turned into 0; the next step makes 450, which wraps to 90.
        EXPECT_FLOAT_EQ(pointer->getPhase(), 360.f);
        pointer->update(0.25f);
        EXPECT_FLOAT_EQ(pointer->getPhase(), 90.f) << "past a full turn the phase wraps";
    }
}

// Three separate ways to freeze the swing are tried in turn: hidden, invisible and stopped. Each
// is followed by a quarter second that would bring the phase to 180 and the arrow to 10 if it were
// counted, so 90 and 20 prove that nothing moved.
TEST_F(ActionPointerTest, HiddenOrStoppedPointersKeepTheirPhaseAndPlace) {
    auto pointer = ActionPointer::create(2, 1.f);
    pointer->startAnimation();
    pointer->update(0.25f);
    pointer->setHidden(true);
    pointer->update(0.25f);
    EXPECT_FLOAT_EQ(pointer->getPhase(), 90.f);
    EXPECT_EQ(pointer->getArrow()->getY(), 20);
    pointer->setHidden(false);
    pointer->setVisible(false);
    pointer->update(0.25f);
    EXPECT_FLOAT_EQ(pointer->getPhase(), 90.f);
    pointer->setVisible(true);
    pointer->stopAnimation();
    pointer->update(0.25f);
    EXPECT_FLOAT_EQ(pointer->getPhase(), 90.f);
    EXPECT_EQ(pointer->getArrow()->getY(), 20) << "stopping leaves the arrow where it is";
}

TEST_F(ActionPointerTest, SelectionSwitchesTheImageOfTheDownwardPointerOnly) {
    auto down = ActionPointer::create(2, 1.f);
    down->setSelected(true);
    render(*down);
    EXPECT_EQ(at(2, 2), kSelectedLeftHalf);
    down->setSelected(false);
    render(*down);
    EXPECT_EQ(at(2, 2), kArrowLeftHalf);

    // A sideways pointer remembers that it is selected but keeps its ordinary picture, so the flag
    // and the pixels are checked separately.
    auto right = ActionPointer::create(1, 1.f);
    right->setSelected(true);
    EXPECT_TRUE(right->isPointerSelected());
    render(*right);
    EXPECT_EQ(at(2, 2), kArrowLeftHalf);
}

TEST_F(ActionPointerTest, TheLeftPointerIsTheRightArrowMirrored) {
    auto right = ActionPointer::create(1, 1.f);
    EXPECT_EQ(right->getWidth(), 16);
    EXPECT_EQ(right->getHeight(), 12);
    render(*right);
    // Columns 1 and 14 mirror each other in a 16 wide arrow (15 - 1 = 14), and row 6 lies at half
    // its height of 12. Swapped colours at these two points therefore mean a horizontal flip.
    EXPECT_EQ(at(1, 6), kArrowLeftHalf);
    EXPECT_EQ(at(14, 6), kArrowRightHalf);

    auto left = ActionPointer::create(3, 1.f);
    render(*left);
    EXPECT_EQ(at(1, 6), kArrowRightHalf);
    EXPECT_EQ(at(14, 6), kArrowLeftHalf);
}

TEST_F(ActionPointerTest, IconsSitByTheDirectionAndScale) {
    struct Row {
        int direction;
        float scale;
        int left, bottom;  // the icon's lower-left corner in the arrow
    };
    // The arrows are 16 x 12 (sideways) and 12 x 16, the icon 8 x 8, all scaled.
    // A right edge at x covers column x (the toolkit's right alignment).
    const Row rows[] = {{1, 1.f, 4, 2}, {3, 1.f, 5, 2}, {2, 1.f, 2, 9}, {4, 1.f, 2, -1}, {2, 2.f, 4, 18}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.direction);
        auto pointer = ActionPointer::create(row.direction, row.scale);
        pointer->setIcon("static/data/gui/follow/mouseActionIcon.png");
        EXPECT_EQ(pointer->getIcon()->getWidth(), static_cast<int>(8 * row.scale));
        EXPECT_EQ(pointer->getIcon()->getLeft(), row.left);
        EXPECT_EQ(pointer->getIcon()->getBottom(), row.bottom);
        EXPECT_EQ(pointer->getIcon()->getParent(), pointer->getArrow().get())
            << "the icon rides on the arrow";
    }
}

// The tint replaces full white with 192 grey and goes back to 255 on release. The opacity is a
// separate setting that must reach the icon as well as the arrow.
TEST_F(ActionPointerTest, PressingGreysTheSpritesAndOpacityReachesBoth) {
    auto pointer = ActionPointer::create(2, 1.f);
    pointer->setIcon("static/data/gui/follow/mouseActionIcon.png");
    pointer->setPressed(true);
    EXPECT_EQ(pointer->getArrow()->getColor().r, 192);
    EXPECT_EQ(pointer->getIcon()->getColor().g, 192);
    pointer->setPressed(false);
    EXPECT_EQ(pointer->getArrow()->getColor().b, 255);
    pointer->setSpritesOpacity(100);
    EXPECT_EQ(pointer->getArrow()->getOpacity(), 100);
    EXPECT_EQ(pointer->getIcon()->getOpacity(), 100);
}

/// The strip's pieces take the toolkit's image scale: a window about half the design size makes
/// it about 1.
class HintStripTest : public ActionPointerTest {
protected:
    // The order matters: the scale is reset only after the new window size is in place, so that it
    // is worked out from this window.
    void SetUp() override {
        ActionPointerTest::SetUp();
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(1250.f, 775.f));
        cocos2d::CCDirector::getInstance()->setProjection(0);
        resetScreenScaleFactor();
    }
    // The usual window size and a fresh scale are restored before the base fixture closes, so
    // later tests do not inherit the small window.
    void TearDown() override {
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(kWidth, kHeight));
        cocos2d::CCDirector::getInstance()->setProjection(0);
        resetScreenScaleFactor();
        ActionPointerTest::TearDown();
    }
    static int widthOf(const char* path) { return GUISprite::create(std::string(path))->getWidth(); }
};

TEST_F(HintStripTest, HintStripFadesInAndOutAndEndsAfterItsDuration) {
    auto hint = TaskListActionPointer::create();
    hint->show(4, "static/data/gui/follow/talkActionIcon.png", "Hint", 2.f);
    ASSERT_NE(hint->getStrip(), nullptr);
    EXPECT_TRUE(hint->isOpen());
    EXPECT_TRUE(hint->getStrip()->isFlipY()) << "render textures are stored upside down";
    EXPECT_EQ(hint->getId(), 4);
    EXPECT_EQ(hint->getStrip()->getOpacity(), 0);
    EXPECT_GT(hint->getHeight(), 0);
    std::vector<int> opacities;
    // Eight quarter-second steps use up the two seconds and the ninth removes the strip. A step
    // sets the opacity from the time counted before it, so the first reading is still 0 and the
    // second already 255.
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(hint->getStrip(), nullptr) << i;
        hint->update(0.25f);
        // The ninth step leaves no strip to read, which is why only eight opacities are collected.
        if (hint->getStrip()) opacities.push_back(hint->getStrip()->getOpacity());
    }
    EXPECT_EQ(opacities, (std::vector<int>{0, 255, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(hint->getStrip(), nullptr);
    EXPECT_FALSE(hint->isOpen());
    EXPECT_EQ(hint->getTimeLeft(), 0.f);

    hint->show(5, "static/data/gui/follow/talkActionIcon.png", "Hint", 2.f);
    hint->update(0.1f);
    // The second step sees 0.1 s elapsed of a 0.2 s fade: 255 * 0.1 / 0.2 = 127.5, cut to 127.
    hint->update(0.1f);
    EXPECT_EQ(hint->getStrip()->getOpacity(), 127) << "half way through the fade-in";

    // Hint 5 is still open here, so this also shows that a new hint brings its own duration. With
    // a duration of zero the strip is still made, and goes at the first update.
    hint->show(6, "static/data/gui/follow/talkActionIcon.png", "Hint", 0.f);
    ASSERT_NE(hint->getStrip(), nullptr);
    hint->update(0.016f);
    EXPECT_EQ(hint->getStrip(), nullptr);
    EXPECT_FALSE(hint->isOpen());
}

TEST_F(HintStripTest, HintStripBakesThePiecesLeftToRight) {
    auto hint = TaskListActionPointer::create();
    hint->show(1, "static/data/gui/follow/talkActionIcon.png", "", 2.f);
    ASSERT_NE(hint->getStrip(), nullptr);
    // No text: the left piece (the icon's right edge 10 scaled units inside it), then the right
    // piece drawn over its last 4 scaled units.
    const int left = widthOf("static/data/gui/follow/actionLeft.png");
    ASSERT_GE(left, 10);
    // The width is the plain sum of both pieces; the overlap of the right piece does not shorten
    // it.
    EXPECT_EQ(hint->getWidth(), left + widthOf("static/data/gui/follow/taskPanelRight.png"));
    hint->update(1.f);
    // A second step is needed: the first still draws at opacity 0, and this one sees a full second
    // elapsed, well past the fade-in.
    hint->update(0.1f);  // fully shown
    EXPECT_EQ(hint->getStrip()->getWidth(), hint->getWidth()) << "the baked texture is not scaled again";
    render(*hint);
    // At a scale of about 1 the icon ends 10 columns before the left piece does and the right
    // piece starts 4 before it. The samples are taken a column or two inside those edges, so
    // rounding of the scale does not move them onto a neighbour.
    const int iconEnd = left - static_cast<int>(scaleToScreen(10.f));
    const int rightStart = left - static_cast<int>(scaleToScreen(4.f));
    const int middle = hint->getHeight() / 2;
    EXPECT_EQ(at(1, middle), kArrowLeftHalf) << "the left piece, left of the icon";
    const Colour icon = at(iconEnd - 2, middle);
    EXPECT_NE(icon, kArrowLeftHalf) << "the icon is drawn over the left piece";
    EXPECT_NE(icon, kArrowRightHalf);
    EXPECT_NE(icon, (Colour{128, 128, 128}));
    EXPECT_EQ(at(rightStart + 1, middle), (Colour{170, 140, 90}));
}

}  // namespace
