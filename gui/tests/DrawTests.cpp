/*
 * Checks what a widget tree really draws: the order of decorations and children, widgets that are
 * left out, clipping, and the release of vertex buffers by a closed panel. Each case builds its
 * tree under a 64 x 64 root, calls render() and reads colours back with at(). The two share the
 * image member, so at() needs an earlier render() and shows the latest one.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/director/tests/DirectorTestContext.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/sprites/tests/SpriteTestSupport.h"
#include "engine/textures/CCImage.h"
#include "gui/GUISprite.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/tests/ToolkitTestServices.h"

using cocos2d::ccColor3B;
using cocos2d::CCRect;
using qm::test::rgb;
using qm::test::SolidTileset;
using qm::test::SolidWidget;

namespace {

constexpr ccColor3B kRed{255, 0, 0};
constexpr ccColor3B kGreen{0, 255, 0};
constexpr ccColor3B kBlue{0, 0, 255};
constexpr ccColor3B kWhite{255, 255, 255};
// Side of the square picture. at() uses it to turn y round, so the texture's height and this value
// must stay the same.
constexpr int kSize = 64;

class DrawTest : public qm::test::DirectorTestContext {
protected:
    // Draws the content of root (at the origin) into a 64 x 64 texture and reads it back.
    void render(GUIWidget& root) {
        // A failed ASSERT leaves render() only, not the case that called it, which goes on with
        // whatever image held before.
        auto rt = cocos2d::CCRenderTexture::create("", kSize, kSize, false);
        ASSERT_NE(rt, nullptr);
        root.renderContentTo(rt, CCRect(0, 0, kSize, kSize));
        image = std::make_shared<cocos2d::CCImage>();
        ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    }
    // RGB at (x, y) with y upwards.
    std::array<int, 3> at(int x, int y) const {
        // Rows are stored from the top, so y is turned round: y 0 reads row 63. A pixel has four
        // bytes, of which the fourth is dropped. at(8, 20) starts at byte (43 * 64 + 8) * 4 =
        // 11040. x and y must lie in 0..63, as nothing checks them.
        const unsigned char* p =
            image->getData() + (static_cast<std::size_t>(kSize - 1 - y) * image->getWidth() + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // A class member hides the rgb named by the using line above, so the cases of this fixture
    // call this one.
    static std::array<int, 3> rgb(ccColor3B c) { return {c.r, c.g, c.b}; }

    std::shared_ptr<SolidWidget> solid(ccColor3B colour, int x, int y, int w, int h) {
        auto widget = std::make_shared<SolidWidget>(colour);
        widget->setSize(w, h);
        widget->setPosition(x, y, 0x24);
        return widget;
    }

    // The last picture drawn, replaced on each render() and null before the first.
    std::shared_ptr<cocos2d::CCImage> image;
    // The touches of a case hide tooltips: a screen without any.
    qm::test::ScopedToolkitServices services;
};

TEST_F(DrawTest, DecorationsInAscendingKeyOrderUnderTheChildren) {
    auto root = GUIFrame::create(kSize, kSize);
    auto panel = GUIFrame::create(40, 40);
    // Added before key 1, so drawing in the order of adding would put red on top and hide the
    // green.
    panel->addDecoration(std::make_shared<SolidTileset>(2, kGreen, 10.f));  // over key 1, but inset
    panel->addDecoration(std::make_shared<SolidTileset>(1, kRed));
    panel->addChild(solid(kBlue, 30, 0, 10, 40), -1.f);  // below 0 still above the decorations
    panel->setPosition(4, 4, 0x24);
    root->addChild(panel);
    render(*root);
    // The panel starts at x 4. Picture x 8 is 4 inside it, within the inset of 10, so red shows; x
    // 20 is 16 inside, where green covers red; x 38 is 34 inside, on the blue strip at 30..39.
    EXPECT_EQ(at(8, 20), rgb(kRed));
    EXPECT_EQ(at(20, 20), rgb(kGreen));
    EXPECT_EQ(at(38, 20), rgb(kBlue));
    EXPECT_NE(at(50, 20), rgb(kRed));  // outside the panel
}

// A closed panel gives back the vertex buffers of its children's sprites and of its decorations;
// opened again it draws what it drew before.
TEST_F(DrawTest, AClosedPanelGivesBackItsVertexBuffersAndDrawsTheSameWhenOpenedAgain) {
    auto root = GUIFrame::create(kSize, kSize);
    auto panel = GUIFrame::create(40, 40);
    // The border keeps its vertices in the atlas of its batch node, while the picture's sprite has
    // a buffer of its own. The case covers both kinds.
    auto border = cocos2d::CCSpriteBatchNode::createWithTexture(qm::test::makeTexture(8, 8, {0, 0, 255, 255}), 1);
    auto quad = cocos2d::CCSprite::createWithBatchNode(border, CCRect(0, 0, 8, 8));
    quad->setAnchorPoint(cocos2d::CCPoint(0, 0));
    border->appendSprite(quad, -1);
    panel->addDecoration(border);
    auto picture = GUISprite::create(qm::test::makeTexture(8, 8, {255, 0, 0, 255}));
    ASSERT_TRUE(picture && picture->getSprite());
    picture->setPosition(20, 20, 0x24);
    auto inner = GUIFrame::create(30, 30);  // a level deeper
    inner->addChild(picture);
    panel->addChild(inner);
    panel->setPosition(4, 4, 0x24);
    root->addChild(panel);
    panel->open();
    const auto count = [this](ccColor3B colour) {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) n += at(x, y) == rgb(colour);
        return n;
    };

    // Copies the bytes, because the next render() puts a new picture into image.
    const auto pixels = [this] {
        return std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLength());
    };
    render(*root);
    const std::vector<unsigned char> shown = pixels();
    // Makes the later comparison mean something, since two blank pictures would be equal too.
    EXPECT_GT(count(kBlue), 0);
    // The picture's sprite drew through its own vertex buffer.
    EXPECT_GT(qm::test::bufferBytes(picture->getSprite()->getVertexBuffer()), 0);
    EXPECT_TRUE(border->getTextureAtlas()->hasBuffers());

    panel->close();
    // Asked straight after close(), with no render between, so closing alone must free the
    // buffers. The picture sits in the inner frame, so the release has to go deeper than the
    // panel's direct children.
    EXPECT_EQ(qm::test::bufferBytes(picture->getSprite()->getVertexBuffer()), 0);
    EXPECT_FALSE(border->getTextureAtlas()->hasBuffers());

    panel->open();
    render(*root);
    // Compares the full picture byte by byte. The buffers are asked for only after this render, so
    // the case does not settle whether open() or the drawing fills them.
    EXPECT_EQ(pixels(), shown);
    EXPECT_GT(qm::test::bufferBytes(picture->getSprite()->getVertexBuffer()), 0);
    EXPECT_TRUE(border->getTextureAtlas()->hasBuffers());
}

TEST_F(DrawTest, HiddenAndNotDrawnByParentAreSkipped) {
    auto root = GUIFrame::create(kSize, kSize);
    auto hidden = solid(kRed, 0, 0, 10, 10);
    hidden->setHidden(true);
    auto skipped = solid(kGreen, 20, 0, 10, 10);
    skipped->addFlags(GUIWidget::kFlagNotDrawnByParent);
    auto shown = solid(kBlue, 40, 0, 10, 10);
    // The chained calls put the three widgets into root side by side, at x 0..9, 20..29 and
    // 40..49. The shown one comes last, so skipping the first two must not end the drawing of
    // their siblings.
    root->addChild(hidden)->addChild(skipped)->addChild(shown);
    render(*root);
    EXPECT_NE(at(5, 5), rgb(kRed));
    EXPECT_NE(at(25, 5), rgb(kGreen));
    EXPECT_EQ(at(45, 5), rgb(kBlue));
}

TEST_F(DrawTest, ClippingFramesShowOnlyTheirInnerArea) {
    auto root = GUIFrame::create(kSize, kSize);
    auto outer = GUIFrame::create(30, 30);  // world x 0..29
    outer->setClipping(true, false);
    auto inner = GUIFrame::create(20, 20);  // world x 20..39, inner from 22
    inner->setPadding(2, 0, 0, 0);
    inner->setClipping(true, false);
    inner->setPosition(20, 0, 0x24);
    // Wider than both frames, so an edge seen in the picture comes from clipping and not from the
    // end of the white widget.
    inner->addChild(solid(kWhite, -20, 0, 60, 20));
    outer->addChild(inner);
    root->addChild(outer);

    auto lone = GUIFrame::create(10, 10);  // world x 40..49, y 40..49
    lone->setPosition(40, 40, 0x24);
    lone->setClipping(true, false);
    lone->addChild(solid(kWhite, -5, 0, 30, 10));
    root->addChild(lone);

    render(*root);
    EXPECT_NE(at(21, 10), rgb(kWhite));  // padding of the inner frame
    // The inner frame starts at x 20 and its left padding is 2, so its clipped area is 22..39. Cut
    // by the outer frame's 0..29 it leaves 22..29, and both ends of that range are sampled.
    EXPECT_EQ(at(22, 10), rgb(kWhite));
    EXPECT_EQ(at(29, 10), rgb(kWhite));
    EXPECT_NE(at(30, 10), rgb(kWhite));  // beyond the outer frame: the rectangles intersect
    EXPECT_NE(at(10, 10), rgb(kWhite));

    // The white child covers x 35..64, so 38 and 50 would be white without the clipping to 40..49.
    // A clip rectangle left over from the outer frame would hide this frame completely.
    EXPECT_NE(at(38, 45), rgb(kWhite));
    EXPECT_EQ(at(40, 45), rgb(kWhite));
    EXPECT_EQ(at(49, 45), rgb(kWhite));
    EXPECT_NE(at(50, 45), rgb(kWhite));
}

}  // namespace
