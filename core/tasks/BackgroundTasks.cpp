/*
 * Runs queued tasks on one worker thread and hands them back to be completed one by one from
 * update(). A task moves from the pending queue through run() on the worker to the finished queue,
 * and update() then calls onFinished(), which for the two tasks here posts their result to the
 * bus. Each queue has its own mutex and the two are never held together. Both task kinds post
 * their event even when decoding failed, so a listener has to check for an empty result.
 */
#include "core/tasks/BackgroundTasks.h"

#include <boost/any.hpp>

#include <climits>
#include <cstdlib>
#include <exception>
#include <utility>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventParams.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/process/TeardownTrace.h"
#include "core/utils/Plist.h"

namespace {

// The process-wide instance holder (empty until the first getInstance).
std::shared_ptr<BackgroundTasks> g_instance;

// Atomic because it is set on one thread and read by UnzipTask::run on the worker.
std::atomic<Utils::CCZInflater> g_inflater{nullptr};

}  // namespace

std::shared_ptr<BackgroundTasks> BackgroundTasks::getInstance() {
    if (!g_instance) g_instance = std::make_shared<BackgroundTasks>();
    return g_instance;
}

void BackgroundTasks::destroyInstance() {
    // Moving the reference out first leaves the holder empty before the destructor and its join
    // can run.
    std::shared_ptr<BackgroundTasks> last = std::move(g_instance);
    g_instance.reset();
    // `last` goes here: when no one else holds the instance, the worker is stopped and joined.
}

BackgroundTasks::BackgroundTasks() {
    // Started in the body, when the queues, mutexes and condition variable that workerMain uses
    // are all constructed.
    m_worker = std::thread(&BackgroundTasks::workerMain, this);
}

BackgroundTasks::~BackgroundTasks() {
    Utils::traceTeardown("BackgroundTasks");
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        // Set under the lock, so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    // The queues go now (finished first): their tasks are released without run or onFinished.
}

void BackgroundTasks::addTask(std::shared_ptr<RunnableTask> task) {
    if (!task) return;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        m_pending.push_back(std::move(task));
    }
    m_wake.notify_one();
}

std::size_t BackgroundTasks::pendingCount() {
    std::lock_guard<std::mutex> lock(m_pendingLock);
    return m_pending.size();
}

void BackgroundTasks::update(float /*dt*/) {
    // Skips the mutex on idle frames. A task that finishes just after this test is picked up by a
    // later call.
    if (m_finishedCount.load() == 0) return;
    std::shared_ptr<RunnableTask> task;
    {
        std::lock_guard<std::mutex> lock(m_finishedLock);
        if (!m_finished.empty()) {
            task = std::move(m_finished.front());
            m_finished.pop_front();
            m_finishedCount.fetch_sub(1);
        }
    }
    if (task) task->onFinished();  // no lock held
}

void BackgroundTasks::workerMain() {
    for (;;) {
        std::shared_ptr<RunnableTask> task;
        {
            std::unique_lock<std::mutex> lock(m_pendingLock);
            // The condition is tested before sleeping, so a task queued while the worker was busy
            // is not lost.
            m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
            // Stops while waiting, or right after the task it was running.
            if (m_stop) return;
            // The lock ends with this block, so addTask does not wait while a long task runs.
            task = std::move(m_pending.front());
            m_pending.pop_front();
        }
        try {
            task->run();
        } catch (const std::exception& e) {
            // The task is still completed, with an empty result.
            Varnok::Log::Logger::getInstance()->write(1, "BackgroundTasks::workerMain", e.what());
        } catch (...) {
            Varnok::Log::Logger::getInstance()->write(1, "BackgroundTasks::workerMain", "unknown exception");
        }
        {
            std::lock_guard<std::mutex> lock(m_finishedLock);
            // Moved, so the worker keeps no reference and the task is not destroyed on this
            // thread.
            m_finished.push_back(std::move(task));
            m_finishedCount.fetch_add(1);
        }
    }
}

namespace Utils {

void setCCZInflater(CCZInflater inflater) {
    g_inflater.store(inflater);
}

CCZInflater getCCZInflater() {
    return g_inflater.load();
}

void unzipAsync(const std::string& url, std::shared_ptr<cocos2d::CCData> data) {
    // Returns before getInstance, so a call without data does not start the worker either.
    if (!data) return;
    BackgroundTasks::getInstance()->addTask(std::make_shared<UnzipTask>(url, std::move(data)));
}

void parsePlistAsync(const std::string& url, std::shared_ptr<cocos2d::CCData> data) {
    if (!data) return;
    BackgroundTasks::getInstance()->addTask(std::make_shared<XMLParsingTask>(url, std::move(data)));
}

UnzipTask::UnzipTask(std::string url, std::shared_ptr<cocos2d::CCData> data)
    : m_url(std::move(url)), m_data(std::move(data)) {}

void UnzipTask::run() {
    // Loaded once, so the pointer tested is the one called even if another is installed meanwhile.
    const CCZInflater inflate = getCCZInflater();
    // The inflater takes an int length, so a larger size would not survive the cast. Returning
    // here leaves m_result empty.
    if (!inflate || !m_data || m_data->getSize() > static_cast<std::size_t>(INT_MAX)) return;
    unsigned char* out = nullptr;
    const int length = inflate(m_data->getBytes(), static_cast<int>(m_data->getSize()), &out);
    if (length > 0 && out) {
        // The block is passed on with kFree and not copied, so it must not be freed here.
        m_result =
            cocos2d::CCData::createWithBuffer(out, static_cast<std::size_t>(length), cocos2d::CCData::kFree);
    } else {
        std::free(out);  // an empty result may still come with a block
    }
}

void UnzipTask::onFinished() {
    EventParams params;
    params["url"] = std::string(m_url);
    params["data"] = m_result;
    Model::getInstance()->post(BusEvent::kUnzipFinished, params);
}

XMLParsingTask::XMLParsingTask(std::string url, std::shared_ptr<cocos2d::CCData> data)
    : m_url(std::move(url)), m_data(std::move(data)) {}

void XMLParsingTask::run() {
    m_result = parsePlist(m_data);
}

void XMLParsingTask::onFinished() {
    EventParams params;
    params["url"] = std::string(m_url);
    // boost::any matches exact types, so the value is stored as the PlistDictPtr that listeners
    // cast to.
    params["dict"] = PlistDictPtr(m_result);
    Model::getInstance()->post(BusEvent::kPlistParsed, params);
}

}  // namespace Utils
