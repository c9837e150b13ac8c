#pragma once
// The player's sea-fight requests: built here, always valid, with the base reply handling (the
// sea-fight model takes over their replies).

#include <memory>

#include "modules/fight/commands/ServCmd.h"

/// "seaFightRecommend" {"id", "part", "ammo"}; "ammo" only above 0.
class SeaFightRecommendCmd : public ServCmd {
public:
    static std::shared_ptr<SeaFightRecommendCmd> create(int id, int part, int ammo);
    using ServCmd::ServCmd;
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
};

/// "seaFightSetShield" {"part"}.
class SeaFightSetShieldCmd : public ServCmd {
public:
    static std::shared_ptr<SeaFightSetShieldCmd> create(int part);
    using ServCmd::ServCmd;
};

/// "seaFightSetTurn" {"way"}.
class SeaFightSetTurnCmd : public ServCmd {
public:
    static std::shared_ptr<SeaFightSetTurnCmd> create(int way);
    using ServCmd::ServCmd;
};
