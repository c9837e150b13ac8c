// The readability audit's openers of the catalogue's `Module` and `Call` windows in its first
// slots (ReadabilityAuditOpenedWindowsTests.cpp walks them).

#include "app/tests/ReadabilityAuditSession.h"

#include <optional>

#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIPopupManager.h"
#include "gui/MessageWindows.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/arena/GUIArenaReminder.h"
#include "modules/character/GUIGiftsPage.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/chat/GUILootPopup.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/location/AreaMap.h"
#include "modules/location/BotObject2.h"
#include "modules/location/GUIMainArea.h"
#include "modules/party_loot/GUIPartyItem.h"
#include "modules/party_loot/GUIPartyLootDialog.h"
#include "modules/party_loot/LootPage.h"
#include "modules/quests/GUITaskList.h"
#include "modules/service/curse/GUICurseUserDialog.h"
#include "modules/spellbook/collections/CollectionBuyController.h"
#include "modules/spellbook/collections/CollectionExchange.h"
#include "records/AreaLink.h"
#include "tests/support/GeneratedServiceFacts.h"
#include "tests/support/GeneratedWorldFacts.h"

namespace {

using namespace readability_audit;
using MainScreen::WindowEntry;
namespace devcontent = qm::devcontent;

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

bool formPartyWithLoot(bool withLoot);
void leaveParty();
void closeChat(MainGUI& gui);
std::shared_ptr<GUIWidget> partyListButton(MainGUI& gui, const std::string& caption);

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

// The popup manager: the user menu of another player's nick in the chat, filled by the server's
// public data.
const RegisteredOpener popups("popupManager", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    auto anchor = gui.getChatPanel();
    if (!anchor) return false;
    auto menu = GUIUserMenu::create(kPeerNick, 0, anchor.get());
    return openThen(gui, entry, measure, [&] {
        PopupRequest request(Gui::kPopupUserMenu, menu, anchor);
        request.showLoading = true;
        gui.showPopup(request);
        framesUntil([&] { return menu->getPanel() != nullptr && menu->getPanel()->isVisible(); }, std::chrono::seconds(5));
    });
});

/// The entry's window opened by a click on the party list's button of that caption, in the party
/// the player is in, else in one formed for it (and left afterwards); the window closed.
bool openFromPartyList(MainGUI& gui, const WindowEntry& entry, const MeasureState& measure, const char* caption) {
    const bool inParty = World::getInstance()->getUserVO()->isInParty();
    auto button = formPartyWithLoot(false) ? partyListButton(gui, caption) : nullptr;
    const bool shown = button && openThen(gui, entry, measure, [&] { clickAtCentre(*button); });
    if (auto window = shownWindow(gui, entry)) window->close();
    if (!inParty) leaveParty();
    closeChat(gui);
    return shown;
}

// The question window: the party list's "Выход" asks before the party goes.
const RegisteredOpener message("messageWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openFromPartyList(gui, entry, measure, "Выход");
});

// The chat role dialog for another player of the chat, as the double lists it.
const RegisteredOpener changeRole("changeRoleDialog", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    BaseUser other;
    return peerRecord(other) && openThen(gui, entry, measure, [&] { gui.openChangeRoleDialog(other, 1); });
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

// The attack panel: a click on another player standing on the location (its record as the double
// lists it).
const RegisteredOpener attackPanel("attackPanel", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    BaseUser other;
    return peerRecord(other) && openThen(gui, entry, measure, [&] {
        gui.showAttackPanel(other, cocos2d::CCPoint(kWidth / 2.f, kHeight / 2.f));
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

// The attack question for another player of the chat.
const RegisteredOpener attackUser("attackUserDialog", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    BaseUser other;
    return peerRecord(other) &&
           openThen(gui, entry, measure, [&] { gui.openAttackUserDialog(std::make_shared<BaseUser>(other), nullptr); });
});

// The curse dialog: the user menu's "Проклясть" on another player.
const RegisteredOpener curse("curseUserDialog", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    BaseUser other;
    return peerRecord(other) && openThen(gui, entry, measure, [&] { gui.getCurseUserDialog()->openFor(other.m_fields, false); });
});

// The village elder: a click on his sign on the location opens his conversation.
const RegisteredOpener npcDialog("npcDialog", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    auto map = locationMap(gui);
    auto elder = map ? map->findObjectByLink(2 * devcontent::kAreaCount + devcontent::kQuestNpcId) : nullptr;
    if (!elder) return false;
    return openThen(gui, entry, measure, [&] { gui.getAreaMap()->onMapObjectClick(elder, false); });
});

// A task of the player: a click on its row in the task list of the screen.
const RegisteredOpener task("taskWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    auto list = gui.getSlotWidget(MainScreen::findWindowEntry("taskList")->slot);
    auto row = list ? findShown<GUITaskListItem>(*list) : nullptr;
    return row && openThen(gui, entry, measure, [&] { clickAtCentre(*row); });
});

