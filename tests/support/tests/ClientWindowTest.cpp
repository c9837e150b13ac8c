// The golden comparison of the client window helper, and its PNG round trip.

#include <gtest/gtest.h>

#include "tests/support/ClientWindow.h"

namespace qm::test {
namespace {

Capture flat(int width, int height, std::uint8_t value) {
    Capture c;
    c.width = width;
    c.height = height;
    c.rgb.assign(static_cast<std::size_t>(width) * height * 3, value);
    return c;
}

/// `count` pixels from the top left with their green channel moved by `by`.
Capture withChanged(Capture c, int count, int by) {
    for (int i = 0; i < count; ++i)
        c.rgb[static_cast<std::size_t>(i) * 3 + 1] += static_cast<std::uint8_t>(by);
    return c;
}

TEST(ClientWindowGolden, APixelDiffersBeyond24AndACaptureMatchesUpToHalfAPercent) {
    const Capture golden = flat(100, 20, 100);  // 2000 pixels: 0.5 % are 10
    const struct {
        const char* name;
        Capture capture;
        std::vector<MaskRect> masks;
        int differing;
        bool matched;
    } cases[] = {
        {"the same", golden, {}, 0, true},
        {"moved by 24 only", withChanged(golden, 2000, 24), {}, 0, true},
        {"10 pixels moved by 25", withChanged(golden, 10, 25), {}, 10, true},
        {"11 pixels moved by 25", withChanged(golden, 11, 25), {}, 11, false},
        {"the masked ones do not count", withChanged(golden, 50, 100), {{0, 0, 50, 1}}, 0, true},
    };
    for (const auto& c : cases) {
        const GoldenResult result = ClientWindow::compare(c.capture, golden, c.masks);
        EXPECT_EQ(result.differing, c.differing) << c.name;
        EXPECT_EQ(result.matched, c.matched) << c.name << ": " << result.message;
    }
    EXPECT_FALSE(ClientWindow::compare(flat(10, 10, 0), golden, {}).matched);
}

TEST(ClientWindowGolden, PicturesSurviveAPngRoundTrip) {
    TempDir dir;
    Capture picture = withChanged(flat(7, 5, 30), 3, 200);
    ASSERT_TRUE(ClientWindow::writePng(picture, dir.file("p.png")));
    Capture read;
    ASSERT_TRUE(ClientWindow::readPng(dir.file("p.png"), read));
    EXPECT_EQ(read.width, 7);
    EXPECT_EQ(read.height, 5);
    EXPECT_EQ(read.rgb, picture.rgb);
    EXPECT_FALSE(ClientWindow::readPng(dir.file("missing.png"), read));
}

}  // namespace
}  // namespace qm::test
