// The main loop's frame pacing on a fake microsecond clock with a fake sleep: the sleeps asked
// for between frames and the time steps handed to the director.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "app/FramePacer.h"

namespace {

constexpr std::uint64_t kMicrosecondsPerSecond = 1000000;

// A loop on a fake clock: the sleep advances the clock by what was asked plus a lateness, a frame
// advances it by its work.
struct FakeLoop {
    std::uint64_t now = 0;
    std::uint64_t sleepLateness = 0;
    std::vector<std::uint32_t> sleeps;
    FramePacer pacer{[this] { return now; }, [] { return kMicrosecondsPerSecond; },
                     [this](std::uint32_t microseconds) {
                         sleeps.push_back(microseconds);
                         now += microseconds + sleepLateness;
                     }};

    struct Frame {
        std::uint64_t start;                // clock when the frame began
        double step;                        // time step handed to the director
        std::vector<std::uint32_t> sleeps;  // asked for before the frame
    };

    /// Passes of the loop until a frame is due (bounded); the frame's work then runs.
    Frame runUntilFrame(std::uint64_t work) {
        sleeps.clear();
        for (int pass = 0; pass < 1000; ++pass) {
            if (const std::optional<double> step = pacer.nextFrame()) {
                Frame frame{now, *step, sleeps};
                now += work;
                return frame;
            }
        }
        ADD_FAILURE() << "no frame in 1000 passes";
        return {};
    }
};

TEST(FramePacer, SleepsAndTimeStepsForFrameWorkAndSleepLateness) {
    const struct Case {
        std::uint64_t work;      // microseconds of work per frame
        std::uint64_t lateness;  // microseconds each sleep overruns what was asked
        std::vector<std::uint32_t> sleeps;
        std::uint64_t interval;  // between frame starts, and the time step
    } cases[] = {
        {2000, 0, {10000, 4667}, 16667},  // sleeps in steps of at most 10 ms to the due time
        {10000, 0, {6667}, 16667},
        {16667, 0, {}, 16667},              // the work just fills the interval
        {20000, 0, {}, 20000},              // too slow for 60: no sleep, the step is the whole frame
        {2000, 300, {10000, 4367}, 16967},  // late wake-ups are not caught up later
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "work " << c.work << " us, lateness " << c.lateness << " us");
        FakeLoop loop;
        loop.sleepLateness = c.lateness;
        loop.pacer.start();
        loop.now = 150000;  // start-up before the first pass
        const FakeLoop::Frame first = loop.runUntilFrame(c.work);
        EXPECT_TRUE(first.sleeps.empty());
        EXPECT_DOUBLE_EQ(first.step, 0.15);  // the whole time since the clock started

        for (std::uint64_t k = 1; k <= 6; ++k) {
            SCOPED_TRACE(testing::Message() << "frame " << k);
            const FakeLoop::Frame frame = loop.runUntilFrame(c.work);
            EXPECT_EQ(frame.sleeps, c.sleeps);
            EXPECT_DOUBLE_EQ(frame.step, static_cast<double>(c.interval) / kMicrosecondsPerSecond);
            EXPECT_EQ(frame.start - first.start, k * c.interval);
        }
    }
}

TEST(FramePacer, AStallIsOneLongStepAndTheCounterMayWrap) {
    FakeLoop loop;
    loop.now = std::numeric_limits<std::uint64_t>::max() - 20000;  // wraps during the second frame
    loop.pacer.start();
    const FakeLoop::Frame first = loop.runUntilFrame(2000);
    EXPECT_EQ(first.sleeps, (std::vector<std::uint32_t>{10000, 6667}));
    EXPECT_DOUBLE_EQ(first.step, 0.016667);

    const FakeLoop::Frame beforeStall = loop.runUntilFrame(3000000);
    EXPECT_DOUBLE_EQ(beforeStall.step, 0.016667);
    const FakeLoop::Frame afterStall = loop.runUntilFrame(2000);
    EXPECT_TRUE(afterStall.sleeps.empty());
    EXPECT_DOUBLE_EQ(afterStall.step, 3.0);  // no catch-up frames, no fixed step
    const FakeLoop::Frame next = loop.runUntilFrame(2000);
    EXPECT_EQ(next.sleeps, (std::vector<std::uint32_t>{10000, 4667}));
    EXPECT_DOUBLE_EQ(next.step, 0.016667);
}

}  // namespace
