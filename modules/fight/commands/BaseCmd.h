#pragma once
// One step of a fight or a sea fight: it is filed in named queues by the commands manager, runs
// when the last of its queues reaches it (BaseCmd::start), logs and executes (BaseCmd::run), and
// says it is done (BaseCmd::complete) by dispatching kResultEvent and kCompleteEvent on itself.
// Always made with std::make_shared and held by std::shared_ptr. Main thread only.

#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "core/events/EventDispatcher.h"
#include "core/events/EventParams.h"

class BaseEvent;

class BaseCmd : public EventDispatcher, public std::enable_shared_from_this<BaseCmd> {
public:
    /// Dispatched on the command when it completes: its result parameters (m_params).
    static constexpr int kResultEvent = 56;
    /// Dispatched on the command right after kResultEvent, with no parameters; queues that wait
    /// for the command resume on it.
    static constexpr int kCompleteEvent = 57;

    BaseCmd();
    explicit BaseCmd(const std::string& name);
    BaseCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    ~BaseCmd() override;

    virtual bool isFinished() const { return m_finished; }
    virtual void setFinished(bool value) { m_finished = value; }
    virtual bool isStarted() const { return m_started; }
    virtual void setStarted(bool value) { m_started = value; }
    virtual bool isUrgent() const { return m_urgent; }
    virtual void setUrgent(bool value) { m_urgent = value; }
    /// The queue goes on to its next command without waiting for this one to complete.
    virtual bool isSync() const { return m_sync; }
    virtual void setSync(bool value) { m_sync = value; }
    /// Queued ahead of every waiting command that is not foremost.
    virtual bool isForemost() const { return m_foremost; }
    virtual void setForemost(bool value) { m_foremost = value; }
    virtual int getSyncId() const { return m_syncId; }
    virtual void setSyncId(int value) { m_syncId = value; }
    virtual int getSyncTime() const { return m_syncTime; }
    virtual void setSyncTime(int value) { m_syncTime = value; }
    /// The server time at which the command was made.
    virtual double getTime() const { return m_time; }
    virtual void setTime(double value) { m_time = value; }
    /// The server event the command was made from, or the reply a request received.
    virtual std::shared_ptr<BaseEvent>& getEvent() { return m_event; }
    virtual void setEvent(std::shared_ptr<BaseEvent> event) { m_event = std::move(event); }
    /// The parameters kResultEvent carries.
    virtual EventParams& getParams() { return m_params; }
    virtual void setParams(const EventParams& params) { m_params = params; }

    /// The command's own work; a concrete command ends it with complete (at once or later).
    virtual void execute() {}
    /// Called by complete once the command is finished, before the completion events go out.
    virtual void onComplete() {}
    /// A queue reached the command (or the manager starts an urgent one once per queue name):
    /// the command runs when the last of its queues has reached it.
    virtual void start();
    /// Logs the result, marks the command finished and dispatches kResultEvent, then
    /// kCompleteEvent. A second call does nothing.
    virtual void complete();
    /// The command completes at its next update.
    virtual void requestComplete() { m_completeRequested = true; }
    /// An invalid command is skipped by its queues.
    virtual bool isValid() { return true; }
    /// The timeout clock: called every frame for every live command.
    virtual void update(float dt);

    /// Logs ">> EVENT", marks the command started and executes it.
    void run();
    /// "<name> -urgent|sync|async" and, with queue names, "#[name,name]".
    std::string describe() const;
    /// Replaces the queue names; the command then waits for that many queues.
    void setQueueNames(const std::list<std::string>& names);
    /// Appends the queue names; the command then waits for all of its queues.
    void addQueueNames(const std::list<std::string>& names);
    const std::list<std::string>& getQueueNames() const { return m_queueNames; }
    int getPendingStarts() const { return m_pendingStarts; }
    const std::string& getName() const { return m_name; }
    float getTimeout() const { return m_timeout; }
    /// Addition for inspection: the commands made so far in the process.
    static std::size_t getCreatedCount() { return s_created; }

protected:
    /// " -seq=N" for an event or reply with a sequence number, else empty.
    std::string seqSuffix() const;
    /// Writes a log line of the category whose message is the event's masked dump (empty
    /// without an event). Nothing is built while the log is off.
    void logWithEvent(int category, const std::string& source) const;

    std::string m_name;
    float m_elapsed = 0.f;
    float m_timeout = 0.f;
    int m_pendingStarts = 0;
    std::list<std::string> m_queueNames;
    bool m_completeRequested = false;
    bool m_finished = false;
    bool m_started = false;
    bool m_urgent = false;
    bool m_sync = true;
    bool m_foremost = false;
    int m_syncId = 0;
    int m_syncTime = 0;
    double m_time = 0.0;
    std::shared_ptr<BaseEvent> m_event;
    EventParams m_params;

private:
    static inline std::size_t s_created = 0;
};
