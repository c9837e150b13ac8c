#pragma once
// The chat panel of the main screen: the tab strip (chat tabs, the tabs of the players lists),
// the message lines of the shown chat tab beside the shown players list, and the input row (the
// server clock, the channel buttons of the shown tab, the input line, the list settings and the
// minimize button). It sends the typed lines, keeps its height (dragged, saved, a third of the
// screen in a fight) and follows the player's groups, clan and fights. Main thread only.

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "gui/GUIFrame.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUIChatUsersList.h"

class ChatMessage;
class GUILabel;
class GUIListPanel;
class GUIRichChatEdit;
class GUISeparator;
class GUISprite;
class GUISpriteButton;
class GUITabPanel;

class GUIChatPanel : public GUIFrame {
public:
    /// Ids of the panel's own controls (their UI events come to the panel).
    static constexpr int kChannelButtonId = -145;
    static constexpr int kSmileCellId = -170;
    static constexpr int kTimeLabelId = -182;
    /// The tag of the tab that makes new tabs.
    static constexpr int kPlusTabTag = -1;
    static constexpr int kMaxTabs = 10;
    /// The flood rule: at most this many sends in kFloodSeconds.
    static constexpr int kFloodSends = 3;
    static constexpr float kFloodSeconds = 5.f;
    static constexpr int kMaxMessageBytes = 200;

    /// A panel of width 0 and height 0.
    GUIChatPanel();
    GUIChatPanel(int width, int height);
    ~GUIChatPanel() override;

    // ---- overrides ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    /// A drag starts only on the tab strip.
    bool canStartDragAt(const cocos2d::CCPoint& point) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Opens (true) or closes the panel: the widget's open state.
    void setOpen(bool open) {
        if (open)
            this->open();
        else
            close();
    }

    /// The tab strip (a child widget of the panel, made with it).
    GUIChannelTabPanel& getChannelTabPanel() { return *m_channelTabs; }
    const GUIChannelTabPanel& getChannelTabPanel() const { return *m_channelTabs; }
    const std::shared_ptr<GUIChannelTabPanel>& getChannelTabPanelWidget() const { return m_channelTabs; }
    /// The tag of the chat tab whose messages the message lines show; -1 at start.
    int getShownTabTag() const { return m_shownTabTag; }
    void setShownTabTag(int tag) { m_shownTabTag = tag; }
    /// One line for the message; dropOldest: the oldest line goes.
    void addMessageLine(const std::shared_ptr<ChatMessage>& message, bool dropOldest);
    void clearMessageLines();
    const std::shared_ptr<GUIListPanel>& getMessageList() const { return m_messageList; }
    /// The send channel of the selected tab when it is a chat tab, else 0.
    int getCurrentChannel() const;

    // ---- the lists of players, by kind (0 nearby, 1 friends, 2 raid, 3 party, 4 clan, 9 war) ----
    const std::map<int, std::shared_ptr<GUIChatUsersList>>& getUsersLists() const { return m_usersLists; }
    void setUsersList(int tabId, std::shared_ptr<GUIChatUsersList> list);
    /// The list of the tab, empty when there is none (never inserts).
    std::shared_ptr<GUIChatUsersList> findUsersList(int tabId) const;
    std::shared_ptr<GUIChatUsersList> addUsersListTab(const std::string& title, int kind, bool select);
    void removeUsersListTab(int kind);
    void showUsersList(int kind);
    int getShownUsersListKind() const { return m_shownUsersListKind; }
    const std::shared_ptr<GUITabPanel>& getUsersTabs() const { return m_usersTabs; }
    /// The friends, raid and party lists (force: even when the battleground state did not change).
    void updateUserListTabs(bool force);
    /// The clan members' list while the player has a clan.
    void updateClanUsersTab();
    void addClanUsersTab(bool select);
    /// The clan war list, shown while the clan or its alliance is at war.
    void updateWarTab();
    /// The default tabs when the strip holds none; then the service buttons at the strip's right
    /// from the player's rights, mentor group and the static settings (GUIChatPanelService.cpp).
    void updateServiceButtons();
    /// The input line's only-my-messages button from the player's mode.
    void applyPersonalMode();

