// A fight of two players through two real windows on one double: the launcher's client and a
// second client each enter as a guest by "Быстрый старт" (from level 4) and walk to "Древняя
// столица"; the second clicks the first one's figure and "Напасть"; both fight with the stance
// squares turn by turn until one of them dies, and both see the results window (the winner's
// "Победа!", the loser's "Поражение"), whose "Закрыть" returns each to the capital. The two windows
// lie on top of each other: the one clicked or captured is raised first.

#include "tests/e2e/LauncherHarness.h"

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/AtlasFrames.h"
#include "devserver/content/CapitalFacts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qm::test {
namespace player_fight_window_e2e {
namespace {

namespace facts = devcontent;

/// The points of the 1120 x 720 window the case clicks or reads.
struct Point {
    int x, y;
};
/// Where the top left of a location's 960 x 540 picture shows in the window.
constexpr Point kPictureOrigin{80, 67};
constexpr Point kCapitalWay{222, 582};  // the first location's sign "Путь: Древняя столица"
/// The first figure slot of the capital, in the middle of the figure's body.
constexpr Point kFigure{kPictureOrigin.x + facts::kCapitalFigurePlaces[0].x,
                        kPictureOrigin.y + facts::kCapitalFigurePlaces[0].y - facts::kPlayerFigureHeight / 2};
constexpr Point kAttack{560, 640};                           // the attack panel's "Напасть"
constexpr Point kMagicSquare{622, 390};                      // the stance square with the lightning
constexpr Point kMagicPanel{602, 390};                       // its panel beside the lightning
constexpr Point kRest{560, 600};                             // where the pointer waits (no tooltip)
constexpr Point kResultsPaper[] = {{420, 400}, {700, 400}};  // inside the results window
constexpr Point kVictoryBanner{460, 313};                    // the winner's green "Победа!"
constexpr Point kCloseWon{597, 446}, kCloseLost{597, 436};   // the results window's "Закрыть"
constexpr Point kCapitalFloor{560, 150};                     // the capital's picture
static_assert(facts::kStanceAttacks[2].attackId == 103, "the lightning is the magic stance");

/// How often the text holds the part.
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool isColour(const Capture& c, const Point& p, int r, int g, int b, int tolerance = 12) {
    if (c.width <= p.x || c.height <= p.y) return false;
    const std::uint8_t* px = &c.rgb[(static_cast<std::size_t>(p.y) * c.width + p.x) * 3];
    return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance &&
           std::abs(px[2] - b) <= tolerance;
}

bool showsResults(const Capture& c) {
    for (const Point& p : kResultsPaper)
        if (!isColour(c, p, 236, 222, 186)) return false;
    return true;
}

/// The width of an installed atlas's frame, from its property list ("{{x,y},{w,h}}"); 0 when absent.
int atlasFrameWidth(const std::string& atlas, const std::string& frame) {
    const std::string bin = ClientProcess::executable().substr(0, ClientProcess::executable().rfind('/'));
    const std::string plist = readFile(bin + "/static/data/" + atlas + ".plist");
    const std::size_t key = plist.find("<key>" + frame + "</key>");
    const std::size_t rect = key == std::string::npos ? key : plist.find("<string>{{", key);
    if (rect == std::string::npos) return 0;
    int x = 0, y = 0, w = 0, h = 0;
    return std::sscanf(plist.c_str() + rect, "<string>{{%d,%d},{%d,%d}}", &x, &y, &w, &h) == 4 ? w : 0;
}

/// The results' header of a fight over without a winner: the red ribbon where the winner's green one
/// stands, captioned with the draw's word rather than the loss's. The caption's light ink is told
/// by its width against the ribbon's: the nearer of the two captions' frames to the ribbon's.
bool showsDrawRibbon(const Capture& c) {
    if (!isColour(c, kVictoryBanner, 170, 40, 35, 30) && !isColour(c, kVictoryBanner, 120, 25, 20, 30))
        return false;
    int red = 0, ink = 0;
    for (int y = kVictoryBanner.y; y < kVictoryBanner.y + 30 && y < c.height; ++y) {
        int redLeft = c.width, redRight = -1, inkLeft = c.width, inkRight = -1;
        for (int x = 0; x < c.width; ++x) {
            const std::uint8_t* px = &c.rgb[(static_cast<std::size_t>(y) * c.width + x) * 3];
            if (px[0] > 100 && px[1] < 60 && px[2] < 60) redLeft = std::min(redLeft, x), redRight = std::max(redRight, x);
            if (px[0] > 215 && px[1] > 215 && px[2] > 215) inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
        }
        red = std::max(red, redRight - redLeft + 1);
        ink = std::max(ink, inkRight - inkLeft + 1);
    }
    const int ribbon = atlasFrameWidth("atlas_gui", "static/data/gui/fight/ribbonRed.png");
    const int draw = atlasFrameWidth("atlas_locale_ru", "static/data/locale_ru/gui/drawText.png");
    const int loss = atlasFrameWidth("atlas_locale_ru", "static/data/locale_ru/gui/youLoseText.png");
    if (red <= 0 || ink <= 0 || ribbon <= 0 || draw <= 0 || loss <= 0) return false;
    const double drawn = static_cast<double>(ink) / red;
    return std::abs(drawn - static_cast<double>(draw) / ribbon) < std::abs(drawn - static_cast<double>(loss) / ribbon);
}

/// Whether the lightning square shows its own colour: the square takes a click once its client has
/// played the turn's start, and is drawn tinted darker until then (and again from the click on).
bool magicSquareUsable(const Capture& c) {
    static const facts::AtlasColour own = [] {
        for (const facts::AtlasFrame& frame : facts::guiAtlasFrames())
            if (frame.name == "static/data/gui/fight/buttons/btn_magic.png") return frame.left;
        ADD_FAILURE() << "no frame of the lightning square";
        return facts::AtlasColour{0, 0, 0};
    }();
    return isColour(c, kMagicPanel, own.r, own.g, own.b);
}

bool showsCapital(const Capture& c) {
    const unsigned char* back = facts::kCapitalBackColour;
    return isColour(c, kCapitalFloor, back[0], back[1], back[2]) && !showsResults(c);
}

/// Raises the window and captures it until the test holds (the limit at most); the last capture
/// stays in `last`.
template <typename Test>
bool shows(const ClientWindow& window, Test test, std::chrono::seconds limit, Capture& last) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        window.raise();
        last = window.capture();
        if (test(last)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

/// The uid after the text in the log's lines, in their order.
std::vector<int> uidsAfter(const std::string& log, const std::string& head) {
    std::vector<int> out;
    for (const std::string& line : lines(readFile(log)))
        if (line.rfind(head, 0) == 0) out.push_back(std::atoi(line.c_str() + head.size()));
    return out;
}

/// Walks the window's player from the first location to the capital; its uid, once the double
/// has it there (0 when not).
int walkToTheCapital(const ClientWindow& window, const std::string& log, std::size_t before) {
    window.raise();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<int> joined = uidsAfter(log, "capital joined ");
    // The sign takes the click once the location stands (a click during its fade is lost).
    while (joined.size() <= before && std::chrono::steady_clock::now() < end) {
        window.raise();
        window.click(kCapitalWay.x, kCapitalWay.y);
        window.hover(kRest.x, kRest.y);
        const auto next = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (joined.size() <= before && std::chrono::steady_clock::now() < next) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            joined = uidsAfter(log, "capital joined ");
        }
    }
    return joined.size() > before ? joined[before] : 0;
}

/// Two guests on one double, both in the capital, the second attacking the first: the launcher's
/// client (its window and log in `guest`) and a second client.
struct Duel {
    GuestWindow guest;
    std::unique_ptr<ClientProcess> secondProcess;
    ClientWindow second;
    int firstUid = 0, secondUid = 0;
    const std::string& log() const { return guest.log(); }
    ClientWindow& first() { return guest.window; }
    std::map<int, const ClientWindow*> windows() { return {{firstUid, &first()}, {secondUid, &second}}; }

