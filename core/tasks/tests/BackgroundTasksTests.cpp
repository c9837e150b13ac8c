// The background worker: tasks run in order on the worker thread and complete one per frame on
// the main thread through the bus; shutting down with unfinished tasks posts nothing.

#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/tasks/BackgroundTasks.h"
#include "core/utils/Plist.h"
#include "engine/textures/ZipUtils.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Builds a 16-byte header followed by a zlib stream. The payload length goes into bytes 12 to 15,
// highest byte first: for the 22 characters of "inflated texture bytes" they are 0, 0, 0, 22.
Bytes makeCCZ(const std::string& payload) {
    // compressBound gives only an upper limit. compress() then lowers len to the real size, and
    // just that many bytes are appended to the header.
    uLongf len = compressBound(static_cast<uLong>(payload.size()));
    Bytes z(len);
    compress(z.data(), &len, reinterpret_cast<const Bytes::value_type*>(payload.data()),
             static_cast<uLong>(payload.size()));
    Bytes out(16, 0);
    std::memcpy(out.data(), "CCZ!", 4);
    out[7] = 2;  // version
    const auto n = static_cast<std::uint32_t>(payload.size());
    out[12] = static_cast<unsigned char>(n >> 24);
    out[13] = static_cast<unsigned char>(n >> 16);
    out[14] = static_cast<unsigned char>(n >> 8);
    out[15] = static_cast<unsigned char>(n);
    out.insert(out.end(), z.begin(), z.begin() + static_cast<long>(len));
    return out;
}

std::shared_ptr<cocos2d::CCData> dataOf(const Bytes& b) {
    // The bytes are copied because callers pass temporaries, while the task reads the data later
    // on the worker.
    return cocos2d::CCData::createWithCopy(b.data(), b.size());
}
std::shared_ptr<cocos2d::CCData> dataOf(const std::string& s) {
    return cocos2d::CCData::createWithCopy(s.data(), s.size());
}

const char* const kPlist =
    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
    "<key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict></"
    "dict>"
    "<key>format</key><integer>2</integer>"
    "</dict></plist>";

// Only one of data and dict is filled, depending on the event. The other stays null.
struct Received {
    int id;
    std::string url;
    std::shared_ptr<cocos2d::CCData> data;
    Utils::PlistDictPtr dict;
};

class Recorder : public EventListener {
public:
    std::vector<Received> events;
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        // at() throws on a missing key and any_cast on any other type, so merely recording an
        // event checks the key names and exact value types.
        Received r{eventId, boost::any_cast<std::string>(params.at("url")), nullptr, nullptr};
        if (eventId == BusEvent::kUnzipFinished)
            r.data = boost::any_cast<std::shared_ptr<cocos2d::CCData>>(params.at("data"));
        else
            r.dict = boost::any_cast<Utils::PlistDictPtr>(params.at("dict"));
        events.push_back(std::move(r));
    }
};

// A task that blocks the worker until released, and records what happened to it.
struct Probe {
    // Guards the fields shared between the worker and the test thread, and serves the condition
    // variable.
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    bool running = false;
    std::vector<int> runOrder;
    // Written without the mutex, because onFinished is called from update() and so on the test's
    // own thread.
    std::vector<int> finishOrder;
    int destroyed = 0;

    void release() {
        std::lock_guard<std::mutex> lock(m);
        // Never reset, so a gated task that starts after release() passes straight through.
        open = true;
        cv.notify_all();
    }
    void waitRunning() {
        std::unique_lock<std::mutex> lock(m);
        // The wait is bounded so that a stuck worker fails the test instead of hanging it. If the
        // task is already running, it returns at once.
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [this] { return running; }));
    }
};

