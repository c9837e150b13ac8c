// The client executable as a black box on the test display: window size and title, and the
// ends of the program (SIGTERM, a window-close request), which must go through the exit
// sequence and exit with 0 (a sanitizer report would make the exit code non-zero).

#include <gtest/gtest.h>

#include "tests/support/ClientWindow.h"
// Xlib after gtest: its macros (None, Bool, Status) would clash with gtest's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/PlatformFiles.h"

namespace {

using qm::test::ClientProcess;
using qm::test::findClientWindow;
using qm::test::FoundWindow;

// The lines of the teardown trace the client wrote.
std::string readTrace(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The exit sequence ran in order, before the shell itself was torn down.
void expectExitSequence(const std::string& trace) {
    const std::size_t reset = trace.find("exit sequence: GL state reset");
    const std::size_t saved = trace.find("exit sequence: file-cache index saved");
    const std::size_t shutdown = trace.find("exit sequence: World::shutdown");
    const std::size_t shell = trace.find("DesktopApp");
    ASSERT_NE(reset, std::string::npos) << trace;
    ASSERT_NE(saved, std::string::npos) << trace;
    ASSERT_NE(shutdown, std::string::npos) << trace;
    EXPECT_LT(reset, saved);
    EXPECT_LT(saved, shutdown);
    if (shell != std::string::npos) {
        EXPECT_LT(shutdown, shell);
    }
}

// Windows of other clients (an earlier test's client ending) can vanish between the tree query
// and the property reads; Xlib's default handler would end the test process on that, leaving
// the spawned client behind. Such errors only mean "not this window".
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

class ClientExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        XSetErrorHandler(&ignoreXErrors);
        if (access((Platform::getExecutableFolder() + "/quillmoor").c_str(), X_OK) != 0)
            GTEST_SKIP() << "the client executable is not built";
        // The test server resets when its last client leaves and refuses connections for a
        // moment; the connection held here also keeps it from resetting under the client.
        for (int attempt = 0; attempt < 100 && m_display == nullptr; ++attempt) {
            m_display = XOpenDisplay(nullptr);
            if (m_display == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_NE(m_display, nullptr) << "no X display (run under xvfb-run)";
    }
    void TearDown() override {
        if (m_display != nullptr) XCloseDisplay(m_display);
    }

    Display* m_display = nullptr;
};

}  // namespace

TEST_F(ClientExecutable, DefaultWindowThenSigtermEndsThroughTheExitSequence) {
    const std::string trace = "/tmp/qm_trace_sigterm_" + std::to_string(getpid());
    ClientProcess client({}, {"QM_TEARDOWN_TRACE=" + trace});
    ASSERT_GT(client.pid(), 0);
    const FoundWindow window = findClientWindow(m_display, client.pid(), std::chrono::seconds(90));
    ASSERT_NE(window.id, 0u) << "the client window did not appear";
    EXPECT_EQ(window.title, "Quillmoor (3.8.9 64b)");
    // 70 % x 80 % of the 1600 x 900 test screen.
    EXPECT_EQ(window.width, 1120);
    EXPECT_EQ(window.height, 720);

    ASSERT_EQ(kill(client.pid(), SIGTERM), 0);
    EXPECT_EQ(client.waitForExit(std::chrono::seconds(90)), 0);
    expectExitSequence(readTrace(trace));
    std::remove(trace.c_str());
}

TEST_F(ClientExecutable, SizeOptionsThenAWindowCloseRequestEndsTheProgram) {
    const std::string trace = "/tmp/qm_trace_close_" + std::to_string(getpid());
    ClientProcess client({"-width", "800", "-height", "600", "token=secret"}, {"QM_TEARDOWN_TRACE=" + trace});
    ASSERT_GT(client.pid(), 0);
    const FoundWindow window = findClientWindow(m_display, client.pid(), std::chrono::seconds(90));
    ASSERT_NE(window.id, 0u) << "the client window did not appear";
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 600);

    // What a window manager sends when the close button is pressed.
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window.id;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window.id, False, NoEventMask, &event);
    XFlush(m_display);
    EXPECT_EQ(client.waitForExit(std::chrono::seconds(90)), 0);
    expectExitSequence(readTrace(trace));
    std::remove(trace.c_str());
}

TEST_F(ClientExecutable, AWindowThatCannotBeCreatedEndsWithCodeOne) {
    // SDL's dummy video driver has no OpenGL: the window cannot be made.
    ClientProcess client({}, {"SDL_VIDEODRIVER=dummy"});
    ASSERT_GT(client.pid(), 0);
    EXPECT_EQ(client.waitForExit(std::chrono::seconds(90)), 1);
}
