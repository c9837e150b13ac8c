#pragma once
// One list of players (nearby, friends, raid, party, clan, clan war, the popup lists): the held
// user records, one per nick (field 2), shown as virtualized rows by a ChatUsersProvider. The kind
// fixed at creation decides what fills the list, which bus events it follows and how its count
// line reads. Nearby arrivals and departures are batched and applied once a frame outside fights.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/GUIFrame.h"
#include "records/UserRecords.h"

class ChatUsersProvider;
class GUIChatUser;
class GUICustomRichTextView;
class GUILabel;
class GUIVirtualizedListPanel;

class GUIChatUsersList : public GUIFrame {
public:
    static constexpr int kKindNearby = 0;
    static constexpr int kKindFriends = 1;
    static constexpr int kKindRaid = 2;
    static constexpr int kKindParty = 3;
    static constexpr int kKindClan = 4;
    /// The popup lists: allies in a map area, allies at a battleground point, the members of a
    /// raid or a party invitation.
    static constexpr int kKindAreaAllies = 5;
    static constexpr int kKindBattlegroundAllies = 6;
    static constexpr int kKindRaidInvitation = 7;
    static constexpr int kKindPartyInvitation = 8;
    static constexpr int kKindWar = 9;

    /// A plain list of kind 0 (no widgets, no bus): the user model's and the tests' holder.
    GUIChatUsersList();
    explicit GUIChatUsersList(int kind);
    ~GUIChatUsersList() override;
    /// The list of the kind with its widgets and its bus subscriptions.
    static std::shared_ptr<GUIChatUsersList> create(int kind);

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void setSize(int width, int height) override;
    /// A click on one of this list's rows (their events come here) toggles its selection.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// Opens the user menu for the row (not the selected one), or clears the selection (empty row
    /// or the selected one again).
    virtual void selectUser(const std::shared_ptr<GUIChatUser>& row);
    /// Empties the held users and the rows; the selection goes.
    virtual void clearUsers();

    /// Replaces the user of the same nick, or adds it.
    void addUser(const BaseUser& user);
    void removeUser(const std::string& nick);
    void removeUserById(int id);
    /// The nick's "online" flag (field 16).
    void setUserOnline(const std::string& nick, bool online);
    /// The nick's row becomes the leader (field 15); every other row is not.
    void setLeader(const std::string& nick);
    /// Reloads the whole list with the users (the user model's friends or raid members).
    void reloadUsers(const std::vector<BaseUser>& users);
    /// The player's party (posts 383 {"party": in one}), party-role order.
    void reloadParty();
    /// The player's raid (posts 383 {"raid": in one}), leader first.
    void reloadRaid();
    /// The player's friends.
    void reloadFriends();
    /// The held users, in the order they came.
    const std::vector<BaseUser>& getUsers() const { return m_users; }
    bool contains(const std::string& nick) const;
    bool hasUser(const std::string& nick) const { return contains(nick); }
    /// The party is gone: posts bus 383 {"party": false} and empties the list.
    void onPartyLeft();
    /// The raid is gone: posts bus 383 {"raid": false} and empties the list.
    void onRaidLeft();
    /// Reads the list's filters from "playersTabsFilters".
    void loadFilters();
    void setFilters(int levelFrom, int levelTo, bool injuredOnly);
    void setClanFilters(int levelFrom, int levelTo, bool injuredOnly, bool offline);
    void setShowOffline(bool offline);

    /// The clan's members (kind 5: and every allied clan's) standing in the area (0: anywhere).
    void showAreaAllies(int areaId);
    /// The battleground's users in the area, every one online.
    void showBattlegroundTeam();
    /// The area of the battleground point; kind 6 fills the list from it.
    void setBattlegroundArea(int areaId);
    /// The members of an invitation (kinds 7 and 8), in id order; up to five fit the list.
    void setUsers(const AmfLongMap<BaseUser>& users);
    /// The popup lists' size from their rows; with none left the allies popup closes (374).
    void fitPopup();
    int getAreaId() const { return m_areaId; }
    /// True while the nearby list sorts by battleground role.
    bool isBattlegroundOrder() const { return m_battlegroundOrder; }
    const std::shared_ptr<GUIFrame>& getAlliesFrame() const { return m_alliesFrame; }

