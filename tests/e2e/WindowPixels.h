#pragma once
// Reading the client window's pixels in the window tests: a point of the window, the colour there
// and waits for a colour to come or go.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/ClientWindow.h"

namespace qm::test {

/// A point of the client window, in its pixels from the top-left corner.
struct Point {
    int x, y;
};

inline std::array<int, 3> pixel(const Capture& c, const Point& p) {
    const std::uint8_t* px = &c.rgb[(static_cast<std::size_t>(p.y) * c.width + p.x) * 3];
    return {px[0], px[1], px[2]};
}

/// Whether two colours are within 12 of each other in every channel.
inline bool near(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::abs(a[0] - b[0]) <= 12 && std::abs(a[1] - b[1]) <= 12 && std::abs(a[2] - b[2]) <= 12;
}

/// Waits until the pixel at the point is (or, with `equal` false, is no longer) near the colour;
/// `last`, when given, receives the last capture looked at.
inline bool waitForPixel(const ClientWindow& window, const Point& p, const std::array<int, 3>& colour, bool equal,
                         std::chrono::seconds limit, Capture* last = nullptr) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Capture c = window.capture();
        if (c.width == 0) continue;
        const bool met = near(pixel(c, p), colour) == equal;
        if (last) *last = std::move(c);
        if (met) return true;
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

/// As waitForPixel, as a check: on failure the last capture is kept under `kept` (a file name of
/// ClientWindow::keptFile) and named in the message, after `what`.
inline ::testing::AssertionResult pixelComes(const ClientWindow& window, const Point& p, const std::array<int, 3>& colour,
                                             bool equal, std::chrono::seconds limit, const std::string& what,
                                             const std::string& kept) {
    Capture last;
    if (waitForPixel(window, p, colour, equal, limit, &last)) return ::testing::AssertionSuccess();
    const std::string path = ClientWindow::keptFile(kept);
    ClientWindow::writePng(last, path);
    return ::testing::AssertionFailure() << what << ", the capture: " << path;
}

/// The centre of a window's close button on the capture: its face is a square of pure red
/// (the button's own picture), searched for in the title band of a fitted window (rows 30 to 80)
/// right of the middle, the rightmost one. (-1, -1) when there is none. Found where the window
/// stands, so a window sized or placed otherwise is still closed by its own button.
inline Point closeButtonOf(const Capture& c) {
    const auto red = [&c](int x, int y) {
        const std::array<int, 3> p = pixel(c, {x, y});
        return p[0] >= 250 && p[1] <= 8 && p[2] <= 8;
    };
    const int top = 30, bottom = std::min(80, c.height);
    // A column of the face: a dozen red pixels or more in the band.
    const auto faceColumn = [&](int x) {
        int n = 0;
        for (int y = top; y < bottom; ++y) n += red(x, y) ? 1 : 0;
        return n >= 12;
    };
    int right = c.width - 1;
    while (right >= c.width / 2 && !faceColumn(right)) --right;
    if (right < c.width / 2) return {-1, -1};
    int left = right;
    while (left - 1 >= c.width / 2 && faceColumn(left - 1)) --left;
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y)
        if (red((left + right) / 2, y)) {
            if (first < 0) first = y;
            last = y;
        }
    return {(left + right) / 2, (first + last) / 2};
}

/// Waits until a capture shows a close button (closeButtonOf) and gives its centre; (-1, -1)
/// when none came within the limit.
inline Point waitForCloseButton(const ClientWindow& window, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        Capture c = window.capture();
        if (c.width != 0) {
            const Point at = closeButtonOf(c);
            if (at.x >= 0) return at;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    } while (std::chrono::steady_clock::now() < end);
    return {-1, -1};
}

}  // namespace qm::test
