// The main screen's bus events: hot keys, Escape, the open-module list, refreshes and replies.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/log/Logger.h"
#include "effects/swf/TAnimationsManager.h"
#include "engine/cache/GetParam.h"
#include "engine/ime/CCIMEDispatcher.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlert.h"
#include "gui/GUINumpad.h"
#include "gui/GUIWindow2.h"
#include "gui/NotificationFrames.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "net/manager/NetworkManager.h"
#include "modules/bank/BonusDailyBonusWindow.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUserCompare.h"
#include "modules/character/GUIUserInfoExt.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/inventory/GUIChest.h"
#include "modules/service/action_dialog/GUIActionDialog.h"
#include "modules/party_loot/GUIPartyLootDialog.h"
#include "modules/quests/UpgradeRank2Window.h"
#include "modules/quests/UpgradeRankWindow.h"
#include "modules/quests/UpgradeReputationRankWindow.h"
#include "modules/service/settings/GUIGlobalSettings.h"
#include "modules/map/GUIMap.h"
#include "modules/quests/GUIQuestsWindow.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/service/curse/GUICurseUserDialog.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/professions/GUIProfAlt.h"
#include "modules/professions/reputations/ReputationsWindow.h"
#include "modules/location/GUIAreaLinks.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/AreaMap.h"
#include "modules/login/Frame.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/GameSiteUrl.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCatalogue.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/notifications/NotificationKinds.h"
#include "modules/quests/GUINpcDialog.h"
#include "modules/quests/GUITaskList.h"
#include "modules/quests/GUITaskWindow.h"
#include "modules/quests/TutorialManager.h"
#include "modules/service/events/GUIEventsPad.h"
#include "modules/spellbook/collections/GUICollectionReadyWindow.h"
#include "modules/store/GUIStore.h"
#include "records/FightResultRecords.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// A required parameter absent or of another type.
struct MissingParam : std::exception {
    // The parameter hides the member of the same name inside the initialiser, so the move takes
    // from the argument and fills the member.
    explicit MissingParam(std::string key) : key(std::move(key)) {}
    // Returns the bare key, which ends up as the detail in the log. The pointer is into this
    // object's own string, so it is good only while the exception is alive.
    const char* what() const noexcept override { return key.c_str(); }
    std::string key;
};

// Reads a parameter the event cannot do without. The reference points into params, so it must not
// be kept after the event has been handled.
template <class T>
const T& required(const EventParams& params, const std::string& key) {
    auto it = params.find(key);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an absent
    // key and a wrong type end in the same MissingParam. The match is exact: a value posted as
    // const char* is not found as std::string, nor a bool as int.
    const T* value = it == params.end() ? nullptr : boost::any_cast<T>(&it->second);
    if (!value) throw MissingParam(key);
    return *value;
}

// Same lookup as required, but null stands for absent or of another type. Handlers use it where a
// missing value picks another branch instead of dropping the event.
template <class T>
const T* optional(const EventParams& params, const std::string& key) {
    auto it = params.find(key);
    return it == params.end() ? nullptr : boost::any_cast<T>(&it->second);
}

// For a MissingParam the detail is just the key: event 40 posted without "module" would be logged
// as "event 40 dropped: module".
void logDropped(int eventId, const std::string& detail) {
    Varnok::Log::Logger::getInstance()->log([&](Varnok::Log::Record& record) {
        record.setCategory(1);
        record.setSource("MainGUI");
        record.setMessage("event " + std::to_string(eventId) + " dropped: " + detail);
    });
}

/// The site's page of the nick, the nick percent-encoded in the query.
/// The player's page on the game site; empty without a site. The nick is encoded here, once: the
/// URL goes to the browser without the query normaliser, which would encode it a second time.
std::string userPageUrl(const std::string& nick) {
    // Without the encoding, a nick holding & or # would end the query value early and the page
    // would be asked for a different nick.
    return MainScreen::gameSiteUrl("game/user.php?nick=" + Varnok::Network::NetworkManager::urlEncode(nick));
}

}  // namespace

// Shared by the user record reset, the clan events and the active events change. The task window
// gets 0 here, not a task id, the same call kTasksChanged makes.
void MainGUI::refreshEventsAndTask() {
    if (m_eventsPad) m_eventsPad->rebuild();
    if (m_taskWindow) m_taskWindow->showTask(0);
}

