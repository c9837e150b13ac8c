#pragma once
// One background thread that runs queued file operations in order. The main thread queues with
// push() and takes the finished ones back with collectDone(), oldest first; stop() ends the
// thread, and operations still queued are dropped without running or reporting. The worker
// calls its done callback (when given) after each operation it finished, on its own thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "resources/Operation.h"

class ResourceWorker {
public:
    /// Starts the thread and returns once it runs (std::system_error when it cannot start).
    explicit ResourceWorker(std::function<void()> onDone = {});
    /// Stops the thread when stop() was not called.
    ~ResourceWorker();
    ResourceWorker(const ResourceWorker&) = delete;
    ResourceWorker& operator=(const ResourceWorker&) = delete;

    void push(std::shared_ptr<Operation> operation);
    /// Up to max finished operations, oldest first.
    std::vector<std::shared_ptr<Operation>> collectDone(std::size_t max);
    /// Whether finished operations wait to be collected.
    bool hasDone() const;
    /// Requests the stop, wakes the thread and joins it. The running operation finishes; the
    /// queued ones never run. Throws std::system_error when already stopped or called from the
    /// worker thread.
    void stop();

private:
    void threadMain();

    std::deque<std::shared_ptr<Operation>> m_queue;
    std::vector<std::shared_ptr<Operation>> m_done;
    const std::function<void()> m_onDone;
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_stopRequested = false;
    bool m_started = false;
    std::thread m_thread;
};
