// The character window's hero and the profile windows through the real window of `make run`: a
// guest by "Быстрый старт" enters the world, "b" opens the character window (the hero in the
// starting kit), "Снять все" asks its question and "Оставить" keeps the kit; the ring avatar opens
// the extended window on the guest's own profile; another player on the same location shows in
// the chat's nearby list, whose nick (as the input line's addressee) opens the user menu, and
// "Сравнить" opens the comparison window. Compared with golden pictures on the way
// (tests/e2e/golden, QM_E2E_BLESS=1 writes them anew; the masks leave out the loading spinner,
// the countdowns and the login times).

#include "tests/e2e/LauncherHarness.h"
#include "tests/e2e/WindowPixels.h"

#include "tests/support/PeerPlayer.h"

#include <array>

namespace qm::test {
namespace {

/// The points of the 1120 x 720 window the test clicks (read off the generated content once).
constexpr Point kRest{560, 700};          // where the pointer waits (no tooltip)
constexpr Point kUndressAll{240, 110};    // the hero page's "Снять все"
constexpr Point kKeepButton{610, 442};    // the question's "Оставить"
constexpr Point kQuestion{560, 300};      // the question's body, over the bag's grid
constexpr Point kRingAvatar{112, 162};    // the hero view's ring avatar
constexpr Point kWindowClose{1060, 51};   // the open window's close button
constexpr Point kChatButton{12, 708};     // the bottom panel's chat button
constexpr Point kChatInput{300, 705};     // the open chat panel's input line
constexpr Point kChatList{400, 560};      // the open chat panel's message list
constexpr Point kPeerRow{840, 432};       // the peer's nick in the nearby list ("Рядом")
constexpr Point kAddressee{97, 705};      // the nick of the input line's addressee box
constexpr Point kHeroHead{288, 395};      // the hero's head on the doll (a column is searched)
constexpr Point kExtHeroHead{304, 413};   // the same in the extended and the comparison window
constexpr Point kOtherHead{817, 413};     // the other player's in the comparison window
constexpr Point kMenuTitle{235, 565};     // the user menu's title bar over the addressee
constexpr Point kCompareEntry{172, 653};  // "Сравнить" in that menu

constexpr const char* kPeerNick = "Соседка";
/// The generated hair's disc painted with the new characters' hair colour.
constexpr std::array<int, 3> kHairColour{128, 83, 40};
constexpr std::array<int, 3> kAddresseeColour{128, 156, 118};
constexpr std::array<int, 3> kMenuTitleColour{240, 170, 60};

/// Waits until some pixel of the column 30 above to 30 below the point is near the colour.
bool waitForColourAround(const ClientWindow& window, const Point& p, const std::array<int, 3>& colour,
                         std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const Capture c = window.capture();
        if (c.width == 0) continue;
        for (int y = p.y - 30; y <= p.y + 30; ++y)
            if (near(pixel(c, Point{p.x, y}), colour)) return true;
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

/// True when the pixel is the light paper of the open chat panel.
bool isPaper(const Capture& c, Point p) {
    if (c.width == 0) return false;
    const std::uint8_t* px = &c.rgb[(static_cast<std::size_t>(p.y) * c.width + p.x) * 3];
    return px[0] > 200 && px[1] > 190 && px[2] > 150;
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(UserInfoWindow, TheHeroItsQuestionTheOwnProfileAndTheComparisonShowInTheWindow) {
    if (access(ClientProcess::executable().c_str(), X_OK) != 0) GTEST_SKIP() << "the client is not built";
    ClientWindow window;
    ASSERT_TRUE(window.connected()) << "no X display (run under xvfb-run)";
    TempDir home;
    Launcher launcher({}, "", false, home.path());
    Started run;
    startAndFindTheWindow(launcher, window, run);
    if (HasFatalFailure()) return;
    const std::string& log = run.log;

    // 1. The guest enters; a second player on the double's ports stands on the same location.
    enterTheWorldAsAGuest(window, log, "userinfo");
    if (HasFatalFailure()) return;
    const DoubleAddress at = doubleOf(launcher, log);
    ASSERT_GT(at.httpsPort, 0) << launcher.output();
    ASSERT_GT(at.tcpPort, 0) << launcher.output();
    ASSERT_FALSE(at.caFile.empty()) << readFile(log);
    PeerPlayer peer(at.httpsPort, at.tcpPort, at.caFile);
    ASSERT_TRUE(peer.signUp("userinfo-window@example.org", kPeerNick, 2)) << peer.lastError().dump();
    ASSERT_TRUE(peer.enter());
    std::this_thread::sleep_for(std::chrono::seconds(3));

    // 2. "b": the character window, the hero in the starting kit and its looks.
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(window.key("b"));
    EXPECT_TRUE(waitForColourAround(window, kHeroHead, kHairColour, std::chrono::seconds(40))) << "no hair on the hero";
    Capture opened;
    ASSERT_TRUE(matchesGolden(window, "character_window.png", std::chrono::seconds(40), &opened,
                              std::chrono::seconds(6)));

    // 3. "Снять все" asks; "Оставить" keeps the kit and sends nothing.
    ASSERT_TRUE(window.click(kUndressAll.x, kUndressAll.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    EXPECT_TRUE(waitForPixel(window, kQuestion, pixel(opened, kQuestion), false, std::chrono::seconds(10)))
        << "no question over the bag";
    EXPECT_EQ(countOf(launcher.alertTrace(), "Вы уверены, что хотите снять вещи?"), 1u) << launcher.alertTrace();
    ASSERT_TRUE(window.click(kKeepButton.x, kKeepButton.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    EXPECT_TRUE(waitForPixel(window, kQuestion, pixel(opened, kQuestion), true, std::chrono::seconds(10)))
        << "the question is still shown";
    EXPECT_EQ(readFile(log).find("cmd undress"), std::string::npos) << readFile(log);

    // 4. The ring avatar: the extended window on the guest's own profile.
    ASSERT_TRUE(window.click(kRingAvatar.x, kRingAvatar.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(waitForText(log, "cmd getUserFullPubData", std::chrono::seconds(20))) << readFile(log);
    EXPECT_TRUE(waitForColourAround(window, kExtHeroHead, kHairColour, std::chrono::seconds(40))) << "no hair on the hero";
    EXPECT_TRUE(matchesGolden(window, "user_info_ext.png", std::chrono::seconds(40), nullptr,
                              std::chrono::seconds(6)));
    ASSERT_TRUE(window.click(kWindowClose.x, kWindowClose.y));
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // 5. The chat's nearby list: the peer's row opens the user menu, "Сравнить" the comparison.
    ASSERT_TRUE(window.click(kChatButton.x, kChatButton.y));
    ASSERT_TRUE(window.hover(kChatList.x, kChatList.y));
    bool chat = false;
    Capture panel;
    const auto chatEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!chat && std::chrono::steady_clock::now() < chatEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        panel = window.capture();
        chat = isPaper(panel, kChatInput) && isPaper(panel, kChatList);
    }
    if (!chat) ClientWindow::writePng(panel, "/tmp/qm_e2e_actual_userinfo_chat.png");
    ASSERT_TRUE(chat) << "the chat panel did not open, the capture: /tmp/qm_e2e_actual_userinfo_chat.png";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The nick makes the peer the input line's addressee; a long press on it there opens the menu.
    // The row shows once the list has the peer: the click is repeated until the box is there.
    bool addressed = false;
    for (int attempt = 0; attempt < 6 && !addressed; ++attempt) {
        ASSERT_TRUE(window.click(kPeerRow.x, kPeerRow.y));
        addressed = waitForPixel(window, kAddressee, kAddresseeColour, true, std::chrono::seconds(3));
    }
    if (!addressed) ClientWindow::writePng(window.capture(), "/tmp/qm_e2e_actual_userinfo_nearby.png");
    ASSERT_TRUE(addressed) << "no addressee box in the input line, the capture: /tmp/qm_e2e_actual_userinfo_nearby.png";
    ASSERT_TRUE(window.longPress(kAddressee.x, kAddressee.y, std::chrono::milliseconds(1200)));
    ASSERT_TRUE(waitForPixel(window, kMenuTitle, kMenuTitleColour, true, std::chrono::seconds(10))) << "no user menu";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::size_t asked = countOf(readFile(log), "cmd getUserFullPubData");
    ASSERT_TRUE(window.hover(kCompareEntry.x, kCompareEntry.y));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(window.click(kCompareEntry.x, kCompareEntry.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    const auto askedEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (countOf(readFile(log), "cmd getUserFullPubData") == asked && std::chrono::steady_clock::now() < askedEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GT(countOf(readFile(log), "cmd getUserFullPubData"), asked) << readFile(log);
    EXPECT_TRUE(waitForColourAround(window, kExtHeroHead, kHairColour, std::chrono::seconds(40))) << "no hair on the left";
    EXPECT_TRUE(waitForColourAround(window, kOtherHead, kHairColour, std::chrono::seconds(40))) << "no hair on the right";
    EXPECT_TRUE(matchesGolden(window, "user_compare.png", std::chrono::seconds(40), nullptr,
                              std::chrono::seconds(6)));
    ASSERT_TRUE(window.click(kWindowClose.x, kWindowClose.y));

    // 6. Only the question was asked, and no command was refused.
    EXPECT_EQ(countOf(launcher.alertTrace(), "alert\t"), 1u) << launcher.alertTrace();
    for (const std::string& line : lines(readFile(log)))
        EXPECT_FALSE(line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos) << line;

    peer.disconnect();
    closeAndExpectACleanStop(launcher, window, run);
}

}  // namespace
}  // namespace qm::test
