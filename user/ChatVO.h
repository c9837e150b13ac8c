#pragma once
// Chat message routing and the chat users near the player.

#include <string>
#include <vector>

class ChatVO {
public:
    const std::vector<std::string>& getUsers() const { return m_users; }
    std::vector<std::string>& getUsers() { return m_users; }
    /// Forgets the chat users near the player.
    void clearUsers() { m_users.clear(); }

private:
    std::vector<std::string> m_users;
};
