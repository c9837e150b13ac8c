// The receiving half of the command sender: every message of the game server becomes typed
// replies and events on the bus (event 19).

#include <utility>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/log/SecretMask.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "game/sender/CommandSender.h"
#include "protocol/events/EventFactory.h"

namespace {

// Built on first use and empty until setAlertHook runs, which is why onResponse tests it before
// calling.
CommandSender::AlertHook& alertHook() {
    static CommandSender::AlertHook hook;
    return hook;
}

void writeLog(int category, const std::string& source, const core::Amf& message) {
    Varnok::Log::Logger::getInstance()->write(category, source, Varnok::Log::maskSecrets(message).dump());
}

}  // namespace

void CommandSender::setAlertHook(AlertHook hook) {
    alertHook() = std::move(hook);
}

// emplace keeps the first entry when seq is already pending, so a number must not be reused while
// its reply is awaited.
void CommandSender::addPending(int seq, const core::Amf& envelope, bool silent) {
    m_pending.emplace(seq, PendingCommand{envelope, silent});
}

void CommandSender::onResponse(const core::Amf& message) {
    const core::Amf* events = message.find("events");
    // Events nested beyond the limit: the whole message is refused (nothing is routed).
    if (events && eventNestingDepth(*events) > kMaxEventNesting) {
        Varnok::Log::Logger::getInstance()->write(
            Varnok::Log::Category::kErrors, "Server message refused",
            formatString("events nested deeper than %i levels, seq=%s", kMaxEventNesting,
                         message.get("seq").toString()));
        // Leaves before any state changes: the server time stays as it was and a command with this
        // seq remains pending.
        return;
    }

    // Read before anything is created, because the reply and the events are given this time; a
    // message without "time" reuses the last value.
    if (const core::Amf* time = message.find("time")) m_serverTime = time->toServerDouble();

    auto batch = std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>();
    bool silent = false;
    std::shared_ptr<BaseEvent> reply;

    const core::Amf* seqMember = message.find("seq");
    const int seq = seqMember ? seqMember->toInt() : 0;
    if (seqMember) {
        // A seq that is not pending, such as that of a repeated answer, yields no reply object,
        // yet the message's events are still routed.
        auto pending = m_pending.find(seq);
        if (pending != m_pending.end()) {
            const std::string command = pending->second.envelope.get("cmd").toString();
            if (command != "ping")
                writeLog(Varnok::Log::Category::kResponses,
                         formatString(">> RESPONSE to %s: %s", command, "-seq=" + std::to_string(seq)),
                         message);
            // Copied out because the entry is erased before the alert check below needs it.
            silent = pending->second.silent;
            reply = createReply(command, message);
            reply->setTime(m_serverTime);
            batch->push_back(reply);
        }
    }

    if (events) {
        writeLog(Varnok::Log::Category::kServerData, ">> ASYNC SERVER DATA", message);
        BaseEventListPtr list = parseServerEvents(*events, m_serverTime);
        if (!list->empty()) {
            if (reply) {
                // Links both ways: the events get the reply's m_evt, and the reply holds the list.
                for (const auto& event : *list) event->m_replyTo = reply->m_evt;
                reply->setReplyEvents(list);
            }
            batch->insert(batch->end(), list->begin(), list->end());
        }
    }

    if (seqMember) m_pending.erase(seq);

    if (!silent) {
        const core::Amf* status = message.find("status");
        const core::Amf* error = message.find("error");
        // A missing "status" does not count as a failure: the alert needs a status that is present
        // and false, together with an "error".
        if (status && !status->toBool() && error && alertHook())
            alertHook()(Utils::localizeText("Информация"), error->dump());
    }

    // The reply goes first, then the events in list order. A pending seq with two events gives
    // three posts, each carrying the same pack of three.
    for (const auto& object : *batch) postServerEvent(object, batch);
}

void CommandSender::postServerEvent(const std::shared_ptr<BaseEvent>& event, const EventBatch& batch) {
    EventParams params;
    params["evt"] = event;
    params["pack"] = batch;
    Model::getInstance()->post(BusEvent::kServerData, params);
}
