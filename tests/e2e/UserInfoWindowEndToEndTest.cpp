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
namespace user_info_window_e2e {
namespace {

/// The points of the 1120 x 720 window the test clicks (read off the generated content once).
constexpr Point kRest{560, 700};          // where the pointer waits (no tooltip)
constexpr Point kUndressAll{250, 110};    // the hero page's "Снять все"
constexpr Point kKeepButton{610, 442};    // the question's "Оставить"
constexpr Point kQuestion{560, 300};      // the question's body, over the bag's grid
constexpr Point kRingAvatar{128, 162};    // the hero view's ring avatar
constexpr Point kPeerRow{840, 432};       // the peer's nick in the nearby list ("Рядом")
constexpr Point kAddressee{97, 705};      // the nick of the input line's addressee box
constexpr Point kHeroHead{297, 385};      // the hero's head on the doll (a column is searched)
constexpr Point kExtHeroHead{313, 413};   // the same in the extended and the comparison window
constexpr Point kOtherHead{806, 413};     // the other player's in the comparison window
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

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(UserInfoWindow, TheHeroItsQuestionTheOwnProfileAndTheComparisonShowInTheWindow) {
    // 1. The guest enters; a second player on the double's ports stands on the same location.
    GuestWindow guest;
    guest.start("", "userinfo");
    if (HasFatalFailure() || IsSkipped()) return;
    ClientWindow& window = guest.window;
    Launcher& launcher = guest.launcher();
    const std::string& log = guest.log();
    std::unique_ptr<PeerPlayer> peerPlayer;
    guest.enterAPeer(peerPlayer, "userinfo-window@example.org", kPeerNick, 2);
    if (HasFatalFailure()) return;
    PeerPlayer& peer = *peerPlayer;

    // 2. "b": the character window, the hero in the starting kit and its looks, once the camera's
    // glide to the location's start is over.
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(settles(window, {{kRest.x, kRest.y}, {kQuestion.x, kQuestion.y}, {kHeroHead.x, kHeroHead.y}},
                        "userinfo_location"));
    ASSERT_TRUE(window.key("b"));
    EXPECT_TRUE(waitForColourAround(window, kHeroHead, kHairColour, std::chrono::seconds(40))) << "no hair on the hero";
    Capture opened;
    ASSERT_TRUE(matchesGolden(window, "character_window.png", std::chrono::seconds(40), &opened,
                              std::chrono::seconds(6)));

    // 3. "Снять все" asks; "Оставить" keeps the kit and sends nothing.
    ASSERT_TRUE(window.click(kUndressAll.x, kUndressAll.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    EXPECT_TRUE(pixelComes(window, kQuestion, pixel(opened, kQuestion), false, std::chrono::seconds(10),
                           "no question over the bag", "actual_userinfo_question.png"));
    EXPECT_EQ(countOf(launcher.alertTrace(), "Вы уверены, что хотите снять вещи?"), 1u) << launcher.alertTrace();
    ASSERT_TRUE(window.click(kKeepButton.x, kKeepButton.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    EXPECT_TRUE(pixelComes(window, kQuestion, pixel(opened, kQuestion), true, std::chrono::seconds(10),
                           "the question is still shown", "actual_userinfo_question_closed.png"));
    EXPECT_EQ(readFile(log).find("cmd undress"), std::string::npos) << readFile(log);

    // 4. The ring avatar: the extended window on the guest's own profile.
    ASSERT_TRUE(window.click(kRingAvatar.x, kRingAvatar.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(waitForText(log, "cmd getUserFullPubData", std::chrono::seconds(20))) << readFile(log);
    EXPECT_TRUE(waitForColourAround(window, kExtHeroHead, kHairColour, std::chrono::seconds(40))) << "no hair on the hero";
    EXPECT_TRUE(matchesGolden(window, "user_info_ext.png", std::chrono::seconds(40), nullptr,
                              std::chrono::seconds(6)));
    // The close button: the location shows again where the window's heroes stood.
    const Capture extended = window.capture();
    {
        // The window's own close button, where the window stands.
        const auto close = waitForCloseButton(window, std::chrono::seconds(10));
        ASSERT_GE(close.x, 0) << "no close button on the window";
        ASSERT_TRUE(window.click(close.x, close.y));
    }
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(changesAndSettles(window, extended, {{kExtHeroHead.x, kExtHeroHead.y}, {kQuestion.x, kQuestion.y}},
                                  "userinfo_closed"));

    // 5. The chat's nearby list: the peer's row opens the user menu, "Сравнить" the comparison.
    ASSERT_TRUE(guest.openTheChatPanel("userinfo"));
    // The nick makes the peer the input line's addressee; a long press on it there opens the menu.
    // The row shows once the list has the peer: the click is repeated until the box is there.
    bool addressed = false;
    for (int attempt = 0; attempt < 6 && !addressed; ++attempt) {
        ASSERT_TRUE(window.click(kPeerRow.x, kPeerRow.y));
        addressed = waitForPixel(window, kAddressee, kAddresseeColour, true, std::chrono::seconds(3));
    }
    if (!addressed)
        ClientWindow::writePng(window.capture(), ClientWindow::keptFile("actual_userinfo_nearby.png"));
    ASSERT_TRUE(addressed) << "no addressee box in the input line, the capture: "
                           << ClientWindow::keptFile("actual_userinfo_nearby.png");
    ASSERT_TRUE(window.longPress(kAddressee.x, kAddressee.y, std::chrono::milliseconds(1200)));
    ASSERT_TRUE(waitForPixel(window, kMenuTitle, kMenuTitleColour, true, std::chrono::seconds(10))) << "no user menu";
    ASSERT_TRUE(settles(window, {{kMenuTitle.x, kMenuTitle.y}, {kCompareEntry.x, kCompareEntry.y}}, "userinfo_menu"));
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
    {
        // The window's own close button, where the window stands.
        const auto close = waitForCloseButton(window, std::chrono::seconds(10));
        ASSERT_GE(close.x, 0) << "no close button on the window";
        ASSERT_TRUE(window.click(close.x, close.y));
    }

    // 6. Only the question was asked, and no command was refused.
    EXPECT_EQ(countOf(launcher.alertTrace(), "alert\t"), 1u) << launcher.alertTrace();
    EXPECT_EQ(refusedCommands(readFile(log)), std::vector<std::string>{});

    peer.disconnect();
    guest.closeAndExpectACleanStop();
}

}  // namespace
}  // namespace user_info_window_e2e
}  // namespace qm::test
