#pragma once
// The signed-in player's state, kept up to date from the server's events.

#include <map>

#include "core/expr/ExpressionQueryObjects.h"
#include "world/records/UserRecords.h"

class UserVO : public ExpressionUser {
public:
    UserVO() = default;
    ~UserVO() override = default;

    /// The player's current buffs by buff number (fields 0 "id", 1 "itemTplId", ...).
    const std::map<int, BuffData>& getBuffs() const { return m_buffs; }
    void setBuffs(std::map<int, BuffData> buffs) { m_buffs = std::move(buffs); }

    const ExpressionObjectData& getData() const override { return m_data; }

private:
    ExpressionObjectData m_data;
    std::map<int, BuffData> m_buffs;
};
