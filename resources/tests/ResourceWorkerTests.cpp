// The resource worker (order, hand-back in batches, stop) and the read operation.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "resources/ReadOperation.h"
#include "resources/ResourceWorker.h"
#include "tests/support/TempRoots.h"

namespace {

using namespace std::chrono_literals;

// Records the order in which operations ran and were reported.
struct Journal {
    // Held while started grows on the worker's thread. notified is appended without it, so
    // notifyDelegate() and the reads of notified belong on one thread.
    std::mutex mutex;
    std::vector<int> started;
    std::vector<int> notified;
    std::atomic<int> finished{0};
};

class NumberedOperation : public Operation {
public:
    NumberedOperation(int number, Journal& journal) : m_number(number), m_journal(journal) {}
    void start() override {
        {
            std::lock_guard<std::mutex> lock(m_journal.mutex);
            m_journal.started.push_back(m_number);
        }
        // Counted after the number is in the journal, so a reader that sees 250 here also finds
        // 250 entries in started.
        ++m_journal.finished;
    }
    void notifyDelegate() override { m_journal.notified.push_back(m_number); }
    int number() const { return m_number; }

private:
    int m_number;
    // A reference: the journal must outlive the operation, also one still queued in a worker.
    // Declared before the worker, it is destroyed after it.
    Journal& m_journal;
};

// Blocks in start() until released.
class GateOperation : public NumberedOperation {
public:
    using NumberedOperation::NumberedOperation;
    // Occupies the worker's thread until open(). The number reaches the journal after the gate
    // opens, so started and finished say nothing of an operation that is still blocked.
    void start() override {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_running = true;
        m_condition.notify_all();
        // The wait gives up m_mutex, which lets waitUntilRunning() and open() take it. The
        // predicate also covers an open() that came before start(): the wait then ends at once.
        m_condition.wait(lock, [this] { return m_open; });
        lock.unlock();
        NumberedOperation::start();
    }
    // Returns at once if start() has already begun. After it the worker is busy with this
    // operation, so whatever is pushed next stays queued until open(). It has no time limit.
    void waitUntilRunning() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_running; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_condition.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_running = false;
    bool m_open = false;
};

// Polls about once a millisecond and gives up after 20 s. done is tried before the clock is read
// and may do work of its own, as in runAll().
bool waitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The cast is unchecked: each entry must be a NumberedOperation or derived from it. A
// ReadOperation in the list would be undefined behaviour.
std::vector<int> numbers(const std::vector<std::shared_ptr<Operation>>& ops) {
    std::vector<int> out;
    for (const auto& op : ops) out.push_back(std::static_pointer_cast<NumberedOperation>(op)->number());
    return out;
}

std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
}

// 250 operations against a batch limit of 100 give two full batches, one of 50 and then an empty
// one. The null goes in between 10 and 11 and must neither stop the thread nor leave a gap.
TEST(ResourceWorker, RunsInQueueOrderAndHandsBackTheOldestFirstInBatches) {
    Journal journal;
    ResourceWorker worker;
    for (int i = 0; i < 250; ++i) {
        worker.push(std::make_shared<NumberedOperation>(i, journal));
        if (i == 10) worker.push(nullptr);  // a null entry is dropped
    }
    ASSERT_TRUE(waitFor([&] { return journal.finished == 250; }));
    EXPECT_EQ(journal.started, range(0, 250));

    EXPECT_EQ(numbers(worker.collectDone(100)), range(0, 100));
    EXPECT_EQ(numbers(worker.collectDone(100)), range(100, 200));
    EXPECT_EQ(numbers(worker.collectDone(100)), range(200, 250));
    EXPECT_TRUE(worker.collectDone(100).empty());
    EXPECT_TRUE(journal.notified.empty());  // reporting is the collector's work
    worker.stop();
    EXPECT_THROW(worker.stop(), std::system_error);  // not joinable any more
}

// The gate keeps operation 0 running while 1 to 5 queue up behind it, so the stop meets one
// running and five waiting operations.
TEST(ResourceWorker, AStopRunsNoQueuedOperationAndReportsNone) {
    Journal journal;
    auto worker = std::make_unique<ResourceWorker>();
    auto running = std::make_shared<GateOperation>(0, journal);
    worker->push(running);
    running->waitUntilRunning();
    for (int i = 1; i <= 5; ++i) worker->push(std::make_shared<NumberedOperation>(i, journal));

    // On a thread of its own because stop() waits for the running operation, and that one ends
    // when this thread opens the gate. Called here directly, it would never return.
    std::thread stopper([&] { worker->stop(); });
    // Give stop() time to set its flag before the running operation ends; the operation that
    // runs is finished and kept, the queued ones are not run.
    std::this_thread::sleep_for(300ms);
    running->open();
    stopper.join();

    EXPECT_EQ(journal.started, std::vector<int>{0});
    EXPECT_EQ(numbers(worker->collectDone(100)), std::vector<int>{0});
    worker.reset();  // the queued operations are released unrun and unreported
    EXPECT_EQ(journal.started, std::vector<int>{0});
    EXPECT_TRUE(journal.notified.empty());
}

