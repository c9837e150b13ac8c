// The readability audit's walk of the popup catalogue (modules/main_screen/PopupCatalogue.h): each
// kind of popup the main screen shows is opened by its player's route (a click on what opens it),
// else by the opener its callers use, fed with what the double served, and measured on the drawn
// frame over the window it covers. A kind with no opener fails by its name, so a popup kind added
// to the catalogue is not left unmeasured.

#include "app/tests/ReadabilityAuditSession.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIPushButton.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUISelectChatLanguageFrame.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/GUIUserPage.h"
#include "modules/character/HeroSlotCell.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/clans/ClanPages.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIClanRolesSetupPage.h"
#include "modules/main_screen/PopupCatalogue.h"
#include "modules/notifications/RequestItem.h"
#include "modules/map/GUIMap.h"
#include "modules/map/InstanceTooltips.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/location/AreaBattlesProvider.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIAreaFightsDialog.h"
#include "modules/location/GUIFightListItem.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/quests/GUINpcDialog.h"
#include "modules/quests/GUITaskContent.h"
#include "modules/quests/GUITaskGoal.h"
#include "modules/quests/GUITaskList.h"
#include "modules/quests/GUITaskWindow.h"
#include "modules/quests/NpcDialogSlots.h"
#include "modules/quests/achievements/AchievementGroups.h"
#include "modules/quests/achievements/AchievementInfo.h"
#include "modules/quests/achievements/GUIAchievementsWindow.h"
#include "user/TaskVO.h"

