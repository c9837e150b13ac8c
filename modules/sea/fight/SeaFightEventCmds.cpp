#include "modules/sea/fight/SeaFightEventCmds.h"

#include <utility>

#include "core/amf/Amf.h"
#include "modules/fight/commands/CommandQueues.h"
#include "protocol/events/BaseEvent.h"

SeaFightStateCmd::SeaFightStateCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    setQueueNames(CommandQueues::all);
    m_sync = false;
}
void SeaFightStateCmd::execute() {
    complete();
}

SeaFightNewRoundCmd::SeaFightNewRoundCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    setQueueNames(CommandQueues::seaFight);
    if (m_event && m_event->getData().get("lastRound").toBool()) addQueueNames(CommandQueues::main);
    m_sync = false;
}
void SeaFightNewRoundCmd::execute() {
    complete();
}

SeaFightRepairedCmd::SeaFightRepairedCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void SeaFightRepairedCmd::execute() {
    complete();
}

SeaFightRecommendationCmd::SeaFightRecommendationCmd(const std::string& name,
                                                     std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    setQueueNames(CommandQueues::seaFight);
    m_sync = false;
}
void SeaFightRecommendationCmd::execute() {
    complete();
}