TEST(ResourceWorker, TellsOfEachFinishedOperationAfterItCanBeCollected) {
    // The callback runs on the worker's thread once the operation waits to be collected.
    Journal journal;
    std::mutex mutex;
    std::vector<std::size_t> waitingAtCall;
    std::vector<std::thread::id> callers;
    // The callback needs the worker, which does not exist yet while its constructor's argument is
    // built. The lambda captures this pointer by reference and reads it at call time.
    ResourceWorker* self = nullptr;
    ResourceWorker worker([&] {
        std::lock_guard<std::mutex> lock(mutex);
        callers.push_back(std::this_thread::get_id());
        // Asked from inside the callback, so the worker must not hold a lock there that hasDone()
        // also takes. Nothing is collected until the three calls are over, so each should see at
        // least one waiting operation.
        waitingAtCall.push_back(self->hasDone() ? 1u : 0u);
    });
    // Set before the first push: an operation has to finish before the callback runs, so it does
    // not find a null pointer here.
    self = &worker;
    EXPECT_FALSE(worker.hasDone());
    auto gate = std::make_shared<GateOperation>(0, journal);
    worker.push(gate);
    gate->waitUntilRunning();
    EXPECT_FALSE(worker.hasDone());  // still running
    for (int i = 1; i < 3; ++i) worker.push(std::make_shared<NumberedOperation>(i, journal));
    gate->open();
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return callers.size() == 3;
    }));
    EXPECT_TRUE(worker.hasDone());
    EXPECT_EQ(numbers(worker.collectDone(100)), range(0, 3));
    EXPECT_FALSE(worker.hasDone());
    // Stopped before the mutex is taken: joining the thread with it held would hang if a callback
    // were waiting for it.
    worker.stop();
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(waitingAtCall, (std::vector<std::size_t>{1, 1, 1}));
    for (const auto& caller : callers) EXPECT_NE(caller, std::this_thread::get_id());
}

// ---- ReadOperation ----

struct Report {
    ResourcePath requestPath;
    bool succeeded;
};

class RecordingReadDelegate : public ReadOperationDelegate {
public:
    void onReadFinished(const ReadOperation& operation) override {
        reports.push_back({operation.getRequestPath(), operation.succeeded()});
    }
    std::vector<Report> reports;
};

// Runs the operations on a worker and hands them back as the resource manager does.
void runAll(const std::vector<std::shared_ptr<ReadOperation>>& ops) {
    ResourceWorker worker;
    for (const auto& op : ops) worker.push(op);
    std::size_t collected = 0;
    // A failed ASSERT leaves runAll() but not the test that called it, so callers check the number
    // of reports themselves.
    ASSERT_TRUE(waitFor([&] {
        for (const auto& op : worker.collectDone(100)) {
            op->notifyDelegate();
            ++collected;
        }
        return collected == ops.size();
    }));
    worker.stop();
}

ResourcesNeedData amfNeed() {
    ResourcesNeedData::Amf need;
    // The result is held as a shared_ptr<core::Amf> inside the any; any_cast must name exactly
    // this type to get it out.
    need.convert = [](core::Amf&& value) {
        return boost::any(std::make_shared<core::Amf>(std::move(value)));
    };
    return need;
}

std::string amfBytes(const core::Amf& value) {
    const auto bytes = value.encodeToVector();
    return std::string(bytes.begin(), bytes.end());
}

