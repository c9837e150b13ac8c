/*
 * Runs posted movie work one item at a time on a worker thread that post() starts on demand. One
 * mutex guards the queue, the stop flag, the thread handle and the current movie. The work itself
 * runs unlocked, so post() and shutdown() can get in during a long read.
 */
#include "effects/swf/kit/loader/gameswf_loader.h"

#include "effects/swf/kit/gameswf_movie.h"

namespace gameswf {

loader_thread& loader_thread::instance() {
    static loader_thread t;
    return t;
}

loader_thread::~loader_thread() {
    shutdown();
}

void loader_thread::post(movie_def_impl* movie, std::function<void()> work) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(item{movie, std::move(work)});
    if (!m_thread.joinable()) {
        m_stop = false;
        m_thread = std::thread([this] { run(); });
    }
    m_cv.notify_one();
}

void loader_thread::shutdown() {
    std::deque<item> dropped;
    std::thread t;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        if (m_current) m_current->stop_loading();
        dropped.swap(m_queue);
        // Taken out under the lock but joined after it is released: run() needs the mutex to see
        // m_stop and to clear m_current, so joining while holding it would deadlock.
        t = std::move(m_thread);
    }
    m_cv.notify_all();
    if (t.joinable()) t.join();
    // The dropped work (and the movie references it holds) goes here, outside the lock.
}

void loader_thread::run() {
    for (;;) {
        item next;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop) return;
            next = std::move(m_queue.front());
            m_queue.pop_front();
            m_current = next.movie;
        }
        next.work();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_current = nullptr;
        }
        next.work = nullptr;  // releases the movie before the next item starts
    }
}

}  // namespace gameswf
