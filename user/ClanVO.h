#pragma once
// The player's clan: its id and its current war opponent.

#include "core/expr/ExpressionQueryObjects.h"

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

    void clear() {
        m_id = 0;
        m_warOpponentId = 0;
        m_data = ExpressionObjectData();
    }

private:
    ExpressionObjectData m_data;
    int m_id = 0;
    int m_warOpponentId = 0;
};
