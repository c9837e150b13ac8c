/*
 * Checks CCGLState in two ways. The matrix and colour cases work on a private state object, while
 * the others use the process-wide instance in a live context and read the outcome back from GL. To
 * make caching visible, they change GL directly so that its value differs from the remembered one:
 * a skipped call leaves the direct value standing, a forwarded one overwrites it. The shared
 * instance carries over from case to case, so these rely on the context fixture's set-up and
 * tear-down to bring it back to a known state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gl/CCGLState.h"
#include "engine/gl/CCShader.h"
#include "engine/gl/tests/GLTestContext.h"

using namespace cocos2d;

namespace {

// The expected values are written row by row as on paper, so a translation sits at indices 3, 7
// and 11. Reading through at(r, c) keeps the check independent of how the matrix is stored.
void expectMatrixNear(const CCMatrix4& m, const float (&expectedRowMajor)[16], float eps = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.at(r, c), expectedRowMajor[4 * r + c], eps) << r << "," << c;
}

// Each matrix test works on a fresh state object, not the process-wide one.
struct MatrixFixture : ::testing::Test {
    // googletest builds a new fixture for each case, so matrices and colours set by one case
    // cannot reach the next.
    CCGLState state;
};

}  // namespace

TEST_F(MatrixFixture, StacksStartWithIdentityAndNeverEmpty) {
    EXPECT_EQ(state.getMatrixMode(), CCGLState::kModelView);
    // Popping at depth 1 must leave the last matrix in place, so top() stays valid.
    state.popMatrix();
    EXPECT_EQ(state.stackDepth(), 1u);
    expectMatrixNear(state.top(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    state.translate(1, 2, 3);
    state.pushMatrix();
    EXPECT_EQ(state.stackDepth(), 2u);
    // The scale touches only the pushed copy; the pop must bring back the plain translation (1, 2,
    // 3).
    state.scale(2, 2, 2);
    state.popMatrix();
    expectMatrixNear(state.top(), {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1});
    state.loadIdentity();
    expectMatrixNear(state.top(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST_F(MatrixFixture, MatrixModeSelectsTheStack) {
    state.setMatrixMode(CCGLState::kProjection);
    state.translate(5, 0, 0);
    state.setMatrixMode(0x1702);  // any other value acts on the model-view stack
    state.scale(2, 3, 1);
    // Each stack shows its own change and not the other's: projection has the 5 but a diagonal of
    // 1, model-view has the 2 but no translation.
    EXPECT_EQ(state.projectionTop().at(0, 3), 5.f);
    EXPECT_EQ(state.projectionTop().at(0, 0), 1.f);
    EXPECT_EQ(state.modelViewTop().at(0, 0), 2.f);
    EXPECT_EQ(state.modelViewTop().at(0, 3), 0.f);
}

TEST_F(MatrixFixture, OrthoMatchesGlOrtho) {
    // For x the scale is 2 / (200 - 0) and the offset -(200 + 0) / 200 = -1. For z, -2 / (1 - -1)
    // = -1 with offset 0.
    state.ortho(0, 200, 0, 100, -1, 1);
    expectMatrixNear(state.top(), {2.f / 200, 0, 0, -1, 0, 2.f / 100, 0, -1, 0, 0, -1, 0, 0, 0, 0, 1});
}

TEST_F(MatrixFixture, PerspectiveMatchesGlFrustum) {
    // From that frustum: 2 * 1 / 4 = 0.5 for x, 2 * 1 / 2 = 1 for y, -(3 + 1) / (3 - 1) = -2 and
    // -2 * 3 * 1 / 2 = -3 for depth.
    state.perspective(90.f, 2.f, 1.f, 3.f);
    // ymax = tan(45 deg) = 1, frustum (-2, 2, -1, 1, 1, 3).
    expectMatrixNear(state.top(), {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -3, 0, 0, -1, 0});
}

TEST_F(MatrixFixture, LookAtMovesTheEyeToTheOrigin) {
    state.lookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    expectMatrixNear(state.top(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -5, 0, 0, 0, 1});

    // A separate object, so the view already on state cannot combine with this one.
    CCGLState side;
    side.lookAt(5, 0, 0, 0, 0, 0, 0, 1, 0);  // looking down -x: +z maps to +x
    const CCMatrix4& m = side.top();
    EXPECT_NEAR(m.at(0, 2), -1.f, 1e-6f);
    EXPECT_NEAR(m.at(2, 0), 1.f, 1e-6f);
    // The third row is the reversed view direction (1, 0, 0); its product with the eye (5, 0, 0)
    // is 5, which enters negated.
    EXPECT_NEAR(m.at(2, 3), -5.f, 1e-6f);
}

TEST_F(MatrixFixture, MvpIsProjectionTimesModelView) {
    state.setMatrixMode(CCGLState::kProjection);
    state.scale(2, 2, 1);
    state.setMatrixMode(CCGLState::kModelView);
    // In the opposite order the entry would be 3, because the scale would then leave the
    // translation alone.
    state.translate(3, 0, 0);
    // P x MV: translate first, then scale.
    EXPECT_EQ(state.getMVP().at(0, 3), 6.f);
}

TEST_F(MatrixFixture, ColourFromBytesAndFloats) {
    // Bytes are divided by 255: 51 gives 0.2 and 102 gives 0.4.
    state.setColor(255, 0, 51, 102);
    EXPECT_FLOAT_EQ(state.getColor().r, 1.f);
    EXPECT_FLOAT_EQ(state.getColor().b, 0.2f);
    EXPECT_FLOAT_EQ(state.getColor().a, 0.4f);
    state.setColorF(2.f, -1.f, 0.5f, 0.25f);  // floats are kept unchanged
    EXPECT_FLOAT_EQ(state.getColor().r, 2.f);
    EXPECT_FLOAT_EQ(state.getColor().g, -1.f);
}

using GLState = qm::test::GLTestContext;

TEST_F(GLState, BindTextureSkipsRepeatsButAlwaysBindsZero) {
    CCGLState& state = CCGLState::getInstance();
    GLuint names[2];
    glGenTextures(2, names);
    GLint bound = -1;

    state.bindTexture(GL_TEXTURE_2D, names[0]);
    glBindTexture(GL_TEXTURE_2D, names[1]);  // behind the cache's back
    state.bindTexture(GL_TEXTURE_2D, names[0]);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(names[1])) << "a repeated bind must not reach GL";

    state.bindTexture(GL_TEXTURE_2D, 0);
    // Zero is already the last name given to the state, so a cache treating 0 like other names
    // would leave names[1] bound.
    glBindTexture(GL_TEXTURE_2D, names[1]);
    state.bindTexture(GL_TEXTURE_2D, 0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0) << "binding 0 always reaches GL";

    state.reset();  // forgets the bound texture
    glBindTexture(GL_TEXTURE_2D, names[1]);
    state.bindTexture(GL_TEXTURE_2D, names[1]);
    state.bindTexture(GL_TEXTURE_2D, names[0]);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(names[0]));
    glDeleteTextures(2, names);
}

TEST_F(GLState, BlendFunctionCache) {
    CCGLState& state = CCGLState::getInstance();
    GLint src = 0, dst = 0;
    // Puts GL and the cache on the same known pair before GL is changed directly.
    state.setDefaultBlendFunc();
    glBlendFunc(GL_ONE, GL_ONE);
    state.setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);  // equals the cache: no GL call
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ONE);

    state.setDefaultBlendFunc();  // always reaches GL
    glGetIntegerv(GL_BLEND_SRC, &src);
    EXPECT_EQ(src, GL_SRC_ALPHA);

    // Differs from the cached pair in the source factor alone, so comparing only the destination
    // would wrongly skip it.
    state.setBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);

    state.setBlendEnabled(true);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glDisable(GL_BLEND);
    state.setBlendEnabled(true);  // not cached
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(GLState, ProgramsAreCurrentWithTheirMatrixAndColour) {
    CCGLState& state = CCGLState::getInstance();
    // Matrix and colour are set before a program is requested, because the request is what uploads
    // them.
    state.translate(10, 20, 0);
    state.setColor(255, 128, 0, 51);

    auto fill = state.getFillProgram(false);
    ASSERT_NE(fill, nullptr);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<unsigned>(current), fill->getProgram());

    float mvp[16];
    qm::test::getUniformfv(fill->getProgram(), fill->getUniformLocation("ModelViewProjectionMatrix"), mvp);
    const CCMatrix4 expected = state.getMVP();
    // Compared in storage order. The translation makes the matrix asymmetric (index 12 is 10 * 2 /
    // 128 - 1 = -0.84375), so a transposed upload would fail.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(mvp[i], expected.m[i], 1e-6f) << i;

    float colour[4];
    qm::test::getUniformfv(fill->getProgram(), fill->getUniformLocation("Color"), colour);
    EXPECT_FLOAT_EQ(colour[0], 1.f);
    EXPECT_NEAR(colour[1], 128 / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(colour[2], 0.f);
    EXPECT_FLOAT_EQ(colour[3], 0.2f);

    auto tex = state.getTextureProgram(false);
    ASSERT_NE(tex, nullptr);
    // Uniforms belong to one program, so the texture program needs its own upload of the colour.
    qm::test::getUniformfv(tex->getProgram(), tex->getUniformLocation("Color"), colour);
    EXPECT_FLOAT_EQ(colour[0], 1.f);

    // Cached: the same object comes back for the same name.
    EXPECT_EQ(state.getProgram("fill"), fill);
    for (const char* name : {"texture", "texturecolor", "fill", "fillcolor"})
        EXPECT_NE(state.getProgram(name), nullptr) << name;

    state.unuseProgram();
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

namespace {

// The GL entry point is a plain function pointer and can carry no object, hence the file-level
// counter and saved pointer.
int g_createShaderCalls = 0;
PFNGLCREATESHADERPROC g_realCreateShader = nullptr;
GLuint APIENTRY countingCreateShader(GLenum type) {
    ++g_createShaderCalls;
    return g_realCreateShader(type);
}

}  // namespace

TEST_F(GLState, MissingProgramIsNullAndRetriedEachTime) {
    CCGLState& state = CCGLState::getInstance();
    g_realCreateShader = qmgl::glCreateShader;
    qmgl::glCreateShader = countingCreateShader;
    g_createShaderCalls = 0;
    EXPECT_EQ(state.getProgram("no_such_program"), nullptr);
    EXPECT_EQ(state.getProgram("no_such_program"), nullptr);
    // Restored before the count is checked. The checks above are EXPECT, not ASSERT, so a failure
    // cannot return early with the hook still installed.
    qmgl::glCreateShader = g_realCreateShader;
    // Both shaders are attempted on every request: nothing about the failure is cached.
    EXPECT_EQ(g_createShaderCalls, 4);
}

TEST_F(GLState, ResetReleasesPrograms) {
    CCGLState& state = CCGLState::getInstance();
    auto fill = state.getProgram("fill");
    ASSERT_NE(fill, nullptr);
    const GLuint id = fill->getProgram();
    std::weak_ptr<CCShader> weak = fill;
    // The local reference must go first, otherwise it would keep the program alive through
    // reset().
    fill.reset();
    state.reset();
    EXPECT_TRUE(weak.expired());
    auto isProgram = reinterpret_cast<PFNGLISPROGRAMPROC>(SDL_GL_GetProcAddress("glIsProgram"));
    ASSERT_NE(isProgram, nullptr);
    // GL keeps a deleted program while it is current, so this also depends on reset() having made
    // it non-current.
    EXPECT_FALSE(isProgram(id)) << "a released program is deleted in GL";
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}
