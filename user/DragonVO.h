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

    /// Back to "no dragon".
    void clear() {
        m_template = nullptr;
        m_data = ExpressionObjectData();
    }

private:
    ExpressionObjectData m_data;
};