// A link of the location that asks before it is taken, as the links bar's button takes it (the
// location's action of the link, which asks with the link's text).
const RegisteredOpener areaLink("areaLinkDialog", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    auto area = gui.getAreaMap();
    if (!area) return false;
    const int here = gui.getCurrentAreaId();
    int linkId = 0;
    for (const auto& [id, link] : World::getInstance()->getAreaLinks())
        if (linkId == 0 && !link.getConfirmText().empty() && link.getFromId() == here &&
            link.getActionDuration() == 0 && link.getAreaLinkConfirmationId() == 0)
            linkId = static_cast<int>(id);
    if (linkId == 0) return false;
    return openThen(gui, entry, measure, [&] { area->runAction(linkId, core::Amf()); });
});

// A gathering point of the location: a click on it shows its tooltip.
const RegisteredOpener profAlt("profAlt", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    auto map = locationMap(gui);
    if (!map || map->getFarmObjects().empty()) return false;
    auto object = map->getFarmObjects().front();
    return openThen(gui, entry, measure, [&] { gui.getAreaMap()->onMapObjectClick(object, false); });
});

// The gathering points of the location, as a click on the world map's marker shows them.
const RegisteredOpener details("detailsFrame", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.showFarmPointsPopupCentred(gui.getCurrentAreaId(), 0); });
});

const RegisteredOpener processResults("processResultWindow", "AuditedGathering.TheResultsOfAGatheredCrop");


/// The texts of the labels under the widget, a space between two (a caption set on two lines).
std::string captionOf(cocos2d::CCNode& node) {
    std::string out;
    for (const auto& child : node.getChildren()) {
        const std::string part = dynamic_cast<GUILabel*>(child.get()) ? static_cast<GUILabel*>(child.get())->getText()
                                                                      : captionOf(*child);
        if (!part.empty()) out += (out.empty() ? "" : " ") + part;
    }
    return out;
}

/// The button of the chat's party list with that caption ("Создать группу", "Рюкзак",
/// "Пригласить", "Выход"), the chat open on its party tab as the player opens them; null when the
/// list shows none.
std::shared_ptr<GUIWidget> partyListButton(MainGUI& gui, const std::string& caption) {
    auto panel = gui.getChatPanel();
    auto list = World::getInstance()->getUserVO()->getChatUsersList(GUIChatUsersList::kKindParty);
    if (!panel || !list) return nullptr;
    if (!panel->isOpen()) {
        gui.openModule("chat", EventParams());
        if (!framesUntil([&] { return panel->isOpen(); }, std::chrono::seconds(5))) return nullptr;
        frames(6);
    }
    if (const auto& tabs = panel->getUsersTabs())
        for (const auto& tab : tabs->getTabs())
            if (!tab->isSelected() && captionOf(*tab) == "Группа") {
                clickAtCentre(*tab);
                frames(4);
            }
    if (!list->getHeader() || !list->isVisible()) return nullptr;
    for (const auto& child : list->getHeader()->getChildren()) {
        auto button = std::dynamic_pointer_cast<GUIWidget>(child);
        if (button && captionOf(*button) == caption) return button;
    }
    return nullptr;
}

/// The chat closed again, as its button does.
void closeChat(MainGUI& gui) {
    if (auto panel = gui.getChatPanel(); panel && panel->isOpen()) {
        gui.closeModule("chat");
        frames(6);
    }
}

