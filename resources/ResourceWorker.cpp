/*
 * Moves each operation from m_queue to m_done once its start has returned. One mutex guards both
 * containers and both flags, and it is released while an operation runs, so push and collectDone
 * do not wait for file work. One condition variable serves the constructor's wait for the thread
 * and the thread's wait for work or a stop.
 */
#include "resources/ResourceWorker.h"

#include <iterator>
#include <system_error>
#include <utility>

ResourceWorker::ResourceWorker(std::function<void()> onDone) : m_onDone(std::move(onDone)) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_thread = std::thread(&ResourceWorker::threadMain, this);
    // Waiting releases the mutex, which the new thread needs before it can set m_started.
    m_condition.wait(lock, [this] { return m_started; });
}

ResourceWorker::~ResourceWorker() {
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) stop();
}

void ResourceWorker::push(std::shared_ptr<Operation> operation) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(operation));
    }
    m_condition.notify_all();
}

std::vector<std::shared_ptr<Operation>> ResourceWorker::collectDone(std::size_t max) {
    std::vector<std::shared_ptr<Operation>> result;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_done.size() > max) {
        // With five finished and max 2, the two oldest are returned and three stay in order.
        const auto end = m_done.begin() + static_cast<std::ptrdiff_t>(max);
        result.assign(std::make_move_iterator(m_done.begin()), std::make_move_iterator(end));
        m_done.erase(m_done.begin(), end);
    } else {
        result.swap(m_done);
    }
    return result;
}

bool ResourceWorker::hasDone() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_done.empty();
}

void ResourceWorker::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so the wake-up cannot fall between the thread's check and its
        // sleep.
        m_stopRequested = true;
    }
    m_condition.notify_all();
    m_thread.join();
}

void ResourceWorker::threadMain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_started = true;
    m_condition.notify_all();
    while (!m_stopRequested) {
        while (!m_queue.empty()) {
            std::shared_ptr<Operation> operation = std::move(m_queue.front());
            m_queue.pop_front();
            if (!operation) continue;
            lock.unlock();
            operation->start();
            lock.lock();
            m_done.push_back(std::move(operation));
            if (m_stopRequested) return;
            if (m_onDone) {
                // The mutex is not recursive; unlocked, the callback may call push or collectDone.
                lock.unlock();
                m_onDone();
                lock.lock();
                if (m_stopRequested) return;
            }
        }
        m_condition.wait(lock, [this] { return m_stopRequested || !m_queue.empty(); });
    }
}
