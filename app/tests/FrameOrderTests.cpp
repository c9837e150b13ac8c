// The main loop's order across frames: the real shell's passes on a fake frame clock, the real
// root scene driving the world, and work handed over by another thread between frames.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/any.hpp>

#include "app/DesktopApp.h"
#include "app/FramePacer.h"
#include "app/MainLayer.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/nodes/CCKeypadDispatcher.h"
#include "engine/nodes/CCTouchDispatcher.h"
#include "tests/support/MainThreadPump.h"
#include "world/World.h"

namespace {

using OrderLog = std::vector<std::string>;

constexpr int kResultEvent = 7301;  // another thread's result, posted through the queue
constexpr int kFramePostEvent = 7302;

// The root scene, noting the start of each frame's update.
class NotingLayer : public MainLayer {
public:
    explicit NotingLayer(OrderLog& log) : m_log(log) {}
    void update(float dt) override {
        m_log.push_back("frame");
        MainLayer::update(dt);
    }

private:
    OrderLog& m_log;
};

// Notes the click as the world hands it on, the results and the frame-time event.
class OrderNotes : public EventListener {
public:
    explicit OrderNotes(OrderLog& log) : m_log(log) {
        Model::getInstance()->addListener(BusEvent::kTouchesBegan, this);
        Model::getInstance()->addListener(kResultEvent, this);
        Model::getInstance()->addListener(kFramePostEvent, this);
        Updater::getInstance()->addListener(BusEvent::kFrameTime, this);
    }
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        if (eventId == BusEvent::kTouchesBegan) {
            m_log.push_back("click");
        } else if (eventId == BusEvent::kFrameTime) {
            m_log.push_back("ticks");
            if (onTicks) onTicks();
        } else {
            m_log.push_back(std::to_string(boost::any_cast<int>(params.at("v"))));
        }
    }
    std::function<void()> onTicks;

private:
    OrderLog& m_log;
};

class FrameOrder : public qm::test::GLTestContext {
protected:
    void SetUp() override {
        GLTestContext::SetUp();
        MainThreadQueue::getInstance();
        cocos2d::CCDirector::setSceneStartedHook(nullptr);
        layer = std::make_shared<NotingLayer>(log);
        layer->init();
        cocos2d::CCDirector::getInstance()->runScene(layer);
        qm::test::drainMainThreadAndBus();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the test window's own
        // A microsecond counter that only the sleeps move; a sleep runs what the case hands over
        // during it.
        shell.setPacer(FramePacer([this] { return now; }, [] { return std::uint64_t{1000000}; },
                                  [this](std::uint32_t microseconds) {
                                      now += microseconds;
                                      std::function<void()> action;
                                      action.swap(duringSleep);
                                      if (action) action();
                                  }));
        shell.setRunning(true);
    }
    void TearDown() override {
        cocos2d::CCDirector::getInstance()->runScene(nullptr);
        cocos2d::CCTouchDispatcher::getInstance()->removeDelegate(layer);
        cocos2d::CCKeypadDispatcher::getInstance()->removeDelegate(layer);
        qm::test::drainMainThreadAndBus();
        GLTestContext::TearDown();
    }

    /// Passes of the loop until the next frame ran (at most a few: the clock is fake).
    void untilFrame() {
        const auto frames = [this] {
            std::size_t n = 0;
            for (const std::string& entry : log) n += entry == "frame" ? 1 : 0;
            return n;
        };
        const std::size_t before = frames();
        for (int pass = 0; pass < 10 && frames() == before; ++pass) shell.pass();
        ASSERT_EQ(frames(), before + 1);
    }

    static void click() {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = 10;
        event.button.y = 10;
        event.button.clicks = 1;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    static void resultFromAnotherThread(int value) {
        std::thread([value] {
            MainThreadQueue::getInstance()->postEvent(kResultEvent, EventParams{{"v", boost::any(value)}});
        }).join();
    }

    OrderLog log;
    OrderNotes notes{log};
    std::shared_ptr<NotingLayer> layer;
    DesktopApp shell;
    std::uint64_t now = 0;
    std::function<void()> duringSleep;
};

TEST_F(FrameOrder, AClickPolledBeforeAResultOfTheSameIntervalIsHandledFirst) {
    const struct Case {
        const char* name;
        bool clickBeforeThePass;
        bool clickDuringTheSleep;
        OrderLog expected;
    } cases[] = {
        {"clicked before the pass, the result during its sleep", true, false, {"click", "frame", "1", "ticks"}},
        {"clicked during the sleep, just before the result", false, true, {"click", "frame", "1", "ticks"}},
        {"no input: the result is taken at once, between frames", false, false, {"1", "frame", "ticks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        if (c.clickBeforeThePass) click();
        duringSleep = [&c] {
            if (c.clickDuringTheSleep) click();
            resultFromAnotherThread(1);
        };
        untilFrame();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(FrameOrder, AMainThreadPostOfAFrameWaitsForTheNextFramesFlushWhateverArrivesBetween) {
    // The frame's ticks after its flush post an event of the main thread's own, once.
    bool posted = false;
    notes.onTicks = [&posted] {
        if (posted) return;
        posted = true;
        Model::getInstance()->post(kFramePostEvent, EventParams{{"v", boost::any(9)}});
    };
    untilFrame();
    duringSleep = [] { resultFromAnotherThread(3); };
    untilFrame();
    // Delivered by the second frame's flush, in the order posted, after its drain and before its
    // frame-time event.
    EXPECT_EQ(log, (OrderLog{"frame", "ticks", "frame", "9", "3", "ticks"}));
}

}  // namespace
