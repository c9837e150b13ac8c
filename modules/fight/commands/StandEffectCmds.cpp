#include "modules/fight/commands/StandEffectCmds.h"

#include <utility>

#include "modules/fight/commands/CommandQueues.h"
#include "protocol/events/BaseEvent.h"

DragonformChangeCmd::DragonformChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    addQueueNames(CommandQueues::pair1);
}
void DragonformChangeCmd::execute() {
    complete();
}

void DragonformActionPointsCmd::execute() {
    complete();
}

ChangeStandCmd::ChangeStandCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (m_event) fileByFighter("targetId", m_queueNames);
}
void ChangeStandCmd::execute() {
    complete();
}

AddAnimCmd::AddAnimCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (m_event) fileByFighter("targetId", m_queueNames);
}
void AddAnimCmd::execute() {
    complete();
}

EffAddCmd::EffAddCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (m_event) fileByFighter("targetId", m_queueNames);
}
void EffAddCmd::execute() {
    complete();
}

EffDropCmd::EffDropCmd(const std::string& name, std::shared_ptr<BaseEvent> event, EventPack pack)
    : ServEvt(name, std::move(event)), m_pack(std::move(pack)) {
    // An event another effDrop of its message already took (its tag set) keeps the defaults.
    if (isValid() && m_event && m_event->getTag() == 0) fileByFighter("targetId", m_queueNames);
}
void EffDropCmd::execute() {
    complete();
}
