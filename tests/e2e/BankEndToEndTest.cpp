// The bank against the development server with the stand-in payment pages and the "bank" kit
// (the discount collection whole, the bonus collection without its lock): the key G opens the
// purchase tab with the blocks and both collection panels; a block's payment page, fetched as a
// browser would, credits 5.00 reals; the discount collection starts its 15 % bonus, which the
// e-wallet page then adds; reals are exchanged for coins and credit is taken and repaid, each
// decided by the double; the lock bought at the global store completes the bonus collection.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/BankFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/platform/Platform.h"
#include "game/script/ProcessStoreItem.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/bank/GUIBank.h"
#include "modules/bank/GUIBankCollection.h"
#include "modules/bank/GUIBankCollections.h"
#include "modules/bank/GUICreditPage.h"
#include "modules/bank/GUIEnPayItem.h"
#include "modules/bank/GUIEnPayPage.h"
#include "modules/bank/GUIExchangePage.h"
#include "modules/spellbook/collections/GUICollectionReadyWindow.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"

namespace qm::test {
namespace bank_e2e {
namespace {

namespace dc = devcontent;

class BankEndToEnd : public EndToEndOnLocation {
protected:
    BankEndToEnd() : EndToEndOnLocation("bank", "bank_") { stepsLimit = std::chrono::seconds(30); }
    std::vector<std::string> extraServerArguments() const override { return {"--payments", "--kit=bank"}; }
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
    std::shared_ptr<GUIBankCollections> strip(const GUIEnPayPage& page) const {
        if (!page.getContent()) return nullptr;
        for (const auto& child : page.getContent()->getChildren())
            if (auto s = std::dynamic_pointer_cast<GUIBankCollections>(child)) return s;
        return nullptr;
    }
    std::shared_ptr<GUIEnPayItem> block(const GUIEnPayPage& page, const std::string& key) const {
        return page.getContent() ? std::dynamic_pointer_cast<GUIEnPayItem>(
                                       page.getContent()->findChildByName("pay_" + key, true, false))
                                 : nullptr;
    }
    /// Fetches the recorded payment page as a browser would; the double's credit line follows.
    void pay(const std::string& url, const std::string& path, int credited) {
        const HttpResult r = request(url, server.caFile());
        EXPECT_EQ(r.status, 200) << url;
        const std::string line = "payment " + path + " uid " + std::to_string(user()->getId()) +
                                 " credited " + std::to_string(credited);
        ASSERT_TRUE(stepsUntil([&] { return !serverLines(line).empty(); }))
            << testing::PrintToString(server.lines());
    }
};

TEST_F(BankEndToEnd, ThePlayerBuysCollectsExchangesAndBorrowsDecidedByTheDouble) {
    enterAsNewPlayer("bank@example.org", "secret-pass-12", "Казначей");
    if (HasFatalFailure()) return;
    UserVO* player = user();

    // 1. The key G: the purchase tab with the three blocks and both panels.
    pressKey(SDL_SCANCODE_G);
    std::shared_ptr<GUIBank> bank;
    ASSERT_TRUE(
        stepsUntil([&] { return (bank = window<GUIBank>("bank")) && bank->isOpen() && bank->getSheet(); }));
    auto purchase = std::dynamic_pointer_cast<GUIEnPayPage>(bank->getSheet()->getCurrentPage());
    ASSERT_TRUE(purchase);
    auto panels = strip(*purchase);
    ASSERT_TRUE(panels);
    ASSERT_TRUE(panels->getDiscountPanel());
    ASSERT_TRUE(panels->getBonusPanel());
    EXPECT_EQ(panels->getDiscountPanel()->getStatusLabel()->getText(), "Можно собрать коллекцию");
    EXPECT_EQ(panels->getBonusPanel()->getStatusLabel()->getText(), "Недостаточно элементов");
    for (const char* key : {"paywall", "ewallet", "sms"}) EXPECT_TRUE(block(*purchase, key)) << key;

    // 2. The first block's page credits 5.00 reals, which the model shows after the double's word.
    const int reals = player->getReal();
    press(*block(*purchase, "paywall")->getBuyButton());
    ASSERT_TRUE(stepsUntil([&] { return !urls.empty(); }));
    const std::string uid = std::to_string(player->getId());
    EXPECT_NE(urls.back().find("/pay/wallet?uid=" + uid), std::string::npos) << urls.back();
    pay(urls.back(), dc::kBankWalletPath, dc::kBankTestPayment);
    ASSERT_TRUE(stepsUntil([&] { return player->getReal() == reals + dc::kBankTestPayment; }));

    // 3. The discount collection: the ready window after the double's success, then the badge.
    press(*panels->getDiscountPanel()->getCollectButton());
    ASSERT_TRUE(stepsUntil([&] { return accepted("exchangeCollection") == 1; }));
    std::shared_ptr<GUICollectionReadyWindow> ready;
    ASSERT_TRUE(stepsUntil([&] {
        return (ready = window<GUICollectionReadyWindow>("collectionReadyWindow")) && ready->isOpen();
    }));
    ready->close();
    ASSERT_TRUE(stepsUntil([&] { return panels->getDiscountPanel()->isBonusActive(); }));
    ASSERT_TRUE(stepsUntil([&] {
        return panels->getDiscountPanel()->getBadgeText()->getText().find("{real 15000}") !=
               std::string::npos;
    }));
    EXPECT_TRUE(panels->getDiscountPanel()->getBadge()->isVisible());

    // 4. The e-wallet page carries the bonus and credits it.
    urls.clear();
    press(*block(*purchase, "ewallet")->getBuyButton());
    ASSERT_TRUE(stepsUntil([&] { return !urls.empty(); }));
    EXPECT_NE(urls.back().find("/pp.php?uid=" + uid + "&data=%7B%22min_bonus%22%3A500%2C%22bonus%22%3A15%7D"),
              std::string::npos)
        << urls.back();
    const int beforeBonus = player->getReal();
    const int withBonus = dc::kBankTestPayment + dc::kBankTestPayment * dc::kBankDiscountValue / 100;
    pay(urls.back(), dc::kBankEwalletPath, withBonus);
    ASSERT_TRUE(stepsUntil([&] { return player->getReal() == beforeBonus + withBonus; }));

    // 5. Two plus clicks exchange 2.00 reals for 20,000 coins.
    auto exchange = std::dynamic_pointer_cast<GUIExchangePage>(bank->getSheet()->getPage(1));
    ASSERT_TRUE(exchange);
    bank->getSheet()->selectPage(exchange);
    step();
    const int coins = player->getMoney();
    press(*exchange->getPlusArrow());
    ASSERT_TRUE(stepsUntil([&] { return exchange->getAmount()->getReal() == 100; }));
    press(*exchange->getPlusArrow());
    ASSERT_TRUE(stepsUntil([&] { return exchange->getAmount()->getReal() == 200; }));
    press(*exchange->getExchangeButton());
    ASSERT_TRUE(stepsUntil([&] { return accepted("exchange", "amount 200") == 1; }));
    ASSERT_TRUE(stepsUntil([&] { return player->getMoney() == coins + 20000; }));

    // 6. Credit: 20.00 taken, both sections; repaid, the take section alone.
    auto credit = std::dynamic_pointer_cast<GUICreditPage>(bank->getSheet()->getPage(2));
    ASSERT_TRUE(credit);
    bank->getSheet()->selectPage(credit);
    step();
    EXPECT_EQ(credit->getMaximumText()->getText(), "Максимальная сумма: {real 5000}");
    credit->getAmount()->setReal(2000);
    press(*credit->getTakeButton());
    ASSERT_TRUE(stepsUntil([&] { return accepted("getLoan", "amount 2000") == 1; }));
    ASSERT_TRUE(stepsUntil([&] { return credit->getCurrentSection()->isOpen(); }));
    EXPECT_TRUE(credit->getTakeSection()->isOpen());
    press(*credit->getRepayButton());
    ASSERT_TRUE(stepsUntil([&] { return accepted("payOffLoan") == 1; }));
    ASSERT_TRUE(stepsUntil([&] { return !credit->getCurrentSection()->isOpen(); }));
    EXPECT_TRUE(credit->getTakeSection()->isOpen());

    // 7. The lock from the global store completes the bonus collection; its exchange brings the
    // chest into the bag.
    bank->getSheet()->selectPage(purchase);
    step();
    panels = strip(*purchase);
    ASSERT_TRUE(panels);
    ScriptClient::processStore(dc::kShopNpcId, "", 0, {ProcessStoreItem(dc::kBankPartOfferId, 1, "")});
    ASSERT_TRUE(stepsUntil([&] { return accepted("processStore") == 1; }));
    ASSERT_TRUE(stepsUntil(
        [&] { return panels->getBonusPanel()->getStatusLabel()->getText() == "Можно собрать коллекцию"; }));
    press(*panels->getBonusPanel()->getCollectButton());
    ASSERT_TRUE(stepsUntil([&] { return accepted("exchangeCollection") == 2; }));
    ASSERT_TRUE(
        stepsUntil([&] { return player->getBag().countByTemplate(dc::kBankBonusItemTplId, "bag") > 0; }));
    if (auto r = window<GUICollectionReadyWindow>("collectionReadyWindow")) r->close();
    expectNoAlertAndNoErrorReply();
    bank->close();
}

}  // namespace
}  // namespace bank_e2e
}  // namespace qm::test
