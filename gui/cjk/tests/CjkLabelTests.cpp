// A process whose system language is Korean: the font descriptor table is built in CJK mode and
// labels draw with TrueType faces.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdlib>

#include "engine/director/tests/DirectorTestContext.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "gui/FontDescriptor.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/style/StylePresets.h"

namespace {

// Before anything asks for the language.
const bool kKoreanProcess = [] {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are removed for the Korean value
    // to count. The lambda runs while the file's globals are initialized, ahead of the test
    // bodies.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "ko_KR.UTF-8", 1);
    return true;
}();

class CjkTest : public qm::test::DirectorTestContext {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        // SDL_ttf stays initialized between tests, so only the first one here starts it. A failed
        // start stops the test before its body.
        if (!TTF_WasInit()) {
            ASSERT_EQ(TTF_Init(), 0);  // as the desktop shell does at start-up
        }
    }
};

TEST_F(CjkTest, DescriptorsCarryTheTrueTypeSizesAndColours) {
    ASSERT_TRUE(kKoreanProcess);
    ASSERT_TRUE(Platform::isCjkLanguage());
    const Gui::FontDescriptor normal = Gui::getFontDescriptor("static/data/font/normal.fnt");
    // Expected sizes go through scaleToScreen as well, so the check does not depend on the
    // screen's scale.
    EXPECT_EQ(normal.size, scaleToScreen(28.f));
    EXPECT_EQ(normal.colour.r, 255);
    EXPECT_EQ(normal.colour.b, 255);
    const Gui::FontDescriptor invert = Gui::getFontDescriptor("static/data/font/invert.fnt");
    EXPECT_EQ(invert.size, scaleToScreen(32.f));
    EXPECT_EQ(invert.colour.r, 92);
    EXPECT_EQ(invert.colour.g, 64);
    EXPECT_EQ(invert.colour.b, 51);
    // An unknown font path still yields a usable descriptor, with a size of 36 before scaling.
    EXPECT_EQ(Gui::getFontDescriptor("nothing.fnt").size, scaleToScreen(36.f));
}

TEST_F(CjkTest, LabelsDrawKoreanWithTheTrueTypeFace) {
    auto label = GUILabel::create("안녕", Gui::getNormalFontPath(), 0, 0, false, true, 24.f);
    ASSERT_NE(label->getTrueTypeNode(), nullptr);
    // The same text without the two extra arguments must also end up with a TrueType face and no
    // bitmap node.
    auto made = GUILabel::create("안녕", Gui::getNormalFontPath(), 0, 0, false);
    EXPECT_TRUE(made->isTrueType());
    EXPECT_EQ(made->getBitmapNode(), nullptr);
    EXPECT_GT(label->getWidth(), 20);

    auto root = GUIFrame::create(kWidth, kHeight);
    label->setPosition(4, 4, 0x24);
    root->addChild(label);
    auto rt = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
    // Drawing off screen and reading the pixels back shows that glyphs really appear, which the
    // node checks above cannot.
    root->renderContentTo(rt, cocos2d::CCRect(0, 0, kWidth, kHeight));
    auto image = std::make_shared<cocos2d::CCImage>();
    ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    int glyph = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        // Each pixel takes four bytes, so pixel 10 starts at byte 40. Row order does not matter,
        // as the pixels are only counted.
        const unsigned char* p = image->getData() + i * 4;
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++glyph;  // white text on the grey clear colour
    }
    // A low bound proves that text was drawn without tying the test to exact glyph shapes or edge
    // smoothing.
    EXPECT_GT(glyph, 30);
}

}  // namespace

namespace {

// The caption is a single syllable, so a width of 120 scaled units has to come from the minimum
// and not from the text.
TEST_F(CjkTest, FrameButtonCaptionIsWidenedToTheMinimumWidth) {
    ASSERT_TRUE(Platform::isCjkLanguage());
    auto button = GUIFrameButton::createWithText("가", "Green");
    // Relies on the caption being the button's first child; any other type gives null and stops
    // the test.
    auto label = std::dynamic_pointer_cast<GUILabel>(button->getChildAt(0));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isTrueType());
    EXPECT_GE(label->getWidth(), static_cast<int>(scaleToScreen(120.f)));
}

}  // namespace

TEST_F(CjkTest, TheGradientCaptionButtonTakesTheStandardColour) {
    ASSERT_TRUE(Platform::isCjkLanguage());
    auto button = Gui::Default::createLightGreenGradientActionButton("가", [] {});
    ASSERT_TRUE(button);
    // The expected colour is looked up by name, so the test follows a change of the palette.
    const cocos2d::ccColor3B standart = Gui::getNamedColor("standart");
    EXPECT_EQ(button->getTextColour().r, standart.r);
    EXPECT_EQ(button->getTextColour().g, standart.g);
    EXPECT_EQ(button->getTextColour().b, standart.b);
}
