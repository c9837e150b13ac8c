// The main screen's openers and forwarders: each looks at one window slot and, when it holds a
// window, passes the call on. None of them makes a window.

#include <list>
#include <string>

#include "engine/platform/Platform.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NotificationFrames.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/bank/GUINpcActionWindow.h"
#include "modules/bank/GUIRecommendedEnchantsWindow.h"
#include "modules/bank/GUIRepairWindow.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIPresetRenameWindow.h"
#include "modules/chat/GUIChangeRoleDialog.h"
#include "modules/chat/GUIChatMessageWindow.h"
#include "modules/clans/GUIClanGenericListWindow.h"
#include "modules/inventory/GUIChest.h"
#include "modules/inventory/GUIMedalInfo.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIAreaItemsWindow.h"
#include "modules/location/GUIAreaLinkConfirmWindow.h"
#include "modules/location/GUIAreaLinkDialog.h"
#include "modules/location/GUIBagBoostWindow.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/GUISubAreaWindow.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/location/GUITeleportItemBuyDialog.h"
#include "modules/location/TAreaPreloaderWnd.h"
#include "modules/login/GuestRegistrationWindow.h"
#include "modules/main_screen/GUIBattleButton.h"
#include "modules/service/dice/GUIDiceWindow.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/map/MapFarmPoints.h"
#include "modules/map/StatueWindow.h"
#include "modules/party_loot/GUILootDistribution.h"
#include "modules/notifications/NotificationKinds.h"
#include "modules/professions/farm/FarmSeedWindow.h"
#include "modules/professions/GUIMinerWindow.h"
#include "modules/professions/GUINetWindow.h"
#include "modules/professions/GUIProcessResults.h"
#include "modules/professions/GUIProfAlt.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "modules/sea/shipyard/GUISeaDock.h"
#include "modules/sea/fight/GUISeaFightWidgets.h"
#include "modules/sea/shipyard/GUIShipInfo.h"
#include "modules/sea/shipyard/GUIShipRenameWindow.h"
#include "modules/service/gifts/GUIGiftsWindow.h"
#include "modules/service/healing/GUIHealRequested.h"
#include "modules/service/minigames/GUIMiniGameWindow.h"
#include "modules/spellbook/collections/CollectionsWindow.h"
#include "modules/spellbook/collections/GUICollectionBuyWnd.h"
#include "modules/spellbook/enchants/GUIEnchants.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Closes a window before it is filled again, so that a window still open from an earlier call
// starts over. The pointer is used unchecked: callers test the slot first.
template <class T>
void closeFirst(const std::shared_ptr<T>& window) {
    window->close();
}

}  // namespace

// ---- item information and the openers of the location, the cards and the shops -------------

void MainGUI::openAreaLinkConfirm(int linkId, const PropertyBag& action) {
    // An empty slot makes the call a silent no-op, and the caller gets no sign of it. The same
    // holds for the other openers below.
    if (!m_areaLinkConfirmWindow) return;
    m_areaLinkConfirmWindow->setup(linkId, action);
}

void MainGUI::openAttackUserDialog(const std::shared_ptr<BaseUser>& target,
                                   const std::function<void(int)>& onChoice) {
    if (!m_attackUserDialog) return;
    // The dialog gets its target and callback before it is brought to the front, so it does not
    // come up with the previous player's data. onChoice is handed on here, not called.
    m_attackUserDialog->setup(target, onChoice);
    bringToFront(m_attackUserDialog);
}

void MainGUI::openChest(int houseId, bool flag) {
    if (!m_chest) return;
    // The order matters: the chest is closed, then given the new house, then opened. Storing the
    // house id under an open chest would leave open() to act on a window that is already showing
    // another house.
    m_chest->close();
    m_chest->store(houseId, flag);
    m_chest->open();
}

void MainGUI::openMedalInfo(const EventParams& params) {
    if (!m_medalInfo) return;
    // Filled before it is raised, so the medal on top is the requested one.
    m_medalInfo->fill(params);
    bringToFront(m_medalInfo);
}

void MainGUI::openLootDistribution(const std::string& text, const PartyItem& item, int value) {
    if (m_lootDistribution) m_lootDistribution->setup(text, item, value);
}

void MainGUI::openMiniGame(int miniGameId) {
    // setup is the single call made here; showing the window is not a separate step of this
    // method, unlike in openChest. openNpcActionWindow and openRecommendedEnchants follow the same
    // pattern.
    if (m_miniGameWindow) m_miniGameWindow->setup(miniGameId);
}

void MainGUI::openNpcActionWindow(int offerId) {
    if (m_npcActionWindow) m_npcActionWindow->setup(offerId);
}

void MainGUI::openRecommendedEnchants(const std::set<std::string>& slotCodes, int itemTplId) {
    if (m_recommendedEnchantsWindow) m_recommendedEnchantsWindow->setup(slotCodes, itemTplId);
}

