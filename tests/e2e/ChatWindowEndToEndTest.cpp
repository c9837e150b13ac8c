// The chat through the real window of `make run`: a guest by "Быстрый старт" opens the chat panel
// from the bottom panel, reads the line another player on the local server writes in the
// location, types "Привет всем" into the input line and sends it with Return; the other player
// hears it. Compared with golden pictures on the way (tests/e2e/golden, QM_E2E_BLESS=1 writes
// them anew; the masks leave out the location's moving bots, the clock and the time labels).

#include "tests/e2e/LauncherHarness.h"

#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace chat_window_e2e {
namespace {

/// The points of the 1120 x 720 window the test clicks.
struct Point {
    int x, y;
};
constexpr Point kInputLine{GuestWindow::kChatInputX, GuestWindow::kChatInputY};  // the open panel's input line
constexpr Point kRest{GuestWindow::kChatListX, GuestWindow::kChatListY};         // the message list (no tooltip)
// The input line's face, between the clock and the colour buttons.
constexpr FieldBand kLineBand{66, kInputLine.y - 8, 990, kInputLine.y + 9};

constexpr const char* kPeerNick = "Путница";
constexpr const char* kPeerLine = "Здравствуй, гость";
constexpr const char* kOwnLine = "Привет всем";
constexpr int kAreaChannel = 2;

std::vector<std::string> alertTitles(const std::string& trace) {
    std::vector<std::string> out;
    for (const std::string& line : lines(trace))
        if (line.rfind("alert\t", 0) == 0) out.push_back(line.substr(6));
    return out;
}

/// Cyrillic letters through their own keys (see setKeyboardLayouts) while it lives; "us" again
/// at its end.
struct CyrillicKeys {
    explicit CyrillicKeys(const ClientWindow& w) : window(w) { ok = window.setKeyboardLayouts("us,ru"); }
    ~CyrillicKeys() { window.setKeyboardLayouts("us"); }
    const ClientWindow& window;
    bool ok = false;
};

/// The guest typing with Cyrillic keys, a peer on the double's ports (the launcher's line) with
/// its CA (the double's log) entered in "Туманная гавань" beside it, and the guest's chat panel,
/// closed in the location, opened by the bottom panel's button.
struct ChatWithAPeer {
    void start(const std::string& tag, const std::string& peerEmail) {
        keys.emplace(guest.window);
        guest.start("", tag);
        if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped()) return;
        ASSERT_TRUE(keys->ok);
        guest.enterAPeer(peer, peerEmail, kPeerNick);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(guest.openTheChatPanel(tag));
    }
    GuestWindow guest;
    std::optional<CyrillicKeys> keys;
    std::unique_ptr<PeerPlayer> peer;
};

TEST(ChatWindow, AGuestReadsAPeersLineAndSendsOneTypedInTheWindow) {
    // The guest: "Быстрый старт", a faction and a gender, "Далее"; the peer; the chat panel.
    ChatWithAPeer chat;
    chat.start("chat", "chat-window@example.org");
    if (HasFatalFailure() || IsSkipped()) return;
    GuestWindow& guest = chat.guest;
    ClientWindow& window = guest.window;
    Launcher& launcher = guest.launcher();
    const std::string& log = guest.log();
    PeerPlayer& peer = *chat.peer;
    const int guestArea = peer.userInfo().get("areaId").toInt();

    // 1. The peer's line of the location shows in "Основной".
    const auto said = peer.sendChat(kPeerLine, kAreaChannel);
    ASSERT_TRUE(said && said->get("status").toBool()) << (said ? said->dump() : std::string());
    ASSERT_TRUE(waitForText(log, "cmd sendChatMessage seq", std::chrono::seconds(10))) << readFile(log);
    EXPECT_NE(readFile(log).find("heard by 1"), std::string::npos) << readFile(log) << " area " << guestArea;
    EXPECT_TRUE(matchesGolden(window, "chat_01_heard.png", std::chrono::seconds(20)));

    // 2. A click on the input line, the line typed through the window and Return: the peer hears
    // it from the guest on the location's channel, and it shows in the guest's own tab.
    ASSERT_TRUE(clickAndWaitForTheCursor(window, kInputLine.x, kInputLine.y, kLineBand, "chat"));
    ASSERT_TRUE(window.type(kOwnLine));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(window.key("Return"));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    const auto heard = peer.waitFor("chatMessage", std::chrono::seconds(15),
                                    [](const core::Amf& e) { return e.get("from").toString() != kPeerNick; });
    ASSERT_TRUE(heard) << readFile(log);
    EXPECT_EQ(heard->get("msg").toString(), kOwnLine);
    EXPECT_EQ(heard->get("channel").toInt(), kAreaChannel);
    std::string guestNick;
    for (const core::Amf& e : peer.events("chatUsers")) {
        for (const auto& [id, user] : e.get("users").members())
            if (user.get("nick").toString() != kPeerNick) guestNick = user.get("nick").toString();
    }
    EXPECT_FALSE(guestNick.empty());
    EXPECT_EQ(heard->get("from").toString(), guestNick);
    EXPECT_TRUE(matchesGolden(window, "chat_02_sent.png", std::chrono::seconds(20)));

    // 3. Two lines at the double, no alert and no error reply.
    EXPECT_EQ(linesStartingWith(log, "cmd sendChatMessage seq ").size(), 2u) << readFile(log);
    EXPECT_TRUE(alertTitles(launcher.alertTrace()).empty()) << launcher.alertTrace();
    EXPECT_EQ(refusedCommands(readFile(log)), std::vector<std::string>{});

    peer.disconnect();
    guest.closeAndExpectACleanStop();
}

