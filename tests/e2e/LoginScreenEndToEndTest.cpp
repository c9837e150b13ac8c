// The running client against the development server shows the login screen on its
// Authentication page (compared with its golden capture) and sends nothing until the player
// signs in; Return in the e-mail field only moves the focus, Return in the password field signs
// in. The client is the real executable, driven through XTEST.

#include <gtest/gtest.h>

#include "tests/support/ClientWindow.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/KeptFilesOfFailures.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qm::test {
namespace login_screen_e2e {
namespace {

/// The server's account request lines ("auth <action> ...").
std::vector<std::string> authLines(const DevServerProcess& server) {
    std::vector<std::string> out;
    for (const std::string& line : server.lines())
        if (line.find(" auth ") != std::string::npos || line.rfind("auth ", 0) == 0) out.push_back(line);
    return out;
}

class LoginScreenClient : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(ClientProcess::executable().c_str(), X_OK) != 0)
            GTEST_SKIP() << "the client executable is not built";
        ASSERT_TRUE(window.connected()) << "no X display (run under xvfb-run)";
        ASSERT_TRUE(server.start({"--lang=ru"})) << server.stderrText();
        client = std::make_unique<ClientProcess>(std::vector<std::string>{
            "--game_domain=127.0.0.1:" + std::to_string(server.httpsPort()), "--ca_file=" + server.caFile()});
        ASSERT_GT(client->pid(), 0);
        ASSERT_TRUE(window.find(client->pid(), std::chrono::seconds(90)));
    }
    void TearDown() override {
        client.reset();
        if (server.running()) {
            EXPECT_EQ(server.stop(), 0) << server.stderrText();
        }
    }

    /// Captures until the window matches the golden (the screen is built once the shard
    /// directory arrived) or the time is up; the last comparison.
    GoldenResult waitForGolden(const std::string& name, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        // A new golden is taken once the screen has surely settled.
        const char* bless = std::getenv("QM_E2E_BLESS");
        if (bless != nullptr && std::string(bless) == "1")
            std::this_thread::sleep_for(std::chrono::seconds(20));
        GoldenResult result;
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            last = window.capture();
            result = ClientWindow::compareWithGolden(last, name);
        } while (!result.matched && std::chrono::steady_clock::now() < end);
        return result;
    }

    /// Clicks the field at (x, y) and captures until its row shows the change the focus makes
    /// (the caret), within `limit`: the click reaches the field a few frames after the pointer,
    /// and letters typed before would go to no field.
    bool clickAndWaitForFocus(int x, int y, std::chrono::seconds limit) {
        const Capture before = window.capture();
        if (!window.click(x, y)) return false;
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            const Capture now = window.capture();
            if (now.width == before.width && now.height == before.height && rowChanged(before, now, y)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    /// Whether the band of rows around y differs between the two captures by a few pixels.
    static bool rowChanged(const Capture& a, const Capture& b, int y) {
        return bandChanged(a, b, FieldBand{0, std::max(0, y - 12), a.width, std::min(a.height, y + 12)});
    }

    DevServerProcess server;
    ClientWindow window;
    std::unique_ptr<ClientProcess> client;
    Capture last;
};

// A point of the 1120 x 720 window (see the golden): the e-mail field.
constexpr int kFieldX = 970;
constexpr int kEmailY = 127;

TEST_F(LoginScreenClient, ShowsTheAuthenticationPageAndSignsInWithReturnFromThePassword) {
    const GoldenResult shown = waitForGolden("authentication.png", std::chrono::seconds(90));
    if (!shown.matched) ClientWindow::writePng(last, ClientWindow::keptFile("authentication_actual.png"));
    ASSERT_TRUE(shown.matched) << shown.message
                               << " (the capture: " << ClientWindow::keptFile("authentication_actual.png")
                               << ")";
    EXPECT_TRUE(authLines(server).empty()) << testing::PrintToString(server.lines());

    ASSERT_TRUE(clickAndWaitForFocus(kFieldX, kEmailY, std::chrono::seconds(20)))
        << "the e-mail field shows no caret after the click";
    ASSERT_TRUE(window.type("player@example.org"));
    ASSERT_TRUE(window.key("Return"));  // moves the focus to the password field only
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(authLines(server).empty()) << testing::PrintToString(server.lines());

    ASSERT_TRUE(window.type("wrong-pass-1"));
    ASSERT_TRUE(window.key("Return"));
    EXPECT_TRUE(server.waitForLine("auth login", 0, std::chrono::seconds(30)))
        << testing::PrintToString(server.lines());
    const std::vector<std::string> lines = authLines(server);
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("email=player"), std::string::npos) << lines[0];
}

/// The red glyph pieces of the band over the page's fields, under the page's title: where the
/// line about the settings folder stands (the page's own texts there are dark).
std::vector<CaptureBox> redTextOverTheFields(const Capture& capture) {
    const FieldBand band{640, 95, 1100, 140};
    std::vector<CaptureBox> inBand;
    for (const CaptureBox& box : areasOf(capture, 177, 0, 0, 50, 1, 2))
        if (box.left >= band.left && box.right < band.right && box.top >= band.top && box.bottom < band.bottom)
            inBand.push_back(box);
    return inBand;
}

// HOME and XDG_DATA_HOME where no folder can be made (under a regular file): the login page says
// in a red line over its fields that the settings folder could not be made; the plain login page
// (its golden) has no such line.
TEST(LoginScreenWithoutSettingsFolder, TheLoginPageSaysTheSettingsFolderCannotBeMade) {
    if (access(ClientProcess::executable().c_str(), X_OK) != 0) GTEST_SKIP() << "the client executable is not built";
    Capture plain;
    ASSERT_TRUE(ClientWindow::readPng(ClientWindow::goldenFolder() + "/authentication.png", plain));
    EXPECT_TRUE(redTextOverTheFields(plain).empty()) << "the plain page has red text there";

    ClientWindow window;
    ASSERT_TRUE(window.connected()) << "no X display (run under xvfb-run)";
    DevServerProcess server;
    ASSERT_TRUE(server.start({"--lang=ru"})) << server.stderrText();
    TempDir base;
    const std::string file = base.file("home");
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs("not a folder", f);
        std::fclose(f);
    }
    auto client = std::make_unique<ClientProcess>(
        std::vector<std::string>{"--game_domain=127.0.0.1:" + std::to_string(server.httpsPort()),
                                 "--ca_file=" + server.caFile()},
        std::vector<std::string>{"HOME=" + file, "XDG_DATA_HOME=" + file + "/share"});
    ASSERT_GT(client->pid(), 0);
    ASSERT_TRUE(window.find(client->pid(), std::chrono::seconds(90)));
    Capture last;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    std::size_t pieces = 0;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        last = window.capture();
        pieces = redTextOverTheFields(last).size();
    } while (pieces < 40 && std::chrono::steady_clock::now() < end);
    if (pieces < 40) ClientWindow::writePng(last, ClientWindow::keptFile("no_settings_folder.png"));
    // Two lines of text: well over forty glyph pieces.
    EXPECT_GE(pieces, 40u) << "no red line over the fields (the capture: "
                           << ClientWindow::keptFile("no_settings_folder.png") << ")";
    client.reset();
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

}  // namespace
}  // namespace login_screen_e2e
}  // namespace qm::test
