/*
 * Feeds synthetic touches, mouse moves and time steps straight into widgets and checks the
 * resulting geometry, decorations, flags and UI events. An event passes through two queues: the
 * sender's update moves it to the target's queue, and the target's next update delivers it to a
 * recording widget, so the sender has to be updated first. Event codes are written as plain
 * numbers, and their order in the recorded list is part of what is checked. Some tests destroy one
 * end of the link between those two updates.
 */
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include "engine/audio/MusicPlayer.h"
#include "engine/platform/Platform.h"
#include "gui/tests/GuiTestSupport.h"
#include "tests/support/BusRecorder.h"

using cocos2d::CCPoint;
using qm::test::GuiTest;
using qm::test::kWinHeight;
using qm::test::Received;
using qm::test::RecordingWidget;
using qm::test::SelfTargetWidget;
using qm::test::SolidTileset;
using qm::test::touchAt;
using qm::test::touches;

namespace {

// ---- geometry ----------------------------------------------------------------------------------

TEST_F(GuiTest, PositionAlignmentAndSizeGiveTheEdges) {
    // Inputs first, then the expected edges. Edges are inclusive, so right is left + w - 1 and top
    // is bottom + h - 1; a zero size puts both edges on the same unit, as the first row shows.
    struct Case {
        int x, y;
        std::uint32_t align;
        int w, h;
        int left, bottom, right, top;
    };
    // Centring subtracts half the size in integer division. In the second row left is 10 - 6 / 2 =
    // 7 and right 7 + 6 - 1 = 12, while top stays at 20 and bottom is 20 - 4 + 1 = 17. The odd
    // width 5 centred on 10 spans 8 to 12.
    const Case cases[] = {
        {10, 20, 0x24, 0, 0, 10, 20, 10, 20},  // default: bottom-left corner
        {10, 20, 0x11, 6, 4, 7, 17, 12, 20},   // centre x, top edge inclusive
        {100, 0, 0x8, 10, 1, 91, 0, 100, 0},   // right edge inclusive
        {10, 0, 0x1, 5, 1, 8, 0, 12, 0},       // odd width centred
        {10, 10, 0x9, 4, 4, 8, 10, 11, 13},    // 0x1 wins over 0x8
        {10, 10, 0x12, 4, 4, 10, 8, 13, 11},   // 0x2 wins over 0x10
    };
    for (const Case& c : cases) {
        auto w = GUIWidget::create();
        w->setSize(c.w, c.h);
        w->setPosition(c.x, c.y, c.align);
        SCOPED_TRACE(testing::Message() << "alignment " << c.align);
        EXPECT_EQ(w->getLeft(), c.left);
        EXPECT_EQ(w->getBottom(), c.bottom);
        EXPECT_EQ(w->getRight(), c.right);
        EXPECT_EQ(w->getTop(), c.top);
        // The engine node sits at the bottom-left corner whatever the alignment, so its position
        // can differ from the x and y passed to setPosition.
        EXPECT_EQ(w->getPosition().x, static_cast<float>(c.left));
        EXPECT_EQ(w->getPosition().y, static_cast<float>(c.bottom));
    }
}

// The alignment stays in force on later resizes: left is recomputed from the fixed right edge, 100
// - 10 + 1 = 91 and then 100 - 20 + 1 = 81, and the engine position follows without another
// setPosition call.
TEST_F(GuiTest, GrowingKeepsTheAnchoredPoint) {
    auto w = GUIWidget::create();
    w->setSize(10, 1);
    w->setPosition(100, 0, 0x8);
    EXPECT_EQ(w->getLeft(), 91);
    w->setSize(20, 1);
    EXPECT_EQ(w->getLeft(), 81);
    EXPECT_EQ(w->getRight(), 100);
    EXPECT_EQ(w->getPosition().x, 81.f);
    EXPECT_EQ(w->getContentSize().width, 20.f);
}

// The new size is compared after clamping: -5 becomes 0, so repeating -5 and then passing 0 both
// count as unchanged and a single 324 is recorded. The id 3 given to setTarget comes back as the
// event id.
TEST_F(GuiTest, SizeIsClampedAndAnUnchangedSizeQueuesNoEvent) {
    auto target = make<RecordingWidget>();
    auto w = GUIWidget::create();
    w->setTarget(target.get(), 3);
    w->setSize(-5, 3);
    EXPECT_EQ(w->getWidth(), 0);
    EXPECT_EQ(w->getHeight(), 3);
    w->setSize(-5, 3);
    w->setSize(0, 3);
    w->update(0.f);
    target->update(0.f);
    EXPECT_EQ(target->codes(), std::vector<int>{324});
    EXPECT_EQ(target->received[0].eventId, 3);
}

// The first claim holds: the call with b is ignored while a owns the widget, and null has to
// release it before b can take over.
TEST_F(GuiTest, ParentFrameIsClaimedOnlyWhenFree) {
    auto a = GUIFrame::create();
    auto b = GUIFrame::create();
    auto w = GUIWidget::create();
    w->setParentFrame(a.get());
    w->setParentFrame(b.get());
    EXPECT_EQ(w->getParentFrame(), a.get());
    w->setParentFrame(nullptr);
    w->setParentFrame(b.get());
    EXPECT_EQ(w->getParentFrame(), b.get());
    w->setParentFrame(nullptr);
}

// A decoration's key decides its slot, so two tilesets with key 2 share one slot and the size ends
// at 2 with the plain node. A null decoration is handed back as null and adds no entry.
// Decorations take the widget's size when added and again on each resize.
TEST_F(GuiTest, DecorationsAreFiledByTheirKeyAndAreNotEngineChildren) {
    auto w = GUIWidget::create();
    w->setSize(30, 20);
    auto first = std::make_shared<SolidTileset>(2, cocos2d::ccColor3B{1, 2, 3});
    auto second = std::make_shared<SolidTileset>(2, cocos2d::ccColor3B{4, 5, 6});
    auto plain = cocos2d::CCNode::create();
    EXPECT_EQ(w->addDecoration(first), first);
    EXPECT_EQ(w->addDecoration(second), second);  // same key: replaces
    w->addDecoration(plain);                      // any other node: key 0
    EXPECT_EQ(w->addDecoration(nullptr), nullptr);
    EXPECT_EQ(w->getDecorations().size(), 2u);
    EXPECT_EQ(w->getDecoration(2), second);
    EXPECT_EQ(w->getDecoration(0), plain);
    // The qualified call reads the engine's own child list, so a widget-level override of
    // getChildren cannot hide a decoration filed there.
    EXPECT_TRUE(w->cocos2d::CCNode::getChildren().empty());
    EXPECT_EQ(second->getContentSize().width, 30.f);
    w->setSize(40, 10);
    EXPECT_EQ(second->getContentSize().width, 40.f);
    EXPECT_EQ(plain->getContentSize().height, 10.f);
    w->hideDecoration(2);
    EXPECT_FALSE(second->isVisible());
    w->showDecoration(2);
    EXPECT_TRUE(second->isVisible());
    w->hideDecoration(9);  // absent: nothing
    w->removeDecoration(0);
    EXPECT_EQ(w->getDecoration(0), nullptr);
    w->clearDecorations();
    EXPECT_TRUE(w->getDecorations().empty());
}

// ---- UI events ---------------------------------------------------------------------------------

class UiEventTest : public GuiTest {
protected:
    // The widget covers 10 to 29 on both axes, which puts touches at (15, 15) inside and (50, 50)
    // outside. The recording is cleared at the end so that tests can compare the whole code list
    // from their first action on.
    void SetUp() override {
        GuiTest::SetUp();
        target = make<RecordingWidget>();
        widget = make<RecordingWidget>();
        widget->setSize(20, 20);
        widget->setPosition(10, 10, 0x24);
        widget->setTarget(target.get(), 5);
        root->addChild(widget);
        pump();  // the size event of the set-up
        target->received.clear();
    }
    // The sender's update, then the target's.
    void pump(float dt = 0.f) {
        // With the order reversed an event would stay in the target's queue until the next pump.
        // The time step goes to the sender alone, where the long-press time is counted.
        widget->update(dt);
        target->update(0.f);
    }

