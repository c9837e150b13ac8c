// The main screen's widget events: clicks, item information requests, dialog buttons and the
// loader's request to raise the chat panel.

#include "core/events/BusEventIds.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "game/sender/ConnectionKeeper.h"
#include "gui/GUIAlert.h"
#include "gui/GUIWindow2.h"
#include "gui/ModuleRequests.h"
#include "gui/tooltips/GUIAltManager.h"
#include "modules/character/GUIDragonPage.h"
#include "modules/character/GUIDragonformPage.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUserPage.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/inventory/GUIMedalInfo.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/GUITopBuffs.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/hud/GUILoader.h"
#include "modules/main_screen/hud/GUIMountPanel.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "modules/quests/GUITaskContent.h"
#include "modules/quests/GUITaskWindow.h"
#include "modules/spellbook/enchants/GUIEnchants.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kCodeItemInfo = 313;
constexpr int kCodeLoader = 343;

}  // namespace

// Sorts events by code first: alert buttons, the loader's request and item information requests
// each have their own. What remains must be a click, and only then does eventId choose the action.
void MainGUI::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint&) {
    if (code == GUIAlert::kButtonCode) {
        // For an alert button the event id is the tag given to that button, so it becomes
        // onAction's tag.
        onAction(code, eventId);
        return;
    }
    if (code == kCodeLoader) {
        // The request is honoured only when it comes from this screen's own loader and both the
        // loader and the chat panel are open; otherwise the chat keeps its place.
        if (!m_loader || sender != m_loader.get() || !m_chatPanel || !m_chatPanel->isOpen() ||
            !m_loader->isOpen())
            return;
        m_chatPanel->setAlwaysOnTop(true);
        m_chatPanel->setReleaseWithoutPress(true);
        bringToFront(m_chatPanel);
        return;
    }
    if (code == kCodeItemInfo) {
        // The cast gives null for a null sender as well as for another kind of widget, so one test
        // covers both. The cell's data is then passed on as parameters, and showItemInfo receives
        // no pointer to the cell itself.
        auto* cell = dynamic_cast<GUIItemCell*>(sender);
        if (eventId != kItemCellEventId || !cell) return;
        EventParams params;
        params["place"] = cell->getSource();
        params["itemTplId"] = cell->getItemId();
        params["itemData"] = cell->getItemData();
        params["npcItem"] = cell->getNpcItem();
        params["maxLevel"] = cell->getLevel();
        showItemInfo(params);
        return;
    }
    if (code != kUiClicked) return;
    switch (eventId) {
        case GUIWindow2::kCloseButtonId: {
            // A close button acts on its parent frame, so one without a parent has nothing to
            // close.
            if (!sender || !sender->getParentFrame()) break;
            bool fromAlert = false;
            // Climbs from the button through its parents until it meets the alert or runs out of
            // frames. The button may sit several levels deep, so looking at the direct parent
            // would not be enough. Without an alert the loop does not run.
            for (GUIWidget* up = sender; up && m_alert && !fromAlert; up = up->getParentFrame())
                fromAlert = up == m_alert.get();
            if (fromAlert) {
                m_alert->postCloseCallback();  // the alert's own close runs its callback
                m_alert->close();
            } else {
                // Any other window is closed through the button's direct parent, and no callback
                // is posted from here.
                sender->getParentFrame()->close();
            }
            break;
        }
        case GUITopBuffs::kQuickBuyClickId:
            openModule("quickBuyEffect", EventParams());
            break;
        case GUIMountPanel::kMountClickId:
            openCharacterTab(4);
            break;
        case kShowAltOnClickId:
            if (sender && m_altManager) {
                bringToFront(m_altManager);
                m_altManager->showAlt(sender, sender->getAltParams());
            }
            break;
        case kOpenBankTag:
            openModule("bank", EventParams());
            break;
        case GUIBottomPanel::kBeltSwitcherId:
            World::getInstance()->getUserVO()->toggleBelt();
            break;
        case GUIBottomPanel::kLinkedSwitcherId:
            World::getInstance()->getUserVO()->toggleLinkedPanel();
            break;
        case GUIPersPanel::kDragonClickId: {
            // The dragon button: in a fight the summoned dragon becomes the target.
            FightModel* fight = FightModel::getInstance();
            // Outside a fight, or once its finish has been announced, the button opens the dragon
            // tab instead of choosing a target. The same happens below when the player has no
            // summoned dragon, which is id 0.
            if (!fight->isInProgress() || fight->isFinishAnnounced()) {
                openCharacterTab(2);
                break;
            }
            auto me = fight->getMyUser();
            if (!me) break;
            const int dragonId = me->getSummonedDragonId();
            if (dragonId == 0) {
                openCharacterTab(2);
                break;
            }
            auto dragon = fight->getUsers().findUser(dragonId);
            // The target is left unchanged when the dragon is not among the fight's users or is
            // already in the player's pair.
            if (dragon && !fight->isInMyPair(dragonId)) fight->selectTarget(dragon);
            break;
        }
        // The same event id arrives with kCodeItemInfo when the cell asks for its information
        // window; that was handled above, so here it is a plain click.
        case kItemCellEventId:
            // The cell's default click: its own action (use, equip or open).
            if (auto* cell = dynamic_cast<GUIItemCell*>(sender)) cell->activate();
            break;
        case GUIPersPanel::kAvatarClickId:
            openCharacterTab(1);
            break;
        default:
            break;
    }
}

