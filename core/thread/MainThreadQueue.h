#pragma once
// The hand-off of work to the main thread. Any thread may post; the main thread
// drains once per frame at the start of the World's service tick, and between frames as well
// while the queue holds only other threads' tasks and nothing else of the frame waits
// (World::serviceBetweenFrames), so that a chain of downloads does not wait a frame per link.
// A task posted on the main thread always waits for the next frame's drain.
// Mend: a task that throws is reported (as an error record of the client log) and the
// rest of its batch still runs.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "core/events/EventParams.h"

class MainThreadQueue {
public:
    /// The instance, created on first call; that first call records the main thread.
    /// Must be called first on the main thread (AppDelegate::init).
    static MainThreadQueue* getInstance();

    /// A queue whose main thread is the constructing thread (getInstance uses this; tests may
    /// make their own).
    MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Queues the task (from any thread, the main thread included); it runs at the next drain.
    /// An empty function is ignored.
    void post(const std::function<void()>& task);
    void post(std::function<void()>&& task);
    /// On the main thread runs the task at once; elsewhere queues it as post does.
    void runOnMainThread(const std::function<void()>& task);
    /// Model::post(eventId, copy of params) on the main thread: at once on the main thread,
    /// otherwise queued.
    void postEvent(int eventId, const EventParams& params);
    /// Main thread only: runs every task queued before the call, in order. Tasks queued during
    /// the drain run at the next one.
    void drain();

    /// Additions.
    bool isMainThread() const { return std::this_thread::get_id() == m_mainThread; }
    std::thread::id mainThreadId() const { return m_mainThread; }
    bool hasPending() const { return m_pending.load(std::memory_order_acquire); }
    /// Whether tasks are queued and every one of them was queued by another thread.
    bool holdsOnlyOtherThreadsTasks() const;

    /// Main thread: waits until another thread queues a task or calls wake(), at most the limit.
    /// True when woken (also by a wake-up that came since the last wait), false at the limit.
    bool waitForOtherThreads(std::chrono::microseconds limit);
    /// Any thread: ends the main thread's waitForOtherThreads (work of its own is ready, such
    /// as the resource worker's finished operations).
    void wake();

    /// How a task's exception is reported (default: an error record of the client log; null restores it).
    using ErrorReporter = void (*)(const char* what);
    static void setErrorReporter(ErrorReporter reporter);

private:
    void enqueue(std::function<void()>&& task);

    mutable std::mutex m_mutex;
    std::atomic<bool> m_pending{false};
    std::deque<std::function<void()>> m_tasks;
    std::size_t m_mainThreadTasks = 0;  // of m_tasks, those queued on the main thread
    std::mutex m_wakeMutex;
    std::condition_variable m_wakeCondition;
    bool m_woken = false;
    const std::thread::id m_mainThread;
};
