#pragma once
// One users list of the chat panel (friends, raid, party, ...): its rows of user records, one
// per nick (field 2). Every change of its users (a user added or removed, the list reloaded)
// posts bus 307.

#include <string>
#include <vector>

#include "records/UserRecords.h"

class GUIChatUser;

class GUIChatUsersList {
public:
    /// Replaces the row of the user's nick, or adds one, and refreshes the list.
    void addUser(const BaseUser& user);
    /// Removes the nick's row.
    void removeUser(const std::string& nick);
    /// The nick's "online" flag (field 16).
    void setUserOnline(const std::string& nick, bool online);
    /// The nick's row becomes the leader (field 15); every other row is not.
    void setLeader(const std::string& nick);
    /// Reloads the whole list from the user model's friends, raid or party members.
    void reloadUsers(const std::vector<BaseUser>& users);
    const std::vector<BaseUser>& getUsers() const { return m_users; }
    /// A row has exactly that nick.
    bool contains(const std::string& nick) const;
    /// The party is gone: posts bus 383 {"party": false} and redraws.
    void onPartyLeft();
    /// The raid is gone: posts bus 383 {"raid": false} and redraws.
    void onRaidLeft();
    /// Reads the list's saved filters again.
    void loadFilters();
    /// Times the list was drawn anew.
    int getRefreshCount() const { return m_refreshCount; }
    /// Which list this is: 0 the location's users, 3 the party, 9 the war list, others plain.
    int getKind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    /// The width rows get.
    int getInnerWidth() const { return m_innerWidth; }
    void setInnerWidth(int width) { m_innerWidth = width; }
    /// A line of the list was clicked; null clears the selection (a second click on the
    /// selected line).
    void onLineClicked(GUIChatUser* line) {
        m_clickedLine = line;
        ++m_lineClicks;
    }
    GUIChatUser* getClickedLine() const { return m_clickedLine; }
    int getLineClicks() const { return m_lineClicks; }

private:
    void refresh() { ++m_refreshCount; }
    BaseUser* findUser(const std::string& nick);

    std::vector<BaseUser> m_users;
    int m_refreshCount = 0;
    int m_kind = 0;
    int m_innerWidth = 0;
    GUIChatUser* m_clickedLine = nullptr;
    int m_lineClicks = 0;
};
