#pragma once
// The fight's command hub: every server event on the bus (event 19) that the fight handles
// becomes a command, replies reach the requests that wait for them, and commands are filed in
// their named queues (or run at once when urgent). Every frame it advances the commands'
// timeout clocks and drops the finished ones. Main thread only.

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventListener.h"
#include "modules/fight/commands/CommandsQueue.h"

namespace core {
class Amf;
}
class BaseCmd;
class BaseEvent;
class ServCmd;

class CommandsManager : public EventListener {
public:
    using EventPack = std::shared_ptr<std::vector<std::shared_ptr<BaseEvent>>>;

    /// The manager, made (and subscribed to the server data event) on first use.
    static CommandsManager* getInstance();
    ~CommandsManager() override;

    /// Server data (bus 19): {"evt", "pack"}; anything else, or either member missing or of
    /// another type, is ignored.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// A reply goes to the request waiting under its number; an event becomes its command,
    /// filed with the flags and queues its class set.
    void handleServerEvent(const std::shared_ptr<BaseEvent>& event, const EventPack& pack);
    /// The command of a server event by its type; empty for a type the fight does not handle.
    std::shared_ptr<BaseCmd> createCommand(const std::string& name, std::shared_ptr<BaseEvent> event,
                                           EventPack pack);
    /// Applies the options ("urgent" and "foremost" by value, "async" by presence), then files.
    void applyEventFlags(const std::shared_ptr<BaseCmd>& cmd, const core::Amf& options,
                         const std::list<std::string>& queueNames);
    /// Files the command so that its queues wait for its completion (its sync flag cleared).
    void addCommand(const std::shared_ptr<BaseCmd>& cmd, const std::list<std::string>& queueNames);
    /// Files the command: given names replace its own, a command without names goes to "main";
    /// an urgent command runs at once, any other joins each of its queues. An invalid command is
    /// neither queued nor started.
    void fileCommand(const std::shared_ptr<BaseCmd>& cmd, const std::list<std::string>& queueNames);
    /// Records the request under its number and sends its envelope. A request the command sender
    /// refuses is let go at once: its fault handling runs and its queue goes on.
    void sendRequest(const std::shared_ptr<ServCmd>& request);
    /// Every queue forgets the command.
    void removeFromQueues(const std::shared_ptr<BaseCmd>& cmd, bool runNext);
    /// Advances every live command's clock and drops the finished ones.
    void update(float dt);
    /// Empties the queues and tables: waiting requests, live commands and every queue are let go
    /// (the commands are not completed).
    void clear();
    /// Addition: clear() ran since the flag was last taken.
    bool takeCleared() {
        const bool cleared = m_cleared;
        m_cleared = false;
        return cleared;
    }

    /// Additions for inspection.
    const CommandsQueue* findQueue(const std::string& name) const;
    std::size_t queueCount() const { return m_queues.size(); }
    const std::list<std::shared_ptr<BaseCmd>>& getLive() const { return m_live; }
    const std::map<int, std::shared_ptr<ServCmd>>& getWaitingRequests() const { return m_waitingRequests; }

private:
    CommandsManager();

    std::map<std::string, CommandsQueue> m_queues;
    std::list<std::shared_ptr<BaseCmd>> m_live;
    std::map<int, std::shared_ptr<ServCmd>> m_waitingRequests;
    bool m_cleared = false;
    /// Counts the clears: a walk over the live commands stops when one happens under it.
    unsigned m_generation = 0;
};
