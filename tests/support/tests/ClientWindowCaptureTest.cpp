// The capture of a process's window: a window of this process painted in known colours on the test
// display is found by its process id and read back pixel for pixel.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "tests/support/ClientWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qm::test {
namespace {

// A rectangle to fill. Bands may overlap, and a later one covers an earlier one.
struct Band {
    int left, top, width, height;
    unsigned long rgb;  // 0xRRGGBB
};

TEST(ClientWindowCapture, ReadsEachPixelsChannelsAtItsPlace) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display";
    const int screen = DefaultScreen(display);
    XVisualInfo visual;
    // The bands' 0xRRGGBB values are used directly as pixel values, which needs a 24-bit TrueColor
    // visual.
    ASSERT_NE(XMatchVisualInfo(display, screen, 24, TrueColor, &visual), 0);
    XSetWindowAttributes attributes{};
    // The visual may differ from the root window's. Without a colormap and border pixel of its
    // own, the window would then inherit the parent's and creation would fail with BadMatch.
    attributes.colormap = XCreateColormap(display, RootWindow(display, screen), visual.visual, AllocNone);
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    // An odd width: no row of the image is a whole number of larger blocks.
    const int width = 37, height = 23;
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, visual.depth, InputOutput,
                      visual.visual, CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    // Xlib takes format 32 property data as an array of long, even where long has 64 bits, so the
    // pid is widened first.
    const long pid = ::getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(display, window);
    // Waits for the window to be mapped, because drawing into an unmapped window is lost.
    // MapNotify arrives only because StructureNotifyMask was selected.
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify) break;
    }

    const Band bands[] = {
        {0, 0, width, height, 0x102030},  // the ground
        {0, 0, 1, 1, 0xff0000},           // the first pixel
        {width - 1, height - 1, 1, 1, 0x00ff00},
        {5, 3, 9, 4, 0x0000ff},
        {20, 10, 17, 13, 0xc08040},  // to the right edge
    };
    GC gc = XCreateGC(display, window, 0, nullptr);
    for (const Band& b : bands) {
        XSetForeground(display, gc, b.rgb);
        XFillRectangle(display, window, gc, b.left, b.top, static_cast<unsigned>(b.width),
                       static_cast<unsigned>(b.height));
    }
    // Makes the server finish the queued drawing before the window is captured.
    XSync(display, False);

    ClientWindow client;
    ASSERT_TRUE(client.find(::getpid(), std::chrono::seconds(10)));
    const Capture capture = client.capture();
    ASSERT_EQ(capture.width, width);
    ASSERT_EQ(capture.height, height);
    ASSERT_EQ(capture.rgb.size(), static_cast<std::size_t>(width) * height * 3);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned long expected = 0;
            // Goes through the bands in painting order, so the last one that covers the pixel
            // wins: 0,0 lies in the ground and in the first-pixel band and expects 0xff0000.
            for (const Band& b : bands)
                if (x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + b.height)
                    expected = b.rgb;
            // Rows are packed without padding, three bytes a pixel: pixel 5,3 starts at (3 * 37 +
            // 5) * 3 = 348.
            const std::uint8_t* p = &capture.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            const unsigned long got = (static_cast<unsigned long>(p[0]) << 16) | (p[1] << 8) | p[2];
            // The count goes up for each mismatch, but only the first five are printed, which
            // keeps a wholly wrong capture readable.
            if (got != expected && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " instead of "
                              << expected;
        }
    EXPECT_EQ(wrong, 0);

    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XFreeColormap(display, attributes.colormap);
    XCloseDisplay(display);
}

}  // namespace
}  // namespace qm::test
