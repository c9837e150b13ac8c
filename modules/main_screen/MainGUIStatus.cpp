// The main screen's location status widgets and its small HUD operations.

#include <algorithm>
#include <string>

#include "core/amf/Amf.h"
#include "engine/director/CCGLView.h"
#include "engine/ime/CCIMEDispatcher.h"
#include "engine/platform/Platform.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/bank/BonusDailyBonusWindow.h"
#include "modules/bank/GUIChestBonusIcon.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/fight/model/FightModel.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/location/GUIAreaLinkDialog.h"
#include "modules/location/GUIAreaLinks.h"
#include "modules/service/dice/GUIDiceWindow.h"
#include "modules/main_screen/GUINearUserPanel.h"
#include "modules/main_screen/GUISloughStatus.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/main_screen/hud/GUILoader.h"
#include "modules/map/GUICaptureTheFlagStatus.h"
#include "modules/quests/GUITaskList.h"
#include "modules/sea/fight/GUIAmmoPanel.h"
#include "modules/sea/fight/GUISeaFightStatus.h"
#include "modules/sea/GUISeaJourneyStatus.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "modules/service/events/GUIEventsPad.h"
#include "modules/spellbook/enchants/GUIEnchants.h"
#include "modules/store/GUIAuction.h"
#include "records/PartyRecords.h"
#include "records/Settings.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Index of the settings field that openDailyBonusAtMinLevel compares with the player's level.
constexpr int kSettingsMinDailyBonusLevel = 21;
constexpr int kSeaportPartyTplId = 12;  // "seaportSettings" "partyTplId"

// Closes the window but leaves the slot filled, so the same object can be opened again later. An
// empty slot is skipped.
template <class T>
void closeSlot(const std::shared_ptr<T>& slot) {
    if (slot) slot->close();
}

// An empty slot counts as 0. Whether the widget is open is not tested, so a closed one still
// contributes its getHeight value; callers that care, as for the chat panel, check isOpen
// themselves.
template <class T>
int heightOf(const std::shared_ptr<T>& slot) {
    return slot ? slot->getHeight() : 0;
}

}  // namespace

// Brings the location widgets back to a neutral state: closed, and where they hold data of a
// location, emptied too. refreshLocationStatus runs this before choosing what to show, so nothing
// of the previous location stays on screen.
void MainGUI::resetLocationStatus() {
    if (m_seaFightStatus) {
        m_seaFightStatus->close();
        m_seaFightStatus->reset();
    }
    if (m_seaJourneyStatus) {
        m_seaJourneyStatus->close();
        m_seaJourneyStatus->reset();
    }
    if (m_captureTheFlagStatus) {
        m_captureTheFlagStatus->close();
        m_captureTheFlagStatus->reset();
    }
    if (m_topPanel) m_topPanel->setSeaJourneyShown(false);
    if (m_sloughStatus) {
        m_sloughStatus->close();
        m_sloughStatus->clear();
    }
    if (m_nearUserPanel) {
        m_nearUserPanel->close();
        m_nearUserPanel->clear();
    }
    closeSlot(m_eventsPad);
    closeSlot(m_ammoPanel);
    if (m_topPanel) m_topPanel->setShipButtonsVisible(false);
}

// Clears the old status, then opens the widgets of one location kind; the first matching test
// wins. In a fight it stops after the clearing, so the HUD buttons are not refreshed there even
// when keepButtons is false.
void MainGUI::refreshLocationStatus(bool keepButtons) {
    resetLocationStatus();
    if (m_state == kStateFight) return;
    const UserVO& user = *World::getInstance()->getUserVO();
    if (user.isInSeaFightBattleground()) {
        const SeaFightModel* sea = SeaFightModel::getInstance();
        // The status stays closed in one case: getThird is nonzero while getFourth is 0. The pairs
        // 0 and 0, or 5 and 2, open it; 5 and 0 does not.
        if (m_seaFightStatus && !(sea->getThird() != 0 && sea->getFourth() == 0)) {
            m_seaFightStatus->refresh();
            m_seaFightStatus->open();
        }
    } else if (user.isInWellFightBattleground()) {
        if (m_sloughStatus) {
            m_sloughStatus->refill();
            m_sloughStatus->open();
        }
        if (m_nearUserPanel) {
            m_nearUserPanel->refill();
            m_nearUserPanel->open();
        }
    } else if (user.isInAncientCapitalBattleground()) {
        if (m_captureTheFlagStatus) {
            m_captureTheFlagStatus->refresh();
            m_captureTheFlagStatus->open();
        }
    } else if (!updateSeaJourney()) {
        // Reached when updateSeaJourney, run as the branch's condition, has reported no journey.
        // It has then already closed the journey widgets, and the events pad takes their place
        // unless the user's settings forbid it.
        const core::Amf& settings = user.getGlobalSettings();
        const core::Amf& noPadValue = settings.get("noEventsPad");
        // A missing or null setting means the pad is allowed; both cases are ruled out before
        // toBool reads the value.
        const bool noPad = !noPadValue.isUndefined() && !noPadValue.isNull() && noPadValue.toBool();
        if (m_eventsPad && !noPad) m_eventsPad->open();
    }
    if (!keepButtons) refreshHudButtons();
}

