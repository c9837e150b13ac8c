/*
 * Checks the font descriptor table and the labels built on it: their sizes and colours, cutting
 * and wrapping, the stroke texture and the text cursor. The fixture computes the screen scale
 * factor from a 1120 x 720 window and then shrinks the window to the test size, so font sizes
 * follow the first window and drawing uses the second. Expected sizes are therefore written with
 * scaleToScreen and not as plain numbers. A locale set during static initialisation keeps the font
 * table on its non-CJK side.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/director/tests/DirectorTestContext.h"
#include "engine/labels/CCLabelBMFontMultiline.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCImage.h"
#include "gui/FontDescriptor.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"

namespace {

// This process draws with the bitmap fonts, whatever the environment says.
const bool kLatinProcess = [] {
    // Runs with this file's static initialisation, ahead of the test registrations further down,
    // so the locale is in place before a test body starts. The last argument, 1, replaces an
    // LC_ALL that is already set.
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    return true;
}();

// The screen scale of the client's 1120 x 720 window (about 0.5), fixed before the font table
// reads it; drawing then goes to the small test window.
class LabelTest : public qm::test::DirectorTestContext {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        auto director = cocos2d::CCDirector::getInstance();
        director->setWinSize(cocos2d::CCSize(1120.f, 720.f));
        resetScreenScaleFactor();
        // Called for its effect, not its result: the factor is computed while the window is still
        // 1120 x 720. Otherwise the first reader would compute it from the small kWidth x kHeight
        // window set next.
        scaleToScreen(1.f);
        director->setWinSize(cocos2d::CCSize(kWidth, kHeight));
    }
};

TEST_F(LabelTest, DescriptorTableOutsideCjkScalesEveryBitmapFontAlike) {
    ASSERT_TRUE(kLatinProcess);
    ASSERT_FALSE(Platform::isCjkLanguage());
    const float scale = scaleToScreen(1.1f);
    for (const char* path : {"static/data/font/normal.fnt", "static/data/font/invert.fnt", "undefined.fnt",
                             "static/data/font/login_large.fnt"}) {
        EXPECT_EQ(Gui::getFontDescriptor(path).size, scale) << path;
    }
    // Paths that miss the table, one of them by letter case alone, do not fail: they share one
    // fallback descriptor.
    for (const char* unknown : {"", "static/data/font/NORMAL.fnt", "static/data/font/none.fnt"}) {
        const Gui::FontDescriptor d = Gui::getFontDescriptor(unknown);
        EXPECT_EQ(d.family, "Zapfino") << unknown;
        EXPECT_EQ(d.colour.r, 255);
        EXPECT_EQ(d.colour.g, 25);
        EXPECT_FALSE(d.stroke);
    }
    const Gui::FontDescriptor invert = Gui::getFontDescriptor("static/data/font/invert.fnt");
    EXPECT_EQ(invert.family, "Arial Unicode");
    EXPECT_EQ(invert.colour.r, 92);
    // Equal addresses mean that the path is handed out by reference to one lasting string, not
    // built anew for each call.
    EXPECT_EQ(&Gui::getNormalFontPath(), &Gui::getNormalFontPath());
}

// A screen scale factor computed again (a case on a screen of its own size) rescales the table:
// the first label of the process used to fix the sizes, and every later screen's labels kept that
// screen's scale (a title cut to "С..." or wrapped word by word, by what ran first).
TEST_F(LabelTest, DescriptorSizesFollowTheScreenScaleFactorComputedAgain) {
    const std::string path = Gui::getNormalBoldFontPath();
    const float first = Gui::getFontDescriptor(path).size;
    ASSERT_GT(first, 0.f);
    auto director = cocos2d::CCDirector::getInstance();
    // Both sides are twice those of the fixture's window. The factor of 1.5 below only asks for
    // clear growth; the exact size is compared with scaleToScreen.
    director->setWinSize(cocos2d::CCSize(2240.f, 1440.f));
    resetScreenScaleFactor();
    EXPECT_EQ(Gui::getFontDescriptor(path).size, scaleToScreen(1.1f));
    EXPECT_GT(Gui::getFontDescriptor(path).size, 1.5f * first);
    EXPECT_EQ(GUILabel::create("Щит", path, 0, 0, false)->getFontScale(), scaleToScreen(1.1f));

    director->setWinSize(cocos2d::CCSize(1120.f, 720.f));
    // The factor is reset and read again before the window shrinks, so it belongs to 1120 x 720
    // once more and the size has to equal the first one exactly.
    resetScreenScaleFactor();
    EXPECT_EQ(Gui::getFontDescriptor(path).size, first);
    director->setWinSize(cocos2d::CCSize(kWidth, kHeight));
}

TEST_F(LabelTest, BitmapLabelDrawsItsGlyphsInTheLabelColour) {
    auto label = GUILabel::create("Щит", Gui::getNormalFontPath(), 0, 0, false);
    ASSERT_NE(label->getBitmapNode(), nullptr);
    EXPECT_FALSE(label->isTrueType());
    EXPECT_EQ(label->getFontScale(), scaleToScreen(1.1f));
    EXPECT_GT(label->getWidth(), 0);
    EXPECT_EQ(label->getText(), "Щит");
    label->setColor(73, 51, 26);

    auto root = GUIFrame::create(kWidth, kHeight);
    label->setPosition(4, 4, 0x24);
    root->addChild(label);
    auto rt = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
    root->renderContentTo(rt, cocos2d::CCRect(0, 0, kWidth, kHeight));
    auto image = std::make_shared<cocos2d::CCImage>();
    ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    int exact = 0, brighter = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const unsigned char* p = image->getData() + i * 4;
        // A pixel counts as label colour when each channel is within 2 of 73, 51, 26, which allows
        // for rounding while drawing. Blended glyph edges may fall outside, so the test asks for a
        // few matches and not for a share of the image.
        if (std::abs(p[0] - 73) <= 2 && std::abs(p[1] - 51) <= 2 && std::abs(p[2] - 26) <= 2) ++exact;
        if (p[0] > 140) ++brighter;  // white glyphs would show through an untinted label
    }
    EXPECT_GT(exact, 10);
    EXPECT_EQ(brighter, 0);
}

TEST_F(LabelTest, EllipsizedLabelKeepsOneLineEndingInDots) {
    auto full = GUILabel::create("Щит и меч", Gui::getNormalFontPath(), 0, 0, false);
    auto cut =
        GUILabel::create("Щит и меч героя северных гор", Gui::getNormalFontPath(), full->getWidth(), 0, true);
    const std::string text = cut->getText();
    // Stops the test here for a shorter text: size() is unsigned, so size() - 3 would wrap round
    // and substr would throw.
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_LE(cut->getWidth(), full->getWidth() + 1);
    EXPECT_EQ(cut->getHeight(), full->getHeight());

    // The same text and width as the cut label; only the last argument differs. With false the
    // text runs on to further lines, with true it stays on one and loses its end. A negative
    // width, as in -5 below, sets no limit at all.
    auto wrapped = GUILabel::create("Щит и меч героя северных гор", Gui::getNormalFontPath(),
                                    full->getWidth(), 0, false);
    EXPECT_GT(wrapped->getHeight(), full->getHeight());  // a positive width wraps
    auto unwrapped = GUILabel::create("Щит и меч героя северных гор", Gui::getNormalFontPath(), -5, 0, false);
    EXPECT_EQ(unwrapped->getHeight(), full->getHeight());
}

TEST_F(LabelTest, SetTextResizesAndAnUnchangedTextDoesNothing) {
    auto label = GUILabel::create("a", Gui::getNormalFontPath(), 0, 0, false);
    const int narrow = label->getWidth();
    label->setText("abcdef");
    EXPECT_GT(label->getWidth(), narrow);
    label->getBitmapNode()->setString("x");  // behind the label's back
    label->setText("abcdef");                // equal to the stored text: not handed on
    // getText answers from the bitmap node, whereas setText compares with the label's own stored
    // copy. Had the second setText reached the node, this would read "abcdef" again.
    EXPECT_EQ(label->getText(), "x");
    label->setFontScale(2.f);
    EXPECT_EQ(label->getBitmapNode()->getScaleX(), 2.f);
}

TEST_F(LabelTest, StrokeTextureIsDilatedAndCapped) {
    auto node = cocos2d::CCLabelTTF::create("a", cocos2d::CCSize(0, 0), 0, "Arial Unicode", 12.f,
                                            cocos2d::ccColor3B{255, 255, 255}, 0);
    ASSERT_NE(node, nullptr);
    struct Case {
        float w, h;
        float expectedW, expectedH;
    };
    // The content size is set by hand, so the result does not hang on font metrics. With stroke
    // size 1 a height of 20 becomes 22, one more on each side, while a width of 1100 is held at
    // 1024. The 5 x 5 node comes out larger than that margin alone would make it.
    for (const Case& c : {Case{5, 5, 11, 11}, Case{1100, 20, 1024, 22}}) {
        node->setContentSize(cocos2d::CCSize(c.w, c.h));
        auto stroke = GUILabel::createStroke(node, 1, cocos2d::ccColor3B{0, 0, 0});
        ASSERT_NE(stroke, nullptr);
        EXPECT_EQ(stroke->getSprite()->getContentSize().width, c.expectedW);
        EXPECT_EQ(stroke->getSprite()->getContentSize().height, c.expectedH);
    }
    EXPECT_EQ(GUILabel::createStroke(cocos2d::CCNode::create(), 1, cocos2d::ccColor3B{}), nullptr);
}

TEST_F(LabelTest, CursorIndexesAreClampedUpwardOnly) {
    auto label = GUILabelWithCurssor::create("Щит", Gui::getNormalFontPath(), 0, 0, false, 0.f);
    // The cursor counts characters, not bytes: the text has three letters, two bytes each in
    // UTF-8, so 99 is cut to 3. Below zero nothing is clamped, and -1 stands for no cursor.
    label->setCursor(99);
    EXPECT_EQ(label->getCursor(), 3);
    EXPECT_GT(label->getCursorPoint().x, 0.f);
    label->setCursor(-1);
    EXPECT_EQ(label->getCursor(), -1);
    label->setSelectionAnchor(50);
    EXPECT_EQ(label->getSelectionAnchor(), 3);
    label->setCursor(3);
    label->setText("Щ");  // a shorter text: the cursor follows, the selection goes
    EXPECT_EQ(label->getCursor(), 1);
    EXPECT_EQ(label->getSelectionAnchor(), -1);

    // The cursor blinks with a one-second period while it is shown.
    label->update(0.4f);
    EXPECT_FLOAT_EQ(label->getBlinkTime(), 0.4f);
    // 0.4 + 0.7 passes the period of one second, and the time starts again at 0 instead of keeping
    // the remaining 0.1.
    label->update(0.7f);
    EXPECT_FLOAT_EQ(label->getBlinkTime(), 0.f);
    // With no cursor shown, update leaves the blink time at 0.
    label->setCursor(-1);
    label->update(0.3f);
    EXPECT_FLOAT_EQ(label->getBlinkTime(), 0.f);
}

}  // namespace
