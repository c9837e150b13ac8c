/*
 * Builds the player's sea-fight orders as request envelopes and applies an accepted order to the
 * model and the scene. The values applied are read back from the stored request, so the model
 * records what create() wrote. The complete() overrides return at once when the command is already
 * finished, and hand over to ServCmd::complete() last. A repair has no override, so its hole is
 * not closed here.
 */
#include "modules/sea/fight/SeaFightRequests.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/sea/fight/SeaFightMediator.h"
#include "modules/sea/fight/SeaFightModel.h"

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

// ---- successes ----

namespace {

// The key must be spelled as in the create() of the same command.
int requested(const ServCmd& cmd, const char* key) { return cmd.getRequest().get(key).toInt(); }

}  // namespace

void SeaFightRecommendCmd::complete() {
    if (isFinished()) return;
    SeaFightModel* model = SeaFightModel::getInstance();
    model->removeWaitingTeammate(requested(*this, "id"));
    // Has to follow the removal: it looks at who is still waiting, so answering the last gunner
    // switches the targets off.
    model->updateCaptainControls();
    Model::getInstance()->post(BusEvent::kSeaRecommendAccepted, {});
    ServCmd::complete();
}

void SeaFightSetFireCmd::complete() {
    if (isFinished()) return;
    SeaFightModel* model = SeaFightModel::getInstance();
    SeaFightMediator* mediator = SeaFightMediator::getInstance();
    // Recorded before updateControls(), which enables a gunner's targets while this list is empty;
    // added later, the targets would come on again after the order.
    model->addFirePart(requested(*this, "part"));
    mediator->enableTargets(false);
    mediator->clearRecommendationMarks();
    model->updateControls();
    // Kept for startNewRound(), which may take a shell off the bag for it.
    model->setOrderedAmmo(requested(*this, "ammo"));
    mediator->showNotice(SeaFightMediator::centredNotice("target"));
    ServCmd::complete();
}

void SeaFightSetShieldCmd::complete() {
    if (isFinished()) return;
    SeaFightModel* model = SeaFightModel::getInstance();
    SeaFightMediator* mediator = SeaFightMediator::getInstance();
    // updateControls() below relies on this entry: a non-empty list keeps the defender's buttons
    // off and gets the shields drawn.
    model->addShieldPart(requested(*this, "part"));
    mediator->enableShieldButtons(false);
    mediator->clearRecommendationMarks();
    model->updateControls();
    mediator->showNotice(SeaFightMediator::centredNotice("defence"));
    ServCmd::complete();
}

void SeaFightSetTurnCmd::complete() {
    if (isFinished()) return;
    const int way = requested(*this, "way");
    // A way other than 0 also keeps updateControls() from enabling the turn control again before
    // startNewRound() resets it.
    SeaFightModel::getInstance()->setTurnWay(way);
    SeaFightMediator::getInstance()->enableTurnControl(false);
    SeaFightMediator::getInstance()->showNotice(SeaFightMediator::centredNotice(way == 1 ? "left" : "right"));
    ServCmd::complete();
}
