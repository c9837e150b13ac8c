/*
 * Drives the clan exchange panel through its own handlers and checks the fields, buttons and
 * commands that result. The fixture writes the clan, the rate, the deposit and the player's money
 * directly into the user's data; an open panel takes such a change in when the matching bus event
 * is posted, a closed one when it is next opened. Amounts are in hundredths, so 100 is one whole
 * real, and at rate 250 one real costs 25,000 in the coin fields. Tests set a field and then call
 * its change handler, as typing would.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/bank/GUIClanExchanger.h"
#include "modules/bank/tests/BankTestSupport.h"
#include "records/ClanRecords.h"
#include "user/ClanVO.h"

namespace qm::test {
namespace {

// Starts each test as the clan's leader, at rate 250 with allowed rates from 100 to 1000, and with
// 60,000 coins and 520 in reals: enough for two whole reals of coins, and five whole reals to
// offer.
class ClanExchanger : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        store(&World::setClanSettings, ClanSettings(object({{"minExchangeRate", 100},
                                                           {"maxExchangeRate", 1000},
                                                           {"clanExchangerDescription", "Обмен внутри клана."}})));
        auto& d = user()->getData();
        // The name has to equal a member's nick in joinClan(), since the player's rights follow
        // from that member's leader flag.
        d.name = "Я";
        d.m_money = 60000;
        d.m_real = 520;
        joinClan(true, 250);
    }
    void TearDown() override {
        // The window goes before the records it shows are emptied, and it must also leave the gui,
        // which holds its own reference.
        if (window) {
            window->close();
            gui->removeChild(std::shared_ptr<GUIWidget>(window), true);
        }
        window.reset();
        auto& d = user()->getData();
        d.m_clan = ClanVO();
        d.name.clear();
        BankTest::TearDown();
    }
    void joinClan(bool leads, double rate) {
        auto& clan = user()->getData().m_clan;
        // Starting from an empty clan drops the old members and any deposit, so setDeposit() has
        // to come after this call.
        clan = ClanVO();
        clan.setId(7);
        clan.addMember(BaseUser(object({{"nick", "Я"}, {"leader", leads}})));
        // Exactly one of the two members leads, so giving up the lead hands it to the other one.
        clan.addMember(BaseUser(object({{"nick", "Друг"}, {"leader", !leads}})));
        clan.setExchangeRate(rate);
    }
    // "amount" is what is left for exchange and "myAmount" the player's own deposit. They are
    // independent here, and a test may set one to 0 and keep the other.
    static void setDeposit(int moneyType, int amount, int mine) {
        PropertyBag bag;
        const core::Amf record = object({{"moneyType", moneyType}, {"amount", amount}, {"myAmount", mine}});
        PropertyBag::readInt(bag, record, 0, "moneyType");
        PropertyBag::readInt(bag, record, 1, "amount");
        PropertyBag::readInt(bag, record, 2, "myAmount");
        user()->getData().m_clan.setMoneyExchange(bag);
    }
    GUIClanExchanger& open() {
        // The window is built once per test. Later calls reopen the same object, so a test can
        // check what a reopened window reads anew, and references to it stay valid until
        // TearDown().
        if (!window) {
            window = std::make_shared<GUIClanExchanger>();
            window->init();
            // Closed before it joins the gui, so that the open() below starts from a closed window
            // whatever state init() leaves.
            window->close();
            gui->addChild(window);
        }
        window->open();
        return *window;
    }
    void click(const std::shared_ptr<GUIWidget>& sender) {
        window->onWidgetEvent(sender.get(), 0, GUIWidget::kUiClicked, {});
    }
    static int alpha(const std::shared_ptr<GUIFrameButton>& button) { return button->getBackground()->getOpacity(); }
    // Changing the user's data alone updates nothing on screen; the post is what makes an open
    // window read it, and flush() makes that happen before the next check.
    static void post(int id, EventParams params = {}) {
        Model::getInstance()->post(id, std::move(params));
        flush();
    }

    std::shared_ptr<GUIClanExchanger> window;
};

TEST_F(ClanExchanger, TheRateFieldShowsCoinsForOneRealAndTheGameAmountIsCutToWholeReals) {
    GUIClanExchanger& w = open();
    EXPECT_EQ(w.getRate(), 250);
    // The field shows the price of one whole real: 250 x 100 = 25,000.
    EXPECT_EQ(w.getRateField()->getMoney(), 25000);
    EXPECT_EQ(w.getMyMoney()->getMoney(), 60000);
    EXPECT_EQ(w.getMyReal()->getReal(), 520);
    // Both the 70,000 entered and the 60,000 owned cover two whole steps of 25,000, so 50,000
    // stays, and 50,000 / 250 = 200 is received.
    w.getGameAmount()->setMoney(70000, false);
    w.onGameAmountChanged();
    EXPECT_EQ(w.getGameAmount()->getMoney(), 50000);
    EXPECT_EQ(w.getRealToReceive()->getReal(), 200);
    EXPECT_TRUE(w.getDepositGameButton()->isInteractive());
    // One coin short of a step, so the amount falls to 0 and there is nothing to deposit.
    w.getGameAmount()->setMoney(24999, false);
    w.onGameAmountChanged();
    EXPECT_EQ(w.getGameAmount()->getMoney(), 0);
    EXPECT_FALSE(w.getDepositGameButton()->isInteractive());
}

TEST_F(ClanExchanger, ARateChangeKeepsTheRealsToReceiveWhileAffordable) {
    GUIClanExchanger& w = open();
    w.getGameAmount()->setMoney(50000, false);
    w.onGameAmountChanged();
    ASSERT_EQ(w.getRealToReceive()->getReal(), 200);
    // The reals are kept and the coins recomputed: 200 x 200 = 40,000, which the player can pay.
    user()->getData().m_clan.setExchangeRate(200);
    post(BusEvent::kClanInfoChanged);
    EXPECT_EQ(w.getGameAmount()->getMoney(), 40000);
    EXPECT_EQ(w.getRealToReceive()->getReal(), 200);
    // At 400 the player's 60,000 buy one real only.
    user()->getData().m_clan.setExchangeRate(400);
    // Keeping 200 would now cost 80,000. The coin amount is 40,000 at both rates, so only the
    // reals, down from 200 to 100, show that the change was handled.
    post(BusEvent::kClanInfoChanged);
    EXPECT_EQ(w.getGameAmount()->getMoney(), 40000);
    EXPECT_EQ(w.getRealToReceive()->getReal(), 100);
}

TEST_F(ClanExchanger, TheRealAmountStaysWithinTheWholeRealsOwned) {
    GUIClanExchanger& w = open();
    // 345 stays as entered, without rounding, because it is below the five whole reals in 520.
    w.getRealAmount()->setReal(345);
    w.onRealAmountChanged();
    EXPECT_EQ(w.getRealAmount()->getReal(), 345);
    EXPECT_EQ(w.getGameToReceive()->getMoney(), 345 * 250);
    EXPECT_TRUE(w.getDepositRealButton()->isInteractive());
    // Now 299 holds two whole reals, so the limit is 200 and the entered 345 is cut to it.
    user()->getData().m_real = 299;
    post(BusEvent::kMoneyChanged);
    EXPECT_EQ(w.getRealAmount()->getReal(), 200);
    EXPECT_EQ(w.getGameToReceive()->getMoney(), 200 * 250);
    EXPECT_EQ(w.getMyReal()->getReal(), 299);
}

TEST_F(ClanExchanger, TheArrowsStepByOneRealAndNeverBelowZero) {
    GUIClanExchanger& w = open();
    // The amount is already 0; the step down must leave it there, with the button inert and
    // dimmed.
    click(w.getGameLess());
    EXPECT_EQ(w.getGameAmount()->getMoney(), 0);
    EXPECT_FALSE(w.getDepositGameButton()->isInteractive());
    EXPECT_EQ(alpha(w.getDepositGameButton()), 125);
    click(w.getGameMore());
    EXPECT_EQ(w.getGameAmount()->getMoney(), 25000);
    EXPECT_EQ(w.getRealToReceive()->getReal(), 100);
    EXPECT_EQ(alpha(w.getDepositGameButton()), 255);
    click(w.getGameMore());
    // The third step would need 75,000 of the 60,000 owned, so the amount stays at 50,000.
    click(w.getGameMore());
    EXPECT_EQ(w.getGameAmount()->getMoney(), 50000);
    click(w.getRealMore());
    click(w.getRealMore());
    EXPECT_EQ(w.getRealAmount()->getReal(), 200);
    click(w.getRealLess());
    click(w.getRealLess());
    // One click more than the two steps taken up, to show that the amount stops at 0.
    click(w.getRealLess());
    EXPECT_EQ(w.getRealAmount()->getReal(), 0);
    EXPECT_FALSE(w.getDepositRealButton()->isInteractive());
}

TEST_F(ClanExchanger, TheDepositPanelFollowsTheClanRecord) {
    GUIClanExchanger& w = open();
    EXPECT_TRUE(w.getNoMoneyLeft()->isVisible());
    EXPECT_TRUE(w.getNoMoneyMine()->isVisible());
    EXPECT_FALSE(w.getLeftForExchange()->isVisible());
    EXPECT_FALSE(w.getTakeBackButton()->isInteractive());
    EXPECT_EQ(alpha(w.getTakeBackButton()), 125);
    // The two figures differ, so a label that reads the wrong one is noticed.
    setDeposit(kReal, 100, 200);
    post(BusEvent::kClanInfoChanged);
    EXPECT_TRUE(w.getLeftForExchange()->isVisible());
    EXPECT_FALSE(w.getNoMoneyLeft()->isVisible());
    EXPECT_TRUE(w.getLeftForExchange()->isRealMode());
    EXPECT_EQ(w.getLeftForExchange()->getReal(), 100);
    EXPECT_EQ(w.getMyDeposit()->getReal(), 200);
    EXPECT_TRUE(w.getTakeBackButton()->isInteractive());
    // Nothing is left for exchange while the player's own deposit remains, so one label gives way
    // to its "no money" text and the other doesn't. The currency changes along with it.
    setDeposit(kGame, 0, 25000);
    post(BusEvent::kClanInfoChanged);
    EXPECT_TRUE(w.getNoMoneyLeft()->isVisible());
    EXPECT_FALSE(w.getMyDeposit()->isRealMode());
    EXPECT_EQ(w.getMyDeposit()->getMoney(), 25000);
}

TEST_F(ClanExchanger, TheButtonsSendTheCommands) {
    GUIClanExchanger& w = open();
    click(w.getRealMore());
    click(w.getRealMore());
    click(w.getDepositRealButton());
    click(w.getGameMore());
    click(w.getDepositGameButton());
    click(w.getTakeBackButton());
    // The field holds the price of a whole real, so the command's rate is a hundredth of it:
    // 30,000 is sent as 300.
    w.getRateField()->setMoney(30000, true);
    w.onRateChanged();
    click(w.getChangeRateButton());
    // Four commands for four buttons: the arrow clicks and the rate edit send nothing by
    // themselves.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "clanExchangeMoney");
    EXPECT_EQ(sent[0].get("real").toInt(), 200);
    EXPECT_EQ(sent[1].get("game").toInt(), 25000);
    // The coin deposit must carry no "real" key, although 200 was offered just before.
    EXPECT_FALSE(sent[1].hasKey("real"));
    EXPECT_TRUE(sent[2].get("cancel").toBool());
    EXPECT_EQ(sent[3].get("cmd").toString(), "clanSetExchangeRate");
    EXPECT_EQ(sent[3].get("rate").toInt(), 300);
    // After a deposit both offers are reset and both "Внести" wait for a new amount.
    EXPECT_EQ(w.getRealAmount()->getReal(), 0);
    EXPECT_EQ(w.getGameAmount()->getMoney(), 0);
    EXPECT_FALSE(w.getDepositRealButton()->isInteractive());
    EXPECT_FALSE(w.getDepositGameButton()->isInteractive());
    EXPECT_FALSE(w.getChangeRateButton()->isInteractive());
}

TEST_F(ClanExchanger, ATypedRateIsPulledIntoTheBounds) {
    GUIClanExchanger& w = open();
    // The bounds 100 and 1000 are 10,000 and 100,000 in the field, so 200,000 comes down and 5,000
    // and 0 come up. None of the kept values is the present 25,000, so the button is active in
    // each case.
    const std::pair<int, int> cases[] = {{30000, 30000}, {200000, 100000}, {5000, 10000}, {0, 10000}};
    for (const auto& [typed, kept] : cases) {
        SCOPED_TRACE(typed);
        w.getRateField()->setMoney(typed, true);
        w.onRateChanged();
        EXPECT_EQ(w.getRateField()->getMoney(), kept);
        EXPECT_TRUE(w.getChangeRateButton()->isInteractive());
    }
}

TEST_F(ClanExchanger, OnlyTheLeaderChangesTheRateAndAMemberRecordShowsItAtOnce) {
    joinClan(false, 250);
    GUIClanExchanger& w = open();
    EXPECT_FALSE(w.getChangeRateButton()->isVisible());
    // The panel is already open, so the button has to follow the member event without a reopening.
    joinClan(true, 250);
    post(BusEvent::kClanMemberChanged);
    EXPECT_TRUE(w.getChangeRateButton()->isVisible());
    joinClan(false, 250);
    post(BusEvent::kClanMemberChanged);
    EXPECT_FALSE(w.getChangeRateButton()->isVisible());
}

TEST_F(ClanExchanger, ALocationChangeClosesAndEventsWhileClosedDoNothing) {
    // The player's location is set before opening, since the event's id is compared with it: 1 is
    // no change, 2 is.
    user()->getData().m_areaId = 1;
    GUIClanExchanger& w = open();
    EXPECT_TRUE(w.isOpen());
    // The location the player stands in, told again, keeps it open.
    post(BusEvent::kAreaChanged, {{"areaId", 1}});
    EXPECT_TRUE(w.isOpen());
    post(BusEvent::kAreaChanged, {{"areaId", 2}});
    EXPECT_FALSE(w.isOpen());
    // Both records change while the window is closed. The old figures below show that it ignored
    // the events, and the reopening at the end shows that nothing was lost by that.
    user()->getData().m_money = 100000;
    post(BusEvent::kMoneyChanged);
    setDeposit(kReal, 100, 100);
    post(BusEvent::kClanInfoChanged);
    EXPECT_EQ(w.getMyMoney()->getMoney(), 60000);
    EXPECT_TRUE(w.getNoMoneyMine()->isVisible());
    // Every opening rebuilds from the records.
    open();
    EXPECT_EQ(w.getMyMoney()->getMoney(), 100000);
    EXPECT_FALSE(w.getNoMoneyMine()->isVisible());
}

TEST_F(ClanExchanger, ARateOfZeroAllowsNoExchange) {
    // At rate 0 a whole real costs 0 coins, so the number of affordable reals can't be found by
    // division. Both amounts have to stay at 0, although the player owns money of both kinds.
    joinClan(true, 0);
    GUIClanExchanger& w = open();
    click(w.getGameMore());
    click(w.getRealMore());
    EXPECT_EQ(w.getGameAmount()->getMoney(), 0);
    EXPECT_EQ(w.getRealAmount()->getReal(), 0);
    EXPECT_EQ(w.getGameToReceive()->getMoney(), 0);
    EXPECT_FALSE(w.getDepositGameButton()->isInteractive());
    EXPECT_FALSE(w.getDepositRealButton()->isInteractive());
}

TEST_F(ClanExchanger, ThePanelsStackRateDepositRealGameAndTheRulesLowest) {
    GUIClanExchanger& w = open();
    const auto& content = w.getContent();
    ASSERT_EQ(content->getChildCount(), 5);
    EXPECT_EQ(content->getChildAt(0), w.getRules());
    // Child 0 is the rules panel, and each later child must have a larger bottom than the one
    // before. Since the lowest panel has the smallest value, the coordinate grows upwards, and
    // adding the panels in another order breaks the stack.
    for (int i = 1; i < 5; ++i) EXPECT_GT(content->getChildAt(i)->getBottom(), content->getChildAt(i - 1)->getBottom());
    auto text = std::dynamic_pointer_cast<GUILabel>(w.getRules()->findChildByName("rulesText", true, false));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getText(), "Обмен внутри клана.");
}

}  // namespace
}  // namespace qm::test