namespace {

using namespace readability_audit;
using MainScreen::PopupEntry;

/// Opens the popup of the entry's kind (a click, else its callers' opener); false when it did not
/// open. The walk measures it once it shows.
using PopupOpener = std::function<bool(MainGUI& gui, const PopupEntry& entry)>;

std::map<std::string, PopupOpener>& popupOpeners() {
    static std::map<std::string, PopupOpener> openers;
    return openers;
}

struct RegisteredPopupOpener {
    RegisteredPopupOpener(const char* name, PopupOpener open) {
        if (!popupOpeners().emplace(name, std::move(open)).second)
            std::fprintf(stderr, "readability audit: two openers of the popup %s\n", name), std::abort();
    }
};

/// The invitations the walk had the other player send, declined once measured.
std::vector<std::weak_ptr<Modules::Notifications::Request::ItemFrame>> g_declined;

/// The open popup of the kind; null when none is open.
std::shared_ptr<Gui::Popup> openPopup(MainGUI& gui, Gui::PopupType kind) {
    auto manager = gui.getPopupManager();
    for (const auto& child : manager->getChildren())
        if (auto popup = std::dynamic_pointer_cast<Gui::Popup>(child); popup && popup->isOpen() && popup->getKind() == kind)
            return popup;
    return nullptr;
}

/// The main screen's chat panel, opened.
std::shared_ptr<GUIChatPanel> chatPanel(MainGUI& gui) {
    auto panel = gui.getChatPanel();
    if (panel && !panel->isOpen()) {
        panel->open();
        frames(6);
    }
    return panel;
}

// The user menu of a nick, filled by the server's public data of the player.
const RegisteredPopupOpener userMenu("userMenu", [](MainGUI& gui, const PopupEntry&) {
    auto anchor = chatPanel(gui);
    if (!anchor) return false;
    UserVO* user = World::getInstance()->getUserVO();
    auto menu = GUIUserMenu::create(user->getNick(), 0, anchor.get());
    PopupRequest request(Gui::kPopupUserMenu, menu, anchor);
    request.showLoading = true;
    gui.showPopup(request);
    return framesUntil([&] { return menu->getPanel() != nullptr && menu->getPanel()->isVisible(); },
                       std::chrono::seconds(5));
});

/// A click on the chat's control; true when the popup of the kind then shows.
bool clickChat(MainGUI& gui, Gui::PopupType kind, const std::function<std::shared_ptr<GUIWidget>(GUIChatPanel&)>& control) {
    auto panel = chatPanel(gui);
    auto widget = panel ? control(*panel) : nullptr;
    if (!widget || !clickAtCentre(*widget)) return false;
    return framesUntil([&] { return openPopup(gui, kind) != nullptr; }, std::chrono::seconds(3));
}

// The chat's language: a click on the input line's flag; where the flag is not on show (one
// language), the list its click makes, at the flag.
const RegisteredPopupOpener chatLanguage("chatLanguage", [](MainGUI& gui, const PopupEntry& entry) {
    if (clickChat(gui, entry.kind, [](GUIChatPanel& p) -> std::shared_ptr<GUIWidget> {
            return p.getInput() ? p.getInput()->getFlagFrame() : nullptr;
        }))
        return true;
    auto panel = chatPanel(gui);
    auto flag = panel && panel->getInput() ? panel->getInput()->getFlagFrame() : nullptr;
    if (!flag) return false;
    gui.showPopup(PopupRequest(entry.kind, GUISelectChatLanguageFrame::create(), flag));
    return true;
});
const RegisteredPopupOpener chatSmiles("chatSmiles", [](MainGUI& gui, const PopupEntry& entry) {
    return clickChat(gui, entry.kind, [](GUIChatPanel& p) -> std::shared_ptr<GUIWidget> {
        return p.getInput() ? p.getInput()->getSmilesButton() : nullptr;
    });
});
const RegisteredPopupOpener chatSettings("chatSettings", [](MainGUI& gui, const PopupEntry& entry) {
    return clickChat(gui, entry.kind, [](GUIChatPanel& p) -> std::shared_ptr<GUIWidget> { return p.getSettingsButton(); });
});
// A chat tab's settings: the gear of the first tab that has one.
const RegisteredPopupOpener chatTabSettings("chatTabSettings", [](MainGUI& gui, const PopupEntry& entry) {
    return clickChat(gui, entry.kind, [](GUIChatPanel& p) -> std::shared_ptr<GUIWidget> {
        for (const auto& tab : p.getChannelTabPanel().getTabs())
            if (tab->getGear() && tab->getGear()->isVisible() && !tab->getGear()->isOutOfSight()) return tab->getGear();
        return nullptr;
    });
});

/// The world map opened by its key, as a player does; null when it did not show.
std::shared_ptr<GUIMap> openMap(MainGUI& gui) {
    const MainScreen::WindowEntry* entry = MainScreen::findWindowEntry("map");
    return entry ? std::dynamic_pointer_cast<GUIMap>(openAsPlayer(gui, *entry)) : nullptr;
}

// The map's instance window: a click on the first instance marker on show; where the click does
// not reach one, the window the map's click makes, of the instances the double serves there.
const RegisteredPopupOpener mapInstance("mapInstance", [](MainGUI& gui, const PopupEntry& entry) {
    auto map = openMap(gui);
    if (!map) return false;
    const auto shows = [&] { return framesUntil([&] { return openPopup(gui, entry.kind) != nullptr; }, std::chrono::seconds(3)); };
    for (const auto& marker : map->getInstanceMarkers())
        if (marker && !marker->isOutOfSight() && clickAtCentre(*marker) && shows()) return true;
    for (const auto& marker : map->getInstanceMarkers()) {
        const auto infos = map->getInstanceInfos().find(marker ? marker->getTag() : -1);
        if (infos == map->getInstanceInfos().end()) continue;
        auto alt = std::make_shared<GUIMiniInstAlt>(infos->second);
        alt->init();
        alt->setVisible(true);
        gui.showPopup(PopupRequest(entry.kind, alt, marker));
        return shows();
    }
    return false;
});

// The map's filters: a click on its filters button.
const RegisteredPopupOpener mapFilters("mapFilters", [](MainGUI& gui, const PopupEntry& entry) {
    auto map = openMap(gui);
    auto button = map ? map->getFilterButton() : nullptr;
    return button && clickAtCentre(*button) &&
           framesUntil([&] { return openPopup(gui, entry.kind) != nullptr; }, std::chrono::seconds(3));
});

/// The map's markers whose middle the player sees in its viewport, once the map's pictures are up.
std::vector<std::shared_ptr<GUIWidget>> seenOnMap(GUIMap& map, const GUIMap::Layer& markers) {
    std::vector<std::shared_ptr<GUIWidget>> seen;
    framesUntil([&] { return map.isBackLoaded() && map.isFrontLoaded(); }, std::chrono::seconds(5));
    for (const auto& marker : markers) {
        if (!marker || !marker->isVisible() || marker->isOutOfSight()) continue;
        const cocos2d::CCPoint middle = marker->nodeToWorld(
            cocos2d::CCPoint(static_cast<float>(marker->getWidth()) / 2.f, static_cast<float>(marker->getHeight()) / 2.f));
        if (map.getViewport()->isPointInside(middle)) seen.push_back(marker);
    }
    return seen;
}

/// The window point where a click reaches the map's marker: of a grid of points over it, the one
/// farthest from the widgets above it on the map that take the pointer (the player's own pulsing
/// point covers the upper half of the man of an ally in the player's location); its middle when
/// none lies over it; false when they cover all of it.
bool reachablePoint(GUIWidget& marker, cocos2d::CCPoint& at) {
    const auto worldRect = [](GUIWidget& w) {
        const cocos2d::CCPoint a = w.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        const cocos2d::CCPoint b =
            w.nodeToWorld(cocos2d::CCPoint(static_cast<float>(w.getWidth()), static_cast<float>(w.getHeight())));
        return cocos2d::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    };
    const cocos2d::CCRect box = worldRect(marker);
    std::vector<cocos2d::CCRect> above;
    if (cocos2d::CCNode* layer = marker.getParent())
        for (const auto& node : layer->getChildren()) {
            auto* w = dynamic_cast<GUIWidget*>(node.get());
            if (w && w != &marker && node->getZOrder() >= marker.getZOrder() && w->isVisible() && !w->isOutOfSight() &&
                w->isInteractive() && !w->hasFlags(GUIWidget::kFlagIgnoreInput))
                above.push_back(worldRect(*w));
        }
    if (above.empty()) {
        at = cocos2d::CCPoint(box.x + box.width / 2.f, box.y + box.height / 2.f);
        return true;
    }
    const auto distance2 = [](const cocos2d::CCRect& r, const cocos2d::CCPoint& p) {
        const float dx = std::max({r.x - p.x, 0.f, p.x - (r.x + r.width)});
        const float dy = std::max({r.y - p.y, 0.f, p.y - (r.y + r.height)});
        return dx * dx + dy * dy;
    };
    float farthest = 0.f;
    constexpr int kSteps = 5;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const cocos2d::CCPoint p(box.x + box.width * (i + 0.5f) / kSteps, box.y + box.height * (j + 0.5f) / kSteps);
            float nearest = distance2(above.front(), p);
            for (const auto& r : above) nearest = std::min(nearest, distance2(r, p));
            if (nearest > farthest) farthest = nearest, at = p;
        }
    return farthest > 0.f;
}