    // ---- the input line ----
    const std::shared_ptr<GUIRichChatEdit>& getInput() const { return m_input; }
    /// The notice shown until the player activates the input line.
    const std::string& getPendingNotice() const { return m_pendingNotice; }
    void setPendingNotice(const std::string& text) { m_pendingNotice = text; }
    /// The input line took the keyboard: the notice is cut out of it; 303.
    void onInputActivated();
    void onInputDeactivated();
    void onKeyboardChanged();
    /// The input line takes the keyboard unless it has it.
    void focusInput();
    /// Cuts the first occurrence of the text out of the input line.
    void removeFromInput(const std::string& text);
    /// "#nick " / "@nick " / "#(nick) " at the start of the input become a recipient box.
    void parseRecipientPrefix();
    /// After a send: no text; no recipient boxes unless the chat is locked.
    void clearInputAfterSend();
    /// The height of the on-screen keyboard (none on the desktop).
    int getKeyboardHeight() const;
    /// Types the text into the input line at the caret; the line takes the keyboard first.
    void insertText(const std::string& text);
    /// Adds a recipient box of the last box's kind; nothing for an empty nick or one addressed.
    void addAddressee(const std::string& nick);
    /// The nicks become the recipients, privately when `isPrivate`; an empty set changes nothing.
    void setAddressees(const std::set<std::string>& nicks, bool isPrivate);
    /// Every box becomes private, and the nick gets a private box unless it has one.
    void addPrivateAddressee(const std::string& nick);
    /// Every box becomes of the kind, and the nick gets a box of it unless it has one.
    void addRecipientWithKind(const std::string& nick, int kind);
    /// The nicks of the recipient boxes.
    std::set<std::string> getAddressees() const;
    /// Some recipient box is private.
    bool isPrivateAddress() const;

    // ---- sending ----
    void sendMessage();
    /// The checks of one line; a refusal posts its system line on the channel.
    bool canSendMessage(const std::string& text, int channel);
    void showFloodNotice(int channel);
    void setChatLanguage(int language);
    int getChatLanguage() const { return m_chatLanguage; }
    const std::list<float>& getRecentSends() const { return m_recentSends; }
    /// The pending complaint: its command's sequence number and the sender complained about.
    void setPendingComplaint(int seq, const std::string& nick) {
        m_complaintSeq = seq;
        m_complaintNick = nick;
    }

    // ---- the service buttons and the complaints (GUIChatPanelService.cpp) ----
    /// A green circle with the count, placed by its owner and left out of the owner's layout.
    static std::shared_ptr<GUIFrame> createCounterBadge(int count);
    /// The actions of "MOD", "MTR" and "Задать вопрос": an alert while the player is punished,
    /// else the module "admin", "mentors" or "mentors_support".
    void openAdminWindow();
    void openMentorsWindow();
    void openMentorsSupportWindow();
    /// Asks whether to complain about the line; "Да" sends the complaint. Nothing for a line
    /// without a sender or marked as not to be complained about; an alert under the silence spell.
    void confirmChatMessageComplaint(const std::shared_ptr<ChatMessage>& message);
    /// The same for a mentor ticket of the player's list; nothing under the silence spell.
    void confirmMentorTicketComplaint(int ticketId);
    void sendChatMessageComplaint(const std::shared_ptr<ChatMessage>& message);
    /// Nothing when the ticket is no longer in the player's list.
    void sendMentorTicketComplaint(int ticketId);
    int getComplaintSeq() const { return m_complaintSeq; }
    const std::string& getComplaintNick() const { return m_complaintNick; }

    // ---- height ----
    /// The panel's height; 302 at once with the height it covers.
    void setPanelHeight(int height);
    void layout(int keyboardRaise, bool force);
    int getNormalHeight() const { return m_normalHeight; }
    int getContentHeight() const { return m_contentHeight; }
    const std::shared_ptr<GUIFrame>& getTabStrip() const { return m_tabStrip; }
    const std::shared_ptr<GUILabel>& getClockLabel() const { return m_clockLabel; }
    /// Channel number to (button, highlighted button).
    const std::map<int, std::pair<std::shared_ptr<GUIFrame>, std::shared_ptr<GUIFrame>>>& getChannelButtons() const {
        return m_channelIconButtons;
    }
    const std::shared_ptr<GUISpriteButton>& getMinimizeButton() const { return m_minimizeButton; }
    const std::shared_ptr<GUISpriteButton>& getSettingsButton() const { return m_settingsButton; }
    /// The minimize button: a third of the screen in a fight, else the panel closes.
    void minimize();

    /// The fight layout (true) or the world layout (false): opens, resizes or closes the panel.
    void setFightMode(bool on);
    bool isFightMode() const { return m_fightMode; }
    /// Reads "lockChat" and "normalChatHeight" of the saved settings again.
    void loadSettings();