void MainGUI::openSeaDock() {
    if (!m_seaDock) return;
    // Text left in the field from the last visit is dropped before the dock opens.
    m_seaDock->clearTextField();
    m_seaDock->openDock();
}

void MainGUI::openStatueWindow(const std::map<int, StatueData>& history) {
    if (!m_statueWindow) return;
    // The history goes in before open(), so the window opens on the new data.
    m_statueWindow->fill(history);
    m_statueWindow->open();
}

// The second parameter is accepted for the callers' sake and ignored; the sub-area id alone
// selects the contents.
void MainGUI::openSubAreaWindow(int subAreaId, int /*goalTplId*/) {
    if (!m_subAreaWindow) return;
    m_subAreaWindow->open(subAreaId);
    // Placed after open(), around the middle of the main screen: a size of 1280 by 720 gives the
    // point 640, 360.
    m_subAreaWindow->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
}

void MainGUI::openTeleportDialog(int areaId, int farmPointId, const PropertyBag& user) {
    // The two trailing arguments are fixed at 0 for this entry point; the area, the farm point and
    // the user's data come from the caller.
    if (m_teleportDialog) m_teleportDialog->open(areaId, farmPointId, user, 0, 0);
}

// Rebuilds a frame supplied by the caller as a popup for one location. The frame is emptied,
// tagged, filled with the farm points of the wanted kind, laid out, placed and only then opened. A
// null frame is ignored, and a location without matching points still opens the popup, with an
// empty list passed to the filling step.
void MainGUI::showFarmPointsPopup(const std::shared_ptr<GUIFrame>& frame, int locationId, int kind, int x,
                                  int y, std::uint32_t align) {
    if (!frame) return;
    // The frame is reused between calls, so the rows of the previous location have to go before
    // new ones are added.
    frame->removeAllChildren(true);
    // The tag records which location the frame now shows.
    frame->setTag(locationId);
    frame->setPosition(x, y, align);
    const std::vector<int> points = WorldMap::locationFarmPoints(locationId, kind);
    // The points arrive as a vector, while fillContainer is given a list, hence the copy; their
    // order is kept.
    GUIProfAlt::fillContainer(frame, std::list<int>(points.begin(), points.end()));
    frame->updateLayout();
    // Applied a second time because the layout has just been updated for the new rows; the first
    // placement was made while the frame was still empty.
    frame->setPosition(x, y, align);
    frame->open();
}

void MainGUI::showFarmPointsPopupCentred(int locationId, int kind) {
    // Uses the shared details frame, so this popup replaces whatever that frame held. The null
    // check is left to showFarmPointsPopup.
    showFarmPointsPopup(m_detailsFrame, locationId, kind, getWidth() / 2, getHeight() / 2,
                        Gui::Units::kCentre);
}

// ---- forwarders -------------------------------------------------------------------------------

void MainGUI::refreshModuleHighlights() {
    // The two panels are independent: either may be missing and the other is still refreshed.
    if (m_buttonPanel) m_buttonPanel->refreshHighlights();
    if (m_topPanel) m_topPanel->refreshHighlights();
}

void MainGUI::refreshBelts() {
    // Belts and bag are refreshed together, so the bottom panel and the character window do not
    // show different states of the same items.
    if (m_bottomPanel) m_bottomPanel->refreshBelts(false);
    if (m_persWindow) m_persWindow->refreshBag();
}

void MainGUI::deselectMapObjects() {
    auto area = getAreaMap();
    // Without a current area map there is nothing to deselect.
    if (area) area->resetObjectStates();
}

void MainGUI::removeShipInviteNotification(const std::string& nick) {
    if (!m_notifications) return;
    using Modules::Notifications::Ship::Invite::ItemFrame;
    // The invitation is looked up by the nick its frame carries, and the comparison is exact, so
    // the case of letters counts. One found item is removed per call; when none matches, the list
    // stays as it is.
    auto item = m_notifications->findItemIf<ItemFrame>(
        [&nick](const ItemFrame& frame) { return frame.getNick() == nick; });
    if (item) m_notifications->removeItem(item);
}

void MainGUI::openTeleportItemBuyDialog(int id, int mode, int hasItem, int overloaded, int staminaShort) {
    if (m_teleportItemBuyDialog) m_teleportItemBuyDialog->setup(id, mode, hasItem, overloaded, staminaShort);
}

void MainGUI::confirmRemoveMeta(int first, int second, int third) {
    // Passed on only while the enchants window is open, since the confirmation belongs to what
    // that window is showing. A closed window drops the request.
    if (m_enchants && m_enchants->isOpen()) m_enchants->confirmRemoveMeta(first, second, third);
}

