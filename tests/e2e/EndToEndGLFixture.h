#pragma once
// The end-to-end fixtures with a hidden GL window and context of the test's own, so that the
// pictures the client reads become textures; the screen-sized one also draws the main screen.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include <png.h>

#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/textures/CCImage.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/e2e/EndToEndFixture.h"
#include "world/World.h"

namespace qm::test {

/// Writes an RGBA picture as a PNG file.
inline bool savePicturePng(const std::string& path, const cocos2d::CCImage& image) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, image.getWidth(), image.getHeight(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.getHeight(); ++y)
            png_write_row(png, image.getData() + static_cast<std::size_t>(y) * image.getWidth() * 4);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

class EndToEndWithGL : public EndToEnd {
protected:
    explicit EndToEndWithGL(const char* windowTitle, int width = 128, int height = 128)
        : m_windowTitle(windowTitle), m_width(width), m_height(height) {}

    void SetUp() override {
        EndToEnd::SetUp();
        if (HasFatalFailure()) return;
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        window = SDL_CreateWindow(m_windowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, m_width,
                                  m_height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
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
    int m_width;
    int m_height;
};

/// The client's window size, with the window's projection current and the widget tree's update
/// pass in each frame, as the client's loop runs them.
class EndToEndOnScreen : public EndToEndWithGL {
protected:
    static constexpr int kWidth = 1120;
    static constexpr int kHeight = 720;

    explicit EndToEndOnScreen(const char* windowTitle) : EndToEndWithGL(windowTitle, kWidth, kHeight) {}

    void SetUp() override {
        EndToEndWithGL::SetUp();
        if (HasFatalFailure()) return;
        cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
        glViewport(0, 0, kWidth, kHeight);
        state.setMatrixMode(cocos2d::CCGLState::kProjection);
        state.loadIdentity();
        state.ortho(0, kWidth, 0, kHeight, -1, 1);
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
        state.loadIdentity();
        state.setDefaultBlendFunc();
    }
    void TearDown() override {
        EndToEnd::TearDown();
        cocos2d::CCGLState::getInstance().reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
    }

    /// The double's log lines holding the text, and the first of them ("" when none).
    std::size_t countLines(const std::string& part) const {
        std::size_t n = 0;
        for (const std::string& line : server.lines()) n += line.find(part) != std::string::npos;
        return n;
    }
    std::string lineWith(const std::string& part) const {
        for (const std::string& line : server.lines())
            if (line.find(part) != std::string::npos) return line;
        return std::string();
    }
    /// Writes an RGBA picture as a PNG file beside the test log.
    static bool savePicture(const std::string& path, const cocos2d::CCImage& image) {
        return savePicturePng(path, image);
    }
};

}  // namespace qm::test
