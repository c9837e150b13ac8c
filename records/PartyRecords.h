#pragma once
// The player's party and raid: the id (empty when there is none) and the members, each a
// BaseUser field bag (field 2 the nick, 15 "leader").

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "records/MiscRecords.h"
#include "records/UserRecords.h"

/// The player's party. Narrow form: id, template id, members and party items.
class PartyVO {
public:
    const std::string& getId() const { return m_id; }
    void setId(const std::string& value) { m_id = value; }
    int getTplId() const { return m_tplId; }
    void setTplId(int value) { m_tplId = value; }
    const std::vector<BaseUser>& getMembers() const { return m_members; }
    void setMembers(const std::vector<BaseUser>& members) { m_members = members; }
    int getMembersCount() const { return static_cast<int>(m_members.size()); }
    const std::map<std::string, PartyItem>& getItems() const { return m_items; }
    void setItems(const std::map<std::string, PartyItem>& items) { m_items = items; }

    /// Back to "no party".
    void clear() { *this = PartyVO(); }

private:
    std::string m_id;
    int m_tplId = 0;
    std::vector<BaseUser> m_members;
    std::map<std::string, PartyItem> m_items;
};

/// The raid the player belongs to: its id (empty when there is no raid) and its members.
class HeroRaid {
public:
    const std::string& getId() const { return m_id; }
    void setId(const std::string& value) { m_id = value; }
    const std::vector<BaseUser>& getMembers() const { return m_members; }
    void setMembers(const std::vector<BaseUser>& members) { m_members = members; }
    /// The member whose nick (field 2) is exactly the name, or null.
    const BaseUser* findMember(const std::string& nick) const {
        auto it = std::find_if(m_members.begin(), m_members.end(),
                               [&](const BaseUser& member) { return member.m_fields.getString(2) == nick; });
        return it == m_members.end() ? nullptr : &*it;
    }

private:
    std::string m_id;
    std::vector<BaseUser> m_members;
};
