/*
 * Checks the triangle batch against real GL output: how many draw calls a sequence of adds needs,
 * which GL state a flush leaves behind, how long scopes hold triangles back, and whether batched
 * triangles equal single draws byte for byte. The tests reserve vertices with add, fill them in
 * through the returned pointer, and then flush or let a scope end before reading pixels. The batch
 * and CCGLState are shared by all the tests, so each one has to leave them without pending
 * triangles or deleted textures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/CCShader.h"
#include "engine/gl/tests/GLTestContext.h"

using namespace cocos2d;

// Pixels are probed with glReadPixels: column x, row y counted from the bottom of the window.

namespace {

using RGB = std::array<int, 3>;

/// A new 4 x 4 RGBA texture of varied texels with linear filtering, left bound.
GLuint linearTexture() {
    std::vector<unsigned char> pixels;
    // All four channels stay within 0..255 for the 16 texels; texel 4, for instance, is (64, 203,
    // 52, 160). Alpha runs from 128 to 248, so textured shapes blend even where their colour is
    // opaque.
    for (int i = 0; i < 16; ++i)
        for (int c : {i * 16, 255 - i * 13, (i * 77) % 256, 128 + i * 8}) pixels.push_back(static_cast<unsigned char>(c));
    GLuint tex = 0;
    glGenTextures(1, &tex);
    CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, tex);
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without which
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return tex;
}

/// The whole window, bottom row first.
std::vector<unsigned char> readWindow(int width, int height) {
    std::vector<unsigned char> out(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads what GL has drawn so far; triangles still waiting in the batch are not flushed by this
    // and do not show up.
    glFinish();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

/// A quad of the rectangle as two triangles, in the colour, under the current matrices, blending
/// by its alpha.
void addQuad(float x0, float y0, float x1, float y1, const float colour[4]) {
    const float corners[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x0, y1}, {x1, y0}, {x1, y1}};
    // The matrix is taken now, so the caller may change the stacks before the flush. The opaque
    // flag is set only for alpha exactly 1, where blending by alpha gives the plain colour.
    CCDrawBatch::Vertex* v = CCDrawBatch::getInstance().add(CCGLState::getInstance().getMVP(), false, 0, 0,
                                                            GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true,
                                                            colour[3] == 1.f, 6);
    for (const auto& c : corners) {
        v->x = c[0];
        v->y = c[1];
        v->u = v->v = v->textured = 0.f;
        v->r = colour[0];
        v->g = colour[1];
        v->b = colour[2];
        v->a = colour[3];
        ++v;
    }
}

/// One triangle of a draw: its matrix (rotation, scale, offset), corners, colour, and whether it
/// is textured (with texture coordinates spread over the texture) and blends by its alpha.
struct Shape {
    float angle, scale, dx, dy;
    float corners[6];
    float colour[4];
    bool textured;
};

// The fractional offsets and uneven angles let edges cut pixels at arbitrary places, so even a
// small difference in the position arithmetic can change bytes. Both textured and plain, opaque
// and translucent shapes occur.
const Shape kShapes[] = {
    {0.3f, 1.37f, 20.25f, 10.5f, {0, 0, 60.5f, 3.3f, 11.7f, 70.2f}, {0.8f, 0.2f, 0.1f, 1.0f}, false},
    {-0.71f, 0.93f, 70.1f, 90.7f, {0, 0, 50.3f, 7.1f, -9.9f, 45.5f}, {0.1f, 0.6f, 0.9f, 0.55f}, false},
    {1.1f, 1.09f, 60.6f, 20.2f, {-20, -10, 40.4f, 5.5f, 3.3f, 55.1f}, {1.0f, 1.0f, 1.0f, 1.0f}, true},
    {2.4f, 0.77f, 90.9f, 70.3f, {0, 0, 80.8f, 1.1f, 9.2f, 60.6f}, {0.5f, 0.75f, 0.25f, 0.6f}, true},
};

class DrawBatch : public qm::test::GLTestContext {
protected:
    void TearDown() override {
        // Triangles left over, for example after a failed ASSERT, would otherwise stay in the
        // shared batch and be drawn during a later test.
        CCDrawBatch::getInstance().flush();
        GLTestContext::TearDown();
    }

    /// Pushes the shape's matrix onto the model-view stack.
    static void pushShapeMatrix(const Shape& s) {
        CCGLState& state = CCGLState::getInstance();
        // The caller pops this matrix again after drawing or adding the shape.
        state.pushMatrix();
        state.translate(s.dx, s.dy, 0);
        CCMatrix4 r;
        // Rotation times uniform scale, indexed by row and column. The first shape, with angle 0.3
        // and scale 1.37, gets about 1.309 on the diagonal, -0.405 at (0, 1) and 0.405 at (1, 0).
        r.at(0, 0) = std::cos(s.angle) * s.scale;
        r.at(0, 1) = -std::sin(s.angle) * s.scale;
        r.at(1, 0) = std::sin(s.angle) * s.scale;
        r.at(1, 1) = std::cos(s.angle) * s.scale;
        state.multMatrix(r);
    }

    static void uv(const Shape& s, int i, float& u, float& v) {
        // Corner (-20, -10) maps to (0, 0). Corner x 80.8 gives u = 1.008, just past the edge,
        // where the texture's clamping applies.
        u = (s.corners[2 * i] + 20.f) / 100.f;
        v = (s.corners[2 * i + 1] + 10.f) / 80.f;
    }
};

}  // namespace

// The expected counts follow from one rule: a triangle joins the current run only if the run's
// texture, wrap mode and blending give it the same result as its own. Order is kept, so texA,
// texB, texA takes three calls and is not regrouped into two.
TEST_F(DrawBatch, RunsSplitOnlyWhereTextureWrapOrBlendingDiffer) {
    struct Item {
        bool textured;
        unsigned int texture;
        int wrap, src, dst;
        bool blend, opaque;
    };
    const Item opaque{false, 0, 0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true, true};
    // The opaque flag alone is not enough to join another run: with GL_ONE, GL_ONE even alpha 1
    // adds to the background instead of replacing it.
    const Item opaqueAdditive{false, 0, 0, GL_ONE, GL_ONE, true, true};
    const Item translucent{false, 0, 0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true, false};
    // With alpha 1, the factors GL_ONE and GL_ONE_MINUS_SRC_ALPHA yield source x 1 + background x
    // 0, the same as an opaque colour under its own factors. That is why opaque can share a run
    // with texA while translucent cannot.
    const Item texA{true, 7, 0, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, true, true};
    const Item texB{true, 8, 0, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, true, true};
    const Item texARepeat{true, 7, GL_REPEAT, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, true, true};
    const Item texAAdditive{true, 7, 0, GL_ONE, GL_ONE, true, true};
    // Without blending the source simply replaces the background, so an opaque colour fits in here
    // whatever the factors say.
    const Item texANoBlend{true, 7, 0, GL_ONE, GL_ONE, false, true};
    struct Case {
        const char* what;
        std::vector<Item> items;
        int calls;
    } cases[] = {
        {"opaque colour joins anything that keeps it", {opaque, translucent, opaque, texA, opaque}, 2},
        {"colour only before a texture", {opaque, texA, texA}, 1},
        {"another texture", {texA, texB, texA}, 3},
        {"another wrap mode", {texA, texARepeat}, 2},
        {"additive blending keeps no opaque colour", {texA, texAAdditive, opaque}, 3},
        {"opaque colour drawn additively keeps its factors", {texA, opaqueAdditive, opaque}, 3},
        {"blending off keeps it", {texANoBlend, opaque, texANoBlend}, 1},
        {"translucent colour under its own factors", {texA, translucent}, 2},
    };
    CCDrawBatch& batch = CCDrawBatch::getInstance();
    for (const Case& c : cases) {
        for (const Item& i : c.items) {
            CCDrawBatch::Vertex* v =
                batch.add(CCMatrix4(), i.textured, i.texture, i.wrap, i.src, i.dst, i.blend, i.opaque, 3);
            for (int k = 0; k < 3; ++k) {
                // Degenerate: nothing drawn (the matrix stays as add wrote it).
                v[k].x = v[k].y = v[k].u = v[k].v = v[k].textured = 0.f;
                v[k].r = v[k].g = v[k].b = v[k].a = 0.f;
            }
        }
        // flush returns the number of draw calls and empties the batch, so each case starts
        // afresh.
        EXPECT_EQ(batch.flush(), c.calls) << c.what;
        EXPECT_FALSE(batch.hasPending()) << c.what;
    }
}

TEST_F(DrawBatch, FlushDrawsInOrderAndLeavesTheStateItFound) {
    CCGLState& state = CCGLState::getInstance();
    const GLuint tex = linearTexture();
    GLuint buffer = 0;
    qmgl::glGenBuffersARB(1, &buffer);
    qmgl::glBindBufferARB(GL_ARRAY_BUFFER, buffer);
    state.setBlendEnabled(true);
    // Factors, program, buffer and texture are all set to something the batch would not pick for
    // these quads, so a flush that forgets to restore one of them is noticed below.
    state.setBlendFunc(GL_ONE, GL_ZERO);
    auto fill = state.getFillProgram(false);
    ASSERT_NE(fill, nullptr);

    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 0.5f};
    addQuad(10, 10, 60, 60, red);
    addQuad(40, 40, 90, 90, green);
    // Both quads are untextured and use the same factors, so one call draws them, red first.
    EXPECT_EQ(CCDrawBatch::getInstance().flush(), 1);

    EXPECT_EQ(readRGB(20, 20), (RGB{255, 0, 0}));
    const auto over = readRGB(50, 50);
    // In the overlap, green at alpha 0.5 leaves red at 255 x 0.5 = 127.5 and adds green of the
    // same size; the tolerance of 1 allows rounding either way.
    EXPECT_NEAR(over[0], 127, 1);
    EXPECT_NEAR(over[1], 128, 1);
    const auto alone = readRGB(80, 80);
    EXPECT_EQ(alone[0], 0);
    EXPECT_NEAR(alone[1], 128, 1);

    // The values come from GL itself; the last check then compares the factor that CCGLState
    // remembers, since the two must agree for later drawing.
    GLint value = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(static_cast<GLuint>(value), fill->getProgram());
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &value);
    EXPECT_EQ(static_cast<GLuint>(value), buffer);
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_ONE);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ZERO);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), tex);
    EXPECT_EQ(state.getBlendSrc(), GL_ONE);

    state.unuseProgram();
    qmgl::glBindBufferARB(GL_ARRAY_BUFFER, 0);
    qmgl::glDeleteBuffersARB(1, &buffer);
    glDeleteTextures(1, &tex);
    // Deleting a bound texture makes GL fall back to 0 without CCGLState knowing. Binding 0
    // through it brings its record back in step, which matters because GL may hand out the same
    // name again.
    state.bindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(DrawBatch, InsideAScopeTrianglesWaitUntilOtherDrawingOrTheEnd) {
    CCDrawBatch& batch = CCDrawBatch::getInstance();
    const float red[4] = {1, 0, 0, 1};
    {
        CCDrawBatch::Scope scope;
        EXPECT_TRUE(batch.isDeferring());
        {
            CCDrawBatch::Scope inner;
            addQuad(10, 10, 60, 60, red);
        }
        EXPECT_TRUE(batch.hasPending()) << "an inner scope's end leaves the drawing to the outer one";
        // Still black, because the red quad is only queued.
        EXPECT_EQ(readRGB(20, 20), (RGB{0, 0, 0}));
        // Another drawing path draws what waits first: the blue rectangle covers the red one.
        setDrawColor4B(0, 0, 255, 255);
        drawSolidRect(30, 30, 41, 41);
        EXPECT_FALSE(batch.hasPending());
        EXPECT_EQ(readRGB(20, 20), (RGB{255, 0, 0}));
        // Point (50, 50) lies in both the red quad (10..60) and the blue rectangle (30..70). It
        // would be red if the waiting triangles were drawn after the rectangle.
        EXPECT_EQ(readRGB(50, 50), (RGB{0, 0, 255}));
        // Nothing else is drawn before the outer scope closes, so its end has to flush this quad.
        addQuad(80, 80, 100, 100, red);
    }
    EXPECT_FALSE(batch.isDeferring());
    EXPECT_FALSE(batch.hasPending());
    EXPECT_EQ(readRGB(90, 90), (RGB{255, 0, 0}));
}

// The batch's vertex stage multiplies by each vertex's matrix as the single draws' programs
// multiplied by their uniform one: the same triangles under the same matrices give the same bytes.
TEST_F(DrawBatch, BatchedTrianglesMatchSingleDrawsPixelForPixel) {
    CCGLState& state = CCGLState::getInstance();
    const GLuint tex = linearTexture();
    state.setBlendEnabled(true);

    // Single draws: the "fill" and "texture" programs with a uniform matrix and colour.
    for (const Shape& s : kShapes) {
        // Matrix and colour are set before the program is fetched: the test loads no uniforms
        // itself and relies on the fetch to do so.
        pushShapeMatrix(s);
        state.setColorF(s.colour[0], s.colour[1], s.colour[2], s.colour[3]);
        state.setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        auto program = s.textured ? state.getTextureProgram(false) : state.getFillProgram(false);
        ASSERT_NE(program, nullptr);
        float uvs[6];
        for (int i = 0; i < 3; ++i) uv(s, i, uvs[2 * i], uvs[2 * i + 1]);
        const int pos = program->getAttribLocation("vPosition");
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(pos));
        // With no array buffer bound, GL reads the corners straight from client memory at
        // glDrawArrays, so the corner and uvs arrays must live until then. Stride 0 means tightly
        // packed pairs of floats.
        qmgl::glVertexAttribPointer(static_cast<GLuint>(pos), 2, GL_FLOAT, GL_FALSE, 0, s.corners);
        const int texCoord = s.textured ? program->getAttribLocation("vTexCoord") : -1;
        if (texCoord >= 0) {
            qmgl::glEnableVertexAttribArray(static_cast<GLuint>(texCoord));
            qmgl::glVertexAttribPointer(static_cast<GLuint>(texCoord), 2, GL_FLOAT, GL_FALSE, 0, uvs);
        }
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // An array left enabled would keep pointing at this iteration's uvs after they are gone.
        qmgl::glDisableVertexAttribArray(static_cast<GLuint>(pos));
        if (texCoord >= 0) qmgl::glDisableVertexAttribArray(static_cast<GLuint>(texCoord));
        state.unuseProgram();
        state.popMatrix();
    }
    const std::vector<unsigned char> single = readWindow(kWidth, kHeight);

    // Blending depends on what is already there, so the second pass must start from the same empty
    // window as the first.
    glClear(GL_COLOR_BUFFER_BIT);
    for (const Shape& s : kShapes) {
        pushShapeMatrix(s);
        // The matrix travels with the vertices, so the pop below does not affect them and shapes
        // with different matrices can share a call.
        CCDrawBatch::Vertex* v = CCDrawBatch::getInstance().add(state.getMVP(), s.textured, tex, 0, GL_SRC_ALPHA,
                                                                GL_ONE_MINUS_SRC_ALPHA, true, s.colour[3] == 1.f, 3);
        for (int i = 0; i < 3; ++i, ++v) {
            v->x = s.corners[2 * i];
            v->y = s.corners[2 * i + 1];
            uv(s, i, v->u, v->v);
            v->textured = s.textured ? 1.f : 0.f;
            v->r = s.colour[0];
            v->g = s.colour[1];
            v->b = s.colour[2];
            v->a = s.colour[3];
        }
        state.popMatrix();
    }
    // One call suffices because the blend factors, texture and wrap mode are the same throughout;
    // the textured value in each vertex tells plain and textured triangles apart.
    EXPECT_EQ(CCDrawBatch::getInstance().flush(), 1);
    const std::vector<unsigned char> batched = readWindow(kWidth, kHeight);

    int differing = 0, drawn = 0;
    for (std::size_t i = 0; i < single.size(); i += 4) {
        // Counts pixels with some colour, while differing counts single bytes, alpha included. The
        // lower bound on drawn keeps two blank windows from passing as equal.
        if (single[i] || single[i + 1] || single[i + 2]) ++drawn;
        for (std::size_t k = 0; k < 4; ++k) differing += single[i + k] != batched[i + k] ? 1 : 0;
    }
    EXPECT_GT(drawn, 3000) << "the shapes cover a good part of the window";
    EXPECT_EQ(differing, 0);
    glDeleteTextures(1, &tex);
    state.bindTexture(GL_TEXTURE_2D, 0);
}
