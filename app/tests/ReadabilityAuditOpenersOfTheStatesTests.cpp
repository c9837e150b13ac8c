// The readability audit's openers of the windows that states of the game open, walked in the
// order below by ReadabilityAuditOfStates (ReadabilityAuditStates.h) in a process of its own whose
// double starts with the options each names. Each window comes as the game brings it: the double
// holds the state and the client's own reader opens the window, after what the player does.

#include "app/tests/ReadabilityAuditStates.h"

#include "game/script/ScriptClient.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/location/AreaMap.h"
#include "modules/location/BotObject2.h"
#include "modules/location/GUIMainArea.h"
#include "modules/notifications/SocialRequests.h"
#include "gui/GUIPopupManager.h"
#include "gui/ModuleRequests.h"
#include "tests/support/GeneratedServiceFacts.h"
#include "tests/support/GeneratedWorldFacts.h"

namespace {

using namespace readability_audit;
using MainScreen::WindowEntry;
namespace dc = qm::devcontent;

/// The entry's window, which a state brought already or brings within a few seconds, measured as
/// it shows; false when it did not show.
bool measureOnShow(MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [] {});
}

// ---- what the entry announces: the running NPC action, two share bonuses, the doubling offer ----
// They open over one another after the entry, the one opened last on top: each is read as the
// player reads them, the top one first, and closed before the next.

// The NPC action that runs from the first entry on.
const RegisteredStateOpener npcAction("npcActionWindow", {"--npc_action=36000"}, measureOnShow);

// The bank's doubling offer of the money bonus the entry's record carries.
const RegisteredStateOpener offer("bonusOfferWindow", {"--money_bonus=100,36000,500"}, measureOnShow);

// The share bonuses the character has pending, announced after the entry's record.
const RegisteredStateOpener bonus2("bonusInfoWindow2", {"--bonus=killedBots", "--bonus=killedUsers"}, measureOnShow);
const RegisteredStateOpener bonus("bonusInfoWindow", {"--bonus=killedBots", "--bonus=killedUsers"}, measureOnShow);

// ---- healing between players: both carry the bear's injury and wear the healer's kit ----

// The healer dialog: "Лечить" in the user menu of the other player, whom the double shows injured.
const RegisteredStateOpener healer("healerDialog", {"--injured"}, [](MainGUI& gui, const WindowEntry& entry,
                                                                       const MeasureState& measure) {
    auto anchor = gui.getChatPanel();
    if (!anchor) return false;
    auto menu = GUIUserMenu::create(kPeerNick, 0, anchor.get());
    PopupRequest request(Gui::kPopupUserMenu, menu, anchor);
    request.showLoading = true;
    gui.showPopup(request);
    if (!framesUntil([&] { return menu->getPanel() && menu->getPanel()->isVisible(); }, std::chrono::seconds(5)))
        return false;
    frames(4);
    const bool shown = openThen(gui, entry, measure, [&] {
        menu->onWidgetEvent(nullptr, static_cast<int>(UserMenuAction::HealPlayer), GUIWidget::kUiClicked,
                            UiEventPoint{});
    });
    Gui::closePopups(Gui::kPopupUserMenu);  // the menu, should it have stayed
    frames(4);
    return shown;
});

/// The heal offer on show in the notification list; null before it came.
std::shared_ptr<Modules::Notifications::Request::Heal::ItemFrame> healNotice(MainGUI& gui) {
    std::shared_ptr<Modules::Notifications::Request::Heal::ItemFrame> found;
    const std::function<void(cocos2d::CCNode&)> find = [&](cocos2d::CCNode& node) {
        if (auto item = std::dynamic_pointer_cast<Modules::Notifications::Request::Heal::ItemFrame>(node.shared_from_this()))
            if (item->isVisible() && !item->isOutOfSight()) found = item;
        for (const auto& child : node.cocos2d::CCNode::getChildren()) find(*child);
    };
    if (auto list = gui.findNotifications()) find(*list);
    return found;
}

// The heal offers: the other player offers to heal the player's injury; "Подробнее" on the
// notification opens the offer.
const RegisteredStateOpener healRequested("healRequestedWindow", {"--injured"}, [](MainGUI& gui,
                                                                                    const WindowEntry& entry,
                                                                                    const MeasureState& measure) {
    core::Amf offer(core::AmfKind::Array);
    offer["nick"] = kPlayerNick;
    offer["injuries"].append(core::Amf(dc::kStartInjuryBuffId));
    offer["cost"] = 50;
    const auto sent = Session::get().peer().call("healRequest", offer);
    if (!sent || !sent->get("status").toBool()) return false;
    std::shared_ptr<Modules::Notifications::Request::Heal::ItemFrame> notice;
    if (!framesUntil([&] { return (notice = healNotice(gui)) != nullptr; }, std::chrono::seconds(10))) return false;
    frames(10);  // the notice slides in
    return openThen(gui, entry, measure, [&] { clickAtCentre(*notice->getAcceptButton()); });
});

// ---- the level rise: the lone wolf killed at once brings level 2, rank 2 and title 2 ----
// The title's popup opens over the rank's, which opens over the level's window.

// The title popup: the monster panel's instant kill of the wolf, as the player clicks it.
const RegisteredStateOpener rank2("rank2Window", {"--level_up_exp=20"}, [](MainGUI& gui, const WindowEntry& entry,
                                                                            const MeasureState& measure) {
    auto area = gui.getAreaMap();
    auto map = area ? area->getMap() : nullptr;
    std::shared_ptr<BotObject2> wolf;
    for (const auto& object : map ? map->getBots() : AreaMap::ObjectList())
        if (auto bot = std::dynamic_pointer_cast<BotObject2>(object); bot && bot->getBotTplId() == dc::kInstantKillBotTpl)
            wolf = bot;
    if (!wolf) return false;
    area->onMapObjectClick(wolf, false);
    auto panel = std::dynamic_pointer_cast<GUIBotPanel>(shownWindow(gui, *MainScreen::findWindowEntry("botPanel")));
    if (!framesUntil([&] {
            panel = std::dynamic_pointer_cast<GUIBotPanel>(shownWindow(gui, *MainScreen::findWindowEntry("botPanel")));
            return panel && panel->isKillReady();
        }, std::chrono::seconds(5)))
        return false;
    frames(15);  // past the panel's pop
    return openThen(gui, entry, measure, [&] { clickAtCentre(*panel->getKillButton()); });
});

// The rank popup under it, and the level's window under that.
const RegisteredStateOpener rank("rankWindow", {"--level_up_exp=20"}, measureOnShow);
const RegisteredStateOpener levelUp("levelUp", {"--level_up_exp=20"}, measureOnShow);

}  // namespace
