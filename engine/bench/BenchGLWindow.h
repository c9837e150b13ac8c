#pragma once
// The display benchmarks' window: a hidden SDL window with a GL 2.1 context and a stencil buffer (Mesa's software GL
// under xvfb-run -a -s "-screen 0 1600x900x24"), the GL entry points loaded, the resource root at
// the executable's folder, the director's window size, and an orthographic projection of one unit
// per pixel with (0, 0) at the lower left. Header only.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "base/PlatformFiles.h"
#include "engine/base/CCGeometry.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"

namespace qm::bench {

class BenchGLWindow {
public:
    BenchGLWindow(const char* title, int width, int height) {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "no display (run under xvfb-run): %s\n", SDL_GetError());
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the SWF masks draw into the stencil
        m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
        if (!m_context) {
            std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
            return;
        }
        Platform::setResourcePath(Platform::getExecutableFolder());
        if (cocos2d::loadGLEntryPoints() != 0) {
            std::fprintf(stderr, "GL entry points missing\n");
            return;
        }
        cocos2d::CCDirector::getInstance()->setWinSize(
            cocos2d::CCSize(static_cast<float>(width), static_cast<float>(height)));
        cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
        glViewport(0, 0, width, height);
        gl.setMatrixMode(cocos2d::CCGLState::kProjection);
        gl.loadIdentity();
        gl.ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
        gl.setMatrixMode(cocos2d::CCGLState::kModelView);
        gl.loadIdentity();
        gl.setDefaultBlendFunc();
        m_ok = true;
    }
    ~BenchGLWindow() {
        if (m_context) {
            cocos2d::CCGLState::getInstance().reset();
            SDL_GL_DeleteContext(m_context);
        }
        if (m_window) SDL_DestroyWindow(m_window);
        // No SDL_Quit: unloading the GL driver would leave its allocations unattributable to the
        // leak checker of sanitized builds.
    }
    BenchGLWindow(const BenchGLWindow&) = delete;
    BenchGLWindow& operator=(const BenchGLWindow&) = delete;

    bool ok() const { return m_ok; }

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_ok = false;
};

}  // namespace qm::bench
