// The readability audit's openers of the catalogue's `Module` and `Call` windows in its first
// slots (ReadabilityAuditOpenedWindowsTests.cpp walks them).

#include "app/tests/ReadabilityAuditSession.h"

#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "modules/chat/GUIChatPanel.h"
#include "gui/GUIPopupManager.h"
#include "gui/MessageWindows.h"
#include "gui/cells/GUISimpleCell.h"
#include "modules/character/GUIGiftsPage.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/location/AreaMap.h"
#include "modules/location/BotObject2.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/SwfObject2.h"
#include "modules/quests/UpgradeRank2Window.h"
#include "modules/quests/UpgradeRankWindow.h"
#include "modules/quests/UpgradeReputationRankWindow.h"
#include "modules/spellbook/collections/CollectionBuyController.h"
#include "modules/spellbook/collections/GUICollectionReadyWindow.h"
#include "modules/service/curse/GUICurseUserDialog.h"
#include "modules/service/healing/GUIHealerDialog.h"

namespace {

using namespace readability_audit;
using MainScreen::WindowEntry;

/// The first widget of the class under the node that is on show and passes the test; null if none.
template <class T>
std::shared_ptr<T> findShown(cocos2d::CCNode& node, const std::function<bool(T&)>& test = nullptr) {
    for (const auto& child : node.cocos2d::CCNode::getChildren()) {
        auto* widget = dynamic_cast<GUIWidget*>(child.get());
        if (widget && (widget->isOutOfSight() || !widget->isVisible())) continue;
        if (auto found = std::dynamic_pointer_cast<T>(child))
            if (!test || test(*found)) return found;
        if (auto found = findShown<T>(*child, test)) return found;
    }
    return nullptr;
}

/// The location's map on show; null before the location came.
std::shared_ptr<AreaMap> locationMap(MainGUI& gui) {
    auto area = gui.getAreaMap();
    return area ? area->getMap() : nullptr;
}

/// The first served object of the location's list that passes the test.
template <class T>
std::shared_ptr<T> locationObject(const AreaMap::ObjectList& list, const std::function<bool(T&)>& test) {
    for (const auto& object : list)
        if (auto found = std::dynamic_pointer_cast<T>(object))
            if (test(*found)) return found;
    return nullptr;
}

/// The player's own public record, as another player's window receives it.
BaseUser ownRecord() {
    UserVO* user = World::getInstance()->getUserVO();
    BaseUser record;
    record.setId(user->getId());
    record.m_fields[2] = user->getNick();
    record.setLevel(user->getLevel());
    record.setRank(user->getRank());
    record.setRank2(user->getRank2());
    record.setKind(user->getKind());
    record.setOnline(true);
    return record;
}

// The please-wait loader of a long action, with its message, its countdown to the action's end
// (in server time) and its abort button, as the server's action record shows it.
const RegisteredOpener loader("loader", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    bool shown = openThen(gui, entry, measure, [&] {
        gui.showLoader("Выполнение действия", Utils::serverTime() + 30.0, true, [] {}, true);
    });
    gui.hideLoader();
    return shown;
});

// The alert: a command refused by the server shows its message.
const RegisteredOpener alert("alert", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] {
        gui.showAlert("Сообщение", "Перемещение невозможно\nНедостаточно бодрости", {}, false, true, nullptr);
    });
});

// The popup manager: the user menu of a nick in the chat, filled by the server's public data.
const RegisteredOpener popups("popupManager", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    auto anchor = gui.getChatPanel();
    if (!anchor) return false;
    UserVO* user = World::getInstance()->getUserVO();
    auto menu = GUIUserMenu::create(user->getNick(), 0, anchor.get());
    return openThen(gui, entry, measure, [&] {
        PopupRequest request(Gui::kPopupUserMenu, menu, anchor);
        request.showLoading = true;
        gui.showPopup(request);
        framesUntil([&] { return menu->getPanel() != nullptr && menu->getPanel()->isVisible(); }, std::chrono::seconds(5));
    });
});

// The question window: the chat's "leave the party" question.
const RegisteredOpener message("messageWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] {
        Gui::Message::MessageParams params;
        auto text = GUILabel::create("Вы действительно хотите покинуть группу?", Gui::getNormalFontPath(), 0, 1, false);
        params.content = text;
        params.title = "Покинуть группу";
        gui.showMessage(params);
    });
});

// The chat role dialog for a player of the chat (the player's own record, as the chat lists it).
const RegisteredOpener changeRole("changeRoleDialog", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openChangeRoleDialog(ownRecord(), 1); });
});

// The clan's leader choice (the members page's "pass the lead").
const RegisteredOpener clanList("clanListWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    UserVO* user = World::getInstance()->getUserVO();
    return openThen(gui, entry, measure, [&] { gui.openClanLeaderChoice(user->getNick(), [](const std::string&) {}); });
});

// The information window: the online chest's hint.
const RegisteredOpener info("infoWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] {
        gui.showInfoMessage("Внимание", "Оставайтесь в игре указанное время и вы получите щедрую награду.");
    });
});

// The bot panel: a click on a bot of the location.
const RegisteredOpener botPanel("botPanel", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    auto map = locationMap(gui);
    auto bot = map ? locationObject<BotObject2>(map->getBots(), [](BotObject2& b) { return b.getLinkId() == 0; })
                   : nullptr;
    if (!bot) return false;
    return openThen(gui, entry, measure, [&] { gui.getAreaMap()->onMapObjectClick(bot, false); });
});