    std::shared_ptr<RecordingWidget> target;
    // The root also holds this widget as a child, so resetting the pointer alone does not destroy
    // it; a test that wants it gone removes the root's children too.
    std::shared_ptr<RecordingWidget> widget;
};

TEST_F(UiEventTest, PressAndReleaseArriveInOrderOneUpdateAfterTheSender) {
    // The target is updated twice below. The first update finds nothing and makes the count start
    // + 1; the events are delivered in the second, hence start + 2 for all three.
    const int start = target->updates;
    EXPECT_TRUE(widget->onTouchBegan(touches(touchAt(15, 15))));
    EXPECT_TRUE(widget->isPressed());
    EXPECT_TRUE(widget->onTouchEnded(touches(touchAt(16, 17))));
    EXPECT_FALSE(widget->isPressed());
    target->update(0.f);
    EXPECT_TRUE(target->received.empty());  // still in the sender's queue
    widget->update(0.f);
    EXPECT_TRUE(target->received.empty());  // now in the target's queue
    target->update(0.f);
    ASSERT_EQ(target->codes(), (std::vector<int>{308, 310, 312}));
    for (const Received& r : target->received) {
        EXPECT_EQ(r.sender, widget.get());
        EXPECT_EQ(r.eventId, 5);
        EXPECT_EQ(r.targetUpdate, start + 2);
    }
    // The press carries the point of the touch that began (15), the click the point of the touch
    // that ended (17).
    EXPECT_EQ(target->received[0].point.x, 15);
    EXPECT_EQ(target->received[1].point.y, 17);
}

// The last argument of touchAt marks the touch as a repeat; the widget then reports 314 in place
// of the usual 308.
TEST_F(UiEventTest, RepeatFlagPressesAgain) {
    widget->onTouchBegan(touches(touchAt(15, 15, 0.f, true)));
    pump();
    EXPECT_EQ(target->codes(), std::vector<int>{314});
}

// From the press at 15, a move to 20 is not beyond the threshold. At 20.1 the distance 5.1 is
// truncated to 5 and x goes from 10 to 15; at 22.1 the total of 7.1 has moved it by 7, to 17. The
// start is reported once as 309, and 311 follows for both moves that shifted the widget.
TEST_F(UiEventTest, DragStartsBeyondFiveUnitsAndMovesByTheTruncatedDistance) {
    widget->setDraggable(true);
    widget->onTouchBegan(touches(touchAt(15, 15)));
    EXPECT_FALSE(widget->onTouchMoved(touches(touchAt(20.f, 15))));  // exactly 5: no drag
    EXPECT_EQ(widget->getX(), 10);
    EXPECT_TRUE(widget->onTouchMoved(touches(touchAt(20.1f, 15))));
    EXPECT_EQ(widget->getX(), 15);
    EXPECT_EQ(widget->getY(), 10);
    EXPECT_TRUE(widget->onTouchMoved(touches(touchAt(22.1f, 15))));  // dragging: follows every move
    EXPECT_EQ(widget->getX(), 17);
    widget->onTouchEnded(touches(touchAt(22.1f, 15)));
    pump();
    EXPECT_EQ(target->codes(), (std::vector<int>{308, 309, 311, 311, 312}));  // no click after a drag
}

// The move of 30 units is well beyond the drag threshold, so the refusal comes from the sizes:
// content 50 wide has nothing to scroll in a parent 100 wide. The dragging flag stays unset as
// well.
TEST_F(UiEventTest, DragInsideParentNeedsContentWiderThanTheParent) {
    auto parent = GUIFrame::create(100, 100);
    root->addChild(parent);
    auto content = make<RecordingWidget>();
    content->setSize(50, 50);
    content->setTarget(target.get(), 0);
    content->setDragInsideParent(true);
    parent->addChild(content);
    content->onTouchBegan(touches(touchAt(10, 10)));
    content->onTouchMoved(touches(touchAt(40, 10)));
    EXPECT_EQ(content->getX(), 0);
    EXPECT_FALSE(content->hasFlags(GUIWidget::kFlagDragging));
}

// Held time adds up over the sender's updates: 0.25 is not enough, 0.5 fires 313, and the event
// leaves in the same pump. The release that follows still reports 312 but no 310.
TEST_F(UiEventTest, LongPressReplacesTheClick) {
    widget->setLongPressEnabled(true);
    widget->onTouchBegan(touches(touchAt(15, 15)));
    pump(0.25f);
    EXPECT_EQ(target->codes(), std::vector<int>{308});
    pump(0.25f);
    EXPECT_EQ(target->codes(), (std::vector<int>{308, 313}));
    EXPECT_TRUE(widget->hasFlags(GUIWidget::kFlagLongPressFired));
    widget->onTouchEnded(touches(touchAt(15, 15)));
    pump();
    EXPECT_EQ(target->codes(), (std::vector<int>{308, 313, 312}));
}

// The first move outside ends the press and reports 312 at once. Later moves, even back inside,
// find no press to end or resume, so the final touch end is not consumed and no click is reported.
TEST_F(UiEventTest, LeavingDuringAPressReleasesOnce) {
    widget->onTouchBegan(touches(touchAt(15, 15)));
    widget->onTouchMoved(touches(touchAt(50, 50)));
    widget->onTouchMoved(touches(touchAt(51, 50)));
    widget->onTouchMoved(touches(touchAt(15, 15)));  // back in: not pressed again
    EXPECT_FALSE(widget->isPressed());
    EXPECT_FALSE(widget->onTouchEnded(touches(touchAt(15, 15))));
    pump();
    EXPECT_EQ(target->codes(), (std::vector<int>{308, 312}));
}

// The gesture event carries the distance between the two touches: (12, 12) and (15, 16) differ by
// 3 and 4, which gives 5. After a gesture the release reports 312 without the click.
TEST_F(UiEventTest, SecondTouchIsAGestureWithoutClick) {
    widget->onTouchBegan(touches(touchAt(15, 15)));
    EXPECT_TRUE(widget->onTouchBegan(touches(touchAt(25, 25))));  // a further touch
    cocos2d::TouchSet two{touchAt(12, 12), touchAt(15, 16)};
    EXPECT_TRUE(widget->onTouchMoved(two));
    widget->onTouchEnded(touches(touchAt(15, 15)));
    pump();
    ASSERT_EQ(target->codes(), (std::vector<int>{308, 315, 312}));
    EXPECT_EQ(target->received[1].point.value, 5.f);
}

// In this mode a touch that begins outside is accepted without a 308, and the end is judged by its
// own position: inside the widget it reports the click and then the release.
TEST_F(UiEventTest, ReleaseWithoutPressReportsAClickFromAnEndAlone) {
    widget->setReleaseWithoutPress(true);
    EXPECT_TRUE(widget->onTouchBegan(touches(touchAt(90, 90))));  // outside, yet consumed
    EXPECT_TRUE(widget->onTouchEnded(touches(touchAt(15, 15))));
    pump();
    EXPECT_EQ(target->codes(), (std::vector<int>{310, 312}));
}

// A widget starts out ignoring input, and having no target leaves it so. Clearing the flag by hand
// is enough to take touches even without a target, while setTarget(nullptr) sets the flag again.
TEST_F(UiEventTest, WidgetWithoutTargetTakesNoInput) {
    auto lone = GUIWidget::create();
    lone->setSize(20, 20);
    root->addChild(lone);
    EXPECT_FALSE(lone->onTouchBegan(touches(touchAt(5, 5))));
    EXPECT_FALSE(lone->onMouseMove(touchAt(5, 5)));
    lone->setIgnoreInput(false);
    EXPECT_TRUE(lone->onTouchBegan(touches(touchAt(5, 5))));
    widget->setTarget(nullptr, 0);
    EXPECT_TRUE(widget->hasFlags(GUIWidget::kFlagIgnoreInput));
}

// Entering and leaving each report 392, with value 1 or 0, followed by 339, although the leaving
// move itself returns false. The wheel needs both hover and the enabled flag before it reports 340
// with its amount.
TEST_F(UiEventTest, HoverMovesAndTheWheel) {
    EXPECT_FALSE(widget->onMouseWheel(touchAt(15, 15, 2.f)));  // not hovered
    EXPECT_TRUE(widget->onMouseMove(touchAt(15, 15)));
    EXPECT_TRUE(widget->isHovered());
    EXPECT_FALSE(widget->onMouseWheel(touchAt(15, 15, 2.f)));  // wheel not enabled
    widget->setWheelEnabled(true);
    EXPECT_TRUE(widget->onMouseWheel(touchAt(15, 15, 2.f)));
    EXPECT_FALSE(widget->onMouseMove(touchAt(50, 50)));
    EXPECT_FALSE(widget->isHovered());
    pump();
    ASSERT_EQ(target->codes(), (std::vector<int>{392, 339, 340, 392, 339}));
    EXPECT_EQ(target->received[0].point.value, 1.f);
    // Wheel points keep the window's y, counted from the other edge, so 15 arrives as kWinHeight -
    // 15; a press reports its y converted.
    EXPECT_EQ(target->received[2].point.y, static_cast<int>(kWinHeight - 15));  // as delivered
    EXPECT_EQ(target->received[2].point.value, 2.f);
    EXPECT_EQ(target->received[3].point.value, 0.f);
}

// The event already waits in the target's queue when its sender dies, so delivery has to notice
// that the sender is gone and drop the event instead of passing on a stale pointer.
TEST_F(UiEventTest, SenderDestroyedBeforeDeliveryDeliversNothing) {
    widget->onTouchBegan(touches(touchAt(15, 15)));
    widget->update(0.f);  // now queued on the target
    root->removeAllChildren();
    widget.reset();
    target->update(0.f);
    EXPECT_TRUE(target->received.empty());
}

TEST_F(UiEventTest, TargetDestroyedBeforeDeliveryDeliversNothing) {
    widget->onTouchBegan(touches(touchAt(15, 15)));
    target.reset();
    widget->update(0.f);  // the target link was cleared: nothing is queued anywhere
    EXPECT_EQ(widget->getTarget(), nullptr);
    // Losing the target by its destruction differs from setTarget(nullptr), which would set the
    // ignore-input flag.
    EXPECT_FALSE(widget->hasFlags(GUIWidget::kFlagIgnoreInput));  // flags are left alone
    EXPECT_EQ(widget->getDeferredActionCount(), 0u);

    // Queued on the target, then the target goes: its queue goes with it.
    auto second = make<RecordingWidget>();
    // The press from the first half is still held, so ending it here queues events for the new
    // target.
    widget->setTarget(second.get(), 0);
    widget->onTouchEnded(touches(touchAt(15, 15)));
    widget->update(0.f);
    EXPECT_GT(second->getDeferredActionCount(), 0u);
    second.reset();
    widget.reset();  // unlinks from nothing: ASan stays silent
}

TEST_F(UiEventTest, ManySendersLeaveTheirTargetInAnyOrderAndTheTargetClearsTheRest) {
    // Senders go in a mixed order (from the front, the back and the middle of the target's
    // back-list), some move to another target and back; when the target goes, exactly the senders
    // still naming it lose it. A stale link would write into a freed sender (ASan) or miss one.
    auto other = make<RecordingWidget>();
    // Each sender's index is also its event id.
    std::vector<std::shared_ptr<RecordingWidget>> senders;
    for (int i = 0; i < 60; ++i) {
        senders.push_back(make<RecordingWidget>());
        senders.back()->setTarget(target.get(), i);
    }
    for (int i : {0, 59, 30, 1, 58, 31, 2, 29, 57})
        senders[static_cast<std::size_t>(i)].reset();
    // Senders 10 to 19 move to the other target and 10 to 14 come back, so 15 to 19 are left
    // naming it. Sender 12, destroyed next, is one that has left and rejoined the first target's
    // list.
    for (int i = 10; i < 20; ++i) senders[static_cast<std::size_t>(i)]->setTarget(other.get(), i);
    for (int i = 10; i < 15; ++i) senders[static_cast<std::size_t>(i)]->setTarget(target.get(), i);
    for (int i : {40, 12, 3, 50}) senders[static_cast<std::size_t>(i)].reset();
    target.reset();
    widget.reset();
    for (int i = 0; i < 60; ++i) {
        const auto& sender = senders[static_cast<std::size_t>(i)];
        if (!sender) continue;
        EXPECT_EQ(sender->getTarget(), i >= 15 && i < 20 ? other.get() : nullptr) << i;
    }
    // The other target still reaches the senders that name it, and they it.
    other.reset();
    for (int i = 15; i < 20; ++i) EXPECT_EQ(senders[static_cast<std::size_t>(i)]->getTarget(), nullptr) << i;
    senders.clear();
}

// Sender and target are one widget, so its events pass through its queue twice: the first update
// puts them back for delivery and the second delivers them. The two updates before the clear flush
// the size event in the same way.
TEST_F(UiEventTest, SelfTargetFromTheConstructorReceivesItsOwnClick) {
    auto button = make<SelfTargetWidget>();
    button->setSize(10, 10);
    root->addChild(button);
    button->update(0.f);
    button->update(0.f);
    button->received.clear();
    button->onTouchBegan(touches(touchAt(5, 5)));
    button->onTouchEnded(touches(touchAt(5, 5)));
    button->update(0.f);
    button->update(0.f);
    EXPECT_EQ(button->codes(), (std::vector<int>{308, 310, 312}));
    EXPECT_EQ(button->received[1].sender, button.get());
}

// The effect is posted by the sender alone: the target is not updated here and the bus is not
// flushed before the count is read.
TEST_F(UiEventTest, EffectGoesOutOnTheBusWithSoundOff) {
    qm::test::BusRecorder bus({393});
    MusicPlayer::getInstance()->setEffectsVolume(0.f);
    widget->setEventSound(310, "click");
    widget->setEventEffect(310, "sparkle");
    widget->onTouchBegan(touches(touchAt(15, 15)));
    widget->onTouchEnded(touches(touchAt(15, 15)));
    widget->update(0.f);
    // The reset comes before the assertions because a failing ASSERT leaves the test at once, and
    // the player is shared with the tests that follow.
    MusicPlayer::getInstance()->reset();
    ASSERT_EQ(bus.count(393), 1u);
    const EventParams p = bus.of(393)[0];
    // any_cast throws when the stored type differs from the one asked for, so these lines also pin
    // the parameter types, such as float for the scale and int for x and y.
    EXPECT_EQ(boost::any_cast<std::string>(p.at("state")), "play");
    EXPECT_EQ(boost::any_cast<std::string>(p.at("name")), "sparkle");
    EXPECT_FALSE(boost::any_cast<bool>(p.at("loop")));
    EXPECT_EQ(boost::any_cast<int>(p.at("x")), 20);  // centre (10, 10) + (10, 10)
    EXPECT_EQ(boost::any_cast<int>(p.at("y")), 20);
    EXPECT_EQ(boost::any_cast<float>(p.at("scale")), scaleToScreen(2.f));
    EXPECT_EQ(p.size(), 6u);
}

// Called without a sender, the static form queues directly on the target, so one target update is
// enough. A null sender is delivered as null, unlike a destroyed sender, whose event is dropped.
TEST_F(UiEventTest, NotifyTargetWithoutSenderDeliversNull) {
    GUIWidget::notifyTarget(target.get(), nullptr, -151, 323, UiEventPoint{});
    target->update(0.f);
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].sender, nullptr);
    EXPECT_EQ(target->received[0].eventId, -151);
}

// Hiding drops both the press and the selection, and showing the widget again restores neither.
// Turning interactivity off drops the press and then refuses new touches and selection.
TEST_F(UiEventTest, HidingAndInteractivityCancelThePress) {
    widget->setSelected(true);
    widget->onTouchBegan(touches(touchAt(15, 15)));
    widget->setVisible(false);
    EXPECT_FALSE(widget->isPressed());
    EXPECT_FALSE(widget->isSelected());
    widget->setVisible(true);
    widget->onTouchBegan(touches(touchAt(15, 15)));
    widget->setInteractive(false);
    EXPECT_FALSE(widget->isPressed());
    EXPECT_FALSE(widget->onTouchBegan(touches(touchAt(15, 15))));
    widget->setSelected(true);  // not interactive: nothing
    EXPECT_FALSE(widget->isSelected());
}

}  // namespace
