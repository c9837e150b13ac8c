#pragma once
// The client step that tells the bag, the buff list and the fight screen's controls to refresh
// the status of the player's items and spells: urgent, always valid; it dispatches 52
// (BusEvent::kFightItemStatus) on the fight model and completes.

#include "modules/fight/commands/BaseCmd.h"

class ItemStatusDispatchCmd : public BaseCmd {
public:
    ItemStatusDispatchCmd();
    void execute() override;
};
