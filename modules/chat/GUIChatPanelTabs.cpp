// The chat panel's tabs: the saved tabs, the built-in ones, the plus tab, the fight tab and the
// channel buttons of the shown tab.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIPopupManager.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/ChatChannels.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "protocol/events/WorldEvents.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace chatpaneltabs {

constexpr PropertyBag::Field kChannelChannel = 1;
constexpr PropertyBag::Field kChannelBit = 2;
constexpr PropertyBag::Field kChannelHideInSettings = 6;
constexpr PropertyBag::Field kChannelLangDepend = 8;
constexpr PropertyBag::Field kMsgTypeCode = 0;

// This id has no "chatTab#" prefix, so the fight tab is found by the bare word, unlike the tabs
// from builtInTab.
constexpr const char* kTeamTabId = "team";

World* stripWorld() { return World::getInstance(); }
UserVO* stripPlayer() { return stripWorld() ? stripWorld()->getUserVO() : nullptr; }

// Gives 0 when there is no world, the value applyTabChannels treats as no channel.
int stripChannelOf(const std::string& name) { return stripWorld() ? stripWorld()->getEnumValue("chatChannel", name) : 0; }

// An unknown channel gives 0, which changes nothing when it is OR-ed into a tab's mask.
int stripBitOf(const std::string& name) {
    const ChatChannel* record = stripWorld() ? stripWorld()->findChatChannel(name) : nullptr;
    return record ? record->m_fields.getInt(kChannelBit) : 0;
}

// True when the mask holds all the bits of the first argument. Bit 4 is inside mask 6 (4 & 6 = 4)
// but not inside mask 3 (4 & 3 = 0). A bit value of 0 is inside every mask.
bool stripInsideMask(int bit, int mask) { return (bit & mask) == bit; }

// The name makes the tab's id. The channel's name is the same except for the two tabs that
// channelNameOf translates.
struct BuiltInTab {
    const char* name;   // "chatTab#" + name; also the channel's name
    const char* title;
};
constexpr BuiltInTab kBuiltInTabs[] = {{"common", "Основной"},        {"trade", "Торговый"},
                                       {"partysearch", "Поиск группы"}, {"clan", "Клановый"},
                                       {"party", "Групповой"},        {"raid", "Рейд"}};

/// The channel a built-in tab shows.
std::string channelNameOf(const std::string& tab) {
    if (tab == "common") return "area";
    if (tab == "partysearch") return "partySearch";
    return tab;
}

// The private channel is added to every built-in tab's mask, so with bits 1 for "area" and 8 for
// "user" the common tab gets 9. The name must be one from the table, or the title stays empty.
ChatTabData builtInTab(const std::string& name, bool showUnread) {
    std::string title;
    for (const BuiltInTab& tab : kBuiltInTabs)
        if (name == tab.name) title = tab.title;
    return ChatTabData("chatTab#" + name, Utils::localizeText(title), stripBitOf(channelNameOf(name)) | stripBitOf("user"),
                       {"log"}, {}, false, showUnread);
}

}  // namespace chatpaneltabs


// ---- strip helpers ---------------------------------------------------------------------------------

std::shared_ptr<GUIChatChannelTab> GUIChatPanel::findPlusTab() const {
    // The plus tab sits in the same row as the real tabs and is told apart only by its tag, so
    // code that walks the row has to skip it.
    if (!m_channelTabs) return nullptr;
    for (const auto& tab : m_channelTabs->getTabs())
        if (tab->getTag() == kPlusTabTag) return tab;
    return nullptr;
}

// The raw count includes the plus tab when it is there. With two real tabs and the plus, the
// result is 3 with it and 2 without.
int GUIChatPanel::countTabs(bool withPlus) const {
    if (!m_channelTabs) return 0;
    int count = m_channelTabs->getTabCount();
    if (!withPlus && findPlusTab()) --count;
    return count;
}

void GUIChatPanel::removePlusTab() {
    if (auto plus = findPlusTab()) m_channelTabs->removeChatTab(plus);
}

// The tab row must exist; callers check it first. Calling this twice is harmless, because an
// existing plus tab ends it. At kMaxTabs real tabs the plus is left out, so the player is offered
// no further tab.
void GUIChatPanel::addPlusTabIfRoom() {
    if (findPlusTab() || countTabs(false) >= kMaxTabs) return;
    ChatTabData plus;
    m_channelTabs->addChatTab(plus, true);
}

