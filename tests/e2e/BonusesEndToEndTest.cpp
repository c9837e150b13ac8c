// The bonuses against the development server. With the daily gift and a 100 % money bonus: the
// daily window opens after entering, its gift is taken ("getDailyBonus"), then the held doubling
// offer opens and leads to the bank, and a later close of the daily window brings no offer back.
// With the online chest, a running NPC action and the payment stand-in: the chest shows the VIP
// offer, the action's window opens, a purchase with too few reals is refused with the bank alert
// and, after a payment, sold by the double; the due chest is collected. A short action closes its
// window by itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devserver/content/BankFacts.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/textures/CCImage.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/bank/BonusDailyBonusWindow.h"
#include "modules/bank/BonusOfferWindow.h"
#include "modules/bank/GUIBank.h"
#include "modules/bank/GUIChestBonusIcon.h"
#include "modules/bank/GUINpcActionWindow.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"

namespace qm::test {
namespace bonuses_e2e {
namespace {

namespace dc = devcontent;
using Modules::Bonus::DailyBonusWindow;
using Modules::Bonus::OfferWindow;

class BonusesEndToEnd : public EndToEndOnLocation {
protected:
    explicit BonusesEndToEnd(std::vector<std::string> arguments)
        : EndToEndOnLocation("bonuses", "bonuses_"), m_arguments(std::move(arguments)) {
        stepsLimit = std::chrono::seconds(30);
    }
    std::vector<std::string> extraServerArguments() const override { return m_arguments; }

    void press(GUIWidget& button) {
        button.postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        step();
    }
    int accepted(const std::string& cmd) const {
        int n = 0;
        for (const std::string& line : commandsWith("cmd " + cmd + " seq "))
            if (line.find(" ok") != std::string::npos) ++n;
        return n;
    }
    /// The window point at a fraction of a widget's box.
    static cocos2d::CCPoint pointIn(const GUIWidget& widget, float fx, float fy) {
        cocos2d::CCRect box = const_cast<GUIWidget&>(widget).getBoundingBox();
        const cocos2d::CCPoint origin = widget.getParent()->nodeToWorld(cocos2d::CCPoint(box.x, box.y));
        return cocos2d::CCPoint(origin.x + box.width * fx, origin.y + box.height * fy);
    }
    template <class W>
    bool isOpen(const std::string& name) const {
        auto w = window<W>(name);
        return w && w->isOpen();
    }

private:
    std::vector<std::string> m_arguments;
};

class DailyGiftEndToEnd : public BonusesEndToEnd {
protected:
    DailyGiftEndToEnd() : BonusesEndToEnd({"--daily_bonus", "--money_bonus=100,3600,500", "--payments"}) {}
};

TEST_F(DailyGiftEndToEnd, TheGiftIsTakenThenTheHeldOfferLeadsToTheBank) {
    enterAsNewPlayer("daily@example.org", "secret-pass-12", "Дарёна");
    if (HasFatalFailure()) return;
    UserVO* player = user();

    // 1. The daily window, and no offer beside it; today's block and the last coming one drawn.
    std::shared_ptr<DailyBonusWindow> daily;
    ASSERT_TRUE(stepsUntil([&] { return (daily = window<DailyBonusWindow>("dailyBonusWindow")) && daily->isOpen(); }));
    EXPECT_FALSE(isOpen<OfferWindow>("bonusOfferWindow"));
    ASSERT_EQ(daily->getDayBlocks().size(), std::size(dc::kDailyBonuses));
    ASSERT_TRUE(stepsUntil([&] {
        for (const auto& block : daily->getDayBlocks())
            if (block.frame->getWidth() <= 0) return false;
        return true;
    }));
    for (int i = 0; i < 10; ++i) step();
    auto picture = shoot("01_daily");
    ASSERT_TRUE(picture);
    const auto& blocks = daily->getDayBlocks();
    const Rgb first = pixel(*picture, pointIn(*blocks.front().frame, 0.5f, 0.15f));
    const Rgb last = pixel(*picture, pointIn(*blocks.back().frame, 0.5f, 0.15f));
    EXPECT_TRUE(near(first, {240, 200, 80}, 12)) << text(first);
    EXPECT_TRUE(near(last, {135, 170, 220}, 12)) << text(last);

    // 2. "Забрать бонус": the double gives the first day's coins; the window closes.
    const int coins = player->getMoney();
    press(*daily->getTakeButton());
    ASSERT_TRUE(stepsUntil([&] { return accepted("getDailyBonus") == 1; })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return !daily->isOpen(); }));
    ASSERT_TRUE(stepsUntil([&] { return player->getMoney() == coins + dc::kDailyBonuses[0].money; }));

    // 3. The held offer is posted and the doubling offer opens with its limit.
    std::shared_ptr<OfferWindow> offer;
    ASSERT_TRUE(stepsUntil([&] { return (offer = window<OfferWindow>("bonusOfferWindow")) && offer->isOpen(); }));
    ASSERT_TRUE(offer->getOfferText());
    EXPECT_NE(offer->getOfferText()->getText().find("{real 500}"), std::string::npos)
        << offer->getOfferText()->getText();
    for (int i = 0; i < 10; ++i) step();
    shoot("02_offer");

    // 4. "В банк": the offer closes and the bank opens.
    press(*offer->getBankButton());
    ASSERT_TRUE(stepsUntil([&] { return !offer->isOpen() && isOpen<GUIBank>("bank"); }));
    window<GUIBank>("bank")->close();
    step();

