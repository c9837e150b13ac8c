#pragma once
// The tabs of the chat panel's tab strip. A chat channel tab filters the chat by its record
// (channels and hidden system lines), keeps the newest 99 messages routed to it, counts the
// unread ones while another tab is shown and carries the gear that opens its settings. The strip
// adds, finds, removes and stores the tabs (the custom data "chat"). Main thread only.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/chat/ChatTabData.h"

class ChatMessage;
class GUILabel;
class GUISprite;

/// One tab of the chat panel's tab strip; its id is the tab's tag, -1 for the tab that adds tabs.
class GUIChannelTab : public GUITab {
public:
    explicit GUIChannelTab(int id);
    ~GUIChannelTab() override;
    int getId() const { return getTag(); }
};

class GUIChatChannelTab : public GUIChannelTab {
public:
    static constexpr std::size_t kHistorySize = 99;

    GUIChatChannelTab();
    GUIChatChannelTab(int id, ChatTabData data);
    ~GUIChatChannelTab() override;

    /// The tab's own record.
    const ChatTabData& getData() const { return m_data; }
    /// Copies the record (nothing when it is the tab's own); the title shown and the default
    /// channel stay as they are.
    void setData(const ChatTabData& data);
    /// The channel the input line sends to from this tab; 0 while none is chosen.
    int getSendChannel() const { return m_sendChannel; }
    void setSendChannel(int channel) { m_sendChannel = channel; }

    /// Appends the message; the 100th drops the oldest. Counts it as unread when the record asks
    /// for it, nothing was dropped, it is neither a system line nor on channel 1 and the tab is
    /// not the shown one; the shown tab hands it to the panel's message lines.
    void addMessage(const std::shared_ptr<ChatMessage>& message);
    const std::deque<std::shared_ptr<ChatMessage>>& getMessages() const { return m_messages; }
    /// The tab becomes the shown one: no unread message, every kept one to the message lines.
    void showMessages();
    /// No unread message, no kept one; the panel's lines are emptied when this tab is shown.
    void clearMessages();
    /// The chat panel exists and shows this tab.
    bool isShown() const;

    /// The badge shows n when above 0 and hides otherwise; the same count changes nothing.
    void setUnreadCount(int n);
    int getUnreadCount() const { return m_unreadCount; }

    /// Nothing on the add-tab tab and on a temporary tab. showGear hides both gears, then shows
    /// the pressed or the normal one; hideGear hides both and clears the settings flag.
    void showGear(bool pressed);
    void hideGear();
    /// Set while the settings popup is open (the gear shown pressed).
    bool isSettingsShown() const { return m_settingsShown != 0; }
    /// Opens the settings popup of a tab that is not temporary, or closes it when open; a and b
    /// go to the settings panel unchanged.
    void openSettings(int a, int b);

    // The parts addChatTab builds: the content's children (gear, pressed gear, title; only the
    // title on a temporary tab; the plus on the add-tab tab) and the unread badge.
    std::shared_ptr<GUISprite> getGear() const;
    std::shared_ptr<GUISprite> getPressedGear() const;
    std::shared_ptr<GUILabel> getTitleLabel() const;
    const std::shared_ptr<GUIFrame>& getUnreadBadge() const { return m_unreadBadge; }
    const std::shared_ptr<GUILabel>& getUnreadLabel() const { return m_unreadLabel; }
    void setUnreadBadge(std::shared_ptr<GUIFrame> badge, std::shared_ptr<GUILabel> label);

private:
    /// The child of the content at that index, of that type; empty otherwise.
    template <class T>
    std::shared_ptr<T> contentChild(int index) const;
    bool hasGear() const { return getTag() != -1 && !m_data.getTemporary(); }

    ChatTabData m_data;
    int m_sendChannel = 0;
    int m_settingsShown = 0;
    std::deque<std::shared_ptr<ChatMessage>> m_messages;
    int m_unreadCount = 0;
    std::shared_ptr<GUIFrame> m_unreadBadge;
    std::shared_ptr<GUILabel> m_unreadLabel;
};

/// The chat panel's tab strip: the small tab look with its four scroll buttons.
class GUIChannelTabPanel : public GUITabPanel {
public:
    explicit GUIChannelTabPanel(int width);
    ~GUIChannelTabPanel() override;

    static std::shared_ptr<GUIChannelTabPanel> create(int width);

    /// A touch in the side paddings, beside the tabs, is left to what the chat panel puts there
    /// (its service buttons, the users area) unless a press of the strip is under way.
    bool onTouchBegan(const cocos2d::TouchSet& touches) override;

    using GUITabPanel::addTab;
    using GUITabPanel::selectTab;
    /// Appends the tab under its own tag (0 becomes its index).
    void addTab(const std::shared_ptr<GUIChannelTab>& tab);
    /// Selects the tab by its tag.
    void selectTab(const std::shared_ptr<GUIChannelTab>& tab);
    /// The selected tab when it is a channel tab; empty otherwise.
    std::shared_ptr<GUIChannelTab> getSelectedTab() const;
    /// Every chat tab of the strip, in strip order (the add-tab tab included).
    std::vector<std::shared_ptr<GUIChatChannelTab>> getTabs() const;

    /// Makes a tab of the record and appends it (tag -1 for the add-tab tab, else the next tag).
    /// A record without id gets "chatTab#" and the server time, written into the caller's record;
    /// when a tab of the strip has that id already, "#2", "#3", ... is appended until it is unique.
    std::shared_ptr<GUIChatChannelTab> addChatTab(ChatTabData& data, bool addTab);
    void removeChatTab(const std::shared_ptr<GUIChatChannelTab>& tab);
    /// The first chat tab in strip order with exactly that id; empty when none.
    std::shared_ptr<GUIChatChannelTab> findTabById(const std::string& id) const;
    /// Stores the tabs under "chat": {"tabs": {id: {"id", "title", "mask", "sysOff", "showUnread",
    /// "order"}}}, "order" the strip position; the add-tab tab and temporary tabs are left out.
    void saveTabs();
    /// The default channel of every chat tab that is not temporary again.
    void updateDefaultChannels();
    /// Hides every chat tab's gear, then shows the tab's, pressed or not.
    void highlightTab(const std::shared_ptr<GUIChatChannelTab>& tab, bool pressed);

    /// The width of a tab's content; the owner sets it before adding tabs.
    int getTabWidth() const { return m_tabWidth; }
    void setTabWidth(int width) { m_tabWidth = width; }
    int getNextTag() const { return m_nextTag; }

private:
    /// "chatTab#" and the server time, with "#2", "#3", ... while a tab of the strip has it.
    std::string generateTabId() const;

    int m_tabWidth = 0;
    int m_nextTag = 0;
};