    /// Both guests enter (as `tag` "_first" and "_second") and walk to the capital; the second's
    /// click on the first one's figure and "Напасть" start the fight, whose screens are up once
    /// both clients said they are ready.
    void start(const std::string& devserverArgs, const std::string& tag) {
        // 1. The first guest enters and walks to the capital.
        guest.start(devserverArgs, tag + "_first");
        if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped()) return;
        firstUid = walkToTheCapital(first(), log(), 0);
        ASSERT_NE(firstUid, 0) << readFile(log());

        // 2. The second client on the same double, its window over the first one.
        const DoubleAddress at = guest.address();
        ASSERT_GT(at.httpsPort, 0);
        ASSERT_FALSE(at.caFile.empty());
        secondProcess = std::make_unique<ClientProcess>(
            std::vector<std::string>{"--game_domain=127.0.0.1:" + std::to_string(at.httpsPort),
                                     "--ca_file=" + at.caFile},
            std::vector<std::string>{"ASAN_OPTIONS=detect_leaks=0:detect_odr_violation=0"});
        ASSERT_TRUE(second.connected());
        ASSERT_TRUE(second.find(secondProcess->pid(), std::chrono::seconds(90)));
        ASSERT_EQ(second.window().width, 1120);
        enterTheWorldAsAGuest(second, log(), tag + "_second");
        if (::testing::Test::HasFatalFailure()) return;
        secondUid = walkToTheCapital(second, log(), 1);
        ASSERT_NE(secondUid, 0) << readFile(log());
        ASSERT_NE(secondUid, firstUid);