    // 5. The daily window again (the next day waits): closing it brings no offer back.
    gui()->openDailyBonus();
    ASSERT_TRUE(stepsUntil([&] { return daily->isOpen(); }));
    daily->close();
    for (int i = 0; i < 30; ++i) step();
    EXPECT_FALSE(offer->isOpen());
    expectNoAlertAndNoErrorReply();
}

class NpcActionEndToEnd : public BonusesEndToEnd {
protected:
    // The chest falls due well after the offer was bought (about two seconds after the character
    // was made; a slow machine takes a few times that), so the VIP offer shows first.
    NpcActionEndToEnd() : BonusesEndToEnd({"--online_bonus=10", "--npc_action=600", "--payments"}) {
        stepsLimit = std::chrono::seconds(60);
    }
};

TEST_F(NpcActionEndToEnd, TheOfferIsBoughtAfterAPaymentAndTheChestCollected) {
    enterAsNewPlayer("vip@example.org", "secret-pass-12", "Богдана");
    if (HasFatalFailure()) return;
    UserVO* player = user();

    // 1. The chest icon in VIP mode: the open chest and the caption.
    std::shared_ptr<GUIChestBonusIcon> chest;
    ASSERT_TRUE(stepsUntil([&] {
        return (chest = window<GUIChestBonusIcon>("chestBonusIcon")) && chest->isOpen() &&
               chest->getMode() == GUIChestBonusIcon::kVipOffer;
    })) << (chest ? "mode " + std::to_string(chest->getMode()) + " open " + std::to_string(chest->isOpen())
                  : std::string("no icon"))
        << " action " << player->getRunningNpcActionId() << " online " << player->hasOnlineBonus() << " attr "
        << player->getAttr(dc::kNpcActionFinishAttr) << " now " << getServerTime();
    EXPECT_TRUE(chest->getVipCaption()->isVisible());

    // 2. The action's window, once the NPC's picture has loaded: five and two items, the price.
    std::shared_ptr<GUINpcActionWindow> action;
    ASSERT_TRUE(stepsUntil([&] { return (action = window<GUINpcActionWindow>("npcActionWindow")) && action->isOpen(); }));
    const auto rows = action->getGridItems();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 5u);
    EXPECT_EQ(rows[1].size(), 2u);
    EXPECT_EQ(action->getBuyCaption(), "Купить {real 300}");
    for (int i = 0; i < 10; ++i) step();
    auto picture = shoot("03_npc_action");
    ASSERT_TRUE(picture);
    // The opened chest's plate, left of the chest drawn on it.
    const Rgb chestColour = pixel(*picture, pointIn(*chest->getChestSprite(), 0.07f, 0.5f));
    EXPECT_TRUE(near(chestColour, {230, 170, 40}, 12)) << text(chestColour);

    // 3. Too few reals: the bank alert; after a payment the double sells the offer.
    ASSERT_LT(player->getReal(), dc::kShopOffers[dc::kNpcActionOfferId - 1].price);
    press(*action->getBuyButton());
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_EQ(alerts.back().rfind("VIP предложение", 0), 0u) << alerts.back();
    alerts.clear();
    EXPECT_EQ(accepted("processStore"), 0);
    const int reals = player->getReal();
    const HttpResult paid = request(server.baseUrl() + dc::kBankWalletPath + "?uid=" + std::to_string(player->getId()),
                                    server.caFile());
    EXPECT_EQ(paid.status, 200);
    ASSERT_TRUE(stepsUntil([&] { return player->getReal() == reals + dc::kBankTestPayment; }));
    press(*action->getBuyButton());
    ASSERT_TRUE(stepsUntil([&] { return accepted("processStore") == 1; })) << testing::PrintToString(commands());
    EXPECT_NE(commandsWith("cmd processStore seq ").front().find(" ok"), std::string::npos);
    ASSERT_TRUE(stepsUntil([&] {
        return player->getReal() == reals + dc::kBankTestPayment - dc::kShopOffers[dc::kNpcActionOfferId - 1].price;
    }));
    EXPECT_FALSE(action->isOpen());

    // 4. The chest falls due (10 s after the character was made); a click collects it and the icon
    // returns to the VIP offer.
    ASSERT_TRUE(stepsUntil([&] { return chest->getMode() == GUIChestBonusIcon::kOnlineChest && !chest->isRunning(); }));
    EXPECT_EQ(chest->getTimerLabel()->getText(), "Можно собрать");
    shoot("04_chest_ready");
    // Collected once the double's clock has passed the chest's time too.
    const double due = player->getOnlineBonus().getDouble(0);
    ASSERT_TRUE(stepsUntil([&] { return getServerTime() > due + 0.5; }));
    const int coins = player->getMoney();
    press(*chest);
    ASSERT_TRUE(stepsUntil([&] { return accepted("getBonus") == 1; })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return player->getMoney() == coins + dc::kOnlineBonusMoney; }));
    EXPECT_EQ(chest->getMode(), GUIChestBonusIcon::kVipOffer);
    EXPECT_TRUE(chest->isOpen());
    expectNoAlertAndNoErrorReply();
}

class ShortActionEndToEnd : public BonusesEndToEnd {
protected:
    ShortActionEndToEnd() : BonusesEndToEnd({"--npc_action=2"}) {}
};

TEST_F(ShortActionEndToEnd, TheWindowClosesWhenTheActionEnds) {
    enterAsNewPlayer("short@example.org", "secret-pass-12", "Милана");
    if (HasFatalFailure()) return;
    std::shared_ptr<GUINpcActionWindow> action;
    ASSERT_TRUE(stepsUntil([&] { return (action = window<GUINpcActionWindow>("npcActionWindow")) && action->isOpen(); }));
    ASSERT_TRUE(stepsUntil([&] { return !action->isOpen(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(action->getTimerLabel());
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace bonuses_e2e
}  // namespace qm::test
