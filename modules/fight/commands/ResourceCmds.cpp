#include "modules/fight/commands/ResourceCmds.h"

#include <utility>

#include "modules/fight/commands/CommandQueues.h"

RageCmd::RageCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (isValid()) addQueueNames(CommandQueues::pair1);
}
void RageCmd::execute() {
    complete();
}

ManaCmd::ManaCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (isValid()) fileByFighter("targetId", m_queueNames);
}
void ManaCmd::execute() {
    complete();
}

SpellCostCmd::SpellCostCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    addQueueNames(CommandQueues::pair1);
}
void SpellCostCmd::execute() {
    complete();
}

SpellCountChangeCmd::SpellCountChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    addQueueNames(CommandQueues::pair1);
}
void SpellCountChangeCmd::execute() {
    complete();
}