        // 3. The first guest stands in the second one's first figure slot; its click opens the
        // attack panel, whose "Напасть" starts the fight for both.
        Capture capture;
        const unsigned char* figure = facts::kPlayerFigureColour;
        const bool standing = shows(
            second, [&](const Capture& c) { return isColour(c, kFigure, figure[0], figure[1], figure[2]); },
            std::chrono::seconds(30), capture);
        const std::string figureShot = ClientWindow::keptFile("actual_" + tag + "_figure.png");
        if (!standing) ClientWindow::writePng(capture, figureShot);
        ASSERT_TRUE(standing) << "no figure, the capture: " << figureShot;
        // A click that comes with the pointer's move onto the figure shows only its name: the
        // pointer rests on the figure until its name shows beside the pointer, then clicks. A
        // click still answered by nothing is made again until the panel comes.
        const Capture unnamed = second.capture();
        ASSERT_TRUE(second.hover(kFigure.x, kFigure.y));
        std::vector<std::pair<int, int>> namePoints;
        for (int x = kFigure.x + 25; x <= kFigure.x + 75; x += 10) namePoints.emplace_back(x, kFigure.y + 12);
        ASSERT_TRUE(changesAndSettles(second, unnamed, namePoints, tag + "_name"));
        bool panel = false;
        for (int click = 0; click < 6 && !panel; ++click) {
            ASSERT_TRUE(second.click(kFigure.x, kFigure.y));
            panel = shows(
                second, [](const Capture& c) { return isColour(c, kAttack, 96, 14, 14, 20); },
                std::chrono::seconds(5), capture);
        }
        const std::string panelShot = ClientWindow::keptFile("actual_" + tag + "_panel.png");
        if (!panel) ClientWindow::writePng(capture, panelShot);
        ASSERT_TRUE(panel) << "no attack panel, the capture: " << panelShot;
        ASSERT_TRUE(second.click(kAttack.x, kAttack.y));
        ASSERT_TRUE(second.hover(kRest.x, kRest.y));
        const std::string begun =
            "fight 1 start " + std::to_string(secondUid) + " vs " + std::to_string(firstUid);
        ASSERT_TRUE(waitForText(log(), begun, std::chrono::seconds(20))) << readFile(log());
        const auto readyEnd = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (occurrences(readFile(log()), "cmd fightReady seq ") < 2 &&
               std::chrono::steady_clock::now() < readyEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(occurrences(readFile(log()), "cmd fightReady seq "), 2) << readFile(log());
    }
    /// Both clients' results were sent.
    void waitForBothResults() {
        const auto sentEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (occurrences(readFile(log()), "fight 1 results sent") < 2 &&
               std::chrono::steady_clock::now() < sentEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(occurrences(readFile(log()), "fight 1 results sent"), 2) << readFile(log());
    }
    /// Nothing was refused, and both windows close cleanly.
    void closeBoth() {
        EXPECT_TRUE(refusedCommands(readFile(log())).empty())
            << testing::PrintToString(refusedCommands(readFile(log())));
        ASSERT_TRUE(second.requestClose());
        EXPECT_EQ(secondProcess->waitForExit(std::chrono::seconds(60)), 0);
        guest.closeAndExpectACleanStop();
    }
};

TEST(PlayerFightWindow, TwoGuestsFightEachOtherInTheCapitalToTheResults) {
    const auto started = std::chrono::steady_clock::now();
    Duel duel;
    duel.start("--start_level=4 --results_delay=2", "duel");
    if (HasFatalFailure() || IsSkipped()) return;
    const std::string& log = duel.log();
    const int firstUid = duel.firstUid, secondUid = duel.secondUid;
    Capture capture;

    // 4. Turn by turn, the player whose turn it is clicks the lightning square in its window; the
    // attacker has the first turn. The square takes the click once its client has played the turn's
    // start, which its colour shows: the click waits for it. A click that still went unanswered is
    // made again.
    const std::map<int, const ClientWindow*> windows = duel.windows();
    const std::string roundHead = "fight 1 round ";
    int turns = 0;
    const auto fightEnd = std::chrono::steady_clock::now() + std::chrono::seconds(200);
    while (readFile(log).find("fight 1 finish winner") == std::string::npos &&
           std::chrono::steady_clock::now() < fightEnd) {
        const std::vector<std::string> played = linesStartingWith(log, roundHead);
        int onTurn = secondUid;
        if (!played.empty()) {
            const std::string& last = played.back();
            const int actor = std::atoi(last.c_str() + last.find(": ") + 2);
            onTurn = actor == secondUid ? firstUid : secondUid;
        }
        const ClientWindow& window = *windows.at(onTurn);
        const auto unchanged = [&] {
            return linesStartingWith(log, roundHead).size() == played.size() &&
                   readFile(log).find("fight 1 finish winner") == std::string::npos;
        };
        // A turn the double took from the player (its clock ran out) is followed by the other's.
        bool usable = false;
        const auto usableEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!usable && unchanged() && std::chrono::steady_clock::now() < usableEnd) {
            ASSERT_TRUE(window.raise());
            capture = window.capture();
            usable = magicSquareUsable(capture);
            if (!usable) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!usable) continue;
        ASSERT_TRUE(window.click(kMagicSquare.x, kMagicSquare.y));
        ASSERT_TRUE(window.hover(kRest.x, kRest.y));
        const auto next = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        while (unchanged() && std::chrono::steady_clock::now() < next)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++turns;
    }
    const std::string all = readFile(log);
    ASSERT_NE(all.find("fight 1 finish winner"), std::string::npos) << all;
    // Both struck with the square, and it was a death that ended the fight.
    const int magic = facts::kStanceAttacks[2].damage;
    EXPECT_NE(all.find(std::to_string(secondUid) + " stance 103 at " + std::to_string(firstUid) + " for " +
                       std::to_string(magic)),
              std::string::npos)
        << all;
    EXPECT_NE(all.find(std::to_string(firstUid) + " stance 103 at " + std::to_string(secondUid) + " for " +
                       std::to_string(magic)),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("(hp 0)\nfight 1 finish winner"), std::string::npos) << all;
    const int winnerTeam = numberAfter(all, "fight 1 finish winner ");
    const int winner = winnerTeam == facts::kPlayerTeam ? secondUid : firstUid;

