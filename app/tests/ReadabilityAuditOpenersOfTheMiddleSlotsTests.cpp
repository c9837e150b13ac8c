// The readability audit's openers of the catalogue's `Module` and `Call` windows from the mentors'
// window to the guest registration (ReadabilityAuditOpenedWindowsTests.cpp walks them).

#include "app/tests/ReadabilityAuditSession.h"
#include "tests/support/GeneratedServiceFacts.h"

#include <set>

#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "modules/character/GUIUniqueItemBuyWindow.h"
#include "modules/inventory/GUIChest.h"
#include "modules/inventory/GUIClanChestPanel.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/GUISubAreaWindow.h"
#include "modules/location/GUITeleportDialog.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/ClanVO.h"

namespace {

using namespace readability_audit;
using MainScreen::WindowEntry;
namespace dc = qm::devcontent;

World* world() { return World::getInstance(); }
UserVO& player() { return *World::getInstance()->getUserVO(); }

/// The first item of the bag whose template passes; null when none does.
const ItemData* bagItem(const std::function<bool(const ItemTpl&)>& passes) {
    for (const auto& [id, item] : player().getBag().getItems()) {
        (void)id;
        const ItemTpl* tpl = world()->getItemTpl(item.getItemTplId());
        if (tpl && passes(*tpl)) return &item;
    }
    return nullptr;
}

/// A click on the location's button of the link, as the player gives it (the pointer pressed and
/// released at the button's centre); false when the location shows no such button on the screen.
bool clickLocationLink(MainGUI& gui, int linkId) {
    auto area = gui.getAreaMap();
    auto map = area ? area->getMap() : nullptr;
    if (!map) return false;
    for (const auto& object : map->getButtons()) {
        auto button = std::dynamic_pointer_cast<GUIAreaButton>(object);
        if (!button || button->getLinkId() != linkId || !button->getButton()) continue;
        const auto& face = button->getButton();
        const cocos2d::CCPoint at = map->nodeToWorld(
            cocos2d::CCPoint(button->getPosition().x + static_cast<float>(face->getWidth()) / 2.f,
                             button->getPosition().y - static_cast<float>(face->getHeight()) / 2.f));
        if (at.x < 0 || at.y < 0 || at.x >= kWidth || at.y >= kHeight) return false;
        auto touch = std::make_shared<cocos2d::CCTouch>(at.x, static_cast<float>(kHeight) - at.y);
        World::getInstance()->onTouchesBegan({touch});
        frame();
        World::getInstance()->onTouchesEnded({touch});
        frames(2);
        World::getInstance()->onTouchHover(std::make_shared<cocos2d::CCTouch>(2.f, 2.f));
        return true;
    }
    return false;
}

/// A module opened as the links and the buttons of other windows open it.
bool openModuleWindow(MainGUI& gui, const WindowEntry& entry, const MeasureState& measure,
                      const EventParams& params = EventParams()) {
    return openThen(gui, entry, measure, [&] { gui.openModule(entry.name, params); });
}

// The mentors' window and the moderation window show their pages to the staff only: the case
// named measures them for a mentor holding every right, with a player's question listed.
const RegisteredOpener mentors("mentors", "ReadabilityAuditStaffWindows.TheMentorsAndTheModerationPagesOfAStaffMember");
const RegisteredOpener admin("admin", "ReadabilityAuditStaffWindows.TheMentorsAndTheModerationPagesOfAStaffMember");

// The question to the mentors, the chat panel's "Задать вопрос".
const RegisteredOpener mentorsSupport("mentors_support",
                                      [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
                                          return openModuleWindow(gui, entry, measure);
                                      });

// The class cards: a click on the location's "Зал классов".
const RegisteredOpener selectClass("selectclass", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { clickLocationLink(gui, dc::classSelectionLinkId(dc::kAreaCount)); });
});

// The number pad of a count field (the item count of a sale, a purchase).
const RegisteredOpener numpad("numpad", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] {
        gui.showNumpad("itemCount", localize("Количество:"), std::string(), 1, 10,
                       cocos2d::CCPoint(kWidth / 2.f, kHeight / 2.f));
    });
});

/// Another location of the world than the player's; 0 without one.
int anotherArea() {
    for (const auto& [id, area] : world()->getAreas()) {
        (void)area;
        if (static_cast<int>(id) != player().getAreaId()) return static_cast<int>(id);
    }
    return 0;
}

// The teleport to another location of the world.
const RegisteredOpener teleport("teleportDialog", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const int target = anotherArea();
    if (target == 0) return false;
    return openThen(gui, entry, measure, [&] { gui.openTeleportDialog(target, 0, PropertyBag()); });
});

