/*
 * Exercises the frame as a container and as an input router. A frame keeps two child lists that
 * must agree in membership: its own, sorted by order, and the engine's, sorted by z. The first
 * tests check how adding, removing, raising, searching and destroying affect them and the
 * children's links back to the frame. The routing tests then send touches, mouse moves and wheel
 * events into a frame, which picks a child, remembers it as active for the rest of the touch, and
 * lets a recording target show who sent what.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gui/tests/GuiTestSupport.h"

using cocos2d::CCPoint;
using cocos2d::CCRect;
using qm::test::GuiTest;
using qm::test::RecordingWidget;
using qm::test::touchAt;
using qm::test::touches;

namespace {

// The name is what tests compare when they check a list's order, so it should be unique within a
// frame unless a search for duplicates is the point.
std::shared_ptr<GUIWidget> named(const std::string& name, int width = 10, int height = 10) {
    auto w = GUIWidget::create();
    w->setSize(width, height);
    w->setName(name);
    return w;
}

// Reads the frame's own list, which follows order; the engine's list follows z and may differ.
std::vector<std::string> names(const GUIFrame& frame) {
    std::vector<std::string> out;
    for (const auto& c : frame.getChildren()) out.push_back(c->getName());
    return out;
}

TEST_F(GuiTest, ChildListIsKeptByDescendingOrder) {
    auto frame = GUIFrame::create();
    // The arguments after the widget are z, then order. All z values are equal here, so the
    // resulting sequence comes from order alone.
    frame->addChild(named("1"), 0.f, 1)->addChild(named("3"), 0.f, 3)->addChild(named("2"), 0.f, 2);
    frame->addChild(named("2b"), 0.f, 2);  // equal orders: later after earlier
    EXPECT_EQ(names(*frame), (std::vector<std::string>{"3", "2", "2b", "1"}));
    auto first = named("first");
    frame->addChild(first, 0.f, -1);
    EXPECT_EQ(names(*frame).front(), "first");
    // The -1 is a request for first place and is not kept: the child stands before one of order 3,
    // yet its stored order is 0.
    EXPECT_EQ(first->getOrder(), 0);
    EXPECT_EQ(frame->getChildAt(0), first);
    EXPECT_EQ(frame->getChildAt(5), nullptr);
    EXPECT_EQ(frame->getChildAt(-1), nullptr);
    // Five children and the frame itself.
    EXPECT_EQ(frame->countWidgets(), 6);
    for (const auto& c : frame->getChildren()) EXPECT_EQ(c->getParentFrame(), frame.get());
    EXPECT_EQ(frame->cocos2d::CCNode::getChildren().size(), 5u);
}

TEST_F(GuiTest, ChildListFollowsTheOrderRuleThroughOrderChangesAndRemovals) {
    // The rule: a child goes before the first child of a lower order; -1 puts it first with order 0.
    struct Step {
        char action;  // 'a' add, 's' set an existing child's order, 'r' remove
        const char* name;
        int order;
    };
    // The sequence mixes order changes with insertions because an order change leaves the child
    // where it is. After b is set to -5 the list is d, c, a, b, e; adding f with order 0 then puts
    // it before b, the first child of a lower order, not at the end.
    const Step steps[] = {{'a', "a", 0}, {'a', "b", 0}, {'a', "c", 2}, {'a', "d", -1}, {'a', "e", 0},
                          {'s', "b", -5}, {'a', "f", 0}, {'a', "g", -1}, {'r', "b", 0}, {'a', "h", 0},
                          {'s', "a", 7}, {'a', "i", 3}, {'r', "d", 0}, {'r', "g", 0}, {'a', "j", 1},
                          {'a', "k", 0}, {'s', "k", -2}, {'a', "l", -1}, {'a', "m", 0}};
    auto frame = GUIFrame::create();
    // A plain reimplementation of the rule: pairs of name and order in list position, compared
    // with the frame after each step.
    std::vector<std::pair<std::string, int>> model;
    std::map<std::string, std::shared_ptr<GUIWidget>> widgets;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(1, step.action) + step.name);
        const std::string name = step.name;
        if (step.action == 'a') {
            widgets[name] = named(name);
            frame->addChild(widgets[name], 0.f, step.order);
            if (step.order < 0) {
                model.insert(model.begin(), {name, 0});
            } else {
                // Finding no lower order gives the end, so the child is appended. A later case: i
                // with order 3 goes to the very front, since the leading g was stored with order
                // 0.
                auto it = std::find_if(model.begin(), model.end(), [&](const auto& c) { return c.second < step.order; });
                model.insert(it, {name, step.order});
            }
        } else if (step.action == 's') {
            // Changes the number without moving the child; the model does the same. The new order
            // counts only when later children look for their place.
            widgets[name]->setOrder(step.order);
            for (auto& c : model)
                if (c.first == name) c.second = step.order;
        } else {
            frame->removeChild(widgets[name], true);
            model.erase(std::find_if(model.begin(), model.end(), [&](const auto& c) { return c.first == name; }));
        }
        std::vector<std::string> expected;
        for (const auto& c : model) expected.push_back(c.first);
        EXPECT_EQ(names(*frame), expected);
    }
    // Emptied, the frame starts afresh.
    frame->removeAllChildren(true);
    // Leftover bookkeeping from the removed children would misplace these three: 4, then 0 behind
    // it, then 9 in front.
    frame->addChild(named("x"), 0.f, 4)->addChild(named("y"), 0.f, 0)->addChild(named("z"), 0.f, 9);
    EXPECT_EQ(names(*frame), (std::vector<std::string>{"z", "x", "y"}));
}

TEST_F(GuiTest, AWidgetHeldByAFrameIsNotAddedToAnother) {
    auto a = GUIFrame::create();
    auto b = GUIFrame::create();
    auto w = named("w");
    a->addChild(w);
    // Refused, because the widget still has a parent frame. Neither of the second frame's lists
    // may change, and the first keeps its child; it has to be removed there before it can move.
    b->addChild(w);
    EXPECT_EQ(b->getChildCount(), 0);
    EXPECT_TRUE(b->cocos2d::CCNode::getChildren().empty());
    EXPECT_EQ(w->getParentFrame(), a.get());
    a->removeChild(w, true);
    EXPECT_EQ(w->getParentFrame(), nullptr);
    EXPECT_EQ(w->getParent(), nullptr);
    b->addChild(w);
    EXPECT_EQ(w->getParentFrame(), b.get());
    // The engine form of removal keeps the list in step.
    std::shared_ptr<cocos2d::CCNode> node = b;
    // Called through the engine's base type, so the removal must reach the frame's override;
    // otherwise its own list would keep a child the engine has dropped.
    node->removeChild(w);
    EXPECT_EQ(b->getChildCount(), 0);
    EXPECT_EQ(w->getParentFrame(), nullptr);
}

TEST_F(GuiTest, RemovingManyChildrenAtOnceKeepsTheRestAndTheEngineListInStep) {
    // A vertical stack of ten, a child of another frame and a stranger: the listed children of
    // this frame leave it, the others stay in their order, in both lists, and are laid out again.
    auto frame = GUIFrame::createAutoSized();
    frame->setLayout(GUIFrame::kLayoutVertical, 0);
    std::vector<std::shared_ptr<GUIWidget>> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(named("r" + std::to_string(i), 10, 10));
        // The z values cycle through 0, 1, 2 while order stays 0, so the frame's list and the
        // engine's list hold the same rows in different sequences.
        frame->addChild(rows.back(), static_cast<float>(i % 3), 0);
    }
    auto other = GUIFrame::create();
    auto elsewhere = named("elsewhere");
    other->addChild(elsewhere);
    auto stranger = named("stranger");
    ASSERT_EQ(frame->getHeight(), 100);
    // One of the rows about to be removed is made active, to check that removal also ends its
    // touch route.
    frame->setActiveChild(rows[4]);

    // The argument mixes valid rows with a duplicate, a null, another frame's child and a widget
    // without a parent. Four distinct rows leave; the other entries are passed over.
    frame->removeChildren({rows[9], rows[0], rows[4], rows[4], nullptr, elsewhere, stranger, rows[7]});
    EXPECT_EQ(names(*frame), (std::vector<std::string>{"r1", "r2", "r3", "r5", "r6", "r8"}));
    std::vector<std::string> engine;
    // Before the removal the engine holds r0, r3, r6, r9, then r1, r4, r7, then r2, r5, r8. Taking
    // out 0, 4, 7 and 9 leaves the sequence expected below.
    for (const auto& node : frame->cocos2d::CCNode::getChildren())
        engine.push_back(std::dynamic_pointer_cast<GUIWidget>(node)->getName());
    // The engine list is by z (0, 1, 2; in insertion order within one z).
    EXPECT_EQ(engine, (std::vector<std::string>{"r3", "r6", "r1", "r2", "r5", "r8"}));
    for (int i : {0, 4, 7, 9}) {
        EXPECT_EQ(rows[static_cast<std::size_t>(i)]->getParentFrame(), nullptr) << i;
        EXPECT_EQ(rows[static_cast<std::size_t>(i)]->getParent(), nullptr) << i;
    }
    EXPECT_EQ(elsewhere->getParentFrame(), other.get());
    EXPECT_EQ(other->getChildCount(), 1);
    EXPECT_EQ(frame->getActiveChild(), nullptr) << "the active child left: no dangling route";
    // Six rows of 10 pixels remain out of ten; adding one back makes it 70.
    EXPECT_EQ(frame->getHeight(), 60) << "laid out again";
    // A removed child may be added again, here or elsewhere.
    frame->addChild(rows[0]);
    other->addChild(rows[4]);
    EXPECT_EQ(rows[0]->getParentFrame(), frame.get());
    EXPECT_EQ(rows[4]->getParentFrame(), other.get());
    EXPECT_EQ(frame->getHeight(), 70);
}

TEST_F(GuiTest, DestroyedFrameClearsItsChildrensLinks) {
    auto w = named("w");
    {
        auto frame = GUIFrame::create();
        frame->addChild(w);
    }
    // The widget outlives the frame, and its parent links are plain pointers. The frame must clear
    // them as it is destroyed, or they would dangle.
    EXPECT_EQ(w->getParentFrame(), nullptr);
    EXPECT_EQ(w->getParent(), nullptr);
}

TEST_F(GuiTest, BringToFrontRaisesAboveTheTopAndRenumbersAlwaysOnTop) {
    auto frame = GUIFrame::create();
    auto raised = named("raised");
    auto top = named("top");
    auto onTop1 = named("onTop1");
    auto onTop2 = named("onTop2");
    auto closedOnTop = named("closedOnTop");
    for (const auto& w : {onTop1, onTop2, closedOnTop}) w->setAlwaysOnTop(true);
    // Closed before the raise, to show that a closed widget is left out of the renumbering even
    // though it is marked always on top.
    closedOnTop->close();
    frame->addChild(raised, 0.f)->addChild(top, 5.f)->addChild(onTop1, 3.f)->addChild(onTop2, 4.f);
    frame->addChild(closedOnTop, 1.f);
    frame->bringToFront(raised);
    // The highest z was 5, so the raised widget gets 6. The open always-on-top widgets then move
    // above it in their former sequence: 3 becomes 7 and 4 becomes 8.
    EXPECT_EQ(raised->getZOrder(), 6.f);
    EXPECT_EQ(onTop1->getZOrder(), 7.f);
    EXPECT_EQ(onTop2->getZOrder(), 8.f);
    EXPECT_EQ(closedOnTop->getZOrder(), 1.f);
    EXPECT_EQ(frame->getTopChild(), onTop2);
    frame->bringToFront(onTop2);  // already the top: nothing
    EXPECT_EQ(onTop2->getZOrder(), 8.f);
    onTop2->setHidden(true);
    // A hidden child can't be the top one, so the next highest, at 7, is returned.
    EXPECT_EQ(frame->getTopChild(), onTop1);
}

TEST_F(GuiTest, SelectionAndTagSearch) {
    auto frame = GUIFrame::create();
    auto a = named("a");
    auto b = named("b");
    b->setTag(4);
    frame->addChild(a)->addChild(b);
    // Returns the child's index in the list.
    EXPECT_EQ(frame->selectChild(b), 1);
    EXPECT_EQ(frame->getSelectedChild(), b);
    EXPECT_EQ(frame->findChildByTag(4), b);
    EXPECT_EQ(frame->findChildByTag(9), nullptr);
    // A widget that is not a child gives -1 and also clears the previous selection.
    EXPECT_EQ(frame->selectChild(named("stranger")), -1);
    EXPECT_EQ(frame->getSelectedChild(), nullptr);
}

TEST_F(GuiTest, SearchesAreDepthFirstAndRespectVisibility) {
    auto frame = GUIFrame::create();
    auto inner = GUIFrame::create();
    inner->setName("inner");
    auto deep = named("x");
    deep->setGroup("g");
    inner->addChild(deep);
    auto shallow = named("x");
    frame->addChild(inner)->addChild(shallow);
    // Both widgets are named x. The inner frame was added first and is searched to its depth
    // before the next sibling, so the nested one wins; without recursion the direct child is
    // found.
    EXPECT_EQ(frame->findChildByName("x", true, false), deep);
    EXPECT_EQ(frame->findChildByName("x", false, false), shallow);
    EXPECT_EQ(frame->findChildByGroup("g", true, false), deep);
    EXPECT_EQ(frame->findChildByNameOrGroup("inner", true, false), inner);
    EXPECT_EQ(frame->findChildByName("", true, false), nullptr);
    frame->addFlags(GUIWidget::kFlagSearchFromLast);
    // With the flag set the children are tried from the last one, so the direct child now comes
    // before the inner frame's content.
    EXPECT_EQ(frame->findChildByName("x", true, false), shallow);
    frame->clearFlags(GUIWidget::kFlagSearchFromLast);
    inner->setHidden(true);
    // The last argument limits the search to visible widgets: a hidden frame is skipped together
    // with all it holds.
    EXPECT_EQ(frame->findChildByName("x", true, true), shallow);
    frame->setHidden(true);
    // The rule includes the frame being searched: once hidden, it finds nothing. Without the limit
    // the nested widget is found as before.
    EXPECT_EQ(frame->findChildByName("x", true, true), nullptr);
    EXPECT_EQ(frame->findChildByName("x", true, false), deep);
}

TEST_F(GuiTest, LocalRectCoversTheChildren) {
    auto frame = GUIFrame::create(10, 10);
    const CCRect own = frame->getLocalRect(false);
    EXPECT_TRUE(own.equals(CCRect(0, 0, 10, 10)));
    auto child = named("c", 4, 4);
    frame->addChild(child);
    child->setPosition(-5, 2, 0x24);
    // The union of the frame's own rectangle and the child's: x runs from -5 to 10, giving width
    // 15, and y stays 0 to 10 because the child spans 2 to 6.
    EXPECT_TRUE(frame->getLocalRect(false).equals(CCRect(-5, 0, 15, 10)));
    child->setVisible(false);
    // With true, invisible children are left out, and the frame's own rectangle remains.
    EXPECT_TRUE(frame->getLocalRect(true).equals(CCRect(0, 0, 10, 10)));
}

TEST_F(GuiTest, OpacityAndColourReachTheWholeSubtree) {
    auto frame = GUIFrame::create();
    auto inner = GUIFrame::create();
    auto leaf = named("leaf");
    inner->addChild(leaf);
    frame->addChild(inner);
    // Set on the outermost frame and read two levels down, so the inner frame has to pass the
    // values on.
    frame->setOpacity(100);
    frame->setColor(1, 2, 3);
    EXPECT_EQ(leaf->getOpacity(), 100);
    EXPECT_EQ(leaf->getColor().b, 3);
}

// ---- input routing -----------------------------------------------------------------------------

class RoutingTest : public GuiTest {
protected:
    // The frame covers 20 to 80 on both axes in world coordinates. Touch points in these tests are
    // world points, while child positions are relative to the frame.
    void SetUp() override {
        GuiTest::SetUp();
        target = make<RecordingWidget>();
        frame = GUIFrame::create(60, 60);
        frame->setPosition(20, 20, 0x24);
        root->addChild(frame);
    }
    // The z value doubles as the event id sent to the target, so a received event names the child
    // it came from. Whole z values that differ between children are needed for that.
    std::shared_ptr<RecordingWidget> child(int x, int y, int w, int h, float z) {
        auto c = make<RecordingWidget>();
        c->setSize(w, h);
        c->setTarget(target.get(), static_cast<int>(z));
        frame->addChild(c, z);
        c->setPosition(x, y, 0x24);
        return c;
    }
    // The target is updated last, after the widgets that send to it, so one call is enough to
    // collect what they queued.
    void pumpAll() {
        for (const auto& c : frame->getChildren()) c->update(0.f);
        frame->update(0.f);
        target->update(0.f);
    }
    // Delivers what the set-up queued (size events) and forgets it.
    void settle() {
        pumpAll();
        // Without this the exact code lists expected by the tests would start with events from
        // building the scene.
        target->received.clear();
    }

    std::shared_ptr<RecordingWidget> target;
    std::shared_ptr<GUIFrame> frame;
};

TEST_F(RoutingTest, TheTopmostChildTakesTheTouchAndKeepsTheRest) {
    auto low = child(0, 0, 30, 30, 1.f);
    auto high = child(10, 10, 30, 30, 2.f);
    settle();
    // The first child covers 20 to 50 and the second 30 to 60, so the point is in both and the
    // higher z decides.
    EXPECT_TRUE(frame->onTouchBegan(touches(touchAt(35, 35))));  // inside both
    EXPECT_EQ(frame->getActiveChild(), high);
    EXPECT_FALSE(low->isPressed());
    // The move and the end go to the active child. Its route is dropped when the touch ends.
    frame->onTouchMoved(touches(touchAt(36, 35)));
    frame->onTouchEnded(touches(touchAt(36, 35)));
    EXPECT_EQ(frame->getActiveChild(), nullptr);
    pumpAll();
    ASSERT_EQ(target->codes(), (std::vector<int>{308, 309, 310, 312}));
    // All four codes come from the upper child; the lower one takes no part in the touch.
    for (const auto& r : target->received) EXPECT_EQ(r.sender, high.get());
}

TEST_F(RoutingTest, DraggableFrameTakesOverADragItsChildDeclines) {
    auto c = child(0, 0, 30, 30, 1.f);
    frame->setDraggable(true);
    frame->setTarget(target.get(), 99);
    settle();
    EXPECT_TRUE(frame->onTouchBegan(touches(touchAt(25, 25))));
    EXPECT_EQ(frame->getActiveChild(), c);
    // The child is active but doesn't take the drag, so the frame does. The child loses its press
    // and its route, and the frame moves with the finger: 10 to the right, from 20 to 30.
    EXPECT_TRUE(frame->onTouchMoved(touches(touchAt(35, 25))));
    EXPECT_EQ(frame->getActiveChild(), nullptr);
    EXPECT_EQ(frame->getX(), 30);
    EXPECT_FALSE(c->isPressed());
    frame->onTouchEnded(touches(touchAt(35, 25)));
    pumpAll();
    std::vector<int> childCodes, frameCodes;
    // Both send to the same target; the event id separates them, 99 for the frame and 1 for the
    // child.
    for (const auto& r : target->received) (r.eventId == 99 ? frameCodes : childCodes).push_back(r.code);
    EXPECT_EQ(childCodes, (std::vector<int>{308, 309}));  // no touch end for the child
    EXPECT_EQ(frameCodes, (std::vector<int>{308, 311, 312}));
}

TEST_F(RoutingTest, ClipXKeepsTouchesLeftOfTheFrameFromChildren) {
    auto c = child(-15, 0, 30, 30, 1.f);  // sticks out 15 to the left
    const CCPoint outside(10, 25);        // world: left of the frame, inside the child
    // Without clipping the frame's hit area includes children that stick out: the child spans 5 to
    // 35, so x = 10 hits although the frame begins at 20.
    EXPECT_TRUE(frame->hitTest(outside));
    frame->setClipping(true, false);
    // Clipping in x cuts the hit area at the frame's edge. The same child is still reachable at x
    // = 25, where it lies within the frame.
    EXPECT_FALSE(frame->hitTest(outside));
    EXPECT_FALSE(frame->onTouchBegan(touches(touchAt(10, 25))));
    EXPECT_FALSE(c->isPressed());
    EXPECT_TRUE(frame->onTouchBegan(touches(touchAt(25, 25))));
    EXPECT_TRUE(c->isPressed());
}

TEST_F(RoutingTest, MouseMovesHoverOneChildAndWheelGoesByListOrder) {
    auto low = child(0, 0, 30, 30, 1.f);
    auto high = child(10, 10, 30, 30, 2.f);
    EXPECT_TRUE(frame->onMouseMove(touchAt(25, 25)));  // only low
    EXPECT_TRUE(low->isHovered());
    EXPECT_TRUE(frame->isHovered());
    // The frame keeps one hovered child, so moving onto the upper one must also clear the lower
    // one's hover.
    EXPECT_TRUE(frame->onMouseMove(touchAt(35, 35)));  // both: high wins, low is unhovered
    EXPECT_TRUE(high->isHovered());
    EXPECT_FALSE(low->isHovered());
    low->setWheelEnabled(true);
    high->setWheelEnabled(true);
    EXPECT_TRUE(frame->onMouseWheel(touchAt(35, 35, 1.f)));
    // Outside the frame, which ends at 80: the move is not taken, and the hover is cleared from
    // the child and the frame alike.
    EXPECT_FALSE(frame->onMouseMove(touchAt(100, 100)));
    EXPECT_FALSE(high->isHovered());
    EXPECT_FALSE(frame->isHovered());
    pumpAll();
    int wheelFrom = 0;
    for (const auto& r : target->received)
        if (r.code == 340) wheelFrom = r.eventId;
    EXPECT_EQ(wheelFrom, 2);
}

TEST_F(RoutingTest, ClosedOrHiddenFramesRouteNothing) {
    auto c = child(0, 0, 30, 30, 1.f);
    frame->close();
    EXPECT_FALSE(frame->onTouchBegan(touches(touchAt(25, 25))));
    frame->open();
    frame->setHidden(true);
    EXPECT_FALSE(frame->onTouchBegan(touches(touchAt(25, 25))));
    frame->setHidden(false);
    // The earlier refusals left no lasting state: opened and shown again, the frame routes the
    // same touch to its child.
    EXPECT_TRUE(frame->onTouchBegan(touches(touchAt(25, 25))));
    // The child is removed in the middle of a touch. The frame must forget it and the child must
    // lose its press, since no touch end will reach it any more.
    frame->removeChild(c, true);  // the active child goes: no dangling route
    EXPECT_EQ(frame->getActiveChild(), nullptr);
    EXPECT_FALSE(c->isPressed());
}

}  // namespace
