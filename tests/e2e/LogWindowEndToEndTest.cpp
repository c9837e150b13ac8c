// The in-game log through the real window of `make run`: after a guest enters the world, the key
// chord Ctrl+Shift+Alt+L shows the log's button in the top-left corner, a click expands the log
// over the screen, and "SEND LOG" prints the header and the records (the "enter" command among
// them) on the client's standard output.

#include "tests/e2e/LauncherHarness.h"

namespace qm::test {
namespace log_window_e2e {
namespace {

/// The points of the 1120 x 720 window the test clicks and reads.
struct Point {
    int x, y;
};
constexpr Point kToggle{12, 12};      // the log's button, and then its "CLOSE LOG"
constexpr Point kCloseLog{3, 3};      // the red of "CLOSE LOG", left of its caption
constexpr Point kSendLog{1081, 82};   // "SEND LOG" in the tool column

bool isRed(const Capture& c, Point p) {
    if (c.width == 0) return false;
    const std::uint8_t* px = &c.rgb[(static_cast<std::size_t>(p.y) * c.width + p.x) * 3];
    return px[0] > 200 && px[1] < 60 && px[2] < 60;
}

bool waitForRed(const ClientWindow& window, Point p, bool red, Capture& last) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        last = window.capture();
        if (isRed(last, p) == red) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return false;
}

TEST(LogWindow, TheChordShowsTheLogAndSendLogPrintsIt) {
    GuestWindow guest;
    guest.start("", "log");
    if (HasFatalFailure() || IsSkipped()) return;
    ClientWindow& window = guest.window;
    Launcher& launcher = guest.launcher();

    // The screen stands still in the corner before the chord; the chord shows the log's button
    // there.
    Capture capture;
    ASSERT_TRUE(settles(window, {{kToggle.x, kToggle.y}, {kCloseLog.x, kCloseLog.y}}, "log_corner", &capture));
    ASSERT_TRUE(waitForRed(window, kCloseLog, false, capture));
    ASSERT_TRUE(window.key("ctrl+shift+alt+l"));
    ASSERT_TRUE(changesAndSettles(window, capture, {{kToggle.x, kToggle.y}}, "log_button"));
    ASSERT_TRUE(window.click(kToggle.x, kToggle.y));
    const bool expanded = waitForRed(window, kCloseLog, true, capture);
    if (!expanded) ClientWindow::writePng(capture, ClientWindow::keptFile("actual_log_expanded.png"));
    ASSERT_TRUE(expanded) << "the log did not expand, the capture: "
                          << ClientWindow::keptFile("actual_log_expanded.png");

    ASSERT_TRUE(window.click(kSendLog.x, kSendLog.y));
    bool printed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!printed && std::chrono::steady_clock::now() < end) {
        printed = launcher.output().find("LOG: userId: ") != std::string::npos;
        if (!printed) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(printed) << launcher.output();
    const std::string out = launcher.output();
    EXPECT_NE(out.find("\nplatform: desktop\n"), std::string::npos) << out;
    EXPECT_NE(out.find("CMD: enter"), std::string::npos) << out;
    // "SEND LOG" collapses the log again.
    EXPECT_TRUE(waitForRed(window, kCloseLog, false, capture));

    guest.closeAndExpectACleanStop();
}

}  // namespace
}  // namespace log_window_e2e
}  // namespace qm::test
