// The clan permission test of a clan member.
#include <string>

#include "records/AmfContainers.h"
#include "user/UserVO.h"

// An empty nick asks about the player himself. A set flag 15 grants everything before roles are
// looked up; an unknown member or role is denied.
bool UserVO::hasClanPermission(const std::string& nick, const std::string& permission) const {
    const ClanVO& clan = m_data->m_clan;
    const BaseUser* member = clan.findMember(nick.empty() ? m_data->name : nick);
    if (!member) return false;
    if (member->m_fields.getBool(15)) return true;
    auto role = clan.getRoles().find(member->m_fields.getString(34));
    if (role == clan.getRoles().end()) return false;
    // The key's presence grants; its bool is not read.
    return role->second.get<AmfMap<bool>>(2).count(permission) != 0;
}
