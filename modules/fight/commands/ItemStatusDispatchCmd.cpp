/*
 * The step carries no data: execute() dispatches one event with empty parameters and completes
 * within the same call.
 */
#include "modules/fight/commands/ItemStatusDispatchCmd.h"

#include "core/events/BusEventIds.h"
#include "modules/fight/model/FightModel.h"

ItemStatusDispatchCmd::ItemStatusDispatchCmd() : BaseCmd("itemStatusDispatch") {
    m_urgent = true;
}

void ItemStatusDispatchCmd::execute() {
    FightModel::getInstance()->dispatch(BusEvent::kFightItemStatus, EventParams());
    complete();
}
