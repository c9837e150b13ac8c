#include "modules/fight/commands/ServCmd.h"

#include <utility>

#include "game/script/ScriptClient.h"
#include "modules/fight/commands/CommandsManager.h"
#include "protocol/events/BaseEvent.h"

ServCmd::ServCmd(const std::string& name, const core::Amf& request) : BaseCmd(name), m_request(request) {}

void ServCmd::execute() {
    m_seq = getNextCommandSeq();
    m_request["urgent"] = isUrgent();
    m_request["async"] = !isSync();
    CommandsManager::getInstance()->sendRequest(std::static_pointer_cast<ServCmd>(shared_from_this()));
}

void ServCmd::onReply(std::shared_ptr<BaseEvent> reply) {
    setEvent(std::move(reply));
    const std::shared_ptr<BaseEvent>& event = getEvent();
    const core::Amf* status = event ? event->getData().find("status") : nullptr;
    if (status && status->toBool())
        complete();
    else
        onFault();
}

void ServCmd::onFault() {
    complete();
}
