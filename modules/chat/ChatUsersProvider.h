#pragma once
// The row source of a chat users list: every user it was given, and the rows of those that pass
// the level, injured, online and area filters, kept sorted by the current order (each order ends
// in the level order: higher level first, then the upper-cased nick). Single-user changes move
// one row by binary search; filter and order changes rebuild the rows. Main thread only.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/widgets/ItemsProvider.h"
#include "protocol/events/PayloadRecords.h"
#include "records/UserRecords.h"

class GUIWidget;
class GUIChatUsersList;
class GUIChatUser;

class ChatUsersProvider final : public ItemsProvider<int, std::shared_ptr<GUIWidget>> {
public:
    explicit ChatUsersProvider(GUIChatUsersList* list);

    int getCount() override;
    /// A chat-user row; empty outside the rows, for a record without nick or without a list.
    std::shared_ptr<GUIWidget> getItem(const int& index) override;
    void selectItem(std::shared_ptr<GUIWidget>& row) override;
    void deselectItem(std::shared_ptr<GUIWidget>& row) override;
    /// Forgets every user; filters, order, leader and selection stay. Sends nothing.
    void clear() override;

    /// Adds a new nick, or replaces the stored record and moves its row as filter and order need.
    void addOrUpdateUser(const BaseUser& user);
    /// addOrUpdateUser of each user in turn, with the new nicks' rows put in place by one sort
    /// and one merge: a long list is read in n log n time.
    void addOrUpdateUsers(const std::vector<BaseUser>& users);
    void removeUserByNick(const std::string& nick);
    /// Id 0 or an unknown id does nothing.
    void removeUserById(int id);
    void setUserOnline(const std::string& nick, bool online);
    /// A user that stays shown keeps its place and gets an in-place change notification.
    void setUserArea(const std::string& nick, int areaId);
    void setLeader(const std::string& nick);
    /// Sends the selection notification with the nick's row, -1 when it has none.
    void setSelectedNick(const std::string& nick);
    void setAreaFilter(int areaId);
    void setFilters(int levelFrom, int levelTo, bool injuredOnly);
    void setFilters(int levelFrom, int levelTo, bool injuredOnly, bool showOffline);
    void setShowOffline(bool showOffline);
    void sortByLevel();
    void sortLeaderFirst();
    /// Users with a party role first, by the role's "order"; then the level order.
    void sortByPartyRole();
    /// Users with a role in the player's battleground first, by its "order"; then the level order.
    void sortByBattlegroundRole();

    /// Replaces the running events (by id) that open free assaults; sends a reset.
    void setEventsInfo(const std::map<int, EventInfo>& infos);
    /// Applies one running event's change.
    void updateEventInfo(const EventInfo& info);

    bool hasUser(const std::string& nick) const { return m_usersByNick.count(nick) != 0; }
    int getFilteredCount() const { return static_cast<int>(m_rows.size()); }
    /// Stored users that are online (and in the area filter's location when it is set).
    int countOnline() const;
    const std::vector<BaseUser>& getRows() const { return m_rows; }

    static bool levelOrder(const BaseUser& a, const BaseUser& b);
    static bool leaderFirstOrder(const BaseUser& a, const BaseUser& b);
    static bool partyRoleOrder(const BaseUser& a, const BaseUser& b);
    static bool battlegroundRoleOrder(const BaseUser& a, const BaseUser& b);

private:
    using Users = std::list<BaseUser>;

    bool passes(const BaseUser& user) const;
    void rebuild();
    void addUser(const BaseUser& user);
    std::vector<BaseUser>::iterator lowerBound(const BaseUser& user);
    /// The first row whose upper-cased nick is the user's; end when none.
    std::vector<BaseUser>::iterator findRow(const BaseUser& user);
    void insertRow(const BaseUser& user);
    void eraseRow(std::vector<BaseUser>::iterator row);
    /// Replaces the row (none: nothing) and sends its in-place change.
    void updateRowInPlace(std::vector<BaseUser>::iterator row, const BaseUser& user);
    /// Keeps the count of rows per upper-cased nick.
    void countRow(const std::string& upperNick, int delta);
    /// Runs the change on the stored user and moves its row; keepPlace updates a row that stays
    /// shown in place instead of moving it.
    void updateUser(Users::iterator user, const std::function<void(BaseUser&)>& change, bool keepPlace);
    void removeUser(Users::iterator user);
    /// The attack button of a location or war-list row.
    void applyAttackButton(GUIChatUser& row, const BaseUser& user) const;
    /// Records the template's free-assault flag (or forgets it) while the player's level is in
    /// the event's range.
    void applyEventInfo(const EventInfo& info, bool removed);
    /// Some tracked event with free assaults covers the user's level.
    bool matchesEventLevel(const BaseUser& user) const;
    void applyWarMarker(GUIChatUser& row, const BaseUser& user) const;

    GUIChatUsersList* m_list;
    std::string m_selectedNick;
    std::string m_leaderNick;
    int m_levelFrom = 0;
    int m_levelTo = 10000000;
    int m_areaFilter = 0;
    bool m_injuredOnly = false;
    bool m_showOffline = true;
    Users m_users;
    std::vector<BaseUser> m_rows;
    /// The number of rows of each upper-cased nick.
    std::unordered_map<std::string, int> m_rowNicks;
    std::unordered_map<std::string, Users::iterator> m_usersByNick;
    std::unordered_map<int, Users::iterator> m_usersById;
    std::unordered_map<int, EventInfo> m_trackedEvents;
    std::unordered_map<int, bool> m_freeAssaultByEvent;
    bool m_anyFreeAssault = false;
    std::function<bool(const BaseUser&, const BaseUser&)> m_compare;
};