    // 5. Both see the results window: "Победа!" for the winner, and "Закрыть" takes each back to
    // the capital.
    duel.waitForBothResults();
    if (HasFatalFailure()) return;
    for (const auto& [uid, window] : windows) {
        const std::string tag = uid == winner ? "won" : "lost";
        const bool results = shows(*window, showsResults, std::chrono::seconds(40), capture);
        const std::string kept = ClientWindow::keptFile("actual_duel_results_" + tag + ".png");
        if (!results) ClientWindow::writePng(capture, kept);
        ASSERT_TRUE(results) << "no results window (" << tag << "), the capture: " << kept;
        EXPECT_EQ(isColour(capture, kVictoryBanner, 60, 160, 60), uid == winner) << tag;
        const Point& close = uid == winner ? kCloseWon : kCloseLost;
        ASSERT_TRUE(window->click(close.x, close.y));
        ASSERT_TRUE(window->hover(kRest.x, kRest.y));
        const bool back = shows(*window, showsCapital, std::chrono::seconds(30), capture);
        const std::string away = ClientWindow::keptFile("actual_duel_back_" + tag + ".png");
        if (!back) ClientWindow::writePng(capture, away);
        EXPECT_TRUE(back) << "not back in the capital (" << tag << "), the capture: " << away;
    }

