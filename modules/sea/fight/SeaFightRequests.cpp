#include "modules/sea/fight/SeaFightRequests.h"

#include "modules/fight/commands/FightRequests.h"

using fightrequests::envelope;

std::shared_ptr<SeaFightRecommendCmd> SeaFightRecommendCmd::create(int id, int part, int ammo) {
    core::Amf request = envelope("seaFightRecommend");
    request["id"] = id;
    request["part"] = part;
    if (ammo > 0) request["ammo"] = ammo;
    return std::make_shared<SeaFightRecommendCmd>("seaFightRecommend", request);
}

std::shared_ptr<SeaFightRepairCmd> SeaFightRepairCmd::create(int hole) {
    core::Amf request = envelope("seaFightRepair");
    request["hole"] = hole;
    return std::make_shared<SeaFightRepairCmd>("seaFightRepair", request);
}

std::shared_ptr<SeaFightSetFireCmd> SeaFightSetFireCmd::create(int part, int ammo) {
    core::Amf request = envelope("seaFightSetFire");
    request["part"] = part;
    request["ammo"] = ammo;
    return std::make_shared<SeaFightSetFireCmd>("seaFightSetFire", request);
}

std::shared_ptr<SeaFightSetShieldCmd> SeaFightSetShieldCmd::create(int part) {
    core::Amf request = envelope("seaFightSetShield");
    request["part"] = part;
    return std::make_shared<SeaFightSetShieldCmd>("seaFightSetShield", request);
}

std::shared_ptr<SeaFightSetTurnCmd> SeaFightSetTurnCmd::create(int way) {
    core::Amf request = envelope("seaFightSetTurn");
    request["way"] = way;
    return std::make_shared<SeaFightSetTurnCmd>("seaFightSetTurn", request);
}
