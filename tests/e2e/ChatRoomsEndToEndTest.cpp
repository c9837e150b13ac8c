// The chat panel of the signed-in main screen with two more players on the development server: a
// line of the location reaches those standing there, a private line only its recipient, the
// flood rule holds the fourth line, a tab made with the plus tab comes back with a new sign-in,
// and the nearby list follows who stands in the location.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatTimeLabel.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/chat/GUIUserMenu.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/MessageWindows.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/ButtonTemplates.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/WorldEvents.h"
#include "tests/e2e/EndToEndFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace chat_rooms_e2e {
namespace {

constexpr const char* kEmail = "rooms@example.org";
constexpr const char* kPassword = "rooms-pass-5";
constexpr const char* kNick = "Глашатай";
constexpr int kAreaChannel = 2;
constexpr int kPrivateChannel = 1;

class ChatRoomsEndToEnd : public EndToEnd {
protected:
    std::shared_ptr<GUIChatPanel> chatPanel() const { return World::getInstance()->getMainGUI()->getChatPanel(); }

    /// Captions of the strip, "+" for the plus tab.
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& tab : chatPanel()->getChannelTabPanel().getTabs())
            out.push_back(tab->getTag() == GUIChatPanel::kPlusTabTag ? "+" : tab->getData().getTitle());
        return out;
    }
    std::vector<std::string> tabIds() const {
        std::vector<std::string> out;
        for (const auto& tab : chatPanel()->getChannelTabPanel().getTabs())
            out.push_back(tab->getTag() == GUIChatPanel::kPlusTabTag ? "+" : tab->getData().getId());
        return out;
    }
    std::shared_ptr<GUIChatChannelTab> tabTitled(const std::string& title) const {
        for (const auto& tab : chatPanel()->getChannelTabPanel().getTabs())
            if (tab->getTag() != GUIChatPanel::kPlusTabTag && tab->getData().getTitle() == title) return tab;
        return nullptr;
    }
    /// The messages of the shown tab's lines, in order.
    std::vector<std::shared_ptr<ChatMessage>> shownLines() const {
        std::vector<std::shared_ptr<ChatMessage>> out;
        const auto& list = chatPanel()->getMessageList();
        for (int i = 0; i < list->getItemCount(); ++i) {
            auto line = std::dynamic_pointer_cast<GUIFrame>(list->getItemAt(i));
            if (!line) continue;
            for (int c = 0; c < line->getChildCount(); ++c)
                if (auto time = std::dynamic_pointer_cast<GUIChatTimeLabel>(line->getChildAt(c)))
                    out.push_back(time->getMessage());
        }
        return out;
    }
    std::shared_ptr<ChatMessage> shownLine(const std::string& text) const {
        for (const auto& m : shownLines())
            if (m && m->getMsg() == text) return m;
        return nullptr;
    }
    bool shows(const std::string& text) const { return shownLine(text) != nullptr; }
    /// Opens the chat as Return without a text field does; a closed panel's children wait.
    bool openChat() {
        Model::getInstance()->dispatch(BusEvent::kEnterPressed, EventParams());
        return ticksUntil([&] { return chatPanel() && chatPanel()->isOpen() && chatPanel()->isVisible(); });
    }
    /// Types into the input as the keyboard does, then presses Enter.
    void typeAndEnter(const std::string& text) {
        auto input = chatPanel()->getInput();
        input->setText("");
        chatPanel()->focusInput();
        tick();
        input->insertText(text.data(), static_cast<int>(text.size()));
        input->submit();
        // The submission reaches the panel through the input's and the panel's deferred actions.
        for (int i = 0; i < 4; ++i) tick();
    }
    std::size_t logged(const std::string& head) const {
        std::size_t n = 0;
        for (const std::string& line : server.lines())
            if (line.rfind(head, 0) == 0) ++n;
        return n;
    }
    /// "cmd" lines of the double (what went to and fro, without the downloads).
    std::vector<std::string> commandLines() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd ", 0) == 0) out.push_back(line);
        return out;
    }
    std::size_t chatStores() const {
        std::size_t n = 0;
        for (const std::string& line : commandLines())
            if (line.rfind("cmd storeCustomData", 0) == 0 && line.find(" ok") != std::string::npos &&
                line.find("key chat") != std::string::npos)
                ++n;
        return n;
    }
    /// Ticks the client until the peer was sent a chat line with the text; that line.
    std::optional<core::Amf> heardBy(PeerPlayer& peer, const std::string& text) {
        std::optional<core::Amf> line;
        ticksUntil(
            [&] {
                peer.poll();
                line = peer.waitFor("chatMessage", 0ms, [&](const core::Amf& e) { return saidBy(e, text); });
                return line.has_value();
            },
            std::chrono::seconds(10));
        return line;
    }
    static bool saidBy(const core::Amf& e, const std::string& text) { return e.get("msg").toString() == text; }

    /// The words of the labels under the node, in order.
    static std::string captionOf(const cocos2d::CCNode& node) {
        std::string out;
        std::function<void(const cocos2d::CCNode&)> walk = [&](const cocos2d::CCNode& n) {
            for (const auto& child : n.getChildren()) {
                if (const auto* label = dynamic_cast<const GUILabel*>(child.get()))
                    out += (out.empty() ? "" : " ") + label->getStoredText();
                walk(*child);
            }
        };
        walk(node);
        return out;
    }
    /// Clicks the header button of the list with the caption; false when it has none.
    static bool clickHeader(const GUIChatUsersList& list, const std::string& caption) {
        for (const auto& child : list.getHeader()->getChildren())
            if (auto button = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(child))
                if (captionOf(*button) == caption && button->getAction()) {
                    button->getAction()();
                    return true;
                }
        return false;
    }
    /// Presses the button of the caption inside the widget.
    static bool press(const cocos2d::CCNode& node, const std::string& caption) {
        for (const auto& child : node.getChildren()) {
            auto* button = dynamic_cast<Gui::Button::ClickableTilesetButton*>(child.get());
            if (button && button->getAction() && captionOf(*button) == caption) {
                button->getAction()();
                return true;
            }
            if (press(*child, caption)) return true;
        }
        return false;
    }
    /// Types the nick into the open name window and presses "Пригласить".
    static bool enterName(const std::string& nick) {
        auto window = World::getInstance()->getMainGUI()->getEditTextWindow();
        if (!window || !window->isOpen() || !window->getInput()) return false;
        window->getInput()->setText(nick);
        return press(*window, "Пригласить");
    }
    /// Confirms the open message window with "Да".
    static bool confirm() {
        auto window = World::getInstance()->getMainGUI()->getMessageWindow();
        return window && window->isOpen() && press(*window, "Да");
    }
};