std::shared_ptr<GUIChatChannelTab> GUIChatPanel::appendTab(ChatTabData data) {
    // The plus tab is taken out and added again after the new tab, so that it is the last one
    // added. If the new tab fills the row, it does not come back.
    removePlusTab();
    auto tab = m_channelTabs->addChatTab(data, false);
    addPlusTabIfRoom();
    return tab;
}

// ---- loading and the built-in tabs ------------------------------------------------------------

void GUIChatPanel::loadTabs() {
    MainScreen::WindowCallRecorder::record("GUIChatPanel", "loadTabs");
    const UserVO* user = chatpaneltabs::stripPlayer();
    if (!user || !m_channelTabs) return;
    const core::Amf& settings = user->getChatSettings();
    // Without saved tabs the present row is left untouched, because nothing has been removed yet.
    if (!settings.hasKey("tabs")) return;
    const core::Amf tabs = settings.get("tabs");
    if (!tabs.isArray() || tabs.members().size() == 0) return;

    for (const auto& tab : m_channelTabs->getTabs()) m_channelTabs->removeChatTab(tab);
    // Forgets the shown tab. Otherwise a new tab that carries the old tag would look already shown
    // to showTab, and its messages would not be loaded.
    m_shownTabTag = -1;
    // The map sorts the tabs by their saved order. Orders are expected to be distinct, since each
    // one holds a single id. Tabs whose mask offers nothing to this player are left out.
    std::map<int, std::string> byOrder;
    for (const auto& member : tabs.members())
        if (isTabMaskAvailable(member.second.get("mask").toInt()))
            byOrder[member.second.get("order").toInt()] = member.second.get("id").toString();
    std::shared_ptr<GUIChatChannelTab> toSelect;
    for (const auto& entry : byOrder) {
        // The tab is fetched by its id, so the saved collection must use each tab's id as its key.
        const core::Amf& saved = tabs.get(entry.second);
        std::vector<std::string> sysOff;
        const core::Amf& list = saved.get("sysOff");
        for (int i = 0; i < list.size(); ++i) sysOff.push_back(list.get(i).toString());
        ChatTabData data(saved.get("id").toString(), saved.get("title").toString(), saved.get("mask").toInt(),
                         sysOff, {}, false, saved.get("showUnread").toBool());
        auto tab = m_channelTabs->addChatTab(data, false);
        // The first tab in the saved order is selected, unless the fight tab replaces it below.
        if (!toSelect) toSelect = tab;
    }
    // During a fight the fight tab is added as well. The call returns it only if the player's
    // setting wants it selected, so a null result keeps the earlier choice.
    if (FightModel::getInstance()->isInProgress())
        if (auto team = ensureTeamTab(false)) toSelect = team;
    // Reached with an empty row when no saved tab was available. The defaults select their own tab
    // and add the plus, so the next call then changes nothing and toSelect stays null.
    if (countTabs(true) == 0) addDefaultTabs();
    addPlusTabIfRoom();
    if (toSelect) {
        m_channelTabs->selectTab(toSelect);
        showTab(toSelect);
    }
}

// Adds the built-in tabs that suit the player's level, clan and group, and shows the common one.
// The result is not saved.
void GUIChatPanel::addDefaultTabs() {
    const UserVO* user = chatpaneltabs::stripPlayer();
    if (!user || !m_channelTabs) return;
    const std::pair<const char*, bool> defaults[] = {
        {"common", true},          {"trade", user->isTradeLevel(false)}, {"partysearch", user->isPartyLevel(false)},
        {"clan", user->hasClan()}, {"party", user->isInParty()},        {"raid", user->isInRaid()}};
    std::shared_ptr<GUIChatChannelTab> common;
    for (const auto& entry : defaults) {
        if (!entry.second) continue;
        const std::string name = entry.first;
        // Only the clan, party and raid tabs start with showUnread on.
        const bool showUnread = name == "clan" || name == "party" || name == "raid";
        ChatTabData data = chatpaneltabs::builtInTab(name, showUnread);
        auto tab = m_channelTabs->addChatTab(data, false);
        if (name == "common") common = tab;
    }
    addPlusTabIfRoom();
    if (common) {
        m_channelTabs->selectTab(common);
        showTab(common);
    }
}

