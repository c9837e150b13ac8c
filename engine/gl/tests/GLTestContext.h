#pragma once
// Test fixture: a hidden SDL window with a GL 2.1 context (Mesa software GL under xvfb-run), empty
// texture and sprite-frame caches, nothing pending on the bus, the resource root set to the
// executable's folder, the GL entry points and built-in programs loaded and an orthographic
// projection of one unit per pixel with (0, 0) at the lower left.
// Read-back (readPixel) uses glReadPixels rows: row 0 is the bottom row of the window.
// The window and its context are made once per process (TestGLWindow): each case starts from the
// context's default state, a cleared back buffer and empty caches; between cases no context is
// current.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "base/PlatformFiles.h"
#include "core/events/Model.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"

namespace qm::test {

/// glGetUniformfv (GL 2.0) for tests that read uniforms back.
inline void getUniformfv(GLuint program, GLint location, GLfloat* out) {
    static auto fn = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(SDL_GL_GetProcAddress("glGetUniformfv"));
    fn(program, location, out);
}

/// The storage of a GL buffer in bytes (glGetBufferParameterivARB); 0 for a name without storage.
inline int bufferBytes(GLuint name) {
    static auto getParameter = reinterpret_cast<PFNGLGETBUFFERPARAMETERIVARBPROC>(
        SDL_GL_GetProcAddress("glGetBufferParameterivARB"));
    if (name == 0 || !getParameter) return 0;
    GLint size = 0;
    qmgl::glBindBufferARB(GL_ARRAY_BUFFER, name);
    getParameter(GL_ARRAY_BUFFER, GL_BUFFER_SIZE_ARB, &size);
    qmgl::glBindBufferARB(GL_ARRAY_BUFFER, 0);
    return size;
}

/// The hidden 128 x 128 window with its GL 2.1 context that the display tests of a process share,
/// made on first use (making a software context costs more than most cases take) and deleted after
/// the last case (a test environment).
class TestGLWindow : public ::testing::Environment {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 128;

    /// Makes the context current, making the window and the context first. False, with SDL's
    /// reason in `error`, when there is no display.
    static bool makeCurrent(std::string& error) {
        Parts& parts = shared();
        if (!parts.window) {
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
            if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_Init(SDL_INIT_VIDEO) != 0) {
                error = std::string("no display (run under xvfb-run): ") + SDL_GetError();
                return false;
            }
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            parts.window = SDL_CreateWindow("engine test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                            kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!parts.window) {
                error = SDL_GetError();
                return false;
            }
            parts.context = SDL_GL_CreateContext(parts.window);
            if (!parts.context) {
                error = SDL_GetError();
                SDL_DestroyWindow(parts.window);
                parts.window = nullptr;
                return false;
            }
            if (!parts.registered) {
                ::testing::AddGlobalTestEnvironment(new TestGLWindow);
                parts.registered = true;
            }
        }
        if (SDL_GL_MakeCurrent(parts.window, parts.context) != 0) {
            error = SDL_GetError();
            return false;
        }
        return true;
    }

    /// Leaves no context current (tests without a display fixture see none).
    static void release() {
        Parts& parts = shared();
        if (parts.window) SDL_GL_MakeCurrent(parts.window, nullptr);
    }

