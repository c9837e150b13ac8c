#pragma once
// The player's party and raid: the id (empty when there is none) and the members, each a
// BaseUser field bag (field 2 the nick, 15 "leader", 32 "roleId"). The party's role queries
// read the static data and the player's clan (world/PartyQueries.cpp).

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "records/MiscRecords.h"
#include "records/UserRecords.h"

struct PartyRole;

/// The player's party, filled by the user model from a "partyInfo" event. The role queries
/// serve the ship crew only (the party template named by the seaport settings); their
/// pointers point into the members or into the static "partyRoles" table.
class PartyVO {
public:
    const std::string& getId() const { return m_id; }
    void setId(const std::string& value) { m_id = value; }
    int getTplId() const { return m_tplId; }
    void setTplId(int value) { m_tplId = value; }
    int getLevel() const { return m_level; }
    void setLevel(int value) { m_level = value; }
    int getDropMode() const { return m_dropMode; }
    void setDropMode(int value) { m_dropMode = value; }
    bool getInstance() const { return m_instance; }
    void setInstance(bool value) { m_instance = value; }
    const std::vector<BaseUser>& getMembers() const { return m_members; }
    void setMembers(const std::vector<BaseUser>& members) { m_members = members; }
    int getMembersCount() const { return static_cast<int>(m_members.size()); }
    const AmfMap<PartyItem>& getItems() const { return m_items; }
    void setItems(const AmfMap<PartyItem>& items) { m_items = items; }

    /// Back to "no party".
    void clear() {
        setId(std::string());
        setTplId(0);
        setLevel(0);
        setDropMode(0);
        setInstance(false);
        m_members.clear();
        m_items.clear();
    }

    /// The first member whose field 15 "leader" is set, or null.
    const BaseUser* getLeader() const {
        auto it = std::find_if(m_members.begin(), m_members.end(),
                               [](const BaseUser& member) { return member.m_fields.getBool(15); });
        return it == m_members.end() ? nullptr : &*it;
    }
    /// The party role of the first member with the nick: null when there is none, when its
    /// "roleId" (field 32) is 0 or when the table lacks the role.
    const PartyRole* getMemberRole(const std::string& nick) const;
    /// The crew members the target may exchange roles with: every other member holding a role;
    /// a role of code 1 only when the target is a member of the player's clan with the clan
    /// permission "shipwright".
    std::vector<const BaseUser*> getRoleSwapCandidates(const BaseUser& target) const;
    /// The crew roles that may be given to the target (the player when null): not its current
    /// role, not of code 1 and held by fewer than three members; ascending role id.
    std::vector<const PartyRole*> getAssignableRoles(const BaseUser* target) const;

private:
    std::string m_id;
    int m_tplId = 0;
    int m_level = 0;
    int m_dropMode = 0;
    bool m_instance = false;
    std::vector<BaseUser> m_members;
    AmfMap<PartyItem> m_items;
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
