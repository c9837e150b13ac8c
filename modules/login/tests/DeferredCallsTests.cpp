/*
 * Checks a queue of callbacks that other code fills and an owner empties with runAll(). Calls run
 * once, in the order they were added, and one added during a run waits for the next run. An empty
 * call is refused, and one that throws is logged without stopping those behind it. The queue is a
 * shared singleton, so it is cleared around each test.
 */
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "modules/login/DeferredCalls.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"

namespace {

class DeferredCallsTest : public ::testing::Test {
protected:
    void SetUp() override { calls()->clear(); }
    void TearDown() override { calls()->clear(); }
    static DeferredCalls* calls() { return DeferredCalls::getInstance(); }
};

TEST_F(DeferredCallsTest, CallsRunOnceInQueueOrderAndLaterOnesWaitForTheNextRun) {
    std::vector<int> ran;
    calls()->add([&] { ran.push_back(1); });
    calls()->add([&] {
        ran.push_back(2);
        calls()->add([&] { ran.push_back(4); });  // queued during the run
    });
    calls()->add([&] { ran.push_back(3); });
    calls()->runAll();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    calls()->runAll();  // a second owner in the same frame: only what was queued since
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    calls()->runAll();
    EXPECT_EQ(ran.size(), 4u);

    calls()->add([&] { ran.push_back(5); });
    calls()->clear();
    calls()->runAll();
    EXPECT_EQ(ran.size(), 4u);
}

TEST_F(DeferredCallsTest, AnEmptyCallIsRefusedAndAThrowingOneIsLoggedWhileTheRestRun) {
    Varnok::Log::Logger* logger = Varnok::Log::Logger::getInstance();
    const bool wasEnabled = logger->isEnabled();
    logger->setEnabled(true);
    // The recorder has to listen before the first add(), because refusing the empty call already
    // writes a log record.
    qm::test::BusRecorder bus{BusEvent::kLogRecord};
    calls()->add(std::function<void()>());
    EXPECT_EQ(calls()->size(), 0u);
    int after = 0;
    calls()->add([] { throw std::runtime_error("broken call"); });
    calls()->add([&] { ++after; });
    EXPECT_NO_THROW(calls()->runAll());
    EXPECT_EQ(after, 1);
    qm::test::drainMainThreadAndBus();
    // The logger is shared by the whole process, so its former state is restored once the records
    // have been delivered.
    logger->setEnabled(wasEnabled);
    const auto records = bus.records("DeferredCalls");
    // One record is for the refused call and the second for the exception, with its text.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->getCategory(), Varnok::Log::Category::kErrors);
    EXPECT_NE(records[1]->getMessage().find("broken call"), std::string::npos);
}

TEST_F(DeferredCallsTest, CallsAddedFromFourThreadsWhileTheMainThreadRunsAllRunExactlyOnce) {
    constexpr int kPerThread = 2000;
    std::atomic<int> ran{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) calls()->add([&] { ++ran; });
        });
    // Joining happens on a helper thread so that this thread can keep running the queue while the
    // others add to it.
    std::thread joiner([&] {
        for (auto& thread : threads) thread.join();
        done = true;
    });
    while (!done) calls()->runAll();
    joiner.join();
    // Calls added after the last run in the loop began are still queued; this run brings the total
    // to 4 * 2000 = 8000.
    calls()->runAll();
    EXPECT_EQ(ran.load(), 4 * kPerThread);
    EXPECT_EQ(calls()->size(), 0u);
}

}  // namespace
