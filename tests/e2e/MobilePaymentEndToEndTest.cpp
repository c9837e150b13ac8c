// The mobile payment page and the clan money exchanger against the double with its stand-in
// "money" page and the player leading the double's clan: the page lists the payment systems, the
// first system's offer opens the double's page, which credits the reals; the phone system wants
// a phone; the terminal shows the player's id; the link system continues on its page. At the
// first location's "Клановый меняла" two reals meet the made-up member's coins, the rest is taken
// back, the leader sets a new rate, and a walk away closes the window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/BankFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlert.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/bank/GUIBank.h"
#include "modules/bank/GUIClanExchanger.h"
#include "modules/bank/GUIMobilePayPage.h"
#include "modules/bank/GUIMobilePaySystemInfoPanel.h"
#include "modules/bank/GUIMobilePaySystemList.h"
#include "modules/bank/GUIMobilePaySystemListLabel.h"
#include "modules/bank/GUIMobilePaymentItem.h"
#include "modules/bank/GUIMobilePayments.h"
#include "records/Settings.h"
#include "gui/GUILazySprite.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"

namespace qm::test {
namespace mobile_payment_e2e {
namespace {

namespace dc = devcontent;

class MobilePaymentEndToEnd : public EndToEndOnLocation {
protected:
    MobilePaymentEndToEnd() : EndToEndOnLocation("mobile payments", "mobile_pay_") {
        stepsLimit = std::chrono::seconds(30);
    }
    std::vector<std::string> extraServerArguments() const override { return {"--payments", "--clan_role=leader"}; }
    void press(GUIWidget& button) {
        button.postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        step();
    }
    int accepted(const std::string& cmd, const std::string& part = "") const {
        int n = 0;
        for (const std::string& line : commandsWith("cmd " + cmd + " seq "))
            if (line.find(" ok") != std::string::npos && line.find(part) != std::string::npos) ++n;
        return n;
    }
    /// Picks the list's row of the payment system and waits until the panel shows it.
    GUIMobilePaySystemListLabel* pick(GUIMobilePayPage& page, int payTypeId) {
        auto& list = *page.getList();
        for (int i = 0; i < list.getItemCount(); ++i) {
            auto row = std::dynamic_pointer_cast<GUIMobilePaySystemListLabel>(list.getItemAt(i));
            if (!row || row->getPayTypeId() != payTypeId) continue;
            list.onWidgetEvent(row.get(), GUIMobilePaySystemList::kListId, GUIWidget::kUiPressed, {});
            EXPECT_TRUE(stepsUntil([&] { return list.getCurrentLabel() == row.get(); }));
            step();
            return row.get();
        }
        ADD_FAILURE() << "no row " << payTypeId;
        return nullptr;
    }
    /// Fetches the recorded payment page as a browser would and waits for the double's credit.
    void pay(const std::string& url, int payType, int reals) {
        const HttpResult r = request(url, server.caFile());
        EXPECT_EQ(r.status, 200) << url;
        const std::string line = "payment " + std::string(dc::kBankMoneyPath) + " uid " + std::to_string(user()->getId()) +
                                 " payType " + std::to_string(payType) + " credited 0 coins " + std::to_string(reals) +
                                 " reals";
        ASSERT_TRUE(stepsUntil([&] { return !serverLines(line).empty(); })) << testing::PrintToString(server.lines());
    }
};

TEST_F(MobilePaymentEndToEnd, ThePlayerPaysBySystemAndExchangesWithinTheClan) {
    enterAsNewPlayer("mobile@example.org", "secret-pass-38", "Меняла");
    if (HasFatalFailure()) return;
    UserVO* player = user();
    const std::string uid = std::to_string(player->getId());
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));

