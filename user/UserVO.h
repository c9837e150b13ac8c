#pragma once
// The signed-in player's state, kept up to date from the server's events.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/expr/ExpressionQueryObjects.h"
#include "records/UserRecords.h"

class UserVO : public ExpressionUser {
public:
    UserVO() = default;
    ~UserVO() override = default;

    /// The player's current buffs by buff number (fields 0 "id", 1 "itemTplId", ...).
    const std::map<int, BuffData>& getBuffs() const { return m_buffs; }
    void setBuffs(std::map<int, BuffData> buffs) { m_buffs = std::move(buffs); }

    const ExpressionObjectData& getData() const override { return m_data; }

    /// The player's faction; 0 until it is known.
    int getKind() const override { return m_kind; }
    void setKind(int kind) { m_kind = kind; }

    /// Busy with a timed action: set while a "userAction" event carries an action.
    int isInAction() const override { return m_inAction ? 1 : 0; }
    void setInAction(bool inAction) { m_inAction = inAction; }
    /// One of the player's punishments has the type "prison".
    bool isInPrison() const override {
        return std::find(m_punishmentTypes.begin(), m_punishmentTypes.end(), "prison") !=
               m_punishmentTypes.end();
    }
    /// The player has at least one punishment.
    bool hasPunishments() const override { return !m_punishmentTypes.empty(); }
    /// The types of the player's current punishments, one entry per punishment.
    void setPunishmentTypes(std::vector<std::string> types) { m_punishmentTypes = std::move(types); }

private:
    int m_kind = 0;
    bool m_inAction = false;
    std::vector<std::string> m_punishmentTypes;
    ExpressionObjectData m_data;
    std::map<int, BuffData> m_buffs;
};
