/*
 * Exercises the bank window and its pages for card payment, exchange and credit, from the player's
 * state to what leaves the client. A test sets settings, reals, bonus or loan, builds the page,
 * and clicks through the page's own handler. The outcome is read from opened URLs, recorded
 * commands, alerts or bus events. Where one page serves several table rows, the records or the
 * page's shown state are reset between rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/sender/CommandSender.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/bank/GUIBank.h"
#include "modules/bank/GUICreditPage.h"
#include "modules/bank/GUIEnPayItem.h"
#include "modules/bank/GUIEnPayPage.h"
#include "modules/bank/GUIExchangePage.h"
#include "modules/bank/GUIMobilePayPage.h"
#include "modules/bank/tests/BankTestSupport.h"
#include "core/utils/Format.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

class BankWindow : public BankTest {
protected:
    static void click(GUIWidget& target, GUIWidget* sender, int id) {
        target.onWidgetEvent(sender, id, GUIWidget::kUiClicked, {});
    }
    // The window is added to the GUI before it is opened. The caller has to close and remove it,
    // or it stays in the GUI for the rest of the test.
    std::shared_ptr<GUIBank> openBank() {
        auto bank = GUIBank::create();
        gui->addChild(bank);
        bank->open();
        return bank;
    }
};

TEST_F(BankWindow, ThePaymentUrlFollowsTheKeyTheBonusAndTheHost) {
    struct Case {
        const char* name;
        const char* key;
        const char* host;  // nullptr: no session
        double bonusEnd;
        std::string pwUrl;
        std::string url;  // opened; empty: nothing
    };
    // A bonus that ends at 1000 is already over, because the clock stands at 1000. One that ends
    // at 2000 adds a percent-encoded {"min_bonus":500,"bonus":10}, where 500 is the minimum
    // payment of the settings and 10 the bonus. Relative settings get the info domain in front,
    // while a complete address is opened as it is.
    const Case cases[] = {
        {"expired bonus", "ewallet", "h", 1000.0, "pay/wallet?uid=%i", "https://h/pp.php?uid=7"},
        {"running bonus", "ewallet", "h", 2000.0, "pay/wallet?uid=%i",
         "https://h/pp.php?uid=7&data=%7B%22min_bonus%22%3A500%2C%22bonus%22%3A10%7D"},
        {"host with its scheme", "ewallet", "https://h", 0.0, "pay/wallet?uid=%i", "https://h/pp.php?uid=7"},
        {"host with a closing slash", "ewallet", "https://h/", 0.0, "pay/wallet?uid=%i",
         "https://h/pp.php?uid=7"},
        {"wallet setting", "paywall", "h", 0.0, "pay/wallet?uid=%i", "https://site/pay/wallet?uid=7"},
        {"setting without a directive", "paywall", "h", 0.0, "https://pay.example/form",
         "https://pay.example/form"},
        {"sms setting", "sms", "h", 0.0, "pay/wallet?uid=%i", "https://site/pay/sms?uid=7"},
        {"missing setting", "paywall", "h", 0.0, "", ""},
        {"unknown key", "paypal", "h", 0.0, "pay/wallet?uid=%i", ""},
        {"no session", "paywall", nullptr, 0.0, "pay/wallet?uid=%i", ""},
    };
    // One page answers all rows. It is never shown or added to the GUI, so its handling of the
    // event depends only on init.
    auto page = std::make_shared<GUIEnPayPage>(nullptr);
    page->init();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        urls.clear();
        setPayment(15, kBonusItem, test.pwUrl);
        setBonus(10, test.bonusEnd, 0);
        if (test.host)
            setSession(test.host);
        else
            CommandSender::getInstance()->setSession(nullptr);
        // This is the event a payment block posts when clicked, so the page's choice of address is
        // tested without building the blocks.
        Model::getInstance()->post(BusEvent::kPaymentBlockClicked, {{"url", std::string(test.key)}});
        flush();
        // An empty expectation means that the opener must not be called at all, not that it is
        // called with an empty address.
        if (test.url.empty()) {
            EXPECT_TRUE(urls.empty());
        } else {
            ASSERT_EQ(urls.size(), 1u);
            EXPECT_EQ(urls[0], test.url);
        }
    }
}

TEST_F(BankWindow, BlocksPostTheirKeyAndThePageShowsOneContent) {
    // The caption is split at the bar: the part before it becomes the title and the part after it
    // the text. Without a bar neither label is built.
    auto item = std::make_shared<GUIEnPayItem>("sms", "sms.png", "smsBigIcon.png", "SMS|Покупка");
    item->init();
    ASSERT_TRUE(item->getTitleLabel());
    EXPECT_EQ(item->getTitleLabel()->getText(), "SMS");
    EXPECT_EQ(item->getTextLabel()->getText(), "Покупка");
    BusRecorder bus{BusEvent::kPaymentBlockClicked};
    click(*item, item->getBuyButton().get(), 0);
    click(*item, item->getBackground().get(), 0);
    // The button and the background both count as a click on the block, but the block itself as
    // sender does not, so three clicks give two events.
    click(*item, item.get(), 0);  // another sender
    flush();
    ASSERT_EQ(bus.count(BusEvent::kPaymentBlockClicked), 2u);
    EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kPaymentBlockClicked)[0].at("url")), "sms");

    auto bare = std::make_shared<GUIEnPayItem>("sms", "sms.png", "smsBigIcon.png", "SMS без черты");
    bare->init();
    EXPECT_FALSE(bare->getTitleLabel());
    EXPECT_FALSE(bare->getTextLabel());

    auto page = std::make_shared<GUIEnPayPage>(nullptr);
    page->init();
    page->setSize(1200, 700);
    page->onPageShown();
    // Showing a second time must not stack a second content on the first, so the page still has
    // one child afterwards.
    page->onPageHidden();
    page->onPageShown();
    EXPECT_EQ(page->getChildCount(), 1);
    ASSERT_TRUE(page->getContent());
    EXPECT_EQ(page->getContent()->getChildCount(), 2);  // the strip and the row
}

TEST_F(BankWindow, TheBankModePicksThePurchasePageAndTheLoanFlagTheCreditPage) {
    struct Case {
        const char* mode;
        bool loanPage;
        bool cardPage;
        int tabs;
    };
    // The mode is compared exactly: "EN", "en " with a space and an empty mode all lead to the
    // mobile page. The loan flag works separately and takes the third tab away when it is false.
    const Case cases[] = {{"en", true, true, 3},
                          {"EN", true, false, 3},
                          {"en ", true, false, 3},
                          {"", true, false, 3},
                          {"en", false, true, 2}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string("mode '") + test.mode + "'");
        setBankSettings(test.mode, test.loanPage);
        auto bank = openBank();
        ASSERT_TRUE(bank->getSheet());
        EXPECT_EQ(bank->getSheet()->getPageCount(), test.tabs);
        const auto first = bank->getSheet()->getPage(0);
        // Exactly one of the two casts may succeed, so the two checks together also rule out a
        // first page of some other type.
        EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<GUIEnPayPage>(first)), test.cardPage);
        EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<GUIMobilePayPage>(first)), !test.cardPage);
        EXPECT_EQ(bank->getSheet()->getCurrentPage(), first);
        EXPECT_TRUE(std::dynamic_pointer_cast<GUIExchangePage>(bank->getSheet()->getPage(1)));
        bank->close();
        EXPECT_FALSE(bank->getSheet());
        // The closed window is removed so that the next row opens its bank in a GUI without the
        // previous one.
        gui->removeChild(std::shared_ptr<GUIWidget>(bank), true);
    }
}

TEST_F(BankWindow, TheExchangeArrowsStayWithinTheRealsAndTheButtonSendsTheAmount) {
    user()->getData().m_real = 250;
    auto page = std::make_shared<GUIExchangePage>(nullptr);
    page->init();
    page->setSize(1200, 700);
    page->onPageShown();
    const auto& amount = page->getAmount();
    // The minus arrow from 50 ends at 0 and not below. Four plus clicks then end at the 250 reals
    // the player holds, and the coins follow at 100 for each real: 25000.
    amount->setReal(50);
    click(*page, page->getMinusArrow().get(), GUIExchangePage::kMinusId);
    EXPECT_EQ(amount->getReal(), 0);
    for (int i = 0; i < 4; ++i) click(*page, page->getPlusArrow().get(), GUIExchangePage::kPlusId);
    EXPECT_EQ(amount->getReal(), 250);
    EXPECT_EQ(page->getCoins()->getMoney(), 25000);

    click(*page, page->getExchangeButton().get(), 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "exchange");
    EXPECT_EQ(sent[0].get("amount").toInt(), 250);
    // Sending resets the amount to 0 at once, without a reply. That is why the second click on the
    // button finds nothing to exchange and sends nothing.
    EXPECT_EQ(amount->getReal(), 0);
    EXPECT_EQ(page->getCoins()->getMoney(), 0);
    click(*page, page->getExchangeButton().get(), 0);  // 0: nothing
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(BankWindow, TheCreditPageShowsTheSectionsOfTheLoan) {
    struct Case {
        const char* name;
        int amount, max, maxLoan;
        bool take, current;
        std::string maximum;
    };
    // The section for taking a loan is open while some of the line is free, the section for the
    // current loan while something is owed. In the third row 3000 of 5000 are used, so both are
    // open and 2000 can still be taken.
    const Case cases[] = {
        {"no line", 0, 0, 0, false, false, ""},
        {"a line without credit", 0, 0, 5000, true, false, "Максимальная сумма: {real 5000}"},
        {"part of the line used", 3000, 5000, 2000, true, true, "Максимальная сумма: {real 2000}"},
        {"the whole line used", 5000, 5000, 0, false, true, ""},
    };
    // The page is given this label and writes its refusal there when neither section can be
    // opened.
    auto caption = GUILabel::create("", "static/data/font/normal.fnt", 0, 0, false);
    auto page = std::make_shared<GUICreditPage>(caption);
    page->init();
    page->setSize(1200, 700);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        setLoan(test.amount, test.max, 500.0);  // passed: the server time is 1000
        user()->getData().m_maxLoan = test.maxLoan;
        page->onPageShown();
        EXPECT_EQ(page->getTakeSection()->isOpen(), test.take);
        EXPECT_EQ(page->getCurrentSection()->isOpen(), test.current);
        if (!test.take && !test.current) EXPECT_EQ(caption->getText(), "Вы не можете взять кредит");
        if (test.take) {
            EXPECT_EQ(page->getMaximumText()->getText(), test.maximum);
            // The free sum is the maximum less the debt once there is a loan, and the player's own
            // loan limit when there is none. Setting 99999 has to fall back to the same sum.
            EXPECT_EQ(page->getAmount()->getReal(), test.amount ? test.max - test.amount : test.maxLoan);
            page->getAmount()->setReal(99999);
            EXPECT_EQ(page->getAmount()->getReal(), test.amount ? test.max - test.amount : test.maxLoan);
        }
        if (test.current) {
            EXPECT_EQ(page->getToPayText()->getText(),
                      "Сумма к оплате: {real " + std::to_string(test.amount) + "}");
            // The loan was due at 500 and the clock is at 1000, so the remaining time would be
            // -500; the text shows a duration of 0 instead.
            EXPECT_EQ(page->getDueText()->getText(), "Срок погашения: " + Utils::formatDuration(0, false, 2));
        }
        // The same page is hidden and shown again for each row, so onPageShown has to read the
        // loan anew and reset both sections.
        page->onPageHidden();
    }
}

TEST_F(BankWindow, RepayingAndTakingCheckTheRealsAndPunishments) {
    setLoan(3000, 5000, 5000.0);
    user()->getData().m_maxLoan = 2000;
    auto page = std::make_shared<GUICreditPage>(nullptr);
    page->init();
    page->setSize(1200, 700);
    page->onPageShown();
    // The reals change after the page was shown, so the check has to read them at the click. 2999
    // is one short of the debt of 3000, and exactly 3000 is enough.
    user()->getData().m_real = 2999;
    click(*page, page->getRepayButton().get(), 0);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], (std::pair<std::string, std::string>(
                             "Кредит", "У Вас не хватает реалов для погашения кредита.")));
    user()->getData().m_real = 3000;
    click(*page, page->getRepayButton().get(), 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "payOffLoan");

    sent.clear();
    alerts.clear();
    // The mere presence of an entry blocks the loan; its bag is empty. Once the entries are
    // cleared, the same button sends the request.
    user()->getData().m_punishments[1] = PropertyBag();
    click(*page, page->getTakeButton().get(), 0);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].second, "Невозможно выполнить данное действие, на Вас наложено наказание");
    user()->getData().m_punishments.clear();
    click(*page, page->getTakeButton().get(), 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "getLoan");
    // The amount was never touched, so the page's starting value is sent: the 5000 maximum less
    // the 3000 owed.
    EXPECT_EQ(sent[0].get("amount").toInt(), 2000);
    page->onPageHidden();
}

}  // namespace
}  // namespace qm::test
