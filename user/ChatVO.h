#pragma once
// Chat message routing and the chat users near the player. The one bus listener for chat
// messages (118): each goes to the chat tabs that take it, and a notice is raised while the chat
// panel is closed when the message names the player among its recipients.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/events/EventListener.h"
#include "records/UserRecords.h"

class ChatMessage;
class GUIChatChannelTab;

class ChatVO : public EventListener {
public:
    /// `ownerNick` is the player's nick in the record that holds this object.
    explicit ChatVO(const std::string* ownerNick = nullptr);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Hands the message to every chat tab that takes it, then raises the notice.
    void dispatchMessage(const std::shared_ptr<ChatMessage>& message);
    /// The tab's channel mask accepts the message's channel and its system key is not switched off.
    static bool isMessageForTab(const std::shared_ptr<GUIChatChannelTab>& tab,
                                const std::shared_ptr<ChatMessage>& message);
    /// Some recipient entry names the player (its nick before any ":" equals the player's).
    bool isAddressedToMe(const std::map<int, std::string>& recipients) const;

    const std::map<int, BaseUser>& getUsers() const { return m_users; }
    /// Replaces the list ("chatUsers").
    void setUsers(const std::map<int, BaseUser>& users);
    /// Removes the ids that left, then stores the users that came ("chatUsersDiff").
    void updateUsers(const std::map<int, BaseUser>& usersIn, const std::set<int>& usersOut);
    /// Forgets the chat users near the player.
    void clearUsers() { m_users.clear(); }
    /// The first listed user (id order) with that nick; null when none.
    const BaseUser* findUser(const std::string& nick) const;
    /// The user's "chatColor" is one of the settings' "flagmanChatColors".
    static bool isFlagman(const BaseUser& user);

private:
    const std::string& nick() const;

    const std::string* m_ownerNick;
    std::map<int, BaseUser> m_users;
};