// Updates the journey widgets and returns whether the player is on a journey. The result depends
// on the party, the ship and the fight model, not on the widgets: with an empty m_seaJourneyStatus
// slot it can still be true, and the events pad then stays closed.
bool MainGUI::updateSeaJourney() {
    World* world = World::getInstance();
    const UserVO& user = *world->getUserVO();
    const PartyVO& party = user.getParty();
    const int journeyTpl = world->getSeaportSettings().m_fields.getInt(kSeaportPartyTplId);
    const std::string shipId = user.getPartyShipId();
    // A template id of 0 means no journey party is configured; without that first test, a party
    // whose own id is 0 would match it. The party's ship must also be found in the user's dock,
    // and no fight may be running.
    const bool onJourney = journeyTpl != 0 && party.getTplId() == journeyTpl && !shipId.empty() &&
                           user.getDock().findShip(shipId) && !FightModel::getInstance()->isInProgress();
    // All journey widgets are closed first and reopened below if needed, so a call made after the
    // journey has ended also removes them.
    closeSlot(m_ammoPanel);
    if (m_topPanel) m_topPanel->setShipButtonsVisible(false);
    closeSlot(m_seaJourneyStatus);
    if (onJourney && m_state != kStateFight && m_seaJourneyStatus) {
        // The journey mark on the top panel depends on start succeeding for this party, while the
        // ship buttons appear either way.
        if (m_seaJourneyStatus->start(party.getId()) && m_topPanel) m_topPanel->setSeaJourneyShown(true);
        if (m_topPanel) m_topPanel->setShipButtonsVisible(true);
    }
    return onJourney;
}

// refreshHud also calls this near its end, so newly made sea fight widgets begin closed.
void MainGUI::hideSeaFightHud() {
    closeSlot(m_seaFightWidgets);
    closeSlot(m_ammoPanel);
    if (m_topPanel) m_topPanel->setShipButtonsVisible(false);
}

// The world opens the task list and button panel, a fight closes them, and other states leave them
// as they are. Button access and the battle button are updated in all states.
void MainGUI::refreshHudButtons() {
    if (m_state == kStateWorld) {
        if (m_taskList) m_taskList->open();
        if (m_buttonPanel) m_buttonPanel->open();
    } else if (m_state == kStateFight) {
        closeSlot(m_taskList);
        closeSlot(m_buttonPanel);
    }
    if (m_buttonPanel) m_buttonPanel->updateAccess();
    if (m_topPanel) m_topPanel->refreshBattleButton();
}

// Sums the stacked bottom widgets. With a bottom panel of 50, an open chat of 200 and area links
// of 30, both flags give 280 and neither gives 50. A closed chat adds nothing, but the other two
// count whether open or not.
int MainGUI::getBottomHudHeight(bool withAreaLinks, bool withChat) const {
    int height = heightOf(m_bottomPanel);
    if (withChat && m_chatPanel && m_chatPanel->isOpen()) height += m_chatPanel->getHeight();
    if (withAreaLinks) height += heightOf(m_areaLinks);
    return height;
}

int MainGUI::getTopPanelHeight(bool lessBuffs) const {
    if (!m_topPanel) return 0;
    int height = m_topPanel->getPanelHeight(lessBuffs);
    return height;
}

// A current input method delegate means that some text field is taking the keyboard, so typed
// letters must not act as hotkeys.
bool MainGUI::areHotkeysAllowed() const {
    return cocos2d::CCIMEDispatcher::getInstance()->getCurrentDelegate() == nullptr;
}

// Being open is not enough: a dice window that is open but hidden or invisible counts as not
// shown.
bool MainGUI::isDiceWindowShown() const {
    return m_diceWindow && m_diceWindow->isOpen() && !m_diceWindow->isHidden() && m_diceWindow->isVisible();
}

