/*
 * Draws rectangles, arcs and textured rectangles through the free drawing functions and probes
 * single pixels to verify their extent, colour, texture orientation and blending. Each test sets
 * the drawing colour, which persists in CCGLState, then draws and reads back. Probe points stay
 * clear of the edges, where rasterisation rules decide who owns a pixel. Programs fetched by a
 * test are switched off by it afterwards, and its textures are unbound and deleted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/CCShader.h"
#include "engine/gl/tests/GLTestContext.h"

using namespace cocos2d;

// Pixels are probed with glReadPixels: column x, row y counted from the bottom of the window,
// which matches the orthographic projection of the fixture (drawing y grows upwards).

namespace {

using RGB = std::array<int, 3>;
const RGB kBlack = {0, 0, 0};

// A new w x h RGBA texture of the pixels with nearest filtering, left bound.
GLuint nearestTexture(int w, int h, const unsigned char* pixels) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, tex);
    // Nearest filtering returns unmixed texel colours, so the tests can compare them exactly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return tex;
}

class DrawPrimitives : public qm::test::GLTestContext {};

}  // namespace

TEST_F(DrawPrimitives, SolidRectCoversWidthMinusOneByHeightMinusOnePixels) {
    setDrawColor(255, 0, 0, 255);
    drawSolidRect(10, 20, 21, 11);  // vertices x 10..30, y 20..30
    const RGB red = {255, 0, 0};
    EXPECT_EQ(readRGB(11, 21), red);
    EXPECT_EQ(readRGB(28, 28), red);
    EXPECT_EQ(readRGB(20, 25), red);
    // The outer probes lie two pixels beyond the vertices on each side, for example x = 8 and 32
    // against 10..30.
    EXPECT_EQ(readRGB(8, 25), kBlack);
    EXPECT_EQ(readRGB(32, 25), kBlack);
    EXPECT_EQ(readRGB(20, 18), kBlack);
    EXPECT_EQ(readRGB(20, 32), kBlack);

    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0) << "the program is switched off after drawing";
}

TEST_F(DrawPrimitives, SolidRectFollowsTheModelViewMatrixAndColour) {
    CCGLState& state = CCGLState::getInstance();
    state.pushMatrix();
    state.translate(60, 60, 0);
    setDrawColor4F(0.f, 1.f, 0.f, 1.f);
    drawSolidRect(0, 0, 21, 21);
    // Popped before the second rectangle, so that one lands at the origin. Green then covers
    // 60..80 and blue 0..20, with (40, 40) in the gap between them.
    state.popMatrix();
    setDrawColor4B(0, 0, 255, 255);
    drawSolidRect(0, 0, 21, 21);
    EXPECT_EQ(readRGB(70, 70), (RGB{0, 255, 0}));
    EXPECT_EQ(readRGB(10, 10), (RGB{0, 0, 255}));
    EXPECT_EQ(readRGB(40, 40), kBlack);
}

TEST_F(DrawPrimitives, DegenerateRectDrawsNothing) {
    setDrawColor(255, 255, 255, 255);
    // Width and height 1 put all the corners on (50, 50), so the triangles have no area and
    // produce no pixels.
    drawSolidRect(50, 50, 1, 1);
    EXPECT_EQ(readRGB(50, 50), kBlack);
    EXPECT_EQ(readRGB(49, 49), kBlack);
}

TEST_F(DrawPrimitives, HalfDiscArc) {
    setDrawColor(255, 255, 0, 255);
    // Upper half disc of radius 40 around (64, 40), as a fan of 32 segments.
    drawSolidArc(64, 40, 40, 32, 0.f, static_cast<float>(M_PI));
    const RGB yellow = {255, 255, 0};
    // The inner probes are at most 30 from the centre; (40, 45), for instance, is about 24.5 away.
    // Of the outer ones, (64, 84) is 44 away and (30, 75) about 49, against a radius of 40.
    EXPECT_EQ(readRGB(64, 70), yellow);
    EXPECT_EQ(readRGB(40, 45), yellow);
    EXPECT_EQ(readRGB(88, 45), yellow);
    EXPECT_EQ(readRGB(64, 35), kBlack) << "below the diameter";
    EXPECT_EQ(readRGB(64, 84), kBlack) << "beyond the radius";
    EXPECT_EQ(readRGB(30, 75), kBlack);
    EXPECT_EQ(CCGLState::getInstance().stackDepth(), 1u) << "the arc pops what it pushed";
    // Element (0, 3) holds the x translation, so 0 shows that the move to the arc's centre is
    // gone.
    EXPECT_EQ(CCGLState::getInstance().modelViewTop().at(0, 3), 0.f);
}

TEST_F(DrawPrimitives, TwoSegmentArcIsTheFanOfThreeRimPoints) {
    setDrawColor(255, 255, 255, 255);
    // Fan (0,0), (1,0), (0,1), (-1,0) scaled by 40 around (64, 40): two triangles forming a
    // diamond's upper half.
    drawSolidArc(64, 40, 40, 2, 0.f, static_cast<float>(M_PI));
    // A point is inside while its horizontal and vertical distances from (64, 40) add up to less
    // than 40: (94, 45) gives 30 + 5 = 35, but (94, 75) gives 30 + 35 = 65.
    EXPECT_EQ(readRGB(64, 70), (RGB{255, 255, 255}));
    EXPECT_EQ(readRGB(94, 45), (RGB{255, 255, 255}));
    EXPECT_EQ(readRGB(94, 75), kBlack) << "outside the straight edge (1,0)-(0,1)";
    EXPECT_EQ(readRGB(34, 75), kBlack);
}

TEST_F(DrawPrimitives, ArcWithoutSegmentsDrawsNothing) {
    setDrawColor(255, 255, 255, 255);
    drawSolidArc(64, 64, 40, 0, 0.f, 3.f);
    EXPECT_EQ(readRGB(64, 70), kBlack);
}

TEST_F(DrawPrimitives, TexturedRectMapsTheFirstTextureRowToTheBottom) {
    // 2 x 2 texture, rows as uploaded: row 0 red, green; row 1 blue, white.
    const unsigned char pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const GLuint tex = nearestTexture(2, 2, pixels);
    CCGLState& state = CCGLState::getInstance();

    // The texture program multiplies by the drawing colour, so white leaves the texels unchanged.
    setDrawColor(255, 255, 255, 255);
    auto program = state.getTextureProgram(false);
    ASSERT_NE(program, nullptr);
    // The vertices run from 0 to 100, so the texels meet at 50 and the probes at 20 and 80 fall
    // well inside separate ones.
    drawTexturedRect(0, 0, 101, 101, program);
    state.unuseProgram();

    // Texture coordinate (0, 0) is at the rectangle's (x, y), the bottom left on screen.
    EXPECT_EQ(readRGB(20, 20), (RGB{255, 0, 0}));
    EXPECT_EQ(readRGB(80, 20), (RGB{0, 255, 0}));
    EXPECT_EQ(readRGB(20, 80), (RGB{0, 0, 255}));
    EXPECT_EQ(readRGB(80, 80), (RGB{255, 255, 255}));
    EXPECT_EQ(readRGB(110, 110), kBlack);

    drawTexturedRect(0, 0, 10, 10, nullptr);  // no program: nothing, no crash
    state.bindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &tex);
}

TEST_F(DrawPrimitives, TextureProgramIsTintedByTheDrawColour) {
    const unsigned char white[4] = {255, 255, 255, 255};
    const GLuint tex = nearestTexture(1, 1, white);
    CCGLState& state = CCGLState::getInstance();
    setDrawColor(0, 255, 0, 255);
    // A white texel times the green drawing colour gives pure green.
    drawTexturedRect(10, 10, 31, 31, state.getTextureProgram(false));
    state.unuseProgram();
    EXPECT_EQ(readRGB(25, 25), (RGB{0, 255, 0}));
    state.bindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &tex);
}

// "outline_mask": the texture's alpha masks the vertex colour; the texture's colour is unused.
TEST_F(DrawPrimitives, OutlineMaskProgramPaintsTheVertexColourThroughTheTextureAlpha) {
    // Left texel red and opaque, right texel blue at half alpha.
    const unsigned char pixels[8] = {255, 0, 0, 255, 0, 0, 255, 128};
    const GLuint tex = nearestTexture(2, 1, pixels);
    CCGLState& state = CCGLState::getInstance();
    auto program = state.getProgram("outline_mask");
    ASSERT_NE(program, nullptr);
    const int colour = program->getAttribLocation("vColor");
    ASSERT_NE(colour, -1);
    // glVertexAttrib4f is not in the entry point list, so the test looks it up itself, once,
    // through the static local.
    static auto vertexAttrib4f =
        reinterpret_cast<PFNGLVERTEXATTRIB4FPROC>(SDL_GL_GetProcAddress("glVertexAttrib4f"));
    // Sets the constant value that GL uses for an attribute whose array is disabled, giving all
    // the vertices the same green. The location has been checked against -1 before it is used as
    // an index.
    vertexAttrib4f(static_cast<GLuint>(colour), 0.f, 1.f, 0.f, 1.f);
    drawTexturedRect(0, 0, 101, 101, program);
    state.unuseProgram();
    EXPECT_EQ(readRGB(20, 50), (RGB{0, 255, 0}));
    // The right half has alpha 128, so green becomes 255 x 128 / 255 = 128. Blue stays 0 although
    // the texel is blue, which shows that only its alpha counts.
    const RGB half = readRGB(80, 50);
    EXPECT_EQ(half[0], 0);
    EXPECT_NEAR(half[1], 128, 1);
    EXPECT_EQ(half[2], 0);
    state.bindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &tex);
}

TEST_F(DrawPrimitives, BlendModes) {
    CCGLState& state = CCGLState::getInstance();
    struct Case {
        int mode;
        bool enabled;
        GLint src, dst;
    } cases[] = {
        {1, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {2, true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
        {3, true, GL_SRC_ALPHA, GL_ONE},
    };
    GLint src = 0, dst = 0;
    for (const Case& c : cases) {
        // Blending is switched off before each mode, so the mode has to enable it again itself.
        state.setBlendEnabled(false);
        setBlendMode(c.mode);
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.enabled) << c.mode;
        EXPECT_EQ(src, c.src) << c.mode;
        EXPECT_EQ(dst, c.dst) << c.mode;
    }
    // Mode 0 only disables blending; the factors of mode 3 stay.
    setBlendMode(0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(dst, GL_ONE);
    // Mode 4 changes nothing.
    setBlendMode(4);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(dst, GL_ONE);

    // Blending is off at this point, so setAlphaBlending has to enable it as well as set the
    // factors.
    setAlphaBlending();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC, &src);
    EXPECT_EQ(src, GL_SRC_ALPHA);
}

TEST_F(DrawPrimitives, AlphaBlendedRectMixesWithTheBackground) {
    setDrawColor(255, 255, 255, 255);
    // Width 65 places the right edge at x = 64, so the probe at x = 30 is over white and the one
    // at x = 100 over black.
    drawSolidRect(0, 0, 65, 129);  // left half white
    setAlphaBlending();
    setDrawColor(255, 0, 0, 128);
    drawSolidRect(0, 0, 129, 129);
    const auto left = readRGB(30, 64);
    const auto right = readRGB(100, 64);
    // Alpha is 128/255, about 0.502. Over white, red is 128 + 127 = 255 and green is what remains
    // of the background, 127; over black only the 128 of red is left.
    EXPECT_EQ(left[0], 255);
    EXPECT_NEAR(left[1], 127, 2);
    EXPECT_NEAR(right[0], 128, 2);
    EXPECT_EQ(right[1], 0);
    // Blending is global GL state, so it is switched off again once the probes are done.
    setBlendMode(0);
}
