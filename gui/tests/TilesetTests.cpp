/*
 * Checks how a frame of up to nine pieces is measured, laid out as textured quads and drawn.
 * Pieces are numbered like a numeric keypad, 1 at the bottom left and 9 at the top right. A layout
 * case builds a tileset, brings it to one unit per atlas pixel with atScaleOne, sets a content
 * size and reads the result with quads(), which sorts it so that fixed indices can be used. The
 * drawing cases hang the tileset on a widget and compare pixels instead. The base fixture loads
 * the atlas before each case, so a case may take it out of the cache.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/cache/CCSpriteFrame.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/textures/CCTexture2D.h"
#include "gui/Tileset.h"
#include "gui/tests/ToolkitTestContext.h"

using cocos2d::CCSize;
using qm::test::rgb;
using qm::test::ToolkitTest;

namespace {

/// One quad of a tileset in its own units, with the width of its texture span in atlas pixels.
struct Quad {
    float x, y, w, h;
    // Held against w, the texture span tells a stretched piece (span shorter than w) from a tiled
    // or cut one (about equal).
    float texWidth, texLeft;
};

class TilesetTest : public ToolkitTest {
protected:
    /// A tileset of the pieces at scale 1 (the node's units are the atlas pixels).
    static std::shared_ptr<Tileset> atScaleOne(std::shared_ptr<Tileset> tileset) {
        // Borders are worked out from the scale in force when computeBorders runs, so it has to
        // come second.
        tileset->setScale(1.f);
        tileset->computeBorders();
        return tileset;
    }

    static std::vector<Quad> quads(Tileset& tileset) {
        std::vector<Quad> out;
        auto atlas = tileset.getTextureAtlas();
        const float texWidth = static_cast<float>(atlas->getTexture()->getPixelsWide());
        for (unsigned int i = 0; i < atlas->getTotalQuads(); ++i) {
            const auto& q = atlas->getQuads()[i];
            out.push_back(Quad{q.bl.vertices.x, q.bl.vertices.y, q.tr.vertices.x - q.bl.vertices.x,
                               q.tr.vertices.y - q.bl.vertices.y,
                               (q.br.texCoords.u - q.bl.texCoords.u) * texWidth,
                               q.bl.texCoords.u * texWidth});
        }
        // Rows from the bottom up, each from left to right, so the cases do not depend on the
        // order in which the tileset adds its quads. The exact float comparison needs the quads of
        // a row to share the same y.
        std::sort(out.begin(), out.end(),
                  [](const Quad& a, const Quad& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        return out;
    }

    /// The left edge of the frame in the atlas, in atlas pixels.
    static float frameLeft(const std::string& name) {
        return cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame(name)->getRect().x;
    }
};

TEST_F(TilesetTest, BordersCountTheCentrePieceAndLoseItWithThePiece) {
    auto tileset = atScaleOne(Tileset::create(0, "test_nine_", 8));
    ASSERT_NE(tileset, nullptr);
    EXPECT_EQ(tileset->getLeftBorder(), 10);
    EXPECT_EQ(tileset->getRightBorder(), 10);
    EXPECT_EQ(tileset->getBottomBorder(), 10);
    EXPECT_EQ(tileset->getTopBorder(), 10);
    EXPECT_EQ(tileset->getBordersWidth(), 24);  // 10 + 10 + the centre's 4
    EXPECT_EQ(tileset->getBordersHeight(), 24);

    // An unknown frame name removes the piece: 24 - 4 = 20. With true the borders are updated at
    // once, without computeBorders.
    tileset->setPiece(5, "no_such_frame.png", true);
    EXPECT_EQ(tileset->getBordersWidth(), 20);
    EXPECT_EQ(tileset->getBordersHeight(), 20);
    EXPECT_EQ(tileset->getLeftBorder(), 10);

    // Scaled borders are truncated products.
    tileset->setScale(0.75f);
    tileset->computeBorders();
    EXPECT_EQ(tileset->getLeftBorder(), 7);
    // The sum is scaled before it is cut: 20 * 0.75 = 15, while a single border gives 7.5, cut to
    // 7. Adding the two borders would give only 14.
    EXPECT_EQ(tileset->getBordersWidth(), 15);
    // A missing edge takes the larger of its corners.
    auto corners = atScaleOne(Tileset::createEmpty(0, 8));
    corners->setPiece(7, "test_nine_TL.png", false);
    corners->setPiece(1, "test_red.png", true);
    corners->computeBorders();
    // Piece 4 is not set, so the left border comes from pieces 7 and 1; the larger is the 10 of
    // the top-left corner.
    EXPECT_EQ(corners->getLeftBorder(), 10);
}

TEST_F(TilesetTest, NarrowEdgesStretchAndWideOnesTileWithALeftPartRemainder) {
    auto tileset = atScaleOne(Tileset::createEmpty(0, 8));
    tileset->setPiece(1, "test_nine_BL.png", false);
    tileset->setPiece(3, "test_nine_BR.png", false);
    tileset->setPiece(2, "test_nine_B.png", false);  // 6 wide
    tileset->setContentSize(CCSize(120.f, 10.f));    // a gap of 100 between the corners
    auto q = quads(*tileset);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_FLOAT_EQ(q[1].x, 10.f);
    EXPECT_FLOAT_EQ(q[1].w, 100.f);
    EXPECT_FLOAT_EQ(q[2].x, 110.f);  // the right corner at W - its width

    tileset->setPiece(2, "test_wide_B.png", true);  // 40 wide: 40 + 40 + 20
    q = quads(*tileset);
    ASSERT_EQ(q.size(), 5u);
    const std::vector<float> xs = {10.f, 50.f, 90.f};
    const std::vector<float> ws = {40.f, 40.f, 20.f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(q[1 + i].x, xs[i]);
        EXPECT_FLOAT_EQ(q[1 + i].w, ws[i]);
        EXPECT_FLOAT_EQ(q[1 + i].h, 6.f);
    }
    // The remainder shows the left half of the piece: its texture starts at the frame's left edge
    // (texture spans are a texel short: half a texel is kept clear at each side).
    EXPECT_NEAR(q[1].texWidth, 39.f, 0.01f);
    EXPECT_NEAR(q[3].texWidth, 19.f, 0.01f);
    EXPECT_NEAR(q[3].texLeft, frameLeft("test_wide_B.png"), 1.f);
}

TEST_F(TilesetTest, LargeCentreTilesRowsAndSqueezesTheLastRow) {
    auto tileset = atScaleOne(Tileset::createSingle(0, "test_big_C.png", 8));
    tileset->setContentSize(CCSize(100.f, 90.f));
    auto q = quads(*tileset);
    // The piece is 40 x 40, so 100 x 90 takes three columns (40, 40, 20) and three rows. Leftover
    // width cuts the texture, leftover height squeezes it.
    ASSERT_EQ(q.size(), 9u);
    const float ys[] = {0.f, 40.f, 80.f};
    const float hs[] = {40.f, 40.f, 10.f};  // the last row: whole tiles at a quarter of their height
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Quad& quad = q[static_cast<std::size_t>(row * 3 + col)];
            EXPECT_FLOAT_EQ(quad.y, ys[row]);
            EXPECT_FLOAT_EQ(quad.h, hs[row]);
            EXPECT_FLOAT_EQ(quad.x, 40.f * static_cast<float>(col));
            EXPECT_FLOAT_EQ(quad.w, col < 2 ? 40.f : 20.f);
        }
    }
    EXPECT_NEAR(q[6].texWidth, 39.f, 0.01f);  // squeezed, not cut
}

TEST_F(TilesetTest, ZeroSizePlacesOnlyTheCornersFromTheirOwnCorner) {
    auto tileset = atScaleOne(Tileset::create(0, "test_nine_", 8));
    // No content size was set. At size 0 the right corners start at 0 - 10 and the top ones as
    // well, while edges and centre have no room and give no quads.
    tileset->rebuild();
    auto q = quads(*tileset);
    ASSERT_EQ(q.size(), 4u);
    EXPECT_FLOAT_EQ(q[0].x, -10.f);  // top-right
    EXPECT_FLOAT_EQ(q[0].y, -10.f);
    EXPECT_FLOAT_EQ(q[1].x, 0.f);  // top-left
    EXPECT_FLOAT_EQ(q[1].y, -10.f);
    EXPECT_FLOAT_EQ(q[2].x, -10.f);  // bottom-right
    EXPECT_FLOAT_EQ(q[3].x, 0.f);    // bottom-left
    EXPECT_FLOAT_EQ(q[3].y, 0.f);
}

TEST_F(TilesetTest, StripsSpanTheFullCrossLength) {
    auto horizontal =
        atScaleOne(Tileset::createHorizontal(0, "test_nine_L.png", "test_nine_C.png", "test_nine_R.png", 8));
    horizontal->setContentSize(CCSize(50.f, 30.f));
    auto q = quads(*horizontal);
    // The three pieces share the width as 10 + 30 + 10; the height of 30 is not split, as there
    // are no corners.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_FLOAT_EQ(q[0].x, 0.f);
    EXPECT_FLOAT_EQ(q[0].h, 30.f);  // the left edge over the full height
    EXPECT_FLOAT_EQ(q[1].x, 10.f);  // the centre between the edges
    EXPECT_FLOAT_EQ(q[1].w, 30.f);
    EXPECT_FLOAT_EQ(q[2].x, 40.f);  // the right edge at W - 10
}

TEST_F(TilesetTest, FactoriesNeedTheAtlasTexture) {
    auto cache = cocos2d::CCTextureCache::getInstance();
    auto texture = cache->getTexture(Tileset::atlasPath());
    ASSERT_NE(texture, nullptr);
    // From here the factories find no atlas and return null instead of an empty tileset.
    cache->removeTexture(texture);
    EXPECT_EQ(Tileset::create(0, "test_nine_", 8), nullptr);
    EXPECT_EQ(Tileset::createSingle(0, "test_big_C.png", 8), nullptr);
    EXPECT_EQ(Tileset::createEmpty(0, 8), nullptr);
    // The constructor, unlike the factories, gives a tileset even when the atlas is missing.
    Tileset direct(0);
    EXPECT_FALSE(direct.hasAtlas());
    direct.setPiece(5, "test_big_C.png", true);  // no texture: nothing laid out, no crash
    direct.setContentSize(CCSize(10.f, 10.f));
    EXPECT_EQ(direct.getBordersWidth(), 0);
    ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
    EXPECT_NE(Tileset::create(0, "test_nine_", 8), nullptr);
}

TEST_F(TilesetTest, PiecesFromAnotherTextureAreLeftOut) {
    auto image = std::make_shared<cocos2d::CCImage>();
    std::vector<unsigned char> pixels(16 * 16 * 4, 255);
    ASSERT_TRUE(image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()),
                                         cocos2d::CCImage::RawRGBA, 16, 16));
    auto foreign = cocos2d::CCTextureCache::getInstance()->addUIImage(image, "test_foreign_texture");
    ASSERT_NE(foreign, nullptr);
    // The description is built by hand as nested dictionaries: one 4 x 4 frame that is neither
    // offset nor rotated, and the metadata with the format.
    auto frame = std::make_shared<EventParams>();
    (*frame)["frame"] = std::string("{{0,0},{4,4}}");
    (*frame)["offset"] = std::string("{0,0}");
    (*frame)["rotated"] = std::string("0");
    (*frame)["sourceSize"] = std::string("{4,4}");
    auto frames = std::make_shared<EventParams>();
    (*frames)["test_foreign.png"] = cocos2d::CCSpriteFrameCache::Dictionary(frame);
    auto metadata = std::make_shared<EventParams>();
    (*metadata)["format"] = std::string("2");
    auto description = std::make_shared<EventParams>();
    (*description)["metadata"] = cocos2d::CCSpriteFrameCache::Dictionary(metadata);
    (*description)["frames"] = cocos2d::CCSpriteFrameCache::Dictionary(frames);
    cocos2d::CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(description, foreign);
    ASSERT_NE(cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame("test_foreign.png"), nullptr);

    auto tileset = atScaleOne(Tileset::createSingle(0, "test_foreign.png", 8));
    tileset->setContentSize(CCSize(20.f, 20.f));
    // The quads of a tileset share the one atlas texture, so a piece of another texture cannot be
    // drawn with them. Its frame still counts for the borders, here the centre's 4.
    EXPECT_EQ(tileset->getQuadCount(), 0u);
    EXPECT_EQ(tileset->getBordersWidth(), 4);  // measured all the same
}

// ---- drawn -------------------------------------------------------------------------------------

TEST_F(TilesetTest, DrawsCornersEdgesAndCentreTintedAndClipped) {
    const auto& c = qm::test::testNineColours();
    auto widget = GUIWidget::create();
    widget->setSize(100, 60);
    auto tileset = atScaleOne(Tileset::create(0, "test_nine_", 8));
    // The decoration takes the widget's size, so no content size is set here.
    widget->addDecoration(tileset);

    struct Probe {
        int x, y, piece;
    };
    // With borders of 10 the frame's right column is x 90 to 99 and its top row y 50 to 59, so
    // each probe lies well inside its own piece.
    const Probe probes[] = {{3, 3, 1},   {50, 3, 2}, {96, 3, 3},  {3, 30, 4}, {50, 30, 5},
                            {96, 30, 6}, {3, 56, 7}, {50, 56, 8}, {96, 56, 9}};
    render(*widget, 128, 128);
    for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), rgb(c[p.piece - 1])) << "piece " << p.piece;
    const auto background = at(120, 120);  // outside the frame
    EXPECT_NE(background, rgb(c[4]));

    tileset->setColor(cocos2d::ccColor3B{128, 128, 128});
    render(*widget, 128, 128);
    for (const Probe& p : probes) {
        const auto full = rgb(c[p.piece - 1]);
        const auto half = at(p.x, p.y);
        // Tinting multiplies: a channel of 200 becomes about 100. The tolerance of 2 covers
        // rounding.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(half[i], full[i] * 128 / 255, 2) << "piece " << p.piece;
    }

    // A clip rectangle without width hides everything; it is not taken as no clipping.
    tileset->setClipRect(cocos2d::CCRect(0.f, 0.f, 0.f, 60.f));
    render(*widget, 128, 128);
    for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), background);
}

TEST_F(TilesetTest, ACentreStretchedFarFromAFewRowsKeepsItsColourToItsEdges) {
    // The login window's centre: 560 x 8 pixels of parchment stretched over the pages' height.
    const std::string prefix = "static/data/gui/login/back_window_";
    auto centre = cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame(prefix + "C.png");
    ASSERT_NE(centre, nullptr);
    // Only a low centre is stretched this far, so a taller picture would make the case pointless.
    ASSERT_LE(centre->getUntrimmedSize().height, 8.f);
    auto widget = GUIWidget::create();
    widget->setSize(640, 600);
    auto tileset = atScaleOne(Tileset::create(0, prefix, 8));
    ASSERT_NE(tileset, nullptr);
    EXPECT_EQ(tileset->getBordersWidth(), 640);  // the window's width
    widget->addDecoration(tileset);
    render(*widget, 640, 600);
    const int bottom = tileset->getBottomBorder(), top = 600 - tileset->getTopBorder();
    const auto parchment = at(320, 300);
    // The first, a middle and the last column of the centre. Blending with neighbouring atlas
    // pixels would show at these edges, and a large stretch would spread it over many rows.
    for (const int x : {tileset->getLeftBorder(), 320, 640 - tileset->getRightBorder() - 1})
        for (int y = bottom; y < top; ++y) {
            ASSERT_EQ(at(x, y), parchment) << x << "," << y;
        }
}

TEST_F(TilesetTest, OpacityAndProgramReachTheQuads) {
    auto tileset = atScaleOne(Tileset::create(0, "test_nine_", 8));
    tileset->setContentSize(CCSize(40.f, 40.f));
    tileset->setOpacity(127, true);
    tileset->setColor(cocos2d::ccColor3B{10, 20, 30});
    tileset->setContentSize(CCSize(60.f, 40.f));  // colour and opacity survive a rebuild
    auto atlas = tileset->getTextureAtlas();
    // More than the four corners, so the loop also reaches edge and centre quads and cannot pass
    // by being empty.
    ASSERT_GT(atlas->getTotalQuads(), 4u);
    for (unsigned int i = 0; i < atlas->getTotalQuads(); ++i) {
        EXPECT_EQ(atlas->getQuads()[i].tl.colors.a, 127);
        // With premultiplied alpha the stored colour may be scaled by the opacity, so 20 is
        // expected only without it.
        if (!atlas->getTexture()->hasPremultipliedAlpha()) {
            EXPECT_EQ(atlas->getQuads()[i].tl.colors.g, 20);
        }
    }
    tileset->setShaderProgram("blackandwhite");
    EXPECT_EQ(atlas->getProgramName(), "blackandwhite");
}

}  // namespace