TEST_F(ChatRoomsEndToEnd, TwoPeersHearTheLocationAPrivateLineReachesOneAndTabsComeBack) {
    PeerPlayer a(server), b(server);
    ASSERT_TRUE(a.signUp("rooms-a@example.org", "Соседка")) << a.lastError().dump();
    ASSERT_TRUE(b.signUp("rooms-b@example.org", "Дальний", 2)) << b.lastError().dump();
    enterAsNewPlayer(kEmail, kPassword, kNick);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(openChat());
    ASSERT_TRUE(a.enter());
    ASSERT_TRUE(b.enter());
    ASSERT_TRUE(b.walk(1));  // to the next location
    UserVO* user = World::getInstance()->getUserVO();
    const int uid = user->getId();

    // 1. A new player's strip: the common and trade tabs and the plus tab; nothing stored.
    ASSERT_TRUE(chatPanel());
    EXPECT_EQ(captions(), (std::vector<std::string>{"Основной", "Торговый", "+"}));
    EXPECT_TRUE(user->getChatSettings().isUndefined() || user->getChatSettings().isEmpty());
    EXPECT_EQ(chatStores(), 0u);

    // 2. A's line of the location shows in "Основной"; B, elsewhere, hears nothing.
    auto said = a.sendChat("Добрый вечер", kAreaChannel);
    ASSERT_TRUE(said && said->get("status").toBool()) << (said ? said->dump() : "");
    ASSERT_TRUE(ticksUntil([&] { return shows("Добрый вечер"); }, std::chrono::seconds(20)));
    const auto heardLine = shownLine("Добрый вечер");
    EXPECT_EQ(heardLine->getFrom(), "Соседка");
    EXPECT_EQ(heardLine->getChannel(), kAreaChannel);

    // 3. The player's own line with Enter: A hears it on the location channel with the nick.
    typeAndEnter("Привет всем");
    const auto toA = heardBy(a, "Привет всем");
    ASSERT_TRUE(toA) << testing::PrintToString(commandLines()) << chatPanel()->getInput()->getText();
    EXPECT_EQ(toA->get("channel").toInt(), kAreaChannel);
    EXPECT_EQ(toA->get("from").toString(), kNick);
    EXPECT_TRUE(chatPanel()->getInput()->getText().empty());

    // 4. A private line to B: B alone receives it; the player's copy has a red time.
    typeAndEnter("#Дальний тайна");
    const auto toB = heardBy(b, "тайна");
    ASSERT_TRUE(toB) << testing::PrintToString(commandLines());
    EXPECT_EQ(toB->get("channel").toInt(), kPrivateChannel);
    EXPECT_EQ(toB->get("from").toString(), kNick);
    ASSERT_TRUE(ticksUntil([&] { return shows("тайна"); }, std::chrono::seconds(20)));
    const cocos2d::ccColor3B red = Gui::getNamedColor("red");
    const cocos2d::ccColor3B time = GUIChatTimeLabel::colourOf(*shownLine("тайна"));
    EXPECT_EQ(time.r, red.r);
    EXPECT_EQ(time.g, red.g);
    EXPECT_EQ(time.b, red.b);
    a.poll(200ms);
    b.poll(200ms);
    for (const auto& e : a.events("chatMessage")) EXPECT_NE(e.get("msg").toString(), "тайна");
    for (const auto& e : b.events("chatMessage")) {
        EXPECT_NE(e.get("msg").toString(), "Привет всем");
        EXPECT_NE(e.get("msg").toString(), "Добрый вечер");
    }

    // 5. Four Enters at once: the double receives three lines, the client shows the flood line.
    // The two sends above are within the window too, so it is left to pass first.
    for (int i = 0; i < 10 && !chatPanel()->getRecentSends().empty(); ++i) chatPanel()->update(1.f);
    ASSERT_TRUE(chatPanel()->getRecentSends().empty());
    const std::size_t linesBefore = logged("cmd sendChatMessage");
    for (int i = 1; i <= 4; ++i) typeAndEnter("строка " + std::to_string(i));
    EXPECT_TRUE(ticksUntil([&] { return shows("строка 3"); }, std::chrono::seconds(20)));
    // The three lines are at the double; the ticks after leave a fourth the time to show up.
    EXPECT_TRUE(ticksUntil([&] { return logged("cmd sendChatMessage") - linesBefore >= 3; }))
        << testing::PrintToString(commandLines());
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_EQ(logged("cmd sendChatMessage") - linesBefore, 3u);
    EXPECT_TRUE(shows("Вы пытаетесь отправлять сообщения слишком часто."));
    EXPECT_EQ(chatPanel()->getInput()->getText(), "строка 4");

    // 6. A tab from the plus tab is stored under "chat"; after a new sign-in the tabs come back.
    auto panel = chatPanel();
    std::shared_ptr<GUIChatChannelTab> plus;
    for (const auto& tab : panel->getChannelTabPanel().getTabs())
        if (tab->getTag() == GUIChatPanel::kPlusTabTag) plus = tab;
    ASSERT_TRUE(plus);
    const std::size_t stores = chatStores();
    panel->createNewTab();
    ASSERT_TRUE(ticksUntil([&] { return chatStores() > stores; }, std::chrono::seconds(20)))
        << testing::PrintToString(commandLines());
    const std::vector<std::string> before = tabIds();
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(before[2].rfind("chatTab#", 0), 0u);
    EXPECT_NE(before[2], "chatTab#trade");
    EXPECT_EQ(before[3], "+");

    signInAgain(kEmail, kPassword, uid);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(framesUntil([&] { return chatPanel() && tabIds().size() == before.size(); }));
    EXPECT_EQ(tabIds(), before);
    EXPECT_TRUE(tabTitled("Новая вкладка"));

    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines()) {
        EXPECT_EQ(line.find("fault"), std::string::npos) << line;
        if (line.rfind("cmd ", 0) == 0) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
    }
}

