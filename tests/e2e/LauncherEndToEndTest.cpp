// tools/run-with-server.sh, as `make run` starts it: the local server in the background with its
// own "run" data folder, or none for a client given "--game_domain="; a server that cannot start
// keeps the client from starting; a signal to the launcher ends the client and the server; and a
// new player's whole way through the real window, compared with golden pictures (tests/e2e/golden,
// QM_E2E_BLESS=1 writes them anew).

#include <gtest/gtest.h>

#include "core/amf/Amf.h"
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

#include <algorithm>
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

/// The launcher as a child process with a data home of its own (or the given one, shared with
/// an earlier run); its output in a file.
class Launcher {
public:
    Launcher(const std::vector<std::string>& clientArgs, const std::string& devserverArgs,
             bool leakCheck = true, const std::string& home = std::string())
        : m_homePath(home.empty() ? m_own.path() : home) {
        m_output = m_own.file("launcher.out");
        std::vector<std::string> argv = {"/bin/bash", sourceRoot() + "/tools/run-with-server.sh",
                                         binFolder()};
        argv.insert(argv.end(), clientArgs.begin(), clientArgs.end());
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setenv("XDG_DATA_HOME", m_homePath.c_str(), 1);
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
    const std::string& home() const { return m_homePath; }

private:
    TempDir m_own;
    std::string m_homePath;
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

TEST(Launcher, AGameDomainArgumentStartsTheClientAloneAndItsCloseEndsTheLauncher) {
    if (access(ClientProcess::executable().c_str(), X_OK) != 0) GTEST_SKIP() << "the client is not built";
    ClientWindow window;
    ASSERT_TRUE(window.connected()) << "no X display (run under xvfb-run)";
    // Nothing listens on port 1: the client only fails to reach its one shard. A client closed
    // normally leaves allocations of system libraries unloaded by then (see the sign-up below).
    Launcher launcher({"--game_domain=127.0.0.1:1"}, "", false);
    // The launcher becomes the client.
    ASSERT_TRUE(window.find(launcher.pid(), std::chrono::seconds(90))) << launcher.output();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(childrenNamed(launcher.pid(), "quillmoor-devse").empty());
    ASSERT_TRUE(window.requestClose());
    EXPECT_EQ(launcher.waitForExit(std::chrono::seconds(60)), 0) << launcher.output();
    const std::string output = launcher.output();
    EXPECT_EQ(output.find("Local game server:"), std::string::npos) << output;
    EXPECT_EQ(output.find("quillmoor-devserver"), std::string::npos) << output;
    EXPECT_FALSE(exists(launcher.home() + "/quillmoor-devserver-run"));
    EXPECT_FALSE(exists(launcher.home() + "/quillmoor-devserver"));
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

/// The points of the 1120 x 720 window the test clicks (measured once on the generated atlas).
struct Point {
    int x, y;
};
constexpr Point kEmailField{970, 128};
constexpr Point kBarRightButton{978, 628};  // "Новый аккаунт", then every page's "Далее"
constexpr Point kSadarLogo{760, 140};
constexpr Point kManLogo{780, 275};
constexpr Point kNameField{970, 184};
constexpr Point kServerGroup{850, 161};     // the folded group of the characters page
constexpr Point kFirstCharacter{850, 179};  // its first character once unfolded
/// Points where the Authentication page's golden shows the login window's frame.
constexpr Point kLoginFrame[] = {{700, 300}, {1000, 250}, {870, 500}, {700, 560}};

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

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

/// The log's lines that begin with the prefix.
std::vector<std::string> linesStartingWith(const std::string& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines(readFile(log)))
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

/// The sorted names of the form fields of an "auth" line ("... form a=1&b=2 ...").
std::vector<std::string> formNames(const std::string& line) {
    std::vector<std::string> names;
    const std::size_t form = line.find(" form ");
    if (form == std::string::npos) return names;
    std::string fields = line.substr(form + 6);
    fields = fields.substr(0, fields.find(' '));
    std::size_t at = 0;
    while (at < fields.size()) {
        std::size_t end = fields.find('&', at);
        if (end == std::string::npos) end = fields.size();
        names.push_back(fields.substr(at, fields.find('=', at) - at));
        at = end + 1;
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// The static requests the log shows answered whose target holds `part`.
int answeredStatic(const std::string& log, const std::string& part) {
    int count = 0;
    for (const std::string& line : linesStartingWith(log, "http GET "))
        if (line.find(part) != std::string::npos && line.find(" 200 ") != std::string::npos) ++count;
    return count;
}

/// The game tables the log shows answered (the table list itself is not one).
int answeredTables(const std::string& log) {
    return answeredStatic(log, " /ru/data/") - answeredStatic(log, " /ru/data/dataFiles.amf");
}

bool blessing() {
    const char* bless = std::getenv("QM_E2E_BLESS");
    return bless != nullptr && std::string(bless) == "1";
}

/// Captures until the window matches the golden or the time is up; a capture that does not
/// match is left in /tmp for a look. Blessing takes the picture once the window has settled.
::testing::AssertionResult matchesGolden(const ClientWindow& window, const std::string& name,
                                         std::chrono::seconds limit, Capture* last = nullptr,
                                         std::chrono::seconds settle = std::chrono::seconds(4)) {
    if (blessing()) std::this_thread::sleep_for(settle);
    const auto end = std::chrono::steady_clock::now() + limit;
    Capture capture;
    GoldenResult result;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        capture = window.capture();
        result = ClientWindow::compareWithGolden(capture, name);
    } while (!result.matched && std::chrono::steady_clock::now() < end);
    if (last) *last = capture;
    if (result.matched) return ::testing::AssertionSuccess();
    const std::string actual = "/tmp/qm_e2e_actual_" + name;
    ClientWindow::writePng(capture, actual);
    return ::testing::AssertionFailure()
           << name << ": " << result.message << " (the capture: " << actual << ")";
}

bool sameColour(const Capture& a, const Capture& b, Point p) {
    const std::size_t at = (static_cast<std::size_t>(p.y) * a.width + p.x) * 3;
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a.rgb[at + c]) - int(b.rgb[at + c])) > 24) return false;
    return true;
}

int modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

/// The launcher's server line, its log and the client under it; the client's window found.
struct Started {
    std::string log;
    pid_t server = 0;
    pid_t client = 0;
};

void startAndFindTheWindow(Launcher& launcher, ClientWindow& window, Started& out) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (serverPid(launcher.output()) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    out.log = serverLog(launcher.output());
    out.server = serverPid(launcher.output());
    ASSERT_FALSE(out.log.empty()) << launcher.output();
    std::vector<pid_t> clients;
    for (int i = 0; i < 100 && clients.empty(); ++i) {
        clients = childrenNamed(launcher.pid(), "quillmoor");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(clients.size(), 1u);
    out.client = clients[0];
    ASSERT_TRUE(window.find(out.client, std::chrono::seconds(90)));
    EXPECT_EQ(window.window().title.rfind("Quillmoor", 0), 0u) << window.window().title;
    ASSERT_EQ(window.window().width, 1120);
    ASSERT_EQ(window.window().height, 720);
}

/// Closes the window as a window manager does: the client, the launcher and the server end.
void closeAndExpectACleanStop(Launcher& launcher, const ClientWindow& window, const Started& started) {
    ASSERT_TRUE(window.requestClose());
    const int code = launcher.waitForExit(std::chrono::seconds(60));
    const std::string all = launcher.output();
    EXPECT_EQ(code, 0) << (all.size() > 4000 ? all.substr(all.size() - 4000) : all);
    EXPECT_TRUE(processGone(started.client));
    EXPECT_TRUE(processGone(started.server));
    EXPECT_NE(readFile(started.log).find("quillmoor-devserver: stopping"), std::string::npos);
}

// A new player through the real window of `make run`, compared with golden pictures on the way:
// sign-up, faction and gender, the character, the loading held at one table, the world; then
// the saved files and a second start straight to the characters that loads from the cache.
TEST(Launcher, ANewPlayerSignsUpThroughTheWindowAndEntersTheWorld) {
    if (access(ClientProcess::executable().c_str(), X_OK) != 0) GTEST_SKIP() << "the client is not built";
    const auto started = std::chrono::steady_clock::now();
    ClientWindow window;
    ASSERT_TRUE(window.connected()) << "no X display (run under xvfb-run)";
    // A client that ends normally leaves allocations of system libraries that were unloaded by
    // then (LeakSanitizer reports them without a module, so they cannot be suppressed by name).
    TempDir home;
    auto launcher = std::make_unique<Launcher>(std::vector<std::string>{}, "--hold=ru/data/areas.amf", false,
                                               home.path());
    Started first;
    startAndFindTheWindow(*launcher, window, first);
    if (HasFatalFailure()) return;
    const std::string& log = first.log;

    // 1. The Authentication page, once the shard directory is read.
    Capture authentication;
    ASSERT_TRUE(matchesGolden(window, "authentication.png", std::chrono::seconds(90), &authentication,
                              std::chrono::seconds(20)));

    // 2. "Новый аккаунт": the form with the consent checked.
    ASSERT_TRUE(window.click(kBarRightButton.x, kBarRightButton.y));
    ASSERT_TRUE(matchesGolden(window, "signup_02_create_account.png", std::chrono::seconds(30)));

    // 3. E-mail, Tab, password (masked); "Далее", again when the form was split in two steps.
    ASSERT_TRUE(window.click(kEmailField.x, kEmailField.y));
    ASSERT_TRUE(window.type("player@quillmoor.test"));
    ASSERT_TRUE(window.key("Tab"));
    ASSERT_TRUE(window.type("secret1"));
    ASSERT_TRUE(matchesGolden(window, "signup_03_account_typed.png", std::chrono::seconds(30)));
    ASSERT_TRUE(window.click(kBarRightButton.x, kBarRightButton.y));
    if (!waitForText(log, "auth createAccount ", std::chrono::seconds(5))) {
        ASSERT_TRUE(window.click(kBarRightButton.x, kBarRightButton.y));
    }
    ASSERT_TRUE(waitForText(log, "auth createAccount ok", std::chrono::seconds(30))) << readFile(log);

    // 4. The account's form fields; the faction and gender page over the empty characters page.
    const std::vector<std::string> accounts = linesStartingWith(log, "auth createAccount ");
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(formNames(accounts[0]), (std::vector<std::string>{"MAC", "email", "mobile", "password"}))
        << accounts[0];
    EXPECT_EQ(accounts[0].find("secret1"), std::string::npos) << accounts[0];
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(window.click(kSadarLogo.x, kSadarLogo.y));
    ASSERT_TRUE(window.click(kManLogo.x, kManLogo.y));
    ASSERT_TRUE(matchesGolden(window, "signup_04_faction_gender.png", std::chrono::seconds(30)));

    // 5. "Далее": the character page with the server, the faction and the gender; the name.
    ASSERT_TRUE(window.click(kBarRightButton.x, kBarRightButton.y));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(window.click(kNameField.x, kNameField.y));
    ASSERT_TRUE(window.type("Tester"));
    ASSERT_TRUE(matchesGolden(window, "signup_05_character.png", std::chrono::seconds(30)));

    // 6. "Далее": the character is made with the account's cookie.
    ASSERT_TRUE(window.click(kBarRightButton.x, kBarRightButton.y));
    ASSERT_TRUE(waitForText(log, "auth createUser ok", std::chrono::seconds(30))) << readFile(log);
    const std::vector<std::string> users = linesStartingWith(log, "auth createUser ");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(formNames(users[0]), (std::vector<std::string>{"MAC", "gender", "kind", "mobile", "nick"}))
        << users[0];
    EXPECT_NE(users[0].find("nick=Tester"), std::string::npos) << users[0];
    EXPECT_NE(users[0].find(" cookies account"), std::string::npos) << users[0];

    // 7. The Loading page with every table but the held one answered.
    const auto tablesEnd = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (answeredTables(log) < 183 && std::chrono::steady_clock::now() < tablesEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(answeredTables(log), 183) << readFile(log);
    EXPECT_NE(readFile(log).find("static ru/data/areas.amf held"), std::string::npos);
    ASSERT_TRUE(matchesGolden(window, "signup_06_loading.png", std::chrono::seconds(30)));

    // 8. The held table is answered: the loading ends and the world is entered.
    ASSERT_EQ(::kill(first.server, SIGUSR1), 0);
    ASSERT_TRUE(waitForText(log, "cmd enter seq 1 ok", std::chrono::seconds(120))) << readFile(log);
    ASSERT_TRUE(waitForText(log, "key veryFirstLogin", std::chrono::seconds(60))) << readFile(log);
    EXPECT_EQ(answeredTables(log), 184);
    const std::string firstLog = readFile(log);
    const std::size_t stored = firstLog.find("key veryFirstLogin");
    const std::size_t storeLine = firstLog.rfind("\ncmd storeCustomData seq ", stored);
    ASSERT_NE(storeLine, std::string::npos) << firstLog;
    EXPECT_EQ(firstLog.find('\n', storeLine + 1), firstLog.find('\n', stored)) << firstLog;
    EXPECT_LT(firstLog.find("cmd enter seq 1 ok"), storeLine) << firstLog;
    for (const std::string& line : lines(firstLog))
        EXPECT_EQ(line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos, false) << line;
    // The login window is gone: its frame's colours are no longer where they were.
    bool loginGone = false;
    const auto worldEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    Capture world;
    while (!loginGone && std::chrono::steady_clock::now() < worldEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        world = window.capture();
        loginGone = true;
        for (const Point& p : kLoginFrame) loginGone = loginGone && !sameColour(world, authentication, p);
    }
    if (!loginGone) ClientWindow::writePng(world, "/tmp/qm_e2e_actual_world.png");
    EXPECT_TRUE(loginGone) << "the capture: /tmp/qm_e2e_actual_world.png";

    // 9. Closed: the client, the launcher and the server end cleanly.
    closeAndExpectACleanStop(*launcher, window, first);
    launcher.reset();

    // 10. The saved login is the owner's only; its cookies are protected byte arrays.
    const std::string settings = home.path() + "/Varnok/settings/";
    EXPECT_EQ(modeOf(settings), 0700);
    EXPECT_EQ(modeOf(settings + "authentication.amf"), 0600);
    EXPECT_EQ(modeOf(settings + "login.key"), 0600);
    core::Amf saved;
    ASSERT_TRUE(saved.loadFromFile(settings + "authentication.amf"));
    const core::Amf& cookies = saved.get("data").get("cookies");
    ASSERT_TRUE(cookies.isArray());
    ASSERT_FALSE(cookies.members().empty());
    for (const auto& cookie : cookies.members())
        EXPECT_EQ(cookie.second.kind, core::AmfKind::ByteArray) << cookie.first;

    // 11. The second start: the characters at once, in one folded group; the world from the cache.
    launcher = std::make_unique<Launcher>(std::vector<std::string>{}, "", false, home.path());
    Started second;
    startAndFindTheWindow(*launcher, window, second);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(matchesGolden(window, "signup_07_characters.png", std::chrono::seconds(90), nullptr,
                              std::chrono::seconds(20)));
    const std::vector<std::string> getUsers = linesStartingWith(second.log, "auth getUsers ");
    ASSERT_EQ(getUsers.size(), 1u) << readFile(second.log);
    EXPECT_EQ(formNames(getUsers[0]), (std::vector<std::string>{"MAC", "mobile"})) << getUsers[0];
    const std::size_t cookieList = getUsers[0].find(" cookies ");
    ASSERT_NE(cookieList, std::string::npos) << getUsers[0];
    EXPECT_NE(getUsers[0].find("account", cookieList), std::string::npos) << getUsers[0];
    ASSERT_TRUE(window.click(kServerGroup.x, kServerGroup.y));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(window.click(kFirstCharacter.x, kFirstCharacter.y));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(window.key("Return"));
    ASSERT_TRUE(waitForText(second.log, "cmd enter seq 1 ok", std::chrono::seconds(120)))
        << readFile(second.log);
    EXPECT_EQ(answeredStatic(second.log, " /ru/data/"), 0) << readFile(second.log);
    EXPECT_EQ(answeredStatic(second.log, " /ru/Config.amf"), 0) << readFile(second.log);
    closeAndExpectACleanStop(*launcher, window, second);

    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    std::printf("sign-up, world and second start through the window: %lld s\n", seconds);
}

}  // namespace
}  // namespace qm::test