    // 6. Nothing was refused, and both windows close cleanly.
    duel.closeBoth();
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    std::printf("the fight of two players through two windows: %lld s, %d turns\n", seconds, turns);
}

// A fight nobody plays: with the double's clock 10 times as fast each turn runs out in 3 s, and
// after the double's bound of idle turns the fight is over for both without a winner. Each window
// shows the results of a finished fight without a winner, the red ribbon with the draw's caption,
// not the results of a fight left, and "Закрыть" takes each back to the capital.
TEST(PlayerFightWindow, TwoGuestsWhoLetTheirFightIdleBothSeeItEndWithoutAWinner) {
    Duel duel;
    duel.start("--start_level=4 --results_delay=0 --clock_scale=10", "idle");
    if (HasFatalFailure() || IsSkipped()) return;
    const std::string& log = duel.log();
    ASSERT_TRUE(waitForText(log, "the fight ends unplayed", std::chrono::seconds(90))) << readFile(log);
    EXPECT_TRUE(waitForText(log, "fight 1 finish winner 0 (unplayed)", std::chrono::seconds(5))) << readFile(log);
    EXPECT_EQ(linesStartingWith(log, "fight 1 round ").size(), 6u) << readFile(log);
    duel.waitForBothResults();
    if (HasFatalFailure()) return;
    Capture capture;
    for (const auto& [uid, window] : duel.windows()) {
        const std::string tag = uid == duel.secondUid ? "attacker" : "defender";
        const bool results = shows(*window, showsResults, std::chrono::seconds(40), capture);
        const std::string kept = ClientWindow::keptFile("actual_idle_results_" + tag + ".png");
        ClientWindow::writePng(capture, kept);
        ASSERT_TRUE(results) << "no results window (" << tag << "), the capture: " << kept;
        EXPECT_TRUE(showsDrawRibbon(capture)) << tag << ", the capture: " << kept;
        ASSERT_TRUE(window->click(kCloseLost.x, kCloseLost.y));
        ASSERT_TRUE(window->hover(kRest.x, kRest.y));
        const bool back = shows(*window, showsCapital, std::chrono::seconds(30), capture);
        const std::string away = ClientWindow::keptFile("actual_idle_back_" + tag + ".png");
        if (!back) ClientWindow::writePng(capture, away);
        EXPECT_TRUE(back) << "not back in the capital (" << tag << "), the capture: " << away;
    }
    duel.closeBoth();
}

}  // namespace
}  // namespace player_fight_window_e2e
}  // namespace qm::test