/// The player's party, made by the party list's "Создать группу" and led by the player; with its
/// loot, the other player joins it (invited by nick as the list's "Пригласить" sends it, and
/// accepting the invitation as its notice does), and the double gives the party of two its loot:
/// two items under the leader's choice, one piece and a stack. The double gives a character loot
/// once a run, so the party with its loot stays for the loot's windows until the last of them
/// leaves it. False when no party (or no loot) came.
bool formPartyWithLoot(bool withLoot) {
    UserVO* user = World::getInstance()->getUserVO();
    if (!user->isInParty()) {
        auto create = partyListButton(*Session::gui(), "Создать группу");
        if (!create || !clickAtCentre(*create)) return false;
        if (!framesUntil([&] { return user->isInParty() && user->isPartyLeader(); }, std::chrono::seconds(5)))
            return false;
        frames(4);
    }
    if (!withLoot) return true;
    if (user->getParty().getMembersCount() < 2) {
        qm::test::PeerPlayer& peer = Session::get().peer();
        peer.clearEvents();
        if (ScriptClient::sendPartyRequest(kPeerNick) < 0) return false;
        std::optional<core::Amf> asked;
        if (!framesUntil([&] {
                peer.poll();
                asked = peer.waitFor("partyRequest", std::chrono::milliseconds(0));
                return asked.has_value();
            }, std::chrono::seconds(10)))
            return false;
        core::Amf accept(core::AmfKind::Array);
        accept["partyId"] = asked->get("id");
        const auto accepted = peer.call("acceptPartyRequest", accept);
        if (!accepted || !accepted->get("status").toBool()) return false;
    }
    const bool looted = framesUntil([&] {
        return user->getParty().getMembersCount() == 2 &&
               user->getParty().getItems().size() == std::size(devcontent::kPartyLootItems);
    }, std::chrono::seconds(10));
    frames(4);
    return looted;
}

/// The party left again: the other player leaves it first (so that it is free for the next
/// invitation), then the player as the list's "Выход" does; the double's answer ends it.
void leaveParty() {
    UserVO* user = World::getInstance()->getUserVO();
    qm::test::PeerPlayer& peer = Session::get().peer();
    if (user->getParty().getMembersCount() > 1) {
        core::Amf leave(core::AmfKind::Array);
        leave["nick"] = kPeerNick;
        peer.call("removePartyMember", leave);
        framesUntil([&] { return user->getParty().getMembersCount() < 2; }, std::chrono::seconds(5));
    }
    if (user->isInParty() && ScriptClient::removePartyMember(user->getNick()) >= 0) user->resetParty();
    closeChat(*Session::gui());
    frames(4);
}

std::shared_ptr<GUIPartyLootDialog> partyLootWindow(MainGUI& gui) {
    return std::dynamic_pointer_cast<GUIPartyLootDialog>(gui.findChildByName("partyLootDialog", true, false));
}

/// The party loot dialog opened by the party list's "Рюкзак", on its loot page.
std::shared_ptr<GUIPartyLootDialog> openPartyLoot(MainGUI& gui) {
    auto bag = partyListButton(gui, "Рюкзак");
    if (!bag || !clickAtCentre(*bag)) return nullptr;
    auto dialog = partyLootWindow(gui);
    if (!dialog || !framesUntil([&] { return dialog->isOpen(); }, std::chrono::seconds(5))) return nullptr;
    frames(6);
    // Its first tab, the loot (a later tab stays chosen from the last opening).
    const auto tabs = MainScreen::windowTabs(*dialog);
    if (!tabs.empty() && !tabs.front()->isSelected()) {
        clickAtCentre(*tabs.front());
        frames(4);
    }
    return tabs.empty() || tabs.front()->isSelected() ? dialog : nullptr;
}

/// The loot row of a stack (more than one piece) or of a single piece.
std::shared_ptr<GUIPartyItem> lootRow(GUIPartyLootDialog& dialog, bool stack) {
    for (const auto& row : dialog.getLootPage()->getRows()) {
        const auto& places = row->getItem().getPlaceType().getPlaces();
        const int count = places.empty() ? 0 : places.begin()->second;
        if ((count > 1) == stack && row->getRecipientButton()) return row;
    }
    return nullptr;
}

// The party's loot: the chat panel's party loot button, on the leader's loot once the other
// player has joined.
const RegisteredOpener partyLoot("partyLootDialog", [](MainGUI& gui, const WindowEntry&, const MeasureState& measure) {
    if (!formPartyWithLoot(false)) return false;
    auto dialog = openPartyLoot(gui);
    const bool looted = dialog && formPartyWithLoot(true);
    if (looted) {
        frames(6);
        measure("добыча у лидера", *dialog);
    }
    if (dialog) dialog->close();
    closeChat(gui);
    return looted;
});

// The loot's recipient popup: the leader's "Выбрать получателя предмета" on a loot row.
const RegisteredOpener lootPopup("lootPopup", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    auto dialog = formPartyWithLoot(true) ? openPartyLoot(gui) : nullptr;
    auto row = dialog ? lootRow(*dialog, false) : nullptr;
    const bool shown = row && openThen(gui, entry, measure, [&] { clickAtCentre(*row->getRecipientButton()); });
    if (auto popup = gui.getLootPopup()) popup->close();
    if (dialog) dialog->close();
    closeChat(gui);
    return shown;
});

