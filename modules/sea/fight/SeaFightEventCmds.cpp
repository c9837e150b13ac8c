/*
 * Turns the server's sea fight events into commands that follow one pattern: hand the event's data
 * to the model, post a bus event, complete. The post comes after the model's change, so listeners
 * that read the model find the new values. The constructors choose the queues, which decide what
 * each command waits for.
 */
#include "modules/sea/fight/SeaFightEventCmds.h"

#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "protocol/events/BaseEvent.h"

namespace {

// A missing event reads as empty data. The static object outlives the call, so the returned
// reference stays valid in that case too.
const core::Amf& dataOf(const std::shared_ptr<BaseEvent>& event) {
    static const core::Amf empty;
    return event ? event->getData() : empty;
}

void post(int eventId) { Model::getInstance()->post(eventId, {}); }

}  // namespace

SeaFightStateCmd::SeaFightStateCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    setQueueNames(CommandQueues::all);
    m_sync = false;
}
void SeaFightStateCmd::execute() {
    SeaFightModel* model = SeaFightModel::getInstance();
    // Must precede readState, which leaves a field alone when the state lacks its member; values
    // of the previous state would otherwise survive.
    model->reset();
    model->readState(dataOf(m_event));
    post(BusEvent::kSeaBattleStarted);
    complete();
}

SeaFightNewRoundCmd::SeaFightNewRoundCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    setQueueNames(CommandQueues::seaFight);
    // Reads m_event, not the parameter, which has been moved from by now.
    if (m_event && m_event->getData().get("lastRound").toBool()) addQueueNames(CommandQueues::main);
    m_sync = false;
}
void SeaFightNewRoundCmd::execute() {
    SeaFightModel::getInstance()->startNewRound(dataOf(m_event));
    post(BusEvent::kSeaRoundStarted);
    complete();
}

SeaFightRepairedCmd::SeaFightRepairedCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void SeaFightRepairedCmd::execute() {
    SeaFightModel* model = SeaFightModel::getInstance();
    // Without a ready scene the event is dropped, yet the command still completes and does not
    // hold up others.
    if (model->isSceneReady()) {
        const core::Amf& data = dataOf(m_event);
        model->repairHole(data.get("team").toInt(), data.get("hole").toInt());
        post(BusEvent::kSeaHoleRepaired);
    }
    complete();
}

SeaFightRecommendationCmd::SeaFightRecommendationCmd(const std::string& name,
                                                     std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    setQueueNames(CommandQueues::seaFight);
    m_sync = false;
}
void SeaFightRecommendationCmd::execute() {
    SeaFightModel::getInstance()->onRecommendation(dataOf(m_event));
    post(BusEvent::kSeaRecommendationReceived);
    complete();
}
