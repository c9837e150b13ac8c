#include "modules/fight/commands/CommandsQueue.h"

#include <algorithm>
#include <utility>

#include "modules/fight/commands/BaseCmd.h"

CommandsQueue::~CommandsQueue() {
    *m_alive = false;
    if (m_current) m_current->removeListener(BaseCmd::kCompleteEvent, this);
}

void CommandsQueue::push(std::shared_ptr<BaseCmd> cmd) {
    if (!cmd) return;
    if (std::find(m_waiting.begin(), m_waiting.end(), cmd) != m_waiting.end()) {
        runNext();
        return;
    }
    if (cmd->isForemost()) {
        auto at =
            std::find_if(m_waiting.begin(), m_waiting.end(),
                         [](const std::shared_ptr<BaseCmd>& waiting) { return !waiting->isForemost(); });
        m_waiting.insert(at, std::move(cmd));
    } else {
        m_waiting.push_back(std::move(cmd));
    }
    runNext();
}

void CommandsQueue::runNext() {
    // One loop per queue rather than a recursion through onCommandComplete: a call made while
    // the loop runs (a command that completes inside its start, a push from a running command)
    // is left to the loop, so any number of commands released at once run at one stack depth.
    if (m_looping) return;
    const std::shared_ptr<bool> alive = m_alive;
    struct Looping {
        CommandsQueue* queue;
        const std::shared_ptr<bool>& alive;
        ~Looping() {
            if (*alive) queue->m_looping = false;
        }
    } looping{this, alive};
    m_looping = true;
    while (!m_waiting.empty() && !m_current) {
        std::shared_ptr<BaseCmd> cmd = m_waiting.front();
        m_waiting.pop_front();
        m_current = cmd;
        if (!cmd->isValid()) {
            cmd->setFinished(true);
            m_current.reset();
            continue;
        }
        if (cmd->isSync()) {
            cmd->start();
            if (!*alive) return;
            // Whatever the command did, the queue goes on without waiting for it.
            if (m_current == cmd) m_current.reset();
            continue;
        }
        cmd->addListener(BaseCmd::kCompleteEvent, this);
        cmd->start();
        if (!*alive) return;
        // A command that completed inside start has let the queue go: the loop runs on.
    }
}

void CommandsQueue::onEvent(int eventId, EventDispatcher* sender, const EventParams&) {
    if (eventId == BaseCmd::kCompleteEvent && m_current && sender == m_current.get()) onCommandComplete();
}

void CommandsQueue::onCommandComplete() {
    releaseCurrent();
    runNext();
}

void CommandsQueue::remove(const std::shared_ptr<BaseCmd>& cmd, bool runNext) {
    if (!cmd) return;
    m_waiting.remove(cmd);
    if (m_current == cmd) {
        releaseCurrent();
        if (runNext) this->runNext();
    }
}

void CommandsQueue::releaseCurrent() {
    if (!m_current) return;
    std::shared_ptr<BaseCmd> done = std::move(m_current);
    m_current.reset();
    done->removeListener(BaseCmd::kCompleteEvent, this);
}
