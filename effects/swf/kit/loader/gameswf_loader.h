#pragma once
// The kit's loader thread: one std::thread that runs movie reads and bitmap re-reads in the order
// they were posted. Started by the first post; shutdown() drops what is queued, tells the movie in
// work to stop and joins the thread (the next post starts a new one).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace gameswf {

class movie_def_impl;

class loader_thread {
public:
    static loader_thread& instance();

    loader_thread() = default;
    ~loader_thread();
    loader_thread(const loader_thread&) = delete;
    loader_thread& operator=(const loader_thread&) = delete;

    /// Queues work on a movie (the work holds its own reference to it).
    void post(movie_def_impl* movie, std::function<void()> work);
    void shutdown();

private:
    struct item {
        movie_def_impl* movie;
        std::function<void()> work;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<item> m_queue;
    std::thread m_thread;
    movie_def_impl* m_current = nullptr;
    bool m_stop = false;
};

}  // namespace gameswf