void MainGUI::setBattleButtonTimer(const std::string& text) {
    // The panel can exist without a battle button, so both are tested, the panel first because the
    // button is reached through it. The two methods below repeat this check.
    if (!m_topPanel || !m_topPanel->getBattleButton()) return;
    // The timer takes the first hint line and setBattleButtonCaption the second, so either can be
    // updated without erasing the other.
    m_topPanel->getBattleButton()->setHintLine1(text);
}

void MainGUI::setBattleButtonCaption(const std::string& text) {
    if (!m_topPanel || !m_topPanel->getBattleButton()) return;
    m_topPanel->getBattleButton()->setHintLine2(text);
}

void MainGUI::setBattleButtonWaiting() {
    if (!m_topPanel || !m_topPanel->getBattleButton()) return;
    m_topPanel->getBattleButton()->startWaiting();
}

void MainGUI::openAreaItemsWindow() {
    if (!m_areaItemsWindow) return;
    // Closing first turns a call on an already open window into a fresh opening.
    closeFirst(m_areaItemsWindow);
    m_areaItemsWindow->open();
}

void MainGUI::openAreaLinkDialog(int linkId) {
    if (m_areaLinkDialog) m_areaLinkDialog->setup(linkId);
}

void MainGUI::showAttackPanel(const BaseUser& player, const cocos2d::CCPoint& point) {
    // Not shown while the main screen is in the fight state; the request is dropped, not kept for
    // later. showBotPanel has the same rule.
    if (m_attackPanel && m_state != kStateFight) m_attackPanel->showFor(player, point);
}

void MainGUI::openBagBoostWindow(int actionId) {
    if (m_bagBoostWindow) m_bagBoostWindow->open(actionId);
}

void MainGUI::showBotPanel(const std::shared_ptr<BotObject2>& bot, const cocos2d::CCPoint& point) {
    if (m_botPanel && m_state != kStateFight) m_botPanel->setBot(bot, point);
}

void MainGUI::hideBotPanel() {
    // Unlike showing, hiding does not look at the state, so a panel opened before a fight can
    // still be closed during it.
    if (m_botPanel) m_botPanel->close();
}

void MainGUI::openChangeRoleDialog(const BaseUser& user, int value) {
    if (!m_changeRoleDialog) return;
    // Filled first and centred afterwards, so that the placement is done on the dialog with its
    // new contents. The clan list openers below keep the same order.
    m_changeRoleDialog->setup(user, value);
    centerOnScreen(m_changeRoleDialog, Gui::Units::kCentre);
}

void MainGUI::showChatMessage(const std::shared_ptr<ChatMessage>& message) {
    if (!m_chatMessageWindow) return;
    closeFirst(m_chatMessageWindow);
    // The window was closed just above, so the message set here does not mix with one still on
    // show.
    m_chatMessageWindow->setMessage(message);
}

void MainGUI::openClanRankChoice(const std::shared_ptr<BaseUser>& member, const std::string& first,
                                 const std::string& second) {
    if (!m_clanGenericListWindow) return;
    // The rank choice and the leader choice share this one window. Whichever setup runs last
    // decides what it offers, so the two cannot be on screen together.
    m_clanGenericListWindow->setupRankChoice(member, first, second);
    centerOnScreen(m_clanGenericListWindow, Gui::Units::kCentre);
}

void MainGUI::openClanLeaderChoice(const std::string& text,
                                   std::function<void(const std::string&)> callback) {
    if (!m_clanGenericListWindow) return;
    // The callback is moved into the window's setup; this method must not use it after this line.
    m_clanGenericListWindow->setupLeaderChoice(text, std::move(callback));
    centerOnScreen(m_clanGenericListWindow, Gui::Units::kCentre);
}

void MainGUI::openCollectionBuyWindow(const std::shared_ptr<CollectionBuyController>& controller) {
    if (m_collectionBuyWindow) m_collectionBuyWindow->setup(controller);
}

void MainGUI::openCollectionsGroup(int groupId) {
    if (!m_collectionsWindow) return;
    // The access check comes before the window is touched: when it refuses, a window that is
    // already open keeps its group and stays open. It is skipped altogether when there is no
    // window.
    if (!checkModuleAccess("collections", localizeCopy("Коллекции"), 0)) return;
    // Closed, switched to the group, then opened, so that the window opens on the requested group
    // and not on the one viewed last.
    m_collectionsWindow->close();
    m_collectionsWindow->selectGroup(groupId);
    m_collectionsWindow->open();
}

void MainGUI::openProfessions(int value) {
    if (!m_professionsWindow) return;
    // The same gate as for the collections, under the name of the professions module; openOn is
    // reached only when access is granted.
    if (!checkModuleAccess("professions", localizeCopy("Профессия"), 0)) return;
    m_professionsWindow->openOn(value);
}