// The loot distribution: the recipient popup of a stack, then a click on the member; the last of
// the loot's windows, it leaves the party.
const RegisteredOpener lootDistribution("lootDistribution", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    auto dialog = formPartyWithLoot(true) ? openPartyLoot(gui) : nullptr;
    auto row = dialog ? lootRow(*dialog, true) : nullptr;
    bool shown = false;
    if (row) {
        clickAtCentre(*row->getRecipientButton());
        auto popup = gui.getLootPopup();
        if (popup && framesUntil([&] { return popup->isOpen() && !popup->getNicks().empty(); }, std::chrono::seconds(3)))
            shown = openThen(gui, entry, measure, [&] {
                popup->onWidgetEvent(popup.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
            });
        if (popup) popup->close();
    }
    if (dialog) dialog->close();
    leaveParty();
    return shown;
});

// The reminder of a queued fight about to start: the player joins the duel queue, whose start the
// double sets a little over the reminder's lead ahead; the reminder's "Отказаться" leaves it.
const RegisteredOpener arenaReminder("arenaReminder", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const devcontent::QueueFacts& duel = devcontent::kQueues[0];
    const int seq = ScriptClient::queueJoin(duel.tplId, 0, 0);
    if (seq < 0) return false;
    // The battles window asks for the queues again after a join: the list brings the reminder its
    // queue.
    framesUntil([&] { return World::getInstance()->getUserVO()->findQueue(duel.id) != nullptr; }, std::chrono::seconds(5));
    ScriptClient::getQueuesInfo();
    const bool shown = framesUntil([&] { return shownWindow(gui, entry) != nullptr; }, std::chrono::seconds(15));
    auto reminder = std::dynamic_pointer_cast<GUIArenaReminder>(shownWindow(gui, entry));
    if (reminder) {
        frames(6);
        measure("", *reminder);
    }
    if (reminder && reminder->getDeclineButton())
        clickAtCentre(*reminder->getDeclineButton());
    else
        ScriptClient::queueDecline(duel.id);
    framesUntil([&] { return shownWindow(gui, entry) == nullptr; }, std::chrono::seconds(5));
    frames(4);
    return shown && reminder != nullptr;
});

// The daily bonus, due at sign-in.
const RegisteredOpener dailyBonus("dailyBonusWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { gui.openDailyBonus(); });
});

// The bug report: its key.
const RegisteredOpener bugReport("bugReportWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openThen(gui, entry, measure, [&] { pressKey(SDL_SCANCODE_F1); });
});

// The reputation step window: the step reached (the bus event the player's record posts on an
// "addAttr" past a step), its served record. The double's only reputation gain is a gathering's 50
// for the active profession, whose next step lies 28 crops away for a new character: the event is
// posted here.
const RegisteredOpener repRank("reputationRankWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const auto& ranks = World::getInstance()->getReputationRanks().getRanks();
    if (ranks.empty()) return false;
    const int id = ranks.begin()->first;
    return openThen(gui, entry, measure, [&] {
        Model::getInstance()->post(BusEvent::kRepRankReached, {{"repRankId", id}});
    });
});

// The name window: the party list's "Пригласить".
const RegisteredOpener editText("editTextWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    return openFromPartyList(gui, entry, measure, "Пригласить");
});

// The collection windows on the first served collection. The completed one: the parts missing
// bought in one purchase as the collection's "Купить" buys them, then its "Собрать", which the
// double accepts.
const RegisteredOpener collectionReady("collectionReadyWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const auto& collections = World::getInstance()->getCollections();
    if (collections.empty()) return false;
    const int id = static_cast<int>(collections.begin()->first);
    CollectionBuyController parts(collections.begin()->second);
    if (!parts.isReady()) parts.buyMissingParts(1);
    if (!framesUntil([&] {
            parts.refresh();
            return parts.isReady();
        }, std::chrono::seconds(5)))
        return false;
    return openThen(gui, entry, measure, [&] { sendCollectionExchange(id); });
});
const RegisteredOpener collectionBuy("collectionBuyWindow", [](MainGUI& gui, const WindowEntry& entry, const MeasureState& measure) {
    const auto& collections = World::getInstance()->getCollections();
    if (collections.empty()) return false;
    auto controller = std::make_shared<CollectionBuyController>(collections.begin()->second);
    return openThen(gui, entry, measure, [&] { gui.openCollectionBuyWindow(controller); });
});

}  // namespace