    // 1. The mobile bank mode: the purchase tab lists A, B, C and D, and A is picked.
    World* world = World::getInstance();
    Settings settings = world->getSettings();
    settings.m_fields[46] = std::string();
    world->setSettings(std::move(settings));
    Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("bank")}});
    std::shared_ptr<GUIBank> bank;
    ASSERT_TRUE(stepsUntil([&] { return (bank = window<GUIBank>("bank")) && bank->isOpen() && bank->getSheet(); }));
    auto page = std::dynamic_pointer_cast<GUIMobilePayPage>(bank->getSheet()->getCurrentPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->getList());
    ASSERT_TRUE(stepsUntil([&] { return page->getList()->getCurrentLabel() != nullptr; }));
    EXPECT_EQ(page->getList()->getCurrentLabel()->getPayTypeId(), dc::kPayTypeOffers);
    EXPECT_EQ(page->getList()->getItemCount(), 4);
    auto panel = page->getInfoPanel();
    ASSERT_TRUE(stepsUntil([&] { return panel->getMode() == GUIMobilePaySystemInfoPanel::Mode::Offers; }));
    auto ratePrice = std::dynamic_pointer_cast<GUILabel>(panel->findChildByName("ratePrice", true, false));
    ASSERT_TRUE(ratePrice);
    EXPECT_EQ(ratePrice->getText(), "$2.5.");
    shoot("page");

    // 2. A's 1-real offer opens the double's page, which credits 1.00 real.
    const std::string host = "/pay/money.php?uid=" + uid + "&payType=";
    const int reals = player->getReal();
    auto offer = panel->getOffers()->getItems()[0];
    ASSERT_FALSE(offer->isGoldMode());
    press(*offer->getBuyButton());
    ASSERT_TRUE(stepsUntil([&] { return !urls.empty(); }));
    EXPECT_NE(urls.back().find(host + std::to_string(dc::kPayTypeOffers) +
                               "&goldMode=false&sum=1.000000&mobilePlatform=desktop"),
              std::string::npos)
        << urls.back();
    pay(urls.back(), dc::kPayTypeOffers, 100);
    ASSERT_TRUE(stepsUntil([&] { return player->getReal() == reals + 100; }));

    // 3. B without a phone: the alert and nothing opened; then the phone and Enter.
    pick(*page, dc::kPayTypePhone);
    ASSERT_TRUE(panel->getPhoneInput());
    urls.clear();
    press(*panel->getOffers()->getItems()[0]->getBuyButton());
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Банк: Неверно указан номер телефона");
    EXPECT_TRUE(urls.empty());
    alerts.clear();
    for (const auto& child : gui()->getChildren())
        if (std::dynamic_pointer_cast<GUIAlert>(child) && child->isOpen()) child->close();
    step();
    panel->getPhoneInput()->setText("9161234567");
    panel->getPhoneInput()->submit();
    ASSERT_TRUE(stepsUntil([&] { return panel->getOffers()->getItems()[0]->getPhone() == "9161234567"; }));
    press(*panel->getOffers()->getItems()[0]->getBuyButton());
    ASSERT_TRUE(stepsUntil([&] { return !urls.empty(); }));
    EXPECT_NE(urls.back().find(host + std::to_string(dc::kPayTypePhone) +
                               "&goldMode=false&sum=1.000000&params%5Bphone%5D=9161234567&mobilePlatform=desktop"),
              std::string::npos)
        << urls.back();
    pay(urls.back(), dc::kPayTypePhone, 100);
    ASSERT_TRUE(stepsUntil([&] { return player->getReal() == reals + 200; }));

    // 4. C shows the player's id; D continues on its page with the two ids only.
    pick(*page, dc::kPayTypeTerminal);
    EXPECT_EQ(panel->getMode(), GUIMobilePaySystemInfoPanel::Mode::Terminal);
    auto id = std::dynamic_pointer_cast<GUILabel>(panel->findChildByName("playerId", true, false));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->getText(), uid);
    shoot("terminal");
    pick(*page, dc::kPayTypeLink);
    ASSERT_TRUE(panel->getContinueButton());
    urls.clear();
    panel->getContinueButton()->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(stepsUntil([&] { return !urls.empty(); }));
    const std::string linkTail = host + std::to_string(dc::kPayTypeLink);
    ASSERT_GE(urls.back().size(), linkTail.size());
    EXPECT_EQ(urls.back().substr(urls.back().size() - linkTail.size()), linkTail) << urls.back();
    bank->close();
    step();

    // 5. The exchanger from the first location's button.
    clickLinkButton(dc::clanExchangerLinkId(dc::kAreaCount));
    std::shared_ptr<GUIClanExchanger> exchanger;
    ASSERT_TRUE(stepsUntil(
        [&] { return (exchanger = window<GUIClanExchanger>("clanexchanger")) && exchanger->isOpen(); }));
    ASSERT_TRUE(exchanger->getRateField());
    EXPECT_EQ(exchanger->getRateField()->getMoney(), dc::kClanStartExchangeRate * 100);
    EXPECT_TRUE(exchanger->getChangeRateButton()->isVisible());
    EXPECT_TRUE(exchanger->getNoMoneyLeft()->isVisible());
    EXPECT_TRUE(exchanger->getNoMoneyMine()->isVisible());
    shoot("exchanger");

    // 6. Two reals meet the made-up member's 25,000 coins: 1.00 real is matched.
    const int coins = player->getMoney();
    press(*exchanger->getRealMore());
    ASSERT_TRUE(stepsUntil([&] { return exchanger->getRealAmount()->getReal() == 100; }));
    press(*exchanger->getRealMore());
    ASSERT_TRUE(stepsUntil([&] { return exchanger->getRealAmount()->getReal() == 200; }));
    press(*exchanger->getDepositRealButton());
    ASSERT_TRUE(stepsUntil([&] { return accepted("clanExchangeMoney", "real 200 matched 25000") == 1; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return player->getMoney() == coins + dc::kDevClanExchangeDeposit; }));
    ASSERT_TRUE(stepsUntil([&] { return exchanger->getLeftForExchange()->isVisible(); }));
    EXPECT_EQ(exchanger->getLeftForExchange()->getReal(), 100);
    EXPECT_EQ(exchanger->getMyDeposit()->getReal(), 200);
    shoot("deposit");

    // 7. The rest comes back.
    const int before = player->getReal();
    press(*exchanger->getTakeBackButton());
    ASSERT_TRUE(stepsUntil([&] { return accepted("clanExchangeMoney", "cancel 100") == 1; }));
    ASSERT_TRUE(stepsUntil([&] { return player->getReal() == before + 100; }));
    ASSERT_TRUE(stepsUntil([&] { return exchanger->getNoMoneyMine()->isVisible(); }));
    EXPECT_TRUE(exchanger->getNoMoneyLeft()->isVisible());

    // 8. The leader sets 30,000 coins a real.
    exchanger->getRateField()->setMoney(30000, true);
    exchanger->onRateChanged();
    press(*exchanger->getChangeRateButton());
    ASSERT_TRUE(stepsUntil([&] { return accepted("clanSetExchangeRate", "rate 300") == 1; }));
    ASSERT_TRUE(stepsUntil([&] { return exchanger->getRate() == 300; }));
    EXPECT_EQ(exchanger->getRateField()->getMoney(), 30000);

    // 9. A walk to the next location closes the window.
    ScriptClient::processLink(1, false);
    ASSERT_TRUE(stepsUntil([&] { return player->getAreaId() == 2; })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return !exchanger->isOpen(); }));
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace mobile_payment_e2e
}  // namespace qm::test
