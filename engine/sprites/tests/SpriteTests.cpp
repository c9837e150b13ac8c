/*
 * Checks sprites, batch nodes and the texture atlas at two levels: the quads in client memory,
 * compared with numbers worked out by hand, and the pixels that a real GL context ends up with.
 * Tests that only look at quads use FakeTexture, which needs no picture data; those that read
 * pixels upload flat-colour textures. Draw calls are counted as differences of a process-wide
 * counter, and the screen is cleared before a second drawing in the same test so that old pixels
 * cannot pass for new ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/cache/CCSpriteFrame.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/nodes/CCNode.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/sprites/tests/SpriteTestSupport.h"

using namespace cocos2d;
using qm::test::bufferBytes;
using qm::test::FakeTexture;

namespace {

// The fixture brings up the GL context that sprites and atlases need for their buffers.
// expectColour looks at a vertex before any drawing, expectRGB at a pixel after it, so a failure
// in one but not the other tells on which side of the upload to search.
class SpriteTest : public qm::test::GLTestContext {
protected:
    static void expectColour(const ccV2F_C4B_T2F& v, int r, int g, int b, int a) {
        EXPECT_EQ(v.colors.r, r);
        EXPECT_EQ(v.colors.g, g);
        EXPECT_EQ(v.colors.b, b);
        EXPECT_EQ(v.colors.a, a);
    }
    void expectRGB(int x, int y, int r, int g, int b) {
        // Many checks run in loops through this one helper, so the coordinates are added to the
        // failure message.
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
        const auto p = readRGB(x, y);
        EXPECT_EQ(p[0], r);
        EXPECT_EQ(p[1], g);
        EXPECT_EQ(p[2], b);
    }
};

}  // namespace

// Texture coordinates run from the centre of the first texel to the centre of the last, which
// keeps neighbouring atlas pictures from bleeding in. On a texture 256 wide, x = 10 gives (2 * 10
// + 1) / (2 * 256) = 21 / 512, and the far edge lies 2 * 100 - 2 = 198 further on.
TEST_F(SpriteTest, TextureCoordinatesInsetByHalfATexel) {
    auto sprite = CCSprite::create();
    ASSERT_TRUE(sprite->initWithTexture(std::make_shared<FakeTexture>(256, 128), CCRect(10, 20, 100, 50)));
    const ccV2F_C4B_T2F_Quad& q = sprite->getQuad();
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, 21.f / 512.f);
    // The bottom of the quad takes the larger v, since texture rows count down from the top: 41 +
    // 98 for the bottom edge, 41 for the top.
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, (41.f + 98.f) / 256.f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, (21.f + 198.f) / 512.f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.v, 41.f / 256.f);
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 100.f);
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 50.f);
    EXPECT_NE(sprite->getVertexBuffer(), 0u);

    // Kept as plain numbers because the flip below swaps the left and right coordinates of the
    // sprite's quad.
    const float u0 = q.bl.texCoords.u, u1 = q.br.texCoords.u;
    auto frame = CCSpriteFrame::create();
    frame->initWithTexture(sprite->getTexture(), CCRect(10, 20, 100, 50), false, CCPoint(3, 4),
                           CCSize(120, 60));
    sprite->setDisplayFrame(frame);
    // The trimmed picture is centred in its original size and then shifted by the frame's offset:
    // (120 - 100) / 2 + 3 = 13, and in y (60 - 50) / 2 + 4 = 9.
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().x, 13.f);
    sprite->setFlipX(true);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.texCoords.u, u1);
    EXPECT_FLOAT_EQ(sprite->getQuad().br.texCoords.u, u0);
    // The centring part stays and only the offset changes sign: 10 - 3 = 7.
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().x, 7.f);  // frame offset negated
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().y, 9.f);

    // Rotated: the rectangle's height runs along u.
    sprite->setFlipX(false);
    sprite->setTextureRect(CCRect(0, 0, 20, 10), true, CCSize(20, 10));
    // The 20 x 10 picture occupies 10 texels across and 20 down, so the spans are 2 * 10 - 2 = 18
    // along u and 2 * 20 - 2 = 38 along v.
    EXPECT_FLOAT_EQ(sprite->getQuad().tl.texCoords.u, (1.f + 18.f) / 512.f);
    EXPECT_FLOAT_EQ(sprite->getQuad().br.texCoords.v, (1.f + 38.f) / 256.f);
}

// With a premultiplied texture the vertex colour is scaled by the opacity and the source factor is
// GL_ONE; otherwise the colour stays whole and GL_SRC_ALPHA does the scaling when blending. White
// at opacity 128 therefore gives 128 in the first case and 255 in the second.
TEST_F(SpriteTest, OpacityAndColourFollowPremultipliedAlpha) {
    struct Case {
        bool premultiplied;
        int src;
        int rgb;
    };
    for (const Case& c : {Case{true, GL_ONE, 128}, Case{false, GL_SRC_ALPHA, 255}}) {
        SCOPED_TRACE(c.premultiplied);
        auto sprite = CCSprite::createWithTexture(std::make_shared<FakeTexture>(4, 4, c.premultiplied));
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->getBlendFunc().src, c.src);
        EXPECT_EQ(sprite->getBlendFunc().dst, GL_ONE_MINUS_SRC_ALPHA);
        sprite->setOpacity(128);
        expectColour(sprite->getQuad().tl, c.rgb, c.rgb, c.rgb, 128);
    }

    auto sprite = CCSprite::createWithTexture(qm::test::makeTexture(4, 4, {255, 255, 255, 255}));
    ASSERT_TRUE(sprite);
    // Drawing uploads the quad and clears the dirty flag, which is the starting point for the
    // checks below.
    sprite->visit();
    EXPECT_FALSE(sprite->isVertexBufferDirty());
    // White is the colour a sprite starts with, so setting it again must not cost another upload.
    sprite->setColor(ccColor3B{255, 255, 255});
    EXPECT_FALSE(sprite->isVertexBufferDirty());
    sprite->setColor(ccColor3B{10, 20, 30});
    expectColour(sprite->getQuad().br, 10, 20, 30, 255);
    EXPECT_TRUE(sprite->isVertexBufferDirty());
    EXPECT_EQ(CCSprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteTest, StandaloneSpriteDrawsItsRectangle) {
    auto texture = qm::test::makeTexture(32, 32, {255, 0, 0, 255});
    ASSERT_TRUE(texture);
    auto sprite = CCSprite::createWithTexture(texture);
    sprite->setPosition(CCPoint(40, 40));  // anchor at the centre: covers 24..56
    sprite->visit();
    // Two points inside the square near opposite corners, then two that miss it to the left and to
    // the right.
    expectRGB(30, 30, 255, 0, 0);
    expectRGB(50, 50, 255, 0, 0);
    expectRGB(20, 30, 0, 0, 0);
    expectRGB(60, 50, 0, 0, 0);
}

TEST_F(SpriteTest, SpriteFromARotatedAtlasFrame) {
    // The 20 x 10 picture is stored turned, as a 10 x 20 block at (8, 4) of the atlas.
    auto atlas = qm::test::makeTexture(64, 64, {0, 0, 255, 255}, {{8, 4, 10, 20, {0, 255, 0, 255}}});
    ASSERT_TRUE(atlas);
    auto frame = CCSpriteFrame::create();
    // The rectangle carries the upright size, 20 x 10, although the atlas holds the picture
    // turned; the flag says so. Read without turning it, the rectangle would reach to x = 28 and
    // pick up the blue that starts at x = 18.
    frame->initWithTexture(atlas, CCRect(8, 4, 20, 10), true, CCPoint(0, 0), CCSize(20, 10));
    auto sprite = CCSprite::createWithSpriteFrame(frame);
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 20.f);
    sprite->setAnchorPoint(CCPoint(0, 0));
    sprite->setPosition(CCPoint(10, 10));
    sprite->visit();
    // The sprite covers 10..30 by 10..20. Points near both ends of each axis catch a picture that
    // is only partly green.
    for (int x : {11, 20, 28})
        for (int y : {11, 15, 18}) expectRGB(x, y, 0, 255, 0);
    expectRGB(32, 15, 0, 0, 0);  // the quad is 20 wide and 10 high
    expectRGB(15, 22, 0, 0, 0);
}

// A chequerboard of 10 x 10 cells, each holding an 8 x 8 quad that leaves a one-pixel margin. The
// colours alternate between two rectangles of the same texture, so wrong texture coordinates show
// as well as wrong positions.
TEST_F(SpriteTest, BatchOfOneHundredQuadsInOneDrawCall) {
    auto texture = qm::test::makeTexture(16, 16, {0, 0, 0, 255},
                                         {{0, 0, 8, 8, {0, 255, 0, 255}}, {8, 0, 8, 8, {0, 0, 255, 255}}});
    ASSERT_TRUE(texture);
    // Starting at capacity 10, the batch has to grow several times before all 100 quads fit.
    auto batch = CCSpriteBatchNode::createWithTexture(texture, 10);
    std::vector<std::shared_ptr<CCSprite>> sprites;
    for (int i = 0; i < 100; ++i) {
        const bool green = (i / 10 + i % 10) % 2 == 0;
        auto s = CCSprite::createWithBatchNode(batch, CCRect(green ? 0.f : 8.f, 0, 8, 8));
        ASSERT_TRUE(s);
        // A batched sprite has no buffer of its own; its quad lives in the atlas.
        EXPECT_EQ(s->getVertexBuffer(), 0u);
        s->setAnchorPoint(CCPoint(0, 0));
        s->setPosition(CCPoint(static_cast<float>(i % 10 * 10 + 1), static_cast<float>(i / 10 * 10 + 1)));
        batch->appendSprite(s, -1);
        sprites.push_back(s);
    }
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 100u);

    // A child of the batch node is not drawn: only the quads are.
    auto child = CCSprite::createWithTexture(qm::test::makeTexture(8, 8, {255, 0, 0, 255}));
    child->setPosition(CCPoint(60, 60));
    batch->addChild(child);

    const auto before = CCTextureAtlas::getDrawCallCount();
    batch->visit();
    EXPECT_EQ(CCTextureAtlas::getDrawCallCount() - before, 1u);
    for (int i = 0; i < 100; ++i) {
        const bool green = (i / 10 + i % 10) % 2 == 0;
        // Cell 0 covers 1..9, so 5 is inside the quad and 0, five pixels to the left, falls in the
        // margin.
        const int x = i % 10 * 10 + 5, y = i / 10 * 10 + 5;
        expectRGB(x, y, 0, green ? 255 : 0, green ? 0 : 255);
        expectRGB(x - 5, y, 0, 0, 0);  // the gap between cells
    }

    // Moving one sprite and updating its transform moves its quad.
    sprites[0]->setPosition(CCPoint(110, 110));
    // Setting the position does not rewrite the atlas in this test; updateTransform is what
    // carries the new place into the quad before the batch draws.
    sprites[0]->updateTransform();
    glClear(GL_COLOR_BUFFER_BIT);
    batch->visit();
    // The old cell is now empty, and the 8 x 8 quad at 110 shows in its middle, 114.
    expectRGB(5, 5, 0, 0, 0);
    expectRGB(114, 114, 0, 255, 0);

    // Invisible: the quad collapses to the origin.
    sprites[1]->setVisible(false);
    sprites[1]->updateTransform();
    // Sprites were appended in order, so the sprite's number is also the index of its quad.
    const ccV2F_C4B_T2F_Quad& q = batch->getTextureAtlas()->getQuads()[1];
    EXPECT_EQ(q.tr.vertices.x, 0.f);
    EXPECT_EQ(q.tr.vertices.y, 0.f);
    EXPECT_FALSE(sprites[1]->isDirty());

    // A batched sprite draws nothing by itself.
    glClear(GL_COLOR_BUFFER_BIT);
    // This sprite's cell spans 21..29, so a pixel at 25, 5 would show if it drew on its own.
    sprites[2]->visit();
    expectRGB(25, 5, 0, 0, 0);
}

// Being a child of another sprite and having a quad in the batch are separate things: addChild
// gives the transform its parent, appendSprite gives the sprite its place in the atlas. Both are
// needed for the numbers below.
TEST_F(SpriteTest, BatchedChildSpritesTakeTheirParentsTransform) {
    auto texture = std::make_shared<FakeTexture>(16, 16);
    auto batch = CCSpriteBatchNode::createWithTexture(texture, 4);
    auto parent = CCSprite::createWithBatchNode(batch, CCRect(0, 0, 4, 4));
    auto child = CCSprite::createWithBatchNode(batch, CCRect(0, 0, 2, 2));
    batch->addChild(parent);
    parent->addChild(child);
    parent->setAnchorPoint(CCPoint(0, 0));
    child->setAnchorPoint(CCPoint(0, 0));
    parent->setPosition(CCPoint(100, 0));
    parent->setScale(2);
    child->setPosition(CCPoint(1, 1));
    batch->appendSprite(parent, -1);
    batch->appendSprite(child, -1);
    const ccV2F_C4B_T2F_Quad& q = batch->getTextureAtlas()->getQuads()[1];
    // The child's left edge is 100 + 2 * 1 = 102. Its width of 2 is doubled as well, so the right
    // edge is 102 + 4 = 106.
    EXPECT_FLOAT_EQ(q.bl.vertices.x, 102.f);
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 106.f);

    // The child's mask says which parts of its parent's transform it takes: here not the scale.
    child->setParentTransformMask(1 | 2 | 8);
    child->setDirty(true);
    child->updateTransform();
    // Without the parent's scale the right edge is 100 + 1 + 2 = 103.
    EXPECT_FLOAT_EQ(batch->getTextureAtlas()->getQuads()[1].tr.vertices.x, 103.f);
}

TEST_F(SpriteTest, AtlasGrowthColoursAndEmptying) {
    auto texture = std::make_shared<FakeTexture>(8, 8, true);
    auto batch = CCSpriteBatchNode::createWithTexture(texture, 3);
    EXPECT_EQ(batch->getBlendFunc().src, GL_ONE);
    for (int i = 0; i < 4; ++i) {
        auto s = CCSprite::createWithBatchNode(batch, CCRect(0, 0, 1, 1));
        s->setPosition(CCPoint(static_cast<float>(10 * i), 0));
        batch->appendSprite(s, -1);
    }
    auto atlas = batch->getTextureAtlas();
    // The fourth sprite found all three places taken, and growing left one place spare.
    EXPECT_EQ(atlas->getCapacity(), 5u);
    EXPECT_EQ(atlas->getTotalQuads(), 4u);
    // The sprite stands at 20 and is 1 wide with a centred anchor, so its left edge is 19.5.
    EXPECT_FLOAT_EQ(atlas->getQuads()[2].bl.vertices.x, 19.5f);  // kept through the growth
    // Quad 4 exists only since the growth. Its vertices start at 16 and its last index is corner
    // 1, hence 17: the index pattern was extended together with the quads.
    EXPECT_EQ(atlas->getIndices()[4 * 6 + 5], 17);

    batch->setQuadsColor(ccColor4B{255, 0, 0, 128}, false);
    // The texture is premultiplied, so red becomes 255 * 128 / 255 = 128. The second call asks for
    // that step to be left out and red stays 255.
    expectColour(atlas->getQuads()[3].tr, 128, 0, 0, 128);
    batch->setQuadsColor(ccColor4B{255, 0, 0, 128}, true);
    expectColour(atlas->getQuads()[3].tr, 255, 0, 0, 128);

    batch->removeAllChildren();
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    // Emptying resets the number of quads in use but keeps the room for reuse.
    EXPECT_EQ(atlas->getCapacity(), 5u);

    // A capacity of 0 is a valid atlas, not a failure; drawing it returns before any GL call is
    // counted.
    auto empty = CCTextureAtlas::create(texture, 0);
    ASSERT_TRUE(empty);
    const auto before = CCTextureAtlas::getDrawCallCount();
    empty->drawQuads();
    EXPECT_EQ(CCTextureAtlas::getDrawCallCount(), before);

    // Growth from nothing: 0 -> 1 -> 2.
    auto grow = CCSpriteBatchNode::createWithTexture(texture, 0);
    grow->appendSprite(CCSprite::createWithBatchNode(grow, CCRect(0, 0, 1, 1)), -1);
    grow->appendSprite(CCSprite::createWithBatchNode(grow, CCRect(0, 0, 1, 1)), -1);
    // Each append found the atlas full, so the capacity had to rise from 0 even though a third of
    // nothing is nothing.
    EXPECT_EQ(grow->getTextureAtlas()->getCapacity(), 2u);
}

// Quads appended and then moved to the front end up as inserting each at index 0 would leave
// them, in front of the quads already there.
TEST_F(SpriteTest, QuadsMovedToTheFrontMatchOneByOneFrontInsertion) {
    auto texture = std::make_shared<FakeTexture>(8, 8, true);
    auto byOne = CCSpriteBatchNode::createWithTexture(texture, 1);
    auto moved = CCSpriteBatchNode::createWithTexture(texture, 1);
    auto place = [](const std::shared_ptr<CCSpriteBatchNode>& batch, int x, int index) {
        auto s = CCSprite::createWithBatchNode(batch, CCRect(0, 0, 1, 1));
        s->setPosition(CCPoint(static_cast<float>(x), 0));
        batch->appendSprite(s, index);
    };
    for (int x : {100, 200}) {  // quads already there
        place(byOne, x, -1);
        place(moved, x, -1);
    }
    // The reference order. Each insertion pushes the earlier ones back, leaving 4 3 2 1 0 100 200.
    for (int x = 0; x < 5; ++x) place(byOne, x, 0);
    // The count before appending marks where the new quads begin: 2 here, behind 100 and 200.
    const unsigned int first = moved->getTextureAtlas()->getTotalQuads();
    for (int x = 0; x < 5; ++x) place(moved, x, -1);
    moved->getTextureAtlas()->moveQuadsToFront(first);

    ASSERT_EQ(moved->getTextureAtlas()->getTotalQuads(), 7u);
    std::vector<float> expected, actual;
    for (unsigned int i = 0; i < 7; ++i) {
        // The left edge identifies a quad: a sprite one wide at x with a centred anchor starts at
        // x - 0.5.
        expected.push_back(byOne->getTextureAtlas()->getQuads()[i].bl.vertices.x);
        actual.push_back(moved->getTextureAtlas()->getQuads()[i].bl.vertices.x);
    }
    EXPECT_EQ(actual, expected);
    EXPECT_FLOAT_EQ(actual.front(), 3.5f);  // the last one appended comes first
    EXPECT_FLOAT_EQ(actual.back(), 199.5f);
    moved->getTextureAtlas()->moveQuadsToFront(0);  // nothing to move: unchanged
    // Seven equals the number of quads, so the range from there to the end is empty.
    moved->getTextureAtlas()->moveQuadsToFront(7);
    EXPECT_FLOAT_EQ(moved->getTextureAtlas()->getQuads()[0].bl.vertices.x, 3.5f);
}

// The atlas makes its GL buffers on its first draw and again after each growth: quads added
// before the first draw and after a draw are all drawn, in one call.
TEST_F(SpriteTest, AtlasBuffersFollowGrowthAcrossDraws) {
    auto texture = qm::test::makeTexture(8, 8, {0, 255, 0, 255});
    ASSERT_TRUE(texture);
    // A capacity of 1 makes both groups of sprites outgrow the atlas, once without buffers and
    // once with buffers that are already in use.
    auto batch = CCSpriteBatchNode::createWithTexture(texture, 1);
    const auto add = [&batch](int i) {
        auto s = CCSprite::createWithBatchNode(batch, CCRect(0, 0, 8, 8));
        s->setAnchorPoint(CCPoint(0, 0));
        s->setPosition(CCPoint(static_cast<float>(10 * i + 1), 1.f));
        batch->appendSprite(s, -1);
    };
    for (int i = 0; i < 3; ++i) add(i);  // grown before anything was drawn
    batch->visit();
    for (int i = 0; i < 3; ++i) expectRGB(10 * i + 5, 5, 0, 255, 0);
    // Three quads end at x = 29; a pixel in the fourth place shows that unused capacity is not
    // drawn.
    expectRGB(35, 5, 0, 0, 0);

    for (int i = 3; i < 8; ++i) add(i);  // grown after a draw
    ASSERT_GE(batch->getTextureAtlas()->getCapacity(), 8u);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto before = CCTextureAtlas::getDrawCallCount();
    // Buffers kept from the first draw would be too small for the eight quads. One call for all of
    // them shows that growth replaces the buffers instead of adding a second set.
    batch->visit();
    EXPECT_EQ(CCTextureAtlas::getDrawCallCount() - before, 1u);
    for (int i = 0; i < 8; ++i) expectRGB(10 * i + 5, 5, 0, 255, 0);
    expectRGB(85, 5, 0, 0, 0);
}

// A subtree that is not drawn for a while gives its vertex buffers back; its next draw makes them
// again from the quads, including changes made in between.
TEST_F(SpriteTest, ReleasedVertexBuffersAreMadeAgainByTheNextDraw) {
    auto root = CCNode::create();
    // The texture is white, so the pixel colour comes from the sprite's own tint and the later
    // change to blue can be seen.
    auto sprite = CCSprite::createWithTexture(qm::test::makeTexture(16, 16, {255, 255, 255, 255}));
    ASSERT_TRUE(sprite);
    sprite->setColor(ccColor3B{255, 0, 0});
    sprite->setPosition(CCPoint(20, 20));  // covers 12..28
    auto holder = CCNode::create();  // a level deeper
    holder->addChild(sprite);
    root->addChild(holder);
    auto batch = CCSpriteBatchNode::createWithTexture(qm::test::makeTexture(8, 8, {0, 255, 0, 255}), 2);
    for (int i = 0; i < 2; ++i) {
        auto s = CCSprite::createWithBatchNode(batch, CCRect(0, 0, 8, 8));
        s->setAnchorPoint(CCPoint(0, 0));
        s->setPosition(CCPoint(static_cast<float>(60 + 10 * i), 60.f));
        batch->appendSprite(s, -1);
    }
    root->addChild(batch);

    // The first draw makes the buffers that the rest of the test takes away.
    root->visit();
    expectRGB(20, 20, 255, 0, 0);
    expectRGB(64, 64, 0, 255, 0);
    expectRGB(74, 64, 0, 255, 0);
    EXPECT_EQ(bufferBytes(sprite->getVertexBuffer()), static_cast<int>(sizeof(ccV2F_C4B_T2F_Quad)));
    EXPECT_TRUE(batch->getTextureAtlas()->hasBuffers());

    root->releaseGraphics();
    EXPECT_NE(sprite->getVertexBuffer(), 0u);  // still drawable on its own
    // The two kinds give memory back differently: the sprite still reports a buffer name, but with
    // no bytes behind it, while the atlas deletes its buffers altogether.
    EXPECT_EQ(bufferBytes(sprite->getVertexBuffer()), 0);
    EXPECT_FALSE(batch->getTextureAtlas()->hasBuffers());
    // Only GL memory goes. The quads in client memory are what the next draw fills the buffers
    // from.
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 2u);
    root->releaseGraphics();  // twice: nothing more to give

    sprite->setColor(ccColor3B{0, 0, 255});  // changed while released
    glClear(GL_COLOR_BUFFER_BIT);
    root->visit();
    // Blue shows that the new buffer was filled from the current quad and not from what was
    // uploaded before the release.
    expectRGB(20, 20, 0, 0, 255);
    expectRGB(64, 64, 0, 255, 0);
    expectRGB(74, 64, 0, 255, 0);
    expectRGB(84, 64, 0, 0, 0);
    EXPECT_EQ(bufferBytes(sprite->getVertexBuffer()), static_cast<int>(sizeof(ccV2F_C4B_T2F_Quad)));
    EXPECT_TRUE(batch->getTextureAtlas()->hasBuffers());
}

// Quads that join a draw batch need no buffer objects of their own; the first draw outside a
// batch makes them.
TEST_F(SpriteTest, AnAtlasDrawnInsideADrawBatchMakesNoBuffers) {
    auto batch = CCSpriteBatchNode::createWithTexture(qm::test::makeTexture(8, 8, {0, 255, 0, 255}), 4);
    for (int i = 0; i < 3; ++i) {
        auto s = CCSprite::createWithBatchNode(batch, CCRect(0, 0, 8, 8));
        s->setAnchorPoint(CCPoint(0, 0));
        s->setPosition(CCPoint(static_cast<float>(10 * i + 1), 1.f));
        batch->appendSprite(s, -1);
    }
    {
        // The quads only have to be on the screen once the scope has closed, so the pixels are
        // read after the block.
        CCDrawBatch::Scope scope;
        batch->visit();
    }
    for (int i = 0; i < 3; ++i) expectRGB(10 * i + 5, 5, 0, 255, 0);
    // drawQuads handed its quads over and returned before the step that makes buffers.
    EXPECT_FALSE(batch->getTextureAtlas()->hasBuffers());

    glClear(GL_COLOR_BUFFER_BIT);
    // The same quads now take the other path and must give the same picture, this time leaving
    // buffers behind.
    batch->visit();
    for (int i = 0; i < 3; ++i) expectRGB(10 * i + 5, 5, 0, 255, 0);
    expectRGB(35, 5, 0, 0, 0);
    EXPECT_TRUE(batch->getTextureAtlas()->hasBuffers());
}

// Neither an unknown program name nor uniforms the program does not use may keep a sprite from
// being drawn. The second half checks that uniforms can be copied from one sprite to another and
// cleared again.
TEST_F(SpriteTest, CustomUniformsAndProgramFallback) {
    auto sprite = CCSprite::createWithTexture(qm::test::makeTexture(8, 8, {0, 255, 0, 255}));
    sprite->setProgramName("no_such_program");  // falls back to the texture-colour program
    sprite->setUniform2f("Unused", 1, 2);
    sprite->setUniform4f("Other", 1, 2, 3, 4);
    EXPECT_EQ(sprite->getUniforms().at("Other").kind, 3);
    sprite->setAnchorPoint(CCPoint(0, 0));
    // The sprite sits at the origin and covers 0..8, so 4, 4 is its middle.
    sprite->visit();
    expectRGB(4, 4, 0, 255, 0);
    auto copy = CCSprite::createWithTexture(sprite->getTexture());
    copy->setUniforms(*sprite);
    EXPECT_EQ(copy->getUniforms().size(), 2u);
    copy->clearUniforms();
    EXPECT_TRUE(copy->getUniforms().empty());
}

// A batched sprite does not keep its batch node alive. Once the node is gone, moving, recolouring
// and visiting the sprite must still work without touching the atlas.
TEST_F(SpriteTest, BatchedSpriteOutlivesItsBatchNode) {
    auto batch = CCSpriteBatchNode::createWithTexture(std::make_shared<FakeTexture>(8, 8), 2);
    auto sprite = CCSprite::createWithBatchNode(batch, CCRect(0, 0, 2, 2));
    batch->appendSprite(sprite, -1);
    // This was the last owner, so the node is destroyed here while the sprite lives on.
    batch.reset();
    EXPECT_EQ(sprite->getBatchNode(), nullptr);
    sprite->setPosition(CCPoint(5, 5));
    sprite->updateTransform();
    sprite->setColor(ccColor3B{1, 2, 3});
    sprite->visit();  // draws nothing: its quad belonged to the batch
    EXPECT_EQ(sprite->getVertexBuffer(), 0u);
    sprite->setBatchNode(nullptr);  // standalone again: a buffer of its own
    EXPECT_NE(sprite->getVertexBuffer(), 0u);
}

// A quad made without a sprite is bit for bit the one a batched sprite of the same rectangle,
// position and colouring hands its atlas (the glyphs of bitmap font labels use it).
TEST_F(SpriteTest, BatchedQuadEqualsTheQuadOfABatchedSprite) {
    struct Case {
        CCRect rect;
        CCPoint position;
        ccColor3B color;
        unsigned char opacity;
        bool premultiplied;
    };
    // The cases mix fractional sizes and positions, partial opacity and both kinds of texture. At
    // 1e6 neighbouring floats are 0.0625 apart, so a different order of additions would show in
    // the bits.
    const Case cases[] = {
        {CCRect(0, 0, 7, 13), CCPoint(3.5f, 6.5f), ccColor3B{255, 255, 255}, 255, false},
        {CCRect(17, 33, 9, 11), CCPoint(104.25f, -7.75f), ccColor3B{10, 200, 37}, 255, true},
        {CCRect(1, 2, 3.5f, 4.25f), CCPoint(0.1f, 0.2f), ccColor3B{255, 255, 255}, 77, true},
        {CCRect(120, 5, 8, 8), CCPoint(1e6f, 3.3f), ccColor3B{99, 0, 254}, 130, true},
        {CCRect(120, 5, 8, 8), CCPoint(-12.7f, 45.1f), ccColor3B{99, 0, 254}, 130, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y);
        auto texture = std::make_shared<FakeTexture>(256, 128, c.premultiplied);
        auto batch = CCSpriteBatchNode::createWithTexture(texture, 4);
        auto sprite = CCSprite::createWithBatchNode(batch, c.rect);
        sprite->setPosition(c.position);
        sprite->setVisible(true);
        // Set before colour and opacity, so that both are applied in the mode the texture calls
        // for.
        sprite->setOpacityModifyRGB(c.premultiplied);
        sprite->setColor(c.color);
        sprite->setOpacity(c.opacity);
        batch->appendSprite(sprite, -1);
        batch->appendQuad(
            CCSprite::batchedQuad(*texture, c.rect, c.position, c.color, c.opacity, c.premultiplied));
        ASSERT_EQ(batch->getTextureAtlas()->getTotalQuads(), 2u);
        const ccV2F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->getQuads();
        // A byte comparison admits no tolerance: both ways must round exactly alike, not merely
        // come close.
        EXPECT_EQ(std::memcmp(&quads[0], &quads[1], sizeof(ccV2F_C4B_T2F_Quad)), 0);
        // Guards against both quads being equally wrong: with a centred anchor the right edge lies
        // half a width from the position, 3.5 + 3.5 = 7 in the first case.
        EXPECT_FLOAT_EQ(quads[1].tr.vertices.x, c.position.x + c.rect.width / 2.f);
    }
}

// A picture without an alpha channel is drawn over what lies behind it as blending would draw it:
// at full opacity under either alpha blend it replaces the pixels; at part opacity, under another
// blend or with an alpha channel it is blended. Blending is on again for the next draw.
TEST_F(SpriteTest, APictureWithoutAlphaCoversOnlyWhereBlendingWouldGiveItsOwnColour) {
    struct Case {
        const char* name;
        bool alphaChannel;
        unsigned char alpha;  // of the picture's texels (with an alpha channel)
        unsigned char opacity;
        ccBlendFunc blend;
        int r, g, b;  // the pixel over the red ground
    };
    // Half opacity mixes 255 * (1 - 128 / 255) = 127 of the red ground with 128 of blue. The
    // additive blend keeps both at 255, and clear texels leave the ground as it was.
    const Case cases[] = {
        {"no alpha, opaque", false, 255, 255, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, 0, 0, 255},
        {"no alpha, opaque, premultiplied blend",
         false,
         255,
         255,
         {GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
         0,
         0,
         255},
        {"no alpha, half opacity", false, 255, 128, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, 127, 0, 128},
        {"no alpha, additive", false, 255, 255, {GL_ONE, GL_ONE}, 255, 0, 255},
        {"clear texels", true, 0, 255, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, 255, 0, 0},
    };
    auto ground = CCSprite::createWithTexture(qm::test::makeTexture(64, 64, {255, 0, 0, 255}));
    ASSERT_TRUE(ground);
    ground->setPosition(CCPoint(32, 32));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        // The ground is drawn anew for each case, since the previous picture has covered its
        // middle.
        ground->visit();
        std::shared_ptr<CCTexture2D> picture;
        if (c.alphaChannel) {
            picture = qm::test::makeTexture(16, 16, {0, 0, 255, c.alpha});
        } else {
            std::vector<unsigned char> pixels(16 * 16 * 3, 0);
            // Three bytes per texel with blue last, so every third byte from index 2 makes the
            // picture pure blue.
            for (std::size_t i = 2; i < pixels.size(); i += 3) pixels[i] = 255;
            picture = std::make_shared<CCTexture2D>();
            ASSERT_TRUE(
                picture->initWithData(pixels.data(), CCTexture2D::kFormatRGB888, 16, 16, CCSize(16, 16)));
        }
        auto sprite = CCSprite::createWithTexture(picture);
        ASSERT_TRUE(sprite);
        // Set after creation, because creating the sprite picks a blend to suit its texture.
        sprite->setBlendFunc(c.blend);
        sprite->setOpacity(c.opacity);
        sprite->setPosition(CCPoint(32, 32));
        sprite->visit();
        // A sprite drawn without blending has to switch it back on, or the next one would cover
        // its background.
        EXPECT_TRUE(CCGLState::getInstance().isBlendEnabled());
        const auto p = readRGB(32, 32);
        // One step of tolerance allows for rounding in the blending.
        EXPECT_NEAR(p[0], c.r, 1);
        EXPECT_NEAR(p[1], c.g, 1);
        EXPECT_NEAR(p[2], c.b, 1);
        expectRGB(10, 10, 255, 0, 0);  // outside the picture the ground stays
    }
}
