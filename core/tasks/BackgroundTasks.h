#pragma once
// One worker thread for decoding that is too slow for the main thread (CCZ inflating, property
// lists). Tasks run on the worker strictly in the order they were added; update() completes at
// most one finished task per frame on the main thread, so the work a result triggers is spread
// over frames. Results reach the rest of the program only through the bus.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <unordered_map>

namespace boost {
class any;
}
namespace cocos2d {
class CCData;
}

class BackgroundTasks final {
public:
    /// A unit of work. run() is called on the worker and touches only the task's own fields;
    /// onFinished() is called on the main thread and announces the result. Always made as a
    /// std::shared_ptr of the concrete class (the base has no virtual destructor).
    class RunnableTask {
    public:
        virtual void run() = 0;
        virtual void onFinished() = 0;

    protected:
        RunnableTask() = default;
        ~RunnableTask() = default;
    };

    /// The one instance; the first call creates it and starts the worker. Main thread only.
    static std::shared_ptr<BackgroundTasks> getInstance();
    /// Drops the process-wide reference; when it was the last one the worker is stopped and
    /// joined and unfinished tasks are released without being completed.
    static void destroyInstance();

    /// Queues the task at the back and wakes the worker.
    void addTask(std::shared_ptr<RunnableTask> task);
    /// Once per frame: completes the oldest finished task, if any (the time step is not used).
    virtual void update(float dt);

    /// Tasks waiting for the worker / finished but not yet completed.
    std::size_t pendingCount();
    std::size_t finishedCount() const { return m_finishedCount.load(); }

    BackgroundTasks();
    ~BackgroundTasks();
    BackgroundTasks(const BackgroundTasks&) = delete;
    BackgroundTasks& operator=(const BackgroundTasks&) = delete;

private:
    void workerMain();

    // Destroyed in reverse order: the worker is joined in the destructor body, then the finished
    // queue goes, then the pending queue.
    std::deque<std::shared_ptr<RunnableTask>> m_pending;
    std::deque<std::shared_ptr<RunnableTask>> m_finished;
    std::mutex m_pendingLock;
    std::condition_variable m_wake;  // process-private: two running clients never share it
    bool m_stop = false;             // under m_pendingLock
    std::mutex m_finishedLock;
    std::atomic<std::size_t> m_finishedCount{0};
    std::thread m_worker;
};

namespace Utils {

/// The CCZ inflater the unzip tasks call on the worker thread: the uncompressed length and a
/// malloc'd block in *out, or a length below 1 on failure. The engine's inflateCCZBuffer has
/// this signature; the program installs it at start-up. Until one is installed every unzip
/// task fails (event 291 with an empty "data").
using CCZInflater = int (*)(const unsigned char* bytes, int length, unsigned char** out);
void setCCZInflater(CCZInflater inflater);
CCZInflater getCCZInflater();

/// Inflates a CCZ buffer on the worker; event 291 {"url": std::string, "data":
/// std::shared_ptr<cocos2d::CCData>, empty on failure} follows on a later frame. Empty data:
/// nothing happens, no event ever comes.
void unzipAsync(const std::string& url, std::shared_ptr<cocos2d::CCData> data);
/// Reads an XML property list on the worker; event 290 {"url": std::string, "dict":
/// Utils::PlistDictPtr} follows on a later frame. Empty data: nothing happens.
void parsePlistAsync(const std::string& url, std::shared_ptr<cocos2d::CCData> data);

class UnzipTask final : public BackgroundTasks::RunnableTask {
public:
    UnzipTask(std::string url, std::shared_ptr<cocos2d::CCData> data);
    void run() override;
    void onFinished() override;
    const std::shared_ptr<cocos2d::CCData>& getResult() const { return m_result; }

private:
    std::string m_url;
    std::shared_ptr<cocos2d::CCData> m_data;
    std::shared_ptr<cocos2d::CCData> m_result;
};

class XMLParsingTask final : public BackgroundTasks::RunnableTask {
public:
    XMLParsingTask(std::string url, std::shared_ptr<cocos2d::CCData> data);
    void run() override;
    void onFinished() override;
    /// Same type as Utils::PlistDictPtr.
    const std::shared_ptr<std::unordered_map<std::string, boost::any>>& getResult() const { return m_result; }

private:
    std::string m_url;
    std::shared_ptr<cocos2d::CCData> m_data;
    std::shared_ptr<std::unordered_map<std::string, boost::any>> m_result;
};

}  // namespace Utils
