// The count section: the effective maximum, the arrows, the numpad hand-over, the total shown
// (plain, refund, broken refund) and which rows a setup makes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUINumpad.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/inventory/tests/ItemCardFixture.h"

using namespace qm::test;

namespace {

// Drives one item count picker through clicks, wheel turns and numpad events, and checks the
// count, the total and the rows it ends up with. The helpers feed input straight into the picker's
// event handler, while numpad results travel over the bus and arrive only after a flush. One
// picker serves a whole test, and each setup call has to replace what the previous one left. The
// base fixture supplies the GUI, the numpad and the bus handling.
class ItemCountTest : public ItemCardTest {
public:
    std::shared_ptr<GUIItemCount> picker = GUIItemCount::create(400);

    void click(int id) { picker->onWidgetEvent(nullptr, id, GUIWidget::kUiClicked, UiEventPoint{}); }
    void wheel(float delta) {
        picker->onWidgetEvent(picker->getCountField().get(), 0, GUIWidget::kUiWheel, UiEventPoint{0, 0, delta});
    }
    /// Opens the numpad from the number, types the digits and confirms.
    void typeOnNumpad(const std::string& digits) {
        // Opening goes through the picker, so the pad starts from the current count and knows whom
        // to answer.
        click(GUIItemCount::kFieldId);
        auto pad = gui->getNumpad();
        // A failed assertion here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(pad);
        // The pad opens holding the current count, so that is deleted before typing: from a count
        // of 1, "12" must give 12 and not 112.
        pad->pressKey(kNumpadDelete);
        // Digit keys are numbered by their value ('7' - '0' is 7), so the string may hold decimal
        // digits only.
        for (char c : digits) pad->pressKey(c - '0');
        pad->pressKey(kNumpadConfirm);
        flush();
    }
};

// One row of the table: the setup arguments, an optional action, then the expected state. A null
// act checks the state right after setup. In the refund row the total is half the price times the
// count: 10 * 3 / 2 = 15.
struct CountCase {
    const char* name;
    bool refund;
    int price;
    bool broken;
    int moneyType;
    int maxCount;
    int initial;
    std::function<void(ItemCountTest&)> act;
    int count;
    int shownTotal;  // -1: no price row
    bool interactive;
};

TEST_F(ItemCountTest, CountsTotalsAndLimitsFollowTheSetup) {
    const std::vector<CountCase> cases = {
        {"affordable maximum stops more", false, 1000, false, kGame, 5000000, 1999999,
         [](ItemCountTest& t) {
             // The first click goes from 1999999 to 2000000, the limit at price 1000, which is
             // below the passed 5000000; the second must change nothing.
             t.click(GUIItemCount::kMoreId);
             t.click(GUIItemCount::kMoreId);
         },
         2000000, 2000000000, true},
        {"maximum 1 leaves the controls dead", false, 0, false, 0, 1, 1, nullptr, 1, -1, false},
        {"initial 0 becomes 1", false, 0, false, 0, 0, 0, nullptr, 1, -1, true},
        {"initial above the maximum", false, 0, false, 0, 5, 9, nullptr, 5, -1, true},
        {"less at 1", false, 0, false, 0, 5, 1, [](ItemCountTest& t) { t.click(GUIItemCount::kLessId); }, 1, -1, true},
        {"more at the maximum", false, 0, false, 0, 5, 5, [](ItemCountTest& t) { t.click(GUIItemCount::kMoreId); }, 5,
         -1, true},
        {"no limit without a maximum or price", false, 0, false, 0, 0, 1,
         [](ItemCountTest& t) {
             for (int i = 0; i < 3; ++i) t.click(GUIItemCount::kMoreId);
         },
         4, -1, true},
        {"refund of three", true, 10, false, kGame, 0, 3, nullptr, 3, 15, true},
        {"broken refund shows 1", true, 10, true, kGame, 0, 3, nullptr, 3, 1, true},
        {"wheel up and down", false, 0, false, 0, 0, 2,
         [](ItemCountTest& t) {
             // 2 goes to 3, 4 and back to 3; a zero delta is no step.
             t.wheel(1.f);
             t.wheel(1.f);
             t.wheel(-1.f);
             t.wheel(0.f);
         },
         3, -1, true},
        {"numpad -5 is not positive: 1", false, 0, false, 0, 0, 4,
         [](ItemCountTest& t) {
             t.click(GUIItemCount::kFieldId);
             Model::getInstance()->post(BusEvent::kNumpadConfirmed, {{"name", std::string("itemCount")}, {"value", -5}});
             flush();
         },
         1, -1, true},
        {"numpad 7 over maximum 5 is kept", false, 0, false, 0, 5, 1,
         [](ItemCountTest& t) {
             t.click(GUIItemCount::kFieldId);
             // Posting the event directly gets round the pad's own bound. Setup cuts an initial 9
             // to 5, but a confirmed number is taken as it comes, so the bound on this path is the
             // maximum handed to the pad.
             Model::getInstance()->post(BusEvent::kNumpadConfirmed, {{"name", std::string("itemCount")}, {"value", 7}});
             flush();
         },
         7, -1, true},
        {"the second numpad opening reaches the picker", false, 0, false, 0, 0, 1,
         [](ItemCountTest& t) {
             // Opens the pad once before the helper opens it again, so the confirmation comes from
             // a second opening.
             t.click(GUIItemCount::kFieldId);
             t.typeOnNumpad("12");
         },
         12, -1, true},
        {"price in reals", false, 25, false, kReal, 0, 2, nullptr, 2, 50, true},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        picker->setup(c.refund, c.price, c.broken, c.moneyType, c.maxCount, c.initial, false, 0);
        // Calling an empty std::function throws, hence the test for rows without an action.
        if (c.act) c.act(*this);
        EXPECT_EQ(picker->getCount(), c.count);
        ASSERT_TRUE(picker->getCountField());
        EXPECT_EQ(picker->getCountField()->getText(), std::to_string(c.count));
        if (c.shownTotal < 0) {
            EXPECT_FALSE(picker->getMoney());
        } else {
            ASSERT_TRUE(picker->getMoney());
            // Beside the dark "Цена:" on a light face the figures stand on their own dark plate.
            EXPECT_FALSE(picker->getMoney()->getDecorations().empty());
            if (c.moneyType == kReal)
                EXPECT_EQ(picker->getMoney()->getReal(), c.shownTotal);
            else
                EXPECT_EQ(picker->getMoney()->getMoney(), c.shownTotal);
        }
        // Only a maximum of 1 turns the controls off; 0 means no maximum and leaves them live.
        EXPECT_EQ(picker->getLessButton()->isInteractive(), c.interactive);
        EXPECT_EQ(picker->getCountField()->isInteractive(), c.interactive);
        EXPECT_EQ(picker->getMoreButton()->isInteractive(), c.interactive);
        // Closing ends the listening to the numpad, so the picker is reopened before the next row.
        picker->close();
        picker->open();
    }
}

TEST_F(ItemCountTest, TheAffordableMaximumBoundsTheNumpadAndSetCount) {
    picker->setup(false, 1000, false, kGame, 5000000, 1, false, 0);
    EXPECT_EQ(picker->getEffectiveMax(), 2000000);
    // setCount clamps to the effective maximum, the smaller of 5000000 and 2000000.
    picker->setCount(3000000);
    EXPECT_EQ(picker->getCount(), 2000000);
    click(GUIItemCount::kFieldId);
    EXPECT_EQ(gui->getNumpad()->getMaxValue(), GUINumpad::kMaxAmount);  // the numpad's own cap is lower
    // The pad is still open from the click above; the next click must give it the new maximum and
    // count.
    picker->setup(false, 0, false, 0, 8, 1, false, 0);
    click(GUIItemCount::kFieldId);
    EXPECT_EQ(gui->getNumpad()->getMaxValue(), 8);
    EXPECT_EQ(gui->getNumpad()->getValue(), 1);
}

TEST_F(ItemCountTest, RowsFollowThePriceAndTheCaptionFlag) {
    struct Case {
        int price;
        int moneyType;
        int badge;
        int maxCount;
        bool hideCaption;
        int rows;
        bool maxLabel;
    };
    // The count row is there each time; a shown caption adds one and a price another, so price 5
    // with a caption makes 3. Hiding the caption takes the maximum label with it, even with a
    // maximum of 3.
    for (const Case& c : std::vector<Case>{{0, 0, 0, 0, false, 2, false},
                                           {0, 0, 0, 3, false, 2, true},
                                           {5, kGame, 0, 3, false, 3, true},
                                           {5, kGame, 0, 3, true, 2, false},
                                           {0, 0, 0, 3, true, 1, false},
                                           {5, 0, 4, 0, false, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.price << "/" << c.moneyType << "/" << c.badge << "/" << c.maxCount
                                        << "/" << c.hideCaption);
        // No close between the cases: setup itself must clear the old rows, or the child count
        // would grow.
        picker->setup(false, c.price, false, c.moneyType, c.maxCount, 1, c.hideCaption, c.badge);
        EXPECT_EQ(picker->getChildCount(), c.rows);
        EXPECT_EQ(static_cast<bool>(picker->getMaxLabel()), c.maxLabel);
        if (c.maxLabel) EXPECT_EQ(picker->getMaxLabel()->getText(), "макс. " + std::to_string(c.maxCount));
        EXPECT_EQ(static_cast<bool>(picker->getBadge()), c.badge != 0);
    }
}

TEST_F(ItemCountTest, ClosingStopsListeningToTheNumpad) {
    picker->setup(false, 0, false, 0, 0, 2, false, 0);
    click(GUIItemCount::kFieldId);
    picker->close();
    // The name matches the picker's, so only the closed state can keep the count from becoming 9.
    Model::getInstance()->post(BusEvent::kNumpadConfirmed, {{"name", std::string("itemCount")}, {"value", 9}});
    // Without the flush the event might not have been delivered yet, and the check below would
    // prove nothing.
    flush();
    EXPECT_EQ(picker->getCount(), 2);
    EXPECT_FALSE(gui->getNumpad()->isOpen());
}

}  // namespace
