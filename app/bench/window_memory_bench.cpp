// Memory of a first session's windows in one process: the client (world, main screen, director
// drawing every frame) against quillmoor-devserver on 127.0.0.1 with a new account, then each
// of about thirty main-screen windows opened, drawn for some frames, closed and drawn again, in
// two rounds. After the main screen and after each window it prints the resident memory and the
// heap in use, one figure a line, so that growth shows: a closed window should give back what it
// took, and the second round should stay where the first ended. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1 (`make bench
// BENCH=window_memory`). With --stop_after=STEP (for example 0_main_screen) it
// ends right after that step without releasing anything, for a heap profiler; --smaps adds the
// resident memory by mapping then. Times nothing as a test.

#include <malloc.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppDelegate.h"
#include "core/events/BusEventIds.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/platform/LocalSettings.h"
#include "game/account/CrossShard.h"
#include "gui/GUIWidget.h"
#include "modules/login/Frame.h"
#include "modules/main_screen/MainGUI.h"
#include "net/curl/CurlClient.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/world/DirectorLoop.h"
#include "world/World.h"

namespace {

using qm::test::loop::childOfClass;
using qm::test::loop::frames;
using qm::test::loop::framesUntil;

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr const char* kName = "window_memory";

double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

double heapMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

/// "--stop_after=STEP": the process ends at once after that step, with everything it holds then
/// still allocated (for a heap profiler's list of holders).
std::string g_stopAfter;
bool g_smaps = false;  // "--smaps": before ending, the resident memory by mapping on stderr
qm::test::DevServerProcess* g_server = nullptr;  // stopped before an early end

void printMemory(const std::string& step) {
    std::printf("%s %s rss %.1f MiB\n", kName, step.c_str(), residentMiB());
    std::printf("%s %s heap %.1f MiB\n", kName, step.c_str(), heapMiB());
    std::fflush(stdout);
    if (step != g_stopAfter) return;
    if (g_smaps) {
        // Where the resident memory lies: the mappings by the file they map, the largest first.
        std::ifstream maps("/proc/self/smaps");
        std::map<std::string, double> byFile;
        std::string line, file;
        while (std::getline(maps, line)) {
            if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16) {
                const std::size_t at = line.find('/') != std::string::npos ? line.find('/') : line.find('[');
                file = at == std::string::npos ? "[anonymous]" : line.substr(at);
            } else if (line.rfind("Rss:", 0) == 0) {
                byFile[file] += std::atof(line.c_str() + 4) / 1024.0;
            }
        }
        std::vector<std::pair<double, std::string>> sorted;
        for (const auto& entry : byFile) sorted.emplace_back(entry.second, entry.first);
        std::sort(sorted.rbegin(), sorted.rend());
        for (std::size_t i = 0; i < sorted.size() && i < 25; ++i)
            std::fprintf(stderr, "%8.1f MiB %s\n", sorted[i].first, sorted[i].second.c_str());
    }
    // The server is a child of its own: it must not outlive the early end.
    if (g_server) g_server->stop();
    std::_Exit(0);
}

struct Step {
    std::string label;
    std::string module;  // opened through MainGUI::openModule when set
    std::string cls;     // else the child window of this class, opened and closed directly
};

