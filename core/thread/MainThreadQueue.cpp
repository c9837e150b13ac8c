#include "core/thread/MainThreadQueue.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "core/events/Model.h"
#include "core/log/Logger.h"

namespace {

void reportToStandardError(const char* what) {
    std::fprintf(stderr, "MainThreadQueue: a main-thread task threw: %s\n", what);
    std::fflush(stderr);
}

// Default: an error record of the client log (standard error while the log is switched off).
void reportToLog(const char* what) {
    Varnok::Log::Logger* logger = Varnok::Log::Logger::getInstance();
    if (!logger->isEnabled()) {
        reportToStandardError(what);
        return;
    }
    logger->write(1, "MainThreadQueue", std::string("a main-thread task threw: ") + what);
}

std::atomic<MainThreadQueue::ErrorReporter> g_reporter{&reportToLog};

void report(const char* what) {
    MainThreadQueue::ErrorReporter r = g_reporter.load();
    (r ? r : &reportToLog)(what);
}

}  // namespace

MainThreadQueue* MainThreadQueue::getInstance() {
    static MainThreadQueue instance;
    return &instance;
}

MainThreadQueue::MainThreadQueue() : m_mainThread(std::this_thread::get_id()) {}

void MainThreadQueue::setErrorReporter(ErrorReporter reporter) {
    g_reporter.store(reporter ? reporter : &reportToLog);
}

void MainThreadQueue::enqueue(std::function<void()>&& task) {
    const bool onMainThread = isMainThread();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
        if (onMainThread) ++m_mainThreadTasks;
    }
    bool expected = false;
    m_pending.compare_exchange_strong(expected, true, std::memory_order_acq_rel);
    if (!onMainThread) wake();
}

bool MainThreadQueue::holdsOnlyOtherThreadsTasks() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_tasks.empty() && m_mainThreadTasks == 0;
}

bool MainThreadQueue::waitForOtherThreads(std::chrono::microseconds limit) {
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    const bool woken = m_wakeCondition.wait_for(lock, limit, [this] { return m_woken; });
    m_woken = false;
    return woken;
}

void MainThreadQueue::wake() {
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_woken = true;
    }
    m_wakeCondition.notify_one();
}

void MainThreadQueue::post(const std::function<void()>& task) {
    if (!task) return;
    enqueue(std::function<void()>(task));
}

void MainThreadQueue::post(std::function<void()>&& task) {
    if (!task) return;
    enqueue(std::move(task));
}

void MainThreadQueue::runOnMainThread(const std::function<void()>& task) {
    if (!task) return;
    if (isMainThread()) {
        task();
        return;
    }
    enqueue(std::function<void()>(task));
}

void MainThreadQueue::postEvent(int eventId, const EventParams& params) {
    if (isMainThread()) {
        Model::getInstance()->post(eventId, params);
        return;
    }
    enqueue([eventId, params]() { Model::getInstance()->post(eventId, params); });
}

void MainThreadQueue::drain() {
    if (!m_pending.load(std::memory_order_acquire)) return;
    m_pending.exchange(false, std::memory_order_acq_rel);
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        batch.swap(m_tasks);
        m_mainThreadTasks = 0;
    }
    while (!batch.empty()) {
        try {
            batch.front()();
        } catch (const std::exception& e) {
            report(e.what());
        } catch (...) {
            report("unknown exception");
        }
        batch.pop_front();  // destroys the task after it ran
    }
}