/// A click on the map's marker where it reaches it; true when the popup of the kind then shows.
bool clickOnMap(MainGUI& gui, Gui::PopupType kind, GUIWidget& marker) {
    cocos2d::CCPoint at;
    if (!reachablePoint(marker, at)) return false;
    clickAt(at);
    return framesUntil([&] { return openPopup(gui, kind) != nullptr; }, std::chrono::seconds(3));
}

// The clan's allies: a click on the green man the map shows where an online member of the
// player's clan stands (the other player, a member of the double's clan, on the player's
// location), once the player is in that clan and has the map show the clan (its filter "Клан",
// checked in the filters' popup, which the filters button then closes).
const RegisteredPopupOpener mapAllies("mapAllies", [](MainGUI& gui, const PopupEntry& entry) {
    if (!leadTheDoublesClan()) return false;
    auto map = openMap(gui);
    if (!map) return false;
    if (!map->getClanCheck()->isChecked()) {
        auto button = map->getFilterButton();
        if (!clickOnMap(gui, Gui::kPopupMapD, *button)) return false;
        frames(6);
        clickAtCentre(*map->getClanCheck());
        clickAtCentre(*button);
        if (!framesUntil([&] { return map->getClanCheck()->isChecked() && !openPopup(gui, Gui::kPopupMapD); },
                         std::chrono::seconds(3)))
            return false;
    }
    for (const auto& man : seenOnMap(*map, map->getClanMarkers()))
        if (clickOnMap(gui, entry.kind, *man)) return true;
    return false;
});

