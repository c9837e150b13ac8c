/*
 * Tests labels drawn from TrueType fonts: how text is measured, broken into lines, placed and
 * coloured. A label without dimensions is one texture of its own, while one with dimensions or in
 * single-line mode holds a child label for each line and the tests read the result from those
 * children. Widths are compared with measureTextSize on the same font and size, so few checks
 * depend on exact glyph metrics.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "engine/gl/tests/GLTestContext.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/textures/CCTexture2D.h"

using namespace cocos2d;

namespace {

const char* const kTtfFont = "DejaVuSans";  // bin/fonts/DejaVuSans.ttf
// As a font colour, white leaves the label's own colour unchanged in the product of the two.
const ccColor3B kWhite{255, 255, 255};

class LabelTTFTest : public qm::test::GLTestContext {
protected:
    // SDL_ttf is initialised once and stays so for later tests. If it fails, the fatal assertion
    // keeps the test body from running.
    void SetUp() override {
        GLTestContext::SetUp();
        if (!TTF_WasInit()) {
            ASSERT_EQ(TTF_Init(), 0);
        }
    }
    // Zero dimensions mean no limit, so this is the natural width of the text, without wrapping.
    static float width(const std::string& text) {
        return CCLabelTTF::measureTextSize(text, kTtfFont, 16, CCSize(0, 0)).width;
    }
    // Works only on line children: the cast gives null for any other node, and the result is used
    // unchecked.
    static std::string lineText(const std::shared_ptr<CCNode>& child) {
        return std::dynamic_pointer_cast<CCLabelTTF>(child)->getString();
    }
};

TEST_F(LabelTTFTest, MeasuresThroughTheFontFolder) {
    const CCSize one = CCLabelTTF::measureTextSize("Привет", kTtfFont, 16, CCSize(0, 0));
    EXPECT_GT(one.width, 20.f);
    EXPECT_GT(one.height, 10.f);
    const CCSize two = CCLabelTTF::measureTextSize("Привет\nмир", kTtfFont, 16, CCSize(0, 0));
    // The width is that of the widest line, here the first, and the heights of the lines add up.
    EXPECT_EQ(two.width, one.width);
    EXPECT_EQ(two.height, 2 * one.height);
    // A line wider than the limit counts as that many wrapped lines.
    const CCSize wrapped = CCLabelTTF::measureTextSize("Привет", kTtfFont, 16, CCSize(one.width / 2.5f, 0));
    // The text is 2.5 times as wide as the limit, which rounds up to 3 lines. The reported width
    // is the limit with its fraction cut off: 20.8 would give 20.
    EXPECT_EQ(wrapped.height, 3 * one.height);
    EXPECT_EQ(wrapped.width, static_cast<float>(static_cast<int>(one.width / 2.5f)));
    // A given height replaces the measured one and also loses its fraction, so 77.5 becomes 77.
    EXPECT_EQ(CCLabelTTF::measureTextSize("x", kTtfFont, 16, CCSize(0, 77.5f)).height, 77.f);
    // An unknown name, a path that leaves the font folder and an empty name all measure as zero in
    // both directions.
    for (const char* bad : {"NoSuchFont", "../fonts/DejaVuSans", ""}) {
        const CCSize none = CCLabelTTF::measureTextSize("x", bad, 16, CCSize(0, 0));
        EXPECT_EQ(none.width, 0.f) << bad;
        EXPECT_EQ(none.height, 0.f) << bad;
    }
}

TEST_F(LabelTTFTest, SingleLineLabelIsOneTexture) {
    auto label = CCLabelTTF::create("Золото: 100", CCSize(0, 0), 1, kTtfFont, 16, kWhite, 0);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_TRUE(label->getChildren().empty());
    EXPECT_EQ(label->getAnchorPoint().y, 0.5f);
    EXPECT_EQ(label->getContentSize().width, label->getTexture()->getContentSize().width);
    EXPECT_GT(label->getContentSize().width, 0.f);
    EXPECT_EQ(label->getLineHeight(),
              static_cast<int>(CCLabelTTF::measureTextSize(" ", kTtfFont, 16, CCSize()).height));
    // A label with one texture doesn't resolve single characters. Even a point near its left edge
    // gives the length in UTF-8 bytes, here 12 for the six Cyrillic letters plus 5, which is 17,
    // and a character position lies at the right edge.
    EXPECT_EQ(label->getCharIndexAtPoint(CCPoint(1, 1)), static_cast<int>(std::string("Золото: 100").size()));
    EXPECT_EQ(label->getCharPosition(3).x, label->getContentSize().width);
}

TEST_F(LabelTTFTest, DimensionsBreakAtTheLastBreakThatFits) {
    const std::string text = "Свиток, найденный в башне: прочтите его у алтаря в полночь.";
    auto label = CCLabelTTF::create(text, CCSize(200, 0), 0, kTtfFont, 16, kWhite, 0);
    ASSERT_NE(label, nullptr);
    // With a width set the label has no texture of its own; the text is drawn by its line
    // children.
    EXPECT_EQ(label->getTexture(), nullptr);
    const auto& lines = label->getChildren();
    ASSERT_GE(lines.size(), 2u);
    std::u16string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = lineText(lines[i]);
        joined += utf8ToUtf16(line);
        if (i + 1 < lines.size()) {
            // The last character is left out of the measure because the space or mark at the break
            // may hang over the limit. Cutting one byte is enough, as the break characters
            // accepted below are single bytes in UTF-8.
            EXPECT_LE(width(line.substr(0, line.size() - 1)), 200.f) << line;
            const char last = line.back();
            EXPECT_TRUE(last == ' ' || last == ',' || last == ':' || last == '.') << line;
        }
    }
    EXPECT_EQ(utf16ToUtf8(joined), text);  // nothing lost, nothing doubled
    // A label made of lines hangs from its top edge, whereas the one with a single texture is
    // centred on y 0.5.
    EXPECT_EQ(label->getAnchorPoint().y, 1.f);

    // A word longer than the width is cut one code unit before the overflow.
    auto word =
        CCLabelTTF::create("Ааааааааааааааааааааааааааааааааа", CCSize(100, 0), 0, kTtfFont, 16, kWhite, 0);
    const std::string first = lineText(word->getChildren().at(0));
    EXPECT_LE(width(first), 100.f);
    // One more letter would overflow, so the cut comes as late as it can.
    EXPECT_GT(width(first + "а"), 100.f);
}

TEST_F(LabelTTFTest, LinesStackInsideTheDimensions) {
    auto label = CCLabelTTF::create("ab", CCSize(300, 100), 2, kTtfFont, 16, kWhite, 0);
    label->setLineSpacing(4);
    label->setString("ab\ncd");
    const auto& lines = label->getChildren();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lineText(lines[0]), "ab");
    EXPECT_EQ(lineText(lines[1]), "cd");
    EXPECT_EQ(lines[0]->getPosition().y, 100.f);
    // The second line sits 54 below the first: half of the height, 50, plus the line spacing of 4.
    EXPECT_EQ(lines[1]->getPosition().y, 46.f);
    // With alignment 2 each line is pinned by its right edge: x is the full width of 300 and the
    // anchor's x is 1.
    EXPECT_EQ(lines[1]->getPosition().x, 300.f);
    EXPECT_EQ(lines[1]->getAnchorPoint().x, 1.f);
}

TEST_F(LabelTTFTest, SingleLineModeEndsInAnEllipsisWhenCut) {
    auto label = CCLabelTTF::create("", CCSize(0, 0), 0, kTtfFont, 16, kWhite, 0);
    // This call also switches the label to single-line mode, with 120 as the width limit.
    label->setStringWithLayout("Очень длинное название предмета из сундука", 120, 0);
    EXPECT_TRUE(label->isSingleLine());
    ASSERT_EQ(label->getChildren().size(), 1u);
    const std::string line = lineText(label->getChildren()[0]);
    // The ellipsis is one character of three UTF-8 bytes, hence the last three bytes of the line,
    // unlike the three full stops used by bitmap fonts.
    EXPECT_EQ(line.substr(line.size() - 3), "\xE2\x80\xA6");
    label->setStringWithLayout("Меч", 120, 0);
    ASSERT_EQ(label->getChildren().size(), 1u);
    EXPECT_EQ(lineText(label->getChildren()[0]), "Меч");
}

TEST_F(LabelTTFTest, ShownColourIsColourTimesFontColour) {
    const ccColor3B gold{255, 204, 0};
    auto label = CCLabelTTF::create("Золото", CCSize(0, 0), 0, kTtfFont, 16, gold, 0);
    auto shown = [](CCSprite& s) {
        // The qualified call bypasses the label's own getColor and reads the colour the sprite is
        // drawn with; label->getColor() returns the colour that was set.
        const ccColor3B c = s.CCSprite::getColor();
        return std::array<int, 3>{c.r, c.g, c.b};
    };
    EXPECT_EQ(shown(*label), (std::array<int, 3>{255, 204, 0}));
    label->setColor(ccColor3B{128, 128, 128});
    // Each channel is multiplied and divided by 255: 204 * 128 / 255 is 102.4, stored as 102.
    EXPECT_EQ(shown(*label), (std::array<int, 3>{128, 102, 0}));
    EXPECT_EQ(label->getColor().g, 128);

    auto lines = CCLabelTTF::create("раз\nдва", CCSize(200, 0), 0, kTtfFont, 16, gold, 0);
    ASSERT_EQ(lines->getChildren().size(), 2u);
    for (const auto& child : lines->getChildren()) {
        EXPECT_EQ(shown(*std::dynamic_pointer_cast<CCSprite>(child)), (std::array<int, 3>{255, 204, 0}));
    }
    // The new colour has to reach line children that already exist, each again multiplied by the
    // font colour.
    lines->setColor(ccColor3B{128, 128, 128});
    for (const auto& child : lines->getChildren()) {
        EXPECT_EQ(shown(*std::dynamic_pointer_cast<CCSprite>(child)), (std::array<int, 3>{128, 102, 0}));
    }
}

// Counts its own draws, which shows how often a parent's visit reaches a child.
class CountingNode : public CCNode {
public:
    void draw() override { ++draws; }
    int draws = 0;
};

TEST_F(LabelTTFTest, ChildrenAreDrawnOncePerFrame) {
    auto label = CCLabelTTF::create("раз\nдва", CCSize(200, 0), 0, kTtfFont, 16, kWhite, 0);
    auto probe = std::make_shared<CountingNode>();
    label->addChild(probe);
    label->visit();
    // Exactly one: 0 would mean that children other than lines are skipped, 2 that they are
    // visited twice.
    EXPECT_EQ(probe->draws, 1);
}

}  // namespace
