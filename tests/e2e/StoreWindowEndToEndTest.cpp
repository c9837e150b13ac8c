// The store window against the development server: the trader opens the global store with its
// tabs in the generated order and the store's currencies in the title bar; the search narrows the
// tabs; a class choice is stored on the double and comes back at the next sign-in; the basket
// buys at the double's prices. The merchant's store comes from the double: her two subtypes, her
// level-bound offer refused before anything is sent, her other offers bought with the day's key,
// which a wrong key cannot replace. The hidden limited offer leaves after its last purchase.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "data/AchievementToItemRecords.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ProcessStoreItem.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/location/AreaMap.h"
#include "modules/location/SwfObject2.h"
#include "modules/money/GUIMoneyLabel.h"
#include "modules/store/GUIStore.h"
#include "modules/store/GUIStoreBasket.h"
#include "modules/store/GUIStoreCell.h"
#include "modules/store/GUIStoreCells.h"
#include "modules/store/GUIStoreItemSubType.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "tests/e2e/StoreFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace store_window_e2e {
namespace {

namespace dc = devcontent;

class StoreWindowEndToEnd : public EndToEndInTheStore {
protected:
    StoreWindowEndToEnd() : EndToEndInTheStore("store window", "storewindow_") {}

    void clickTheMerchant() {
        clickMapLink(dc::merchantLinkId(dc::kAreaCount), static_cast<float>(dc::kMerchantPlace.x),
                     static_cast<float>(dc::kMerchantPlace.y) - 60.f, 200);
    }
    std::shared_ptr<GUIWidget> classButton(int code) const { return store()->getClassRow()->findChildByTag(code); }
    void type(const std::string& text) {
        store()->getSearchField()->setText(text);
        for (int i = 0; i < 3; ++i) step();
    }
    bool storedOnTheDouble(const std::string& key, std::size_t from) {
        return stepsUntil([&] { return storedCustomData(key, from); });
    }
};

TEST_F(StoreWindowEndToEnd, GlobalStoreAndMerchantSellAtTheDoublesPricesAndKeys) {
    const std::string email = "storewindow@example.org", password = "secret-pass-31";
    enterAsNewPlayer(email, password, "Лавочница");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    const int uid = user()->getId();

    // 1. The trader: the global store, its tabs in the generated order, its currencies.
    clickTheTrader();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return store() && store()->isOpen() && store()->getCells(); }));
    std::vector<int> tabs = store()->getTabIds();
    ASSERT_GE(tabs.size(), 5u);
    EXPECT_EQ(tabs[0], GUIStore::kGiftsTab);
    EXPECT_EQ(tabs[1], GUIStore::kFavoritesTab);
    std::vector<int> subtypes(tabs.begin() + 2, tabs.end());
    std::vector<int> expected;
    for (const auto& group : store()->getFilteredOffers()) expected.push_back(group.first);
    // The subtypes' generated "order" (the unique item's subtype has an id of its own).
    const auto order = [](int id) {
        return id == dc::kUniqueItemSubtypeId ? dc::kUniqueItemSubtypeOrder : dc::itemSubtypeOrder(id);
    };
    std::stable_sort(expected.begin(), expected.end(), [&order](int a, int b) { return order(a) < order(b); });
    EXPECT_EQ(subtypes, expected);
    EXPECT_GE(subtypes.size(), 3u);
    EXPECT_EQ(store()->getBadgeIds(), std::set<int>{dc::kFairBadgeId});
    EXPECT_EQ(store()->getMoneyLabel()->getBadges(), std::set<int>{dc::kFairBadgeId});
    shoot("1_global");

    // 2. A lower-case part of a title: only the subtypes holding matches, their slots in order.
    type("меч");
    for (const auto& group : store()->getFilteredOffers())
        for (const NpcItem& offer : group.second) {
            const ItemTpl* tpl = World::getInstance()->getItemTpl(offer.m_fields.getInt(NpcItem::kItemTplId));
            ASSERT_TRUE(tpl);
            EXPECT_NE(Utils::toUpper(tpl->m_fields.getString(ItemTplBase::kTitle)).find("МЕЧ"), std::string::npos);
        }
    ASSERT_FALSE(store()->getFilteredOffers().empty());
    tabs = store()->getTabIds();
    EXPECT_EQ(tabs.size(), store()->getFilteredOffers().size() + 2);
    const auto& selected = store()->getFilteredOffers().at(store()->getSelectedSubtype());
    std::vector<int> inOrder, inCells;
    for (const NpcItem& offer : selected) inOrder.push_back(offer.m_fields.getInt(NpcItem::kId));
    for (const NpcItem& offer : store()->getCells()->getOffers()) inCells.push_back(offer.m_fields.getInt(NpcItem::kId));
    EXPECT_EQ(inCells, inOrder);
    shoot("2_search");
    type("");

    // 3. A class: stored on the double, back selected and filtering at the next sign-in.
    std::size_t from = server.lines().size();
    press(classButton(2));
    ASSERT_TRUE(storedOnTheDouble("storeSettingsMobile", from)) << testing::PrintToString(server.lines());
    EXPECT_EQ(store()->getClassFilter(), std::list<int>{2});
    store()->close();
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1", "--kit=store"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    signInAgain(email, password, uid);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    clickTheTrader();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return store() && store()->isOpen() && store()->getClassRow(); }));
    EXPECT_EQ(store()->getClassFilter(), std::list<int>{2});
    EXPECT_TRUE(classButton(2)->isSelected());
    EXPECT_FALSE(classButton(0)->isSelected());
    for (const auto& group : store()->getFilteredOffers())
        for (const NpcItem& offer : group.second) {
            const ItemTpl* tpl = World::getInstance()->getItemTpl(offer.m_fields.getInt(NpcItem::kItemTplId));
            EXPECT_TRUE(tpl->m_fields.getInt(ItemTplBase::kTrend) == 2 ||
                        tpl->m_fields.getInt(48) == 2)
                << offer.m_fields.getInt(NpcItem::kId);
        }
    press(classButton(0));

    // 4. "Корзина": the basket beside the slots, saved again; two offers bought at the facts' prices.
    from = server.lines().size();
    auto basketButton = store()->getTitleButton(0);
    ASSERT_TRUE(basketButton);
    basketButton->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(stepsUntil([&] { return store()->getCells()->isBasketShown(); }));
    ASSERT_TRUE(storedOnTheDouble("storeSettingsMobile", from));
    // "Показать доступные" off: the crystal offer's level is above the new character's.
    press(store()->getAvailableButton());
    EXPECT_FALSE(store()->isShowingAvailableOnly());
    const int sword = 1, real = dc::kRealShopOfferId;
    for (int offerId : {sword, real}) {
        SCOPED_TRACE(offerId);
        auto slot = showOffer(offerId);
        ASSERT_TRUE(slot);
        press(slot->getButton());
    }
    auto basket = store()->getCells()->getBasket();
    ASSERT_TRUE(stepsUntil([&] { return basket->getEntries().size() == 2u; }));
    const int money = user()->getMoney(), reals = user()->getReal();
    press(basket->getBuyButton());
    ASSERT_TRUE(stepsUntil([&] {
        return user()->getMoney() == money - dc::kShopOffers[sword - 1].price &&
               user()->getReal() == reals - dc::kShopOffers[real - 1].price;
    })) << user()->getMoney() << " " << user()->getReal() << testing::PrintToString(alerts);
    basketButton->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(stepsUntil([&] { return !store()->getCells()->isBasketShown(); }));
    shoot("3_bought");
    store()->close();
    for (int i = 0; i < 5; ++i) step();

    // 5. The merchant: her content asked with the NPC id only; her two subtypes; the level-bound
    // offer red and refused before anything is sent; another bought with its key.
    const std::size_t asked = commandsWith("processStore").size();
    clickTheMerchant();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return store()->isOpen() && store()->getNpcId() == dc::kMerchantNpcId; }));
    ASSERT_TRUE(stepsUntil([&] { return store()->getOffers().size() == std::size(dc::kMerchantShopOffers); }));
    ASSERT_GT(commandsWith("processStore").size(), asked);
    EXPECT_NE(commandsWith("processStore")[asked].find("content of npc " + std::to_string(dc::kMerchantNpcId)),
              std::string::npos)
        << commandsWith("processStore")[asked];
    // The restricted offer is shown: "Показать доступные" stays off.
    EXPECT_FALSE(store()->isShowingAvailableOnly());
    EXPECT_EQ(store()->getTabIds(), (std::vector<int>{3, 4})) << "helmets and potions";
    auto bound = showOffer(dc::kMerchantLevelOfferId);
    ASSERT_TRUE(bound);
    EXPECT_FALSE(bound->isBuyable());
    expectMarkedRed(*bound, "4_merchant");
    if (HasFatalFailure()) return;
    const std::size_t sentBefore = commandsWith("processStore").size();
    user()->checkPurchaseLimit(bound->getOffer(), 1, "");
    for (int i = 0; i < 5; ++i) step();
    ASSERT_EQ(alerts.size(), 1u) << testing::PrintToString(alerts);
    EXPECT_EQ(alerts[0], "Покупка: Доступно с 5 уровня");
    EXPECT_EQ(commandsWith("processStore").size(), sentBefore) << "nothing sent";
    alerts.clear();
    const int potion = dc::kMerchantShopOffers[3];
    auto slot = showOffer(potion);
    ASSERT_TRUE(slot);
    EXPECT_FALSE(slot->getOffer().m_fields.getString(NpcItem::kKey).empty());
    const int moneyBefore = user()->getMoney();
    press(slot->getButton());
    ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == moneyBefore - dc::kShopOffers[potion - 1].price; }))
        << testing::PrintToString(alerts) << testing::PrintToString(commandsWith("processStore"));
    // The store asks for its content again after the result.
    ASSERT_TRUE(stepsUntil([&] {
        const auto lines = commandsWith("content of npc " + std::to_string(dc::kMerchantNpcId));
        return lines.size() >= 2u;
    }));
    // The same purchase with another key is refused.
    const int moneyNow = user()->getMoney();
    const int seq = ScriptClient::processStore(dc::kMerchantNpcId, "", 0,
                                               {ProcessStoreItem(potion, 1, "0123456789abcdef")});
    EXPECT_TRUE(answered("processStore", seq, false));
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_NE(alerts[0].find("Товар недоступен"), std::string::npos) << alerts[0];
    EXPECT_EQ(user()->getMoney(), moneyNow);
    alerts.clear();
    store()->close();
    for (int i = 0; i < 5; ++i) step();

    // 6. The hidden limited offer (its group's "maxCnt" 3): three purchases, then none is left.
    const NpcItem* limited = World::getInstance()->getNpcItem(dc::kLimitedShopOfferId);
    ASSERT_TRUE(limited);
    for (int i = 0; i < dc::kLimitedShopGroupMaxCnt; ++i) {
        const int before = user()->getMoney();
        user()->checkPurchaseLimit(*limited, 1, "");
        ASSERT_TRUE(stepsUntil([&] { return user()->getMoney() == before - dc::kShopOffers[dc::kLimitedShopOfferId - 1].price; }))
            << i << testing::PrintToString(alerts);
    }
    EXPECT_EQ(user()->getPurchasesLeft(*limited), 0);
    user()->checkPurchaseLimit(*limited, 1, "");
    for (int i = 0; i < 5; ++i) step();
    ASSERT_EQ(alerts.size(), 1u) << "the limit's own refusal";
    alerts.clear();
    // The seller's last error reply is the provoked key refusal only.
    EXPECT_EQ(errorReplies(), 1u) << testing::PrintToString(commands());
}