// The teleport to another location: a click on the title of a location on the shown map other
// than the player's.
const RegisteredPopupOpener mapTeleport("mapTeleport", [](MainGUI& gui, const PopupEntry& entry) {
    auto map = openMap(gui);
    if (!map) return false;
    const int own = World::getInstance()->getUserVO()->getAreaId();
    for (const auto& title : seenOnMap(*map, map->getAreaLabels()))
        if (title->getTag() != own && clickOnMap(gui, entry.kind, *title)) return true;
    return false;
});

/// A click on the control; true when the popup of the kind then shows.
bool clickFor(MainGUI& gui, Gui::PopupType kind, GUIWidget* control) {
    return control && clickAtCentre(*control) &&
           framesUntil([&] { return openPopup(gui, kind) != nullptr; }, std::chrono::seconds(3));
}

// An empty slot of the character: a click on the first one on show, on the character's own tab
// (the window opens on the tab it was left on).
const RegisteredPopupOpener heroSlot("heroSlot", [](MainGUI& gui, const PopupEntry& entry) {
    const MainScreen::WindowEntry* bag = MainScreen::findWindowEntry("bag");
    auto window = std::dynamic_pointer_cast<GUIPersWindow>(bag ? openAsPlayer(gui, *bag) : nullptr);
    auto hero = window && window->getUserInfo() ? window->getUserInfo()->getHeroPage() : nullptr;
    if (!hero) return false;
    for (const auto& tab : MainScreen::windowTabs(*window))
        if (tab->getPage().get() == hero.get() && !tab->isSelected()) {
            clickAtCentre(*tab);
            frames(10);
        }
    std::vector<std::shared_ptr<HeroSlotCell>> cells;
    const std::function<void(cocos2d::CCNode&)> find = [&](cocos2d::CCNode& node) {
        auto* widget = dynamic_cast<GUIWidget*>(&node);
        if (widget && (widget->isOutOfSight() || !widget->isVisible())) return;
        if (auto cell = std::dynamic_pointer_cast<HeroSlotCell>(node.shared_from_this()); cell && cell->getItemId() == 0)
            cells.push_back(cell);
        for (const auto& child : node.cocos2d::CCNode::getChildren()) find(*child);
    };
    find(*hero);
    for (const auto& cell : cells)
        if (clickFor(gui, entry.kind, cell.get())) return true;
    return false;
});

/// The clans window opened as the player opens it, for the leader of the double's clan, on the tab
/// of the page; null when it did not show.
std::shared_ptr<GUIClanInfoWindow> clansOn(MainGUI& gui, const std::function<std::shared_ptr<GUIWidget>(GUIClanInfoWindow&)>& page) {
    const MainScreen::WindowEntry* entry = MainScreen::findWindowEntry("clans");
    if (!entry || !leadTheDoublesClan()) return nullptr;
    auto window = std::dynamic_pointer_cast<GUIClanInfoWindow>(openAsPlayer(gui, *entry));
    auto shown = window ? page(*window) : nullptr;
    if (!shown) return nullptr;
    for (const auto& tab : MainScreen::windowTabs(*window))
        if (tab->getPage().get() == shown.get() && !tab->isSelected()) clickAtCentre(*tab);
    if (!framesUntil([&] { return shown->isOpen() && !shown->isOutOfSight(); }, std::chrono::seconds(5))) return nullptr;
    frames(10);
    return window;
}

/// The clan window's ledger with the clan's history, as its "Обновить" fetches it.
std::shared_ptr<GUIClanChestPage> clanLedger(MainGUI& gui) {
    auto window = clansOn(gui, [](GUIClanInfoWindow& w) -> std::shared_ptr<GUIWidget> { return w.getChestPage(); });
    auto ledger = window ? window->getChestPage() : nullptr;
    BusCount replies(BusEvent::kClanLedger);
    if (!ledger || !ledger->getRefreshButton() || !clickAtCentre(*ledger->getRefreshButton())) return nullptr;
    if (!framesUntil([&] { return replies.count() >= 1 && !ledger->isBusy() && ledger->getList()->isOpen(); },
                     std::chrono::seconds(10)))
        return nullptr;
    frames(6);
    return ledger;
}

