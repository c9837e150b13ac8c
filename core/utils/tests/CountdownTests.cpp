/*
 * Drives a Countdown with a fake server clock, so no test waits for real time. The fixture's
 * callbacks record ticks and finishes, and time moves only when a test changes now. Nothing is
 * reported until update() is called.
 */
#include "core/utils/Countdown.h"
#include "core/utils/Hooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CountdownTest : public testing::Test {
protected:
    void SetUp() override {
        Utils::setServerTimeFunction([this] { return now; });
        cd.setOnTick([this](int s) { ticks.push_back(s); });
        cd.setOnFinished([this] { ++finished; });
    }
    // The installed clock captures this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { Utils::setServerTimeFunction(nullptr); }

    void runUntil(double end, double step) {
        for (; now <= end; now += step) cd.update();
    }

    double now = 1000.0;
    Utils::Countdown cd;
    std::vector<int> ticks;
    int finished = 0;
};

TEST_F(CountdownTest, ReportsEachSecondBelowTheStartThenFinishesOnce) {
    cd.start(now + 10.5);
    EXPECT_TRUE(cd.isRunning());
    EXPECT_EQ(cd.getSecondsLeft(), 10);
    runUntil(1012.0, 0.1);
    // 10.5 seconds count as 10 at the start, and that first value is not ticked. Zero is reported
    // as the finish instead of a tick.
    EXPECT_EQ(ticks, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cd.isRunning());
}

TEST_F(CountdownTest, ShortCountdown) {
    cd.start(now + 2.5);
    EXPECT_EQ(cd.getSecondsLeft(), 2);
    runUntil(1004.0, 0.25);
    EXPECT_EQ(ticks, (std::vector<int>{1}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cd.isRunning());
}

TEST_F(CountdownTest, EndInThePastFinishesAtFirstUpdate) {
    cd.start(now - 5);
    cd.update();
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cd.isRunning());
}

TEST_F(CountdownTest, LessThanOneSecondFinishesAtOnceButStaysSetUntilTheEnd) {
    cd.start(now + 0.5);
    cd.update();
    EXPECT_EQ(finished, 1);
    // With 0.5 seconds left the whole seconds are already 0, so the finish fires early while the
    // countdown runs on to its end time.
    EXPECT_TRUE(cd.isRunning());
    now += 1;
    cd.update();
    cd.update();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cd.isRunning());
    EXPECT_TRUE(ticks.empty());
}

TEST_F(CountdownTest, StopCallsNothing) {
    cd.start(now + 3);
    // A second boundary passes here without an update, and stop() must not report it afterwards.
    now += 1.5;
    cd.stop();
    EXPECT_FALSE(cd.isRunning());
    runUntil(1010.0, 0.5);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(finished, 0);
}

TEST_F(CountdownTest, FinishCallbackMayRestartTheCountdown) {
    cd.setOnFinished([this] {
        ++finished;
        if (finished == 1) {
            // The running callback replaces itself and then still uses its captured this, so the
            // callable must stay alive until it returns.
            cd.setOnFinished([this] { ++finished; });
            cd.start(now + 1.5);
        }
    });
    cd.start(now + 1.5);
    runUntil(1005.0, 0.25);
    EXPECT_EQ(finished, 2);
}

}  // namespace
