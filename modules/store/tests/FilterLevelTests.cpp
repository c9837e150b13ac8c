// The level range: what its fields read, the setters and the caption, and levels typed on the
// main screen's number pad.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/GUINumpad.h"
#include "gui/tests/GuiTestSupport.h"
#include "modules/store/GUIFilterLevel.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

class FilterLevelTest : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        setSettings({{16, 12}});  // "levelCap"
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
    }
    void TearDown() override {
        gui->setState(MainGUI::kStateTornDown);
        UserModelFixture::TearDown();
    }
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
    EXPECT_EQ(filter->getChildCount(), 2);
}

TEST_F(FilterLevelTest, TheNumberPadTypesIntoTheClickedFieldAndTellsTheTarget) {
    auto target = std::make_shared<RecordingWidget>();
    auto filter = make(target.get());
    filter->setMinLevel(3);
    filter->setMaxLevel(9);
    filter->onWidgetEvent(filter->getLowerField().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    auto pad = gui->getNumpad();
    ASSERT_TRUE(pad);
    EXPECT_TRUE(pad->isOpen());
    EXPECT_EQ(pad->getRequestName(), GUIFilterLevel::kNumpadName);
    EXPECT_EQ(pad->getValue(), 3);
    EXPECT_EQ(pad->getMaxValue(), 12);
    EXPECT_EQ(filter->getEditedField(), filter->getLowerField());
    pad->pressKey(kNumpadDelete);
    pad->pressKey(2);
    pad->pressKey(kNumpadConfirm);
    flush();
    target->update(0.f);
    EXPECT_EQ(filter->getMinLevel(), 2);
    EXPECT_EQ(filter->getMaxLevel(), 9);
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].eventId, GUIFilterLevel::kChangedId);
    EXPECT_EQ(target->received[0].code, GUIWidget::kUiClicked);

    // The upper field takes the pad over; the lower one hears nothing more.
    filter->onWidgetEvent(filter->getUpperField().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(pad->getValue(), 9);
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

}  // namespace
}  // namespace qm::test
