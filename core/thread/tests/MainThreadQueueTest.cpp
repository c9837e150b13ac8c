#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"

namespace {

std::vector<std::string> g_reports;
void recordReport(const char* what) {
    g_reports.push_back(what);
}

}  // namespace

TEST(MainThreadQueue, PostRunsAtTheNextDrainInOrder) {
    MainThreadQueue q;
    std::vector<int> ran;
    q.post([&] { ran.push_back(1); });
    q.post(std::function<void()>());  // empty: ignored
    q.post([&] {
        ran.push_back(2);
        q.post([&] { ran.push_back(3); });  // queued by a task: next drain
    });
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(q.hasPending());
    q.drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    q.drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(q.hasPending());
    q.drain();  // nothing pending
    EXPECT_EQ(ran.size(), 3u);
}

TEST(MainThreadQueue, RunOnMainThread) {
    MainThreadQueue q;
    EXPECT_TRUE(q.isMainThread());
    int n = 0;
    q.runOnMainThread([&] { ++n; });  // at once on the main thread
    EXPECT_EQ(n, 1);
    q.runOnMainThread(std::function<void()>());
    std::thread t([&] {
        EXPECT_FALSE(q.isMainThread());
        q.runOnMainThread([&] { n += 10; });  // queued elsewhere
    });
    t.join();
    EXPECT_EQ(n, 1);
    q.drain();
    EXPECT_EQ(n, 11);
}

TEST(MainThreadQueue, TasksFromSeveralThreadsKeepTheirOrder) {
    MainThreadQueue q;
    std::vector<int> ran;
    for (int i = 0; i < 3; ++i) {
        std::thread t([&, i] { q.post([&ran, i] { ran.push_back(i); }); });
        t.join();
    }
    q.drain();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));

    // Many producers while the main thread drains: every task runs exactly once.
    std::atomic<int> count{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p)
        producers.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) q.post([&] { count.fetch_add(1); });
            finished.fetch_add(1);
        });
    while (finished.load() < 4) {
        q.drain();
        std::this_thread::yield();
    }
    for (auto& t : producers) t.join();
    q.drain();
    EXPECT_EQ(count.load(), 4000);
    EXPECT_FALSE(q.hasPending());
}

TEST(MainThreadQueue, ThrowingTaskIsReportedAndTheBatchGoesOn) {
    MainThreadQueue q;
    g_reports.clear();
    MainThreadQueue::setErrorReporter(&recordReport);
    std::vector<int> ran;
    q.post([&] { ran.push_back(1); });
    q.post([] { throw std::runtime_error("boom"); });
    q.post([] { throw 42; });
    q.post([&] { ran.push_back(4); });
    q.drain();
    MainThreadQueue::setErrorReporter(nullptr);
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_NE(g_reports[0].find("boom"), std::string::npos);
}

TEST(MainThreadQueue, TellsWhetherOnlyOtherThreadsQueuedTasks) {
    // Each case queues on the main thread ('m') or on another one ('o'), in the order given.
    const struct {
        const char* order;
        bool onlyOthers;
    } cases[] = {{"", false}, {"o", true}, {"oo", true}, {"m", false}, {"om", false}, {"mo", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        MainThreadQueue q;
        std::string ran;
        for (const char* kind = c.order; *kind != '\0'; ++kind) {
            const char mark = *kind;
            auto task = [&ran, mark] { ran += mark; };
            if (mark == 'm') {
                q.post(task);
            } else {
                std::thread t([&] { q.post(task); });
                t.join();
            }
        }
        EXPECT_EQ(q.holdsOnlyOtherThreadsTasks(), c.onlyOthers);
        q.drain();
        EXPECT_EQ(ran, c.order);  // one order, whoever queued
        EXPECT_FALSE(q.holdsOnlyOtherThreadsTasks());
    }
}

TEST(MainThreadQueue, AWaitEndsWhenAnotherThreadHandsWorkOver) {
    using namespace std::chrono_literals;
    MainThreadQueue q;
    // Nothing to wake it: the wait runs to its limit; a main-thread post wakes nothing.
    EXPECT_FALSE(q.waitForOtherThreads(1ms));
    q.post([] {});
    EXPECT_FALSE(q.waitForOtherThreads(1ms));

    // A task from another thread, or its wake-up, ends the wait (the limit is never reached).
    std::thread poster([&] { q.post([] {}); });
    EXPECT_TRUE(q.waitForOtherThreads(60s));
    poster.join();
    std::thread waker([&] { q.wake(); });
    EXPECT_TRUE(q.waitForOtherThreads(60s));
    waker.join();

    // A wake-up that came before the wait is not lost, and counts once.
    q.wake();
    EXPECT_TRUE(q.waitForOtherThreads(60s));
    EXPECT_FALSE(q.waitForOtherThreads(1ms));
}

namespace {
struct BusRecorder : EventListener {
    std::vector<int> values;
    void onEvent(int, EventDispatcher*, const EventParams& p) override {
        values.push_back(boost::any_cast<int>(p.at("v")));
    }
};
}  // namespace

TEST(MainThreadQueue, PostEventReachesTheBus) {
    // The global queue: this thread is its main thread.
    MainThreadQueue* q = MainThreadQueue::getInstance();
    ASSERT_TRUE(q->isMainThread());
    Model* bus = Model::getInstance();
    BusRecorder r;
    bus->addListener(500, &r);

    EventParams p{{"v", boost::any(1)}};
    q->postEvent(500, p);  // main thread: straight into the bus queue
    p["v"] = 2;            // changing the params afterwards changes nothing delivered
    EXPECT_EQ(bus->queuedCount(), 1u);
    EXPECT_TRUE(r.values.empty());

    std::thread t([&] {
        EventParams tp{{"v", boost::any(3)}};
        q->postEvent(500, tp);  // another thread: waits for the drain
    });
    t.join();
    EXPECT_EQ(bus->queuedCount(), 1u);
    q->drain();  // the drain runs before the flush in a frame
    bus->flush();
    EXPECT_EQ(r.values, (std::vector<int>{1, 3}));
}