    /// Back to a new context's state: default framebuffer, no program, buffer or texture bound,
    /// no vertex array enabled, the capabilities a draw may switch on off, the stencil and the
    /// colour mask open, pixel rows packed by 4 bytes, the whole window as viewport and scissor,
    /// stencil and depth cleared. Needs the GL entry points.
    static void resetState() {
        qmgl::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        qmgl::glBindRenderbuffer(GL_RENDERBUFFER, 0);
        qmgl::glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        qmgl::glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        qmgl::glUseProgram(0);
        GLint attributes = 0;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
        for (GLint i = 0; i < attributes; ++i) qmgl::glDisableVertexAttribArray(static_cast<GLuint>(i));
        GLint units = 0;
        glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
        for (GLint i = std::min(units, 32) - 1; i >= 0; --i) {
            qmgl::glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        for (GLenum capability : {GL_BLEND, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_DEPTH_TEST, GL_CULL_FACE})
            glDisable(capability);
        glBlendFunc(GL_ONE, GL_ZERO);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFFFFFFFFu);
        glStencilFunc(GL_ALWAYS, 0, 0xFFFFFFFFu);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glClearStencil(0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glLineWidth(1.f);
        glViewport(0, 0, kWidth, kHeight);
        glScissor(0, 0, kWidth, kHeight);
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    static SDL_Window* window() { return shared().window; }

    void TearDown() override {
        Parts& parts = shared();
        if (parts.context) SDL_GL_DeleteContext(parts.context);
        if (parts.window) SDL_DestroyWindow(parts.window);
        parts.context = nullptr;
        parts.window = nullptr;
    }

private:
    struct Parts {
        SDL_Window* window = nullptr;
        SDL_GLContext context = nullptr;
        bool registered = false;
    };
    static Parts& shared() {
        static Parts parts;
        return parts;
    }
};

/// Keeps the test process's GL context current from its construction to its destruction, when
/// there is a display (without one nothing changes): for fixtures that build widgets without
/// drawing them, whose labels then keep their font pictures as textures instead of decoding them
/// for every label. Declared before the members that hold widgets, it outlives them.
class CurrentTestGL {
public:
    CurrentTestGL() {
        std::string noDisplay;
        TestGLWindow::makeCurrent(noDisplay);
    }
    ~CurrentTestGL() { TestGLWindow::release(); }
    CurrentTestGL(const CurrentTestGL&) = delete;
    CurrentTestGL& operator=(const CurrentTestGL&) = delete;
};

class GLTestContext : public ::testing::Test {
protected:
    static constexpr int kWidth = TestGLWindow::kWidth;
    static constexpr int kHeight = TestGLWindow::kHeight;

    ~GLTestContext() override {
        // After the members of the derived fixtures: the textures they hold are deleted in the
        // context.
        TestGLWindow::release();
    }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(TestGLWindow::makeCurrent(error)) << error;
        m_window = TestGLWindow::window();
        // Cached textures and frames of an earlier test: every test starts with empty caches (all
        // cases of an executable share one process).
        cocos2d::CCTextureCache::purge();
        cocos2d::CCSpriteFrameCache::purge();

        Platform::setResourcePath(Platform::getExecutableFolder());
        ASSERT_EQ(cocos2d::loadGLEntryPoints(), 0);
        TestGLWindow::resetState();

        cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
        glViewport(0, 0, kWidth, kHeight);
        state.setMatrixMode(cocos2d::CCGLState::kProjection);
        state.loadIdentity();
        state.ortho(0, kWidth, 0, kHeight, -1, 1);
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
        state.loadIdentity();
        state.setBlendEnabled(false);
        state.setDefaultBlendFunc();  // a new context: bring the blend cache in line with GL
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glReadBuffer(GL_BACK);
        // What earlier tests and this set-up left on the bus (the log records of built-in programs
        // the GL cannot compile, ...) is delivered now, before the test listens.
        Model::getInstance()->flush();
    }

    void TearDown() override {
        cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
        state.reset();
        state.setMatrixMode(cocos2d::CCGLState::kProjection);
        state.loadIdentity();
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
        state.loadIdentity();
        // SDL stays initialised for the rest of the process: quitting would unload the GL driver
        // and leave its own allocations unattributable for the leak checker.
    }

    /// RGBA of the pixel in column x, row y counted from the bottom.
    static std::array<int, 4> readPixel(int x, int y) {
        unsigned char p[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glFinish();
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

    static std::array<int, 3> readRGB(int x, int y) {
        const auto p = readPixel(x, y);
        return {p[0], p[1], p[2]};
    }

    SDL_Window* m_window = nullptr;
};

}  // namespace qm::test