// The ledger's kinds of operation: its gear; its calendar: the first date's button; the names of
// its history: a click in the name field.
const RegisteredPopupOpener clanChestKinds("clanChestKinds", [](MainGUI& gui, const PopupEntry& entry) {
    auto ledger = clanLedger(gui);
    return ledger && clickFor(gui, entry.kind, ledger->getGearButton().get());
});
const RegisteredPopupOpener clanChestCalendar("clanChestCalendar", [](MainGUI& gui, const PopupEntry& entry) {
    auto ledger = clanLedger(gui);
    return ledger && clickFor(gui, entry.kind, ledger->getFromButton().get());
});
const RegisteredPopupOpener clanChestMembers("clanChestMembers", [](MainGUI& gui, const PopupEntry& entry) {
    auto ledger = clanLedger(gui);
    if (!ledger) return false;
    return clickFor(gui, entry.kind, ledger->getNameField().get());
});

// A rank's rights: a click on the first rank's caption on the ranks page.
const RegisteredPopupOpener clanRole("clanRole", [](MainGUI& gui, const PopupEntry& entry) {
    auto window = clansOn(gui, [](GUIClanInfoWindow& w) -> std::shared_ptr<GUIWidget> { return w.getRolesPage(); });
    auto page = window ? window->getRolesPage() : nullptr;
    if (!page) return false;
    for (const auto& tile : page->getTiles())
        if (tile && tile->getCaptionArea() && clickFor(gui, entry.kind, tile->getCaptionArea().get())) return true;
    return false;
});

/// The first widget of the class under the node that is on show and passes the test; null if none.
template <class T>
std::shared_ptr<T> shownUnder(cocos2d::CCNode& node, const std::function<bool(T&)>& test) {
    for (const auto& child : node.cocos2d::CCNode::getChildren()) {
        auto* widget = dynamic_cast<GUIWidget*>(child.get());
        if (widget && (widget->isOutOfSight() || !widget->isVisible())) continue;
        if (auto found = std::dynamic_pointer_cast<T>(child); found && test(*found)) return found;
        if (auto found = shownUnder<T>(*child, test)) return found;
    }
    return nullptr;
}

/// The smith's daily round held, taken as a player takes it: a click on the smith on the location
/// opens his dialog, a click on the round in his list starts its talk, and its accepting answer
/// takes it. The round has a goal in a far location and belongs to the hunt. True once held.
bool holdTheSmithsRound(MainGUI& gui) {
    namespace dc = qm::devcontent;
    UserVO* user = World::getInstance()->getUserVO();
    const auto held = [&] {
        const TaskVO* task = user->findTask(dc::kHuntQuestTaskId);
        return task && !task->isFinished() && !task->isNotActual();
    };
    if (held()) return true;
    const dc::QuestFacts* round = dc::findQuestFacts(dc::kHuntQuestTaskId);
    if (!round || round->points.empty()) return false;
    int accept = 0;
    for (const dc::QuestAnswerFacts& answer : round->points.front().answers)
        if (answer.outcome == dc::QuestOutcome::Accept) accept = answer.subpointId;
    auto area = gui.getAreaMap();
    auto map = area ? area->getMap() : nullptr;
    auto smith = map ? map->findObjectByLink(2 * dc::kAreaCount + round->npcId) : nullptr;
    if (!smith || accept == 0) return false;
    area->onMapObjectClick(smith, false);
    std::shared_ptr<GUINpcDialog> dialog;
    std::shared_ptr<GUIDialogSlot> slot;
    framesUntil([&] {
        dialog = std::dynamic_pointer_cast<GUINpcDialog>(gui.findChildByName("npcDialog", false, false));
        if (!dialog || !dialog->isOpen() || !dialog->getConversation()) return false;
        slot = shownUnder<GUIDialogSlot>(*dialog->getConversation(), [&](GUIDialogSlot& s) {
            return s.isInteractive() && s.getTitleLabel() && s.getTitleLabel()->getStoredText() == round->title;
        });
        return slot != nullptr;
    }, std::chrono::seconds(10));
    if (!slot) return false;
    frames(6);
    clickAtCentre(*slot);
    std::shared_ptr<GUIAnswerSlot> answer;
    framesUntil([&] {
        answer = shownUnder<GUIAnswerSlot>(*dialog->getAnswers(), [&](GUIAnswerSlot& a) { return a.getAnswerId() == accept; });
        return answer != nullptr;
    }, std::chrono::seconds(10));
    if (!answer) return false;
    frames(6);
    clickAtCentre(*answer);
    const bool taken = framesUntil(held, std::chrono::seconds(10));
    if (dialog->isOpen()) dialog->close();
    frames(6);
    return taken;
}