void MainGUI::openFarmSeedWindow(const FarmPoint& point) {
    if (!m_farmSeedWindow) return;
    closeFirst(m_farmSeedWindow);
    // The seed window is set up before it is placed, because the placement below has to override
    // wherever setup left it.
    m_farmSeedWindow->setup(point);
    // Opened from the mine, the choice goes below the mine's rows where it fits, not over them.
    if (m_minerWindow && m_minerWindow->isOpen()) {
        const float rows = m_minerWindow->getRowsBottom();
        // A negative value means there is no usable row position, and the window then keeps its
        // own place. Otherwise its top limit is the rows' lower edge less a scaled gap: with rows
        // ending at 200 and a gap that scales to 32, it is 168. Heights grow upwards here, so
        // subtracting moves down. The second argument is the lower limit, the inside bottom of the
        // mine's window.
        if (rows >= 0.f) m_farmSeedWindow->placeBelow(rows - static_cast<float>(Gui::Units::S(16.f)), m_minerWindow->getInsideBottom());
    }
}

void MainGUI::addHealRequest(const std::shared_ptr<HealRequested>& request) {
    // Requests are added to the window, not set, so an earlier one is not replaced by this call.
    if (m_healRequested) m_healRequested->addRequest(request);
}

void MainGUI::openRepairWindowFor(const std::string& text) {
    if (!m_repairWindow) return;
    closeFirst(m_repairWindow);
    m_repairWindow->setupFor(text);
}

void MainGUI::openGuestRegistrationWindow() {
    if (!m_guestRegistration) return;
    // This window is centred before it opens, so it appears in its final place.
    centerOnScreen(m_guestRegistration, Gui::Units::kCentre);
    m_guestRegistration->open();
}

void MainGUI::openMinerWindow(int farmPointGroupId) {
    if (!m_minerWindow) return;
    // A mine window open on another group is closed before it is set up for the new one.
    // openFarmSeedWindow reads this window's state and position, so closing it also affects where
    // a seed choice is placed.
    closeFirst(m_minerWindow);
    m_minerWindow->setup(farmPointGroupId);
}

void MainGUI::openNetWindow(const FarmPoint& point) {
    if (!m_netWindow) return;
    closeFirst(m_netWindow);
    // Passes the address of the caller's point, not a copy. The point is sure to exist only for
    // the duration of this call.
    m_netWindow->setup(&point);
}

void MainGUI::openAreaPreloader(const std::shared_ptr<TSWFDefinition>& definition,
                                const AreaPreloader& preloader) {
    if (!m_areaPreloader) return;
    // The NPC dialog is closed before the preloader appears, so that the two do not overlap.
    // Without a preloader window the dialog is left alone, in contrast to showLocationPreloader,
    // which closes it in either case.
    closeModule("npcDialog");
    m_areaPreloader->show(definition, preloader);
}

void MainGUI::openPresetRenameWindow(int presetId, const std::string& place) {
    if (!m_presetRenameWindow) return;
    // Any rename in progress is closed before the window is pointed at another preset.
    closeFirst(m_presetRenameWindow);
    m_presetRenameWindow->setup(presetId, place);
}

void MainGUI::showProfAlt(int farmPointId, const cocos2d::CCPoint& point) {
    // The point is passed on unchanged; no conversion of coordinates happens here.
    if (m_profAlt) m_profAlt->showFor(farmPointId, point);
}

void MainGUI::updateSeaFightProgress(const core::Amf& progress) {
    // Progress that arrives while there are no fight widgets is dropped, not stored.
    if (m_seaFightWidgets) m_seaFightWidgets->updateProgress(progress);
}

void MainGUI::openGiftsWindow(const std::string& nick, bool flag) {
    if (m_giftsWindow) m_giftsWindow->show(nick, flag);
}

void MainGUI::openShipRenameWindow(const std::string& shipId) {
    if (!m_shipRenameWindow) return;
    closeFirst(m_shipRenameWindow);
    // Renaming works on an existing ship and takes its string id. The next method uses the same
    // window for naming and takes a numeric template id instead, so the two ids must not be
    // confused.
    m_shipRenameWindow->openForRename(shipId);
}

void MainGUI::openShipRenameWindowWithName(int shipTplId) {
    if (!m_shipRenameWindow) return;
    closeFirst(m_shipRenameWindow);
    m_shipRenameWindow->openForNaming(shipTplId);
}

void MainGUI::openShipInfo(int shipTplId, const std::string& shipId) {
    if (!m_shipInfo) return;
    // Closed first, so that asking for a second ship while the first is on show starts the window
    // anew.
    closeFirst(m_shipInfo);
    m_shipInfo->show(shipTplId, shipId);
}

void MainGUI::updateDiceWindow(const std::shared_ptr<DiceInfo>& state) {
    // The state is handed over as a shared pointer and is not tested for null here.
    if (m_diceWindow) m_diceWindow->showDiceInfo(state);
}