// Called last by the three task events, after the lists and windows have taken the change. The map
// is touched only while open; the area's targets and the quest pointers are updated whether or not
// any window is open.
void MainGUI::refreshTaskMarks() {
    if (m_map && m_map->isOpen()) m_map->refreshMarks();
    if (auto area = getAreaMap()) area->updateTaskTargets();
    showQuestPointers();
}

// Brings the views that depend on the bag up to date. The item info and the curse dialog are
// refreshed only while open, the linked panel and the attack list regardless, and the reputations
// window is merely marked dirty.
void MainGUI::refreshAfterBagChange() {
    if (m_bottomPanel) m_bottomPanel->refreshLinked();
    if (m_itemInfo && m_itemInfo->isOpen()) m_itemInfo->refresh();
    if (m_reputationsWindow) m_reputationsWindow->setDirty();
    if (m_attackUserDialog) m_attackUserDialog->refreshList();
    if (m_curseUserDialog && m_curseUserDialog->isOpen()) m_curseUserDialog->refresh();
}

// Looks the name up in the list that kWindowOpened and kWindowClosed maintain, so the answer
// follows those announcements and not the state of the window object itself.
bool MainGUI::isModuleOpen(const std::string& name) const {
    return std::find(m_openWindows.begin(), m_openWindows.end(), name) != m_openWindows.end();
}

// False as soon as the results window is missing or closed, so showsItem is not asked about the
// contents of a closed window.
bool MainGUI::isItemInFightResults(const std::string& itemId) const {
    return m_fightResults && m_fightResults->isOpen() && m_fightResults->showsItem(itemId);
}

// Remembers, under the name of the opening module, the text field that had the keyboard, so that
// returnKeyboardFrom can give it back when that module closes. Since chat is left out, no entry is
// stored for it here.
void MainGUI::keepKeyboardFor(const std::string& module) {
    // The chat's own opening takes nothing from anyone.
    if (module == "chat") return;
    // A click that opens a window first takes the keyboard from the field it lands outside of,
    // and an opening that takes the keyboard itself does so just before it is announced.
    constexpr std::chrono::milliseconds kSameOpening(700);
    World* world = World::getInstance();
    // Three sources are tried from the most to the least direct: the field holding the keyboard
    // now, the one the last click released, then a rich text field released within the last 700
    // ms. A field released 300 ms ago is still found by the last one; one released a second ago is
    // not.
    std::shared_ptr<cocos2d::CCNode> field = world->getKeyboardHolder();
    if (!field) field = world->fieldReleasedByTheLastClick();
    if (!field) field = GUIRichTextEdit::releasedWithin(kSameOpening);
    if (field)
        m_keyboardReturns[module] = field;
    else
        m_keyboardReturns.erase(module);
}

// Counterpart of keepKeyboardFor, run when the module is announced as closed. A module with no
// remembered field leaves the keyboard alone.
void MainGUI::returnKeyboardFrom(const std::string& module) {
    auto kept = m_keyboardReturns.find(module);
    if (kept == m_keyboardReturns.end()) return;
    // The entry holds the field weakly, so a field destroyed in the meantime gives null here. The
    // entry is erased before any of the checks below, so each one is used at most once, even if
    // the keyboard is not handed back.
    const std::shared_ptr<cocos2d::CCNode> node = kept->second.lock();
    m_keyboardReturns.erase(kept);
    auto field = std::dynamic_pointer_cast<GUIRichTextEdit>(node);
    // Only a GUIRichTextEdit gets the keyboard back; the cast gives null for other nodes and for
    // an expired one. If some field already has the input, it keeps it, so closing a window does
    // not interrupt typing elsewhere.
    if (!field || cocos2d::CCIMEDispatcher::getInstance()->getCurrentDelegate() != nullptr) return;
    // Only a field still on the screen: one of a window that closed meanwhile stays as it is.
    for (const cocos2d::CCNode* at = field.get(); at; at = at->getParent())
        if (!at->isVisible()) return;
    // The walk above also passes for a visible field that has been taken out of the tree, since it
    // then has no ancestors to test. A field without a parent is therefore turned away separately.
    if (!field->getParent()) return;
    field->attachWithIME();
}