/// The task window on the task, opened as the player opens it: a click on the task's row in the
/// screen's task list; null when it did not show the task.
std::shared_ptr<GUITaskWindow> taskWindowOn(MainGUI& gui, int taskId) {
    auto list = std::dynamic_pointer_cast<GUITaskList>(gui.getSlotWidget(MainScreen::findWindowEntry("taskList")->slot));
    std::shared_ptr<GUITaskListItem> row;  // found again while the list rebuilds on the task's news
    std::shared_ptr<GUITaskWindow> window;
    const auto shown = [&] {
        window = std::dynamic_pointer_cast<GUITaskWindow>(gui.findChildByName("taskWindow", false, false));
        return window && window->isOpen() && !window->isOutOfSight() && window->getCurrentTaskId() == taskId &&
               window->getContent();
    };
    const auto listed = [&] {
        row = list ? list->findItem(taskId) : nullptr;
        return row && !row->isOutOfSight();
    };
    if (!framesUntil(listed, std::chrono::seconds(5)) || !clickAtCentre(*row) ||
        !framesUntil(shown, std::chrono::seconds(5)))
        return nullptr;
    frames(10);
    return window;
}

// A task goal's teleport: the teleport button of the smith's round's goal in a far location.
const RegisteredPopupOpener taskGoalTeleport("taskGoalTeleport", [](MainGUI& gui, const PopupEntry& entry) {
    auto window = holdTheSmithsRound(gui) ? taskWindowOn(gui, qm::devcontent::kHuntQuestTaskId) : nullptr;
    auto goal = window ? shownUnder<GUITaskGoal>(*window->getContent(), [](GUITaskGoal& g) {
        return g.getActionRow() && g.getActionRow()->getTeleportButton() && g.getActionRow()->getTeleportButton()->isVisible();
    }) : nullptr;
    return goal && clickFor(gui, entry.kind, goal->getActionRow()->getTeleportButton().get());
});
// A task's event: "Всё о событии" of the smith's round, a task of the hunt.
const RegisteredPopupOpener taskEvent("taskEvent", [](MainGUI& gui, const PopupEntry& entry) {
    auto window = holdTheSmithsRound(gui) ? taskWindowOn(gui, qm::devcontent::kHuntQuestTaskId) : nullptr;
    auto button = window ? window->getContent()->getEventButton() : nullptr;
    return button && button->isVisible() && clickFor(gui, entry.kind, button.get());
});

/// The other player's invitation into its party or raid ("party" or "raid"), as the double
/// delivers it: the notice's members button, clicked; the invitation declined afterwards by the
/// walk's closing (the notice's close button). False when no popup of the kind showed.
bool invitationMembers(MainGUI& gui, const PopupEntry& entry, const std::string& group) {
    qm::test::PeerPlayer& peer = Session::get().peer();
    const std::string command = group == "party" ? "sendPartyRequest" : "sendRaidRequest";
    for (const char* nick : {kPeerNick, kPlayerNick}) {
        core::Amf args(core::AmfKind::Array);
        args["nick"] = nick;
        peer.call(command, args);  // the first makes the group, unless the other player has it
    }
    std::shared_ptr<Modules::Notifications::Request::ItemFrame> notice;
    framesUntil([&] {
        const std::function<void(cocos2d::CCNode&)> find = [&](cocos2d::CCNode& node) {
            if (auto item = std::dynamic_pointer_cast<Modules::Notifications::Request::ItemFrame>(node.shared_from_this()))
                if (item->getExtraButton() && item->isVisible() && !item->isOutOfSight()) notice = item;
            for (const auto& child : node.cocos2d::CCNode::getChildren()) find(*child);
        };
        if (auto list = gui.findNotifications()) find(*list);
        return notice != nullptr;
    }, std::chrono::seconds(10));
    if (!notice) return false;
    frames(10);  // the notice slides in
    const bool shown = clickFor(gui, entry.kind, notice->getExtraButton().get());
    g_declined.push_back(notice);
    return shown;
}
const RegisteredPopupOpener partyMembers("partyMembers", [](MainGUI& gui, const PopupEntry& entry) {
    return invitationMembers(gui, entry, "party");
});
const RegisteredPopupOpener raidMembers("raidMembers", [](MainGUI& gui, const PopupEntry& entry) {
    return invitationMembers(gui, entry, "raid");
});

