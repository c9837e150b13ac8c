/*
 * Holds the model's single instance and the setters that announce 74 themselves; each stores its
 * value before the dispatch, so listeners read the new one.
 */
#include "modules/fight/FightModel.h"

#include "core/events/BusEventIds.h"

FightModel* FightModel::getInstance() {
    static FightModel instance;
    return &instance;
}

void FightModel::setSpellCd(std::map<int, int> table) {
    m_spellCd = std::move(table);
    dispatch(BusEvent::kFightStateRead, EventParams());
}

void FightModel::setCastItemTplId(int itemTplId) {
    m_castItemTplId = itemTplId;
    dispatch(BusEvent::kFightStateRead, EventParams());
}

bool FightModel::selectSpellTarget(const std::string& itemId, const ItemTpl* /*tpl*/,
                                   const std::string& place, bool /*test*/) {
    // Repeated requests are kept as separate entries.
    m_spellTargetRequests.emplace_back(itemId, place);
    return false;
}
