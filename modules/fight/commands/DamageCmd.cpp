#include "modules/fight/commands/DamageCmd.h"

#include <utility>

DamageCmd::DamageCmd(const std::string& name, std::shared_ptr<BaseEvent> event, bool async)
    : ServEvt(name, std::move(event)) {
    if (!isValid()) return;
    if (async) m_sync = false;
    fileByFighter("targetId", m_queueNames);
}

void DamageCmd::execute() {
    complete();
}