// Carries out the answer given in an alert: the tag selects the action, and the alert is closed
// afterwards. Actions on windows first check that the slot is filled, and several also that the
// window is still open, since it may have gone while the question was up.
void MainGUI::onAction(int code, int tag) {
    if (code != GUIAlert::kButtonCode) return;
    switch (tag) {
        case GUIDragonPage::kUndressDragonId:
            ScriptClient::undress("dragon");
            break;
        case GUIDragonformPage::kUndressDragonformId:
            ScriptClient::undress("dragonform");
            break;
        case GUIUserPage::kUndressHeroId:
            ScriptClient::undress("slots");
            break;
        case GUIMedalInfo::kConfirmDropEvent:
            if (m_medalInfo && m_medalInfo->isOpen()) m_medalInfo->confirmDropGift();
            break;
        case GUIFightResults::kCloseAlertTag:
            if (m_fightResults) m_fightResults->close();
            break;
        case kGameExitTag:
        case kQuitTag:
            runExitAction(tag);
            break;
        case GUIItemInfo::kClanChestConfirmTag:
            if (m_itemInfo && m_itemInfo->isOpen()) m_itemInfo->confirmClanChest();
            break;
        case GUIEnchants::kRemoveMetaTag:
            if (m_enchants && m_enchants->isOpen()) m_enchants->removeMeta();
            break;
        case GUIAlert::kReconnectTag:
            // The fight is ended on the screen before the connection is renewed. Without a
            // connection keeper just that first part happens.
            onFightOver();
            if (auto keeper = World::getInstance()->getConnectionKeeper()) keeper->reconnect();
            break;
        case kOpenBankTag:
            openModule("bank", EventParams());
            break;
        case GUITaskContent::kFinishEventId:
            if (m_taskWindow) m_taskWindow->finishTask();
            break;
        case GUITaskContent::kRefuseEventId:
            if (m_taskWindow) m_taskWindow->cancelTask();
            break;
        default:
            break;
    }
    // A tag with no case above also gets here, so an answer that needs no action still closes the
    // alert. Alerts that do not close on a button stay open.
    if (m_alert && m_alert->isOpen() && m_alert->isCloseOnButton()) m_alert->close();
}

// Callers pass 1 for the avatar, 2 for the dragon and 4 for the mount. Nothing changes when access
// to the bag is refused.
void MainGUI::openCharacterTab(int tab) {
    if (!checkModuleAccess("bag", localizeCopy("Персонаж"), 0)) return;
    if (!m_persWindow) return;
    // The tab is set before the open test, so a window already on screen simply switches to it.
    m_persWindow->setTab(tab);
    if (m_persWindow->isOpen()) return;
    // The first mount is selected only when the window is about to open; an open window keeps the
    // mount chosen in it.
    if (tab == 4) m_persWindow->selectMount(0);
    ::openModule("bag", EventParams());
}
