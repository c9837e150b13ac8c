#pragma once
// The process-wide list of calls deferred to a later point of the frame: filled from any thread,
// run by the thread that asks for it (the login frame's and the award list's per-frame updates).

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

class DeferredCalls {
public:
    static DeferredCalls* getInstance();

    /// Queues a call at the end of the list; any thread. An empty function is refused (logged).
    void add(std::function<void()> call);
    /// Runs every pending call once, in queue order, outside the lock. A call queued meanwhile waits
    /// for the next run; a throwing call is logged and the rest still run.
    void runAll();
    /// Drops the pending calls without running them (destroyed outside the lock).
    void clear();
    std::size_t size() const;

private:
    DeferredCalls() = default;

    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_calls;
};
