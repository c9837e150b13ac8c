#pragma once
// The player's dragon. The player has one while its bot template is known.

#include "core/expr/ExpressionQueryObjects.h"
#include "core/props/PropertyBag.h"

class DragonVO : public ExpressionDragon {
public:
    const ExpressionObjectData& getData() const override { return m_data; }
    bool hasDragonRecord() const override { return m_template != nullptr; }

    /// The dragon's bot template record; null while the player has no dragon.
    const PropertyBag* m_template = nullptr;

    /// The dragon's level (0 without data) and trend.
    int getLevel() const { return m_level; }
    void setLevel(int value) { m_level = value; }
    int getTrend() const { return m_trend; }
    void setTrend(int value) { m_trend = value; }

    /// Back to "no dragon".
    void clear() {
        m_template = nullptr;
        m_level = 0;
        m_trend = 0;
        m_data = ExpressionObjectData();
    }

private:
    ExpressionObjectData m_data;
    int m_level = 0;
    int m_trend = 0;
};
