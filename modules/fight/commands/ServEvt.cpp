/*
 * Gives event commands their default queue, validity test and access to event members. Derived
 * constructors call fileByFighter() after this constructor has filed "fight", so passing
 * m_queueNames keeps that queue as the fallback.
 */
#include "modules/fight/commands/ServEvt.h"

#include <utility>

#include "core/amf/Amf.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/commands/CommandQueues.h"
#include "protocol/events/BaseEvent.h"

ServEvt::ServEvt(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    addQueueNames(CommandQueues::fight);
}

bool ServEvt::isValid() {
    return FightModel::getInstance()->isActive();
}

const core::Amf& ServEvt::eventValue(const char* key) const {
    // The static value gives the returned reference something lasting to point to when there is no
    // event.
    static const core::Amf kUndefined;
    return m_event ? m_event->getData().get(key) : kUndefined;
}

void ServEvt::fileByFighter(const char* idKey, const std::list<std::string>& fallback) {
    setQueueNames(FightModel::getInstance()->getQueueNamesFor(eventValue(idKey).toInt(), fallback));
}