class ProbeTask final : public BackgroundTasks::RunnableTask {
public:
    ProbeTask(Probe& probe, int id, bool gate) : m_probe(probe), m_id(id), m_gate(gate) {}
    // Runs although the base has no virtual destructor, because make_shared<ProbeTask> remembers
    // the concrete type. The probe must outlive every task that refers to it.
    ~ProbeTask() {
        std::lock_guard<std::mutex> lock(m_probe.m);
        ++m_probe.destroyed;
    }
    void run() override {
        std::unique_lock<std::mutex> lock(m_probe.m);
        m_probe.runOrder.push_back(m_id);
        if (m_gate) {
            m_probe.running = true;
            m_probe.cv.notify_all();
            // Waiting gives up the mutex, without which release() could not set the flag and
            // waitRunning() could not see that the task has started.
            m_probe.cv.wait(lock, [this] { return m_probe.open; });
        }
    }
    void onFinished() override { m_probe.finishOrder.push_back(m_id); }

private:
    Probe& m_probe;
    int m_id;
    bool m_gate;
};

class BackgroundTasksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Utils::setCCZInflater(&cocos2d::inflateCCZBuffer);
        // Empties the bus before the recorder is registered, so events left by an earlier test are
        // not recorded here.
        Model::getInstance()->flush();
        Model::getInstance()->addListener(BusEvent::kUnzipFinished, &recorder);
        Model::getInstance()->addListener(BusEvent::kPlistParsed, &recorder);
    }
    void TearDown() override {
        // The instance goes first: once the worker is joined no task can post any more. The flush
        // then delivers what is queued while the recorder is still registered, and it is removed
        // before the fixture destroys it.
        BackgroundTasks::destroyInstance();
        Model::getInstance()->flush();
        Model::getInstance()->removeListener(BusEvent::kUnzipFinished, &recorder);
        Model::getInstance()->removeListener(BusEvent::kPlistParsed, &recorder);
        // One test removes the inflater, so the setting is restored for whatever runs next.
        Utils::setCCZInflater(&cocos2d::inflateCCZBuffer);
    }

    // One frame of the world's service tick, as far as it concerns the worker.
    void frame() {
        // The update comes before the flush, so an event posted by a completed task reaches the
        // recorder within the same frame() call.
        BackgroundTasks::getInstance()->update(1.f / 60.f);
        Model::getInstance()->flush();
    }

    // Waits (bounded) until the worker has finished n tasks not yet completed.
    void waitFinished(std::size_t n) {
        auto tasks = BackgroundTasks::getInstance();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Finishing a task gives no signal to outside threads, so the count is polled. It drops
        // again with each completed task: after 3 finished and one frame it is 2.
        while (tasks->finishedCount() < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(tasks->finishedCount(), n);
    }

    Recorder recorder;
};

TEST_F(BackgroundTasksTest, InflateAndPlistFinishOnLaterFramesInOrder) {
    Probe probe;
    auto tasks = BackgroundTasks::getInstance();
    tasks->addTask(std::make_shared<ProbeTask>(probe, 0, true));  // holds the worker
    Utils::unzipAsync("atlas.pvr.ccz", dataOf(makeCCZ("inflated texture bytes")));
    Utils::parsePlistAsync("atlas.plist", dataOf(std::string(kPlist)));
    // Needed for the count below: once the gate task runs it has left the pending queue, so
    // exactly the two decoding tasks remain.
    probe.waitRunning();

    frame();  // the frame in which they were added: nothing is finished yet
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(tasks->pendingCount(), 2u);

    probe.release();
    // Three tasks: the gate, the unzip and the property list.
    waitFinished(3);

    frame();  // the gate
    // The gate was added first, so it uses up this whole frame and no event is posted yet.
    EXPECT_EQ(probe.finishOrder, std::vector<int>{0});
    EXPECT_TRUE(recorder.events.empty());

    frame();
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].id, 291);
    EXPECT_EQ(recorder.events[0].url, "atlas.pvr.ccz");
    ASSERT_TRUE(recorder.events[0].data);
    // Built from pointer and length, since the inflated block need not end in a zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(recorder.events[0].data->getBytes()),
                          recorder.events[0].data->getSize()),
              "inflated texture bytes");
    // Shows that the inflater's own block was handed over and not copied.
    EXPECT_EQ(recorder.events[0].data->getMode(), cocos2d::CCData::kFree);

    frame();
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[1].id, 290);
    EXPECT_EQ(recorder.events[1].url, "atlas.plist");
    ASSERT_TRUE(recorder.events[1].dict);
    // The integer in the list is read back as the text "2", not as a number.
    EXPECT_EQ(boost::any_cast<std::string>(recorder.events[1].dict->at("format")), "2");
    EXPECT_EQ(recorder.events[1].dict->count("frames"), 1u);

    frame();  // nothing left
    EXPECT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(Model::getInstance()->queuedCount(), 0u);
}