TEST(ReadOperation, ReadsTheFileInTheFormTheNeedAsks) {
    qm::test::TempRoots roots;
    core::Amf table;
    table["a"] = 7;
    roots.writeResource("static/t.amf", amfBytes(table));
    // A valid table followed by one more byte: the read must fail, not take the table and ignore
    // the rest.
    roots.writeResource("static/trailing.amf", amfBytes(table) + "x");
    roots.writeResource("static/empty.bin", "");
    // The length is given because the first byte is zero; from the bare literal the string would
    // be empty.
    roots.writeResource("static/bytes.bin", std::string("\0\1\2", 3));
    roots.writeCache("cache/h/c.amf&ux=1", amfBytes(table));
    std::filesystem::create_directories(roots.resourceRoot() + "/static/folder");
    roots.writeResource("static/locked.bin", "secret");
    const bool root = ::geteuid() == 0;  // root reads files whatever their mode
    if (!root)
        std::filesystem::permissions(roots.resourceRoot() + "/static/locked.bin",
                                     std::filesystem::perms::none);

    enum class Kind { None, Bytes, Amf };
    struct Case {
        ResourcePath path;
        ResourcesNeedData need;
        bool succeeded;
        Kind kind;
        std::string bytes;  // Kind::Bytes
    };
    const ResourcePath cached("cache/h/c.amf", "ux=1", "lw");
    // No succeeds with an empty result, and an empty file under Yes is a success with zero bytes,
    // unlike a failure. static/../static/t.amf leads to a file that exists, so it must fail for
    // its dots, not for a missing file.
    std::vector<Case> cases = {
        {ResourcePath("static/t.amf"), ResourcesNeedData::No{}, true, Kind::None, ""},
        {ResourcePath("static/t.amf"), amfNeed(), true, Kind::Amf, ""},
        {cached, amfNeed(), true, Kind::Amf, ""},
        {ResourcePath("static/trailing.amf"), amfNeed(), false, Kind::None, ""},
        {ResourcePath("static/empty.bin"), ResourcesNeedData::Yes{}, true, Kind::Bytes, ""},
        {ResourcePath("static/bytes.bin"), ResourcesNeedData::Yes{}, true, Kind::Bytes,
         std::string("\0\1\2", 3)},
        {ResourcePath("static/bytes.bin"), ResourcesNeedData::Amf{}, false, Kind::None, ""},  // no convert
        {ResourcePath("x.amf", "", "https://h/"), ResourcesNeedData::No{}, false, Kind::None, ""},  // remote
        {ResourcePath("static/../static/t.amf"), ResourcesNeedData::No{}, false, Kind::None, ""},
        {ResourcePath("cache/../../x", "", "lw"), ResourcesNeedData::Yes{}, false, Kind::None, ""},
    };
    // Files that cannot be read fail for every need.
    std::vector<std::string> unreadable = {"static/missing.bin", "static/folder"};
    if (!root) unreadable.push_back("static/locked.bin");
    // Each name is tried with the three needs: two names add 6 cases to the ten above, and with
    // locked.bin 9, which makes 16 or 19.
    for (const auto& name : unreadable)
        for (const ResourcesNeedData& need : {ResourcesNeedData(ResourcesNeedData::No{}),
                                              ResourcesNeedData(ResourcesNeedData::Yes{}), amfNeed()})
            cases.push_back({ResourcePath(name), need, false, Kind::None, ""});

    RecordingReadDelegate delegate;
    std::vector<std::shared_ptr<ReadOperation>> ops;
    for (const auto& c : cases)
        ops.push_back(std::make_shared<ReadOperation>(c.path, c.path, &delegate, c.need));
    runAll(ops);

    ASSERT_EQ(delegate.reports.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const ReadOperation& op = *ops[i];
        SCOPED_TRACE(c.path.getUrl() + " need " + std::to_string(c.need.which()));
        EXPECT_EQ(delegate.reports[i].requestPath, c.path);  // reported in queue order
        EXPECT_EQ(op.succeeded(), c.succeeded);
        switch (c.kind) {
            case Kind::None:
                EXPECT_TRUE(op.getResult().empty());
                break;
            case Kind::Bytes: {
                auto data = boost::any_cast<std::shared_ptr<cocos2d::CCData>>(op.getResult());
                ASSERT_TRUE(data);
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBytes()), data->getSize()),
                          c.bytes);
                break;
            }
            case Kind::Amf: {
                auto value = boost::any_cast<std::shared_ptr<core::Amf>>(op.getResult());
                EXPECT_EQ(value->get("a").toInt(), 7);
                break;
            }
        }
    }
}

// runAll() calls notifyDelegate() on both operations; the one with a null delegate must come
// through it without a crash, so the single report is that of watched.
TEST(ReadOperation, ACollectedOperationWithoutDelegateReportsNothing) {
    qm::test::TempRoots roots;
    roots.writeResource("static/x.bin", "x");
    RecordingReadDelegate delegate;
    auto orphan = std::make_shared<ReadOperation>(ResourcePath("static/x.bin"), ResourcePath("static/x.bin"),
                                                  nullptr, ResourcesNeedData::Yes{});
    auto watched = std::make_shared<ReadOperation>(ResourcePath("static/x.bin"), ResourcePath("static/x.bin"),
                                                   &delegate, ResourcesNeedData::Yes{});
    runAll({orphan, watched});
    EXPECT_TRUE(orphan->succeeded());
    EXPECT_EQ(delegate.reports.size(), 1u);
}

}  // namespace
