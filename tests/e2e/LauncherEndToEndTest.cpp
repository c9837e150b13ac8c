// tools/run-with-server.sh, as `make run` starts it: the local server in the background with its
// own "run" data folder, or none for a client given "--game_domain="; a server that cannot start
// keeps the client from starting; a signal to the launcher ends the client and the server.

#include <gtest/gtest.h>

#include "tests/support/ClientWindow.h"
#include "tests/support/DevServerProcess.h"

#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace qm::test {
namespace {

std::string sourceRoot() {
    const std::string golden = ClientWindow::goldenFolder();
    return golden.substr(0, golden.size() - std::string("/tests/e2e/golden").size());
}

std::string binFolder() {
    const std::string client = ClientProcess::executable();
    return client.substr(0, client.rfind('/'));
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The launcher as a child process with its own data home; its output in a file.
class Launcher {
public:
    Launcher(const std::vector<std::string>& clientArgs, const std::string& devserverArgs,
             bool leakCheck = true) {
        m_output = m_home.file("launcher.out");
        std::vector<std::string> argv = {"/bin/bash", sourceRoot() + "/tools/run-with-server.sh",
                                         binFolder()};
        argv.insert(argv.end(), clientArgs.begin(), clientArgs.end());
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
            ::setenv("DEVSERVER_ARGS", devserverArgs.c_str(), 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("LANG", "ru_RU.UTF-8", 1);
            ::unsetenv("LC_ALL");
            ::unsetenv("LC_MESSAGES");
            if (!leakCheck) ::setenv("ASAN_OPTIONS", "detect_leaks=0:detect_odr_violation=0", 1);
            const int fd = ::open(m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            std::vector<char*> cargs;
            for (auto& a : argv) cargs.push_back(a.data());
            cargs.push_back(nullptr);
            ::execv(cargs[0], cargs.data());
            ::_exit(127);
        }
    }
    ~Launcher() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    /// The exit code, or -1 when it did not end within the limit.
    int waitForExit(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    std::string output() const { return readFile(m_output); }
    pid_t pid() const { return m_pid; }
    const std::string& home() const { return m_home.path(); }

private:
    TempDir m_home;
    std::string m_output;
    pid_t m_pid = -1;
};

bool processGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

/// The process id after "(process " in the launcher's server line; 0 when none.
pid_t serverPid(const std::string& output) {
    const std::size_t at = output.find("(process ");
    return at == std::string::npos ? 0 : static_cast<pid_t>(std::atoi(output.c_str() + at + 9));
}

/// The children of a process named name (from /proc).
std::vector<pid_t> childrenNamed(pid_t parent, const std::string& name) {
    std::vector<pid_t> out;
    DIR* dir = ::opendir("/proc");
    if (!dir) return out;
    while (dirent* entry = ::readdir(dir)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 > stat.size()) continue;
        const std::string comm = stat.substr(open + 1, close - open - 1);
        const pid_t ppid = static_cast<pid_t>(std::atoi(stat.c_str() + close + 4));
        if (ppid == parent && comm == name) out.push_back(pid);
    }
    ::closedir(dir);
    return out;
}

TEST(Launcher, AServerThatCannotStartKeepsTheClientFromStarting) {
    if (access(ClientProcess::executable().c_str(), X_OK) != 0) GTEST_SKIP() << "the client is not built";
    // A port this test holds.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);

    Launcher launcher({}, "--https_port=" + std::to_string(port));
    const int code = launcher.waitForExit(std::chrono::seconds(40));
    ::close(fd);
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1);
    const std::string output = launcher.output();
    EXPECT_NE(output.find("quillmoor-devserver: "), std::string::npos) << output;
    EXPECT_EQ(output.find("Local game server:"), std::string::npos) << output;
}

TEST(Launcher, SigtermEndsTheClientAndTheServerAndKeepsTheRunFolder) {
    if (access(ClientProcess::executable().c_str(), X_OK) != 0) GTEST_SKIP() << "the client is not built";
    ClientWindow window;
    ASSERT_TRUE(window.connected()) << "no X display (run under xvfb-run)";
    Launcher launcher({}, "");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (serverPid(launcher.output()) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string output = launcher.output();
    const pid_t server = serverPid(output);
    ASSERT_GT(server, 0) << output;
    EXPECT_NE(output.find("Local game server: https 127.0.0.1:"), std::string::npos) << output;
    EXPECT_TRUE(exists(launcher.home() + "/quillmoor-devserver-run"));
    EXPECT_FALSE(exists(launcher.home() + "/quillmoor-devserver"));

    // The client runs with its window.
    std::vector<pid_t> clients;
    for (int i = 0; i < 100 && clients.empty(); ++i) {
        clients = childrenNamed(launcher.pid(), "quillmoor");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(clients.size(), 1u);
    ASSERT_TRUE(window.find(clients[0], std::chrono::seconds(60)));
    ASSERT_EQ(::kill(launcher.pid(), SIGTERM), 0);
    EXPECT_NE(launcher.waitForExit(std::chrono::seconds(30)), -1);
    EXPECT_TRUE(processGone(server));
    EXPECT_TRUE(processGone(clients[0]));
    EXPECT_TRUE(exists(launcher.home() + "/quillmoor-devserver-run"));
}

/// The points of the 1120 x 720 window the sign-up clicks (measured on the generated atlas).
struct Point {
    int x, y;
};
constexpr Point kEmailField{970, 128};
constexpr Point kBarRightButton{978, 628};  // "Новый аккаунт", then every page's "Далее"
constexpr Point kNameField{970, 184};

bool waitForText(const std::string& path, const std::string& text, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (readFile(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

/// The server's log file named in the launcher's line.
std::string serverLog(const std::string& output) {
    const std::size_t at = output.find(", log ");
    if (at == std::string::npos) return {};
    const std::size_t end = output.find(')', at);
    return output.substr(at + 6, end - at - 6);
}

TEST(Launcher, ANewPlayerSignsUpThroughTheWindowAndEntersTheWorld) {
    if (access(ClientProcess::executable().c_str(), X_OK) != 0) GTEST_SKIP() << "the client is not built";
    const auto started = std::chrono::steady_clock::now();
    ClientWindow window;
    ASSERT_TRUE(window.connected()) << "no X display (run under xvfb-run)";
    // A world that was entered leaves allocations of system libraries that were unloaded by then
    // (LeakSanitizer reports them without a module, so they cannot be suppressed by name).
    auto launcher = std::make_unique<Launcher>(std::vector<std::string>{}, "", false);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (serverPid(launcher->output()) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string log = serverLog(launcher->output());
    ASSERT_FALSE(log.empty()) << launcher->output();
    std::vector<pid_t> clients;
    for (int i = 0; i < 100 && clients.empty(); ++i) {
        clients = childrenNamed(launcher->pid(), "quillmoor");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(clients.size(), 1u);
    ASSERT_TRUE(window.find(clients[0], std::chrono::seconds(90)));
    // The Authentication page comes once the shard directory is read.
    std::this_thread::sleep_for(std::chrono::seconds(10));

    ASSERT_TRUE(window.click(kBarRightButton.x, kBarRightButton.y));  // "Новый аккаунт"
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(window.click(kEmailField.x, kEmailField.y));
    ASSERT_TRUE(window.type("player@quillmoor.test"));
    ASSERT_TRUE(window.key("Tab"));
    ASSERT_TRUE(window.type("secret1"));
    ASSERT_TRUE(window.click(kBarRightButton.x, kBarRightButton.y));  // "Далее"
    ASSERT_TRUE(waitForText(log, "auth createAccount ok", std::chrono::seconds(30))) << readFile(log);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(window.click(kBarRightButton.x, kBarRightButton.y));  // the faction and gender: "Далее"
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(window.click(kNameField.x, kNameField.y));
    ASSERT_TRUE(window.type("Tester"));
    ASSERT_TRUE(window.click(kBarRightButton.x, kBarRightButton.y));  // "Далее"
    ASSERT_TRUE(waitForText(log, "auth createUser ok", std::chrono::seconds(30))) << readFile(log);
    EXPECT_NE(readFile(log).find("nick=Tester"), std::string::npos);
    // All tables load and the world is entered.
    ASSERT_TRUE(waitForText(log, "cmd enter seq 1 ok", std::chrono::seconds(120))) << readFile(log);
    ASSERT_TRUE(waitForText(log, "veryFirstLogin", std::chrono::seconds(60))) << readFile(log);

    // Closed, the client ends the launcher and the server.
    const pid_t server = serverPid(launcher->output());
    ASSERT_EQ(::kill(clients[0], SIGTERM), 0);
    const auto tail = [&] {
        const std::string all = launcher->output();
        return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
    };
    EXPECT_EQ(launcher->waitForExit(std::chrono::seconds(60)), 0) << tail();
    EXPECT_TRUE(processGone(server));
    EXPECT_NE(readFile(log).find("quillmoor-devserver: stopping"), std::string::npos);
    std::printf("sign-up through the window: %lld s\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::steady_clock::now() - started)
                                           .count()));
}

}  // namespace
}  // namespace qm::test
