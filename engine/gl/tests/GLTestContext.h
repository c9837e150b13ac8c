#pragma once
// Test fixture: a hidden SDL window with a GL 2.1 context (Mesa software GL under xvfb-run), empty
// texture and sprite-frame caches, nothing pending on the bus, the resource root set to the
// executable's folder, the GL entry points and built-in programs loaded and an orthographic
// projection of one unit per pixel with (0, 0) at the lower left.
// Read-back (readPixel) uses glReadPixels rows: row 0 is the bottom row of the window.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>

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

class GLTestContext : public ::testing::Test {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 128;

    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << "no display (run under xvfb-run): " << SDL_GetError();
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_window = SDL_CreateWindow("engine test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                    kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        m_context = SDL_GL_CreateContext(m_window);
        ASSERT_NE(m_context, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(m_window, m_context);
        // Cached textures and frames of an earlier test belong to its GL context, which is gone:
        // every test starts with empty caches (all cases of an executable share one process).
        cocos2d::CCTextureCache::purge();
        cocos2d::CCSpriteFrameCache::purge();

        Platform::setResourcePath(Platform::getExecutableFolder());
        ASSERT_EQ(cocos2d::loadGLEntryPoints(), 0);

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
        if (m_context) SDL_GL_DeleteContext(m_context);
        if (m_window) SDL_DestroyWindow(m_window);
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
    SDL_GLContext m_context = nullptr;
};

}  // namespace qm::test
