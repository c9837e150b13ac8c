// The main screen's expiring-item notices, used-up item offers and the fight results window.

#include "modules/fight_screen/GUIFightResults.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/MainGUIWindows.h"
#include "modules/notifications/NotificationKinds.h"
#include "records/FightResultRecords.h"
#include "user/ExpirableItemsManager.h"

std::shared_ptr<ExpirableItemsManager> MainGUI::createExpirableItemsManager() {
    return obtainWindowOrMake(m_expirableItems, [] { return std::make_shared<ExpirableItemsManager>(); });
}

void MainGUI::showExpiredItemNotice(int itemTplId, double secondsLeft) {
    m_expiredNotices[itemTplId] = secondsLeft;
    if (!m_notifications) return;
    using Modules::Notifications::ExpiredItem::ItemFrame;
    auto frame = m_notifications->findItemIf<ItemFrame>(
        [itemTplId](const ItemFrame& item) { return item.getItemTplId() == itemTplId; });
    if (!frame || frame->getSecondsLeft() <= 0.0) {
        auto item = std::make_shared<ItemFrame>(itemTplId, secondsLeft);
        item->init();
        m_notifications->addItem(item);
    } else if (secondsLeft > frame->getSecondsLeft()) {
        frame->setSecondsLeft(secondsLeft);
    }
}

void MainGUI::removeExpiredItemNotice(int itemTplId) {
    m_expiredNotices.erase(itemTplId);
    if (!m_notifications) return;
    using Modules::Notifications::ExpiredItem::ItemFrame;
    auto item = m_notifications->findItemIf<ItemFrame>(
        [itemTplId](const ItemFrame& frame) { return frame.getItemTplId() == itemTplId; });
    if (item) m_notifications->removeItem(item);
}

void MainGUI::removeItemNotification(int itemTplId) {
    if (!m_notifications) return;
    auto item = m_notifications->findItemIf<Modules::Notifications::OutForItem::ItemFrame>(
        [itemTplId](const Modules::Notifications::OutForItem::ItemFrame& frame) {
            return frame.getTag() == itemTplId;
        });
    if (item) m_notifications->removeItem(item);
}

namespace {

// The attached fight results recorder (the latest); null while nobody records.
MainGUI::FightResultsRecorder*& attachedFightResultsRecorder() {
    static MainGUI::FightResultsRecorder* current = nullptr;
    return current;
}

}  // namespace

MainGUI::FightResultsRecorder::FightResultsRecorder() : m_previous(attachedFightResultsRecorder()) {
    attachedFightResultsRecorder() = this;
}

MainGUI::FightResultsRecorder::~FightResultsRecorder() { attachedFightResultsRecorder() = m_previous; }

void MainGUI::showFightResults(const FightResultVO& result, double delay) {
    if (FightResultsRecorder* recorder = attachedFightResultsRecorder())
        recorder->m_shown.push_back({result.getFightId(), delay});
    if (m_fightResults) m_fightResults->showResult(result, delay);
}
