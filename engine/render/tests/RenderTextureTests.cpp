/*
 * Draws into real GL targets and checks the result by reading back pixels and GL state. The render
 * texture tests cover row order, clipped regions and rounded-up storage. The scissor tests compare
 * the stack's answer with the box GL holds, and the last test checks that the warm-up leaves no
 * trace. Several tests change shared state, such as the director's orientation or the
 * configuration, and set it back themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "engine/render/CCDrawWarmUp.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

using namespace cocos2d;

namespace {

class RenderTest : public qm::test::DirectorTestContext {
protected:
    // Counts y from the top row of the image. Nothing checks the range, so the caller keeps x and
    // y inside the picture.
    static std::array<int, 4> pixel(const CCImage& image, int x, int y) {
        const unsigned char* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Asks GL for the box in pixels, whereas getScissorRect answers from the stack.
    static std::array<int, 4> scissorBox() {
        GLint box[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        return {box[0], box[1], box[2], box[3]};
    }
};

TEST_F(RenderTest, ReadToImageReturnsWhatWasDrawnTopRowFirst) {
    auto rt = CCRenderTexture::create("", 40, 30, false);
    ASSERT_NE(rt, nullptr);
    ASSERT_NE(rt->getSprite(), nullptr);
    EXPECT_TRUE(rt->getSprite()->isFlipY());
    EXPECT_EQ(rt->getChildren().size(), 1u);

    // Green, so that the check of the green channel below can tell it from the red used for
    // clearing, which has none.
    glClearColor(0.f, 1.f, 0.f, 1.f);
    rt->beginWithClear(1.f, 0.f, 0.f, 1.f);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[1], 1.f);  // the previous clear colour is back
    setDrawColor4B(0, 0, 255, 255);
    drawSolidRect(0, 0, 10, 5);  // lower-left corner in the texture's own points
    rt->end();

    auto image = std::make_shared<CCImage>();
    ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    ASSERT_EQ(image->getWidth(), 40);
    ASSERT_EQ(image->getHeight(), 30);
    // The blue rectangle covers columns 0 to 9 and the lowest 5 rows, which are rows 25 to 29
    // counted from the top. The samples take two points inside it, then one to its right, one
    // above it and the far corner.
    EXPECT_EQ(pixel(*image, 0, 29), (std::array<int, 4>{0, 0, 255, 255}));  // bottom row
    EXPECT_EQ(pixel(*image, 8, 26), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*image, 12, 29), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(*image, 0, 23), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(*image, 39, 0), (std::array<int, 4>{255, 0, 0, 255}));

    // A region, y counted from the top; it is clipped to the texture.
    auto part = std::make_shared<CCImage>();
    // From (5, 26) only 40 - 5 = 35 columns and 30 - 26 = 4 rows remain. Pixel (7, 3) of the part
    // is (12, 29) of the whole, just past the blue.
    ASSERT_TRUE(rt->readToImage(part, 5, 26, 100, 100));
    EXPECT_EQ(part->getWidth(), 35);
    EXPECT_EQ(part->getHeight(), 4);
    EXPECT_EQ(pixel(*part, 0, 0), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*part, 7, 3), (std::array<int, 4>{255, 0, 0, 255}));
    // A region inside, across the blue rectangle's top and right edges: pixel for pixel the
    // whole picture's there, rows in their order.
    auto inner = std::make_shared<CCImage>();
    // Columns 8 to 11 and rows 20 to 27: blue fills two columns by three rows, 6 pixels of the 32.
    ASSERT_TRUE(rt->readToImage(inner, 8, 20, 4, 8));
    ASSERT_EQ(inner->getWidth(), 4);
    ASSERT_EQ(inner->getHeight(), 8);
    int blue = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(pixel(*inner, x, y), pixel(*image, 8 + x, 20 + y)) << x << ", " << y;
            blue += pixel(*inner, x, y)[2] == 255 ? 1 : 0;
        }
    // The two bounds make sure the region really crosses the edge; a region of one colour would
    // not reveal swapped rows.
    EXPECT_GT(blue, 0);
    EXPECT_LT(blue, 32);

    // In turn: no width, no height, x at the texture's width, a negative x, and y at the texture's
    // height.
    for (auto args :
         {std::array<int, 4>{0, 0, 0, 5}, std::array<int, 4>{0, 0, 5, 0}, std::array<int, 4>{40, 0, 1, 1},
          std::array<int, 4>{-1, 0, 1, 1}, std::array<int, 4>{0, 30, 1, 1}}) {
        EXPECT_FALSE(rt->readToImage(part, args[0], args[1], args[2], args[3]));
    }
    EXPECT_FALSE(rt->readToImage(nullptr, 0, 0, 0, 0));

    // The window's viewport is back after end.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
}

TEST_F(RenderTest, EmptySizeGivesNoRenderTexture) {
    EXPECT_EQ(CCRenderTexture::create("x", 0, 10, false), nullptr);
    // The product is -10, so create refuses it before a node is made.
    EXPECT_EQ(CCRenderTexture::create("x", 10, -1, false), nullptr);
    auto withStencil = CCRenderTexture::create("stencilled", 16, 16, true);
    EXPECT_NE(withStencil, nullptr);
}

TEST_F(RenderTest, WithoutNPOTTheTextureIsRoundedUpButTheContentIsNot) {
    auto config = CCConfiguration::getInstance();
    const bool npot = config->supportsNPOT;
    config->supportsNPOT = false;
    auto rt = CCRenderTexture::create("", 100, 60, false);
    // Put back before the first assertion, since a failed ASSERT leaves the test and the
    // configuration is shared.
    config->supportsNPOT = npot;
    ASSERT_NE(rt, nullptr);
    // The next powers of two: 100 goes to 128 and 60 to 64.
    EXPECT_EQ(rt->getTexture()->getPixelsWide(), 128u);
    EXPECT_EQ(rt->getTexture()->getPixelsHigh(), 64u);
    EXPECT_EQ(rt->getTexture()->getContentSize().width, 100.f);
    rt->begin();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    rt->end();
    // Read between begin and end: the viewport follows the content, so the padding is not drawn
    // into.
    EXPECT_EQ((std::array<int, 2>{viewport[2], viewport[3]}), (std::array<int, 2>{100, 60}));
    auto image = std::make_shared<CCImage>();
    ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    EXPECT_EQ(image->getWidth(), 100);
    EXPECT_EQ(image->getHeight(), 60);
}

TEST_F(RenderTest, NestedScissorRectanglesClip) {
    EXPECT_EQ(getScissorRect().width, kWidth);  // empty stack: the whole window
    pushScissorRect(CCRect(0, 0, 100, 100));
    pushScissorRect(CCRect(50, 50, 100, 100));
    // The overlap runs from 50 to 100 on both axes, which leaves 50 x 50 out of the second
    // rectangle's 100 x 100.
    EXPECT_EQ(scissorBox(), (std::array<int, 4>{50, 50, 50, 50}));
    EXPECT_EQ(getScissorRect().width, 50.f);

    glClearColor(0, 0, 0, 1);
    // Clears the whole window with the test off. The box itself survives being disabled, so
    // enabling it again clips the white rectangle as before.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    setDrawColor4B(255, 255, 255, 255);
    drawSolidRect(0, 0, kWidth, kHeight);
    EXPECT_EQ(readRGB(60, 60), (std::array<int, 3>{255, 255, 255}));
    // The box covers pixels 50 to 99, so (99, 99) is the last one inside and (100, 100) the first
    // one outside.
    EXPECT_EQ(readRGB(99, 99), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(readRGB(40, 60), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(readRGB(100, 100), (std::array<int, 3>{0, 0, 0}));

    popScissorRect();
    EXPECT_EQ(scissorBox(), (std::array<int, 4>{0, 0, 100, 100}));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    pushScissorRect(CCRect(200, 200, 10, 10));  // disjoint: an empty rectangle
    // Against the 100 x 100 below it, the near edge is max(200, 0) = 200 and the far edge max(200,
    // min(210, 100)) = 200, so each side is 0.
    EXPECT_EQ(scissorBox(), (std::array<int, 4>{200, 200, 0, 0}));
    popScissorRect();
    // The first pop drops the empty rectangle and this one the 100 x 100, which empties the stack
    // and turns the test off.
    popScissorRect();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(getScissorDepth(), 0u);
    popScissorRect();  // popping an empty stack only disables the test
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(RenderTest, ScissorFollowsTheOrientation) {
    auto director = CCDirector::getInstance();
    director->setWinSize(CCSize(100, 80));
    director->setOrientation(1);
    pushScissorRect(CCRect(10, 20, 30, 40));
    // Half a turn: 100 - 30 - 10 = 60 across and 80 - 40 - 20 = 20 up, with the size unchanged.
    EXPECT_EQ(getScissorRect().x, 60.f);
    EXPECT_EQ(getScissorRect().y, 20.f);
    popScissorRect();
    director->setOrientation(2);  // window reported as 80 x 100
    pushScissorRect(CCRect(10, 20, 30, 40));
    const CCRect r = getScissorRect();
    // A quarter turn: x takes the old y, 20, and y is 80 - 30 - 10 = 40. Width and height change
    // places.
    EXPECT_EQ((std::array<float, 4>{r.x, r.y, r.width, r.height}), (std::array<float, 4>{20, 40, 40, 30}));
    popScissorRect();
    // The director is a shared instance, so the orientation must not carry over into other tests.
    director->setOrientation(0);
}

}  // namespace

// The warm-up draws into the window at no opacity and into a render texture of its own: what
// the window showed and the GL state the caller had are as before.
TEST_F(RenderTest, DrawStatesWarmUpLeavesTheWindowAndTheStateAsTheyWere) {
    glClearColor(0.2f, 0.4f, 0.6f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // A strong colour over part of the corner and background around it, so that a stray draw there
    // would change some bytes.
    setDrawColor4B(255, 0, 0, 255);
    drawSolidRect(4, 4, 8, 8);  // inside the corner the warm-up draws into
    std::vector<unsigned char> before(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, before.data());

    CCGLState& gl = CCGLState::getInstance();
    auto texture = std::make_shared<CCTexture2D>();
    const unsigned char texel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(texture->initWithData(texel, CCTexture2D::kFormatRGBA8888, 1, 1, CCSize(1.f, 1.f)));
    gl.bindTexture(GL_TEXTURE_2D, texture->getName());
    gl.setBlendEnabled(true);
    // Differs from the alpha blending the warm-up sets, so a missed restore would show. The colour
    // and the translation are likewise values the warm-up does not use.
    gl.setBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.setColorF(0.1f, 0.2f, 0.3f, 0.4f);
    gl.setMatrixMode(CCGLState::kModelView);
    gl.translate(5.f, 6.f, 0.f);
    const CCMatrix4 modelView = gl.modelViewTop();
    const CCMatrix4 projection = gl.projectionTop();
    // Taken while model-view is the current mode; the comparison below switches back to that mode
    // first.
    const std::size_t depth = gl.stackDepth();
    // Leaves projection current on purpose: the warm-up works in model-view and has to return to
    // this mode.
    gl.setMatrixMode(CCGLState::kProjection);

    warmUpDrawStates();

    // With nothing queued, the pixels read next include all that the warm-up drew.
    EXPECT_FALSE(CCDrawBatch::getInstance().hasPending());
    std::vector<unsigned char> after(before.size());
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, after.data());
    // Compared as one bool so that a failure does not print the whole buffers. The message shows
    // the red byte of pixel (8, 8), which lies inside the square.
    EXPECT_TRUE(before == after) << "the window changed; at (8, 8) it was " << int(before[(8 * kWidth + 8) * 4])
                                 << " red, now " << int(after[(8 * kWidth + 8) * 4]);
    EXPECT_EQ(gl.getMatrixMode(), CCGLState::kProjection);
    // Exact equality is right here: the matrices should come back from the stack, not be computed
    // again.
    const auto same = [](const CCMatrix4& a, const CCMatrix4& b) { return std::equal(a.m, a.m + 16, b.m); };
    EXPECT_TRUE(same(gl.projectionTop(), projection));
    gl.setMatrixMode(CCGLState::kModelView);
    EXPECT_TRUE(same(gl.modelViewTop(), modelView));
    EXPECT_EQ(gl.stackDepth(), depth);
    EXPECT_EQ(gl.getBoundTexture(), static_cast<int>(texture->getName()));
    // Framebuffer and program start at -1 because 0 is the expected answer, so a query that wrote
    // nothing would fail.
    GLint bound = 0, framebuffer = -1, program = -1, src = 0, dst = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    // The engine's own record was checked above; this is what GL has bound. Blending is checked
    // from both sides too, since the record and the driver could drift apart.
    EXPECT_EQ(bound, static_cast<GLint>(texture->getName()));
    EXPECT_EQ(framebuffer, 0);
    EXPECT_EQ(program, 0);
    EXPECT_TRUE(gl.isBlendEnabled());
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(gl.getBlendSrc(), GL_ONE);
    EXPECT_EQ(gl.getBlendDst(), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FLOAT_EQ(gl.getColor().a, 0.4f);
    EXPECT_FLOAT_EQ(gl.getColor().g, 0.2f);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(getScissorDepth(), 0u);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
}
