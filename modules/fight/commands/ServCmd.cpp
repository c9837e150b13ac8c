/*
 * Sends a request to the server and turns its reply into the end of the command. execute() numbers
 * and sends the envelope, and onReply() stores the reply before it picks success or fault, because
 * both paths log it.
 */
#include "modules/fight/commands/ServCmd.h"

#include <utility>

#include "core/log/Logger.h"
#include "core/log/SecretMask.h"
#include "game/script/ScriptClient.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "protocol/events/BaseEvent.h"

ServCmd::ServCmd(const std::string& name, const core::Amf& request) : BaseCmd(name), m_request(request) {}

void ServCmd::execute() {
    m_seq = getNextCommandSeq();
    m_request["urgent"] = isUrgent();
    m_request["async"] = !isSync();
    // shared_from_this() requires the command to be owned by a shared_ptr already.
    CommandsManager::getInstance()->sendRequest(std::static_pointer_cast<ServCmd>(shared_from_this()));
}

void ServCmd::onReply(std::shared_ptr<BaseEvent> reply) {
    setEvent(std::move(reply));
    const std::shared_ptr<BaseEvent>& event = getEvent();
    // A null reply and one without "status" both count as faults.
    const core::Amf* status = event ? event->getData().find("status") : nullptr;
    if (status && status->toBool())
        complete();
    else
        onFault();
}

void ServCmd::complete() {
    if (isFinished()) return;
    logReply(Varnok::Log::Category::kFightResults, ">> RESULT: ");
    BaseCmd::complete();
}

void ServCmd::onFault() {
    if (isFinished()) return;
    logReply(Varnok::Log::Category::kFightAnimation, "FAULT: ");
    // Calls the base directly, since this class's complete() would also log a success line.
    BaseCmd::complete();
}

void ServCmd::logReply(int category, const char* text) const {
    Varnok::Log::Logger::getInstance()->log([&](Varnok::Log::Record& record) {
        record.setCategory(category);
        record.setSourceString(text + m_name + " -seq=" + std::to_string(m_seq));
        record.setMessage(m_event ? Varnok::Log::maskSecrets(m_event->getData()).dump() : std::string());
    });
}

bool FightServCmd::isValid() {
    return FightModel::getInstance()->isActive();
}
