// The request notification base: which action each button runs, what expiry runs, the extra
// button's place, and the text row following the requester line's width.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/GUILazySprite.h"
#include "gui/NotificationFrames.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/notifications/RequestItem.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"

namespace R = Modules::Notifications::Request;
using Gui::Notification::ItemsFrame;
using Gui::Notification::Item::Lifetime;
using qm::test::object;

namespace {

/// A request kind that records what runs.
class RecordingRequest : public R::ItemFrame {
public:
    // The callbacks hold a reference to the caller's vector, so it must outlive the item. An empty
    // extra caption gives an item without the extra button, although the extra callback is passed
    // either way.
    RecordingRequest(std::vector<std::string>& calls, const std::string& extraCaption, Lifetime lifetime)
        : R::ItemFrame(
              "", [&calls] { calls.push_back("accept"); }, [&calls] { calls.push_back("decline"); },
              [&calls] { calls.push_back("extra"); }, lifetime) {
        R::Detail::buildItem(*this, *this, getContent(), BaseUser(object({{"id", 7}, {"nick", "Зоран"}})),
                             "зовёт вас", extraCaption, "Согласиться");
    }
};

// Holds a list that is already showing its items, and the shared record of callbacks run. A test
// with several items clears that record between them.
class RequestItemTest : public qm::test::MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        list = std::make_shared<ItemsFrame>(5);
        list->init();
        list->showRecent();
    }
    void TearDown() override {
        // The list and the items it owns are released while the toolkit is still up.
        list.reset();
        MainScreenToolkitTest::TearDown();
    }
    // The default lifetime does not expire; a test of expiry passes Lifetime{true, 2.f} instead.
    std::shared_ptr<RecordingRequest> add(const std::string& extraCaption = "", Lifetime lifetime = {false, 0.f}) {
        auto item = std::make_shared<RecordingRequest>(calls, extraCaption, lifetime);
        item->init();
        list->addItem(item);
        return item;
    }
    // Calls the handler directly with event id 0, so what is tested is how the item tells its
    // senders apart, not how a touch reaches a button.
    static void click(RecordingRequest& item, GUIWidget* sender) {
        item.onWidgetEvent(sender, 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    /// The text row: the content's first child.
    static std::shared_ptr<GUIFrame> row(RecordingRequest& item) {
        return std::dynamic_pointer_cast<GUIFrame>(item.getContent()->getChildren().at(0));
    }

    std::shared_ptr<ItemsFrame> list;
    std::vector<std::string> calls;
};

// The items are held by local pointers, so their parent can still be read after the list has
// removed them; a null parent is the sign that the item closed.
TEST_F(RequestItemTest, EachWayOfEndingRunsOnlyItsAction) {
    auto accepted = add();
    click(*accepted, accepted->getAcceptButton().get());
    EXPECT_EQ(calls, (std::vector<std::string>{"accept"}));
    EXPECT_FALSE(accepted->getParent());

    calls.clear();
    auto declined = add();
    click(*declined, declined->getCloseButton().get());
    EXPECT_EQ(calls, (std::vector<std::string>{"decline"}));
    EXPECT_FALSE(declined->getParent());

    calls.clear();
    auto expired = add("", Lifetime{true, 2.f});
    // One step of 3 seconds passes the 2 second lifetime. The item leaves the list, yet the
    // decline callback does not run: expiry is not treated as a press on close.
    expired->update(3.f);
    EXPECT_FALSE(expired->getParent());
    EXPECT_TRUE(calls.empty());

    // A click on the requester's line does nothing here.
    auto line = add();
    line->onWidgetEvent(row(*line)->getChildren().at(0).get(), -216, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(line->getParent());
}

// Unlike accept and close, the extra button leaves the item open, so two clicks record two calls.
TEST_F(RequestItemTest, TheExtraButtonRunsEachTimeAndStandsLeftOfAccept) {
    auto plain = add();
    EXPECT_FALSE(plain->getExtraButton());
    auto item = add("Состав");
    auto extra = item->getExtraButton();
    ASSERT_TRUE(extra);
    click(*item, extra.get());
    click(*item, extra.get());
    EXPECT_EQ(calls, (std::vector<std::string>{"extra", "extra"}));
    EXPECT_TRUE(item->getParent());
    EXPECT_LT(extra->getX(), item->getAcceptButton()->getX());
    // The comparison of x above means something only because both buttons share a parent and so
    // the same coordinates.
    EXPECT_EQ(extra->getParent(), item->getAcceptButton()->getParent());
}

TEST_F(RequestItemTest, TheTextFollowsTheRequesterLineWidth) {
    auto item = add();
    auto textRow = row(*item);
    // Taken before any change, since the row's width is the fixed total that the line and the text
    // divide. With a row of 300 and a line of 100 the text gets 200; a line of 150 leaves it 150,
    // and one of 130 leaves it 170.
    const int rowWidth = textRow->getWidth();
    auto line = std::dynamic_pointer_cast<GUIChatUser>(textRow->getChildren().at(0));
    auto text = std::dynamic_pointer_cast<GUICustomRichTextView>(textRow->getChildren().at(1));
    ASSERT_TRUE(line && text);
    EXPECT_EQ(text->getWidth(), rowWidth - line->getWidth());
    EXPECT_EQ(text->getText(), "зовёт вас");

    // The line grows by 50: its size change re-lays the text; the row keeps its width.
    line->setWidth(line->getWidth() + 50);
    // The event is delivered by hand, so the test does not depend on setWidth() reporting the
    // change itself.
    item->onWidgetEvent(line.get(), -216, GUIWidget::kUiSizeChanged, UiEventPoint{});
    EXPECT_EQ(textRow->getWidth(), rowWidth);
    EXPECT_EQ(text->getWidth(), rowWidth - line->getWidth());

    // So does a size change reported by the accept button.
    line->setWidth(line->getWidth() - 20);
    // The sender is now the button, while it is the line that changed: the handler has to measure
    // the line again rather than rely on who reported.
    item->onWidgetEvent(item->getAcceptButton().get(), 0, GUIWidget::kUiSizeChanged, UiEventPoint{});
    EXPECT_EQ(text->getWidth(), rowWidth - line->getWidth());
    EXPECT_TRUE(calls.empty());
}

}  // namespace
