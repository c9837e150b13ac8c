// Look-ups over single static tables by a field other than the key.
#include <vector>

#include "world/World.h"

namespace {
constexpr PropertyBag::Field kRecomendedItemTplIdField = 0;
constexpr PropertyBag::Field kRecipeItemTplIdField = 3;
}  // namespace

const RecomendedItem* World::findRecomendedItem(int itemTplId) const {
    for (const auto& entry : getRecomendedItems())
        if (entry.second.m_fields.getInt(kRecomendedItemTplIdField) == itemTplId) return &entry.second;
    return nullptr;
}

std::vector<const Recipe*> World::findRecipeByItemTpl(int itemTplId) const {
    std::vector<const Recipe*> recipes;
    for (const auto& entry : getRecipes())
        if (entry.second.m_fields.getInt(kRecipeItemTplIdField) == itemTplId)
            recipes.push_back(&entry.second);
    return recipes;
}
