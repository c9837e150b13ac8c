// The player's standing towards other players: self, party, raid, friends; the public profile
// request and the chat's users lists.

#include "game/script/ScriptClient.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr std::uint8_t kSocialNickField = 2;     // BaseUser "nick"
constexpr std::uint8_t kSocialLeaderField = 15;  // BaseUser "leader"

const std::string& socialNick(const BaseUser& user) {
    return user.m_fields.getString(kSocialNickField);
}

bool listsNick(const std::vector<BaseUser>& members, const std::string& nick) {
    for (const BaseUser& member : members)
        if (socialNick(member) == nick) return true;
    return false;
}

// The flag and the nick must be on the same entry; another member's leader flag does not count.
bool listsLeader(const std::vector<BaseUser>& members, const std::string& nick) {
    for (const BaseUser& member : members)
        if (member.m_fields.getBool(kSocialLeaderField) && socialNick(member) == nick) return true;
    return false;
}

}  // namespace

// Players are told apart by nick alone; a null user is never the player.
bool UserVO::isMe(const BaseUser* user) const {
    return user && socialNick(*user) == m_data->name;
}

bool UserVO::isPartyMember(const BaseUser& user) const {
    // The member list counts only while isInParty holds, so members left over in the record do not
    // make anyone a party member.
    return isInParty() && listsNick(m_data->m_party.getMembers(), socialNick(user));
}

bool UserVO::isPartyLeader() const {
    return isInParty() && listsLeader(m_data->m_party.getMembers(), m_data->name);
}

const PartyItem* UserVO::findPartyItem(const std::string& id) const {
    if (!isInParty()) return nullptr;
    const auto& items = m_data->m_party.getItems();
    auto it = items.find(id);
    // The pointer leads into the party's own item map, so do not keep it past an event that
    // replaces the items.
    return it == items.end() ? nullptr : &it->second;
}

bool UserVO::isRaidMember(const BaseUser& user) const {
    return isInRaid() && listsNick(m_data->m_heroRaid.getMembers(), socialNick(user));
}

bool UserVO::isRaidLeader() const {
    return isInRaid() && listsLeader(m_data->m_heroRaid.getMembers(), m_data->name);
}

bool UserVO::isFriend(const BaseUser& user) const {
    return listsNick(m_data->m_friends, socialNick(user));
}

int UserVO::requestUserPubData(const std::string& nick, bool flag) {
    // Stored before the request goes out. There is one flag and one nick, so a second request
    // overwrites those of the first.
    m_data->m_pubDataRequestFlag = flag;
    m_data->m_pubDataRequestNick = nick;
    return ScriptClient::getUserFullPubData(nick);
}

std::shared_ptr<GUIChatUsersList> UserVO::getChatUsersList(int tabId) const {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    // The main screen and the chat panel may each be missing; the result is then null, and callers
    // have to test it.
    std::shared_ptr<GUIChatPanel> panel = gui ? gui->getChatPanel() : nullptr;
    return panel ? panel->findUsersList(tabId) : nullptr;
}