    // ---- the chat tabs ----
    /// Rebuilds the tabs from the saved tab list.
    void loadTabs();
    void addDefaultTabs();
    /// Adds or removes "chatTab#" + name ("party", "clan", "raid").
    void setGroupTab(const std::string& name, bool show);
    /// Adds the trade and party-search tabs on reaching their levels exactly.
    void addTradeAndPartySearchTabs();
    /// The fight tab when absent; the tab or empty.
    std::shared_ptr<GUIChatChannelTab> ensureTeamTab(bool allowSelect);
    void removeTab(const std::shared_ptr<GUIChatChannelTab>& tab);
    void saveTabs();
    void showTab(const std::shared_ptr<GUIChatChannelTab>& tab);
    void applyTabChannels(const std::shared_ptr<GUIChatChannelTab>& tab);
    std::set<int> getTabChannels(int mask) const;
    bool isTabMaskAvailable(int mask) const;
    bool canDeleteTab(const std::string& id) const;
    /// The plus tab makes a new tab and opens its settings.
    void createNewTab();
    std::shared_ptr<GUIChatChannelTab> findPlusTab() const;

    /// The smiles chooser, null when no smile is offered.
    std::shared_ptr<GUIFrame> createSmilesFrame();

    /// The input row's width shared by every panel (665 at start, unscaled).
    static int s_inputRowWidth;

private:
    void createInputRow();
    /// The input row's flag of the language of that value in "langs".
    void showLanguageFlag(int language);
    /// Appends the tab behind the plus tab, which comes back while fewer than 10 tabs.
    std::shared_ptr<GUIChatChannelTab> appendTab(ChatTabData data);
    void addPlusTabIfRoom();
    void removePlusTab();
    int countTabs(bool withPlus) const;
    std::shared_ptr<GUIChatChannelTab> currentChatTab() const;
    void postSystemLine(const std::string& text, int channel, bool warning);
    void closePanelPopups(bool withUserMenu);
    void onComplaintReply(const EventParams& params);
    void showLanguagePopup();
    void showSmilesPopup();
    void showUsersFilterPopup();
    void onSmileClicked(int smileId);
    bool lockChat() const;

    int m_messageLineSpacing = 0;
    int m_usersAreaWidth = 0;
    int m_contentHeight = 0;
    std::shared_ptr<GUIFrame> m_tabStrip;
    std::shared_ptr<GUIChannelTabPanel> m_channelTabs;
    std::shared_ptr<GUITabPanel> m_usersTabs;
    std::shared_ptr<GUISpriteButton> m_minimizeButton;
    std::shared_ptr<GUISpriteButton> m_settingsButton;
    std::shared_ptr<GUILabel> m_clockLabel;
    std::shared_ptr<GUISprite> m_minimizeIcon;
    std::shared_ptr<GUIFrame> m_messageFrame;
    std::shared_ptr<GUIFrame> m_usersListHolder;
    std::shared_ptr<GUIFrame> m_usersArea;
    std::shared_ptr<GUIListPanel> m_messageList;
    std::shared_ptr<GUIFrame> m_inputRow;
    std::shared_ptr<GUIFrame> m_channelIcons;
    std::shared_ptr<GUIRichChatEdit> m_input;
    std::shared_ptr<GUISprite> m_inputRowBackground;
    std::shared_ptr<GUIFrame> m_minimizeHolder;
    std::shared_ptr<GUIFrame> m_inputHolder;
    int m_shownUsersListKind = 0;
    std::map<int, std::shared_ptr<GUIChatUsersList>> m_usersLists;
    std::shared_ptr<GUISeparator> m_leftSeparator;
    std::shared_ptr<GUISeparator> m_rightSeparator;
    std::string m_pendingNotice;
    int m_shownTabTag = -1;
    bool m_inputActive = false;
    int m_keyboardRaise = -1;
    int m_announcedHeight = 0;
    bool m_userListsHidden = false;
    int m_normalHeight = 0;
    float m_heightSaveTimer = 0.f;
    int m_complaintSeq = 0;
    std::string m_complaintNick;
    std::map<int, std::pair<std::shared_ptr<GUIFrame>, std::shared_ptr<GUIFrame>>> m_channelIconButtons;
    int m_chatLanguage = 0;
    float m_clockTimer = 0.f;
    std::list<float> m_recentSends;
    bool m_fightMode = false;
};