// Handles one thing per press and stops at the first match, so the order of the checks is the
// priority. In the world or a fight it goes numpad, fight results, tutorial pad, newest window; in
// the lobby it goes login frame, alert, exit question.
void MainGUI::onEscape() {
    if (m_state == kStateWorld || m_state == kStateFight) {
        if (m_numpad && m_numpad->isOpen()) {
            closeModule("numpad");
            return;
        }
        // An open results window decides for itself what Escape means, so it is not closed from
        // here and nothing behind it sees the key.
        if (m_fightResults && m_fightResults->isOpen()) {
            m_fightResults->onEscapeKey();
            return;
        }
        // While the tutorial pad is shown the press is swallowed: no window closes and no exit
        // question appears.
        if (TutorialManager::getInstance()->isPadShown()) return;
        // Names are appended as windows open, so the back of the list is the most recently opened
        // one. With an empty list the press does nothing.
        if (m_openWindows.empty() || m_openWindows.back().empty()) return;
        auto window =
            std::dynamic_pointer_cast<GUIWindow2>(findChildByName(m_openWindows.back(), true, false));
        // The name may belong to no widget or to one that is not a GUIWindow2, in which case the
        // cast leaves null. That, or a window that is closed, hidden or invisible, leads to the
        // exit confirmation instead.
        if (window && window->isOpen() && !window->isHidden() && window->isVisible())
            window->close();
        else
            showGameExitConfirm();
    } else if (m_state == kStateLobby) {
        if (!m_loginFrame) return;
        // A true result means the login frame used the press to step back, so the alert and the
        // exit question are reached only when it had nowhere to go.
        if (m_loginFrame->goBack()) return;
        if (m_alert && m_alert->isOpen())
            m_alert->close();
        else
            showExitConfirm(true);
    }
}