TEST_F(BackgroundTasksTest, TasksRunInOrderAndCompleteOnePerFrame) {
    Probe probe;
    auto tasks = BackgroundTasks::getInstance();
    for (int i = 0; i < 5; ++i) tasks->addTask(std::make_shared<ProbeTask>(probe, i, false));
    waitFinished(5);
    // Read without the probe's mutex: the worker raises the atomic count after each run(), so
    // having seen 5 makes all the earlier writes visible.
    EXPECT_EQ(probe.runOrder, (std::vector<int>{0, 1, 2, 3, 4}));
    for (int i = 0; i < 5; ++i) {
        frame();
        EXPECT_EQ(probe.finishOrder.size(), static_cast<std::size_t>(i + 1));
    }
    EXPECT_EQ(probe.finishOrder, (std::vector<int>{0, 1, 2, 3, 4}));
    // update() held the last reference to each task, so every one is released as soon as it is
    // completed.
    EXPECT_EQ(probe.destroyed, 5);
}

TEST_F(BackgroundTasksTest, EmptyFinishedQueuePostsNothing) {
    frame();
    frame();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(BackgroundTasks::getInstance()->finishedCount(), 0u);
}

TEST_F(BackgroundTasksTest, EmptyDataMakesNoTaskAndNoEvent) {
    auto tasks = BackgroundTasks::getInstance();
    Utils::unzipAsync("a", nullptr);
    Utils::parsePlistAsync("b", nullptr);
    EXPECT_EQ(tasks->pendingCount(), 0u);
    // A marker task behind them shows the worker has passed the point where they would be.
    Probe probe;
    tasks->addTask(std::make_shared<ProbeTask>(probe, 0, false));
    waitFinished(1);
    // A stray task would sit ahead of the marker, so these two frames would complete it first and
    // its event would show up.
    frame();
    frame();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(probe.finishOrder, std::vector<int>{0});
}

TEST_F(BackgroundTasksTest, BadInputGivesEmptyDataUnderTheSameUrl) {
    const Bytes good = makeCCZ("payload");
    // The header stays intact and still announces 7 bytes, but the compressed stream lacks its
    // last 3.
    Bytes truncated(good.begin(), good.end() - 3);
    Bytes zeroLength = makeCCZ("");
    struct Case {
        std::string url;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"", Bytes{'n', 'o', 't', ' ', 'c', 'c', 'z'}},
        {"truncated", truncated},
        {"zero-length", zeroLength},  // inflates to nothing: no buffer, nothing leaked
        {"empty buffer", Bytes{}},
    };
    // Even the empty buffer arrives as a CCData object, which is not the same as null data: a task
    // is made and an event follows.
    for (const Case& c : cases) Utils::unzipAsync(c.url, dataOf(c.bytes));
    waitFinished(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) frame();
    ASSERT_EQ(recorder.events.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(recorder.events[i].id, 291);
        EXPECT_EQ(recorder.events[i].url, cases[i].url);
        // Failure is told by a null pointer stored under "data". The key itself is present, or the
        // recorder's at() would have thrown.
        EXPECT_FALSE(recorder.events[i].data);
    }
}