/// A lone monster roaming the location: its server id; 0 when none roams there.
int loneMonsterOf(int areaId) {
    namespace dc = qm::devcontent;
    for (const dc::RoamingBotFacts& bot : dc::kRoamingBots)
        if (bot.areaId == areaId && dc::monsterFight(bot).kind == dc::MonsterFightKind::Lone)
            return dc::kServerBotIdBase + bot.id;
    return 0;
}

// A side of a location fight's row: the other player attacks a lone monster of the location it
// shares with the audit's player, the top panel's "Бои в локации" opens the fights dialog, the list
// is scrolled to that fight's row and its first side's "Показать всех" clicked. The other player
// flees once the list shows (the list is not remade while it is open), so the later cases find it
// out of the fight.
const RegisteredPopupOpener fightMembers("fightMembers", [](MainGUI& gui, const PopupEntry& entry) {
    qm::test::PeerPlayer& peer = Session::get().peer();
    const int areaId = World::getInstance()->getUserVO()->getAreaId();
    if (peer.userInfo().get("areaId").toInt() != areaId) return false;
    peer.clearEvents();
    core::Amf attack(core::AmfKind::Array);
    attack["id"] = loneMonsterOf(areaId);
    const auto started = peer.call("attackBot", attack);
    if (!started || !started->get("status").toBool()) return false;
    struct Flee {
        qm::test::PeerPlayer& peer;
        ~Flee() { peer.call("fightUnbind", core::Amf(core::AmfKind::Array)); }
    } flee{peer};
    std::string fightId;
    if (auto state = peer.waitFor("fightState", std::chrono::seconds(5))) fightId = state->get("id").toString();
    auto top = gui.getTopPanel();
    if (fightId.empty() || !top || !top->getPveButton() || !clickAtCentre(*top->getPveButton())) return false;
    std::shared_ptr<GUIAreaFightsDialog> dialog;
    int index = -1;
    framesUntil([&] {
        dialog = std::dynamic_pointer_cast<GUIAreaFightsDialog>(gui.getSlotWidget(44));
        if (!dialog || !dialog->isOpen() || dialog->getSpinner()->isOpen()) return false;
        auto provider = dialog->getProvider();
        for (int i = 0; i < provider->getCount(); ++i)
            if (auto row = std::dynamic_pointer_cast<GUIFightListItem>(provider->getItem(i));
                row && row->getRecord().getString(AreaBattlesProvider::kId) == fightId)
                index = i;
        return index >= 0;
    }, std::chrono::seconds(10));
    if (index < 0) return false;
    frames(6);
    // Scrolled as its bar would, to the row's top; the row's side button is clicked once in view.
    auto list = dialog->getList();
    list->setScrollPosition(std::max(0, std::min(index * list->getItemSize(),
                                                 list->getContentLength() - list->getInnerHeight())));
    std::shared_ptr<GUIWidget> button;
    framesUntil([&] {
        for (const auto& child : list->getContent()->getChildren())
            if (auto row = std::dynamic_pointer_cast<GUIFightListItem>(child);
                row && row->getRecord().getString(AreaBattlesProvider::kId) == fightId)
                button = row->getShowAllButton(1);
        if (!button) return false;
        const cocos2d::CCPoint low = button->nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        const cocos2d::CCPoint high = button->nodeToWorld(
            cocos2d::CCPoint(static_cast<float>(button->getWidth()), static_cast<float>(button->getHeight())));
        const cocos2d::CCPoint listLow = list->nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        const cocos2d::CCPoint listHigh = list->nodeToWorld(
            cocos2d::CCPoint(static_cast<float>(list->getWidth()), static_cast<float>(list->getHeight())));
        return low.y >= listLow.y && high.y <= listHigh.y && low.x >= listLow.x && high.x <= listHigh.x;
    }, std::chrono::seconds(3));
    return button && clickFor(gui, entry.kind, button.get());
});

