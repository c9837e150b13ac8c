/*
 * Exercises touch dispatch order, registration changes made inside callbacks, layer sizing and
 * keypad registration. Recorders append "name:event" strings to the fixture's shared journal, so
 * one vector comparison shows both who was called and in what order. A hook run from the began
 * callback lets a test call the dispatcher while it is still delivering a set. The dispatch tests
 * use the fixture's own dispatcher, not the shared instance, whereas the window size is set on the
 * shared director by the tests that need it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/nodes/CCKeypadDispatcher.h"
#include "engine/nodes/CCLayer.h"
#include "engine/nodes/CCTouchDispatcher.h"

using namespace cocos2d;

namespace {

class Recorder : public CCTouchDelegate {
public:
    Recorder(std::string name, std::vector<std::string>* journal)
        : m_name(std::move(name)), m_journal(journal) {}
    void touchesBegan(const TouchSet&) override { note("began"); }
    void touchesMoved(const TouchSet&) override { note("moved"); }
    void touchesEnded(const TouchSet&) override { note("ended"); }
    void touchHover(const std::shared_ptr<CCTouch>& t) override {
        lastTouch = t;
        note("hover");
    }
    void touchWheel(const std::shared_ptr<CCTouch>& t) override {
        lastTouch = t;
        note("wheel");
    }
    void onValue1(unsigned int v) override { note("v1=" + std::to_string(v)); }

    std::function<void()> onBegan;
    std::shared_ptr<CCTouch> lastTouch;

private:
    void note(const std::string& what) {
        m_journal->push_back(m_name + ":" + what);
        // The entry is written before the hook runs, so the journal shows the call whatever the
        // hook changes. Events other than began never trigger it.
        if (what == "began" && onBegan) onBegan();
    }
    std::string m_name;
    // Borrowed and used without a null check, so the journal must exist whenever a callback
    // arrives.
    std::vector<std::string>* m_journal;
};

// Each call makes a new touch object, so a test that compares touch identity must keep the
// returned set.
TouchSet oneTouch() {
    return TouchSet{std::make_shared<CCTouch>(3.f, 4.f)};
}

class TouchDispatch : public ::testing::Test {
protected:
    std::shared_ptr<Recorder> make(const std::string& name) {
        return std::make_shared<Recorder>(name, &journal);
    }
    CCTouchDispatcher dispatcher;
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(TouchDispatch, PriorityOrderThenRegistrationOrder) {
    auto a = make("a"), b = make("b"), c = make("c");
    dispatcher.addStandardDelegate(a, 5);
    dispatcher.addStandardDelegate(b, -1);
    dispatcher.addStandardDelegate(c, 5);
    dispatcher.touchesBegan(oneTouch());
    // Priority -1 puts b first although it was added second; a and c tie at 5 and keep their
    // registration order.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:began", "a:began", "c:began"}));

    journal.clear();
    auto set = oneTouch();
    dispatcher.touchesWheel(set);
    dispatcher.touchesHover(TouchSet{});  // empty: nobody called
    dispatcher.broadcastValue1(7);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"b:wheel", "a:wheel", "c:wheel", "b:v1=7", "a:v1=7", "c:v1=7"}));
    EXPECT_EQ(a->lastTouch, *set.begin());
}

TEST_F(TouchDispatch, RegistrationsDuringADispatchWaitForItsEnd) {
    auto a = make("a"), b = make("b"), late = make("late");
    dispatcher.addStandardDelegate(a, 0);
    dispatcher.addStandardDelegate(b, 1);
    a->onBegan = [&] {
        dispatcher.removeDelegate(b);  // b still receives this set
        dispatcher.addStandardDelegate(late, -5);
        // Both calls are only queued here, so the list still holds a and b.
        EXPECT_EQ(dispatcher.getHandlers().size(), 2u);
    };
    dispatcher.touchesBegan(oneTouch());
    EXPECT_EQ(journal, (std::vector<std::string>{"a:began", "b:began"}));
    ASSERT_EQ(dispatcher.getHandlers().size(), 2u);
    // Once the dispatch ends b is gone, and late at -5 sorts ahead of a at 0.
    EXPECT_EQ(dispatcher.getHandlers()[0]->getDelegate(), late);
    EXPECT_EQ(dispatcher.getHandlers()[1]->getDelegate(), a);

    // Removing and re-adding itself inside one callback leaves one registration.
    journal.clear();
    a->onBegan = [&] {
        dispatcher.removeDelegate(a);
        dispatcher.addStandardDelegate(a, 0);
    };
    late->onBegan = nullptr;
    dispatcher.touchesBegan(oneTouch());
    // With the hook cleared, the next dispatch shows the settled list: a duplicate registration
    // would log "a:began" twice, a lost one not at all.
    a->onBegan = nullptr;
    journal.clear();
    dispatcher.touchesBegan(oneTouch());
    EXPECT_EQ(journal, (std::vector<std::string>{"late:began", "a:began"}));

    // Adding then removing inside a callback cancels the addition.
    auto never = make("never");
    a->onBegan = [&] {
        dispatcher.addStandardDelegate(never, 0);
        dispatcher.removeDelegate(never);
    };
    dispatcher.touchesBegan(oneTouch());
    EXPECT_EQ(dispatcher.getHandlers().size(), 2u);
}

TEST_F(TouchDispatch, SelfRemovalAndRemoveAllInsideACallback) {
    auto a = make("a"), b = make("b");
    dispatcher.addStandardDelegate(a, 0);
    dispatcher.addStandardDelegate(b, 1);
    // The reference capture matters: a copy of the pointer stored in a's own hook would make a own
    // itself.
    a->onBegan = [&] { dispatcher.removeDelegate(a); };
    dispatcher.touchesBegan(oneTouch());
    journal.clear();
    dispatcher.touchesBegan(oneTouch());
    EXPECT_EQ(journal, (std::vector<std::string>{"b:began"}));

    // Added after b, yet called first, because 0 sorts before b's 1.
    dispatcher.addStandardDelegate(a, 0);
    a->onBegan = [&] { dispatcher.removeAllDelegates(); };
    journal.clear();
    dispatcher.touchesBegan(oneTouch());
    // The queued clearing does not cut the current set short, so b is still called.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:began", "b:began"}));
    EXPECT_TRUE(dispatcher.getHandlers().empty());

    // Twice registered while unlocked: two handlers; one removal removes one.
    dispatcher.addStandardDelegate(b, 0);
    // The duplicate check compares handler objects, not delegates, so the same delegate can be
    // listed twice.
    dispatcher.addStandardDelegate(b, 0);
    dispatcher.removeDelegate(b);
    EXPECT_EQ(dispatcher.getHandlers().size(), 1u);
    dispatcher.addStandardDelegate(nullptr, 0);
    dispatcher.removeDelegate(nullptr);
    EXPECT_EQ(dispatcher.getHandlers().size(), 1u);
}

TEST_F(TouchDispatch, ChildChangesFromATouchCallbackApplyAtOnce) {
    CCDirector::getInstance()->setWinSize(CCSize(800, 600));
    struct Scene : CCScene {
        std::shared_ptr<CCNode> toAdd;
        std::shared_ptr<CCNode> toRemove;
        void touchesBegan(const TouchSet&) override {
            // Node changes are held back during an update pass, not during touch dispatch, so both
            // calls take effect immediately.
            addChild(toAdd, 1);
            removeChild(toRemove);
        }
    };
    auto scene = std::make_shared<Scene>();
    ASSERT_TRUE(scene->init());
    scene->toAdd = CCNode::create();
    scene->toRemove = CCNode::create();
    scene->addChild(scene->toRemove);
    dispatcher.addStandardDelegate(scene, 0);
    dispatcher.touchesBegan(oneTouch());
    ASSERT_EQ(scene->getChildren().size(), 1u);
    EXPECT_EQ(scene->getChildren()[0], scene->toAdd);
    EXPECT_EQ(scene->toRemove->getParent(), nullptr);
    dispatcher.removeAllDelegates();
}

TEST(Layer, TakesTheWindowSizeAndSitsAtItsLowerLeftCorner) {
    CCDirector::getInstance()->setWinSize(CCSize(1024, 768));
    auto layer = CCLayer::create();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getContentSize().width, 1024.f);
    EXPECT_EQ(layer->getContentSize().height, 768.f);
    layer->setPosition(CCPoint(30, 40));
    // The layer's origin must land on its position. Offsetting by a centre anchor would give (30 -
    // 512, 40 - 384) = (-482, -344) instead.
    const CCPoint p = applyAffineToPoint(CCPoint(0, 0), layer->getParentTransform());
    EXPECT_FLOAT_EQ(p.x, 30.f);
    EXPECT_FLOAT_EQ(p.y, 40.f);
    EXPECT_TRUE(layer->touchBegan(std::make_shared<CCTouch>()));
}

TEST(KeypadDispatch, RegistersAndRemovesDelegates) {
    CCKeypadDispatcher keypad;
    auto a = std::make_shared<CCKeypadDelegate>();
    auto b = std::make_shared<CCKeypadDelegate>();
    keypad.addDelegate(a);
    keypad.addDelegate(b);
    // A null delegate adds no handler, so the count stays at two.
    keypad.addDelegate(nullptr);
    EXPECT_EQ(keypad.getHandlers().size(), 2u);
    keypad.removeDelegate(a);
    ASSERT_EQ(keypad.getHandlers().size(), 1u);
    EXPECT_EQ(keypad.getHandlers()[0]->getDelegate(), b);
}