// Adds or removes the tab of a group the player has joined or left. Showing a tab that already
// exists does nothing, so the player's present tab is not switched.
void GUIChatPanel::setGroupTab(const std::string& name, bool show) {
    if (!m_channelTabs) return;
    const std::string id = "chatTab#" + name;
    if (show) {
        if (m_channelTabs->findTabById(id)) return;
        auto tab = appendTab(chatpaneltabs::builtInTab(name, true));
        m_channelTabs->selectTab(tab);
        showTab(tab);
        saveTabs();
        return;
    }
    // The default channels are refreshed even when the tab itself is not in the row.
    m_channelTabs->updateDefaultChannels();
    if (auto tab = m_channelTabs->findTabById(id)) removeTab(tab);
}

void GUIChatPanel::addTradeAndPartySearchTabs() {
    MainScreen::WindowCallRecorder::record("GUIChatPanel", "addTradeAndPartySearchTabs");
    const UserVO* user = chatpaneltabs::stripPlayer();
    if (!user || !m_channelTabs) return;
    // The two checks are independent. When both pass, both tabs are added and saved, and the party
    // search tab, handled last, is the one left shown.
    if (user->isTradeLevel(true)) {
        auto tab = appendTab(chatpaneltabs::builtInTab("trade", true));
        m_channelTabs->selectTab(tab);
        showTab(tab);
        saveTabs();
    }
    if (user->isPartyLevel(true)) {
        auto tab = appendTab(chatpaneltabs::builtInTab("partysearch", true));
        m_channelTabs->selectTab(tab);
        showTab(tab);
        saveTabs();
    }
}

// Adds the fight tab once. Null means that it already exists or, with allowSelect false, that the
// player does not want it selected. With allowSelect true the new tab is always returned, and
// selection happens here.
std::shared_ptr<GUIChatChannelTab> GUIChatPanel::ensureTeamTab(bool allowSelect) {
    if (!m_channelTabs || m_channelTabs->findTabById(chatpaneltabs::kTeamTabId)) return nullptr;
    std::vector<std::string> sysOff;
    if (chatpaneltabs::stripWorld())
        for (const auto& entry : chatpaneltabs::stripWorld()->getMsgTypes()) {
            const std::string& code = entry.second.m_fields.getString(chatpaneltabs::kMsgTypeCode);
            // Everything goes into the list except the three kinds that belong in the fight tab.
            if (code != "fight" && code != "break" && code != "important") sysOff.push_back(code);
        }
    ChatTabData data(chatpaneltabs::kTeamTabId, Utils::localizeText("Текущий бой"), chatpaneltabs::stripBitOf("fightTeam") | chatpaneltabs::stripBitOf("user"), sysOff, {},
                     true, true);
    auto intro = std::make_shared<ChatMessage>();
    intro->setMsg(Utils::localizeText(
        "Вкладка текущего боя. Здесь вы можете общаться с другими воинами, которые сражаются на вашей стороне, а "
        "также получать сообщения о ходе боя и его результатах."));
    intro->setMsgTime(getServerTime());
    intro->setSystem("SYSTEM");
    intro->setChannel(chatpaneltabs::stripChannelOf("fightTeam"));
    // The introduction goes out as a chat message event on the "fightTeam" channel, whose bit is
    // in this tab's mask.
    Model::getInstance()->post(BusEvent::kChatMessage, {{"chatMessage", intro}});
    auto tab = m_channelTabs->addChatTab(data, false);
    // Automatic selection is on by default: it is off only when the player has the setting stored
    // as false.
    const bool autoSelect = [] {
        const UserVO* user = chatpaneltabs::stripPlayer();
        if (!user || !user->getGlobalSettings().hasKey("autoSelectTeamTab")) return true;
        return user->getGlobalSettings().get("autoSelectTeamTab").toBool();
    }();
    // The tab was added directly, so the plus is taken out and added again behind it. With
    // allowSelect false that is left to loadTabs, which adds the plus at its end.
    if (allowSelect) {
        removePlusTab();
        addPlusTabIfRoom();
        if (autoSelect) {
            m_channelTabs->selectTab(tab);
            showTab(tab);
        }
        return tab;
    }
    return autoSelect ? tab : nullptr;
}