// The attack panel: a click on a player standing on the location (the player's own record).
const RegisteredOpener attackPanel("attackPanel", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] {
        gui.showAttackPanel(ownRecord(), cocos2d::CCPoint(kWidth / 2.f, kHeight / 2.f));
    });
});

// The item's card: a click on a cell of the bag opens it.
const RegisteredOpener itemCard("itemInfoWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    UserVO* user = World::getInstance()->getUserVO();
    if (user->getBag().getItems().empty()) return false;
    const auto& item = user->getBag().getItems().begin()->second;
    return openThen(gui, entry, measure, [&] {
        gui.showItemInfo({{"place", std::string("bag")}, {"itemTplId", item.getItemTplId()}, {"itemData", item}});
    });
});

const RegisteredOpener fightResults("fightResults", "ReadabilityAuditFights.ALoneMonsterFightLostToItsDefeat");

// The medal card: a click on a gift of the character's gifts tab.
const RegisteredOpener medal("medalInfoWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    auto character = openAsPlayer(gui, *MainScreen::findWindowEntry("bag"));
    if (!character) return false;
    for (const auto& tab : MainScreen::windowTabs(*character))
        if (MainScreen::tabName(entry, *tab).find("Подарки") != std::string::npos) {
            clickAtCentre(*tab);
            frames(6);
        }
    auto page = findShown<GUIGiftsPage>(*character);
    auto cell = page ? findShown<GUISimpleCell>(*page) : nullptr;
    const bool shown = cell && openThen(gui, entry, measure, [&] { clickAtCentre(*cell); });
    character->close();
    return shown;
});

// The repair window for a worn item of the bag.
const RegisteredOpener repair("repairWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    UserVO* user = World::getInstance()->getUserVO();
    if (user->getBag().getItems().empty()) return false;
    const auto& item = user->getBag().getItems().begin()->second;
    return openThen(gui, entry, measure, [&] { gui.openRepairWindow(item, false); });
});

// The attack question for a player of the chat.
const RegisteredOpener attackUser("attackUserDialog", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openAttackUserDialog(std::make_shared<BaseUser>(ownRecord()), nullptr); });
});

// The curse dialog: the user menu's "Проклясть".
const RegisteredOpener curse("curseUserDialog", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.getCurseUserDialog()->openFor(ownRecord().m_fields, false); });
});

// The healer dialog: the user menu's "Вылечить" asks the server for the player's injuries.
const RegisteredOpener healer("healerDialog", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.getHealerDialog()->requestHealInfo(ownRecord()); });
});

// The party's loot: the chat panel's party loot button.
const RegisteredOpener partyLoot("partyLootDialog", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openModule("partyLootDialog", EventParams()); });
});

// The daily bonus, due at sign-in.
const RegisteredOpener dailyBonus("dailyBonusWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openDailyBonus(); });
});

// The new level window.
const RegisteredOpener levelUp("levelUp", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openModule("levelUp", EventParams()); });
});

// The bug report: its key.
const RegisteredOpener bugReport("bugReportWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { pressKey(SDL_SCANCODE_F1); });
});

// The rank windows: the player's own rank reached (the bus event the player's record posts).
const RegisteredOpener rank("rankWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    UserVO* user = World::getInstance()->getUserVO();
    return openThen(gui, entry, measure, [&] {
        Model::getInstance()->post(BusEvent::kRankChanged, {{"rank", user->getRank()}, {"rankUp", true}});
    });
});
const RegisteredOpener rank2("rank2Window", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    UserVO* user = World::getInstance()->getUserVO();
    return openThen(gui, entry, measure, [&] {
        Model::getInstance()->post(BusEvent::kRank2Changed, {{"rank2", user->getRank2()}, {"rank2Up", true}});
    });
});
const RegisteredOpener repRank("reputationRankWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const auto& ranks = World::getInstance()->getReputationRanks().getRanks();
    if (ranks.empty()) return false;
    const int id = ranks.begin()->first;
    return openThen(gui, entry, measure, [&] {
        Model::getInstance()->post(BusEvent::kRepRankReached, {{"repRankId", id}});
    });
});

// The edit text window: the chat's "invite to the party".
const RegisteredOpener editText("editTextWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] {
        Gui::Message::EditTextParams params;
        params.prompt = "Имя игрока";
        params.title = "Пригласить в группу";
        params.okCaption = "Пригласить";
        params.cancelCaption = "Закрыть";
        gui.openEditTextWindow(params);
    });
});

// The collection windows on the first served collection.
const RegisteredOpener collectionReady("collectionReadyWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const auto& collections = World::getInstance()->getCollections();
    if (collections.empty()) return false;
    const int id = collections.begin()->first;
    return openThen(gui, entry, measure, [&] {
        Model::getInstance()->post(BusEvent::kCollectionChanged, {{"collectionId", id}});
    });
});
const RegisteredOpener collectionBuy("collectionBuyWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const auto& collections = World::getInstance()->getCollections();
    if (collections.empty()) return false;
    auto controller = std::make_shared<CollectionBuyController>(collections.begin()->second);
    return openThen(gui, entry, measure, [&] { gui.openCollectionBuyWindow(controller); });
});

}  // namespace
