// The trader's basket against the development server: a click on the trader's sign opens the
// store, whose "Корзина" turns the global store's offers into basket slots; offers in game money, crystals and fair
// tokens go to the basket, whose totals read each currency; "Купить" buys them in one command and
// the double takes its own prices. The level-bound offer is marked and refused by the double.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "game/script/ProcessStoreItem.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/location/AreaMap.h"
#include "modules/location/SwfObject2.h"
#include "modules/store/GUIStore.h"
#include "modules/store/GUIStoreBasket.h"
#include "modules/store/GUIStoreCell.h"
#include "modules/store/GUIStoreCells.h"
#include "modules/store/GUIStoreItemSubType.h"
#include "data/AchievementToItemRecords.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "tests/e2e/StoreFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace store_basket_e2e {
namespace {

namespace dc = devcontent;

class StoreBasketEndToEnd : public EndToEndInTheStore {
protected:
    StoreBasketEndToEnd() : EndToEndInTheStore("store basket", "storebasket_") {}

    /// The fair tokens in the bag.
    int tokens() const { return held(dc::kFairTokenItemTpl); }
};

TEST_F(StoreBasketEndToEnd, ABasketOfThreeCurrenciesIsBoughtAtTheDoublesPrices) {
    enterAsNewPlayer("basket@example.org", "secret-pass-14", "Корзинщица");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(stepsUntil([&] { return tokens() == 20; })) << "the store kit's tokens";

    // 1. The trader: the store opens with the global store's offers; "Корзина" shows the basket
    // and turns the slots into basket slots.
    clickTheTrader();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return store() && store()->isOpen() && store()->getCells(); }));
    EXPECT_TRUE(server.waitForLine("link " + std::to_string(2 * dc::kAreaCount + dc::kShopNpcId)));
    auto cells = store()->getCells();
    press(store()->getTitleButton(0));
    EXPECT_TRUE(cells->isBasketShown());
    // Every offer shown but the lines the filter leaves out: "Показать доступные" off.
    press(store()->getAvailableButton());
    for (const auto& slot : slotsOf(*cells->getList())) {
        EXPECT_EQ(slot->getMode(), GUIStoreCell::kModeAdd);
        EXPECT_EQ(slot->getOffer().m_fields.getInt(NpcItem::kNpcId), dc::kShopNpcId);
    }
    std::vector<int> ids;
    for (const auto& group : store()->getOffersBySubtype())
        for (const NpcItem& offer : group.second) ids.push_back(offer.m_fields.getInt(NpcItem::kId));
    // Every offer of the global store but the hidden one.
    std::size_t globalOffers = 0;
    for (const dc::ShopOffer& offer : dc::kShopOffers) globalOffers += offer.npcId == dc::kShopNpcId;
    EXPECT_EQ(ids.size(), globalOffers - 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), dc::kLimitedShopOfferId), 0);
    // The window stands on the screen, at its top centre.
    const auto window = store();
    const cocos2d::CCPoint low = window->nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const cocos2d::CCPoint high = window->nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(window->getWidth()), static_cast<float>(window->getHeight())));
    EXPECT_GE(low.x, 0.f);
    EXPECT_GE(low.y, 0.f);
    EXPECT_LE(high.x, static_cast<float>(kWidth) + 1.f);
    EXPECT_LE(high.y, static_cast<float>(kHeight) + 1.f);
    EXPECT_NEAR((low.x + high.x) / 2.f, kWidth / 2.f, 2.f) << "centred";
    shoot("1_opened");

    // 2. Two swords, the crystal offer and three token offers into the basket.
    const int swordOffer = 1;
    const dc::ShopOffer& sword = dc::kShopOffers[swordOffer - 1];
    const dc::ShopOffer& real = dc::kShopOffers[dc::kRealShopOfferId - 1];
    const dc::ShopOffer& token = dc::kShopOffers[dc::kBadgeShopOfferId - 1];
    ASSERT_EQ(sword.moneyType, 1);
    for (const auto& [offerId, count] : {std::pair<int, int>{swordOffer, 2}, {dc::kRealShopOfferId, 1},
                                         {dc::kBadgeShopOfferId, 3}}) {
        SCOPED_TRACE(offerId);
        auto slot = showOffer(offerId);
        ASSERT_TRUE(slot);
        ASSERT_TRUE(slot->getCountPicker());
        slot->getCountPicker()->setCount(count);
        press(slot->getButton());
    }
    auto basket = cells->getBasket();
    ASSERT_TRUE(stepsUntil([&] { return basket->getEntries().size() == 3u; }));
    for (int i = 0; i < 3; ++i) step();
    auto inBasket = slotsOf(*basket->getList());
    ASSERT_EQ(inBasket.size(), 3u);
    // Top to bottom on the screen.
    std::sort(inBasket.begin(), inBasket.end(), [](const auto& a, const auto& b) {
        return a->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).y > b->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).y;
    });
    EXPECT_EQ(inBasket[0]->getOffer().m_fields.getInt(NpcItem::kId), swordOffer);
    EXPECT_EQ(inBasket[1]->getOffer().m_fields.getInt(NpcItem::kId), dc::kRealShopOfferId);
    EXPECT_EQ(inBasket[2]->getOffer().m_fields.getInt(NpcItem::kId), dc::kBadgeShopOfferId);
    for (const auto& slot : inBasket) EXPECT_EQ(slot->getMode(), GUIStoreCell::kModeRemove);
    const int money = 2 * sword.price, reals = real.price, units = 3 * token.price;
    EXPECT_EQ(basket->getMoneyText(), "{money " + std::to_string(money) + "}");
    EXPECT_EQ(basket->getRealText(), "{real " + std::to_string(reals) + "}, {badge " +
                                         std::to_string(dc::kFairBadgeId) + ", " + std::to_string(units) + "}");
    shoot("2_basket");

    // 3. "Купить": one command with the three lines; the double's prices are taken.
    const int moneyBefore = user()->getMoney(), realBefore = user()->getReal(), tokensBefore = tokens();
    const int swords = held(sword.itemTplId), crowns = held(real.itemTplId), blades = held(token.itemTplId);
    const std::size_t sent = commandsWith("processStore").size();
    press(basket->getBuyButton());
    ASSERT_TRUE(stepsUntil([&] { return basket->getEntries().empty(); })) << testing::PrintToString(alerts);
    ASSERT_EQ(commandsWith("processStore").size(), sent + 1);
    EXPECT_NE(commandsWith("processStore").back().find("offer 1 x2 offer 10 x1 offer 14 x3"), std::string::npos)
        << commandsWith("processStore").back();
    ASSERT_TRUE(stepsUntil([&] {
        return user()->getMoney() == moneyBefore - money && user()->getReal() == realBefore - reals &&
               tokens() == tokensBefore - units && held(sword.itemTplId) == swords + 2;
    })) << user()->getMoney() << " " << user()->getReal() << " " << tokens();
    EXPECT_EQ(held(real.itemTplId), crowns + 1);
    EXPECT_EQ(held(token.itemTplId), blades + 3);
    EXPECT_TRUE(basket->getEntries().empty());
    EXPECT_FALSE(basket->isWaitingForResult());
    expectNoAlertAndNoErrorReply();
    shoot("3_bought");

    // 4. The level-bound offer: marked red and not addable; sent directly, the double refuses it.
    auto bound = showOffer(dc::kMinLevelShopOfferId);
    ASSERT_TRUE(bound);
    EXPECT_FALSE(bound->isBuyable());
    EXPECT_FALSE(bound->getButton()->isInteractive());
    for (int i = 0; i < cells->getList()->getItemCount(); ++i) {
        auto row = cells->getList()->getItemAt(i);
        for (const auto& child : row->getChildren())
            if (child == bound) cells->getList()->scrollToItem(row);
    }
    expectMarkedRed(*bound, "4_bound");
    if (HasFatalFailure()) return;

    const int moneyLeft = user()->getMoney();
    const int boundItemTpl = dc::kShopOffers[dc::kMinLevelShopOfferId - 1].itemTplId;
    const int boundHeld = held(boundItemTpl);
    const int seq = ScriptClient::processStore(dc::kShopNpcId, "", 0,
                                               {ProcessStoreItem(dc::kMinLevelShopOfferId, 1, "")});
    EXPECT_TRUE(answered("processStore", seq, false));
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    ASSERT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts);
    EXPECT_NE(alerts[0].find("Товар недоступен"), std::string::npos) << alerts[0];
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(user()->getMoney(), moneyLeft);
    EXPECT_EQ(held(boundItemTpl), boundHeld);
    // No other refusal: the only error reply is the one just sent.
    EXPECT_EQ(errorReplies(), 1u) << testing::PrintToString(commands());
}

}  // namespace
}  // namespace store_basket_e2e
}  // namespace qm::test
