#pragma once
// "damage" and "heal": a change of a fighter's hit points, in the queue of the fighter's pair.

#include <memory>
#include <string>

#include "modules/fight/commands/ServEvt.h"

class DamageCmd : public ServEvt {
public:
    /// `async`: the queue waits for the command (the factory passes true).
    DamageCmd(const std::string& name, std::shared_ptr<BaseEvent> event, bool async = false);

    void execute() override;
};
