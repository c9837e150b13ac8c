// The level range: what its fields read, the setters and the caption, levels typed on the main
// screen's number pad or stepped by the wheel, "Все уровни" and the reset.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gui/GUINumpad.h"
#include "gui/GuiUnits.h"
#include "gui/tests/GuiTestSupport.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUIFilterLevel.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

// Checks the level range on a main screen that SetUp brings into the world state, because the
// fields are edited through the gui's shared number pad. A click on a field opens the pad with
// that field's number; the confirmed value comes back over the model's bus, and the filter then
// notifies its target widget. Both steps are deferred: flush() delivers the bus events and
// target->update() the notifications, so checks come after them. A field whose text is hidden
// reads 0.
class FilterLevelTest : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        setSettings({{16, 12}});  // "levelCap"
        // Started before the gui changes state, and in TearDown stopped only after the gui is torn
        // down, so it covers the whole life of the screen.
        KeptWorldWindows::start("FilterLevel", {"GUIStore", "GUITradeDialog", "GUIAuction"},
                                {"GUIPersWindow", "GUIFightWidgets", "GUIGiftsWindow", "GUIPartyLootDialog",
                                 "GUILootDistribution"});
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
    }
    void TearDown() override {
        gui->setState(MainGUI::kStateTornDown);
        KeptWorldWindows::stop("FilterLevel");
        UserModelFixture::TearDown();
    }
    // init() is a separate step after construction and has to run before the filter is used. The
    // target is a raw pointer: it may be null, and otherwise the test must keep it alive itself.
    static std::shared_ptr<GUIFilterLevel> make(GUIWidget* target) {
        auto filter = std::make_shared<GUIFilterLevel>(target);
        filter->init();
        return filter;
    }
};

TEST_F(FilterLevelTest, FieldsReadTheirNumberAndZeroWhenEmpty) {
    auto filter = make(nullptr);
    EXPECT_EQ(filter->getMinLevel(), 0);
    EXPECT_EQ(filter->getMaxLevel(), 0);
    filter->setMinLevel(5);
    EXPECT_EQ(filter->getLowerField()->getText(), "5");
    EXPECT_EQ(filter->getMinLevel(), 5);
    EXPECT_EQ(filter->getMaxLevel(), 0) << "the other field is not touched";
    filter->setMaxLevel(40);
    EXPECT_EQ(filter->getMaxLevel(), 40);
    struct Case {
        const char* text;
        int level;
    } cases[] = {{"", 0}, {"7", 7}, {"12abc", 12}, {"abc", 0}};
    // Leading digits count and the rest is dropped, so "12abc" is 12; text without leading digits
    // reads 0.
    for (const Case& c : cases) {
        filter->getUpperField()->setText(c.text);
        EXPECT_EQ(filter->getMaxLevel(), c.level) << c.text;
    }
    // A hidden field keeps its text but reads 0.
    filter->getLowerField()->setTextVisible(false);
    EXPECT_EQ(filter->getMinLevel(), 0);

    EXPECT_FALSE(filter->getCaption());
    filter->setCaption("Уровни от/до");
    ASSERT_TRUE(filter->getCaption());
    EXPECT_EQ(filter->getCaption()->getStoredText(), "Уровни от/до");
    EXPECT_GE(filter->getCaption()->getY(), filter->getLowerField()->getParentFrame()->getTop()) << "above the fields";
    filter->setCaption("Уровень");
    EXPECT_EQ(filter->getCaption()->getStoredText(), "Уровень");
    // Counted after the second setCaption, which has to change the existing label instead of
    // adding another.
    EXPECT_EQ(filter->getChildCount(), 2);
}

TEST_F(FilterLevelTest, TheNumberPadTypesIntoTheClickedFieldAndTellsTheTarget) {
    auto target = std::make_shared<RecordingWidget>();
    auto filter = make(target.get());
    filter->setMinLevel(3);
    filter->setMaxLevel(9);
    // The field's click is passed directly to the filter, which asks the gui for the pad.
    filter->onWidgetEvent(filter->getLowerField().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    auto pad = gui->getNumpad();
    ASSERT_TRUE(pad);
    EXPECT_TRUE(pad->isOpen());
    EXPECT_EQ(pad->getRequestName(), GUIFilterLevel::kNumpadName);
    EXPECT_EQ(pad->getValue(), 3);
    // The pad's limit is the level cap from SetUp, not the 9 in the upper field.
    EXPECT_EQ(pad->getMaxValue(), 12);
    EXPECT_EQ(filter->getEditedField(), filter->getLowerField());
    // Removes the 3 the pad started with, so that the confirmed number is just 2.
    pad->pressKey(kNumpadDelete);
    pad->pressKey(2);
    pad->pressKey(kNumpadConfirm);
    flush();
    // The notification waits in the target's queue until its update; before this line `received`
    // would still be empty.
    target->update(0.f);
    EXPECT_EQ(filter->getMinLevel(), 2);
    EXPECT_EQ(filter->getMaxLevel(), 9);
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].eventId, GUIFilterLevel::kChangedId);
    EXPECT_EQ(target->received[0].code, GUIWidget::kUiClicked);

    // The upper field takes the pad over; the lower one hears nothing more.
    filter->onWidgetEvent(filter->getUpperField().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(pad->getValue(), 9);
    // The same steps for the upper field: the 9 goes, then two ones make 11, which is within the
    // cap of 12.
    pad->pressKey(kNumpadDelete);
    pad->pressKey(1);
    pad->pressKey(1);
    pad->pressKey(kNumpadConfirm);
    flush();
    EXPECT_EQ(filter->getMinLevel(), 2);
    EXPECT_EQ(filter->getMaxLevel(), 11);

    // Another request's number never reaches the filter.
    Model::getInstance()->post(BusEvent::kNumpadConfirmed, {{"name", std::string("itemCount")}, {"value", 5}});
    flush();
    EXPECT_EQ(filter->getMaxLevel(), 11);
}