const std::vector<Step>& steps() {
    static const std::vector<Step> all = {
        {"bag", "bag", "GUIPersWindow"},
        {"store", "store", "GUIStore"},
        {"auction", "auction", "GUIAuction"},
        {"book", "book", "Gui::Book::Window"},
        {"professions", "professions", "Gui::Professions::Window"},
        {"achievements", "achievements", "GUIAchievementsWindow"},
        {"reputations", "reputations", "Gui::Reputations::Window"},
        {"collections", "collections", "Modules::Collections::Window"},
        {"tasks", "taskslog", "GUIQuestsWindow"},
        {"settings", "settings", "GUIGlobalSettings"},
        {"battles", "battles", "GUIArenaWindow"},
        {"levelup", "levelUp", "Gui::Levelup::Window"},
        {"map", "", "GUIMap"},
        {"bank", "", "GUIBank"},
        {"help", "", "GUIHelpWindow"},
        {"gifts", "", "GUIGiftsWindow"},
        {"dress_room", "", "GUIDressRoom"},
        {"enchants", "", "GUIEnchants"},
        {"mentors", "", "GUIMentors"},
        {"select_class", "", "GUISelectClass"},
        {"repair", "", "GUIRepairWindow"},
        {"recommended_items", "", "GUIRecommendedItemsWindow"},
        {"party_loot", "", "GUIPartyLootDialog"},
        {"trade", "", "GUITradeDialog"},
        {"area_fights", "", "GUIAreaFightsDialog"},
        {"item_info", "", "GUIItemInfo"},
        {"healer", "", "GUIHealerDialog"},
        {"attack_user", "", "GUIAttackUserDialog"},
        {"user_info", "", "GUIUserInfoExt"},
        {"bug_report", "", "GUIBugReport"},
        {"chest", "", "GUIChest"},
        {"bonus_offer", "", "Modules::Bonus::OfferWindow"},
    };
    return all;
}

/// Opens the step's window, draws it, closes it and draws the screen without it.
void playStep(const Step& step, int round) {
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    bool opened = false;
    if (!step.module.empty()) opened = gui->openModule(step.module, EventParams());
    auto window = childOfClass(*gui, step.cls);
    if (!opened && window) {
        window->open();
        opened = true;
    }
    frames(20);
    if (window && window->isOpen()) window->close();
    frames(20);
    printMemory(std::to_string(round) + "_" + step.label + (opened ? "" : "_not_opened"));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string stopOption = "--stop_after=";
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind(stopOption, 0) == 0)
            g_stopAfter = argv[i] + stopOption.size();
        else if (std::string(argv[i]) == "--smaps")
            g_smaps = true;
    qm::test::TempDir home;
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qm::bench::BenchGLWindow window("window memory bench", kWidth, kHeight);
    if (!window.ok()) return 1;

    qm::test::DevServerProcess server;
    g_server = &server;
    if (!server.start({"--lang=ru"})) {
        std::fprintf(stderr, "the development server did not start: %s\n", server.stderrText().c_str());
        return 1;
    }
    Varnok::Network::CurlClient::setCaFile(server.caFile());
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    LocalSettings::setTcpDisabled(false);
    LocalSettings::setUseBackgroundDownloader(false);

    qm::test::loop::BusCount logins(BusEvent::kAccountLogin);
    qm::test::loop::BusCount enters(BusEvent::kAccountEnter);
    qm::test::loop::BusCount reloads(BusEvent::kUserStateReloaded);
    cocos2d::CCGLView::getInstance()->setFrameSize(cocos2d::CCSize(kWidth, kHeight));
    AppDelegate app;
    app.init();
    app.onLaunched();
    printMemory("0_started");

    const auto login = [] {
        auto gui = World::getInstance()->getMainGUI();
        auto frame = gui ? gui->getLoginFrame() : nullptr;
        return frame && frame->getTopPage() ? frame : nullptr;
    };
    if (!framesUntil([&] { return login() && CrossShard::getInstance()->getShardData(); })) {
        std::fprintf(stderr, "the login page did not come\n");
        return 1;
    }
    printMemory("0_login_page");
    login()->sendCreateAccountRequest("memory@bench.local", "bench-password-1", "local");
    if (!framesUntil([&] { return logins.count() >= 1; })) return 1;
    login()->sendCreateUserRequest("Памятный", 1, 1, "local");
    if (!framesUntil([&] { return enters.count() >= 1 && reloads.count() >= 1; })) {
        std::fprintf(stderr, "the main screen did not come\n");
        return 1;
    }
    frames(60);
    printMemory("0_main_screen");

    for (int round = 1; round <= 2; ++round)
        for (const Step& step : steps()) playStep(step, round);

    World::getInstance()->shutdown();
    frames(2);
    server.stop();
    return 0;
}