TEST_F(BackgroundTasksTest, WithoutAnInflaterUnzipFailsCleanly) {
    // Must come before the unzip is queued, because the worker reads the setting when the task
    // runs.
    Utils::setCCZInflater(nullptr);
    Utils::unzipAsync("u", dataOf(makeCCZ("x")));
    Utils::parsePlistAsync("not xml", dataOf(std::string("<<<")));
    waitFinished(2);
    frame();
    frame();
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].url, "u");
    EXPECT_FALSE(recorder.events[0].data);
    EXPECT_EQ(recorder.events[1].id, 290);
    EXPECT_EQ(recorder.events[1].url, "not xml");
    ASSERT_TRUE(recorder.events[1].dict);  // what the reader made of it: an empty dictionary
    EXPECT_TRUE(recorder.events[1].dict->empty());
}

TEST_F(BackgroundTasksTest, SameKeyTwiceGivesTwoEvents) {
    Utils::parsePlistAsync("same", dataOf(std::string(kPlist)));
    Utils::parsePlistAsync("same", dataOf(std::string(kPlist)));
    waitFinished(2);
    frame();
    frame();
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].url, "same");
    EXPECT_EQ(recorder.events[1].url, "same");
    // Requests are not merged by url: each one is parsed on its own and yields its own dictionary.
    EXPECT_NE(recorder.events[0].dict, recorder.events[1].dict);
}

TEST_F(BackgroundTasksTest, ShutdownWithUnfinishedTasksPostsNothingAndJoins) {
    Probe probe;
    {
        // The block drops the local reference before destroyInstance(). With it still held, that
        // call would not be the last release and would neither stop nor join the worker.
        auto tasks = BackgroundTasks::getInstance();
        tasks->addTask(std::make_shared<ProbeTask>(probe, 0, false));
        Utils::unzipAsync("finished", dataOf(makeCCZ("x")));
        // Must come before the gated task is added, so that tasks are caught in all three states:
        // two finished, one running, two pending.
        waitFinished(2);                                              // finished, not completed
        tasks->addTask(std::make_shared<ProbeTask>(probe, 1, true));  // running
        probe.waitRunning();
        tasks->addTask(std::make_shared<ProbeTask>(probe, 2, false));  // pending
        Utils::parsePlistAsync("pending", dataOf(std::string(kPlist)));
    }
    // The worker is held inside task 1 while the instance goes; it finishes that task and stops.
    std::thread opener([&probe] {
        // The pause gives destroyInstance() time to reach the join. If the gate opened earlier,
        // pending tasks might still run, but none would be completed, so the expectations hold
        // either way.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        probe.release();
    });
    // Blocks until the opener releases task 1, so the release has to come from another thread.
    BackgroundTasks::destroyInstance();
    opener.join();

    Model::getInstance()->flush();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(Model::getInstance()->queuedCount(), 0u);
    EXPECT_TRUE(probe.finishOrder.empty());
    // Counts the three probe tasks, one from each state. The two decoding tasks are not probes and
    // are not included.
    EXPECT_EQ(probe.destroyed, 3);  // every task released

    // A new instance starts afresh.
    Utils::unzipAsync("after", dataOf(makeCCZ("y")));
    waitFinished(1);
    frame();
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].url, "after");
}

TEST_F(BackgroundTasksTest, AnotherHolderKeepsTheWorkerAlive) {
    auto kept = BackgroundTasks::getInstance();
    BackgroundTasks::destroyInstance();
    EXPECT_NE(BackgroundTasks::getInstance(), kept);  // the holder made a fresh one
    Probe probe;
    kept->addTask(std::make_shared<ProbeTask>(probe, 7, false));
    // waitFinished() is not used because it polls the instance returned by getInstance(), which is
    // no longer this one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (kept->finishedCount() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Completing the task also releases it while probe is alive. kept was declared before probe,
    // so its own destruction comes after that of the probe.
    kept->update(0.f);
    EXPECT_EQ(probe.finishOrder, std::vector<int>{7});
}

}  // namespace