void MainGUI::layoutBackdrop() {
    if (!m_backdrop) return;
    // The position names the backdrop's centre, so a screen of 800 by 600 puts it at 400, 300. The
    // view's own background is laid out to the same size when a view exists.
    m_backdrop->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    m_backdrop->setSize(getWidth(), getHeight());
    if (auto* view = cocos2d::CCGLView::getInstance()) view->layoutBackground(getWidth(), getHeight());
}

// Stacks the bottom panel and the area links upwards from height, which refreshHud passes as the
// open chat's height, or 0 with the chat closed.
void MainGUI::layoutBottomWidgets(int height) {
    const int width = getWidth();
    // The margin is at least one pixel, however small the scale. With a margin of 2, a height of
    // 200 starts the stack at 198; a height of 0 gives -2, which the next test turns into 0.
    const int margin = static_cast<int>(std::max(scaleToScreen(2.0f), 1.0f));
    int y = height - margin;
    if (y < 1) y = 0;
    if (m_bottomPanel) {
        m_bottomPanel->setPosition(width / 2, y, kAlignCenterX | kAlignBottom);
        // The area links stand on top of the bottom panel: starting at 198 with a panel of 50,
        // they go to 248. Without a bottom panel they take its place at y.
        y += m_bottomPanel->getHeight();
    }
    if (m_areaLinks) m_areaLinks->setPosition(width / 2, y, kAlignCenterX | kAlignBottom);
    // The notices and the chest icon are placed from the chat's current height rather than from
    // the height argument, and without the margin. With chat 200, bottom panel 50 and links 30,
    // the notices sit at 280 and the icon at 250.
    const int chat = m_chatPanel && m_chatPanel->isOpen() ? m_chatPanel->getHeight() : 0;
    if (m_notifications)
        m_notifications->setPosition(width / 2, chat + heightOf(m_bottomPanel) + heightOf(m_areaLinks),
                                     kAlignCenterX | kAlignBottom);
    if (m_chestBonusIcon)
        m_chestBonusIcon->setPosition(width - static_cast<int>(scaleToScreen(200.0f)),
                                      chat + heightOf(m_bottomPanel), kAlignRight | kAlignBottom);
}

void MainGUI::resetBattleButton() {
    if (m_topPanel) m_topPanel->resetBattleButton();
}

void MainGUI::closeAttackWindows() {
    closeSlot(m_botPanel);
    closeSlot(m_attackPanel);
    closeSlot(m_areaLinkDialog);
}

void MainGUI::setAreaLinksDelay(int seconds) {
    if (m_areaLinks) m_areaLinks->setMoveCooldown(seconds);
}

void MainGUI::closeDetailsFrame(int id) {
    // The tag must match, so a request to close one entry's details leaves the frame alone when it
    // is showing another's.
    if (m_detailsFrame && m_detailsFrame->isOpen() && m_detailsFrame->getTag() == id) m_detailsFrame->close();
}

void MainGUI::hideItemInfo() {
    closeSlot(m_itemInfo);
}

void MainGUI::refreshChatPanel() {
    if (!m_chatPanel) return;
    m_chatPanel->updateUserListTabs(false);
    m_chatPanel->updateClanUsersTab();
    m_chatPanel->updateWarTab();
}

void MainGUI::openDailyBonusAtMinLevel() {
    World* world = World::getInstance();
    // The level is compared for equality, so the window opens at exactly the configured level and
    // not at higher ones.
    if (world->getUserVO()->getLevel() == world->getSettings().m_fields.getInt(kSettingsMinDailyBonusLevel))
        openDailyBonus();
}

void MainGUI::openDailyBonus() {
    if (m_dailyBonusWindow) m_dailyBonusWindow->open();
}

void MainGUI::sendEnchantMeta(int itemTplId) {
    if (m_enchants && m_enchants->isOpen()) m_enchants->insertMeta(itemTplId);
}

void MainGUI::openAuction(int itemTplId) {
    // An empty slot returns before the access check is made. The lot or search is prepared first
    // and the window raised afterwards, here and in openAuctionLot.
    if (!m_auction || !checkModuleAccess("auction", localize("Аукцион"), 0)) return;
    m_auction->searchItem(itemTplId);
    bringToFront(m_auction);
}

void MainGUI::openAuctionLot(const std::string& bagItemKey, const std::string& /*text*/) {
    if (!m_auction || !checkModuleAccess("auction", localize("Аукцион"), 0)) return;
    m_auction->startCreateLot(bagItemKey, 0, 0);
    bringToFront(m_auction);
}
