#pragma once
// Stands, item animations, dragonforms and effects put on and taken off fighters: commands of the
// fight queue or of the target's pair.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "modules/fight/commands/ServEvt.h"

/// "dragonformChange": the fighter's dragonform record reads the event; 73 {"params": {"targetId",
/// "urgent": true}} on the fight model and the item status refresh follow (also for a fighter
/// without dragonform record, so that the views redraw what there is). In "fight" and "fpair1".
class DragonformChangeCmd : public ServEvt {
public:
    DragonformChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "dragonformActionPoints": added to the player's dragonform; nothing without the player's
/// fighter or its dragonform. In "fight".
class DragonformActionPointsCmd : public ServEvt {
public:
    using ServEvt::ServEvt;
    void execute() override;
};

/// "changeStand": the fighter's new stand; 46 on the fight model for the player's duel. In the
/// target's pair.
class ChangeStandCmd : public ServEvt {
public:
    ChangeStandCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "addAnim": the item's animation on the fighter's node. In the target's pair.
class AddAnimCmd : public ServEvt {
public:
    AddAnimCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "effAdd": an effect on the fighter, then the item status refresh. In the target's pair.
class EffAddCmd : public ServEvt {
public:
    EffAddCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "effDrop": the first effDrop of a message for a fighter gathers the later ones for the same
/// fighter (marking them consumed) and takes all those effects off at once; a consumed one only
/// completes. In the target's pair.
class EffDropCmd : public ServEvt {
public:
    using EventPack = std::shared_ptr<std::vector<std::shared_ptr<BaseEvent>>>;
    EffDropCmd(const std::string& name, std::shared_ptr<BaseEvent> event, EventPack pack);
    void execute() override;

    bool isMountDeath() const { return m_mountDeath; }
    const std::list<std::shared_ptr<BaseEvent>>& getDrops() const { return m_drops; }

protected:
    bool m_mountDeath = false;
    std::list<std::shared_ptr<BaseEvent>> m_drops;
};
