/*
 * Checks the bank's strip of two collection panels, the discount one and the chest one, against
 * payment settings, the bag, the bonus and the server clock. The strip takes its settings when it
 * is created, so a test that changes them creates a new strip. Bag changes reach an existing panel
 * as bus events, which need a flush before anything is checked. Clicks go straight to the panel's
 * handler, and their results are read from the recorded commands, alerts and events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/utils/Format.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/bank/GUIBankCollection.h"
#include "modules/bank/GUIBankCollections.h"
#include "modules/bank/tests/BankTestSupport.h"
#include "modules/spellbook/collections/CollectionExchange.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

class BankCollections : public BankTest {
protected:
    // Calls the target's handler directly with the sender and id a real click would carry. No hit
    // test or interactive check is run on the way, so the panel's own conditions are what the
    // tests see.
    static void click(GUIWidget& target, GUIWidget* sender, int id) {
        target.onWidgetEvent(sender, id, GUIWidget::kUiClicked, {});
    }
    static bool sameColour(const cocos2d::ccColor3B& a, const cocos2d::ccColor3B& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }
    // Answers the command with the given sequence number. The first flush delivers the reply, the
    // second one delivers events that its handlers may have posted in turn.
    void reply(int seq, bool status) {
        Model::getInstance()->post(BusEvent::kCommandReply, {{"seq", seq}, {"status", status}});
        flush();
        flush();
    }
};

TEST_F(BankCollections, TheStripHoldsTheDiscountAndTheChestPanel) {
    auto strip = GUIBankCollections::create(1000);
    ASSERT_TRUE(strip->getDiscountPanel());
    ASSERT_TRUE(strip->getBonusPanel());
    // 464 is a width in unscaled pixels, so it is compared only where the screen scale is 1. The
    // panel itself may be wider than the computed width, hence the lower bound.
    if (scaleToScreen(1.f) == 1.f) {
        EXPECT_EQ(GUIBankCollections::panelWidth(1000), 464);
        EXPECT_GE(strip->getBonusPanel()->getWidth(), 464);
    }
    ASSERT_TRUE(strip->getDiscountPanel()->getDiscountLabel());
    // The 15 comes from the discount value the fixture sets; a non-zero value gives the panel a
    // percentage label in place of a chest.
    EXPECT_EQ(strip->getDiscountPanel()->getDiscountLabel()->getText(), "15%");
    EXPECT_FALSE(strip->getDiscountPanel()->getChest());
    EXPECT_TRUE(strip->getBonusPanel()->getChest());
    EXPECT_FALSE(strip->getBonusPanel()->getDiscountLabel());
    EXPECT_EQ(strip->getDiscountPanel()->getHeaderLabel()->getText(), "Коллекция\"Скидка\"");

    // A discount value of 0 makes the discount collection a chest panel; a missing collection
    // leaves its panel out.
    setPayment(0, kBonusItem);
    strip = GUIBankCollections::create(1000);
    ASSERT_TRUE(strip->getDiscountPanel());
    EXPECT_TRUE(strip->getDiscountPanel()->getChest());
    EXPECT_FALSE(strip->getDiscountPanel()->getBadge());
    // Neither 99 nor 98 is the id of a collection the fixture creates, which are 1 and 2, so both
    // lookups find nothing and the strip stays empty.
    store(&World::setPaymentSettings,
          PaymentSettings(object({{"discountCollection", 99}, {"bonusCollection", 98}})));
    strip = GUIBankCollections::create(1000);
    EXPECT_FALSE(strip->getDiscountPanel());
    EXPECT_FALSE(strip->getBonusPanel());
    EXPECT_EQ(strip->getChildCount(), 0);
}

TEST_F(BankCollections, TheStatusFollowsTheBagAndTheChestOpensTheItemCardOnlyWithAnItem) {
    // The discount collection needs both A and B, so holding A alone leaves it incomplete.
    own(A, 1);
    auto strip = GUIBankCollections::create(1000);
    const auto& panel = strip->getDiscountPanel();
    EXPECT_EQ(panel->getStatusLabel()->getText(), "Недостаточно элементов");
    // Red, dark enough to read on the panel's yellow face.
    const cocos2d::ccColor3B missing = panel->getStatusLabel()->getColor();
    EXPECT_GT(missing.r, 100);
    EXPECT_EQ(missing.g, 0);
    EXPECT_EQ(missing.b, 0);
    // readableOn has to hand the colour back unchanged, which shows that it needs no correction
    // against that background.
    EXPECT_TRUE(sameColour(Gui::readableOn(missing, cocos2d::ccColor3B{245, 215, 110}), missing));
    EXPECT_FALSE(panel->getCollectButton()->isInteractive());
    EXPECT_EQ(panel->getDescriptionLabel()->getText(), "Скидка на покупку");

    own(B, 1);
    // The panel created before B was owned has to pick the change up from this event; the strip is
    // not rebuilt.
    Model::getInstance()->post(BusEvent::kBagItemChanged, {{"itemId", std::string("i102")}});
    flush();
    EXPECT_EQ(panel->getStatusLabel()->getText(), "Можно собрать коллекцию");
    EXPECT_TRUE(sameColour(panel->getStatusLabel()->getColor(), Gui::getNamedColor("title")));
    EXPECT_TRUE(panel->getCollectButton()->isInteractive());

    const auto& chestPanel = strip->getBonusPanel();
    // The count is compared with its earlier value, so the check does not depend on cards
    // requested before this point.
    const int before = gui->getItemInfoCount();
    click(*chestPanel, chestPanel->getChest().get(), GUIBankCollection::kChestId);
    EXPECT_EQ(gui->getItemInfoCount(), before + 1);
    EXPECT_EQ(boost::any_cast<int>(gui->getLastItemInfo().at("itemTplId")), kBonusItem);

    // A bonus item of 0 means there is no item to show: the chest is still there and can be
    // clicked, but the count stays where the previous click left it.
    setPayment(15, 0);
    strip = GUIBankCollections::create(1000);
    click(*strip->getBonusPanel(), strip->getBonusPanel()->getChest().get(), GUIBankCollection::kChestId);
    EXPECT_EQ(gui->getItemInfoCount(), before + 1);
}

TEST_F(BankCollections, CollectingSendsTheExchangeAndTheReadyEventFollowsOnlyTheSuccessfulReply) {
    own(A, 1);
    own(B, 1);
    auto strip = GUIBankCollections::create(1000);
    const auto& panel = strip->getDiscountPanel();
    BusRecorder bus{BusEvent::kCollectionChanged};
    click(*panel, panel->getCollectButton().get(), GUIBankCollection::kCollectId);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "exchangeCollection");
    EXPECT_EQ(sent[0].get("id").toInt(), kDiscountId);
    // Sending alone must not announce a changed collection; only the reply decides that, so the
    // bus is emptied and checked before any reply arrives.
    flush();
    EXPECT_EQ(bus.count(BusEvent::kCollectionChanged), 0u);
    reply(1, false);
    EXPECT_EQ(bus.count(BusEvent::kCollectionChanged), 0u);

    // After the refused exchange the same button has to work again. This time the reply succeeds,
    // and exactly one event names the collection.
    click(*panel, panel->getCollectButton().get(), GUIBankCollection::kCollectId);
    reply(1, true);
    ASSERT_EQ(bus.count(BusEvent::kCollectionChanged), 1u);
    EXPECT_EQ(boost::any_cast<int>(bus.of(BusEvent::kCollectionChanged)[0].at("collectionId")), kDiscountId);

    // While a bonus runs the discount collection is refused here, complete or not.
    sent.clear();
    // The bonus ends at 2000 and the server clock stands at 1000, so it is still running. The
    // command list was emptied just before, so any command found afterwards would come from this
    // click.
    setBonus(10, 2000.0, 100000);
    click(*panel, panel->getCollectButton().get(), GUIBankCollection::kCollectId);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "Коллекция");
    EXPECT_EQ(alerts[0].second, "Невозможно собрать коллекцию, время действия текущего бонуса не истекло");
    Model::getInstance()->post(BusEvent::kConnectionReset, {});
    flush();
}

TEST_F(BankCollections, TheBadgeCountsTheBonusDownAndGivesWayAtItsEnd) {
    struct Case {
        int bonus;
        int limit;
        double secondsLeft;
        std::string text;
    };
    // The maximum in the first text is the bonus percentage of the limit: 10 percent of 100000 is
    // 10000. With a limit of 0 the text leaves the maximum out.
    const Case cases[] = {
        {10, 100000, 7500.0,
         "Максимальный бонус {real 10000} будет действовать в течении " +
             Utils::formatDuration(7500, true, 2)},
        {10, 0, 30.0, "Бонус будет действовать в течении " + Utils::formatDuration(30, true, 2)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        // The previous case moved the clock to the end of its bonus, so each case first sets it
        // back to 1000.
        setServerTime(1000.0);
        setBonus(test.bonus, 1000.0 + test.secondsLeft, test.limit);
        auto strip = GUIBankCollections::create(1000);
        const auto& panel = strip->getDiscountPanel();
        ASSERT_TRUE(panel->isBonusActive());
        EXPECT_TRUE(panel->getBadge()->isVisible());
        EXPECT_FALSE(panel->getCollectButton()->isVisible());
        EXPECT_FALSE(panel->getHeaderLabel()->isVisible());
        EXPECT_FALSE(strip->getBonusPanel()->isBonusActive());  // the chest panel has no badge
        panel->update(0.016f);
        EXPECT_EQ(panel->getBadgeText()->getText(), test.text);
        // Once a second: a second later the text names one second less.
        setServerTime(1001.0);
        // Less than a second of frame time has built up here, about 0.5, so the old text stays
        // although the clock has moved. The next step of 0.6 passes one second and rewrites it:
        // 7500 seconds, or 2 h 5 min, become 2 h 4 min 59 s.
        panel->update(0.5f);
        EXPECT_EQ(panel->getBadgeText()->getText(), test.text);
        panel->update(0.6f);
        EXPECT_NE(panel->getBadgeText()->getText(), test.text);
        // The end: the collection face comes back on the next frame, without a server event.
        setServerTime(1000.0 + test.secondsLeft);
        panel->update(0.016f);
        EXPECT_FALSE(panel->isBonusActive());
        EXPECT_FALSE(panel->getBadge()->isVisible());
        EXPECT_TRUE(panel->getCollectButton()->isVisible());
    }
}

}  // namespace
}  // namespace qm::test
