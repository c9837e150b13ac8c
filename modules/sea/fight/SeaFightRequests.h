#pragma once
// The player's sea-fight requests: built here, always valid; a success applies the order to the
// model and the scene, a refusal changes nothing.

#include <memory>

#include "modules/fight/commands/ServCmd.h"

/// "seaFightRecommend" {"id", "part", "ammo"}; "ammo" only above 0.
class SeaFightRecommendCmd : public ServCmd {
public:
    static std::shared_ptr<SeaFightRecommendCmd> create(int id, int part, int ammo);
    using ServCmd::ServCmd;
    void complete() override;
};

/// "seaFightRepair" {"hole"}.
class SeaFightRepairCmd : public ServCmd {
public:
    static std::shared_ptr<SeaFightRepairCmd> create(int hole);
    using ServCmd::ServCmd;
};

/// "seaFightSetFire" {"part", "ammo"}.
class SeaFightSetFireCmd : public ServCmd {
public:
    static std::shared_ptr<SeaFightSetFireCmd> create(int part, int ammo);
    using ServCmd::ServCmd;
    void complete() override;
};

/// "seaFightSetShield" {"part"}.
class SeaFightSetShieldCmd : public ServCmd {
public:
    static std::shared_ptr<SeaFightSetShieldCmd> create(int part);
    using ServCmd::ServCmd;
    void complete() override;
};

/// "seaFightSetTurn" {"way"}.
class SeaFightSetTurnCmd : public ServCmd {
public:
    static std::shared_ptr<SeaFightSetTurnCmd> create(int way);
    using ServCmd::ServCmd;
    void complete() override;
};
