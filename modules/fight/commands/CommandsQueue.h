#pragma once
// One named queue of commands: it runs them one after another. A sync command is started and the
// queue goes on; for any other the queue waits until the command completes. Owned by the
// commands manager. Main thread only.

#include <list>
#include <memory>

#include "core/events/EventListener.h"

class BaseCmd;

class CommandsQueue : public EventListener {
public:
    CommandsQueue() = default;
    CommandsQueue(const CommandsQueue&) = delete;
    CommandsQueue& operator=(const CommandsQueue&) = delete;
    ~CommandsQueue() override;

    /// Adds the command (ahead of the waiting commands that are not foremost when it is foremost;
    /// nothing when it is already waiting), then runs what can run.
    void push(std::shared_ptr<BaseCmd> cmd);
    /// Starts waiting commands until one holds the queue or none is left. Invalid commands are
    /// marked finished and skipped without running.
    void runNext();
    /// The completion of the current command resumes the queue.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The current command is done: the queue lets it go and runs on.
    void onCommandComplete();
    /// Forgets the command; when it is the current one, the queue is idle again and, with
    /// runNext, runs on.
    void remove(const std::shared_ptr<BaseCmd>& cmd, bool runNext);

    const std::list<std::shared_ptr<BaseCmd>>& getWaiting() const { return m_waiting; }
    const std::shared_ptr<BaseCmd>& getCurrent() const { return m_current; }

private:
    /// Lets the current command go (and stops listening to it).
    void releaseCurrent();

    std::list<std::shared_ptr<BaseCmd>> m_waiting;
    std::shared_ptr<BaseCmd> m_current;
    /// False once the queue is destroyed: a runNext whose command destroyed the queue stops.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    /// runNext's loop is running.
    bool m_looping = false;
};
