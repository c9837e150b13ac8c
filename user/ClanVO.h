#pragma once
// The player's clan: its id, its current war opponent, its members and its roles.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/expr/ExpressionQueryObjects.h"
#include "records/UserRecords.h"

class ClanVO : public ExpressionClan {
public:
    const ExpressionObjectData& getData() const override { return m_data; }
    int getId() const override { return m_id; }
    void setId(int value) { m_id = value; }
    /// Id of the clan's current war opponent, 0 when at peace.
    int getWarOpponentId() const { return m_warOpponentId; }
    void setWarOpponentId(int value) { m_warOpponentId = value; }
    /// The clan exists and is at war.
    bool inWar() const { return m_id != 0 && m_warOpponentId != 0; }

    /// Role records by role id: 0 "id", 1 "title" string; 2 "permissions" AmfMap<bool>.
    const std::map<std::string, PropertyBag>& getRoles() const { return m_roles; }
    void setRoles(const std::map<std::string, PropertyBag>& roles) { m_roles = roles; }
    /// The first member whose nick (field 2) is exactly the name, or null.
    const BaseUser* findMember(const std::string& nick) const {
        auto it = std::find_if(m_members.begin(), m_members.end(),
                               [&](const BaseUser& member) { return member.m_fields.getString(2) == nick; });
        return it == m_members.end() ? nullptr : &*it;
    }
    void addMember(const BaseUser& member) { m_members.push_back(member); }

    void clear() {
        m_id = 0;
        m_warOpponentId = 0;
        m_data = ExpressionObjectData();
        m_roles.clear();
        m_members.clear();
    }

private:
    ExpressionObjectData m_data;
    int m_id = 0;
    int m_warOpponentId = 0;
    std::map<std::string, PropertyBag> m_roles;
    std::vector<BaseUser> m_members;
};