void GUIChatPanel::removeTab(const std::shared_ptr<GUIChatChannelTab>& tab) {
    if (!tab || !m_channelTabs) return;
    // The tag is read first, to tell after the removal whether the shown tab was the one removed.
    const int tag = tab->getTag();
    m_channelTabs->removeChatTab(tab);
    // Removing a tab from a full row makes room for the plus again.
    addPlusTabIfRoom();
    if (tag == m_shownTabTag) {
        for (const auto& first : m_channelTabs->getTabs()) {
            // The plus tab is only a button for adding tabs and must not become the shown one.
            if (first->getTag() == kPlusTabTag) continue;
            m_channelTabs->selectTab(first);
            showTab(first);
            break;
        }
    }
    saveTabs();
    m_channelTabs->updateLayout();
    Gui::closePopups(Gui::kPopupChatA);
}

void GUIChatPanel::saveTabs() {
    if (!m_channelTabs) return;
    m_channelTabs->saveTabs();
    // A saved change may have altered the current tab's channels, so the channel buttons and the
    // input are brought in line with it.
    if (auto tab = currentChatTab()) applyTabChannels(tab);
}

// ---- showing a tab -------------------------------------------------------------------------------

void GUIChatPanel::showTab(const std::shared_ptr<GUIChatChannelTab>& tab) {
    if (!tab) return;
    // The message list is refilled only when another tab is shown. Showing the same one again
    // keeps the scroll position but still refreshes the highlight and channel buttons.
    if (tab->getTag() != m_shownTabTag) {
        m_shownTabTag = tab->getTag();
        // The tabs share one message list, so the previous tab's lines are cleared before this
        // tab's are added.
        if (m_messageList) m_messageList->clear();
        tab->showMessages();
        if (m_messageList) {
            m_messageList->relayout();
            m_messageList->scrollTo(0);
        }
    }
    m_channelTabs->highlightTab(tab, false);
    applyTabChannels(tab);
}

// Fits the input row to a tab: the language flag, the channel buttons and the width left for
// typing. Each channel has a pair of buttons, the second shown for the channel the tab sends to
// and the first for the others.
void GUIChatPanel::applyTabChannels(const std::shared_ptr<GUIChatChannelTab>& tab) {
    if (!tab) return;
    // All buttons are hidden first, so none from the previous tab remains for a channel this one
    // lacks.
    for (const auto& entry : m_channelIconButtons) {
        entry.second.first->setVisible(false);
        entry.second.second->setVisible(false);
    }
    const int channel = tab->getSendChannel();
    World* w = chatpaneltabs::stripWorld();
    const ChatChannel* record =
        channel != 0 && w ? w->findChatChannel(w->getEnumName("chatChannel", channel)) : nullptr;
    if (m_input) {
        // The flag matters only for channels that depend on language. For the rest, and when there
        // is no send channel, flag 0 is shown.
        if (record && record->m_fields.getBool(chatpaneltabs::kChannelLangDepend)) {
            const std::string code = w->getSessionLanguage();
            // A language already chosen is kept. The session's language is used only while none is
            // set.
            if (m_chatLanguage != 0 || code.empty())
                showLanguageFlag(m_chatLanguage);
            else
                setChatLanguage(w->getEnumValue("langs", code));
            if (m_chatLanguage != 0) showLanguageFlag(m_chatLanguage);
        } else {
            showLanguageFlag(0);
        }
    }
    // If the tab has channels 2 and 5 and sends to 5, the first button of 2 and the second button
    // of 5 appear. Channels without buttons are skipped.
    for (int n : getTabChannels(tab->getData().getMask())) {
        auto it = m_channelIconButtons.find(n);
        if (it == m_channelIconButtons.end()) continue;
        (n == channel ? it->second.second : it->second.first)->setVisible(true);
    }
    // The layout is updated before the width is read below, because the visible buttons have just
    // changed.
    if (m_channelIcons) m_channelIcons->updateLayout();
    if (m_input) {
        const int iconsWidth = m_channelIcons ? m_channelIcons->getWidth() : 0;
        // The input takes what the buttons leave but never less than the minimum. With a scale of
        // 1 and a row of 400, buttons of 90 leave 304, while buttons of 320 would leave 74 and the
        // width becomes 100.
        m_input->setWidth(std::max(S(100.f), s_inputRowWidth - iconsWidth - S(6.f)));
        m_input->fitContent();
    }
    if (m_inputHolder) m_inputHolder->updateLayout();
}

