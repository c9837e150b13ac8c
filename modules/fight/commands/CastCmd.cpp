#include "modules/fight/commands/CastCmd.h"

#include <utility>

#include "core/amf/Amf.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/commands/CommandQueues.h"

CastCmd::CastCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    m_timeout = 6.5f;
    if (!isValid()) return;
    FightModel* fight = FightModel::getInstance();
    const int casterId = eventValue("persId").toInt();
    const int targetId = eventValue("targetId").toInt();
    const bool caster = fight->getUsers().findUser(casterId) != nullptr;
    const bool target = fight->getUsers().findUser(targetId) != nullptr;
    // A cast of the player's duel holds its queue until it is over; another one passes.
    m_sync = !(caster && fight->isInMyPair(casterId));
    if (!caster || !target) return;
    if (fight->isInMyPair(casterId) && fight->isInMyPair(targetId))
        setQueueNames(CommandQueues::pair1);
    else
        addQueueNames(CommandQueues::pairs);
}

void CastCmd::execute() {
    complete();
}