TEST_F(FilterLevelTest, ActionsGiveTheirBoundsShownFieldsAndNotifications) {
    using Filter = GUIFilterLevel;
    // The sign of y is the wheel's direction: positive raises the level, negative lowers it.
    const UiEventPoint up{0, 0, 1.f};
    const UiEventPoint down{0, 0, -1.f};
    auto wheel = [](Filter& f, const std::shared_ptr<GUIInputNumber>& field, const UiEventPoint& p) {
        f.onWidgetEvent(field.get(), 0, GUIWidget::kUiWheel, p);
    };
    // Posts the answer the pad would give, without pressing keys, so a case can use any value,
    // even one of the wrong type as in the last case.
    auto pad = [](int value) {
        Model::getInstance()->post(BusEvent::kNumpadConfirmed, {{"name", std::string("filterLevel")}, {"value", value}});
        flush();
    };
    // One action on a new filter with the levels, visibility and number of notifications expected
    // afterwards. `shown` holds for both fields, except in the one case named in the loop.
    struct Case {
        const char* name;
        int levelCap;
        std::function<void(Filter&)> action;
        int min, max;
        bool shown;
        int notifications;
    } cases[] = {
        {"new", 12, [](Filter&) {}, 0, 0, false, 0},
        {"all levels", 12,
         [](Filter& f) { f.onWidgetEvent(f.getAllLevelsButton().get(), 0, GUIWidget::kUiClicked, {}); }, 0, 12, true,
         1},
        {"wheel up on the hidden lower field", 12, [&](Filter& f) { wheel(f, f.getLowerField(), up); }, 1, 12, true,
         1},
        {"wheel up at the cap", 12,
         [&](Filter& f) {
             // The step is held at 12 but still counts as a change: the target is told, and the
             // hidden upper field is filled with the cap.
             f.setMinLevel(12);
             wheel(f, f.getLowerField(), up);
         },
         12, 12, true, 1},
        {"no cap: no upper limit", 0,
         [&](Filter& f) {
             // A cap of 0 means no limit, so 500 steps to 501. The lower field, hidden until now,
             // becomes a shown 0.
             f.setMaxLevel(500);
             wheel(f, f.getUpperField(), up);
         },
         0, 501, true, 1},
        {"wheel down at 0", 12,
         [&](Filter& f) {
             // Shows a 0 in the lower field; the wheel cannot go below it, yet the upper field
             // still gets 12 and one notification goes out.
             f.setMinLevel(0);
             wheel(f, f.getLowerField(), down);
         },
         0, 12, true, 1},
        {"pad 80 into the lower field, the upper at 60", 100,
         [&](Filter& f) {
             // The fields are not compared with each other: 80 to 60 stays as entered, neither
             // swapped nor clipped.
             f.setMaxLevel(60);
             f.onWidgetEvent(f.getLowerField().get(), 0, GUIWidget::kUiClicked, {});
             pad(80);
         },
         80, 60, true, 1},
        {"setMinLevel on a new filter", 12, [](Filter& f) { f.setMinLevel(5); }, 5, 0, false, 0},
        {"a pad number after the reset", 12,
         [&](Filter& f) {
             f.onWidgetEvent(f.getLowerField().get(), 0, GUIWidget::kUiClicked, {});
             // The reset also ends the pad input, so the 7 that follows finds nobody listening and
             // both fields stay hidden.
             f.reset(false);
             pad(7);
         },
         0, 0, false, 0},
        {"a pad answer without an int value", 12,
         [&](Filter& f) {
             f.onWidgetEvent(f.getLowerField().get(), 0, GUIWidget::kUiClicked, {});
             // The value must be an int. The string "9" is not converted, and the answer changes
             // no field and sends nothing.
             Model::getInstance()->post(BusEvent::kNumpadConfirmed,
                                        {{"name", std::string("filterLevel")}, {"value", std::string("9")}});
             flush();
         },
         0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cap is set before the filter is made, since the cases use 12, 0 and 100.
        setSettings({{16, c.levelCap}});
        auto target = std::make_shared<RecordingWidget>();
        auto filter = make(target.get());
        c.action(*filter);
        target->update(0.f);
        EXPECT_EQ(filter->getMinLevel(), c.min);
        EXPECT_EQ(filter->getMaxLevel(), c.max);
        // A setter shows only its own field, so here the two fields differ and `shown` cannot
        // describe them both.
        if (c.name != std::string("setMinLevel on a new filter")) {
            EXPECT_EQ(filter->getLowerField()->isTextVisible(), c.shown);
            EXPECT_EQ(filter->getUpperField()->isTextVisible(), c.shown);
        } else {
            EXPECT_TRUE(filter->getLowerField()->isTextVisible());
            EXPECT_FALSE(filter->getUpperField()->isTextVisible()) << "the other field is not touched";
        }
        ASSERT_EQ(static_cast<int>(target->received.size()), c.notifications);
        for (const auto& r : target->received) {
            EXPECT_EQ(r.eventId, GUIFilterLevel::kChangedId);
            EXPECT_EQ(r.code, GUIWidget::kUiClicked);
            // The target gets y = 1 whatever the cause; even the wheel turned down, with y = -1,
            // arrives as 1.
            EXPECT_EQ(r.point.y, 1);
        }
        // The pad is shared by all cases. Closing it and flushing keeps an open request from
        // reaching into the next case.
        gui->closeModule("numpad");
        flush();
    }
}

TEST_F(FilterLevelTest, AFieldClickAsksThePadAndASecondFilterEndsTheFirstsInput) {
    setSettings({{16, 40}});
    auto first = make(nullptr);
    auto second = make(nullptr);
    // Hidden fields: the pad still starts from the text.
    first->getUpperField()->setText("33");
    first->onWidgetEvent(first->getUpperField().get(), 0, GUIWidget::kUiClicked, {});
    auto pad = gui->getNumpad();
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->getRequestName(), "filterLevel");
    EXPECT_EQ(pad->getTitle()->getStoredText(), "Максимальный уровень");
    EXPECT_EQ(pad->getValue(), 33);
    EXPECT_EQ(pad->getMaxValue(), 40);
    EXPECT_TRUE(first->isListening());

    second->onWidgetEvent(second->getLowerField().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_EQ(pad->getTitle()->getStoredText(), "Минимальный уровень");
    // The first filter learns of the pad's new use over the bus, so it stops listening only after
    // this flush.
    flush();
    EXPECT_FALSE(first->isListening()) << "the pad's reuse ended the first input";
    EXPECT_TRUE(second->isListening());
    // Both filters use the same request name, so the name cannot tell them apart; only the one
    // still listening may take the 21.
    Model::getInstance()->post(BusEvent::kNumpadConfirmed, {{"name", std::string("filterLevel")}, {"value", 21}});
    flush();
    EXPECT_EQ(second->getMinLevel(), 21);
    // The first filter is untouched: its upper field is still hidden, so it reads 0 and keeps the
    // text "33".
    EXPECT_EQ(first->getMaxLevel(), 0);
    EXPECT_EQ(first->getUpperField()->getText(), "33");
}

TEST_F(FilterLevelTest, TheLayoutKeepsTheFieldsDashAndButtonInsideThePaddings) {
    auto filter = make(nullptr);
    EXPECT_EQ(filter->getWidth(), Gui::Units::S(440.f));
    EXPECT_EQ(filter->getHeight(), Gui::Units::S(120.f));
    ASSERT_TRUE(filter->getDash());
    // From here the parts are checked from left to right, each ending before the next begins, so
    // none overlap. The left padding is 32 units, the right one 16.
    EXPECT_EQ(filter->getLowerField()->getLeft(), Gui::Units::S(32.f));
    EXPECT_LT(filter->getLowerField()->getRight(), filter->getDash()->getLeft());
    EXPECT_LT(filter->getDash()->getRight(), filter->getUpperField()->getLeft());
    EXPECT_LT(filter->getUpperField()->getRight(), filter->getAllLevelsButton()->getLeft());
    // Width and padding are scaled separately and then subtracted; scaling 424 in one go could
    // differ if the scaling rounds.
    EXPECT_EQ(filter->getAllLevelsButton()->getRight(), Gui::Units::S(440.f) - Gui::Units::S(16.f));
    EXPECT_EQ(filter->getAllLevelsButton()->getText(), "Все\nуровни");
}

}  // namespace
}  // namespace qm::test