// Handlers leave the switch with break and not with return, because the base class call after the
// try block must run for each event. Parameters are mostly read before anything is changed, so a
// badly posted event is usually dropped whole.
void MainGUI::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    try {
        switch (eventId) {
            case BusEvent::kMouseFocusLost:
                // Other values of "evt" are ignored quietly, while an event without "evt" is
                // logged as dropped.
                if (required<std::string>(params, "evt") == "lost_mouse_focus") cancelTouch(false);
                break;
            case BusEvent::kKeyDown: {
                const auto& event = required<SDL_Event>(params, "event");
                // Only these modifiers block a hot key. Caps Lock and Num Lock are also reported
                // in mod but are not in the mask, so with Num Lock on a hot key still works, while
                // Ctrl with the same key does nothing.
                const int held = KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI;
                if (!areHotkeysAllowed() || (event.key.keysym.mod & held) != 0) break;
                // The window catalogue gives the keys; a key of a module link skips the gate's alert.
                const MainScreen::WindowEntry* key = MainScreen::findWindowEntryOfKey(event.key.keysym.scancode);
                // The lookup goes by scancode, the physical place of the key, so a hot key stays
                // in place when the keyboard layout changes. A null entry means that the key opens
                // nothing.
                if (!key) break;
                // The || stops at a Module entry, so checkModuleAccess is not even called for it.
                // For the other kinds of opening the check has to pass first, and it is given the
                // localized title.
                if (key->opening == MainScreen::WindowOpening::Module ||
                    checkModuleAccess(key->name, localizeCopy(key->title), 0))
                    openModule(key->name, EventParams());
                break;
            }
            case BusEvent::kEscape:
                onEscape();
                break;
            case BusEvent::kEnterPressed:
                if (!areHotkeysAllowed()) break;
                openModule("chat", EventParams());
                // Focus is set after openModule, so the input is focused on a panel that has
                // already been asked to open.
                if (m_chatPanel) m_chatPanel->focusInput();
                break;
            case BusEvent::kBottomHudHeight:
                // A missing height counts as 0 and the widgets are still laid out; the event is
                // not dropped.
                layoutBottomWidgets(getParam<int>(params, "height", 0));
                break;
            case BusEvent::kWindowOpened:
            case BusEvent::kWindowClosed: {
                const std::string& module = required<std::string>(params, "module");
                // Empty names are kept out of the open list and out of the keyboard bookkeeping.
                if (module.empty()) break;
                if (eventId == BusEvent::kWindowOpened) {
                    // There is no duplicate check: a name announced twice is in the list twice,
                    // and the remove below takes out every equal entry, so a single close
                    // announcement clears both.
                    m_openWindows.push_back(module);
                    keepKeyboardFor(module);
                } else {
                    m_openWindows.remove(module);
                    returnKeyboardFrom(module);
                }
                // Highlights come after the list update, so a panel that asks isModuleOpen while
                // refreshing gets the new state.
                if (m_buttonPanel) m_buttonPanel->refreshHighlights();
                if (m_topPanel) m_topPanel->refreshHighlights();
                break;
            }
            case BusEvent::kCloseModule:
                closeModule(required<std::string>(params, "module"));
                break;
            case BusEvent::kOpenModule:
                // The whole parameter map is passed on, not just the name, so a poster can add
                // opening arguments for the module next to "module".
                openModule(required<std::string>(params, "module"), params);
                break;
            case BusEvent::kTutorialRequest: {
                const std::string& module = required<std::string>(params, "module");
                const std::string& line = required<std::string>(params, "line");
                // An empty module name puts the tag on the main screen itself; otherwise it goes
                // to the named child, and a name that matches no child is ignored.
                if (module.empty())
                    setTutorialTag(line);
                else if (auto widget = findChildByName(module, true, false))
                    widget->setTutorialTag(line);
                break;
            }
            case BusEvent::kFightResults: {
                const auto* type = optional<std::string>(params, "type");
                const auto* result = optional<FightResultVO>(params, "vo");
                // Both values are read as optional, so an event of another type or without a
                // result is passed over without a log entry.
                if (type && *type == "fightresults" && result && m_notifications) {
                    auto item = std::make_shared<Modules::Notifications::FightResults::ItemFrame>(*result);
                    item->init();
                    m_notifications->addItem(item);
                }
                break;
            }
            case BusEvent::kFarmPointAttacked: {
                const int id = required<int>(params, "id");
                const auto& user = required<BaseUser>(params, "user");
                // Both parameters are read before this test, so a badly posted event is logged
                // even for a point that would be skipped. Attacks on the user's clan war farm
                // points add no notification.
                if (World::getInstance()->getUserVO()->isClanWarFarmPoint(id)) break;
                if (m_notifications) {
                    auto item = std::make_shared<Modules::Notifications::MinerAttack::ItemFrame>(id, user);
                    item->init();
                    m_notifications->addItem(item);
                }
                break;
            }
            case BusEvent::kShipStateChanged: {
                const bool arrival = required<bool>(params, "arrival");
                const std::string& shipId = required<std::string>(params, "shipId");
                const std::string current = World::getInstance()->getUserVO()->getPartyShipId();
                // The empty test matters when the user has no party ship: an empty shipId would
                // otherwise equal an empty current id and be announced as an arrival.
                if (arrival && !shipId.empty() && shipId == current) {
                    if (!m_notifications) break;
                    m_notifications->addItem(
                        std::make_shared<Modules::Notifications::Ship::Arrival::ItemFrame>(shipId));
                    refreshLocationStatus(true);
                } else {
                    refreshLocationStatus(false);
                }
                break;
            }
            case BusEvent::kShipInvitesChanged: {
                namespace Ship = Modules::Notifications::Ship;
                if (!m_notifications) break;
                // The keys are tried in order and the first one present decides, so an event
                // carrying both "inviteData" and "inviteExpiredShipId" is handled as a new invite
                // only.
                if (const auto* invite = optional<ShipInviteData>(params, "inviteData")) {
                    // Field 0 is passed to the frame as the ship id, and the expiry branch later
                    // finds the invite by comparing getShipId with the expired id.
                    const std::string& shipId = invite->m_fields.getString(0);
                    m_notifications->addItem(
                        std::make_shared<Ship::Invite::ItemFrame>(invite->m_fields, shipId, std::string()));
                } else if (const auto* expired = optional<std::string>(params, "inviteExpiredShipId")) {
                    // Read before the old invite is looked up, so an event without a title is
                    // dropped with the list of notifications untouched.
                    const std::string& title = required<std::string>(params, "title");
                    const std::string shipId = *expired;
                    // The expired invite is removed first, if it is still listed, and the notice
                    // is added in either case.
                    if (auto old = m_notifications->findItemIf<Ship::Invite::ItemFrame>(
                            [&shipId](const Ship::Invite::ItemFrame& item) {
                                return item.getShipId() == shipId;
                            }))
                        m_notifications->removeItem(old);
                    m_notifications->addItem(std::make_shared<Ship::Dead::ItemFrame>(title, false));
                } else if (const auto* nick = optional<std::string>(params, "inviteDeclinedNick")) {
                    m_notifications->addItem(std::make_shared<Ship::Dead::ItemFrame>(*nick, true));
                }
                break;
            }
            case BusEvent::kDailyBonusDue:
                // The window is opened from the deferred queue and not inside the event, so the
                // lambda runs after this handler has returned and uses nothing from params.
                addDeferredAction(0.5f, [this] { openDailyBonus(); });
                break;
            case BusEvent::kCollectionChanged: {
                const int collectionId = required<int>(params, "collectionId");
                if (m_collectionReadyWindow) m_collectionReadyWindow->openFor(collectionId);
                break;
            }
            case BusEvent::kUserFullPubData: {
                const bool status = getParam<bool>(params, "status", false);
                const bool compare = getParam<bool>(params, "compare", false);
                // With status set, the data is shown in one of two windows, and the other is
                // closed so that they are not open together. Without it, both close and the
                // player's page on the site is the fallback.
                if (status) {
                    if (compare) {
                        if (m_userInfoExt) m_userInfoExt->close();
                        if (m_userCompare) {
                            // Closing first makes a window that is already open go through its
                            // opening again for the new data.
                            m_userCompare->close();
                            m_userCompare->open();
                        }
                    } else {
                        if (m_userCompare) m_userCompare->close();
                        if (m_userInfoExt) {
                            m_userInfoExt->close();
                            m_userInfoExt->open();
                        }
                    }
                    break;
                }
                if (m_userInfoExt) m_userInfoExt->close();
                if (m_userCompare) m_userCompare->close();
                const std::string nick = getParam<std::string>(params, "nick", std::string());
                if (nick.empty()) break;
                const std::string url = userPageUrl(nick);
                // The URL is empty when there is no game site, and then nothing is opened.
                if (!url.empty()) Platform::openUrl(url);
                break;
            }
            case BusEvent::kRequestError: {
                const std::string& error = required<std::string>(params, "error");
                // These two texts are compared exactly and are not shown to the player. Other
                // errors appear in the alert word for word.
                if (error == "Request error" || error == "Undefined error message") break;
                showAlert(localizeCopy("Информация"), error, {}, false, true, nullptr);
                break;
            }
            case BusEvent::kLocationStatusChanged:
            case BusEvent::kBattlegroundStatus:
                refreshLocationStatus(false);
                break;
            case BusEvent::kFightOverReconnected:
                onFightOver();
                break;
            case BusEvent::kUserRecordReset:
            case BusEvent::kClanWarDeclared:
            case BusEvent::kActiveEventsChanged:
                refreshEventsAndTask();
                break;
            case BusEvent::kUserInfoApplied: {
                if (auto area = getAreaMap()) area->refreshObjects();
                if (m_map && m_map->isOpen()) m_map->refreshMarks();
                if (m_reputationsWindow) m_reputationsWindow->setDirty();
                if (m_attackUserDialog) m_attackUserDialog->refreshList();
                if (m_curseUserDialog && m_curseUserDialog->isOpen()) m_curseUserDialog->refresh();
                if (m_chatPanel) m_chatPanel->updateServiceButtons();
                refreshHudButtons();
                break;
            }
            case BusEvent::kTaskChanged: {
                const int taskId = required<int>(params, "taskId");
                if (m_questsWindow && m_questsWindow->isOpen()) m_questsWindow->refresh();
                if (m_taskList) m_taskList->refreshTask(taskId);
                if (m_taskWindow) {
                    // The task's data is refreshed first, then the window is switched to that
                    // task. A goal change, in contrast, only refreshes the goals of an open window
                    // and leaves the displayed task as it is.
                    m_taskWindow->refreshTask(taskId);
                    m_taskWindow->showTask(taskId);
                }
                if (m_areaLinks) m_areaLinks->onTaskChanged(taskId);
                refreshTaskMarks();
                break;
            }
            case BusEvent::kTaskGoalChanged: {
                const int goalId = required<int>(params, "goalId");
                if (m_questsWindow && m_questsWindow->isOpen()) m_questsWindow->refresh();
                if (m_taskList) m_taskList->refreshGoal(goalId);
                if (m_taskWindow && m_taskWindow->isOpen()) m_taskWindow->refreshGoals();
                if (m_areaLinks) m_areaLinks->onTaskGoalChanged(goalId);
                refreshTaskMarks();
                break;
            }
            case BusEvent::kTasksChanged:
                // The whole set of tasks may differ now, so there is no single id to refresh: the
                // selection is cleared, the list is reset and the task window gets 0.
                if (m_questsWindow) m_questsWindow->clearSelection();
                if (m_taskList) m_taskList->reset();
                if (m_taskWindow) m_taskWindow->showTask(0);
                refreshTaskMarks();
                break;
            case BusEvent::kQuestReplyStored:
                if (m_npcDialog) m_npcDialog->refresh();
                break;
            case BusEvent::kDragonChanged:
                if (m_taskList) m_taskList->refresh(true);
                break;
            case BusEvent::kStoreFavoritesChanged:
                if (m_store && m_store->isOpen()) m_store->refreshGoods();
                break;
            case BusEvent::kClanInfoChanged:
            case BusEvent::kClanLeft:
            case BusEvent::kClanWarStarted:
            case BusEvent::kClanWarFinished:
                if (m_profAlt && m_profAlt->isOpen()) m_profAlt->close();
                if (auto area = getAreaMap()) area->refreshFarmPoints();
                refreshEventsAndTask();
                if (m_reputationsWindow) m_reputationsWindow->invalidateReputations();
                refreshChatPanel();
                break;
            case BusEvent::kClanInstanceAttrsChanged:
                if (m_reputationsWindow) m_reputationsWindow->invalidateReputations();
                break;
            case BusEvent::kRichTextLinkClicked:
                onRichTextLink(params);
                break;
            case BusEvent::kLevelChanged:
                // Arguments are evaluated before the call, so onLevel does not run at all if
                // either one is missing.
                onLevel(required<int>(params, "level"), required<bool>(params, "levelUp"));
                break;
            case BusEvent::kRecipeFinished:
                onRecipeFinished(required<int>(params, "recipeId"));
                break;
            case BusEvent::kBagItemChanged:
                // All four values must be present before onItemCountChanged is entered. C++ does
                // not fix the order in which arguments are evaluated, so with several missing the
                // log may name any one of them.
                onItemCountChanged(required<std::string>(params, "itemId"),
                                   required<int>(params, "oldCountInBag"),
                                   required<bool>(params, "showBrokenNotification"),
                                   required<bool>(params, "isRemovedFromAuctionHint"));
                break;
            case BusEvent::kCustomDataApplied:
                applyUserSetting(required<std::string>(params, "key"));
                break;
            case BusEvent::kLinkedListsChanged:
                if (m_bottomPanel) m_bottomPanel->refreshLinked();
                break;
            case BusEvent::kNpcDialogChanged:
                // "npcId" is needed only when "items" is true; the dialog branch works without it.
                if (required<bool>(params, "items"))
                    openStore(required<int>(params, "npcId"), 0);
                else
                    openModule("npcDialog", EventParams());
                break;
            case BusEvent::kCurrentBeltChanged:
                if (m_bottomPanel) m_bottomPanel->setBeltPlace(required<std::string>(params, "belt"));
                break;
            case BusEvent::kCurrentLinkedPanelChanged:
                if (m_bottomPanel) m_bottomPanel->setLinkedPlace(required<std::string>(params, "place"));
                break;
            case BusEvent::kPartyChanged:
                if (m_partyLootDialog) m_partyLootDialog->refresh();
                refreshLocationStatus(false);
                break;
            case BusEvent::kPartyReset:
                if (m_partyLootDialog) m_partyLootDialog->refresh();
                break;
            case BusEvent::kPartyDropModeChanged:
                if (m_partyLootDialog) m_partyLootDialog->onDropModeChanged();
                break;
            case BusEvent::kPartyItemChanged: {
                const auto& item = required<PartyItem>(params, "item");
                if (m_partyLootDialog) m_partyLootDialog->getLootPage()->updateItem(item);
                break;
            }
            case BusEvent::kPartyItemDropped: {
                const auto& itemId = required<std::string>(params, "itemId");
                if (m_partyLootDialog) m_partyLootDialog->getLootPage()->removeItem(itemId);
                break;
            }
            case BusEvent::kMentorsChanged:
            case BusEvent::kMentorsCleared:
            case BusEvent::kMentorsWindowSeen:
            case BusEvent::kMentorsTicketAdded:
            case BusEvent::kMentorTicketRemoved:
            case BusEvent::kAdminWindowSeen:
                if (m_chatPanel) m_chatPanel->updateServiceButtons();
                break;
            case BusEvent::kTexturesReload:
                World::getInstance()->restart();
                TAnimationsManager::getInstance()->reinitDefinitions();
                break;
            case BusEvent::kRankChanged: {
                const int rank = required<int>(params, "rank");
                // "rankUp" is read before the window is tested, so its absence is logged even
                // without a window. A rank change with rankUp false shows nothing.
                if (required<bool>(params, "rankUp") && m_rankWindow) m_rankWindow->show(rank);
                break;
            }
            case BusEvent::kRank2Changed: {
                const int rank2 = required<int>(params, "rank2");
                if (required<bool>(params, "rank2Up") && m_rank2Window) m_rank2Window->show(rank2);
                break;
            }
            case BusEvent::kRepRankReached: {
                const int repRankId = required<int>(params, "repRankId");
                if (m_reputationRankWindow) m_reputationRankWindow->show(repRankId);
                break;
            }
            case BusEvent::kActionDialog:
                // The dialog gets the raw parameters and picks out what it needs itself; no key is
                // checked here.
                if (m_actionDialog) m_actionDialog->setup(params);
                break;
            case BusEvent::kAttrsChanged:
                if (m_reputationsWindow) m_reputationsWindow->setDirty();
                refreshChatPanel();
                break;
            case BusEvent::kModeChanged:
                if (m_chatPanel) m_chatPanel->applyPersonalMode();
                if (m_globalSettingsWindow) {
                    m_globalSettingsWindow->reloadMainPage();
                    m_globalSettingsWindow->refreshLanguages(getParam<bool>(params, "veryFirstLogin", false));
                }
                break;
            case BusEvent::kCalendarChanged:
                // The event is handed to the map unchanged, with its id and sender, and only while
                // the map is open.
                if (m_map && m_map->isOpen()) m_map->onEvent(eventId, sender, params);
                break;
            case BusEvent::kBagItemDropped:
            case BusEvent::kBagItemsChanged:
                refreshAfterBagChange();
                break;
            case BusEvent::kAutoUseItemsChanged:
                // Which items are used automatically has changed, not what the bag holds, so the
                // linked panel updates only its indicators here, where a bag change calls
                // refreshLinked.
                if (m_bottomPanel) m_bottomPanel->refreshLinkedIndicators();
                if (m_persWindow)
                    if (auto bag = m_persWindow->getBag()) bag->refreshCells();
                if (m_itemInfo && m_itemInfo->isOpen()) m_itemInfo->refresh();
                if (m_attackUserDialog) m_attackUserDialog->refreshList();
                break;
            case BusEvent::kHouseChest: {
                const int houseId = required<int>(params, "houseId");
                if (m_chest) m_chest->open(houseId, true);  // the map's chest: view only
                break;
            }
            default:
                break;
        }
    } catch (const std::exception& e) {
        // A poster broke the event's contract: the event is dropped, the bus flush goes on.
        logDropped(eventId, e.what());
    }
    // Outside the try block, so the base class sees each event, including dropped ones and ids the
    // switch does not know. An exception thrown by it is not caught here.
    GUIFrame::onEvent(eventId, sender, params);
}
