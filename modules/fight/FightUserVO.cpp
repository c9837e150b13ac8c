/*
 * Answers the own-fighter and opponent questions through the FightModel singleton.
 */
#include "modules/fight/FightUserVO.h"

#include "core/events/BusEventIds.h"
#include "modules/fight/FightModel.h"

bool FightUserVO::isMe() const {
    return FightModel::getInstance()->isMe(*this);
}

std::shared_ptr<FightUserVO> FightUserVO::getOpponent() const {
    // Id 0 means no opponent, so the lookup is skipped.
    if (m_opponentId == 0) return nullptr;
    return FightModel::getInstance()->getUsers().findUser(m_opponentId);
}

void FightUserVO::notifyChanged() {
    dispatch(BusEvent::kFighterChanged, EventParams());
}