// The teleport scroll's purchase: the teleport dialog's pay button asks for it while the bag has
// no scroll.
const RegisteredOpener teleportItemBuy("teleportItemBuyDialog",
                                       [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const int target = anotherArea();
    if (target == 0 || Teleport::hasTeleportItem(player())) return false;
    gui.openTeleportDialog(target, 0, PropertyBag());
    auto dialog = gui.getTeleportDialog();
    if (!dialog || !framesUntil([&] { return dialog->isOpen() && dialog->getPayButton(); })) return false;
    frames(4);
    const bool opened = openThen(gui, entry, measure, [&] { clickAtCentre(*dialog->getPayButton()); });
    dialog->close();
    return opened;
});

// The dragon's name, from the character window's dragon page.
const RegisteredOpener dragonRename("dragonRenameWindow",
                                    [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
                                        return openModuleWindow(gui, entry, measure);
                                    });

// The name of an equipment preset of the character window.
const RegisteredOpener presetRename("presetWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openPresetRenameWindow(1, "slots"); });
});

// The generic rename window, with the name and the title its callers give.
const RegisteredOpener rename("renameWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openModuleWindow(gui, entry, measure,
                            {{"name", player().getNick()},
                             {"title", localize("Название")},
                             {"callback", std::function<void(const std::string&)>([](const std::string&) {})}});
});

// The name of a ship being built at the shipyard.
const RegisteredOpener shipRename("shipRenameWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openShipRenameWindowWithName(dc::kSeaDefaultShipTplId); });
});

// The ship's buffs, the top panel's button at sea.
const RegisteredOpener shipBuffs("shipBuffsWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openModuleWindow(gui, entry, measure);
});

// The enchanting of an item of the bag, its card's "Улучшить": an item with sockets where the
// bag has one.
const RegisteredOpener enchants("enchants", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const ItemData* item = bagItem([](const ItemTpl& tpl) { return tpl.m_fields.getInt(ItemTplBase::kEnchantSlotGroupId) != 0; });
    if (!item) item = bagItem([](const ItemTpl&) { return true; });
    if (!item) return false;
    return openModuleWindow(gui, entry, measure, {{"item", *item}});
});

/// The clan chest panel of the chest window on show; null when it shows none.
std::shared_ptr<GUIClanChestPanel> clanChestPanel(MainGUI& gui, const WindowEntry& entry) {
    auto chest = std::dynamic_pointer_cast<GUIChest>(shownWindow(gui, entry));
    auto panel = chest ? chest->getClanPanel() : nullptr;
    return panel && panel->isVisible() ? panel : nullptr;
}

/// The clan's main house as its leader opens it: a click on its link of the location, once a bag
/// stack lies in its chest (put there as the item card's move does); its clan chest panel with
/// the treasury, then the treasury's deposit of reals chosen. False when it did not show.
bool measureClanHouse(MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    if (!leadTheDoublesClan()) return false;
    ClanVO* clan = player().getClan();
    const ItemData* stack = nullptr;
    for (const auto& [id, item] : player().getBag().getItems()) {
        (void)id;
        const ItemTpl* tpl = world()->getItemTpl(item.getItemTplId());
        if (!stack && tpl && item.getPlace("bag") > 1) stack = &item;
    }
    if (stack && clan->getItems().empty()) {
        ScriptClient::itemToChest(stack->getId(), 1, dc::kClanMainHouseId);
        framesUntil([&] { return !clan->getItems().empty(); }, std::chrono::seconds(5));
    }
    if (!clickLocationLink(gui, dc::houseLinkId(dc::kClanMainHouseId, dc::kAreaCount)) ||
        !framesUntil([&] { return clanChestPanel(gui, entry) != nullptr; }, std::chrono::seconds(5)))
        return false;
    frames(10);
    auto panel = clanChestPanel(gui, entry);
    measure("дом клана", *shownWindow(gui, entry));
    std::shared_ptr<GUIWidget> deposit;
    for (const auto& child : panel->getModeButtons()->getChildren())
        if (child->getEventId() == static_cast<int>(ClanChestMode::DepositReal))
            deposit = std::dynamic_pointer_cast<GUIWidget>(child);
    if (!deposit || !clickAtCentre(*deposit) || panel->getMode() != ClanChestMode::DepositReal) return false;
    frames(4);
    measure("дом клана: внесение реалов", *shownWindow(gui, entry));
    return true;
}

// The tavern room's chest, a click on its link of the location; then the store room's on view;
// then the clan's main house with its chest and treasury, for the clan's leader.
const RegisteredOpener chest("chest", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    if (!openThen(gui, entry, measure, [&] { clickLocationLink(gui, dc::houseLinkId(dc::kRoomHouseId, dc::kAreaCount)); }))
        return false;
    gui.openChest(dc::kStoreRoomHouseId, true);
    if (!framesUntil([&] { return shownWindow(gui, entry) != nullptr; }, std::chrono::seconds(5))) return false;
    frames(6);
    measure("только просмотр", *shownWindow(gui, entry));
    // The window closed, so that the location's link takes the click.
    shownWindow(gui, entry)->close();
    framesUntil([&] { return shownWindow(gui, entry) == nullptr; }, std::chrono::seconds(5));
    frames(4);
    return measureClanHouse(gui, entry, measure);
});

