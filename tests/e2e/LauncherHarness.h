#pragma once
// The client started as `make run` starts it, for the tests that drive its real window: the
// launcher (tools/run-with-server.sh) as a child process with a data home of its own, the local
// server's line and log, the client's window found under it, goldens compared while the window
// settles, and a clean stop when the window is closed.

#include <gtest/gtest.h>

#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/AreaMovies.h"
#include "gui/GUIAlert.h"
#include "tests/support/ClientWindow.h"
#include "tests/support/KeptFilesOfFailures.h"
#include "tests/support/PeerPlayer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qm::test {
namespace {

inline std::string sourceRoot() {
    const std::string golden = ClientWindow::goldenFolder();
    return golden.substr(0, golden.size() - std::string("/tests/e2e/golden").size());
}

inline std::string binFolder() {
    const std::string client = ClientProcess::executable();
    return client.substr(0, client.rfind('/'));
}

[[maybe_unused]] bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

/// The whole file ("" when it cannot be read), read in one go: the waits read the double's log
/// many times a second.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    if (in) out << in.rdbuf();
    return out.str();
}

/// A HOME given relative to the working folder the launcher starts in, with no XDG_DATA_HOME.
struct RelativeHome {
    std::string workingFolder;
    std::string home;
};

/// The launcher as a child process with a data home of its own (or the given one, shared with
/// an earlier run, or a relative HOME); its output in a file.
class Launcher {
public:
    Launcher(const std::vector<std::string>& clientArgs, const std::string& devserverArgs,
             bool leakCheck = true, const std::string& home = std::string(),
             const std::optional<RelativeHome>& relative = std::nullopt)
        : m_homePath(home.empty() ? m_own.path() : home) {
        m_output = m_own.file("launcher.out");
        m_alertTrace = m_own.file("alerts.trace");
        std::vector<std::string> argv = {"/bin/bash", sourceRoot() + "/tools/run-with-server.sh",
                                         binFolder()};
        argv.insert(argv.end(), clientArgs.begin(), clientArgs.end());
        m_pid = ::fork();
        if (m_pid == 0) {
            // A group of its own: the script, its double and its client stop together.
            ::setpgid(0, 0);
            if (relative) {
                if (::chdir(relative->workingFolder.c_str()) != 0) ::_exit(126);
                ::unsetenv("XDG_DATA_HOME");
                ::setenv("HOME", relative->home.c_str(), 1);
            } else {
                ::setenv("XDG_DATA_HOME", m_homePath.c_str(), 1);
            }
            // The script's log folder (and any other temporary file of the run) goes with this
            // launcher's own folder instead of staying in the system's temporary folder.
            ::setenv("TMPDIR", m_own.path().c_str(), 1);
            ::setenv("DEVSERVER_ARGS", devserverArgs.c_str(), 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("LANG", "ru_RU.UTF-8", 1);
            ::setenv(GUIAlert::kTraceVariable, m_alertTrace.c_str(), 1);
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
        if (m_pid > 0) ::setpgid(m_pid, m_pid);
    }
    ~Launcher() {
        if (m_pid > 0) {
            // The whole group: a killed script would leave its double and client running.
            ::kill(-m_pid, SIGKILL);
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
    /// The alerts the client has shown, as its alert trace writes them.
    std::string alertTrace() const { return readFile(m_alertTrace); }
    pid_t pid() const { return m_pid; }
    const std::string& home() const { return m_homePath; }

private:
    TempDir m_own;
    std::string m_homePath;
    std::string m_output;
    std::string m_alertTrace;
    pid_t m_pid = -1;
};

inline bool processGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

/// The process id after "(process " in the launcher's server line; 0 when none.
inline pid_t serverPid(const std::string& output) {
    const std::size_t at = output.find("(process ");
    return at == std::string::npos ? 0 : static_cast<pid_t>(std::atoi(output.c_str() + at + 9));
}

/// The children of a process named name (from /proc).
inline std::vector<pid_t> childrenNamed(pid_t parent, const std::string& name) {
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

inline bool waitForText(const std::string& path, const std::string& text, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (readFile(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

/// The server's log file named in the launcher's line.
inline std::string serverLog(const std::string& output) {
    const std::size_t at = output.find(", log ");
    if (at == std::string::npos) return {};
    const std::size_t end = output.find(')', at);
    return output.substr(at + 6, end - at - 6);
}

inline std::vector<std::string> lines(const std::string& text) {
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
inline std::vector<std::string> linesStartingWith(const std::string& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines(readFile(log)))
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

/// The double's replies in the log text that refused a command ("cmd ... error").
inline std::vector<std::string> refusedCommands(const std::string& logText) {
    std::vector<std::string> out;
    for (const std::string& line : lines(logText))
        if (line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos) out.push_back(line);
    return out;
}

inline bool blessing() {
    const char* bless = std::getenv("QM_E2E_BLESS");
    return bless != nullptr && std::string(bless) == "1";
}

/// Captures until the window matches the golden or the time is up; a capture that does not
/// match is kept for a look (ClientWindow::keptFile). Blessing takes the picture once the window
/// has settled.
inline ::testing::AssertionResult matchesGolden(const ClientWindow& window, const std::string& name,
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
    // The margin left under the limit shows in every run's output.
    std::printf("golden %s: %s\n", name.c_str(), result.message.c_str());
    if (result.matched) return ::testing::AssertionSuccess();
    const std::string actual = ClientWindow::keptFile("actual_" + name);
    ClientWindow::writePng(capture, actual);
    return ::testing::AssertionFailure()
           << name << ": " << result.message << " (the capture: " << actual << ")";
}

/// The launcher's server line, its log and the client under it; the client's window found.
struct Started {
    std::string log;
    pid_t server = 0;
    pid_t client = 0;
};

inline void startAndFindTheWindow(Launcher& launcher, ClientWindow& window, Started& out) {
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
inline void closeAndExpectACleanStop(Launcher& launcher, const ClientWindow& window, const Started& started) {
    ASSERT_TRUE(window.requestClose());
    const int code = launcher.waitForExit(std::chrono::seconds(60));
    const std::string all = launcher.output();
    // The whole output (a sanitizer's report runs long) is kept for a look (ClientWindow::keptFile).
    const std::string kept = ClientWindow::keptFile("launcher.out");
    if (code != 0) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(kept).parent_path(), error);
        std::ofstream(kept) << all;
    }
    EXPECT_EQ(code, 0) << (all.size() > 4000 ? all.substr(all.size() - 4000) : all) << "\n(the whole output: " << kept << ")";
    EXPECT_TRUE(processGone(started.client));
    EXPECT_TRUE(processGone(started.server));
    EXPECT_NE(readFile(started.log).find("quillmoor-devserver: stopping"), std::string::npos);
}

/// Captures every 200 ms until the pixels at the points (x, y of the window) stay within 8 of
/// each other in every channel over `captures` captures in a row: the camera's glide after an
/// entry, a page's fade or a window's opening is over there. False when `limit` runs out; the
/// last capture stays in `last`.
inline bool waitForStillPixels(const ClientWindow& window, const std::vector<std::pair<int, int>>& points,
                               Capture& last, std::chrono::seconds limit = std::chrono::seconds(20),
                               int captures = 3) {
    const auto end = std::chrono::steady_clock::now() + limit;
    Capture previous;
    int still = 0;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        last = window.capture();
        if (last.width == 0) continue;
        bool same = previous.width == last.width && previous.height == last.height;
        for (const auto& [x, y] : points) {
            if (!same) break;
            const std::size_t at = (static_cast<std::size_t>(y) * last.width + x) * 3;
            for (int c = 0; c < 3; ++c) same = same && std::abs(last.rgb[at + c] - previous.rgb[at + c]) <= 8;
        }
        still = same ? still + 1 : 1;
        previous = last;
        if (still >= captures) return true;
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

/// Like waitForStillPixels, failing with the capture kept (named by `tag`) when the pixels never
/// settle.
inline ::testing::AssertionResult settles(const ClientWindow& window, const std::vector<std::pair<int, int>>& points,
                                          const std::string& tag, Capture* kept = nullptr,
                                          std::chrono::seconds limit = std::chrono::seconds(20)) {
    Capture last;
    const bool still = waitForStillPixels(window, points, last, limit);
    if (kept) *kept = last;
    if (still) return ::testing::AssertionSuccess();
    const std::string capture = ClientWindow::keptFile("actual_" + tag + "_unsettled.png");
    ClientWindow::writePng(last, capture);
    return ::testing::AssertionFailure() << "the window did not settle within " << limit.count()
                                         << " s (" << tag << "), the capture: " << capture;
}

/// Waits until some of the points differ by more than 8 in a channel from `before` (what a click
/// opened or closed shows there), then until they settle; the capture kept (named by
/// `tag`) when either never comes.
inline ::testing::AssertionResult changesAndSettles(const ClientWindow& window, const Capture& before,
                                                    const std::vector<std::pair<int, int>>& points,
                                                    const std::string& tag, Capture* kept = nullptr,
                                                    std::chrono::seconds limit = std::chrono::seconds(20)) {
    bool changed = false;
    Capture next;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!changed && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        next = window.capture();
        if (next.width != before.width || next.height != before.height) continue;
        for (const auto& [x, y] : points) {
            const std::size_t at = (static_cast<std::size_t>(y) * next.width + x) * 3;
            for (int c = 0; c < 3; ++c) changed = changed || std::abs(next.rgb[at + c] - before.rgb[at + c]) > 8;
        }
    }
    if (!changed) {
        const std::string capture = ClientWindow::keptFile("actual_" + tag + "_unchanged.png");
        ClientWindow::writePng(next, capture);
        return ::testing::AssertionFailure() << "the window did not change within " << limit.count() << " s ("
                                             << tag << "), the capture: " << capture;
    }
    return settles(window, points, tag, kept, limit);
}

/// Clicks the field at (x, y) and waits until its band shows the blinking cursor (20 s at most):
/// the click takes the keyboard a few frames after it reaches the client, and letters typed
/// before that would go to no field. The pointer rests on the field first, so that the cursor is
/// all the click changes there. The capture kept (named by `tag`) when no cursor shows.
inline ::testing::AssertionResult clickAndWaitForTheCursor(const ClientWindow& window, int x, int y,
                                                           const FieldBand& band, const std::string& tag) {
    if (!window.hover(x, y)) return ::testing::AssertionFailure() << "no pointer on the field (" << tag << ")";
    Capture before;
    if (!waitForStillPixels(window, {{band.left + 12, y}, {x, y}}, before))
        return ::testing::AssertionFailure() << "the field did not settle (" << tag << ")";
    if (!window.click(x, y)) return ::testing::AssertionFailure() << "no click on the field (" << tag << ")";
    Capture now;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        now = window.capture();
        if (bandChanged(before, now, band)) return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    const std::string capture = ClientWindow::keptFile("actual_" + tag + "_field.png");
    ClientWindow::writePng(now, capture);
    return ::testing::AssertionFailure() << "the field shows no cursor after the click, the capture: " << capture;
}

/// Waits until the band blinks (a capture differs from the first one there, 20 s at most): the
/// field that has the keyboard draws its cursor every other half second, a field without it
/// stands still.
inline ::testing::AssertionResult blinks(const ClientWindow& window, const FieldBand& band, const std::string& tag) {
    const Capture first = window.capture();
    Capture now;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        now = window.capture();
        if (bandChanged(first, now, band)) return ::testing::AssertionSuccess();
    } while (std::chrono::steady_clock::now() < end);
    const std::string capture = ClientWindow::keptFile("actual_" + tag + "_still.png");
    ClientWindow::writePng(now, capture);
    return ::testing::AssertionFailure() << "the field shows no cursor, the capture: " << capture;
}

/// Whether the main area of the 1120 x 720 window (960 x 540 from (80, 67)) shows the start
/// location: its open sky's colour covers a quarter of the area at least (about half once the
/// camera stands; none while the loading background or the black under the spinner shows).
inline bool startLocationDrawn(const Capture& c) {
    constexpr int kLeft = 80, kTop = 67, kWidth = 960, kHeight = 540;
    if (c.width < kLeft + kWidth || c.height < kTop + kHeight) return false;
    const unsigned char* sky = devcontent::kLocationColours[(devcontent::kStartAreaId - 1) % 4];
    int shown = 0, seen = 0;
    for (int y = kTop; y < kTop + kHeight; y += 4)
        for (int x = kLeft; x < kLeft + kWidth; x += 4) {
            const std::uint8_t* p = &c.rgb[(static_cast<std::size_t>(y) * c.width + x) * 3];
            shown += std::abs(p[0] - sky[0]) <= 4 && std::abs(p[1] - sky[1]) <= 4 && std::abs(p[2] - sky[2]) <= 4;
            ++seen;
        }
    return shown * 4 >= seen;
}

/// A face of the faction and gender page: a point of a logo off its name, and the logo's colour
/// when it is chosen (the double draws the other face at half of each channel).
struct LogoFace {
    int x, y;
    int r, g, b;
};
/// The faces of "Садар" and "мужчина" above their names, on the page after "Быстрый старт" and on
/// the one over a new account's empty characters page alike.
constexpr LogoFace kSadarFace{750, 130, 150, 40, 25};
constexpr LogoFace kManFace{780, 225, 30, 85, 100};

/// Whether the capture shows the logo at its point, chosen (or, with `either`, not chosen too),
/// within 8 in each channel.
inline bool showsLogo(const Capture& c, const LogoFace& face, bool either) {
    if (c.width <= face.x || c.height <= face.y) return false;
    const std::uint8_t* p = &c.rgb[(static_cast<std::size_t>(face.y) * c.width + face.x) * 3];
    const auto near = [p](int r, int g, int b) {
        return std::abs(p[0] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[2] - b) <= 8;
    };
    return near(face.r, face.g, face.b) || (either && near(face.r / 2, face.g / 2, face.b / 2));
}

/// Waits until the logos show (chosen, or with `either` in any state; 20 s at most), failing with
/// the capture kept (named by `tag`) when they never do.
inline ::testing::AssertionResult logosShow(const ClientWindow& window, const std::vector<LogoFace>& faces,
                                            bool either, const std::string& tag) {
    Capture last;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        last = window.capture();
        bool all = last.width != 0;
        for (const LogoFace& face : faces) all = all && showsLogo(last, face, either);
        if (all) return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    const std::string capture = ClientWindow::keptFile("actual_" + tag + ".png");
    ClientWindow::writePng(last, capture);
    return ::testing::AssertionFailure() << (either ? "the logos never showed" : "the choice never showed")
                                         << " (" << tag << "), the capture: " << capture;
}

/// A new guest through the window's pages: "Быстрый старт" once the Authentication page shows its
/// green, a faction and a gender, "Далее"; returns once the double has the guest in the first
/// location with its bots and the window shows that location drawn. `tag` names the capture kept
/// when the page or the location never shows.
[[maybe_unused]] void enterTheWorldAsAGuest(const ClientWindow& window, const std::string& log, const std::string& tag) {
    // The points of the 1120 x 720 window.
    constexpr int kQuickStartX = 774, kQuickStartY = 627;  // "Быстрый старт"
    constexpr int kSadarX = 760, kSadarY = 140;
    constexpr int kManX = 780, kManY = 250;
    constexpr int kNextX = 978, kNextY = 628;              // "Далее"
    bool page = false;
    Capture first;
    const auto pageEnd = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!page && std::chrono::steady_clock::now() < pageEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        first = window.capture();
        if (first.width == 0) continue;
        const std::uint8_t* p = &first.rgb[(static_cast<std::size_t>(kQuickStartY) * first.width + kQuickStartX - 60) * 3];
        page = p[1] > p[0] + 30 && p[1] > p[2] + 30;
    }
    const std::string capture = ClientWindow::keptFile("actual_" + tag + "_start.png");
    if (!page) ClientWindow::writePng(first, capture);
    ASSERT_TRUE(page) << "no Authentication page, the capture: " << capture;
    // The page has faded in once its button and the faction page's points stay as they are.
    const std::vector<std::pair<int, int>> pagePoints = {{kQuickStartX - 60, kQuickStartY}, {kSadarX, kSadarY},
                                                         {kManX, kManY}, {kNextX, kNextY}};
    ASSERT_TRUE(settles(window, pagePoints, tag + "_login"));
    ASSERT_TRUE(window.click(kQuickStartX, kQuickStartY));
    // The faction and gender page is up once its logos show, and each choice shows before the
    // next click: a choice left unseen could be the page's random preselection, and a guest of the
    // other gender or faction wears another portrait and base than the goldens show.
    ASSERT_TRUE(logosShow(window, {kSadarFace, kManFace}, true, tag + "_factions"));
    ASSERT_TRUE(settles(window, pagePoints, tag + "_factions"));
    ASSERT_TRUE(window.click(kSadarX, kSadarY));
    ASSERT_TRUE(logosShow(window, {kSadarFace}, false, tag + "_faction"));
    ASSERT_TRUE(window.click(kManX, kManY));
    ASSERT_TRUE(logosShow(window, {kSadarFace, kManFace}, false, tag + "_gender"));
    // The double's answer to this click's request: one more "auth createGuest" line than before
    // it (an earlier guest of the same double has one already). It comes within a second even on
    // a busy machine: none at all means the request was never sent, failed on its way (the window
    // shows the client's alert) or hangs (the busy gear still turns), which the capture tells
    // apart; a refusal names its reason.
    const std::size_t earlier = linesStartingWith(log, "auth createGuest ").size();
    ASSERT_TRUE(window.click(kNextX, kNextY));
    std::vector<std::string> answers;
    const auto answerEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        answers = linesStartingWith(log, "auth createGuest ");
        if (answers.size() <= earlier) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (answers.size() <= earlier && std::chrono::steady_clock::now() < answerEnd);
    const std::string request = ClientWindow::keptFile("actual_" + tag + "_guest_request.png");
    if (answers.size() <= earlier) ClientWindow::writePng(window.capture(), request);
    ASSERT_GT(answers.size(), earlier) << "the double got no guest request, the capture: " << request << "\n"
                                       << readFile(log);
    ASSERT_EQ(answers[earlier].rfind("auth createGuest ok ", 0), 0u)
        << "the guest was refused: " << answers[earlier] << "\n" << readFile(log);
    ASSERT_TRUE(waitForText(log, "cmd enter seq 1 ok", std::chrono::seconds(120))) << readFile(log);
    ASSERT_TRUE(waitForText(log, "areaBots area 1", std::chrono::seconds(60))) << readFile(log);
    // The client still loads the location: the loading background, then black under the spinner,
    // fill the main area meanwhile (for seconds on a busy machine), and a case that took either
    // for the location would compare later pictures with it. The entry ends once the location is
    // drawn.
    Capture area;
    bool drawn = false;
    const auto drawnEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!drawn && std::chrono::steady_clock::now() < drawnEnd) {
        area = window.capture();
        drawn = startLocationDrawn(area);
        if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const std::string location = ClientWindow::keptFile("actual_" + tag + "_location.png");
    if (!drawn) ClientWindow::writePng(area, location);
    ASSERT_TRUE(drawn) << "the location's picture was not drawn, the capture: " << location;
}

/// The number after the text in the line (0 when the text is not there).
inline int numberAfter(const std::string& text, const std::string& head) {
    const std::size_t at = text.find(head);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + head.size());
}

/// The rest of the line that begins with the text.
inline std::string lineAfter(const std::string& text, const std::string& head) {
    for (const std::string& line : lines(text))
        if (line.rfind(head, 0) == 0) return line.substr(head.size());
    return {};
}

/// The launcher's double's ports (its line) and CA (the double's log), for a peer player.
struct DoubleAddress {
    int httpsPort = 0;
    int tcpPort = 0;
    std::string caFile;
};
inline DoubleAddress doubleOf(const Launcher& launcher, const std::string& log) {
    const std::string out = launcher.output();
    return {numberAfter(out, "Local game server: https 127.0.0.1:"), numberAfter(out, ", tcp 127.0.0.1:"),
            lineAfter(readFile(log), "quillmoor-devserver: ca ")};
}

/// A case of the real window that plays as a new guest: the window, the launcher on a data home of
/// its own with the double's arguments, the window found and the guest in the first location. A
/// case declares one, calls start() and returns when it failed or skipped:
///
///     GuestWindow guest;
///     guest.start("--kit=collections", "collections");
///     if (HasFatalFailure() || IsSkipped()) return;
///     ... guest.window, guest.log(), guest.launcher() ...
///     guest.closeAndExpectACleanStop();
///
/// Settings the window needs before the client starts (a keyboard layout) go on `window` first.
class GuestWindow {
public:
    /// Skips the case when the client is not built; `tag` names the captures kept.
    void start(const std::string& devserverArgs, const std::string& tag) {
        if (::access(ClientProcess::executable().c_str(), X_OK) != 0) GTEST_SKIP() << "the client is not built";
        ASSERT_TRUE(window.connected()) << "no X display (run under xvfb-run)";
        m_launcher.emplace(std::vector<std::string>{}, devserverArgs, false, m_home.path());
        startAndFindTheWindow(*m_launcher, window, run);
        if (::testing::Test::HasFatalFailure()) return;
        enterTheWorldAsAGuest(window, run.log, tag);
    }
    Launcher& launcher() { return *m_launcher; }
    const std::string& log() const { return run.log; }
    /// The double's ports and CA, for a peer player on the same double.
    DoubleAddress address() const { return doubleOf(*m_launcher, run.log); }
    void closeAndExpectACleanStop() { qm::test::closeAndExpectACleanStop(*m_launcher, window, run); }

    /// A second player on the launcher's double (its ports from the launcher's line, its CA from
    /// the double's log), signed up with the email and nick and entered where new characters start.
    void enterAPeer(std::unique_ptr<PeerPlayer>& peer, const std::string& email, const std::string& nick,
                    int gender = 1) {
        const DoubleAddress at = address();
        ASSERT_GT(at.httpsPort, 0) << m_launcher->output();
        ASSERT_GT(at.tcpPort, 0) << m_launcher->output();
        ASSERT_FALSE(at.caFile.empty()) << readFile(run.log);
        peer = std::make_unique<PeerPlayer>(at.httpsPort, at.tcpPort, at.caFile);
        ASSERT_TRUE(peer->signUp(email, nick, gender)) << peer->lastError().dump();
        ASSERT_TRUE(peer->enter());
    }

    /// The points of the chat panel in the 1120 x 720 window.
    static constexpr int kChatButtonX = 12, kChatButtonY = 708;  // the bottom panel's chat button
    static constexpr int kChatInputX = 300, kChatInputY = 705;   // the open panel's input line
    static constexpr int kChatListX = 400, kChatListY = 560;     // its message list (no tooltip)
    /// True when the pixel is the light paper of the open chat panel.
    static bool isChatPaper(const Capture& c, int x, int y) {
        if (c.width == 0) return false;
        const std::uint8_t* px = &c.rgb[(static_cast<std::size_t>(y) * c.width + x) * 3];
        return px[0] > 200 && px[1] > 190 && px[2] > 150;
    }
    /// Opens the closed chat panel with the bottom panel's button, once the bottom panel stands
    /// still, and waits for its paper under the input line and the list (20 s at most); the
    /// pointer rests on the list. False with the last capture kept (named by `tag`).
    ::testing::AssertionResult openTheChatPanel(const std::string& tag) {
        Capture panel;
        const std::vector<std::pair<int, int>> bottom = {{kChatButtonX, kChatButtonY}, {kChatInputX, kChatInputY}};
        const std::string capture = ClientWindow::keptFile("actual_" + tag + "_chat_closed.png");
        if (!waitForStillPixels(window, bottom, panel)) {
            ClientWindow::writePng(panel, capture);
            return ::testing::AssertionFailure()
                   << "the bottom panel did not settle, the capture: " << capture;
        }
        if (!window.click(kChatButtonX, kChatButtonY) || !window.hover(kChatListX, kChatListY))
            return ::testing::AssertionFailure() << "no click on the chat button";
        const auto openEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < openEnd) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            panel = window.capture();
            if (isChatPaper(panel, kChatInputX, kChatInputY) && isChatPaper(panel, kChatListX, kChatListY))
                return ::testing::AssertionSuccess();
        }
        ClientWindow::writePng(panel, capture);
        return ::testing::AssertionFailure() << "the chat panel did not open, the capture: " << capture;
    }

    ClientWindow window;
    Started run;

private:
    TempDir m_home;
    std::optional<Launcher> m_launcher;
};

}  // namespace
}  // namespace qm::test
