/*
 * Turns events from the bus into commands, files them in named queues and matches replies with the
 * requests waiting for them. A fresh event goes through createCommand, applyEventFlags and
 * fileCommand; a reply goes straight to its ServCmd. Running a command can call back into the
 * manager, even into clear(), so the loops compare m_generation after such calls and stop when it
 * has changed. update() has to be called regularly, since it is what drops finished commands from
 * the live list.
 */
#include "modules/fight/commands/CommandsManager.h"

#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "game/sender/CommandSender.h"
#include "modules/fight/commands/BaseCmd.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/ServCmd.h"
#include "protocol/events/BaseEvent.h"

namespace {

/// The value under the key when it holds exactly that type; null otherwise.
template <class T>
T exactParam(const EventParams& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) return T();
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a foreign
    // payload ends as an empty value.
    const T* value = boost::any_cast<T>(&it->second);
    return value ? *value : T();
}

}  // namespace

CommandsManager* CommandsManager::getInstance() {
    static CommandsManager instance;
    return &instance;
}

CommandsManager::CommandsManager() {
    Model::getInstance()->addListener(BusEvent::kServerData, this);
}

CommandsManager::~CommandsManager() {
    clear();
}

void CommandsManager::onEvent(int eventId, EventDispatcher*, const EventParams& params) {
    if (eventId != BusEvent::kServerData) return;
    auto event = exactParam<std::shared_ptr<BaseEvent>>(params, "evt");
    auto pack = exactParam<EventPack>(params, "pack");
    if (event && pack) handleServerEvent(event, pack);
}

void CommandsManager::handleServerEvent(const std::shared_ptr<BaseEvent>& event, const EventPack& pack) {
    if (!event) return;
    // A non-zero number marks a reply. One that no request waits for, for instance after clear(),
    // is dropped and never turned into a command.
    if (const int seq = event->getSeq(); seq != 0) {
        auto it = m_waitingRequests.find(seq);
        if (it == m_waitingRequests.end()) return;
        std::shared_ptr<ServCmd> request = std::move(it->second);
        // Erased before onReply, because the reply may lead to further requests or a clear that
        // change this table; the local pointer keeps the request alive.
        m_waitingRequests.erase(it);
        request->onReply(event);
        return;
    }
    if (auto cmd = createCommand(event->m_evt, event, pack)) applyEventFlags(cmd, core::Amf(), {});
}

void CommandsManager::applyEventFlags(const std::shared_ptr<BaseCmd>& cmd, const core::Amf& options,
                                      const std::list<std::string>& queueNames) {
    if (!cmd) return;
    if (const core::Amf* urgent = options.find("urgent")) cmd->setUrgent(urgent->toBool());
    if (const core::Amf* foremost = options.find("foremost")) cmd->setForemost(foremost->toBool());
    // Presence alone counts: "async" holding false still clears the sync flag.
    if (options.find("async")) cmd->setSync(false);
    fileCommand(cmd, queueNames);
}

void CommandsManager::addCommand(const std::shared_ptr<BaseCmd>& cmd,
                                 const std::list<std::string>& queueNames) {
    if (!cmd) return;
    cmd->setSync(false);
    fileCommand(cmd, queueNames);
}

void CommandsManager::fileCommand(const std::shared_ptr<BaseCmd>& cmd,
                                  const std::list<std::string>& queueNames) {
    if (!cmd) return;
    const unsigned generation = m_generation;
    auto live = m_live.insert(m_live.end(), cmd);
    if (!queueNames.empty())
        cmd->setQueueNames(queueNames);
    else if (cmd->getQueueNames().empty())
        cmd->setQueueNames(CommandQueues::main);
    // A copy: an urgent command's run may change its own names.
    const std::list<std::string> names = cmd->getQueueNames();
    bool filed = false;
    for (const std::string& name : names) {
        // Checked again for each name, since running the command from an earlier queue may have
        // made it invalid.
        if (!cmd->isValid()) continue;
        filed = true;
        if (cmd->isUrgent())
            cmd->start();
        else
            m_queues.try_emplace(name).first->second.push(cmd);
        // A clear has emptied m_live, so the iterator kept above is no longer valid.
        if (m_generation != generation) return;
    }
    // Nothing will run it: it need not wait for the next update to leave.
    if (!filed) m_live.erase(live);
}

void CommandsManager::sendRequest(const std::shared_ptr<ServCmd>& request) {
    if (!request) return;
    const int seq = request->getSeq();
    // Recorded before sending, so that whatever send() sets off already finds the request in the
    // table.
    m_waitingRequests[seq] = request;
    if (CommandSender::getInstance()->send(request->getRequest(), false) != -1) return;
    // Refused: no reply will come. The request leaves the table (unless a clear already took it)
    // and fails at once, so its queue goes on and its number is free for the next command.
    auto it = m_waitingRequests.find(seq);
    if (it != m_waitingRequests.end() && it->second == request) m_waitingRequests.erase(it);
    request->onFault();
}

void CommandsManager::removeFromQueues(const std::shared_ptr<BaseCmd>& cmd, bool runNext) {
    if (!cmd) return;
    const unsigned generation = m_generation;
    for (auto& entry : m_queues) {
        entry.second.remove(cmd, runNext);
        if (m_generation != generation) return;
    }
}

void CommandsManager::update(float dt) {
    const unsigned generation = m_generation;
    for (auto it = m_live.begin(); it != m_live.end();) {
        // This copy keeps the command alive after its list entry is erased below.
        std::shared_ptr<BaseCmd> cmd = *it;
        cmd->update(dt);
        if (m_generation != generation) return;
        if (!cmd->isFinished()) {
            ++it;
            continue;
        }
        it = m_live.erase(it);
        // Frees any queue still held by the command and lets it start the next one, which may
        // itself end in a clear.
        removeFromQueues(cmd, true);
        if (m_generation != generation) return;
    }
}

void CommandsManager::clear() {
    // Raised first, so that a loop further up the call stack sees the change as soon as control
    // returns to it.
    ++m_generation;
    m_cleared = true;
    m_waitingRequests.clear();
    // Taken out first: a queue that lets a command go cannot reach containers being emptied.
    std::list<std::shared_ptr<BaseCmd>> live = std::move(m_live);
    m_live.clear();
    // With runNext false, no waiting command is started while everything is being let go.
    for (const auto& cmd : live) removeFromQueues(cmd, false);
    std::map<std::string, CommandsQueue> queues = std::move(m_queues);
    m_queues.clear();
}

const CommandsQueue* CommandsManager::findQueue(const std::string& name) const {
    auto it = m_queues.find(name);
    return it == m_queues.end() ? nullptr : &it->second;
}
