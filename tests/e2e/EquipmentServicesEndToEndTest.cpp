// The equipment services against the development server (--kit=effects): the kit's worn-down
// wearable repaired and put on from the repair window, the special effects used and bought from
// the quick-buy window, the recommended items reached from an empty slot's panel and the
// recommended enchantments' auction search; the double decides and prices each.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/utils/Format.h"
#include "devserver/content/EffectFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/bank/AvailableItemFrame.h"
#include "modules/bank/EffectsCategoryItemFrame.h"
#include "modules/bank/GUIEmptySlotDescrWindow.h"
#include "modules/bank/GUIQuickBuyingEffects.h"
#include "modules/bank/GUIRecommendedEnchantsWindow.h"
#include "modules/bank/GUIRecommendedItemsWindow.h"
#include "modules/bank/GUIRepairWindow.h"
#include "modules/bank/RecommendedRows.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/e2e/EndToEndFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/widgets/GUIDurabilityWidget.h"

namespace qm::test {
namespace equipment_services_e2e {
namespace {

namespace dc = devcontent;

class EquipmentServicesEndToEnd : public EndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--kit=effects", "--start_level=3"}; }

    template <class W>
    std::shared_ptr<W> window(const char* name) const {
        auto gui = World::getInstance()->getMainGUI();
        return gui ? std::dynamic_pointer_cast<W>(gui->findChildByName(name, true, false)) : nullptr;
    }
    static void click(GUIWidget& target, const std::shared_ptr<GUIWidget>& sender) {
        target.onWidgetEvent(sender.get(), sender->getEventId(), GUIWidget::kUiClicked, UiEventPoint());
    }
    /// A caption button's own click (its action runs).
    void press(const std::shared_ptr<GUIWidget>& button) {
        button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
        for (int i = 0; i < 3; ++i) frame();
    }
    static std::shared_ptr<AvailableItemFrame> effectRow(const GUIQuickBuyingEffects& quick, int tplId) {
        for (const auto& row : quick.getEffectRows())
            if (row->getItemTplId() == tplId) return row;
        return nullptr;
    }
    static std::string buttonName(const std::shared_ptr<AvailableItemFrame>& row) {
        auto button = row ? row->getButton() : nullptr;
        return button ? button->getName() : std::string();
    }
};

TEST_F(EquipmentServicesEndToEnd, RepairUseBuyAndTheRecommendationsAsTheDoubleDecides) {
    enterAsNewPlayer("equipment@example.org", "secret-pass-40", "Оружейник");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    auto gui = world->getMainGUI();
    ASSERT_TRUE(user && gui);

    // 1. The kit's worn-down wearable: its card's repair button opens the window on it; put on
    // from the window (the fight awards' and notices' way), the double repairs and dresses it.
    const ItemData* damaged = user->getBag().findByTemplate(dc::kDamagedStartTpl, "bag");
    ASSERT_TRUE(damaged);
    ASSERT_EQ(damaged->getDurability(), dc::kDamagedStartDurability);
    const std::string damagedId = damaged->getId();
    gui->showItemInfo({{"place", std::string("bag")}, {"itemTplId", dc::kDamagedStartTpl}, {"itemData", *damaged}});
    auto card = gui->getItemInfo();
    ASSERT_TRUE(card && card->isOpen());
    card->onWidgetEvent(card.get(), -28, GUIWidget::kUiClicked, UiEventPoint());
    auto repair = window<GUIRepairWindow>("repairWindow");
    ASSERT_TRUE(repair && repair->isOpen());
    EXPECT_EQ(repair->getItem().getId(), damagedId);
    EXPECT_EQ(repair->getDressFlag(), 0);
    EXPECT_EQ(repair->getDurability()->getCurrent(), dc::kDamagedStartDurability);
    EXPECT_EQ(repair->getDurability()->getMax(), dc::kWearableMaxDurability);
    EXPECT_EQ(repair->getCostView()->getText(),
              "Стоимость ремонта:{MONEY " + std::to_string(dc::kRepairCost) + ", 1}");
    click(*repair, repair->getCancelButton());
    EXPECT_FALSE(repair->isOpen());

    const int money = user->getMoney();
    gui->openRepairWindow(*user->getBag().findItem(damagedId), true);
    ASSERT_TRUE(repair->isOpen());
    EXPECT_EQ(repair->getDressFlag(), 1);
    int seq = getNextCommandSeq();
    click(*repair, repair->getRepairButton());
    EXPECT_FALSE(repair->isOpen());
    EXPECT_TRUE(answered("itemToSlots", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(framesUntil([&] {
        const ItemData* worn = user->getBag().findItem(damagedId);
        return worn && worn->getPlace("slots") > 0 && worn->getDurability() == dc::kWearableMaxDurability;
    }));
    ASSERT_TRUE(framesUntil([&] { return user->getMoney() == money - dc::kRepairCost; })) << user->getMoney();

    // 2. The top panel's quick-buy button: 372 "open", the categories by order, the guard
    // category's stamina effect of the kit with "Использовать" and 1 in its cell.
    BusRecorder toggles{BusEvent::kQuickBuyEffectToggled, BusEvent::kClosePopups};
    auto topButton = gui->findChildByName("button_quickBuyEffect", true, false);
    ASSERT_TRUE(topButton);
    ASSERT_TRUE(topButton->getTarget());
    topButton->getTarget()->onWidgetEvent(topButton.get(), topButton->getEventId(), GUIWidget::kUiClicked,
                                          UiEventPoint());
    std::shared_ptr<GUIQuickBuyingEffects> quick;
    ASSERT_TRUE(framesUntil([&] {
        quick = window<GUIQuickBuyingEffects>("quickBuyEffect");
        return quick && quick->isOpen();
    }));
    ASSERT_TRUE(framesUntil([&] { return toggles.count(BusEvent::kQuickBuyEffectToggled) >= 1; }));
    EXPECT_EQ(boost::any_cast<std::string>(toggles.of(BusEvent::kQuickBuyEffectToggled)[0].at("state")), "open");
    std::vector<int> categories;
    for (const auto& row : quick->getCategoryRows()) categories.push_back(row->getTag());
    EXPECT_EQ(categories, (std::vector<int>{dc::kGuardEffectsGroupId, dc::kBattleEffectsGroupId,
                                            dc::kFeastEffectsGroupId}));
    auto stamina = effectRow(*quick, dc::kStaminaEffectItemTpl);
    ASSERT_TRUE(stamina);
    EXPECT_EQ(buttonName(stamina), "button_use_vipbuff_" + std::to_string(dc::kStaminaEffectItemTpl));
    EXPECT_EQ(stamina->getCell()->getCount(), 1);

    // 3. "Использовать": the double's buff; the row shows the time left and "Купить" with the price.
    seq = getNextCommandSeq();
    press(stamina->getButton());
    EXPECT_TRUE(answered("useItem", seq, true)) << testing::PrintToString(server.lines());
    const dc::EffectFacts& staminaFacts = *dc::effectByItemTpl(dc::kStaminaEffectItemTpl);
    ASSERT_TRUE(framesUntil([&] { return user->findBuffByItemTpl(staminaFacts.buffItemTplId) != nullptr; }));
    ASSERT_TRUE(framesUntil([&] { return stamina->hasExpiry(); }));
    EXPECT_EQ(buttonName(stamina), "button_buy_vipbuff_" + std::to_string(dc::kStaminaEffectItemTpl));

    // 4. "Купить": the item card in its buying state; buying there, the row offers the use again.
    press(stamina->getButton());
    card = gui->getItemInfo();
    ASSERT_TRUE(card && card->isOpen());
    ASSERT_EQ(card->getState(), GUIItemInfoState::Buy);
    const int beforeBuying = user->getMoney();
    card->getCountPicker()->setCount(1);  // the picker starts at the most the group allows
    seq = getNextCommandSeq();
    card->onWidgetEvent(card.get(), -83, GUIWidget::kUiClicked, UiEventPoint());
    EXPECT_TRUE(answered("processStore", seq, true)) << testing::PrintToString(alerts);
    ASSERT_TRUE(framesUntil([&] { return buttonName(stamina) == "button_use_vipbuff_" + std::to_string(dc::kStaminaEffectItemTpl); }));
    EXPECT_EQ(user->getMoney(), beforeBuying - dc::kStaminaEffectPrice);
    card->close();
    quick->close();
    ASSERT_TRUE(framesUntil([&] { return toggles.count(BusEvent::kQuickBuyEffectToggled) >= 2; }));

    // 5. An empty slot's panel: its description and "Лучшая амуниция", which opens the world's best
    // items for the slot in the item order and closes the popup.
    const Slot* body = world->getSlot(dc::kWearSlotMasks[1]);
    ASSERT_TRUE(body);
    auto panel = std::make_shared<GUIEmptySlotDescrWindow>(std::vector<Slot>{*body});
    panel->init();
    ASSERT_TRUE(panel->getDescription());
    EXPECT_EQ(panel->getDescription()->getText(), body->getEmptyDescr());
    ASSERT_TRUE(panel->getButton());
    gui->showPopup(PopupRequest(Gui::kPopupHeroSlot, panel, gui));
    panel->onWidgetEvent(panel->getButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    auto items = window<GUIRecommendedItemsWindow>("recItemsWindow");
    ASSERT_TRUE(items && items->isOpen());
    std::vector<int> best;
    for (const ItemSourceEntry& entry : world->findBestItemsForSlots({body})) best.push_back(entry.first);
    std::sort(best.begin(), best.end(), GUIRecommendedItemsWindow::compareRecommendedItems);
    EXPECT_FALSE(best.empty());
    EXPECT_EQ(items->getRowIds(), best);
    ASSERT_TRUE(framesUntil([&] { return toggles.count(BusEvent::kClosePopups) >= 1; }));
    click(*items, items->getContinueButton());
    EXPECT_FALSE(items->isOpen());

    // 6. The helmet's enchant slots: both slot titles with their rows; "Поиск" on the tradable ruby
    // opens the auction's search, whose query the double answers.
    gui->openRecommendedEnchants({"ruby", "topaz"}, dc::kEnchantableTpl);
    auto enchants = window<GUIRecommendedEnchantsWindow>("recEnchantWindow");
    ASSERT_TRUE(enchants && enchants->isOpen());
    // Top to bottom: a slot's title label, then its rows ("T" a title, "R" a row). The labels'
    // texts are not read here: this fixture's labels draw no font.
    std::string shape;
    const auto& list = enchants->getList();
    for (int i = list->getItemCount() - 1; i >= 0; --i)
        shape += std::dynamic_pointer_cast<GUILabel>(list->getItemAt(i)) ? "T" : "R";
    EXPECT_EQ(shape, "TRRRRTR");

    ASSERT_TRUE(enchants->findCell(dc::kCraftedRubyItemTpl));
    ASSERT_TRUE(enchants->findCell(dc::kTopazItemTpl));
    std::shared_ptr<GUIWidget> search;
    for (int i = 0; i < list->getItemCount() && !search; ++i)
        if (auto row = std::dynamic_pointer_cast<GUIFrame>(list->getItemAt(i)))
            for (const auto& child : row->getChildren())
                if (auto buttons = std::dynamic_pointer_cast<GUIFrame>(child); buttons && child->isLayoutIgnored())
                    for (const auto& b : buttons->getChildren())
                        if (b->getTag() == dc::kCraftedRubyItemTpl && b->getEventId() == RecommendedRows::kSearchEvent)
                            search = b;
    ASSERT_TRUE(search);
    const std::size_t before = server.lines().size();
    click(*enchants, search);
    ASSERT_TRUE(framesUntil([&] {
        const std::vector<std::string> lines = server.lines();
        for (std::size_t i = before; i < lines.size(); ++i)
            if (lines[i].rfind("cmd auctionQuery", 0) == 0 && lines[i].find(" ok") != std::string::npos) return true;
        return false;
    })) << testing::PrintToString(server.lines());
}

}  // namespace
}  // namespace equipment_services_e2e
}  // namespace qm::test
