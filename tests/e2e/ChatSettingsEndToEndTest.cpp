// The chat's settings popups on the signed-in main screen against the development server: the
// common tab renamed and given the trade channel, the nearby list's level range raised, both
// stored on the double and back after a new sign-in.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/GUILazySprite.h"
#include "gui/GUINumpad.h"
#include "gui/GUIPopupManager.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatSettingsFrame.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/chat/GUITabSettingsPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIFilterLevel.h"
#include "protocol/events/WorldEvents.h"
#include "tests/e2e/EndToEndFixture.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace chat_settings_e2e {
namespace {

// Drives one player through the popups by handing UI events straight to widget handlers, while a
// second player supplies chat lines and a second entry in the nearby list. Each edit is checked in
// stages: the save button is clicked, the double's log shows the store command, and the client's
// own data and widgets show the new value. The new sign-in then rebuilds the client, and the same
// values are read from the fresh user object and widgets. The steps share one session and build on
// each other, so their order matters.
constexpr const char* kEmail = "tabs@example.org";
constexpr const char* kPassword = "tabs-pass-7";
constexpr const char* kNick = "Летописец";
constexpr int kTradeChannel = 3;

// The static helpers look the screen up through World on each call and keep no pointer, so the
// same calls work before and after the new sign-in. gui() must already be non-null for the helpers
// built on it.
class ChatSettingsEndToEnd : public EndToEnd {
protected:
    static std::shared_ptr<MainGUI> gui() { return World::getInstance()->getMainGUI(); }
    static std::shared_ptr<GUIChatPanel> chatPanel() { return gui()->getChatPanel(); }
    static std::shared_ptr<GUIChatChannelTab> tabWithId(const std::string& id) {
        // Dereferences the chat panel unchecked, so a caller polling during sign-in has to test
        // chatPanel() first.
        return chatPanel()->getChannelTabPanel().findTabById(id);
    }
    /// The content of the open popup of the kind.
    template <class Content>
    static std::shared_ptr<Content> openPopup(Gui::PopupType kind) {
        for (const auto& child : gui()->getPopupManager()->getChildren()) {
            auto popup = std::dynamic_pointer_cast<Gui::Popup>(child);
            // Null comes back when no popup of the kind is open, and also when the first open one
            // holds content of another type.
            if (popup && popup->isOpen() && popup->getKind() == kind)
                return std::dynamic_pointer_cast<Content>(popup->getContent());
        }
        return nullptr;
    }
    static std::string caption(const GUIWidget& box) {
        const auto* frame = dynamic_cast<const GUIFrame*>(&box);
        // The caption is the frame's child at index 1. A box that is no frame, or whose child is
        // no text view, yields an empty string, which matches no channel name.
        auto text = frame ? std::dynamic_pointer_cast<GUIRichTextView>(frame->getChildAt(1)) : nullptr;
        return text ? text->getText() : std::string();
    }
    /// Presses the strip's selected tab again, as the tab strip reports it.
    static void pressSelectedTabAgain(const GUIChatChannelTab& tab) {
        auto panel = chatPanel();
        // The pressed tab is identified by its tag, carried in the second field of the event
        // point.
        panel->onWidgetEvent(panel->getChannelTabPanelWidget().get(), 0, GUITabPanel::kUiSelectedTabPressed,
                             UiEventPoint{0, static_cast<std::int16_t>(tab.getTag()), 0.f});
    }
    template <class Sender>
    static void click(GUIWidget& receiver, const std::shared_ptr<Sender>& sender, int id = 0) {
        // The handler is called directly, so no mouse position or hit test is involved; the
        // receiver gets only the sender and the id.
        receiver.onWidgetEvent(sender.get(), id, GUIWidget::kUiClicked, UiEventPoint{});
    }
    /// The double accepted a "storeCustomData" of the key after line `from`.
    bool storedOnTheDouble(const std::string& key, std::size_t from) {
        // `from` is the log's line count taken before the click. With 40 lines logged by then,
        // passing 40 keeps an earlier store of the same key from satisfying the wait.
        return ticksUntil([&] { return storedCustomData(key, from); });
    }
    /// The double's lines of the game's commands and events, for a failure's message.
    std::vector<std::string> gameLines() const {
        std::vector<std::string> out;
        // rfind with position 0 matches only at the start of the line, so a command that merely
        // mentions "http " further on is kept.
        for (const std::string& line : server.lines())
            if (line.rfind("http ", 0) != 0 && line.rfind("auth ", 0) != 0) out.push_back(line.substr(0, 160));
        return out;
    }
    static std::set<std::string> shownNearby() {
        std::set<std::string> out;
        auto list = chatPanel()->findUsersList(GUIChatUsersList::kKindNearby);
        // Field 2 is what the test compares with the nicknames. The set makes the comparison
        // independent of the list's order.
        for (const BaseUser& u : list->getUsers()) out.insert(u.m_fields.getString(2));
        return out;
    }
};

TEST_F(ChatSettingsEndToEnd, TabAndNearbyFiltersAreEditedStoredAndComeBackAfterANewSignIn) {
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("tabs-peer@example.org", "Торговка")) << peer.lastError().dump();
    enterAsNewPlayer(kEmail, kPassword, kNick);
    // A fatal assertion inside a helper returns from that helper only, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    // The peer comes once the location's list holds the player alone: its arrival is a change the
    // nearby list of the closed chat panel takes with a frame.
    ASSERT_TRUE(framesUntil([] {
        return chatPanel() && chatPanel()->findUsersList(GUIChatUsersList::kKindNearby)->getUsers().size() == 1;
    }));
    ASSERT_TRUE(peer.enter());
    UserVO* user = World::getInstance()->getUserVO();
    // The id is copied out as a plain number because it is needed for the new sign-in, which
    // replaces the object behind `user`.
    const int uid = user->getId();
    auto panel = chatPanel();
    ASSERT_TRUE(panel);

