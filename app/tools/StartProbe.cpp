// Preloaded (LD_PRELOAD) into the client by the start measurement: wraps SDL_RenderPresent and
// writes one line a presented frame to the file named by QM_START_PROBE_LOG:
//
//     <monotonic seconds> <main-thread CPU seconds> <process CPU seconds> [<grid>]
//
// where the grid is a 16 x 10 sample of the frame's pixels (six hex digits each), read from the
// back buffer just before it is presented, so that the measurement can tell when a page or a
// location stands on the screen. While the file named by QM_START_PROBE_QUIET exists no grid is
// read (a read waits for the rasteriser), so that frames timed for their CPU cost are left
// alone. The client itself is not changed.

#include <dlfcn.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace {

constexpr int kColumns = 16;
constexpr int kRows = 10;

// The GL names and values the probe needs (GL 2.1, as the client's own context).
using GLenum = unsigned int;
using GLint = int;
using GLsizei = int;
constexpr GLenum kRgba = 0x1908;
constexpr GLenum kUnsignedByte = 0x1401;
constexpr GLenum kBack = 0x0405;
constexpr GLenum kReadBuffer = 0x0C02;
constexpr GLenum kPackAlignment = 0x0D05;
constexpr GLenum kFramebufferBinding = 0x8CA6;

using ReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
using GetIntegerv = void (*)(GLenum, GLint*);
using SetEnum = void (*)(GLenum);
using PixelStorei = void (*)(GLenum, GLint);

double readClock(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Probe {
    FILE* log = nullptr;
    const char* quietPath = std::getenv("QM_START_PROBE_QUIET");
    bool ready = false;
    ReadPixels readPixels = nullptr;
    GetIntegerv getIntegerv = nullptr;
    SetEnum readBuffer = nullptr;
    PixelStorei pixelStorei = nullptr;
    SDL_Window* (*currentWindow)() = nullptr;
    void (*drawableSize)(SDL_Window*, int*, int*) = nullptr;

    Probe() {
        if (const char* path = std::getenv("QM_START_PROBE_LOG")) log = std::fopen(path, "w");
    }
    ~Probe() {
        if (log != nullptr) std::fclose(log);
    }

    void resolve() {
        ready = true;
        using GetProcAddress = void* (*)(const char*);
        auto getProc = reinterpret_cast<GetProcAddress>(dlsym(RTLD_DEFAULT, "SDL_GL_GetProcAddress"));
        currentWindow = reinterpret_cast<SDL_Window* (*)()>(dlsym(RTLD_DEFAULT, "SDL_GL_GetCurrentWindow"));
        drawableSize =
            reinterpret_cast<void (*)(SDL_Window*, int*, int*)>(dlsym(RTLD_DEFAULT, "SDL_GL_GetDrawableSize"));
        if (getProc == nullptr) return;
        readPixels = reinterpret_cast<ReadPixels>(getProc("glReadPixels"));
        getIntegerv = reinterpret_cast<GetIntegerv>(getProc("glGetIntegerv"));
        readBuffer = reinterpret_cast<SetEnum>(getProc("glReadBuffer"));
        pixelStorei = reinterpret_cast<PixelStorei>(getProc("glPixelStorei"));
    }

    bool quiet() const {
        struct stat info {};
        return quietPath != nullptr && stat(quietPath, &info) == 0;
    }

    /// The grid of the frame about to be presented; empty where it cannot be read.
    std::string grid() {
        if (readPixels == nullptr || getIntegerv == nullptr || readBuffer == nullptr || pixelStorei == nullptr ||
            currentWindow == nullptr || drawableSize == nullptr)
            return {};
        SDL_Window* window = currentWindow();
        int width = 0, height = 0;
        if (window != nullptr) drawableSize(window, &width, &height);
        GLint framebuffer = 0;
        getIntegerv(kFramebufferBinding, &framebuffer);
        if (width <= 0 || height <= 0 || framebuffer != 0) return {};
        GLint oldBuffer = 0, oldAlignment = 0;
        getIntegerv(kReadBuffer, &oldBuffer);
        getIntegerv(kPackAlignment, &oldAlignment);
        readBuffer(kBack);
        pixelStorei(kPackAlignment, 1);
        std::string text;
        text.reserve(kColumns * kRows * 6);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                unsigned char pixel[4] = {0, 0, 0, 0};
                const int x = (2 * column + 1) * width / (2 * kColumns);
                const int y = (2 * row + 1) * height / (2 * kRows);
                readPixels(x, y, 1, 1, kRgba, kUnsignedByte, pixel);
                char hex[8];
                std::snprintf(hex, sizeof hex, "%02x%02x%02x", pixel[0], pixel[1], pixel[2]);
                text += hex;
            }
        }
        readBuffer(static_cast<GLenum>(oldBuffer));
        pixelStorei(kPackAlignment, oldAlignment);
        return text;
    }

    void onPresent() {
        if (log == nullptr) return;
        if (!ready) resolve();
        const double now = readClock(CLOCK_MONOTONIC);
        const double thread = readClock(CLOCK_THREAD_CPUTIME_ID);
        const double process = readClock(CLOCK_PROCESS_CPUTIME_ID);
        const std::string sample = quiet() ? std::string() : grid();
        std::fprintf(log, "%.6f %.6f %.6f %s\n", now, thread, process, sample.c_str());
        std::fflush(log);
    }
};

Probe probe;

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const Present next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    probe.onPresent();
    if (next != nullptr) next(renderer);
}
