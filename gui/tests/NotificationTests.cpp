/*
 * Exercises a stack of notifications that shows only its newest items, together with the clock
 * that closes each item. The stack's mode and its maximum decide which items are visible, and an
 * item's clock runs only while it is shown. A clock that passes its lifetime, or a click on the
 * close button, closes the item; the item leaves the stack and an older one may return to view.
 * Time passes only through update calls made by the tests, mostly in steps of 0.25, which add up
 * without rounding. The last tests check positions and drawn pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gui/GUILazySprite.h"
#include "gui/NotificationFrames.h"
#include "gui/tests/GuiTestSupport.h"
#include "gui/tests/ToolkitTestContext.h"

using Gui::Notification::ItemsFrame;
using qm::test::rgb;
using qm::test::SolidWidget;
using qm::test::ToolkitTest;
using Item = Gui::Notification::Item::Frame;
using Gui::Notification::Item::Lifetime;

namespace {

/// A notification kind with a key, as the request kinds have.
class KeyedItem : public Item {
public:
    KeyedItem(int key, Lifetime lifetime) : Item(lifetime, ""), m_key(key) {}
    // The key is private, so this is the one way for findItem to tell two items of the same kind
    // apart.
    int getKey() const { return m_key; }

private:
    int m_key;
};

class NotificationTest : public ToolkitTest {
protected:
    // A new stack hides its items whatever maxVisible says; tests that want them on screen call
    // showRecent first.
    std::shared_ptr<ItemsFrame> makeStack(int maxVisible) {
        auto stack = std::make_shared<ItemsFrame>(maxVisible);
        stack->init();
        return stack;
    }
    // The lifetime pairs a flag with a number of seconds. With the flag true the item closes after
    // that time; with false the seconds have no effect.
    static std::shared_ptr<KeyedItem> makeItem(int key = 0, Lifetime lifetime = {true, 15.f}) {
        return make<KeyedItem>(key, lifetime);
    }
};

TEST_F(NotificationTest, StackShowsTheNewestAndHiddenItemsLoseTheirClock) {
    auto stack = makeStack(5);
    stack->showRecent();
    std::vector<std::shared_ptr<KeyedItem>> items;
    for (int i = 0; i < 6; ++i) {
        items.push_back(makeItem(i));
        stack->addItem(items.back());
    }
    // Six items are in a stack of five, so the first is already hidden and its clock does not
    // move. Items 1 to 5 now stand at 1 second.
    for (const auto& item : items) item->update(1.f);
    // The seventh pushes the oldest shown one out; the ones that stay shown keep their time.
    items.push_back(makeItem(6));
    stack->addItem(items.back());
    for (int i = 0; i < 7; ++i) {
        // Of seven items the newest five are shown, numbers 2 to 6.
        const bool shown = i >= 2;
        EXPECT_EQ(items[i]->isVisible(), shown) << i;
        EXPECT_EQ(items[i]->isClockRunning(), shown) << i;
    }
    EXPECT_EQ(items[0]->getElapsed(), 0.f);
    // Item 1 had run for a second before it was pushed out. Hiding threw that time away, and it
    // will start from 0 when it is shown again.
    EXPECT_EQ(items[1]->getElapsed(), 0.f);
    EXPECT_EQ(items[2]->getElapsed(), 1.f);
    EXPECT_EQ(items[6]->getElapsed(), 0.f);

    // Closing a shown item frees a place: six remain, the newest five are 1 to 5, so item 1
    // returns and item 0 stays hidden. The closed item still answers getList with its former
    // stack.
    items[6]->close();
    EXPECT_EQ(stack->getChildCount(), 6);
    EXPECT_EQ(items[6]->getList(), stack);
    EXPECT_TRUE(items[1]->isVisible());
    EXPECT_TRUE(items[1]->isClockRunning());
    EXPECT_EQ(items[1]->getElapsed(), 0.f);
    EXPECT_FALSE(items[0]->isVisible());
}

TEST_F(NotificationTest, ItemClosesStrictlyAfterItsLifetimeWhileShown) {
    auto stack = makeStack(5);
    auto limited = makeItem(1, {true, Item::defaultLifetime()});
    auto endless = makeItem(2, {false, 15.f});
    stack->addItem(limited);
    stack->addItem(endless);
    // Hidden (mode 1 after construction): the clock stands still.
    for (int i = 0; i < 100; ++i) limited->update(0.25f);
    EXPECT_TRUE(limited->isOpen());
    EXPECT_EQ(limited->getElapsed(), 0.f);

    stack->showRecent();
    // 60 steps of 0.25 give exactly 15, and the item is still open at that point. Only the next
    // step, to 15.25, closes it. A step size that is not an exact binary fraction could miss the
    // boundary.
    for (int i = 0; i < 60; ++i) {
        limited->update(0.25f);
        endless->update(0.25f);
    }
    EXPECT_EQ(limited->getElapsed(), 15.f);
    EXPECT_TRUE(limited->isOpen());
    limited->update(0.25f);
    EXPECT_FALSE(limited->isOpen());
    EXPECT_EQ(stack->getChildCount(), 1);
    // Brings the endless item to 160 steps, or 40 seconds on screen, far beyond the 15 in its
    // lifetime.
    for (int i = 0; i < 100; ++i) endless->update(0.25f);
    EXPECT_TRUE(endless->isOpen());
}

TEST_F(NotificationTest, HideAllThenShowRecentRestartsEveryShownClock) {
    auto stack = makeStack(2);
    auto a = makeItem(1), b = makeItem(2);
    stack->addItem(a);
    stack->addItem(b);
    stack->showRecent();
    a->update(3.f);
    b->update(3.f);
    stack->hideAll();
    EXPECT_FALSE(a->isVisible());
    // An update while hidden must not move the clock, which hideAll has put back to 0.
    b->update(3.f);
    EXPECT_EQ(b->getElapsed(), 0.f);
    stack->showRecent();
    EXPECT_TRUE(a->isClockRunning());
    EXPECT_EQ(a->getElapsed(), 0.f);
    EXPECT_EQ(b->getElapsed(), 0.f);
    // An item added while everything is hidden stays hidden.
    stack->hideAll();
    auto c = makeItem(3);
    stack->addItem(c);
    EXPECT_FALSE(c->isVisible());
}

TEST_F(NotificationTest, IconFrameIsBuiltOnlyForAnIconAndSizedOnceItsImageArrives) {
    auto plain = make<Item>(Lifetime{}, "");
    // The child order is fixed: the content first, then the close button. An icon adds a third
    // child.
    ASSERT_EQ(plain->getChildCount(), 2);
    EXPECT_EQ(plain->getChildAt(0), plain->getContent());
    EXPECT_EQ(plain->getChildAt(1), plain->getCloseButton());
    EXPECT_EQ(plain->getIcon(), nullptr);

    // An atlas image arrives at once: shown 70 design units wide.
    auto withIcon = make<Item>(Lifetime{}, "test_white.png");
    ASSERT_EQ(withIcon->getChildCount(), 3);
    // The test image is 8 wide, so dividing the scaled 70 by 8 gives the factor that brings it to
    // the wanted width.
    EXPECT_FLOAT_EQ(withIcon->getIcon()->getScale(), scaleToScreen(70.f) / 8.f);
    // Later image changes do not rescale it.
    withIcon->getIcon()->setImage("test_half.png", false);
    EXPECT_FLOAT_EQ(withIcon->getIcon()->getScale(), scaleToScreen(70.f) / 8.f);

    // An icon still being read (the stand-in records the read): a report of width 0 gives the
    // scale S(2).
    auto pending = make<Item>(Lifetime{}, "static/data/gui/icons/notification/unknown.png");
    ASSERT_FALSE(services->pictureReads.empty());
    EXPECT_EQ(services->pictureReads.back(), "static/data/gui/icons/notification/unknown.png");
    pending->getIcon()->dispatch(GUISprite::kImageChangedEvent, EventParams{{"success", false}});
    EXPECT_FLOAT_EQ(pending->getIcon()->getScale(), scaleToScreen(2.f));
}

TEST_F(NotificationTest, CloseButtonRunsTheActionOnceClosesAndLeavesTheStack) {
    auto stack = makeStack(5);
    stack->showRecent();
    auto item = makeItem(1);
    int runs = 0;
    item->setOnCloseAction([&runs] { ++runs; });
    stack->addItem(item);
    // A click from another widget is ignored.
    auto other = make<GUIWidget>();
    // Same event id and code as a real click, but from a foreign sender: the item compares the
    // sender with its own close button before it acts.
    GUIWidget::notifyTarget(item.get(), other, 0, GUIWidget::kUiClicked, UiEventPoint{});
    updateAll({item.get()});
    EXPECT_TRUE(item->isOpen());
    item->getCloseButton()->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    // The button comes before the item in the list, so that a click posted to the button can reach
    // the item within the same pass.
    updateAll({item->getCloseButton().get(), item.get()});
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(item->isOpen());
    EXPECT_EQ(stack->getChildCount(), 0);
    // Without its stack the item closes quietly; removal alone does not close.
    auto orphan = makeItem(2);
    {
        auto gone = makeStack(1);
        gone->addItem(orphan);
        // Taking an item off the stack leaves it open, whereas closing an item takes it off the
        // stack. It is then added again, so that it is still listed when the block ends and the
        // local owner of the stack goes away.
        gone->removeItem(orphan);
        EXPECT_TRUE(orphan->isOpen());
        gone->addItem(orphan);
    }
    EXPECT_TRUE(orphan->close());
}

TEST_F(NotificationTest, FinderReturnsTheOldestMatchOfTheKind) {
    auto stack = makeStack(5);
    // An item of the base kind goes in first. The search without a key has to pass over it and
    // return the oldest KeyedItem, which is the one with key 8. No item is shown here, so the
    // search does not depend on visibility.
    stack->addItem(make<Item>(Lifetime{}, ""));
    auto first = makeItem(7), second = makeItem(7), other = makeItem(8);
    stack->addItem(other);
    stack->addItem(first);
    stack->addItem(second);
    EXPECT_EQ(stack->findItem<KeyedItem>(7), first);
    EXPECT_EQ(stack->findItem<KeyedItem>(8), other);
    EXPECT_EQ(stack->findItem<KeyedItem>(9), nullptr);
    EXPECT_EQ(stack->findItem<KeyedItem>(), other);
}

TEST_F(NotificationTest, AnAppendLeavesWhatTheWholePassAndLayoutMake) {
    // An append changes only the new item and the one it pushes out, and lays out the shown ones
    // alone: the visibility pass over the whole list and a layout after it change nothing.
    for (const int maxVisible : {0, 1, 3}) {
        for (const bool recent : {true, false}) {
            SCOPED_TRACE(std::to_string(maxVisible) + (recent ? " recent" : " hidden"));
            auto stack = makeStack(maxVisible);
            stack->setSize(200, 400);
            if (recent) stack->showRecent();
            std::vector<std::shared_ptr<KeyedItem>> items;
            // Captures per item what an append may touch: visibility, clock state and position.
            // Comparing whole snapshots also catches a change to an old item that should have been
            // left alone.
            const auto state = [&items] {
                std::vector<std::tuple<bool, bool, float, float>> out;
                for (const auto& item : items)
                    out.emplace_back(item->isVisible(), item->isClockRunning(), item->getPosition().x,
                                     item->getPosition().y);
                return out;
            };
            for (int i = 0; i < 12; ++i) {
                items.push_back(makeItem(i));
                // Each item has its own width and height, so one placed by a neighbour's size
                // would end up at a different position and show in the snapshot.
                items.back()->setSize(40 + i, 20 + i);
                stack->addItem(items.back());
                // Taken before the full pass and the full layout run. If either then changes
                // something, the append had left the stack incomplete.
                const auto appended = state();
                stack->updateVisibility();
                stack->updateLayout();
                ASSERT_EQ(appended, state()) << "after item " << i;
            }
        }
    }
}

TEST_F(NotificationTest, ShownColumnRestsOnTheBottomEdgeOldestLowest) {
    auto stack = makeStack(2);
    const cocos2d::ccColor3B colours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    std::vector<std::shared_ptr<KeyedItem>> items;
    for (int i = 0; i < 3; ++i) {
        auto item = makeItem(i);
        // Decorations, padding and close button are removed, so each item is a plain 40 x 20 block
        // of one colour and a single pixel tells which item lies there.
        item->clearDecorations();
        item->setSize(40, 20);
        item->setPadding(0, 0, 0, 0);
        item->removeChild(std::shared_ptr<GUIWidget>(item->getCloseButton()), true);
        auto fill = make<SolidWidget>(colours[i]);
        fill->setSize(40, 20);
        item->getContent()->setSize(40, 20);
        item->getContent()->addChild(fill);
        item->updateLayout();
        items.push_back(item);
        stack->addItem(item);
    }
    stack->setSize(40, 60);
    // An empty frame is drawn first to learn the background colour, which later serves as the sign
    // that no item is there.
    render(*make<GUIFrame>(), 4, 4);
    const auto empty = at(1, 1);
    stack->showRecent();
    stack->updateLayout();
    render(*stack, 40, 60);
    // The stack holds two, so the red item is hidden. Green, the older of the shown ones, fills
    // the lowest 20 units, blue lies above it, and the top third of the 60 stays background.
    EXPECT_EQ(at(20, 10), rgb(colours[1]));
    EXPECT_EQ(at(20, 30), rgb(colours[2]));
    EXPECT_EQ(at(20, 50), empty);
    stack->hideAll();
    render(*stack, 40, 60);
    for (int y : {10, 30, 50}) EXPECT_EQ(at(20, y), empty) << y;
}

}  // namespace
