// The client executable as a black box on the test display: window size and title, and the
// ends of the program (SIGTERM, a window-close request), which must go through the exit
// sequence and exit with 0 (a sanitizer report would make the exit code non-zero).

#include <gtest/gtest.h>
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

extern char** environ;

namespace {

struct FoundWindow {
    Window id = 0;
    int width = 0;
    int height = 0;
    std::string title;
};

class ClientProcess {
public:
    explicit ClientProcess(std::vector<std::string> arguments,
                           std::vector<std::string> extraEnvironment = {}) {
        char pattern[] = "/tmp/qm_client_XXXXXX";
        const char* made = mkdtemp(pattern);
        m_home = made ? made : "";
        const std::string program = Platform::getExecutableFolder() + "/quillmoor";
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        for (auto& a : arguments) argv.push_back(&a[0]);
        argv.push_back(nullptr);

        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0 &&
                entry.rfind("QM_TEARDOWN_TRACE=", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("XDG_DATA_HOME=" + m_home);
        env.push_back("SDL_AUDIODRIVER=dummy");
        for (const std::string& entry : extraEnvironment) env.push_back(entry);
#ifdef QM_KEEP_LOADED
        env.push_back(std::string("LD_PRELOAD=") + QM_KEEP_LOADED);
#endif
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) m_pid = 0;
    }
    ~ClientProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (!m_home.empty()) std::system(("rm -rf '" + m_home + "'").c_str());
    }

    pid_t pid() const {
        return m_pid;
    }
    const std::string& home() const {
        return m_home;
    }

    /// The exit code once the process ended (bounded wait); -1 when it did not end normally.
    int waitForExit(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            const pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    pid_t m_pid = 0;
    std::string m_home;
};

bool windowOfPid(Display* display, Window window, pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool match = false;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && count == 1 && format == 32)
        match = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data != nullptr) XFree(data);
    return match;
}

// The client's top-level window, polled for a bounded time.
FoundWindow findClientWindow(Display* display, pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes attributes;
                if (!windowOfPid(display, children[i], pid) ||
                    !XGetWindowAttributes(display, children[i], &attributes) ||
                    attributes.map_state != IsViewable)
                    continue;
                FoundWindow found;
                found.id = children[i];
                found.width = attributes.width;
                found.height = attributes.height;
                char* name = nullptr;
                if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
                    found.title = name;
                    XFree(name);
                }
                XFree(children);
                return found;
            }
            if (children != nullptr) XFree(children);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return FoundWindow();
}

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
