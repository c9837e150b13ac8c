#pragma once
// "cast": a fighter's spell at a target. Waits in the pair queue of a duel it belongs to, or
// holds both pairs and the fight; it ends by itself after 6.5 s at the latest.

#include <memory>
#include <string>

#include "modules/fight/commands/ServEvt.h"

class CastCmd : public ServEvt {
public:
    CastCmd(const std::string& name, std::shared_ptr<BaseEvent> event);

    void execute() override;
};