// The low-health question's advice leads to the store's section «Еда»: the trader's store lists
// the provisions under their own tab at the double's prices; one bought goes to the bag, and the
// double refuses to let a player at full health eat it (nothing is wasted).
TEST_F(StoreWindowEndToEnd, TheFoodSectionSellsTheProvisions) {
    enterAsNewPlayer("food@example.org", "secret-pass-32", "Повариха");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    clickTheTrader();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return store() && store()->isOpen() && store()->getCells(); }));
    const std::vector<int> tabs = store()->getTabIds();
    ASSERT_NE(std::find(tabs.begin(), tabs.end(), dc::kFoodSubtypeId), tabs.end());
    const ItemSubType* food = World::getInstance()->getItemSubType(dc::kFoodSubtypeId);
    ASSERT_TRUE(food);
    EXPECT_EQ(food->getTitle(), "Еда");
    ASSERT_TRUE(showOffer(dc::kFoodOfferIds[0]));
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(store()->getSelectedSubtype(), dc::kFoodSubtypeId);
    std::vector<int> shown;
    for (const NpcItem& offer : store()->getCells()->getOffers()) {
        shown.push_back(offer.m_fields.getInt(NpcItem::kItemTplId));
        const dc::FoodFacts* facts = dc::foodFacts(shown.back());
        ASSERT_TRUE(facts) << shown.back();
        EXPECT_EQ(offer.m_fields.getInt(NpcItem::kPrice), facts->price);
        const ItemTpl* tpl = World::getInstance()->getItemTpl(shown.back());
        ASSERT_TRUE(tpl);
        EXPECT_EQ(tpl->m_fields.getInt(6), dc::kFoodAutoUseGroupId);  // "autoUseGroupId"
    }
    std::vector<int> foods;
    for (const dc::FoodFacts& f : dc::kFoods) foods.push_back(f.itemTplId);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, foods);
    shoot("food");

    // One bought through the purchase path, then offered for eating at full health.
    const NpcItem* bread = World::getInstance()->getNpcItem(dc::kFoodOfferIds[0]);
    ASSERT_TRUE(bread);
    ASSERT_TRUE(user()->purchase({PurchaseLine{bread, 1}}, std::string(), std::string()));
    ASSERT_TRUE(stepsUntil([&] { return held(dc::kFoods[0].itemTplId) == 1; }));
    std::string id;
    for (const auto& [key, item] : user()->getBag().getItems())
        if (item.getItemTplId() == dc::kFoods[0].itemTplId) id = key;
    ASSERT_FALSE(id.empty());
    ASSERT_GT(ScriptClient::useItem(id, "bag"), 0);
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith("cmd useItem").empty(); }));
    EXPECT_NE(commandsWith("cmd useItem").back().find(" error"), std::string::npos);
    // The player reads why.
    ASSERT_TRUE(stepsUntil([&] {
        return std::any_of(alerts.begin(), alerts.end(),
                           [](const std::string& a) { return a.find("Вы полностью здоровы") != std::string::npos; });
    })) << testing::PrintToString(alerts);
    alerts.clear();
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(held(dc::kFoods[0].itemTplId), 1) << "nothing eaten at full health";
}

}  // namespace
}  // namespace store_window_e2e
}  // namespace qm::test
