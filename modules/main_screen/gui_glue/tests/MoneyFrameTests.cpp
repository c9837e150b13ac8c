// The money frame: the record's code picks the currency, and the frame takes the display's size.

#include <gtest/gtest.h>

#include <string>

#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUIMoney.h"
#include "gui/style/MoneyFrame.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"

namespace {

class MoneyFrameTest : public qm::test::MainScreenToolkitTest {
protected:
    // The bag is returned by value, so it stays usable after the temporary record it was taken
    // from is gone.
    static PropertyBag moneyType(int code) {
        return MoneyType(qm::test::object({{"id", code}, {"title", "Валюта"}, {"code", code}})).m_fields;
    }
    // A hidden field reads as "-", which keeps a part that is not shown distinct from one showing
    // "0".
    static std::string shown(const std::shared_ptr<GUIInputNumber>& field) {
        return field->isVisible() ? field->getText() : "-";
    }
};

TEST_F(MoneyFrameTest, TheCodePicksTheCurrencyAndTheFrameFollowsTheDisplay) {
    // Code 1 is game money: 12345 is 1 gold of 10000, 23 silver of 100 and 45 bronze.
    auto game = Gui::Money::Frame::create(moneyType(1), 12345, false);
    auto money = game->getMoney();
    ASSERT_TRUE(money);
    EXPECT_EQ(shown(money->getGoldField()), "1");
    EXPECT_EQ(shown(money->getSilverField()), "23");
    EXPECT_EQ(shown(money->getBronzeField()), "45");
    EXPECT_FALSE(money->getRealField()->isVisible());

    // Code 2 is real money counted in hundredths, so the same 12345 reads 123.45.
    auto real = Gui::Money::Frame::create(moneyType(2), 12345, false);
    EXPECT_TRUE(real->isReal());
    EXPECT_EQ(real->getMoney()->getRealField()->getText(), "123.45");

    // Any other code leaves the display as it was created, without the amount. It is compared with
    // a new display, so the test does not depend on which fields start visible.
    auto other = Gui::Money::Frame::create(moneyType(3), 12345, false);
    auto fresh = GUIMoney::create(false, false, nullptr);
    EXPECT_EQ(other->getMoney()->getGoldField()->isVisible(), fresh->getGoldField()->isVisible());
    EXPECT_EQ(other->getMoney()->getRealField()->isVisible(), fresh->getRealField()->isVisible());
    EXPECT_EQ(other->getMoney()->getMoney(), fresh->getMoney());
    EXPECT_EQ(other->getWidth(), other->getMoney()->getWidth());

    // The frame must match its display in both sizes, since layouts measure the frame.
    for (bool large : {false, true}) {
        SCOPED_TRACE(large);
        auto frame = Gui::Money::Frame::create(moneyType(1), 12345, large);
        EXPECT_EQ(frame->getWidth(), frame->getMoney()->getWidth());
        EXPECT_EQ(frame->getHeight(), frame->getMoney()->getHeight());
    }
}

}  // namespace
