/*
 * Exercises bitmap-font labels in a GL test context, from the font's metrics to the pixels in the
 * window. A label takes its configuration from a shared cache, lays out its text with it and holds
 * one quad per glyph in a texture atlas. The tests read those quads, compare the content size with
 * what BMFontTextLayout measures from the same configuration, and read the window back after a
 * visit. Draw counters and the texture cache outlive a single label, so the tests that depend on
 * them take differences or purge first. The later tests check the font files themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cache/CCTextureCache.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/labels/CCBMFontConfiguration.h"
#include "engine/labels/CCLabelBMFontMultiline.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/textures/CCTexture2D.h"

using namespace cocos2d;

namespace {

// Made at build time from DejaVu Sans by make_bitmap_font.
const char* const kFont = "test_fonts/test_plain.fnt";

class LabelBMFontTest : public qm::test::GLTestContext {
protected:
    // Counts the glyphs laid out, not the draws: a label of eleven characters has eleven quads and
    // may still go out in one draw call.
    static unsigned int quads(const CCLabelBMFontMultiline& label) {
        return label.getTextureAtlas()->getTotalQuads();
    }
};

TEST_F(LabelBMFontTest, GeneratedFontLaysOutAsItsMetricsSay) {
    auto label = CCLabelBMFontMultiline::create("Привет, мир", kFont, 0, 0, false);
    ASSERT_NE(label, nullptr);
    const auto config = label->getConfiguration();
    EXPECT_GT(config->getLineHeight(), 10u);
    EXPECT_GT(config->getKerningCount(), 0u);
    // Six letters, the comma, the space and three letters make 11, so the last quad has index 10.
    EXPECT_EQ(quads(*label), 11u);  // the space is a glyph too
    EXPECT_EQ(label->getAnchorPoint().x, 0.5f);
    EXPECT_TRUE(label->getChildren().empty());  // quads only, never child nodes

    // A new anchor moves the node, not its glyphs: quads and size stay.
    const ccV2F_C4B_T2F_Quad firstQuad = label->getTextureAtlas()->getQuads()[0];
    // Both quads are copied by value, so the checks below compare against the state before the
    // anchor changed and not against the atlas's own memory.
    const ccV2F_C4B_T2F_Quad lastQuad = label->getTextureAtlas()->getQuads()[10];
    const CCSize size = label->getContentSize();
    label->setAnchorPoint(CCPoint(0.f, 0.f));
    EXPECT_EQ(label->getAnchorPoint().x, 0.f);
    EXPECT_EQ(quads(*label), 11u);
    EXPECT_EQ(label->getTextureAtlas()->getQuads()[0].bl.vertices.x, firstQuad.bl.vertices.x);
    EXPECT_EQ(label->getTextureAtlas()->getQuads()[10].tr.vertices.x, lastQuad.tr.vertices.x);
    EXPECT_EQ(label->getTextureAtlas()->getQuads()[10].tr.vertices.y, lastQuad.tr.vertices.y);
    EXPECT_EQ(label->getContentSize().width, size.width);
    label->setAnchorPoint(CCPoint(0.5f, 0.5f));

    // A second layout over the label's own configuration gives the expected size. The label was
    // created with width 0, so nothing wraps and the height is exactly one line.
    const BMFontTextLayout layout(config);
    EXPECT_EQ(label->getContentSize().width, layout.measureLineWidth(label->getString()));
    EXPECT_EQ(label->getContentSize().height, static_cast<float>(config->getLineHeight()));

    // Kerning of the real font: a kerned pair measures less than its advances.
    const int av = layout.measureLineWidth(u"AV");
    // The kerning amount is signed and added to the advances: advances of 10 and 10 with an amount
    // of -3 would give 17.
    EXPECT_EQ(av, config->findCharDef('A').xAdvance + config->findCharDef('V').xAdvance +
                      config->getKerningAmount('A', 'V'));

    // Same file: the cached configuration is shared.
    auto second = CCLabelBMFontMultiline::create("", kFont, 50, 1, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getConfiguration(), config);
    // Empty text leaves no quads, yet the content size still takes the width of 50 passed to
    // create.
    EXPECT_EQ(quads(*second), 0u);
    EXPECT_EQ(second->getContentSize().width, 50.f);
}

TEST_F(LabelBMFontTest, WrapsAtTheWidthAndRecolours) {
    auto label = CCLabelBMFontMultiline::create("один два три четыре пять", kFont, 80, 1, false);
    ASSERT_NE(label, nullptr);
    // The label returns its text as wrapped: the source string has no line feed, so one found here
    // was put in by the layout.
    const std::u16string text = label->getString();
    ASSERT_NE(text.find(u'\n'), std::u16string::npos);
    const BMFontTextLayout layout(label->getConfiguration());
    std::size_t start = 0;
    int lines = 0;
    while (start <= text.size()) {
        ++lines;
        const std::size_t end = text.find(u'\n', start);
        // On the last line `end` is npos, and substr with a count of npos takes the rest of the
        // text.
        const std::u16string line = text.substr(start, end == std::u16string::npos ? end : end - start);
        // The limit holds because no single word here is wider than 80; the layout keeps such a
        // word whole, and its line would exceed the width.
        EXPECT_LE(layout.measureLineWidth(line), 80) << utf16ToUtf8(line);
        // The space at which a line is broken is dropped, not left hanging at its end.
        EXPECT_NE(line.back(), u' ');
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    EXPECT_EQ(label->getContentSize().height, lines * label->getLineHeight());
    label->setLineSpacing(3);
    // Spacing goes between lines only, so three lines gain two gaps, 6 in all. The setter takes
    // effect at once, without setting the text again.
    EXPECT_EQ(label->getContentSize().height, lines * label->getLineHeight() + (lines - 1) * 3);

    label->setColor(ccColor3B{10, 20, 30});
    label->setOpacity(40);
    // Colour and opacity are written into the vertices of the existing quads. The colour is stored
    // as given, not multiplied by the opacity: blue is still 30 at an alpha of 40.
    const ccV2F_C4B_T2F_Quad& q = label->getTextureAtlas()->getQuads()[0];
    EXPECT_EQ(q.tl.colors.r, 10);
    EXPECT_EQ(q.br.colors.b, 30);
    EXPECT_EQ(q.bl.colors.a, 40);

    // A character the font lacks is drawn as '?'.
    label->setStringWithLayout("\xE2\x98\x83", 0, 0, false);  // U+2603
    // The three UTF-8 bytes form one character and so one quad, and the line is as wide as the
    // advance of '?'.
    EXPECT_EQ(quads(*label), 1u);
    EXPECT_EQ(label->getContentSize().width, label->getConfiguration()->findCharDef('?').xAdvance);
}

// Labels of one font inside a batch scope share one draw call and leave the very pixels they
// leave drawn one by one.
TEST_F(LabelBMFontTest, LabelsInABatchScopeShareADrawAndKeepTheirPixels) {
    std::vector<std::shared_ptr<CCLabelBMFontMultiline>> labels;
    for (int i = 0; i < 3; ++i) {
        auto label = CCLabelBMFontMultiline::create("Уровень " + std::to_string(i + 7), kFont, 0, 1, false);
        ASSERT_NE(label, nullptr);
        // Fractional positions and unequal scales (0.65, 0.95, 1.25) put glyph edges between
        // pixels, so a transform applied differently inside the batch would show in the
        // comparison.
        label->setPosition(CCPoint(40.3f + 21.7f * static_cast<float>(i), 30.6f + 33.1f * static_cast<float>(i)));
        label->setScale(0.65f + 0.3f * static_cast<float>(i));
        // Each label has its own colour and opacity. One shared draw can only match the separate
        // ones if these travel with the vertices.
        label->setColor(ccColor3B{static_cast<unsigned char>(250 - 60 * i), 200, static_cast<unsigned char>(40 * i)});
        label->setOpacity(static_cast<unsigned char>(255 - 50 * i));
        labels.push_back(label);
    }
    const auto window = [] {
        std::vector<unsigned char> out(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glFinish();
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    };

    CCGLState::getInstance().setBlendEnabled(true);
    // The counter is a running total that earlier draws have already raised, so only differences
    // from this value mean anything.
    const std::uint64_t atlasDraws = CCTextureAtlas::getDrawCallCount();
    for (const auto& label : labels) label->visit();
    EXPECT_EQ(CCTextureAtlas::getDrawCallCount() - atlasDraws, 3u);
    const std::vector<unsigned char> alone = window();

    // Without this clear the second pass would blend over the first, and the two images could not
    // be compared.
    glClear(GL_COLOR_BUFFER_BIT);
    CCDrawBatch& batch = CCDrawBatch::getInstance();
    const std::uint64_t batchDraws = batch.getDrawCalls();
    {
        // The scope closes before the counter and the pixels are read; the shared draw has to be
        // out by then.
        CCDrawBatch::Scope scope;
        for (const auto& label : labels) label->visit();
    }
    EXPECT_EQ(batch.getDrawCalls() - batchDraws, 1u);
    // Still counted from before the first pass: 3 means that the batched pass added none.
    EXPECT_EQ(CCTextureAtlas::getDrawCallCount() - atlasDraws, 3u) << "no draw of the label's own";
    const std::vector<unsigned char> batched = window();

    int inked = 0, differing = 0;
    for (std::size_t i = 0; i < alone.size(); ++i) {
        // `inked` looks at the red byte of each pixel only, which is enough because the labels'
        // red values are 250, 190 and 130. `differing` compares all four channels.
        inked += i % 4 == 0 && alone[i] != 0 ? 1 : 0;
        differing += alone[i] != batched[i] ? 1 : 0;
    }
    // Guards the comparison below: two blank windows would also be equal.
    EXPECT_GT(inked, 100);
    EXPECT_EQ(differing, 0);
}

TEST_F(LabelBMFontTest, TheGlyphAtlasIsUploadedAtTheFirstDrawOnly) {
    // An earlier test may have drawn with this font, which would leave its atlas in the cache
    // already uploaded.
    CCTextureCache::purge();
    auto label = CCLabelBMFontMultiline::create("Сумка", kFont, 0, 1, false);
    ASSERT_NE(label, nullptr);
    auto atlas = label->getTexture();
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->isWaitingForFirstUse()) << "a label not drawn yet holds no pixels";
    EXPECT_GT(label->getContentSize().width, 0.f) << "measured from the font's metrics alone";
    // The pixel size is known while the atlas still waits, so texture coordinates don't depend on
    // the upload.
    EXPECT_GT(atlas->getPixelsWide(), 0u);
    // A second label of the font shares the waiting atlas.
    auto other = CCLabelBMFontMultiline::create("Магазин", kFont, 0, 1, false);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getTexture(), atlas);
    EXPECT_TRUE(atlas->isWaitingForFirstUse());

    glClear(GL_COLOR_BUFFER_BIT);
    CCGLState::getInstance().setBlendEnabled(true);
    label->setPosition(CCPoint(60.f, 40.f));
    label->visit();
    // Sends out whatever the batch still holds, so that the texture state and the pixels below are
    // those after the draw.
    CCDrawBatch::flushPending();
    EXPECT_FALSE(atlas->isWaitingForFirstUse());
    EXPECT_NE(atlas->getName(), 0u);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int inked = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) inked += pixels[i] != 0 ? 1 : 0;
    EXPECT_GT(inked, 30) << "the glyphs show from the atlas uploaded in the draw";
    // The holders in this test let go of the atlas before the cache is purged.
    label.reset();
    other.reset();
    atlas.reset();
    CCTextureCache::purge();
}

// A generated page ends under its lowest row of glyphs (no rows padded up to a power of two), and
// where the driver takes any texture height the texture is no higher than the page.
TEST_F(LabelBMFontTest, GeneratedPagesAreAsHighAsTheirGlyphRows) {
    for (const char* const file : {"static/data/font/huge.fnt", "static/data/font/login_large.fnt",
                                   "static/data/font/small_outlined.fnt", kFont}) {
        const auto config = CCBMFontConfiguration::create(file);
        ASSERT_NE(config, nullptr) << file;
        float bottom = 0.f;
        // Finds the lowest edge of the glyphs: one at y 30 with height 12 ends at 42, and the page
        // must be as high as the largest such sum.
        for (const auto& [code, glyph] : config->getGlyphs())
            bottom = std::max(bottom, glyph.rect.y + glyph.rect.height);
        const auto page = CCTextureCache::getInstance()->addImage(config->getTextureFile());
        ASSERT_NE(page, nullptr) << config->getTextureFile();
        // A font without glyphs would leave this at 0, so the page height is not judged against an
        // empty set.
        EXPECT_GT(bottom, 0.f) << file;
        EXPECT_EQ(page->getContentSize().height, bottom) << file;
        // Where textures must have power-of-two sides, the texture may be higher than the page, so
        // only the content size is checked there.
        if (CCConfiguration::getInstance()->supportsNPOT)
            EXPECT_EQ(static_cast<float>(page->getPixelsHigh()), bottom) << file;
    }
    CCTextureCache::purge();
}

// A font file that can't be found yields null from both the label factory and the configuration
// cache, so callers must test the result before using it.
TEST_F(LabelBMFontTest, MissingFontOrPageGivesNoLabel) {
    EXPECT_EQ(CCLabelBMFontMultiline::create("x", "static/data/font/none.fnt", 0, 0, false), nullptr);
    EXPECT_EQ(getFontConfiguration("static/data/font/none.fnt"), nullptr);
}

}  // namespace

TEST_F(LabelBMFontTest, GuiFontsCarryTheTypographicMarksOfRussianText) {
    // Server texts quote with «», set dashes and ellipses: none of them may fall back to "?".
    for (const char* const file : {"static/data/font/normal.fnt", "static/data/font/small_bold.fnt"}) {
        const auto config = CCBMFontConfiguration::create(file);
        ASSERT_NE(config, nullptr) << file;
        // Looks in the glyph map directly, because findCharDef answers a missing character with
        // the '?' glyph and would hide the gap.
        for (const std::uint32_t code : {0x401u, 0x44Fu, 0xABu, 0xBBu, 0x2013u, 0x2014u, 0x2026u, 0x2116u})
            EXPECT_EQ(config->getGlyphs().count(static_cast<std::int32_t>(code)), 1u)
                << file << " U+" << std::hex << code;
    }
}