/// True when the pixel is the dark red of a window's title band (the auction's).
bool isTitleBand(const Capture& c, Point p) {
    if (c.width == 0) return false;
    const std::uint8_t* px = &c.rgb[(static_cast<std::size_t>(p.y) * c.width + p.x) * 3];
    return px[0] > 90 && px[1] < 50 && px[2] < 50;
}

/// Waits until the window's capture shows (or no longer shows) the title band.
bool waitForBand(const ClientWindow& window, Point p, bool shown) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        if (isTitleBand(window.capture(), p) == shown) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// The line typed into the chat stays in the chat while a window opens over it and closes again:
// the auction opened by its hot key and closed by Escape while the player types, then opened by
// its menu button (the click takes the keyboard from the line) and closed by Escape; each line
// sent with Return reaches the peer whole, and none of its letters acted as a hot key.
TEST(ChatWindow, TypingGoesOnIntoTheChatAfterEscapeClosesTheWindowAboveIt) {
    ChatWithAPeer chat;
    chat.start("chat_keys", "chat-keys@example.org");
    if (HasFatalFailure() || IsSkipped()) return;
    GuestWindow& guest = chat.guest;
    ClientWindow& window = guest.window;
    Launcher& launcher = guest.launcher();
    const std::string& log = guest.log();
    PeerPlayer& peer = *chat.peer;

    constexpr Point kAuctionBand{560, 16};   // the open auction's title band
    constexpr Point kAuctionButton{1090, 100};  // the menu column's "Аукцион", under the top panel
    auto heardLine = [&](const std::string& line) {
        return peer.waitFor("chatMessage", std::chrono::seconds(15), [&](const core::Amf& e) {
            return e.get("from").toString() != kPeerNick && e.get("msg").toString() == line;
        });
    };

    // 1. No line holds the keyboard: the hot key opens the auction over the chat.
    ASSERT_TRUE(window.key("a"));
    ASSERT_TRUE(waitForBand(window, kAuctionBand, true)) << "the auction did not open";
    // 2. The line takes the keyboard; Escape closes the auction while the player types.
    ASSERT_TRUE(clickAndWaitForTheCursor(window, kInputLine.x, kInputLine.y, kLineBand, "chat_keys"));
    ASSERT_TRUE(window.type("при"));
    ASSERT_TRUE(window.key("Escape"));
    ASSERT_TRUE(waitForBand(window, kAuctionBand, false)) << "Escape did not close the auction";
    ASSERT_TRUE(window.type("вет"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Capture typed = window.capture();
    ClientWindow::writePng(typed, ClientWindow::keptFile("chat_keys_typed.png"));
    ASSERT_TRUE(window.key("Return"));
    EXPECT_TRUE(heardLine("привет")) << readFile(log);

    // 3. The menu button's click takes the keyboard from the line, Escape closes the auction and
    // the line has the keyboard again.
    ASSERT_TRUE(window.click(kAuctionButton.x, kAuctionButton.y));
    ASSERT_TRUE(waitForBand(window, kAuctionBand, true)) << "the menu button did not open the auction";
    ASSERT_TRUE(window.key("Escape"));
    ASSERT_TRUE(waitForBand(window, kAuctionBand, false));
    ASSERT_TRUE(blinks(window, kLineBand, "chat_keys_again")) << "the line did not take the keyboard back";
    ASSERT_TRUE(window.type("да"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(window.key("Return"));
    EXPECT_TRUE(heardLine("да")) << readFile(log);
    // No letter opened a window: the auction band stays away.
    EXPECT_FALSE(isTitleBand(window.capture(), kAuctionBand));
    ClientWindow::writePng(window.capture(), ClientWindow::keptFile("chat_keys_sent.png"));

    EXPECT_TRUE(alertTitles(launcher.alertTrace()).empty()) << launcher.alertTrace();
    peer.disconnect();
    guest.closeAndExpectACleanStop();
}

}  // namespace
}  // namespace chat_window_e2e
}  // namespace qm::test
