#pragma once
// Mana, rage, spell cost factors and spell item counts that change during a fight.

#include <memory>
#include <string>

#include "modules/fight/commands/ServEvt.h"

/// "rage": in "fight" and "fpair1" while the fight is active.
class RageCmd : public ServEvt {
public:
    RageCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "mana": in the fighter's pair while the fight is active; "mp" is a change, applied under the
/// fighter's mana stamp.
class ManaCmd : public ServEvt {
public:
    ManaCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "spellCost": in "fight" and "fpair1".
class SpellCostCmd : public ServEvt {
public:
    SpellCostCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "spellCountChange": in "fight" and "fpair1". The count of the bag item of "itemTplId" in
/// "place" changes by "cnt" (a held item's only with the answer to this client's own request;
/// the held flag is cleared either way); the spell source follows the count, and the belts show
/// it when it changed. A template the bag lacks there loses its spell source.
class SpellCountChangeCmd : public ServEvt {
public:
    SpellCountChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};
