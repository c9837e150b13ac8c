#include "modules/fight/commands/FighterListCmds.h"

#include <utility>

#include "modules/fight/commands/CommandQueues.h"

void PersListChangeCmd::execute() {
    complete();
}

void PersListStateCmd::execute() {
    complete();
}

PersListCmd::PersListCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    addQueueNames(CommandQueues::pairs);
}
void PersListCmd::execute() {
    complete();
}

PersUnboundCmd::PersUnboundCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    fileByFighter("id", {});
}
void PersUnboundCmd::execute() {
    complete();
}

ResurrectCmd::ResurrectCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    m_sync = false;
    fileByFighter("targetId", m_queueNames);
}
void ResurrectCmd::execute() {
    complete();
}

PersDragonInfoCmd::PersDragonInfoCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    m_urgent = true;
}
void PersDragonInfoCmd::execute() {
    complete();
}
