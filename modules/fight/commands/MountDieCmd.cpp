/*
 * Removes the mount in the completion hook, not in execute(), so the rider keeps it until its
 * queue reaches this step.
 */
#include "modules/fight/commands/MountDieCmd.h"

#include "core/events/BusEventIds.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"

MountDieCmd::MountDieCmd(const std::shared_ptr<FightUserVO>& rider) : BaseCmd("mountDie"), m_user(rider) {
    addQueueNames(CommandQueues::fight);
    if (rider && isValid()) setQueueNames(FightModel::getInstance()->getQueueNamesFor(rider->getId(), getQueueNames()));
}

bool MountDieCmd::isValid() {
    return FightModel::getInstance()->isActive();
}

void MountDieCmd::execute() {
    complete();
}

void MountDieCmd::onComplete() {
    // The rider is held weakly, so a fighter already released is skipped; listeners are told after
    // the mount is gone.
    auto rider = m_user.lock();
    if (!rider) return;
    rider->dropMount();
    FightModel::getInstance()->dispatch(BusEvent::kFightMountDied, EventParams{{"persId", rider->getId()}});
}
