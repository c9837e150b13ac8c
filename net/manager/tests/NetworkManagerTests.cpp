#include "net/errors/NetworkErrors.h"
#include "net/manager/NetworkManager.h"
#include "net/manager/NetworkTimer.h"

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

using namespace Varnok::Network;

namespace {

constexpr auto kWait = std::chrono::seconds(10);

class ErrorCollector : public EventListener {
public:
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        ASSERT_EQ(eventId, 17);
        auto it = params.find("error_condition");
        ASSERT_NE(it, params.end());
        conditions.push_back(boost::any_cast<std::error_condition>(it->second));
    }
    std::vector<std::error_condition> conditions;
};

void deliverMainThreadWork() {
    MainThreadQueue::getInstance()->drain();
    Model::getInstance()->flush();
}

class NetworkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test thread is the main thread: the queue must know it before the network
        // thread posts anything.
        MainThreadQueue::getInstance();
        deliverMainThreadWork();
        Model::getInstance()->addListener(BusEvent::kNetworkFailure, &collector);
    }
    void TearDown() override { Model::getInstance()->removeListener(BusEvent::kNetworkFailure, &collector); }

    // Posts a task that throws, then one that must still run; returns the events 17 delivered.
    std::vector<std::error_condition> throwThenRunNext(const std::function<void()>& thrower) {
        std::promise<void> nextRan;
        auto future = nextRan.get_future();
        auto* manager = NetworkManager::getInstance();
        manager->post(thrower);
        manager->post([&nextRan]() { nextRan.set_value(); });
        EXPECT_EQ(future.wait_for(kWait), std::future_status::ready);
        deliverMainThreadWork();
        return collector.conditions;
    }

    ErrorCollector collector;
};

TEST_F(NetworkManagerTest, StartsOnceAndRunsPostedTasksOnTheNetworkThread) {
    auto* manager = NetworkManager::getInstance();
    EXPECT_EQ(manager, NetworkManager::getInstance());
    EXPECT_TRUE(manager->isRunning());
    manager->start();  // a second thread would abort the process here
    manager->start();
    EXPECT_TRUE(manager->isRunning());
    EXPECT_FALSE(manager->isNetworkThread());

    std::promise<std::pair<std::thread::id, bool>> ran;
    auto future = ran.get_future();
    manager->post([&ran, manager]() {
        ran.set_value({std::this_thread::get_id(), manager->isNetworkThread()});
    });
    ASSERT_EQ(future.wait_for(kWait), std::future_status::ready);
    auto result = future.get();
    EXPECT_NE(result.first, std::this_thread::get_id());
    EXPECT_TRUE(result.second);
}

TEST_F(NetworkManagerTest, TasksRunInPostingOrder) {
    auto* manager = NetworkManager::getInstance();
    std::vector<int> order;
    std::promise<void> done;
    auto future = done.get_future();
    for (int i = 0; i < 20; ++i) manager->post([&order, i]() { order.push_back(i); });
    manager->post([&done]() { done.set_value(); });
    ASSERT_EQ(future.wait_for(kWait), std::future_status::ready);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(NetworkManagerTest, ThrowingHandlerGivesOneNetworkThreadFailureAndTheLoopGoesOn) {
    auto conditions = throwThenRunNext([]() { throw std::runtime_error("handler failed"); });
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_STREQ(conditions[0].category().name(), "network-error");
    EXPECT_EQ(conditions[0], networkCondition(NetworkThreadFailure));
}

TEST_F(NetworkManagerTest, SystemErrorGivesItsOwnCondition) {
    auto conditions = throwThenRunNext(
        []() { throw std::system_error(std::make_error_code(std::errc::connection_refused), "connect"); });
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_STREQ(conditions[0].category().name(), "generic");
    EXPECT_EQ(conditions[0], std::errc::connection_refused);
}

TEST_F(NetworkManagerTest, EventsArriveOnlyThroughTheMainThreadQueue) {
    std::promise<void> nextRan;
    auto future = nextRan.get_future();
    NetworkManager::getInstance()->post([]() { throw std::logic_error("x"); });
    NetworkManager::getInstance()->post([&nextRan]() { nextRan.set_value(); });
    ASSERT_EQ(future.wait_for(kWait), std::future_status::ready);
    // Nothing reaches the bus before the main thread drains its queue.
    Model::getInstance()->flush();
    EXPECT_TRUE(collector.conditions.empty());
    deliverMainThreadWork();
    EXPECT_EQ(collector.conditions.size(), 1u);
}

TEST_F(NetworkManagerTest, TimerFiresOnTheNetworkThread) {
    auto* manager = NetworkManager::getInstance();
    auto timer = manager->createTimer();
    std::promise<bool> fired;
    auto future = fired.get_future();
    timer->expires_from_now(boost::posix_time::milliseconds(5));
    timer->async_wait([&fired, manager](const boost::system::error_code& ec) {
        fired.set_value(!ec && manager->isNetworkThread());
    });
    ASSERT_EQ(future.wait_for(kWait), std::future_status::ready);
    EXPECT_TRUE(future.get());
    // Timers are used on the network thread; release it there too.
    std::promise<void> destroyed;
    auto destroyedFuture = destroyed.get_future();
    manager->post([&timer, &destroyed]() {
        timer.reset();
        destroyed.set_value();
    });
    ASSERT_EQ(destroyedFuture.wait_for(kWait), std::future_status::ready);
}

TEST(NetworkManagerUrlEncode, EncodesEveryByteButTheUnreservedOnes) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"a b/c~", "a%20b/c~"},
        {"\xE9", "%E9"},
        {"-._~/AZaz09", "-._~/AZaz09"},
        {"+&=?%", "%2B%26%3D%3F%25"},
        {"\x01\x7F\xFF", "%01%7F%FF"},
        {std::string("\0", 1), "%00"},
        {"", ""},
        {"\xD0\xBF\xD1\x80\xD0\xB8", "%D0%BF%D1%80%D0%B8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NetworkManager::urlEncode(c.in), c.out) << c.in;
    }
    // The range form appends.
    std::string out = "x=";
    std::string value = "a b";
    NetworkManager::urlEncode(value.data(), value.data() + value.size(), out);
    EXPECT_EQ(out, "x=a%20b");
}

}  // namespace
