#pragma once
// One users list of the chat panel (friends, raid, party, ...): its rows of user records.

#include <vector>

#include "records/UserRecords.h"

class GUIChatUsersList {
public:
    /// Adds a row for the user and refreshes the list.
    void addUser(const BaseUser& user);
    const std::vector<BaseUser>& getUsers() const { return m_users; }
    /// The party is gone: posts bus 383 {"party": false} and redraws.
    void onPartyLeft();
    /// The raid is gone: posts bus 383 {"raid": false} and redraws.
    void onRaidLeft();
    /// Times the list was drawn anew.
    int getRefreshCount() const { return m_refreshCount; }

private:
    void refresh() { ++m_refreshCount; }

    std::vector<BaseUser> m_users;
    int m_refreshCount = 0;
};
