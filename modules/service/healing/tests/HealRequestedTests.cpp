// The heal request window: the listed injuries, the two price lines, agreeing after the money
// check, refusing, the implicit refusal on close, and a second offer replacing the first.

#include "modules/service/healing/tests/HealingFixture.h"

#include <set>

#include "gui/widgets/GUIListPanel.h"

namespace qm::test {
namespace {

// Each test feeds an offer in through addRequest(), presses buttons by way of the window's own
// handler and then reads the captured commands and alerts.
class HealRequestedTest : public HealingFixture {
protected:
    void SetUp() override {
        HealingFixture::SetUp();
        window = gui->getHealRequested();
        // A fatal failure here makes gtest skip the test body, so the tests can use the window
        // without a check of their own.
        ASSERT_TRUE(window);
    }
    void TearDown() override {
        window.reset();
        HealingFixture::TearDown();
    }
    std::shared_ptr<GUIHealRequested> window;
};

TEST_F(HealRequestedTest, OfferWithoutOwnBuffsShowsAnEmptyListAndStillAccepts) {
    // Without the skill the player's own price comes out as 0, and with no buffs the offered ids
    // 77 and 78 match nothing, so the list stays empty.
    data().m_skills.clear();
    window->addRequest(offer("Лекарь", {77, 78}, 50));
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getName(), "healRequestedWindow");
    EXPECT_TRUE(window->getInjuryIds().empty());
    EXPECT_EQ(window->getList()->getItemCount(), 0);
    const std::vector<std::string> prices = richTexts(*window->getPrices());
    // Compared as a set, so the order of the two price lines does not matter.
    EXPECT_EQ(std::set<std::string>(prices.begin(), prices.end()),
              (std::set<std::string>{"Самому можно излечиться за:{MONEY 0}",
                                     "Лекарь предлагает излечиться за:{MONEY 50}"}));
    const std::vector<std::string> header = labelTexts(*window->getHeader());
    EXPECT_NE(std::find(header.begin(), header.end(), "предлагает излечить вас от:"), header.end());
    // The player's 1000 covers the cost of 50. Accepting also closes the window, and that close
    // must not send the implicit refusal.
    press(*window, window->getAcceptButton());
    ASSERT_EQ(commands("acceptHealRequest").size(), 1u);
    EXPECT_EQ(commands("acceptHealRequest")[0].get("nick").toString(), "Лекарь");
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(commands("declineHealRequest").empty());
}

TEST_F(HealRequestedTest, ListsTheOwnInjuriesThreeRowsHigh) {
    addInjuryBuff(1, kTornTpl, kTorn, 11520);
    addInjuryBuff(2, kFractureTpl, kFracture, 3600);
    addInjuryBuff(3, kBruiseTpl, kBruise, 3600);
    addInjuryBuff(4, kScratchTpl, kScratch, 3600);
    addInjuryBuff(5, kPlainTpl, kPlain, 3600);
    // The offer names buff ids, while getInjuryIds() gives injury template ids. Buff 99 is not
    // among the player's buffs and drops out; buff 5 is, but was not offered. The result runs by
    // ascending buff id, not in the offer's order 4, 2, 1, 3.
    window->addRequest(offer("Лекарь", {4, 2, 1, 3, 99}, 50));
    EXPECT_EQ(window->getInjuryIds(), (std::vector<int>{kTorn, kFracture, kBruise, kScratch}));
    const auto& list = window->getList();
    ASSERT_EQ(list->getItemCount(), 4);
    const int rowHeight = list->getItemAt(0)->getHeight();
    EXPECT_EQ(list->getHeight(), (Gui::Units::S(10.f) + rowHeight) * 3);
    // Four rows in a list three rows high, so the content has to be taller than the list.
    EXPECT_GT(list->getContentHeight(), list->getHeight());
    // The first row: the check box, the item's cell and its title in the quality's colour.
    std::vector<std::string> titles = labelTexts(*list);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Рваная рана"), titles.end());
    // 120 % of the raw prices 90 + 160 + 17.5 + 17.5, truncated once.
    EXPECT_EQ(window->getSelfHealPrice(), 342);
}

TEST_F(HealRequestedTest, AcceptingShortOfMoneyAlertsAndCloseRefusesOnce) {
    // One less than the cost, so accepting raises an alert and leaves the offer open to be
    // answered.
    data().m_money = 49;
    window->addRequest(offer("Лекарь", {}, 50));
    press(*window, window->getAcceptButton());
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(commands("acceptHealRequest").empty());
    window->close();
    flush();
    EXPECT_EQ(commands("declineHealRequest").size(), 1u);
    // The refusal belongs to the first close; closing again must leave the count at one.
    window->close();
    EXPECT_EQ(commands("declineHealRequest").size(), 1u);
}

TEST_F(HealRequestedTest, AcceptingWithTheExactMoneySendsNoRefusal) {
    // The boundary of the money check: a sum equal to the cost is enough.
    data().m_money = 50;
    window->addRequest(offer("Лекарь", {}, 50));
    press(*window, window->getAcceptButton());
    EXPECT_EQ(commands("acceptHealRequest").size(), 1u);
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(commands("declineHealRequest").empty());
}

TEST_F(HealRequestedTest, RefusingSendsExactlyOneDecline) {
    window->addRequest(offer("Лекарь", {}, 50));
    // The button both refuses and closes, so the refusal on close must not add a second command.
    press(*window, window->getDeclineButton());
    EXPECT_FALSE(window->isOpen());
    ASSERT_EQ(commands("declineHealRequest").size(), 1u);
    EXPECT_EQ(commands("declineHealRequest")[0].get("nick").toString(), "Лекарь");
    EXPECT_TRUE(commands("acceptHealRequest").empty());
}

TEST_F(HealRequestedTest, SecondOfferWhileOpenReplacesTheFirst) {
    addInjuryBuff(1, kTornTpl, kTorn, 11520);
    window->addRequest(offer("Первый", {1}, 50));
    ASSERT_TRUE(window->isOpen());
    // Replacing an offer sends nothing to the first healer: the only command at the end is the
    // acceptance for the second.
    window->addRequest(offer("Второй", {}, 30));
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->healerNick(), "Второй");
    EXPECT_TRUE(window->getInjuryIds().empty());
    const std::vector<std::string> prices = richTexts(*window->getPrices());
    // The first word of this line is part of the caption and not the healer's nick, which is
    // "Второй" by now.
    EXPECT_NE(std::find(prices.begin(), prices.end(), "Лекарь предлагает излечиться за:{MONEY 30}"),
              prices.end());
    press(*window, window->getAcceptButton());
    ASSERT_EQ(commands("acceptHealRequest").size(), 1u);
    EXPECT_EQ(commands("acceptHealRequest")[0].get("nick").toString(), "Второй");
    EXPECT_TRUE(commands("declineHealRequest").empty());
}

}  // namespace
}  // namespace qm::test
