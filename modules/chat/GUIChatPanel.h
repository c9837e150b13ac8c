#pragma once
// The chat panel of the main screen: its channel tabs, its users lists by tab, its input line and
// the notice waiting for the player to activate the input line.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUIChatUsersList.h"

class ChatMessage;
class GUIRichChatEdit;

class GUIChatPanel : public GUIFrame {
public:
    GUIChatPanel();
    ~GUIChatPanel() override;

    /// Whether the panel is shown (not the widget's open flag).
    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }

    /// The tab strip (a child widget of the panel, made with it).
    GUIChannelTabPanel& getChannelTabPanel() { return *m_tabPanel; }
    const GUIChannelTabPanel& getChannelTabPanel() const { return *m_tabPanel; }
    const std::shared_ptr<GUIChannelTabPanel>& getChannelTabPanelWidget() const { return m_tabPanel; }
    /// The tag of the chat tab whose messages the message lines show; -1 at start.
    int getShownTabTag() const { return m_shownTabTag; }
    void setShownTabTag(int tag) { m_shownTabTag = tag; }
    // The message lines of the shown tab. Each call is written to the window call log until the
    // panel builds its message list.
    /// One line for the message; dropOldest: the oldest line goes.
    void addMessageLine(const std::shared_ptr<ChatMessage>& message, bool dropOldest);
    void clearMessageLines();
    /// The send channel of the selected tab when it is a chat tab, else 0.
    int getCurrentChannel() const;

    /// The users lists by tab id.
    const std::map<int, std::shared_ptr<GUIChatUsersList>>& getUsersLists() const { return m_usersLists; }
    void setUsersList(int tabId, std::shared_ptr<GUIChatUsersList> list);
    /// The list of the tab, empty when there is none (never inserts).
    std::shared_ptr<GUIChatUsersList> findUsersList(int tabId) const;

    /// The input line; made with the panel.
    const std::shared_ptr<GUIRichChatEdit>& getInput() const { return m_input; }

    /// The notice shown until the player activates the input line.
    const std::string& getPendingNotice() const { return m_pendingNotice; }
    void setPendingNotice(const std::string& text) { m_pendingNotice = text; }
    /// The player activated the input line: the notice goes.
    void onInputActivated() { m_pendingNotice.clear(); }

    /// The fight layout (true) or the world layout (false).
    void setFightMode(bool on) { m_fightMode = on; }
    bool isFightMode() const { return m_fightMode; }

    // The parts that follow the player's state; each call is written to the main screen's window
    // call log until the panel builds these parts.
    /// The friends, raid and group lists (force: even when the battleground state did not change).
    void updateUserListTabs(bool force);
    /// The clan members' list, and the clan channel tab selected again.
    void updateClanUsersTab();
    /// The clan war list, shown while the clan is at war.
    void updateWarTab();
    /// The strip of role buttons (mentors, moderation, complaints).
    void updateServiceButtons();
    /// The input line's only-my-messages button from the player's mode.
    void applyPersonalMode();

    // The input line's text and addressees, and the panel's saved settings. Each call is written
    // to the window call log until the panel builds its addressee boxes and settings pages.
    /// Types the text into the input line at the cursor; the line takes the keyboard first when it
    /// does not have it.
    void insertText(const std::string& text);
    /// Adds the nick as an addressee; nothing for an empty nick or one already addressed.
    void addAddressee(const std::string& nick);
    /// The nicks become the addressees, privately when `isPrivate`; an empty set changes nothing.
    void setAddressees(const std::set<std::string>& nicks, bool isPrivate);
    /// Adds the nick as a private addressee; nothing for an empty nick or one already addressed.
    void addPrivateAddressee(const std::string& nick);
    const std::set<std::string>& getAddressees() const { return m_addressees; }
    bool isPrivateAddress() const { return m_privateAddress; }
    /// Reads "lockChat" and "normalChatHeight" of the saved settings again.
    void loadSettings();
    /// Rebuilds the tabs from the saved tab list.
    void loadTabs();
    /// Adds the trade and party-search tabs (the player rose a level).
    void addTradeAndPartySearchTabs();

private:
    bool m_open = false;
    std::shared_ptr<GUIChannelTabPanel> m_tabPanel;
    int m_shownTabTag = -1;
    std::map<int, std::shared_ptr<GUIChatUsersList>> m_usersLists;
    std::shared_ptr<GUIRichChatEdit> m_input;
    std::string m_pendingNotice;
    bool m_fightMode = false;
    std::set<std::string> m_addressees;
    bool m_privateAddress = false;
};
