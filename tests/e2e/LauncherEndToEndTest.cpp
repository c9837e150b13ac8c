// The Makefile's environment for `make run` against the tests'; tools/run-with-server.sh, as
// `make run` starts it: the local server in the background with its own "run" data folder, or
// none for a client given "--game_domain="; a server that cannot start keeps the client from
// starting; a signal to the launcher ends the client and the server; and a new player's whole way
// through the real window, compared with golden pictures (tests/e2e/golden, QM_E2E_BLESS=1
// writes them anew).

#include <gtest/gtest.h>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "devserver/content/AtlasFrames.h"
#include "devserver/content/MiniGameFacts.h"
#include "devserver/content/SeaFacts.h"
#include "engine/labels/BMFontTextLayout.h"
#include "engine/labels/CCBMFontConfiguration.h"
#include "gui/GUIAlert.h"
#include "tests/e2e/LauncherHarness.h"
#include "tests/e2e/WindowPixels.h"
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
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace qm::test {
namespace launcher_e2e {
namespace {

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
    // The run's log lies in the launcher's own folder, which goes when the test ends.
    EXPECT_EQ(serverLog(output).rfind(launcher.home() + "/quillmoor-run.", 0), 0u) << output;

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

/// An executable script at path that writes its environment to path + ".env".
void writeEnvironmentProbe(const std::string& path) {
    std::ofstream(path) << "#!/bin/sh\nenv > \"$0.env\"\n";
    ::chmod(path.c_str(), 0700);
}

/// The NAME=value lines of an environment dump.
std::map<std::string, std::string> readEnvironment(const std::string& path) {
    std::map<std::string, std::string> out;
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

/// Runs make in the source folder with the arguments, in the test's environment without the
/// variables the Makefile decides and without the make variables of an enclosing make, plus the
/// given "NAME=value" entries. The exit code, or -1.
int runMake(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const char* name :
             {"LIBGL_ALWAYS_SOFTWARE", "SDL_AUDIODRIVER", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS",
              "MAKEFLAGS", "MFLAGS", "MAKELEVEL", "MAKEOVERRIDES", "CTEST_ARGS"})
            ::unsetenv(name);
        for (const std::string& entry : environment) {
            const std::size_t eq = entry.find('=');
            ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
        }
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        std::vector<std::string> argv = {"make", "-s", "-C", sourceRoot()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> cargs;
        for (auto& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        ::execvp("make", cargs.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The Makefile's environment: `make run` (the client) and `make server` (the local server) keep
// the machine's OpenGL and sound and get no sanitizer options, and pass on what the player sets
// (the README's software-GL line); the tests run by `make test-run` get software GL, the silent
// audio driver and the sanitizer options. The programs are scripts that write their environment.
TEST(Launcher, MakeRunKeepsTheMachinesGlAndSoundWhileTheTestsGetTheTestEnvironment) {
    if (access("/usr/bin/make", X_OK) != 0) GTEST_SKIP() << "no make";
    TempDir folder;
    const std::string bin = folder.path() + "/bin";
    ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
    writeEnvironmentProbe(bin + "/quillmoor");
    writeEnvironmentProbe(bin + "/quillmoor-devserver");
    const std::string tests = folder.path() + "/tests";
    ASSERT_EQ(::mkdir(tests.c_str(), 0700), 0);
    writeEnvironmentProbe(tests + "/probe");
    std::ofstream(tests + "/CTestTestfile.cmake") << "add_test(probe \"" << tests << "/probe\")\n";

    const std::string runDir = "RUN_DIR=" + folder.path();
    // "-o build": the programs are the scripts, nothing is built.
    const std::vector<std::string> run = {"-o", "build", "run", runDir, "ARGS=--game_domain=127.0.0.1:1"};
    const std::vector<std::string> server = {"-o", "build", "server", runDir};
    const std::vector<std::string> testRun = {"-o", "deps", "test-run", "TEST_DIR=" + tests, "JOBS=1"};
    const std::string unset;  // the variable is absent
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string dump;
        std::string gl, audio, asan;
    } cases[] = {
        {"make run", run, {}, bin + "/quillmoor.env", unset, unset, unset},
        {"make server", server, {}, bin + "/quillmoor-devserver.env", unset, unset, unset},
        {"make run, software GL and a sound driver asked for",
         run,
         {"LIBGL_ALWAYS_SOFTWARE=1", "SDL_AUDIODRIVER=disk"},
         bin + "/quillmoor.env",
         "1",
         "disk",
         unset},
        {"make test-run", testRun, {}, tests + "/probe.env", "1", "dummy", "detect_leaks=1"},
        {"make test-run, a sound driver asked for",
         testRun,
         {"SDL_AUDIODRIVER=disk"},
         tests + "/probe.env",
         "1",
         "disk",
         "detect_leaks=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(c.dump.c_str());
        ASSERT_EQ(runMake(c.arguments, c.environment), 0);
        const auto environment = readEnvironment(c.dump);
        ASSERT_FALSE(environment.empty()) << c.dump;
        auto valueOf = [&environment](const char* name) {
            const auto it = environment.find(name);
            return it == environment.end() ? std::string() : it->second;
        };
        EXPECT_EQ(valueOf("LIBGL_ALWAYS_SOFTWARE"), c.gl);
        EXPECT_EQ(valueOf("SDL_AUDIODRIVER"), c.audio);
        EXPECT_EQ(valueOf("ASAN_OPTIONS").substr(0, c.asan.size()), c.asan);
        for (const char* sanitizer : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            EXPECT_EQ(environment.find(sanitizer) != environment.end(), !c.asan.empty()) << sanitizer;
    }
}

/// The points of the 1120 x 720 window the test clicks (measured once on the generated atlas).
struct Point {
    int x, y;
};
constexpr Point kEmailField{970, 128};
constexpr FieldBand kEmailFace{886, 116, 1056, 140};  // the new account's e-mail field
constexpr Point kBarRightButton{978, 628};  // "Новый аккаунт", then every page's "Далее"
constexpr Point kSadarLogo{760, 140};
constexpr Point kManLogo{780, 275};
constexpr Point kNameField{970, 184};
constexpr Point kServerGroup{850, 161};     // the folded group of the characters page
constexpr Point kFirstCharacter{850, 179};  // its first character once unfolded
constexpr Point kSeaBattleLink{979, 546};  // the start location's "Морской бой"
constexpr Point kShieldButton2{380, 620};  // the battle scene's shield button 2
constexpr int kShieldButtonStep = 100;      // the next shield button to the right
constexpr Point kSeaRest{950, 600};        // open sea, where the pointer waits during the battle
constexpr Point kNoHelmetBox{300, 185};    // the settings window's "Не отображать шлем"
// The garden mini-game, measured once on the generated content: the start location's
// "Сад загадок", the garden's three objects in its window, the win alert's "Выйти", and a point
// beside the location where the pointer rests (no tooltip over the window).
constexpr Point kGardenButton{798, 206};
constexpr Point kGardenObjects[] = {{510, 238}, {560, 254}, {611, 228}};  // apple, pear, key
constexpr Point kGardenExit{559, 442};
constexpr Point kGardenRest{40, 600};
/// Points where the Authentication page's golden shows the login window's frame.
constexpr Point kLoginFrame[] = {{700, 300}, {1000, 250}, {870, 500}, {700, 560}};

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

/// The colour of a generated frame (its left half).
devcontent::AtlasColour frameColour(const std::string& name) {
    for (const auto& frame : devcontent::guiAtlasFrames())
        if (frame.name == name) return frame.left;
    ADD_FAILURE() << "no frame " << name;
    return {0, 0, 0};
}

devcontent::AtlasColour pixel(const Capture& c, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * c.width + x) * 3;
    return {c.rgb[at], c.rgb[at + 1], c.rgb[at + 2]};
}

bool near(devcontent::AtlasColour a, devcontent::AtlasColour b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

using Box = CaptureBox;

/// The bounding boxes of the connected areas of the capture in the colour (at least minWidth by
/// minHeight pixels).
std::vector<Box> areasOf(const Capture& c, devcontent::AtlasColour colour, int minWidth, int minHeight) {
    return qm::test::areasOf(c, colour.r, colour.g, colour.b, 2, minWidth, minHeight);
}

/// The exit button of the menu column at the window's right edge: the lowest area of its picture's
/// red, at whatever opacity the column's fade at its end draws it.
std::optional<Box> exitButton(const Capture& c) {
    const devcontent::AtlasColour exit = frameColour("static/data/gui/main_menu/ButtonExit.png");
    std::optional<Box> lowest;
    const int from = std::max(0, c.width - 80);
    for (int y = c.height - 1; y >= 0 && !lowest; --y)
        for (int x = from; x < c.width; ++x) {
            // A shade of the picture's colour: the channels keep their ratio to red.
            const devcontent::AtlasColour p = pixel(c, x, y);
            if (p.r < 20 || std::abs(p.r * exit.g - p.g * exit.r) > 3 * exit.r ||
                std::abs(p.r * exit.b - p.b * exit.r) > 3 * exit.r)
                continue;
            Box box{x, y, x, y};
            while (box.left > from && near(pixel(c, box.left - 1, y), p, 2)) --box.left;
            while (box.right + 1 < c.width && near(pixel(c, box.right + 1, y), p, 2)) ++box.right;
            while (box.top > 0 && near(pixel(c, x, box.top - 1), p, 2)) --box.top;
            if (box.right - box.left >= 8 && y - box.top >= 8) {
                lowest = box;
                break;
            }
        }
    return lowest;
}

/// The contrast of a caption with its plate, sampled at its glyph pixels: the pixels inside the
/// plate's box that are not the plate's colour, ranked by their contrast with it; the value 3 %
/// of the way from the top (the glyphs' cores: the small captions' strokes are a pixel wide, so
/// most of their pixels are blended edges). skipLeft pixels at the box's left are left out (an
/// icon before the caption). 0 without glyphs.
double captionContrast(const Capture& c, const Box& box, devcontent::AtlasColour plate, int skipLeft = 0) {
    std::vector<double> ratios;
    for (int y = box.top + 1; y < box.bottom; ++y)
        for (int x = box.left + 1 + skipLeft; x < box.right; ++x) {
            const devcontent::AtlasColour p = pixel(c, x, y);
            if (!near(p, plate, 8)) ratios.push_back(devcontent::contrastRatio(p, plate));
        }
    if (ratios.empty()) return 0.0;
    std::sort(ratios.rbegin(), ratios.rend());
    return ratios[ratios.size() * 3 / 100];
}

/// The drawn lines of the last alert with the title in the client's alert trace.
struct TracedLine {
    std::string font;
    float scale = 0.f;
    int left = 0, right = 0;
    std::string text;
};
std::vector<TracedLine> tracedAlert(const std::string& trace, const std::string& title) {
    std::vector<TracedLine> out;
    bool inside = false;
    for (const std::string& line : lines(trace)) {
        if (line.rfind("alert\t", 0) == 0) {
            inside = line.substr(6) == title;
            if (inside) out.clear();
            continue;
        }
        if (!inside || line.rfind("line\t", 0) != 0) continue;
        std::vector<std::string> fields;
        std::size_t at = 5;
        for (int i = 0; i < 4; ++i) {
            const std::size_t tab = line.find('\t', at);
            fields.push_back(line.substr(at, tab - at));
            at = tab == std::string::npos ? line.size() : tab + 1;
        }
        fields.push_back(line.substr(at));
        out.push_back({fields[0], std::strtof(fields[1].c_str(), nullptr), std::atoi(fields[2].c_str()),
                       std::atoi(fields[3].c_str()), fields[4]});
    }
    return out;
}

/// The width of a label of the text in the bitmap font at the scale, as the client's labels
/// measure it: the font's line width times the scale, cut to whole pixels.
int labelWidth(const std::string& font, float scale, const std::string& text) {
    auto config = std::make_shared<cocos2d::CCBMFontConfiguration>();
    config->parse(readFile(binFolder() + "/" + font), font);
    const cocos2d::BMFontTextLayout layout(config);
    return static_cast<int>(static_cast<float>(layout.measureLineWidth(utf8ToUtf16(text))) * scale);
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
    ASSERT_TRUE(clickAndWaitForTheCursor(window, kEmailField.x, kEmailField.y, kEmailFace, "signup"));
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
    // The faction and gender page has faded in once its logos stand still.
    ASSERT_TRUE(settles(window, {{kSadarLogo.x, kSadarLogo.y}, {kManLogo.x, kManLogo.y}}, "signup_factions"));
    // Each choice shows before the next click: one left unseen could be the page's random
    // preselection.
    ASSERT_TRUE(window.click(kSadarLogo.x, kSadarLogo.y));
    ASSERT_TRUE(logosShow(window, {kSadarFace}, false, "signup_faction"));
    ASSERT_TRUE(window.click(kManLogo.x, kManLogo.y));
    ASSERT_TRUE(logosShow(window, {kSadarFace, kManFace}, false, "signup_gender"));
    ASSERT_TRUE(matchesGolden(window, "signup_04_faction_gender.png", std::chrono::seconds(30)));

    // 5. "Далее": the character page with the server, the faction and the gender; the name.
    const Capture factionPage = window.capture();
    ASSERT_TRUE(window.click(kBarRightButton.x, kBarRightButton.y));
    ASSERT_TRUE(changesAndSettles(window, factionPage, {{kNameField.x, kNameField.y}}, "signup_character"));
    ASSERT_TRUE(window.click(kNameField.x, kNameField.y));
    // The field takes the keyboard on the frame after the click; a loaded machine may be slow to
    // draw it, and keys before it went to no field ("ester").
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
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
    EXPECT_EQ(refusedCommands(firstLog), std::vector<std::string>{});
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
    if (!loginGone) ClientWindow::writePng(world, ClientWindow::keptFile("actual_world.png"));
    EXPECT_TRUE(loginGone) << "the capture: " << ClientWindow::keptFile("actual_world.png");

    // 8a. The location's area buttons, the main way to move: their captions, sampled at their
    // glyph pixels, stand out from their plates at 4.5:1 or more.
    const devcontent::AtlasColour plate =
        frameColour("static/data/gui/tilesets/general/buttons/btn_light_dark_green_shadow_h34_C.png");
    std::vector<Box> buttons;
    const auto buttonsEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (buttons.size() < 4 && std::chrono::steady_clock::now() < buttonsEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        world = window.capture();
        buttons = areasOf(world, plate, 30, 10);
    }
    ClientWindow::writePng(world, ClientWindow::keptFile("actual_world_buttons.png"));
    EXPECT_GE(buttons.size(), 4u) << "the capture: " << ClientWindow::keptFile("actual_world_buttons.png");
    for (const Box& box : buttons) {
        const double ratio = captionContrast(world, box, plate);
        EXPECT_GE(ratio, 4.5) << "the area button at (" << box.left << ", " << box.top
                              << "), the capture: " << ClientWindow::keptFile("actual_world_buttons.png");
    }

    // 8b. The links bar's list of ways ("Переходы", the middle category button): its link buttons'
    // captions likewise.
    {
        const devcontent::AtlasColour bar =
            frameColour("static/data/gui/tilesets/general/buttons/btn_green_C.png");
        std::vector<Box> categories = areasOf(world, bar, 60, 10);
        categories.erase(std::remove_if(categories.begin(), categories.end(),
                                        [&world](const Box& b) { return b.top < world.height / 2; }),
                         categories.end());
        ASSERT_FALSE(categories.empty())
            << "the capture: " << ClientWindow::keptFile("actual_world_buttons.png");
        // The category buttons stand side by side (their icons may part their faces).
        Box row = categories[0];
        for (const Box& b : categories)
            row = {std::min(row.left, b.left), std::min(row.top, b.top), std::max(row.right, b.right),
                   std::max(row.bottom, b.bottom)};
        const devcontent::AtlasColour face =
            frameColour("static/data/gui/tilesets/arealinks/btn_green_darkC.png");
        // The rows stand edge to face and their bold captions part each face into strips: the
        // list is the box around every strip of the face's colour, its captions sampled together
        // (the ways' rows share their face and their caption colour).
        Capture listed;
        std::optional<Box> list;
        // A click while the bar is still being refreshed can go unanswered: the button is clicked
        // again when no list has come within a few seconds.
        for (int attempt = 0; attempt < 5 && !list; ++attempt) {
            ASSERT_TRUE(window.click((row.left + row.right) / 2, (row.top + row.bottom) / 2));
            for (int wait = 0; wait < 8 && !list; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                listed = window.capture();
                const std::vector<Box> strips = areasOf(listed, face, 60, 1);
                if (strips.size() < 8) continue;
                list = strips[0];
                for (const Box& b : strips)
                    list = Box{std::min(list->left, b.left), std::min(list->top, b.top),
                               std::max(list->right, b.right), std::max(list->bottom, b.bottom)};
            }
        }
        ClientWindow::writePng(listed, ClientWindow::keptFile("actual_world_links.png"));
        ASSERT_TRUE(list) << "no list of ways, the capture: "
                          << ClientWindow::keptFile("actual_world_links.png");
        // The kinds' icons stand left of the captions, about as wide as a row is high.
        const double ratio = captionContrast(listed, *list, face, 20);
        EXPECT_GE(ratio, 4.5) << "the list of ways at (" << list->left << ", " << list->top
                              << "), the capture: " << ClientWindow::keptFile("actual_world_links.png");
        // The same button takes the list away.
        ASSERT_TRUE(window.click((row.left + row.right) / 2, (row.top + row.bottom) / 2));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    // 8c. The exit question ("Выход" of the menu column): its text, read back from the alert as
    // the client laid it out, keeps its blanks, and its first line is as wide as one label of it.
    const std::optional<Box> exit = exitButton(world);
    ASSERT_TRUE(exit) << "no exit button, the capture: "
                      << ClientWindow::keptFile("actual_world_buttons.png");
    ASSERT_TRUE(window.click((exit->left + exit->right) / 2, (exit->top + exit->bottom) / 2));
    const std::string exitTitle = "Выход из игры";
    std::vector<TracedLine> question;
    const auto questionEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (question.empty() && std::chrono::steady_clock::now() < questionEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        question = tracedAlert(launcher->alertTrace(), exitTitle);
    }
    ASSERT_GE(question.size(), 3u) << launcher->alertTrace();
    EXPECT_EQ(question[0].text, "Вы действительно хотите выйти из игры?");
    std::string rest;  // the other lines and rows, joined as the text runs on
    for (std::size_t i = 1; i < question.size(); ++i) rest += (i > 1 ? " " : "") + question[i].text;
    EXPECT_EQ(rest.rfind("После выхода Ваш персонаж будет оставаться в игре еще ", 0), 0u) << rest;
    const std::string secondsWord = " сек.";
    EXPECT_TRUE(rest.size() > secondsWord.size() &&
                rest.compare(rest.size() - secondsWord.size(), secondsWord.size(), secondsWord) == 0)
        << rest;
    for (const TracedLine& line : question) {
        SCOPED_TRACE(line.text);
        EXPECT_NEAR(line.right - line.left, labelWidth(line.font, line.scale, line.text), 1);
    }
    ASSERT_TRUE(window.key("Escape"));

    // 8d. The settings window from the button panel's "Настройки" (found by its icon's colour),
    // compared with its golden (the version line masked); "Не отображать шлем" reaches the double
    // as the player's mode, and the close button takes the window away.
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const Capture hud = window.capture();
        const std::vector<Box> icons =
            areasOf(hud, frameColour("static/data/gui/main_menu/iconSettings.png"), 8, 8);
        ClientWindow::writePng(hud, ClientWindow::keptFile("actual_world_settings_button.png"));
        ASSERT_FALSE(icons.empty()) << "no settings button, the capture: "
                                    << ClientWindow::keptFile("actual_world_settings_button.png");
        const Box& icon = icons.back();
        ASSERT_TRUE(window.click((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2));
        ASSERT_TRUE(matchesGolden(window, "settings_01_window.png", std::chrono::seconds(30)));
        ASSERT_TRUE(window.click(kNoHelmetBox.x, kNoHelmetBox.y));
        ASSERT_TRUE(waitForText(log, "mode noHelmet toggle true", std::chrono::seconds(30))) << readFile(log);
        EXPECT_TRUE(waitForText(log, "key globalSettings", std::chrono::seconds(30))) << readFile(log);
        {
            // The window's own close button, where the window stands.
            const auto close = waitForCloseButton(window, std::chrono::seconds(10));
            ASSERT_GE(close.x, 0) << "no close button on the window";
            ASSERT_TRUE(window.click(close.x, close.y));
        }
        if (!blessing()) {
            bool closed = false;
            const auto closeEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!closed && std::chrono::steady_clock::now() < closeEnd) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                closed = !ClientWindow::compareWithGolden(window.capture(), "settings_01_window.png").matched;
            }
            EXPECT_TRUE(closed) << "the settings window stayed open";
        }
    }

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
    const Capture folded = window.capture();
    ASSERT_TRUE(window.click(kServerGroup.x, kServerGroup.y));
    // The group unfolds: its rows change under the pointer, its first character's row shows.
    std::vector<std::pair<int, int>> groupRows;
    for (int y = kServerGroup.y - 20; y <= kFirstCharacter.y + 20; y += 4)
        for (int x = 700; x <= 1050; x += 5) groupRows.emplace_back(x, y);
    ASSERT_TRUE(changesAndSettles(window, folded, groupRows, "signup_unfolded"));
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

// A relative HOME, as `HOME=../relhome make run` gives it: the guest made through the window is
// kept under that folder read against the working folder (not in the account's home folder), and
// the next start takes the guest's saved login from it.
TEST(Launcher, ARelativeHomeKeepsTheGuestAcrossTwoStarts) {
    if (::access(ClientProcess::executable().c_str(), X_OK) != 0) GTEST_SKIP() << "the client is not built";
    TempDir base;
    const std::string cwd = base.path() + "/cwd";
    ASSERT_EQ(::mkdir(cwd.c_str(), 0700), 0);
    const RelativeHome relative{cwd, "../relhome"};
    ClientWindow window;
    ASSERT_TRUE(window.connected()) << "no X display (run under xvfb-run)";

    auto launcher = std::make_unique<Launcher>(std::vector<std::string>{}, "", false, std::string(), relative);
    Started first;
    startAndFindTheWindow(*launcher, window, first);
    if (HasFatalFailure()) return;
    enterTheWorldAsAGuest(window, first.log, "relhome");
    if (HasFatalFailure()) return;
    closeAndExpectACleanStop(*launcher, window, first);
    launcher.reset();
    const std::string settings = base.path() + "/relhome/.local/share/Varnok/settings/";
    EXPECT_TRUE(exists(settings + "authentication.amf")) << "nothing kept under the relative HOME";
    EXPECT_TRUE(exists(settings + "settings.amf"));

    launcher = std::make_unique<Launcher>(std::vector<std::string>{}, "", false, std::string(), relative);
    Started second;
    startAndFindTheWindow(*launcher, window, second);
    if (HasFatalFailure()) return;
    // The saved guest's cookies sign it in again; no new guest is made.
    ASSERT_TRUE(waitForText(second.log, "auth getUsers ", std::chrono::seconds(90))) << readFile(second.log);
    const std::vector<std::string> getUsers = linesStartingWith(second.log, "auth getUsers ");
    ASSERT_EQ(getUsers.size(), 1u) << readFile(second.log);
    EXPECT_NE(getUsers[0].find(" ok "), std::string::npos) << getUsers[0];
    EXPECT_NE(getUsers[0].find(" cookies user"), std::string::npos) << getUsers[0];
    EXPECT_TRUE(linesStartingWith(second.log, "auth createGuest").empty()) << readFile(second.log);
    closeAndExpectACleanStop(*launcher, window, second);
}

// A sea battle through the real window, the player as the ship's defender, on the double's quick
// clock: a new guest clicks the start location's "Морской бой"; the waiting phase's status panel
// shows; the battle's scene shows both ships and the shield buttons (compared with a golden
// picture); in round 2 the shield of the part the enemy aims at is clicked, the double takes the
// order and the shield stops the enemy's fire; the double plays the battle to its end, the
// results name the side that won, and no panel of the battle stays on the location.
TEST(Launcher, ANewPlayerFightsASeaBattleAsTheDefender) {
    // 1. The new guest in the start location.
    GuestWindow guest;
    guest.start("--sea_role=defender --clock_scale=4", "sea");
    if (HasFatalFailure() || IsSkipped()) return;
    ClientWindow& window = guest.window;
    const std::string& log = guest.log();
    // Areas of a generated frame's colour in the window.
    const auto shown = [&window](const char* frame, int size) {
        return !areasOf(window.capture(), frameColour(frame), size, size).empty();
    };
    const auto until = [](const std::function<bool()>& condition, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        bool met = condition();
        while (!met && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            met = condition();
        }
        return met;
    };
    const char* const kStatusIcon = "static/data/gui/icons/moneyBagIcon.png";
    const char* const kOwnShipIcons[] = {"static/data/gui/icons/shipSadar.png", "static/data/gui/icons/shipValor.png"};

    // 2. "Морской бой": the double starts the battle. The camera glides to the location's start
    // for a while after the entry; a click that came too early is repeated.
    bool started = false;
    for (int attempt = 0; attempt < 6 && !started; ++attempt) {
        ASSERT_TRUE(settles(window, {{kSeaBattleLink.x, kSeaBattleLink.y}, {kSeaRest.x, kSeaRest.y}}, "sea_location"));
        ASSERT_TRUE(window.click(kSeaBattleLink.x, kSeaBattleLink.y));
        started = waitForText(log, "seaFight ", std::chrono::seconds(4));
    }
    if (!started) ClientWindow::writePng(window.capture(), ClientWindow::keptFile("actual_sea_location.png"));
    ASSERT_TRUE(started) << "the capture: " << ClientWindow::keptFile("actual_sea_location.png") << "\n"
                         << readFile(log);
    ASSERT_TRUE(window.hover(kSeaRest.x, kSeaRest.y));

    // 3. The waiting phase: its status panel (the time left and the score under a money bag)
    // hangs under the top panel. A capture counts as the phase's when the double's log, read right
    // after it, has not begun the battle yet: the double's own clock ends the phase, not the
    // test's (whose captures and searches take longer on a busy machine).
    bool waiting = false;
    bool over = false;
    Capture phase;
    const auto waitEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!waiting && !over && std::chrono::steady_clock::now() < waitEnd) {
        phase = window.capture();
        over = readFile(log).find(" battle round 1") != std::string::npos;
        waiting = !over && !areasOf(phase, frameColour(kStatusIcon), 6, 6).empty();
        if (!waiting && !over) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ClientWindow::writePng(phase, ClientWindow::keptFile("sea_waiting.png"));
    EXPECT_TRUE(waiting)
        << (over ? "the double ended the waiting phase before a capture showed its status panel"
                 : "no status panel")
        << ", the last capture: " << ClientWindow::keptFile("sea_waiting.png") << "\n"
        << readFile(log);

    // 4. The battle's scene, built once the waiting phase is over: both ships and the shield
    // buttons (the duty notice has gone; the round's clock is masked); the status panel is gone.
    ASSERT_TRUE(waitForText(log, " battle round 1", std::chrono::seconds(30))) << readFile(log);
    ASSERT_TRUE(matchesGolden(window, "sea_01_battle.png", std::chrono::seconds(6), nullptr,
                              std::chrono::seconds(2)));
    EXPECT_FALSE(shown(kStatusIcon, 6)) << "the status panel stayed over the battle";

    // 5. Round 2: its shield buttons take orders once the client has played round 1 back. The
    // enemy's first gun aims at part 3 then; its button is clicked until the double has the order
    // (a click waits a second for it: a second click before the reply would order twice).
    ASSERT_TRUE(waitForText(log, " round 1 hp ", std::chrono::seconds(30))) << readFile(log);
    const int part = devcontent::seaEnemyPart(2, 1);
    const bool ordered = until(
        [&] {
            window.click(kShieldButton2.x + (part - 2) * kShieldButtonStep, kShieldButton2.y);
            window.hover(kSeaRest.x, kSeaRest.y);
            return waitForText(log, "cmd seaFightSetShield ", std::chrono::seconds(1));
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(ordered) << readFile(log);
    const std::vector<std::string> shields = linesStartingWith(log, "cmd seaFightSetShield ");
    ASSERT_EQ(shields.size(), 1u) << readFile(log);
    EXPECT_NE(shields[0].find(" ok"), std::string::npos) << shields[0];
    EXPECT_NE(shields[0].find(" round 2 shield part " + std::to_string(part)), std::string::npos) << shields[0];

    // 6. The double plays the rounds and ends the battle; the player is taken back.
    ASSERT_TRUE(waitForText(log, " bgFinish winner ", std::chrono::seconds(90))) << readFile(log);
    ASSERT_TRUE(waitForText(log, " over, back to ", std::chrono::seconds(30))) << readFile(log);
    // The shield, up in round 2, stopped the enemy's fire at its part.
    EXPECT_NE(readFile(log).find(" round 2 fire team 2 gun 1 part " + std::to_string(part) + " shield"),
              std::string::npos)
        << readFile(log);
    EXPECT_EQ(refusedCommands(readFile(log)), std::vector<std::string>{});

    // 7. The results on the location: the ribbon of a won battle (green) or a lost one (red), as
    // the double decided; neither the ships' bar nor the status panel is left on the location.
    std::string finish;
    for (const std::string& line : lines(readFile(log)))
        if (line.find(" bgFinish winner ") != std::string::npos) finish = line;
    const bool won = finish.substr(finish.rfind(' ') + 1) == "1";
    const bool ribbon = until([&] { return shown(won ? "static/data/gui/fight/ribbonGreen.png"
                                                    : "static/data/gui/fight/ribbonRed.png", 20); },
                              std::chrono::seconds(20));
    const bool cleared = until(
        [&] {
            const Capture c = window.capture();
            for (const char* icon : kOwnShipIcons)
                if (!areasOf(c, frameColour(icon), 20, 20).empty()) return false;
            return areasOf(c, frameColour(kStatusIcon), 6, 6).empty();
        },
        std::chrono::seconds(20));
    ClientWindow::writePng(window.capture(), ClientWindow::keptFile("sea_back.png"));
    EXPECT_TRUE(ribbon) << finish << ", the capture: " << ClientWindow::keptFile("sea_back.png");
    EXPECT_TRUE(cleared) << "a battle panel stayed, the capture: " << ClientWindow::keptFile("sea_back.png");

    guest.closeAndExpectACleanStop();
}

// The garden mini-game through the real window: a new guest clicks the start location's
// "Сад загадок", the window with the garden matches its golden (masks over what lies outside the
// window and over the hint's place), each object is clicked at its point, the alert "Все
// предметы найдены!" with "Выйти" is on screen 1.5 s after the last find, and "Выйти" walks the
// player through the garden's exit link.
TEST(Launcher, ANewGuestPlaysTheGardenToItsExitThroughTheWindow) {
    // 1. The new guest in the start location.
    GuestWindow guest;
    guest.start("", "garden");
    if (HasFatalFailure() || IsSkipped()) return;
    ClientWindow& window = guest.window;
    Launcher& launcher = guest.launcher();
    const std::string& log = guest.log();

    // 2. "Сад загадок": the window loads the garden's movie (the double serves it; no command).
    // The camera glides to the location's start for a while after the entry; a click that came
    // too early is repeated.
    bool opened = false;
    for (int attempt = 0; attempt < 6 && !opened; ++attempt) {
        ASSERT_TRUE(settles(window, {{kGardenButton.x, kGardenButton.y}, {kGardenRest.x, kGardenRest.y}},
                            "garden_location"));
        ASSERT_TRUE(window.click(kGardenButton.x, kGardenButton.y));
        opened = waitForText(log, "http GET /swf/minigames/garden.swf 200", std::chrono::seconds(4));
    }
    if (!opened)
        ClientWindow::writePng(window.capture(), ClientWindow::keptFile("actual_garden_location.png"));
    ASSERT_TRUE(opened) << "the capture: " << ClientWindow::keptFile("actual_garden_location.png") << "\n"
                        << readFile(log);
    ASSERT_TRUE(window.hover(kGardenRest.x, kGardenRest.y));
    ASSERT_TRUE(matchesGolden(window, "garden_01_window.png", std::chrono::seconds(30)));
    EXPECT_EQ(linesStartingWith(log, "cmd processLink ").size(), 0u) << readFile(log);

    // 3. Each object at its point; the alert 1.5 s after the last find.
    for (const Point& object : kGardenObjects) {
        ASSERT_TRUE(window.click(object.x, object.y));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    ASSERT_TRUE(window.hover(kGardenRest.x, kGardenRest.y));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    bool found = false;
    const auto alertEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!found && std::chrono::steady_clock::now() < alertEnd) {
        for (const TracedLine& line : tracedAlert(launcher.alertTrace(), "Сообщение"))
            found = found || line.text == devcontent::kGardenWinText;
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(found) << launcher.alertTrace();
    ASSERT_TRUE(matchesGolden(window, "garden_02_found.png", std::chrono::seconds(10)));

    // 4. "Выйти": the garden's exit link, and no command refused.
    ASSERT_TRUE(window.click(kGardenExit.x, kGardenExit.y));
    ASSERT_TRUE(waitForText(log, "cmd processLink ", std::chrono::seconds(20))) << readFile(log);
    const std::vector<std::string> walks = linesStartingWith(log, "cmd processLink ");
    ASSERT_EQ(walks.size(), 1u) << readFile(log);
    EXPECT_NE(walks[0].find(" ok "), std::string::npos) << walks[0];
    EXPECT_NE(walks[0].find(" link " + std::to_string(devcontent::kGardenWinLinkId)), std::string::npos) << walks[0];
    EXPECT_EQ(refusedCommands(readFile(log)), std::vector<std::string>{});

    guest.closeAndExpectACleanStop();
}

}  // namespace
}  // namespace launcher_e2e
}  // namespace qm::test