// Returns channel numbers, not bits, for the channels in the mask that the player can use. The
// private channel is left out although built-in tabs carry its bit. Without a world the set is
// empty.
std::set<int> GUIChatPanel::getTabChannels(int mask) const {
    std::set<int> channels;
    World* w = chatpaneltabs::stripWorld();
    if (!w) return channels;
    const int privateChannel = chatpaneltabs::stripChannelOf("user");
    for (const auto& entry : w->getChatChannels()) {
        const PropertyBag& record = entry.second.m_fields;
        const int channel = record.getInt(chatpaneltabs::kChannelChannel);
        if (channel == privateChannel || record.getBool(chatpaneltabs::kChannelHideInSettings)) continue;
        if (!chatpaneltabs::stripInsideMask(record.getInt(chatpaneltabs::kChannelBit), mask) || !isChatChannelAvailable(entry.second)) continue;
        channels.insert(channel);
    }
    return channels;
}

// Tells whether a saved tab is worth restoring. It is when an ordinary channel in its mask is
// available, or when its mask holds no ordinary channel at all, as with a new tab. It is not when
// it has ordinary channels and none is available.
bool GUIChatPanel::isTabMaskAvailable(int mask) const {
    World* w = chatpaneltabs::stripWorld();
    if (!w) return false;
    const int privateChannel = chatpaneltabs::stripChannelOf("user");
    const int fightChannel = chatpaneltabs::stripChannelOf("fightTeam");
    const int records = static_cast<int>(w->getChatChannels().size());
    // Counts ordinary channels outside the mask; the private and fight records are the 2
    // subtracted below. With 8 records, mask 0 misses all 6 ordinary ones, reaches 8 - 2 and
    // passes. If one unavailable channel is inside, the count stops at 5 and the result is false.
    int outside = 0;
    for (const auto& entry : w->getChatChannels()) {
        const PropertyBag& record = entry.second.m_fields;
        const int channel = record.getInt(chatpaneltabs::kChannelChannel);
        if (channel == privateChannel || channel == fightChannel) continue;
        if (chatpaneltabs::stripInsideMask(record.getInt(chatpaneltabs::kChannelBit), mask)) {
            if (isChatChannelAvailable(entry.second)) return true;
        } else if (++outside >= records - 2) {
            return true;
        }
    }
    return false;
}

// The fight and group tabs can always be deleted. Any other tab can go only while at least two
// ordinary ones exist, so one remains.
bool GUIChatPanel::canDeleteTab(const std::string& id) const {
    static const std::set<std::string> kGroupTabs{"team", "chatTab#clan", "chatTab#raid", "chatTab#party"};
    if (kGroupTabs.count(id)) return true;
    // With common, trade, clan and the plus, the count starts at 3 and the clan tab lowers it to
    // 2, so trade may be deleted. After that only 1 is left and common must stay.
    int ordinary = countTabs(false);
    for (const std::string& group : kGroupTabs)
        if (m_channelTabs && m_channelTabs->findTabById(group)) --ordinary;
    return ordinary >= 2;
}

void GUIChatPanel::createNewTab() {
    if (!m_channelTabs) return;
    removePlusTab();
    // The new tab starts with mask 0 and so has no channels until the player picks some.
    // isTabMaskAvailable accepts such a mask, so the tab is restored even if it is left like this.
    ChatTabData data(std::string(), Utils::localizeText("Новая вкладка"), 0, {}, {}, false, false);
    auto tab = m_channelTabs->addChatTab(data, false);
    addPlusTabIfRoom();
    m_channelTabs->selectTab(tab);
    showTab(tab);
    // Every add but the defaults and the fight tab is stored.
    saveTabs();
    // This must follow showTab and not precede it, because showTab sets the same highlight to
    // false.
    m_channelTabs->highlightTab(tab, true);
    const auto plus = findPlusTab();
    const std::string plusId = plus ? plus->getData().getId() : std::string();
    // The second argument is 0 when deletion is allowed and 1 when it is not, as for the only
    // ordinary tab.
    tab->openSettings(0, canDeleteTab(plusId) ? 0 : 1);
}
