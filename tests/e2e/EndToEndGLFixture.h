#pragma once
// The end-to-end fixture with a hidden GL window and context of the test's own, so that the
// pictures the client reads become textures.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/gl/CCGLState.h"
#include "tests/e2e/EndToEndFixture.h"

namespace qm::test {

class EndToEndWithGL : public EndToEnd {
protected:
    explicit EndToEndWithGL(const char* windowTitle) : m_windowTitle(windowTitle) {}

    void SetUp() override {
        EndToEnd::SetUp();
        if (HasFatalFailure()) return;
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        window = SDL_CreateWindow(m_windowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 128, 128,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(window, context);
        ASSERT_EQ(cocos2d::loadGLEntryPoints(), 0);
    }
    void TearDown() override {
        EndToEnd::TearDown();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

private:
    const char* m_windowTitle;
};

}  // namespace qm::test