TEST_F(ChatRoomsEndToEnd, TheNearbyListFollowsThePlayersOfTheLocation) {
    PeerPlayer a(server), b(server);
    ASSERT_TRUE(a.signUp("near-a@example.org", "Соседка"));
    ASSERT_TRUE(b.signUp("near-b@example.org", "Прохожий", 2));
    enterAsNewPlayer("near@example.org", kPassword, kNick);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(openChat());
    auto nearby = chatPanel()->findUsersList(GUIChatUsersList::kKindNearby);
    ASSERT_TRUE(nearby);
    auto held = [&] {
        std::set<std::string> out;
        for (const BaseUser& u : nearby->getUsers()) out.insert(u.m_fields.getString(2));
        return out;
    };
    // The player alone, then A comes: both are listed with their count.
    ASSERT_TRUE(ticksUntil([&] { return held() == std::set<std::string>{kNick}; })) << testing::PrintToString(held());
    ASSERT_TRUE(a.enter());
    ASSERT_TRUE(ticksUntil([&] { return held().size() == 2; })) << testing::PrintToString(held());
    EXPECT_EQ(held(), (std::set<std::string>{kNick, "Соседка"}));
    EXPECT_EQ(nearby->countText(), "Всего: 2");
    // B comes and walks away; A leaves the game.
    ASSERT_TRUE(b.enter());
    ASSERT_TRUE(ticksUntil([&] { return held().size() == 3; }));
    ASSERT_TRUE(b.walk(1));
    ASSERT_TRUE(ticksUntil([&] { return held().size() == 2; }));
    EXPECT_FALSE(held().count("Прохожий"));
    a.disconnect();
    ASSERT_TRUE(ticksUntil([&] { return held().size() == 1; }));
    EXPECT_EQ(nearby->countText(), "Всего: 1");
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

TEST_F(ChatRoomsEndToEnd, TheMenuOfANearbyPlayerIgnoresAndTheGroupListCreatesAParty) {
    PeerPlayer a(server);
    ASSERT_TRUE(a.signUp("menu-a@example.org", "Соседка"));
    enterAsNewPlayer("menu@example.org", kPassword, kNick);
    if (HasFatalFailure()) return;
    // The nearby list takes those who come after its full list only while the chat is shown.
    ASSERT_TRUE(openChat());
    ASSERT_TRUE(a.enter());
    auto nearby = chatPanel()->findUsersList(GUIChatUsersList::kKindNearby);
    ASSERT_TRUE(nearby);
    ASSERT_TRUE(ticksUntil([&] { return nearby->hasUser("Соседка"); }));

    // The menu on A asks the double for A's record and shows the rows from the highest id.
    auto menu = GUIUserMenu::create("Соседка", 0, nearby.get());
    const int seq = menu->getPendingSeq();
    ASSERT_GT(seq, 0);
    PopupRequest request(Gui::kPopupUserMenu, menu, nearby);
    request.showLoading = true;
    World::getInstance()->getMainGUI()->showPopup(request);
    EXPECT_TRUE(answered("getUserPubData", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(ticksUntil([&] { return menu->getPanel()->isVisible(); }));
    // The list stacks its items upward: the first row added, the top one, is its last child.
    const int rows = menu->getList()->getItemCount();
    ASSERT_GT(rows, 0);
    EXPECT_EQ(menu->getList()->getItemAt(rows - 1)->getEventId(), 153);
    EXPECT_EQ(menu->getList()->getItemAt(0)->getEventId(), 121);
    // "Игнорировать" stores the ignore list at the double.
    const int store = getNextCommandSeq();
    menu->onWidgetEvent(nullptr, 153, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(answered("storeCustomData", store, true)) << testing::PrintToString(server.lines());
    EXPECT_TRUE(World::getInstance()->getUserVO()->isIgnored("Соседка"));

    // "Создать группу": the double makes the player the leader of a new party.
    auto party = chatPanel()->findUsersList(GUIChatUsersList::kKindParty);
    ASSERT_TRUE(party);
    std::shared_ptr<Gui::Button::ClickableTilesetButton> create;
    for (const auto& child : party->getHeader()->getChildren())
        if (auto button = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(child)) create = button;
    ASSERT_TRUE(create);
    const int request2 = getNextCommandSeq();
    create->getAction()();
    EXPECT_TRUE(answered("sendPartyRequest", request2, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(ticksUntil([&] { return party->hasUser(kNick); })) << testing::PrintToString(server.lines());
    EXPECT_TRUE(World::getInstance()->getUserVO()->isPartyLeader());
    // The chat panel adds the party's tab and shows it.
    ASSERT_TRUE(ticksUntil([&] { return tabTitled("Групповой") != nullptr; })) << testing::PrintToString(captions());
    EXPECT_EQ(chatPanel()->getChannelTabPanel().getSelectedTab(), tabTitled("Групповой"));
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

TEST_F(ChatRoomsEndToEnd, APartyInvitesChatsAndLeavesAndFriendsComeAndGo) {
    PeerPlayer a(server), b(server);
    ASSERT_TRUE(a.signUp("party-a@example.org", "Соседка"));
    ASSERT_TRUE(b.signUp("party-b@example.org", "Прохожий", 2));
    enterAsNewPlayer("party@example.org", kPassword, kNick);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(openChat());
    ASSERT_TRUE(a.enter());
    ASSERT_TRUE(b.enter());
    UserVO* user = World::getInstance()->getUserVO();
    auto party = chatPanel()->findUsersList(GUIChatUsersList::kKindParty);
    auto friends = chatPanel()->findUsersList(GUIChatUsersList::kKindFriends);
    ASSERT_TRUE(party && friends);
    ASSERT_TRUE(clickHeader(*party, "Создать группу"));
    ASSERT_TRUE(ticksUntil([&] { return party->hasUser(kNick) && tabTitled("Групповой"); }));

    // "Пригласить" with A's nick: A is asked and accepts on the wire; the list shows A online.
    ASSERT_TRUE(clickHeader(*party, "Пригласить")) << captionOf(*party->getHeader());
    ASSERT_TRUE(enterName("Соседка"));
    std::optional<core::Amf> asked;
    ASSERT_TRUE(ticksUntil([&] {
        a.poll();
        asked = a.waitFor("partyRequest", 0ms);
        return asked.has_value();
    })) << testing::PrintToString(commandLines());
    EXPECT_EQ(asked->get("nick").toString(), kNick);
    core::Amf accept(core::AmfKind::Array);
    accept["partyId"] = asked->get("id");
    const auto accepted = a.call("acceptPartyRequest", accept);
    ASSERT_TRUE(accepted && accepted->get("status").toBool()) << (accepted ? accepted->dump() : "");
    ASSERT_TRUE(ticksUntil([&] { return party->hasUser("Соседка"); })) << testing::PrintToString(server.lines());
    for (const BaseUser& member : party->getUsers())
        if (member.m_fields.getString(2) == "Соседка") EXPECT_TRUE(member.m_fields.getBool(16));

    // A line written in "Групповой" reaches A, not B standing in the same location.
    auto groupTab = tabTitled("Групповой");
    chatPanel()->getChannelTabPanel().selectTab(groupTab);
    chatPanel()->showTab(groupTab);
    typeAndEnter("сбор у ворот");
    const auto toA = heardBy(a, "сбор у ворот");
    ASSERT_TRUE(toA) << testing::PrintToString(commandLines());
    b.poll(300ms);
    for (const auto& e : b.events("chatMessage")) EXPECT_NE(e.get("msg").toString(), "сбор у ворот");

    // "Выход" confirmed: the lead passes to A, the list empties, the tab goes and the tabs are
    // stored without it.
    const std::size_t stores = chatStores();
    ASSERT_TRUE(clickHeader(*party, "Выход")) << captionOf(*party->getHeader());
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(ticksUntil([&] {
        a.poll();
        return a.waitFor("partyLeaderChanged", 0ms).has_value();
    })) << testing::PrintToString(commandLines());
    EXPECT_EQ(a.waitFor("partyLeaderChanged", 0ms)->get("nick").toString(), "Соседка");
    ASSERT_TRUE(ticksUntil([&] { return party->getUsers().empty() && !tabTitled("Групповой"); }))
        << testing::PrintToString(captions());
    EXPECT_FALSE(user->isInParty());
    ASSERT_TRUE(ticksUntil([&] { return chatStores() > stores; })) << testing::PrintToString(commandLines());
    EXPECT_EQ(user->getChatSettings().dump().find("chatTab#party"), std::string::npos) << user->getChatSettings().dump();

    // "Пригласить" in "Друзья" with B's nick; B accepts: the list shows B. "Очистить" confirmed
    // empties it at the double and on screen.
    ASSERT_TRUE(clickHeader(*friends, "Пригласить"));
    ASSERT_TRUE(enterName("Прохожий"));
    ASSERT_TRUE(ticksUntil([&] {
        b.poll();
        return b.waitFor("friendRequest", 0ms).has_value();
    })) << testing::PrintToString(commandLines());
    core::Amf befriend(core::AmfKind::Array);
    befriend["nick"] = kNick;
    const auto friendsNow = b.call("acceptFriendRequest", befriend);
    ASSERT_TRUE(friendsNow && friendsNow->get("status").toBool()) << (friendsNow ? friendsNow->dump() : "");
    ASSERT_TRUE(ticksUntil([&] { return friends->hasUser("Прохожий"); })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(clickHeader(*friends, "Очистить"));
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(ticksUntil([&] { return logged("cmd removeAllFriends") > 0 && friends->getUsers().empty(); }))
        << testing::PrintToString(commandLines());
    EXPECT_TRUE(user->getFriends().empty());

    for (int i = 0; i < 10; ++i) tick();
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines())
        if (line.rfind("cmd ", 0) == 0) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
}

}  // namespace
}  // namespace chat_rooms_e2e
}  // namespace qm::test