// The dress room: a click on the location's "Цирюльня".
const RegisteredOpener dressroom("dressroom", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { clickLocationLink(gui, dc::dressRoomLinkId(dc::kAreaCount)); });
});

// The gifts to another player, from the player's menu in the chat; then to a clan.
const RegisteredOpener gifts("giftsWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    if (!openThen(gui, entry, measure, [&] { gui.openGiftsWindow(kPeerNick, false); })) return false;
    gui.openGiftsWindow(dc::kDevClanTitle, true);
    frames(6);
    auto window = shownWindow(gui, entry);
    if (!window) return false;
    measure("клану", *window);
    return true;
});

const RegisteredOpener trade("tradeDialogWindow", "ReadabilityAuditEndToEnd.ATradeWithItemsAndMoneyOfferedBothWays");

// The confirmation of a link that asks before it is used: a click on that link of the location
// (closed unconfirmed, the player stays).
const RegisteredOpener linkConfirm("linkConfirmWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { clickLocationLink(gui, dc::confirmedLinkId(dc::kAreaCount)); });
});

// The shops that sell a unique item: the global store's seller of an item of the bag.
const RegisteredOpener uniqueItem("uniqueItemBuyWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const ItemData* item = bagItem([](const ItemTpl&) { return true; });
    if (!item) return false;
    const int npc = world()->getSettings().m_fields.getInt(8);
    return openThen(gui, entry, measure, [&] { gui.getUniqueItemBuyWindow()->setup({npc}, item->getItemTplId()); });
});

// The yard, a sub-area of the location: a click on its "Во двор".
const RegisteredOpener subArea("subAreaWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { clickLocationLink(gui, dc::yardLinkId(dc::kAreaCount)); });
});

// The best gear for a hero's slot, a slot's "Лучшая амуниция": a slot with gear to recommend (the
// body's: the shop sells a jacket of the player's level), then one without.
const RegisteredOpener recItems("recItemsWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    std::vector<int> masks(std::begin(dc::kWearSlotMasks), std::end(dc::kWearSlotMasks));
    for (const auto& facts : dc::kHeroSlotFacts) masks.push_back(facts.mask);
    std::vector<const Slot*> filled, empty;
    for (const int mask : masks) {
        std::vector<const Slot*> slots = world()->findSlotsByMaskBits(mask);
        if (slots.empty()) continue;
        auto& into = world()->findBestItemsForSlots(slots).empty() ? empty : filled;
        if (into.empty()) into = slots;
    }
    if (filled.empty()) return false;  // the rows are read filled
    if (!openThen(gui, entry, measure, [&] { gui.openRecommendedItems(filled); })) return false;
    if (empty.empty()) return true;
    gui.openRecommendedItems(empty);
    if (!framesUntil([&] { return shownWindow(gui, entry) != nullptr; }, std::chrono::seconds(5))) return false;
    frames(6);
    measure("пустой список", *shownWindow(gui, entry));
    return true;
});

// The gems for an item's sockets, the enchanting window's "Лучшие камни".
const RegisteredOpener recEnchants("recEnchantWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openRecommendedEnchants({"ruby", "topaz"}, dc::kEnchantableTpl); });
});

// The seeds of a farm point, as a click on the point opens it.
const RegisteredOpener farmSeed("farmSeedWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const FarmPoint* point = world()->getFarmPoint(dc::kFarmPoints[0].id);
    if (!point) return false;
    return openThen(gui, entry, measure, [&] { gui.openFarmSeedWindow(*point); });
});

// The nets of a fishing point.
const RegisteredOpener net("netWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const FarmPoint* point = world()->getFarmPoint(dc::kPondNetPointId);
    if (!point) return false;
    return openThen(gui, entry, measure, [&] { gui.openNetWindow(*point); });
});

// The items lying in the location: a click on its "Предметы на земле".
const RegisteredOpener areaItems("areaItemsWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { clickLocationLink(gui, dc::areaItemsLinkId(dc::kAreaCount)); });
});

// The mine's deposits, a click on the mine of the location.
const RegisteredOpener miner("minerWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openMinerWindow(dc::kMinerGroupId); });
});

// The guest's registration form, which the profile opens for a guest.
const RegisteredOpener guest("guestRegistrationWindow",
                             [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
                                 return openThen(gui, entry, measure, [&] { gui.openGuestRegistrationWindow(); });
                             });

}  // namespace
