// The quest goal's pointers on the HUD: the windows that the followed goal's targets name point
// at them, and the level gates of the modules they need are lifted.

#include <initializer_list>
#include <string>

#include "modules/arena/GUIArenaWindow.h"
#include "modules/bank/GUIQuickBuyingEffects.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/inventory/GUIChest.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "modules/spellbook/book/BookWindow.h"
#include "modules/spellbook/collections/CollectionsWindow.h"
#include "modules/store/GUIAuction.h"
#include "modules/store/GUIStore.h"
#include "records/QuestRecords.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kGoalTplMobileClientData = 15;  // "taskGoals" "mobileClientData"

// Lifts the level gate of each named menu button. The names are the World's button names, not the
// subtypes of the goal's targets.
void unlock(std::initializer_list<const char*> buttons) {
    for (const char* name : buttons) World::getInstance()->resetMenuButtonLevel(name);
}

}  // namespace

// Takes the pointers off every window that showQuestPointers can mark. A window that gains a
// pointer there needs its clearing call here, or the mark of an earlier goal would stay. Windows
// that do not exist are skipped one by one, so a missing one does not stop the rest.
void MainGUI::clearQuestPointers() {
    if (m_buttonPanel) m_buttonPanel->clearFollowIcons();
    if (m_bottomPanel) m_bottomPanel->clearStoreTarget();
    if (m_topPanel) m_topPanel->clearActionTarget();
    if (m_store) m_store->clearQuestTargets();
    if (m_auction) m_auction->clearQuestTargets();
    // The bag is reached through the character window and may itself be absent, so both are
    // tested; getUserInfo below is handled the same way.
    if (m_persWindow)
        if (auto bag = m_persWindow->getBag()) bag->clearQuestTargets();
    if (m_arenaWindow) m_arenaWindow->clearQuestTargets();
    if (m_bookWindow) m_bookWindow->clearQuestTargets();
    if (m_itemInfo) m_itemInfo->clearQuestTargets();
    if (m_professionsWindow) m_professionsWindow->clearQuestTargets();
    if (m_collectionsWindow) m_collectionsWindow->clearQuestTargets();
    if (m_chest) m_chest->clearQuestTargets();
    if (m_topPanel)
        if (const auto& panel = m_topPanel->getPersPanel()) panel->clearTargetObject();
    if (m_persWindow)
        if (auto view = m_persWindow->getUserInfo()) view->clearQuestTargets();
    if (m_quickBuyingEffects) m_quickBuyingEffects->clearQuestTargets();
}

// Rebuilds the pointers from nothing: clears the old ones, finds the followed goal, then marks a
// window for each target by its subtype. It can be called repeatedly, since no pointer from the
// previous call survives the first line. The level gates differ: unlock changes the World, and
// clearQuestPointers makes no call on it.
void MainGUI::showQuestPointers() {
    clearQuestPointers();
    const TaskVO* task = nullptr;
    for (const auto& entry : World::getInstance()->getUserVO()->getTasks()) {
        // The first unfinished task with a followed goal wins, in the order of the task container;
        // 0 stands for no followed goal.
        if (!entry.second.isFinished() && entry.second.getFollowedGoalId() != 0) {
            task = &entry.second;
            break;
        }
    }
    // The pointers are already cleared at this point, so having no followed task leaves the screen
    // unmarked. The same goes for a goal that is missing or reached.
    if (!task) return;
    const GoalVO* goal = task->findGoal(task->getFollowedGoalId());
    if (!goal || goal->isReached()) return;

    // Held as a shared pointer for the whole loop; null when there is no top panel, which the
    // branches below test.
    std::shared_ptr<GUIPersPanel> persPanel = m_topPanel ? m_topPanel->getPersPanel() : nullptr;
    for (const TargetObjectVO& target : goal->getInterfaceTargets()) {
        // Such targets get no window pointer in this loop. The whole goal, these targets included,
        // goes to the button panel at the end.
        if (target.getAction() == "openModule") continue;
        const std::string& subType = target.getSubType();
        if (subType == "findInBag") {
            unlock({"bag"});
            if (persPanel) persPanel->setTargetObject(target);
            if (m_persWindow)
                if (auto bag = m_persWindow->getBag()) bag->showQuestTarget(target);
            // The second argument differs by branch: 1 for a target in the bag, 0 for one to be
            // bought in the store.
            if (m_itemInfo) m_itemInfo->showQuestTarget(target, 1);
        } else if (subType == "enterToBattle") {
            // Battles can be reached through two menu buttons, so both gates are lifted.
            unlock({"battles", "instance"});
            if (m_topPanel) m_topPanel->setActionTarget(target);
            if (m_arenaWindow) m_arenaWindow->showQuestTarget(target);
        } else if (subType == "buyInStore" || subType == "buyInNonGlobalStore") {
            unlock({"store"});
            if (m_store) m_store->showQuestTarget(target);
            if (m_itemInfo) m_itemInfo->showQuestTarget(target, 0);
            if (m_bottomPanel) m_bottomPanel->showStoreTarget(target);
        } else if (subType == "buyInAuction" || subType == "createLot") {
            unlock({"auction"});
            const TaskGoal* tpl = goal->getTemplate();
            // The auction also gets a string from the goal's template; a goal without a template
            // passes an empty one.
            if (m_auction)
                m_auction->showQuestTarget(
                    target, tpl ? tpl->m_fields.getString(kGoalTplMobileClientData) : std::string());
        } else if (subType == "buyInPresentStore") {
            // This subtype lifts the store's gate but marks no window.
            unlock({"store"});
        } else if (subType == "craftItem" || subType == "selectFarmProfession") {
            unlock({"professions"});
            if (m_professionsWindow) m_professionsWindow->showQuestTarget(target);
        } else if (subType == "collectItem") {
            unlock({"collections"});
            if (m_collectionsWindow) m_collectionsWindow->showQuestTarget(target);
        } else if (subType == "buyOrRentChest") {
            unlock({"bag"});
            if (m_chest) m_chest->showQuestTarget(target);
        } else if (subType == "learnSpell") {
            unlock({"book"});
            if (m_bookWindow) m_bookWindow->showQuestTarget(target);
        } else if (subType == "selectDragon" || subType == "dragonTraining" || subType == "dragonTalents") {
            // The dragon subtypes lift no gate; they mark the character panel and the user info
            // view inside the character window.
            if (persPanel) persPanel->setTargetObject(target);
            if (m_persWindow)
                if (auto view = m_persWindow->getUserInfo()) view->showQuestTarget(target);
        } else if (subType == "findInVipBuffs") {
            if (m_topPanel) m_topPanel->setActionTarget(target);
            if (m_quickBuyingEffects) m_quickBuyingEffects->showQuestTarget(target);
        }
    }
    // Called once with the whole goal, after the loop, so the button panel sees all its targets
    // together.
    if (m_buttonPanel) m_buttonPanel->showTaskTargets(*goal);
}
