// The main screen's switches between the world view and the fight view.

#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GUIPopupManager.h"
#include "gui/NotificationFrames.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/bank/GUIChestBonusIcon.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/location/GUIAreaLinks.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/GUIMainAreaFrame.h"
#include "modules/main_screen/GUINearUserPanel.h"
#include "modules/main_screen/GUISloughStatus.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/MainGUIWindows.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "modules/map/GUICaptureTheFlagStatus.h"
#include "modules/professions/GUIProcessResults.h"
#include "modules/sea/fight/GUIAmmoPanel.h"
#include "modules/sea/fight/GUISeaFightStatus.h"
#include "modules/sea/fight/GUISeaFightWidgets.h"
#include "modules/sea/GUISeaJourneyStatus.h"
#include "modules/service/events/GUIEventsPad.h"
#include "resources/ResourceManager.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Windows may be null here, so closeIf and openIf turn a null pointer into a no-op and the callers
// below need no checks of their own.
template <class T>
void closeIf(const std::shared_ptr<T>& window) {
    if (window) window->close();
}

template <class T>
void openIf(const std::shared_ptr<T>& window) {
    if (window) window->open();
}

}  // namespace

// Changes what is on screen but does not set m_state. leaveFightView is the counterpart, yet not
// an exact mirror: for example, the bot, attack and near-user panels closed here are not reopened
// by name there.
void MainGUI::enterFightView() {
    clearQuestPointers();
    openIf(m_fightWidgets);
    refreshHudButtons();
    closeIf(m_botPanel);
    closeIf(m_attackPanel);
    Gui::closePopups(Gui::kPopupAll);
    if (m_chatPanel) m_chatPanel->setFightMode(true);
    if (m_topPanel) m_topPanel->setFightMode(true);
    if (m_bottomPanel) {
        m_bottomPanel->setProgressShown(false);
        m_bottomPanel->refreshBelts(false);
    }
    if (m_notifications) m_notifications->hideAll();
    // The area is paused before its map is closed. leaveFightView goes the other way round, with
    // openMap first and resume later.
    if (auto area = getAreaMap()) {
        area->pause();
        area->closeMap();
    }
    // The location stays under the fight screen: it takes no pointer (its links' tooltips, its
    // clicks) until the fight view is left.
    if (m_mainAreaFrame) m_mainAreaFrame->setIgnoreInput(true);
    closeIf(m_areaLinks);
    closeIf(m_chestBonusIcon);
    closeIf(m_eventsPad);
    closeIf(m_seaFightWidgets);
    closeIf(m_ammoPanel);
    // leaveFightView passes false here too, so this pair of functions hides the ship buttons both
    // ways and does not turn them back on.
    if (m_topPanel) m_topPanel->setShipButtonsVisible(false);
    closeIf(m_seaFightStatus);
    closeIf(m_seaJourneyStatus);
    closeIf(m_captureTheFlagStatus);
    if (m_topPanel && m_topPanel->getBattleButton()) m_topPanel->getBattleButton()->stopWaiting();
    closeIf(m_sloughStatus);
    closeIf(m_nearUserPanel);
    closeIf(m_attackUserDialog);
}

// The fight windows close first, so the world widgets reopen over a cleared screen. m_fightResults
// and m_oppPanel are closed here although enterFightView does not open them.
void MainGUI::leaveFightView() {
    closeIf(m_fightResults);
    closeIf(m_fightWidgets);
    closeIf(m_oppPanel);
    openIf(m_areaLinks);
    if (m_topPanel) m_topPanel->setFightMode(false);
    if (m_bottomPanel) {
        m_bottomPanel->setProgressShown(true);
        m_bottomPanel->refreshBelts(false);
    }
    if (m_notifications) m_notifications->showRecent();
    if (m_mainAreaFrame) m_mainAreaFrame->setIgnoreInput(false);
    // Kept in a local because the map opens here, while resume waits until the chat has left fight
    // mode.
    auto area = getAreaMap();
    if (area) area->openMap();
    UserVO* user = World::getInstance()->getUserVO();
    // enterFightView closes this icon for everyone; it returns only for a user with an online
    // bonus. With no user, the icon and the dropped items are skipped and the rest of the switch
    // still runs.
    if (user && user->hasOnlineBonus()) openIf(m_chestBonusIcon);
    if (m_chatPanel) m_chatPanel->setFightMode(false);
    if (area) area->resume();
    closeIf(m_seaFightWidgets);
    closeIf(m_ammoPanel);
    if (m_topPanel) m_topPanel->setShipButtonsVisible(false);
    refreshLocationStatus(false);
    showQuestPointers();
    if (user) {
        // Drops are handled last, when the world view is already back, one by one in the order
        // takeDroppedItems gives them.
        for (const ItemData& item : user->takeDroppedItems()) user->handleDroppedItem(item);
    }
}

// The switch runs only when there are fight widgets and the state is not yet the world. A repeated
// call in the world state therefore just resets the widgets and looks for pending process results.
void MainGUI::onFightOver() {
    if (m_fightWidgets) {
        m_fightWidgets->reset();
        if (m_state != kStateWorld) {
            const State previous = m_state;
            // The state changes before the calls below, so whatever they run already reads
            // kStateWorld. The old value is kept because coming from the fight state skips
            // rebuildRegistry, while any other state runs it.
            m_state = kStateWorld;
            if (previous != kStateFight) rebuildRegistry();
            refreshHud();
            leaveFightView();
            ResourceManager::getInstance()->saveCacheIndex();
            // Posted after the view has been switched, so listeners that react at once find the
            // world view in place.
            Model::getInstance()->post(BusEvent::kMainScreenState,
                                       EventParams{{"state", State(kStateWorld)}});
        }
    }
    showPendingProcessResults();
}

void MainGUI::showPendingProcessResults() {
    // A result that arrives during a fight stays pending; onFightOver calls this again after it
    // has changed the state.
    if (m_state == kStateFight) return;
    if (m_processResults && m_processResults->hasPendingResult()) m_processResults->showPendingResult();
}