    /// The player's clan wars and the user's clan (field 11): whether the user belongs in the war
    /// list, and the colour of the user's nick there.
    static bool isClanWarRelevant(const BaseUser& user);
    static bool isAllianceWarUser(const BaseUser& user);
    static std::string clanRelationColour(const BaseUser& user);
    /// The player stands on a battleground that has not finished.
    static bool isOnBattleground();

    /// Rebuilds the action buttons of the friends, raid, party and clan lists from the player's
    /// state (the popup lists and the nearby list have none).
    void rebuildHeader();
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    const std::shared_ptr<GUILabel>& getEmptyLabel() const { return m_emptyLabel; }

    /// Times the held users changed.
    int getRefreshCount() const { return m_refreshCount; }
    int getKind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    /// The width rows get: the one the owner set, else the frame's own inner width (a popup
    /// list sized by its opener).
    int getInnerWidth() const override { return m_innerWidth > 0 ? m_innerWidth : GUIFrame::getInnerWidth(); }
    void setInnerWidth(int width) { m_innerWidth = width; }
    /// A row was clicked: itself when it is not the selected one, null when it is.
    void onLineClicked(GUIChatUser* line);
    GUIChatUser* getClickedLine() const { return m_clickedLine; }
    int getLineClicks() const { return m_lineClicks; }

    const std::shared_ptr<ChatUsersProvider>& getProvider() const { return m_provider; }
    const std::shared_ptr<GUIVirtualizedListPanel>& getListPanel() const { return m_listPanel; }
    const std::shared_ptr<GUIChatUser>& getSelectedRow() const { return m_selectedRow; }
    /// Applies the queued nearby arrivals and departures when the player is not in a fight; a
    /// frame's update runs it. The chat panel runs it for its lists as well: while the panel is
    /// closed its children's update waits, and the held users must not (the user menu reads them).
    void applyPendingChanges();
    /// Nearby arrivals and departures waiting for the next frame outside a fight.
    const std::vector<BaseUser>& getPendingUsers() const { return m_pendingUsers; }
    const std::vector<int>& getPendingRemovals() const { return m_pendingRemovals; }
    /// The count line as it reads now (empty for the kinds without one).
    std::string countText() const;
    const std::shared_ptr<GUICustomRichTextView>& getTotalText() const { return m_totalText; }

private:
    BaseUser* findUser(const std::string& nick);
    /// Replaces the held user of the same nick, or appends the user: one look-up in the nick index.
    void holdUser(const BaseUser& user);
    /// The nick index made again after users were taken out.
    void reindexUsers();
    /// Takes out the held users and the pending arrivals whose id is among the ids, in one pass.
    void removeUsersById(const std::vector<int>& ids);
    void changed() {
        ++m_refreshCount;
        if (m_header) rebuildHeader();
    }
    void addClanTaxBlock();
    /// Bus 307 for the nearby list only.
    void notifyNearbyChanged();
    void queueUser(const BaseUser& user);
    /// The nick index of the pending arrivals made again after some were taken back.
    void reindexPending();
    void applyPending();
    void onFullList(const EventParams& params);
    void onListChanges(const EventParams& params);
    /// The war list keeps only the relevant users, coloured; other kinds take every user.
    bool admits(BaseUser& user) const;
    void setMemberOnline(const std::string& nick, bool online);
    void addMembers(const std::vector<BaseUser>& members);
    void layoutContent();
    void writeCountLine();

    int m_areaId = 0;
    int m_kind = 0;
    std::shared_ptr<GUILabel> m_emptyLabel;
    std::shared_ptr<ChatUsersProvider> m_provider;
    std::shared_ptr<GUIVirtualizedListPanel> m_listPanel;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUIFrame> m_alliesFrame;
    std::shared_ptr<GUICustomRichTextView> m_totalText;
    std::shared_ptr<GUIChatUser> m_selectedRow;
    float m_refreshTimer = 0.f;
    bool m_battlegroundOrder = false;
    std::vector<int> m_pendingRemovals;
    std::vector<BaseUser> m_pendingUsers;
    /// Nick to place in m_pendingUsers.
    std::unordered_map<std::string, std::size_t> m_pendingIndex;

    std::vector<BaseUser> m_users;
    /// Nick to place in m_users: a long list is filled in linear time.
    std::unordered_map<std::string, std::size_t> m_userIndex;
    int m_refreshCount = 0;
    int m_innerWidth = 0;
    bool m_subscribed = false;
    GUIChatUser* m_clickedLine = nullptr;
    int m_lineClicks = 0;
};
