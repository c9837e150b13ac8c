/*
 * Checks the mobile payment screens, from the amount strings in the settings to the URL that is
 * opened. The fixture stores payment settings, currencies and one "money" URL in the world; the
 * tests then build a single offer row, a group of offers or the whole page on top of them. On the
 * page a picked system goes from the list to the info panel, which shows offers, a terminal text
 * or a link. Much of this is deferred: bus posts need flush(), and picks and the end of a bonus
 * need update(), so checks made before those calls see the old state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/cache/GetParam.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "gui/GUIFrameButton.h"
#include "gui/cells/GUICell.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/bank/GUIMobilePayPage.h"
#include "modules/bank/GUIMobilePaySystemInfoPanel.h"
#include "modules/bank/GUIMobilePaySystemList.h"
#include "modules/bank/GUIMobilePaySystemListLabel.h"
#include "modules/bank/GUIMobilePaymentItem.h"
#include "modules/bank/GUIMobilePayments.h"
#include "modules/bank/MobilePayUrl.h"
#include "modules/bank/tests/BankTestSupport.h"
#include "records/Settings.h"

namespace qm::test {
namespace {

// The two bonus items. SetUp() ties kItemA to a threshold of 10 whole units and kItemB to one of
// 50.
constexpr int kItemA = 103;
constexpr int kItemB = 104;

// One pay type as a table row. The tests fill it by position, so the field order is part of their
// tables: phone, terminal and hideReal stand side by side, and swapping two of them would still
// compile but choose another panel mode.
struct PayTypeRow {
    int id;
    double order;
    // A system in test mode is listed for an admin and left out for other players.
    bool testMode;
    // Key into the currency table of SetUp(), where 1 is dollars and 2 is roubles. A code without
    // an entry gets the dollar format.
    int currency;
    // Price of one whole unit in the system's currency.
    double rate;
    // Added once to the price of a payment, whatever its amount.
    double ante;
    bool phone;
    bool terminal;
    // Gives the link mode, unless terminal is set as well: the terminal wins.
    bool hideReal;
    const char* title;
    const char* link;
    const char* description;
};

// Real amounts here are hundredths of a whole unit: 100 is 1 unit and 1000 is 10. Prices, bonus
// thresholds and the "sum" of the URL are counted in whole units, so a check that mixes the two
// scales is off by a factor of 100.
class MobilePayment : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        // Two fixed amounts, then -1, which asks for the row with a typed amount. The map gives
        // the bonus item for each threshold in whole units.
        setOfferSettings("100,500,-1", object({{"10", kItemA}, {"50", kItemB}}));
        AmfMap<Url> urls;
        // The payment URL takes its path from the entry with the code "money"; without it the
        // query follows the host directly.
        urls["money"] = Url(object({{"id", 1}, {"code", "money"}, {"url", "pay/money.php"}}));
        store(&World::setUrls, std::move(urls));
        AmfLongMap<Currency> currencies;
        // The closing dot belongs to the format, which is why expected prices read "$3.5." with a
        // dot at the end.
        currencies[1] = Currency(object({{"code", 1}, {"format", "$%s."}}));
        currencies[2] = Currency(object({{"code", 2}, {"format", "%s руб."}}));
        store(&World::setCurrencies, std::move(currencies));
    }
    void TearDown() override {
        // Put back because one test makes the player an admin, which would list test-mode systems
        // in later tests.
        user()->getData().m_admin = false;
        BankTest::TearDown();
    }
    // Replaces the payment settings as a whole. fixUserPayment is the amount the typed row starts
    // with: 1000, or 10 whole units.
    void setOfferSettings(const std::string& fixed, const core::Amf& sums) {
        store(&World::setPaymentSettings, PaymentSettings(object({{"fixPayments", fixed},
                                                                  {"standartSums", sums},
                                                                  {"fixUserPayment", 1000}})));
    }
    // Replaces the whole pay type table. Call it before showPage(), which lists the systems stored
    // at that time.
    void setPayTypes(const std::vector<PayTypeRow>& rows) {
        AmfLongMap<PayType> table;
        for (const PayTypeRow& r : rows)
            table[r.id] = PayType(object({{"id", r.id},
                                          {"order", r.order},
                                          {"testMode", r.testMode},
                                          {"logo", "test_white.png"},
                                          {"currency", r.currency},
                                          {"rate", r.rate},
                                          {"ante", r.ante},
                                          {"phone", r.phone},
                                          {"terminal", r.terminal},
                                          {"hideRealSelect", r.hideReal},
                                          {"additionalTitle", r.title},
                                          {"link", r.link},
                                          {"description", r.description}}));
        store(&World::setPayTypes, std::move(table));
    }
    // A row on its own, without a page or a parent, so the tests hand it events and updates
    // themselves. The pay type is 3 and the ante 1.0. The amount counts reals for a gold row too:
    // item(100, true) is one whole unit and costs the same as item(100, false).
    static std::shared_ptr<GUIMobilePaymentItem> item(int amount, bool gold, bool phone = false,
                                                      double rate = 2.5) {
        auto row = std::make_shared<GUIMobilePaymentItem>(amount, 500, kUid, 3, gold, rate, 1.0, "$%s.", phone, "");
        row->init();
        return row;
    }
    // Texts of the direct children only, in child order; labels nested deeper are not found.
    static std::vector<std::string> texts(GUIFrame& frame) {
        std::vector<std::string> out;
        for (int i = 0; i < frame.getChildCount(); ++i)
            if (auto label = std::dynamic_pointer_cast<GUILabel>(frame.getChildAt(i))) out.push_back(label->getText());
        return out;
    }
    // The systems are listed when this returns, but none is picked yet: that waits for later
    // updates. The gui keeps the page as a child, so a test that shows a second page hides the
    // first one beforehand.
    std::shared_ptr<GUIMobilePayPage> showPage() {
        auto page = std::make_shared<GUIMobilePayPage>(nullptr);
        page->init();
        page->setSize(1200, 700);
        gui->addChild(page);
        page->onPageShown();
        return page;
    }
    // Pay type ids in the order the page added them, which is the order a test compares with its
    // expected sorting.
    static std::vector<int> rowIds(GUIMobilePaySystemList& list) {
        std::vector<int> ids;
        // A vertical list puts each new item first: the first row added is the last one.
        for (int i = list.getItemCount() - 1; i >= 0; --i)
            if (auto row = std::dynamic_pointer_cast<GUIMobilePaySystemListLabel>(list.getItemAt(i)))
                ids.push_back(row->getPayTypeId());
        return ids;
    }
};

// Each fixed amount gives a real row and then a gold row, while -1 gives one typed row: 100 and
// 500 make four rows and the typed one is the fifth.
TEST_F(MobilePayment, FixedPaymentsGiveRealAndGoldRowsAndOneTypedRow) {
    GUIMobilePayments offers(800, kUid, 3, false, 2.5, 1.0, "$%s.", false, "");
    offers.init();
    const auto& items = offers.getItems();
    ASSERT_EQ(items.size(), 5u);
    struct Expect {
        bool gold;
        int amount;
        bool typed;
    };
    // A gold row shows 100 times the reals of its pair: 100 becomes 10000 and 500 becomes 50000.
    // The typed row starts at fixUserPayment, 1000.
    const Expect expected[] = {{false, 100, false}, {true, 10000, false}, {false, 500, false},
                               {true, 50000, false}, {false, 1000, true}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->isGoldMode(), expected[i].gold);
        EXPECT_EQ(items[i]->getAmount(), expected[i].amount);
        EXPECT_EQ(items[i]->isTypedAmount(), expected[i].typed);
    }
    // The typed row spans the row; the pairs share it.
    EXPECT_GT(items[4]->getWidth(), items[0]->getWidth() * 2 - 40);
    EXPECT_EQ(items[0]->getWidth(), items[1]->getWidth());
    // The two scales meet in whole units: 1000 reals are 10 units, and 10000 gold is 1 unit, the
    // same purchase as the 100 reals beside it.
    EXPECT_EQ(items[4]->getWholeUnits(), 10.0);
    EXPECT_EQ(items[1]->getWholeUnits(), 1.0);
}

// A piece is trimmed and must then be a whole number that fits an int. "12x" is not read as 12,
// and a number out of range gives 0 for either sign instead of wrapping. -1 has to come through
// unchanged, since it marks the typed row.
TEST_F(MobilePayment, BadPiecesOfTheFixedPaymentsGiveZero) {
    const std::pair<const char*, int> cases[] = {{"100", 100},  {" 500 ", 500}, {"-1", -1}, {"", 0},
                                                 {"abc", 0},    {"12x", 0},     {"99999999999", 0},
                                                 {"-99999999999", 0}};
    for (const auto& [piece, value] : cases) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(MobilePay::parseAmount(piece), value);
    }
}

// This is where an unreadable piece of the settings ends up: parsed as 0, it gives a row whose
// button exists but is grey and takes no clicks. The last check shows that an ordinary amount
// keeps its button active.
TEST_F(MobilePayment, AZeroAmountCannotBeBoughtAndEarnsNothing) {
    auto row = item(0, false);
    ASSERT_TRUE(row->getBuyButton());
    EXPECT_FALSE(row->getBuyButton()->isInteractive());
    EXPECT_EQ(row->getBuyButton()->getBackground()->getTextureAtlas()->getProgramName(),
              std::string(GUISprite::kGreyProgram));
    EXPECT_TRUE(row->getBonusItems().empty());
    EXPECT_TRUE(item(100, false)->getBuyButton()->isInteractive());
}

// Thresholds are used up from the largest down: 7000 reals are 70 units, which hold 50 once and
// leave 20, which hold 10 twice. The result is one kItemB and two kItemA, in that order, for reals
// and gold alike.
TEST_F(MobilePayment, BonusItemsFollowTheLargestThresholds) {
    auto seventy = item(7000, false);
    const std::vector<std::pair<int, int>> expected = {{kItemB, 1}, {kItemA, 2}};
    EXPECT_EQ(seventy->getBonusItems(), expected);
    ASSERT_TRUE(seventy->getBonusCell());
    // With two kinds of bonus the cell given here is that of kItemA, the second entry, not that of
    // the largest threshold.
    EXPECT_EQ(seventy->getBonusCell()->getItemId(), kItemA);
    EXPECT_EQ(item(7000, true)->getBonusItems(), expected);
    // 9 units stay below the lowest threshold of 10.
    EXPECT_TRUE(item(900, false)->getBonusItems().empty());

    // A threshold whose item id is 0 awards nothing, although 30 units reach it three times.
    setOfferSettings("100", object({{"10", 0}}));
    EXPECT_TRUE(item(3000, false)->getBonusItems().empty());
}

// One unit costs 2.5 * 1 + 1.0 = 3.5, and the number is printed without trailing zeros. Gold costs
// the same because the price comes from whole units, not from the amount shown.
TEST_F(MobilePayment, ThePriceIsTheRateTimesWholeUnitsAndTheAnte) {
    EXPECT_EQ(item(100, false)->getPriceText(), "$3.5.");
    EXPECT_EQ(item(100, true)->getPriceText(), "$3.5.");
    // 500 reals are 5 units: 30 * 5 + 0 = 150, with no decimals printed.
    auto roubles = std::make_shared<GUIMobilePaymentItem>(500, 500, kUid, 3, false, 30.0, 0.0, "%s руб.", false, "");
    roubles->init();
    EXPECT_EQ(roubles->getPriceText(), "150 руб.");

    // A typed 10.5 reals is cut to 10 whole units before the row is rebuilt.
    auto typed = item(-1, false);
    ASSERT_TRUE(typed->isTypedAmount());
    typed->getAmountWidget()->setReal(1050);
    typed->onAmountChanged();
    typed->update(0.f);
    // The cut amount is also written back to the input widget, so the number shown and the price
    // agree: 2.5 * 10 + 1.0 = 26.
    EXPECT_EQ(typed->getAmount(), 1000);
    EXPECT_EQ(typed->getAmountWidget()->getReal(), 1000);
    EXPECT_EQ(typed->getPriceText(), "$26.");
    EXPECT_EQ(typed->getWholeUnits(), 10.0);
}

TEST_F(MobilePayment, TheMoneyBonusLabelGoesAtTheFirstFrameAfterItsEnd) {
    // Ten percent until server time 2000. On one whole unit that is 0.10, the text looked for
    // below with its leading space.
    setBonus(10, 2000.0, 0);
    auto row = item(100, false);
    EXPECT_TRUE(row->isBonusShown());
    const auto shown = texts(*row);
    EXPECT_NE(std::find(shown.begin(), shown.end(), " + 0.10"), shown.end());
    // An update before the end must leave the label alone; without this check a row that drops it
    // at any update would pass.
    row->update(0.f);
    EXPECT_TRUE(row->isBonusShown());
    // The end itself is already outside the bonus: at exactly 2000 the next update removes the
    // label.
    setServerTime(2000.0);
    row->update(0.f);
    EXPECT_FALSE(row->isBonusShown());
    const auto after = texts(*row);
    EXPECT_EQ(std::find(after.begin(), after.end(), " + 0.10"), after.end());
}

TEST_F(MobilePayment, TheRowsRebuildOnUserInfoAndOnASuccessfulStoreAnswer) {
    auto row = item(100, false);
    // The row is built before the bonus is set and does not notice the change by itself; it needs
    // one of the posts below to rebuild.
    setBonus(10, 2000.0, 0);
    // Neither false nor the integer 1 counts as success, only a bool true. Both posts are
    // delivered by the same flush(), so one check covers the two.
    Model::getInstance()->post(BusEvent::kPaymentProducts, {{"success", false}});
    Model::getInstance()->post(BusEvent::kPaymentProducts, {{"success", 1}});
    flush();
    EXPECT_FALSE(row->isBonusShown());
    Model::getInstance()->post(BusEvent::kPaymentProducts, {{"success", true}});
    flush();
    EXPECT_TRUE(row->isBonusShown());
    // The opposite direction: the row still shows the bonus until the user info post makes it
    // rebuild without one.
    setBonus(0, 0.0, 0);
    Model::getInstance()->post(BusEvent::kUserInfoApplied, {});
    flush();
    EXPECT_FALSE(row->isBonusShown());
}

// A row that wants a phone accepts exactly ten digits once the spaces around them are trimmed.
// Anything else, an empty phone included, raises one alert and opens no URL.
TEST_F(MobilePayment, TheBuyButtonOpensThePaymentOrRefusesAWrongPhone) {
    struct Case {
        const char* name;
        int amount;
        bool gold;
        bool phone;
        const char* phoneText;
        const char* host;
        std::string url;  // empty: the alert, nothing opened
    };
    // The user id 7 and the pay type 3 given by item(). A host without a scheme gets https, one
    // with it is kept, and a closing slash is not doubled before the path.
    const std::string base = "https://h/pay/money.php?uid=7&payType=3";
    // The sum is in whole units with six decimals, so 500 reals give 5.000000. The brackets of
    // params[phone] appear percent-encoded. The ampersand case is ten characters long: a check of
    // the length alone would let it through and put a further parameter into the query.
    const Case cases[] = {
        {"gold 5", 500, true, false, "", "h", base + "&goldMode=true&sum=5.000000&mobilePlatform=desktop"},
        {"reals 1", 100, false, false, "", "h", base + "&goldMode=false&sum=1.000000&mobilePlatform=desktop"},
        {"a phone", 100, false, true, "9161234567", "h",
         base + "&goldMode=false&sum=1.000000&params%5Bphone%5D=9161234567&mobilePlatform=desktop"},
        {"a phone with spaces around", 100, false, true, " 9161234567 ", "h",
         base + "&goldMode=false&sum=1.000000&params%5Bphone%5D=9161234567&mobilePlatform=desktop"},
        {"eleven digits", 100, false, true, "89161234567", "h", ""},
        {"spaces inside", 100, false, true, "916 123 456", "h", ""},
        {"an ampersand", 100, false, true, "91612&a=12", "h", ""},
        {"no phone", 100, false, true, "", "h", ""},
        {"a host with its scheme", 100, false, false, "", "https://h",
         base + "&goldMode=false&sum=1.000000&mobilePlatform=desktop"},
        {"a host with a closing slash", 100, false, false, "", "h/",
         base + "&goldMode=false&sum=1.000000&mobilePlatform=desktop"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Both recorders are emptied for each case, since the checks below count exactly one URL
        // or one alert.
        urls.clear();
        alerts.clear();
        setSession(test.host);
        auto row = item(test.amount, test.gold, test.phone);
        row->setPhone(test.phoneText);
        row->onWidgetEvent(row->getBuyButton().get(), 0, GUIWidget::kUiClicked, {});
        if (test.url.empty()) {
            EXPECT_TRUE(urls.empty());
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].second, "Неверно указан номер телефона");
        } else {
            ASSERT_EQ(urls.size(), 1u);
            EXPECT_EQ(urls[0], test.url);
            EXPECT_TRUE(alerts.empty());
        }
    }
    // Without a "money" entry the URL is the host and the query.
    store(&World::setUrls, AmfMap<Url>());
    // The last case left the host as "h/", so it is set again. With no path, nothing stands
    // between the host and the question mark.
    setSession("h");
    EXPECT_EQ(item(100, false)->payUrl(), "https://h?uid=7&payType=3&goldMode=false&sum=1.000000&mobilePlatform=desktop");
}

TEST_F(MobilePayment, TheBonusCellShowsItsItem) {
    // 1000 reals are 10 units, which just reach the lowest threshold, so the row has a bonus cell
    // to click.
    auto row = item(1000, false);
    ASSERT_TRUE(row->getBonusCell());
    // Compared as a difference, so cards opened earlier do not matter.
    const int before = gui->getItemInfoCount();
    row->onWidgetEvent(row->getBonusCell().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_EQ(gui->getItemInfoCount(), before + 1);
    EXPECT_EQ(getParam<int>(gui->getLastItemInfo(), "itemTplId", 0), kItemA);
}

// ---- the page ----

TEST_F(MobilePayment, SystemsAreListedByOrderAndTheFirstIsPickedAtTheNextUpdate) {
    // Systems 2 and 3 share the order 1.0 and fall back to their ids, and system 1 with 2.0 comes
    // last. System 4 is in test mode and missing from the first page, although 0.5 would put it on
    // top.
    setPayTypes({{1, 2.0, false, 1, 2.5, 1.0, false, false, false, "Третья", "", ""},
                 {2, 1.0, false, 1, 2.5, 1.0, false, false, false, "Первая", "", ""},
                 {3, 1.0, false, 2, 30.0, 0.0, false, false, false, "Вторая", "", ""},
                 {4, 0.5, true, 1, 1.0, 0.0, false, false, false, "Проверка", "", ""}});
    auto page = showPage();
    auto list = page->getList();
    ASSERT_TRUE(list);
    EXPECT_EQ(rowIds(*list), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(list->getCurrentLabel(), nullptr);
    EXPECT_EQ(page->getInfoPanel()->getMode(), GUIMobilePaySystemInfoPanel::Mode::None);
    // The pick is not made while the page is shown. The queue is run first, then the page, the
    // list and the panel are updated in the direction in which the choice travels.
    flush();
    page->update(0.f);
    list->update(0.f);
    page->getInfoPanel()->update(0.f);
    ASSERT_NE(list->getCurrentLabel(), nullptr);
    EXPECT_EQ(list->getCurrentLabel()->getPayTypeId(), 2);
    EXPECT_TRUE(list->getCurrentLabel()->isSelected());
    EXPECT_EQ(page->getInfoPanel()->getMode(), GUIMobilePaySystemInfoPanel::Mode::Offers);
    page->onPageHidden();

    // Set before the second page is shown, because the list is filled there; the test-mode system
    // then takes the first place.
    user()->getData().m_admin = true;
    page = showPage();
    EXPECT_EQ(rowIds(*page->getList()), (std::vector<int>{4, 2, 3, 1}));
}

TEST_F(MobilePayment, AnUnknownCurrencyIsPricedInDollars) {
    // The currency code 9 has no entry in SetUp(), so the second system falls back to the dollar
    // format instead of an empty one.
    setPayTypes({{1, 1.0, false, 2, 30.0, 0.0, false, false, false, "Рубли", "", ""},
                 {2, 2.0, false, 9, 2.5, 0.0, false, false, false, "Никакая", "", ""}});
    auto page = showPage();
    std::vector<std::string> formats;
    auto& list = *page->getList();
    for (int i = list.getItemCount() - 1; i >= 0; --i)
        formats.push_back(std::dynamic_pointer_cast<GUIMobilePaySystemListLabel>(list.getItemAt(i))->getCurrencyFormat());
    EXPECT_EQ(formats, (std::vector<std::string>{"%s руб.", "$%s."}));
}

TEST_F(MobilePayment, PickingARowRebuildsThePanelOnceAndTheLabelShowsItsFrame) {
    setPayTypes({{1, 1.0, false, 1, 2.5, 1.0, false, false, false, "А", "", ""},
                 {2, 2.0, false, 1, 2.5, 1.0, false, true, false, "Б", "", ""}});
    auto page = showPage();
    auto list = page->getList();
    auto panel = page->getInfoPanel();
    // Index 0 holds the system added last, here the one with id 2, because new items go to the
    // front of the list.
    auto second = std::dynamic_pointer_cast<GUIMobilePaySystemListLabel>(list->getItemAt(0));
    ASSERT_EQ(second->getPayTypeId(), 2);
    EXPECT_FALSE(second->getDecoration(second->getFrameKey())->isVisible());
    // The same row is pressed twice with an update after each press. The second press must change
    // nothing, as a rebuild would discard what the panel already holds.
    for (int i = 0; i < 2; ++i) {
        list->onWidgetEvent(second.get(), GUIMobilePaySystemList::kListId, GUIWidget::kUiPressed, {});
        panel->update(0.f);
    }
    // Neither the page nor the list is updated in this test, so the automatic pick of the first
    // system does not add to the count.
    EXPECT_EQ(panel->getShowCount(), 1);
    EXPECT_EQ(panel->getMode(), GUIMobilePaySystemInfoPanel::Mode::Terminal);
    EXPECT_TRUE(second->isSelected());
    EXPECT_TRUE(second->getDecoration(second->getFrameKey())->isVisible());
    // Another row moves the frame.
    auto first = std::dynamic_pointer_cast<GUIMobilePaySystemListLabel>(list->getItemAt(1));
    list->onWidgetEvent(first.get(), GUIMobilePaySystemList::kListId, GUIWidget::kUiPressed, {});
    panel->update(0.f);
    EXPECT_EQ(panel->getShowCount(), 2);
    EXPECT_FALSE(second->isSelected());
    EXPECT_FALSE(second->getDecoration(second->getFrameKey())->isVisible());
}

TEST_F(MobilePayment, TheFlagsChooseOffersTerminalOrLink) {
    setPayTypes({{1, 1.0, false, 1, 2.5, 1.0, false, false, false, "Предложения", "", ""},
                 {2, 1.0, false, 1, 2.5, 1.0, false, true, false, "Терминал", "", "Оплата в <b>терминале</b>"},
                 {3, 1.0, false, 1, 2.5, 1.0, false, true, true, "Терминал тоже", "", ""},
                 {4, 1.0, false, 1, 2.5, 1.0, false, false, true, "Ссылка", "", ""}});
    auto page = showPage();
    auto& list = *page->getList();
    auto panel = page->getInfoPanel();
    using Mode = GUIMobilePaySystemInfoPanel::Mode;
    // Expected modes by pay type id, read as modes[id - 1]. Row 3 has both terminal and hideReal
    // set and still gives the terminal.
    const Mode modes[] = {Mode::Offers, Mode::Terminal, Mode::Terminal, Mode::Link};
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE(id);
        GUIMobilePaySystemListLabel* row = nullptr;
        for (int i = 0; i < list.getItemCount(); ++i) {
            auto label = std::dynamic_pointer_cast<GUIMobilePaySystemListLabel>(list.getItemAt(i));
            if (label->getPayTypeId() == id) row = label.get();
        }
        ASSERT_NE(row, nullptr);
        // Called directly, without the list and its selection; the mode can be read at once, with
        // no update in between.
        panel->showPaySystem(*row);
        EXPECT_EQ(panel->getMode(), modes[id - 1]);
        // The offers exist in the offers mode and are null in the other two, so callers must test
        // the pointer.
        EXPECT_EQ(static_cast<bool>(panel->getOffers()), modes[id - 1] == Mode::Offers);
        auto price = std::dynamic_pointer_cast<GUILabel>(panel->findChildByName("ratePrice", true, false));
        ASSERT_TRUE(price);
        // The rate alone: the ante of 1.0 is not part of it, or this would read 3.5.
        EXPECT_EQ(price->getText(), "$2.5.");
        // Row 2 is the terminal row with a description. Its panel shows that text and the player's
        // id, 7, in red.
        if (id == 2) {
            auto shownId = std::dynamic_pointer_cast<GUILabel>(panel->findChildByName("playerId", true, false));
            ASSERT_TRUE(shownId);
            EXPECT_EQ(shownId->getText(), "7");
            EXPECT_EQ(shownId->getColor(), (cocos2d::ccColor3B{225, 0, 0}));
            EXPECT_TRUE(panel->findChildByName("description", true, false));
        }
    }
}

TEST_F(MobilePayment, ThePhoneReachesTheOffersOnEnterOrWhenTheFieldIsLeft) {
    setPayTypes({{1, 1.0, false, 1, 2.5, 1.0, true, false, false, "Телефон", "", ""}});
    auto page = showPage();
    auto& list = *page->getList();
    auto panel = page->getInfoPanel();
    panel->showPaySystem(*std::dynamic_pointer_cast<GUIMobilePaySystemListLabel>(list.getItemAt(0)));
    auto input = panel->getPhoneInput();
    ASSERT_TRUE(input);
    ASSERT_TRUE(panel->getOffers());
    input->setText("9161234567");
    // Setting the text is not enough: the offers keep the old phone until the field reports an
    // event.
    for (const auto& offer : panel->getOffers()->getItems()) EXPECT_EQ(offer->getPhone(), "");
    panel->onWidgetEvent(input.get(), 0, GUIRichTextEdit::kUiSubmitted, {});
    for (const auto& offer : panel->getOffers()->getItems()) EXPECT_EQ(offer->getPhone(), "9161234567");
    input->setText("9000000000");
    // A second number shows that leaving the field replaces the phone passed on by Enter, not just
    // fills an empty one.
    panel->onWidgetEvent(input.get(), 0, GUIRichTextEdit::kUiEditingEnded, {});
    for (const auto& offer : panel->getOffers()->getItems()) EXPECT_EQ(offer->getPhone(), "9000000000");
}

// Unlike an offer row, the link mode lets an empty phone pass and simply leaves the parameter out.
// A phone that is given must still have ten digits, or the alert comes instead of the page.
TEST_F(MobilePayment, TheLinkModeOpensThePageWithTheIdsAndAValidPhoneOnly) {
    struct Case {
        const char* name;
        bool phone;
        const char* text;
        std::string url;  // empty: the alert
    };
    // The pay type is 4 here, and no goldMode, sum or platform follows: a link payment has no
    // amount chosen in the game.
    const std::string base = "https://h/pay/money.php?uid=7&payType=4";
    const Case cases[] = {
        {"no phone field", false, "", base},
        {"an empty phone", true, "", base},
        {"ten digits", true, "9161234567", base + "&params%5Bphone%5D=9161234567"},
        {"five digits", true, "12345", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        urls.clear();
        alerts.clear();
        setPayTypes({{4, 1.0, false, 1, 2.5, 1.0, test.phone, false, true, "Ссылка", "", ""}});
        auto page = showPage();
        auto panel = page->getInfoPanel();
        panel->showPaySystem(*std::dynamic_pointer_cast<GUIMobilePaySystemListLabel>(page->getList()->getItemAt(0)));
        // hideReal without terminal selects the link mode; the rest of the case makes sense in
        // that mode only.
        ASSERT_EQ(panel->getMode(), GUIMobilePaySystemInfoPanel::Mode::Link);
        if (test.phone) {
            ASSERT_TRUE(panel->getPhoneInput());
            panel->getPhoneInput()->setWideText(utf8ToUtf16(test.text));
        }
        panel->openPayment("Ссылка", panel->getPhoneInput(), 4);
        if (test.url.empty()) {
            EXPECT_TRUE(urls.empty());
            ASSERT_EQ(alerts.size(), 1u);
        } else {
            ASSERT_EQ(urls.size(), 1u);
            EXPECT_EQ(urls[0], test.url);
        }
        // The page is hidden and taken out of the gui, so the next case starts with its own page
        // and pay type table.
        page->onPageHidden();
        gui->removeChild(std::shared_ptr<GUIWidget>(page), true);
    }
    // The field admits digits only; the URL takes nothing else either.
    for (const char* bad : {"89161234567", "91612&x=1", "916 123 45"})
        EXPECT_EQ(GUIMobilePaySystemInfoPanel::paymentUrl(bad, 4), "") << bad;
}

}  // namespace
}  // namespace qm::test