    // 1. Pressing the selected "Основной" again opens its settings.
    auto common = tabWithId("chatTab#common");
    ASSERT_TRUE(common);
    // The tab is selected first, so that the press that follows really concerns the selected tab.
    panel->onWidgetEvent(panel->getChannelTabPanelWidget().get(), 0, GUITabPanel::kUiTabSelected,
                         UiEventPoint{0, static_cast<std::int16_t>(common->getTag()), 0.f});
    pressSelectedTabAgain(*common);
    auto settings = openPopup<GUITabSettingsPanel>(Gui::kPopupChatA);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->getNameEdit()->getText(), "Основной");
    std::vector<std::string> channels;
    for (const auto& box : settings->getChannelBoxes()) channels.push_back(caption(*box));
    EXPECT_EQ(channels, (std::vector<std::string>{"Торговый", "Общий"})) << "from the highest id down";
    std::set<std::string> types;
    for (const auto& entry : settings->getMsgTypeCodes()) types.insert(entry.second);
    EXPECT_EQ(types, (std::set<std::string>{"private", "fight", "break"}));

    // 2. "Мой" with the trade channel: stored on the double; a peer's trade line shows in the tab.
    std::size_t from = server.lines().size();
    settings->getNameEdit()->setText("Мой");
    // The box's own event id goes along with the click, and boxes with other captions stay
    // untouched.
    for (const auto& box : settings->getChannelBoxes())
        if (caption(*box) == "Торговый") click(*settings, box, box->getEventId());
    click(*settings, settings->getSaveButton());
    ASSERT_TRUE(storedOnTheDouble("chat", from)) << testing::PrintToString(server.lines());
    // Storing and closing are awaited separately: the log line alone does not show that the popup
    // has gone.
    ASSERT_TRUE(ticksUntil([] { return !openPopup<GUITabSettingsPanel>(Gui::kPopupChatA); }));
    EXPECT_EQ(common->getData().getTitle(), "Мой");
    // 2 | 4 | 1 is 7; the same value is expected from the stored settings after the new sign-in.
    EXPECT_EQ(common->getData().getMask(), 2 | 4 | 1);
    EXPECT_EQ(common->getTitleLabel()->getStoredText(), "Мой");
    auto said = peer.sendChat("Продаю щит", kTradeChannel);
    ASSERT_TRUE(said && said->get("status").toBool()) << (said ? said->dump() : "");
    EXPECT_TRUE(ticksUntil([&] {
        for (const auto& m : common->getMessages())
            if (m->getMsg() == "Продаю щит") return true;
        return false;
    }));

    // 3. The nearby list's filter: 0 to the level cap; the lower level raised to 2 hides the two
    // level-1 players.
    ASSERT_TRUE(ticksUntil([] { return shownNearby() == std::set<std::string>{kNick, "Торговка"}; }))
        << testing::PrintToString(shownNearby()) << " model " << World::getInstance()->getUserVO()->getChat().getUsers().size()
        << " pending " << chatPanel()->findUsersList(GUIChatUsersList::kKindNearby)->getPendingUsers().size()
        << " in fight " << gui()->isInFight() << " out of sight "
        << chatPanel()->findUsersList(GUIChatUsersList::kKindNearby)->isOutOfSight() << " panel out of sight "
        << chatPanel()->isOutOfSight() << " shown kind "
        << chatPanel()->getShownUsersListKind() << " " << testing::PrintToString(gameLines());
    // The settings click names no list, so the test first makes sure the nearby list is the one on
    // show.
    ASSERT_EQ(panel->getShownUsersListKind(), GUIChatUsersList::kKindNearby);
    click(*panel, panel->getSettingsButton());
    auto filters = openPopup<GUIChatSettingsFrame>(Gui::kPopupChatB);
    ASSERT_TRUE(filters);
    ASSERT_TRUE(filters->getLevelFilter());
    EXPECT_EQ(filters->getLevelFilter()->getMinLevel(), 0);
    EXPECT_EQ(filters->getLevelFilter()->getMaxLevel(), 10);
    EXPECT_FALSE(filters->getFirstCheckBox()->isChecked());
    auto level = filters->getLevelFilter();
    // The level is entered through the numpad: a click on the lower field opens it, then the digit
    // and the confirm key are pressed.
    level->onWidgetEvent(level->getLowerField().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    auto pad = gui()->getNumpad();
    ASSERT_TRUE(pad && pad->isOpen());
    pad->pressKey(2);
    pad->pressKey(kNumpadConfirm);
    tick();
    EXPECT_EQ(level->getMinLevel(), 2);
    // Taken anew, so that only log lines from this save count.
    from = server.lines().size();
    click(*filters, filters->getSaveButton());
    ASSERT_TRUE(storedOnTheDouble("playersTabsFilters", from)) << testing::PrintToString(server.lines());
    // Comparing the whole dump also catches an extra or missing key, and shows the upper level
    // still at 10.
    EXPECT_EQ(user->getPlayersTabsFilters().dump(),
              object({{"all", object({{"levelFrom", 2}, {"levelTo", 10}, {"injuredOnly", false}})}}).dump());
    auto nearby = panel->findUsersList(GUIChatUsersList::kKindNearby);
    // Both nicknames were awaited in the list before the filter changed, so a count of 0 here
    // comes from level 1 being below 2 and not from a list still empty.
    EXPECT_TRUE(ticksUntil([&] { return nearby->countText() == "Всего: 0"; })) << nearby->countText();
    EXPECT_TRUE(ticksUntil([] { return !openPopup<GUIChatSettingsFrame>(Gui::kPopupChatB); }));

    // 4. A new sign-in: the tab is called "Мой" and the nearby filter starts at 2.
    signInAgain(kEmail, kPassword, uid);
    if (HasFatalFailure()) return;
    // The panel is tested before the tab lookup that dereferences it. From here on widgets are
    // fetched again; of the values taken earlier only the id was carried over.
    ASSERT_TRUE(framesUntil([&] { return chatPanel() && tabWithId("chatTab#common"); }));
    user = World::getInstance()->getUserVO();  // the restart made a new one
    // Checks the settings held by the new user object first, then the tab widget, which tells a
    // lost value from one that was not applied.
    const core::Amf stored = user->getChatSettings().get("tabs").get("chatTab#common");
    EXPECT_EQ(stored.get("title").toString(), "Мой");
    EXPECT_EQ(stored.get("mask").toInt(), 2 | 4 | 1);
    EXPECT_EQ(tabWithId("chatTab#common")->getData().getTitle(), "Мой");
    EXPECT_EQ(user->getPlayersTabsFilters().get("all").get("levelFrom").toInt(), 2);
    click(*chatPanel(), chatPanel()->getSettingsButton());
    auto again = openPopup<GUIChatSettingsFrame>(Gui::kPopupChatB);
    ASSERT_TRUE(again && again->getLevelFilter());
    EXPECT_EQ(again->getLevelFilter()->getMinLevel(), 2);
    EXPECT_EQ(again->getLevelFilter()->getMaxLevel(), 10);
    auto list = chatPanel()->findUsersList(GUIChatUsersList::kKindNearby);
    // getUsers() still holds players the level filter hides, so one entry with a count of 0 is no
    // contradiction. Waiting for an entry keeps an unfilled list from passing the next check.
    ASSERT_TRUE(ticksUntil([&] { return list->getUsers().size() >= 1; }));
    EXPECT_EQ(list->countText(), "Всего: 0");

    // Ten more ticks give a late alert the chance to appear before the list is checked.
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines()) {
        // "fault" is looked for in every line of the log, " error" only in lines that start with
        // "cmd ".
        EXPECT_EQ(line.find("fault"), std::string::npos) << line;
        if (line.rfind("cmd ", 0) == 0) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace chat_settings_e2e
}  // namespace qm::test
