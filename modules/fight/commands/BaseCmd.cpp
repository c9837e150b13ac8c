/*
 * Carries a command from filing to completion: setQueueNames sets how many starts to wait for,
 * start counts them down, run logs and executes, and complete announces the result. update drives
 * the two deferred ways to finish, a requested completion and a timeout, and acts only between
 * start and finish.
 */
#include "modules/fight/commands/BaseCmd.h"

#include <utility>

#include "core/log/Logger.h"
#include "core/log/SecretMask.h"
#include "game/script/ScriptClient.h"
#include "protocol/events/BaseEvent.h"

BaseCmd::BaseCmd() : BaseCmd(std::string()) {}

BaseCmd::BaseCmd(const std::string& name) : m_name(name), m_time(getServerTime()) {
    ++s_created;
}

BaseCmd::BaseCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : m_name(name), m_time(getServerTime()), m_event(std::move(event)) {
    ++s_created;
}

BaseCmd::~BaseCmd() = default;

void BaseCmd::start() {
    // With two queues the first start takes the count from 2 to 1 and returns, the second takes it
    // to 0 and runs; with no queue names the first start runs at once.
    if (m_pendingStarts > 0 && --m_pendingStarts > 0) return;
    run();
}

void BaseCmd::run() {
    logWithEvent(Varnok::Log::Category::kFightEvents, ">> EVENT: ");
    // Set before execute, which may complete the command at once.
    m_started = true;
    execute();
}

void BaseCmd::complete() {
    if (m_finished) return;
    logWithEvent(Varnok::Log::Category::kFightResults, ">> RESULT: ");
    // Set before the hook and the events, so a nested complete returns at the guard.
    m_finished = true;
    onComplete();
    // The command may be dropped by a listener of its own events.
    std::shared_ptr<BaseCmd> keep = weak_from_this().lock();
    dispatch(kResultEvent, m_params);
    dispatch(kCompleteEvent, EventParams());
}

void BaseCmd::update(float dt) {
    if (!m_started || m_finished) return;
    if (m_completeRequested) {
        complete();
        return;
    }
    // A timeout of 0 never expires; the clock counts only time after the start.
    if (m_timeout > 0.f) {
        m_elapsed += dt;
        if (m_elapsed >= m_timeout) complete();
    }
}

std::string BaseCmd::describe() const {
    // Urgent hides the sync flag in the text.
    std::string text = m_name + " -" + (m_urgent ? "urgent" : m_sync ? "sync" : "async");
    if (!m_queueNames.empty()) {
        text += "#[";
        bool first = true;
        for (const std::string& name : m_queueNames) {
            if (!first) text += ",";
            text += name;
            first = false;
        }
        text += "]";
    }
    return text;
}

void BaseCmd::setQueueNames(const std::list<std::string>& names) {
    m_queueNames = names;
    m_pendingStarts = static_cast<int>(m_queueNames.size());
}

void BaseCmd::addQueueNames(const std::list<std::string>& names) {
    m_queueNames.insert(m_queueNames.end(), names.begin(), names.end());
    // Counts old and new names together: two plus one gives 3.
    m_pendingStarts = static_cast<int>(m_queueNames.size());
}

std::string BaseCmd::seqSuffix() const {
    const int seq = m_event ? m_event->getSeq() : 0;
    return seq != 0 ? " -seq=" + std::to_string(seq) : std::string();
}

void BaseCmd::logWithEvent(int category, const std::string& source) const {
    Varnok::Log::Logger::getInstance()->log([&](Varnok::Log::Record& record) {
        record.setCategory(category);
        record.setSourceString(source + describe() + seqSuffix());
        record.setMessage(m_event ? Varnok::Log::maskSecrets(m_event->getData()).dump() : std::string());
    });
}