// The achievements' filter: the gear of the window's info page, which shows once a group is chosen
// (the first group's head clicked, unless one is chosen already).
const RegisteredPopupOpener achievementFilter("achievementFilter", [](MainGUI& gui, const PopupEntry& entry) {
    const MainScreen::WindowEntry* achievements = MainScreen::findWindowEntry("achievements");
    auto window = std::dynamic_pointer_cast<GUIAchievementsWindow>(achievements ? openAsPlayer(gui, *achievements) : nullptr);
    auto info = window ? window->getInfo() : nullptr;
    auto groups = window ? window->getGroupsList() : nullptr;
    if (!info || !groups) return false;
    if (info->isOutOfSight())
        for (const auto& group : groups->groupItems())
            if (group->getHeadButton() && clickAtCentre(*group->getHeadButton())) break;
    if (!framesUntil([&] { return !info->isOutOfSight(); }, std::chrono::seconds(3))) return false;
    frames(4);
    return clickFor(gui, entry.kind, info->getGearButton().get());
});

/// Every kind of the popup catalogue opened and measured over what it covers: the popup's texts
/// on the drawn frame, the window under it included in what they are read against.
TEST_F(ReadabilityAuditInMotion, EveryPopupKindOfTheCatalogue) {
    MainGUI* gui = Session::gui();
    std::vector<std::string> withoutOpener, unopened;
    for (const PopupEntry& entry : MainScreen::popupCatalogue()) {
        const auto found = popupOpeners().find(entry.name);
        if (found == popupOpeners().end()) {
            withoutOpener.push_back(entry.name);
            continue;
        }
        SCOPED_TRACE(entry.name);
        const std::string name = std::string("popup ") + entry.name + " (" + entry.title + ")";
        pictures().state = name;
        std::shared_ptr<Gui::Popup> popup;
        auto manager = gui->getPopupManager();
        const bool opened = found->second(*gui, entry);
        if (opened &&
            framesUntil([&] { return manager->isOpen() && !manager->isOutOfSight() && openPopup(*gui, entry.kind); },
                        std::chrono::seconds(5))) {
            frames(6);
            popup = openPopup(*gui, entry.kind);
        }
        if (!popup) {
            unopened.push_back(entry.name);
        } else if (labelsUnder(*popup).empty()) {
            // A popup of pictures only (the smiles, the languages' flags): its pictures judged.
            frames(3);
            addRows(audit::measureScrolled(name, *manager, [] { frames(3); }));
            addFlatPictures();
        } else {
            measureState(name, *manager, *popup, nullptr);
        }
        Gui::closePopups(Gui::kPopupAll);
        // An invitation the walk opened is declined, as its close button does.
        for (const auto& notice : g_declined)
            if (auto item = notice.lock(); item && item->getCloseButton() && !item->isOutOfSight())
                clickAtCentre(*item->getCloseButton());
        g_declined.clear();
        closeWhatIsOpen();
        frames(4);
    }
    EXPECT_TRUE(withoutOpener.empty()) << "popup kinds of the catalogue the audit has no way to open: "
                                       << ::testing::PrintToString(withoutOpener);
    EXPECT_TRUE(unopened.empty()) << "popup kinds of the catalogue that did not open: "
                                  << ::testing::PrintToString(unopened);
    // A kind taken off the catalogue that the client still opens is never shown: its opener stays.
    std::vector<std::string> unlisted;
    for (const auto& [name, open] : popupOpeners())
        if (!MainScreen::findPopupEntry(name)) unlisted.push_back(name);
    EXPECT_TRUE(unlisted.empty()) << "popup kinds the walk opens that the catalogue does not list (the popup "
                                     "manager shows none of them): "
                                  << ::testing::PrintToString(unlisted);
    addMissingPictures();
}

}  // namespace
