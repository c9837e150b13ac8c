#include "modules/fight/commands/FightStateCmds.h"

#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/commands/CommandQueues.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FightEvents.h"

FightStateCmd::FightStateCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    setQueueNames(CommandQueues::all);
    m_sync = false;
}
void FightStateCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    fight->dispatch(BusEvent::kFightStateReplacing, EventParams());
    fight->reset();
    if (m_event) fight->readPersList(m_event->getData());
    fight->dispatch(BusEvent::kFightStateRead, EventParams());
    complete();
}

FightInfoCmd::FightInfoCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    addQueueNames(CommandQueues::pairs);
    m_sync = false;
}
void FightInfoCmd::execute() {
    complete();
}

FightModeCmd::FightModeCmd(const std::string& name, std::shared_ptr<BaseEvent> event, EventPack pack)
    : ServEvt(name, std::move(event)), m_pack(std::move(pack)) {
    FightModel* fight = FightModel::getInstance();
    // Another fighter's turn keeps the defaults.
    if (!isValid() || !m_event || fight->getMyUserId() == 0 ||
        eventValue("persId").toInt() != fight->getMyUserId())
        return;
    m_attackNow = m_event->getType() == AttackNow::kType;
    if (m_attackNow)
        setQueueNames(CommandQueues::pair1);
    else
        m_urgent = true;
}
void FightModeCmd::execute() {
    complete();
}

NewRoundCmd::NewRoundCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    m_urgent = true;
}
void NewRoundCmd::execute() {
    complete();
}

FightFinishCmd::FightFinishCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (isValid()) addQueueNames(CommandQueues::pairs);
}
void FightFinishCmd::execute() {
    complete();
}

FightResultsCmd::FightResultsCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    setQueueNames(CommandQueues::all);
}
void FightResultsCmd::execute() {
    complete();
}
