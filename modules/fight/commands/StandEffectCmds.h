#pragma once
// Stands, item animations, dragonforms and effects put on and taken off fighters: commands of the
// fight queue or of the target's pair.

#include <memory>
#include <string>
#include <vector>

#include "modules/fight/commands/ServEvt.h"

/// "dragonformChange": in "fight" and "fpair1".
class DragonformChangeCmd : public ServEvt {
public:
    DragonformChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "dragonformActionPoints": in "fight".
class DragonformActionPointsCmd : public ServEvt {
public:
    using ServEvt::ServEvt;
    void execute() override;
};

/// "changeStand": in the target's pair.
class ChangeStandCmd : public ServEvt {
public:
    ChangeStandCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "addAnim": in the target's pair.
class AddAnimCmd : public ServEvt {
public:
    AddAnimCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "effAdd": in the target's pair.
class EffAddCmd : public ServEvt {
public:
    EffAddCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "effDrop": in the target's pair; it keeps the events of its message.
class EffDropCmd : public ServEvt {
public:
    using EventPack = std::shared_ptr<std::vector<std::shared_ptr<BaseEvent>>>;
    EffDropCmd(const std::string& name, std::shared_ptr<BaseEvent> event, EventPack pack);
    void execute() override;

protected:
    EventPack m_pack;
};
