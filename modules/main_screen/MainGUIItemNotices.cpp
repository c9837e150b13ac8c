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

namespace {

using ExpiredNoticeFrames = std::vector<std::weak_ptr<Gui::Notification::Item::Frame>>;

/// The oldest of the template's notices still on the list; those that left it are forgotten.
std::shared_ptr<Modules::Notifications::ExpiredItem::ItemFrame> oldestOnList(ExpiredNoticeFrames& made,
                                                                             const Gui::Notification::ItemsFrame& list) {
    using Modules::Notifications::ExpiredItem::ItemFrame;
    // Counts the leading entries that are of no more use. With {destroyed, off the list, A, B} the
    // loop stops at 2, the first two are erased, A is returned and B stays behind it. With no
    // notice left, the count reaches the size and the vector is emptied.
    std::size_t gone = 0;
    std::shared_ptr<ItemFrame> found;
    for (; gone < made.size(); ++gone) {
        found = std::dynamic_pointer_cast<ItemFrame>(made[gone].lock());
        // A successful lock is not enough: something else may keep a frame alive after it has left
        // the list, so its parent is compared too.
        if (found && found->getParentFrame() == &list) break;
        // Without this reset, running off the end would return the last frame that failed the test
        // instead of null.
        found.reset();
    }
    made.erase(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(gone));
    return found;
}

}  // namespace

void MainGUI::showExpiredItemNotice(int itemTplId, double secondsLeft) {
    // Stored even when there is no notification list, and overwritten by each call, whatever the
    // frame below does with the time.
    m_expiredNotices[itemTplId] = secondsLeft;
    if (!m_notifications) return;
    using Modules::Notifications::ExpiredItem::ItemFrame;
    ExpiredNoticeFrames& made = m_expiredNoticeFrames[itemTplId];
    auto frame = oldestOnList(made, *m_notifications);
    // A new frame is made when none is on the list or the oldest has run out. Otherwise the shown
    // time can only grow: at 30 seconds left, a call with 50 sets 50, and a call with 20 leaves
    // 30.
    if (!frame || frame->getSecondsLeft() <= 0.0) {
        auto item = std::make_shared<ItemFrame>(itemTplId, secondsLeft);
        item->init();
        m_notifications->addItem(item);
        // Stored as a weak pointer, so this record does not keep a frame alive once the list lets
        // it go.
        made.push_back(item);
    } else if (secondsLeft > frame->getSecondsLeft()) {
        frame->setSecondsLeft(secondsLeft);
    }
}

void MainGUI::removeExpiredItemNotice(int itemTplId) {
    m_expiredNotices.erase(itemTplId);
    if (!m_notifications) return;
    const auto made = m_expiredNoticeFrames.find(itemTplId);
    if (made == m_expiredNoticeFrames.end()) return;
    // One call takes away one notice, the oldest; later ones for the same template stay on the
    // list.
    if (auto item = oldestOnList(made->second, *m_notifications)) m_notifications->removeItem(item);
    // Empty only when no notice was found. A frame removed just above still has its entry, which
    // the next oldestOnList call for this template drops.
    if (made->second.empty()) m_expiredNoticeFrames.erase(made);
}

void MainGUI::removeItemNotification(int itemTplId) {
    if (!m_notifications) return;
    // The tag of these frames is matched against the item template id; the one frame found is
    // removed.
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

// Recorders nest: each remembers the one attached before it, and its destructor puts that one
// back. They must therefore end in reverse order of creation: A, then B, then B ends and A records
// again.
MainGUI::FightResultsRecorder::FightResultsRecorder() : m_previous(attachedFightResultsRecorder()) {
    attachedFightResultsRecorder() = this;
}

MainGUI::FightResultsRecorder::~FightResultsRecorder() { attachedFightResultsRecorder() = m_previous; }

void MainGUI::showFightResults(const FightResultVO& result, double delay) {
    // Recorded before the window is checked, so a call counts even when m_fightResults is null.
    // Only the latest recorder gets it.
    if (FightResultsRecorder* recorder = attachedFightResultsRecorder())
        recorder->m_shown.push_back({result.getFightId(), delay});
    if (m_fightResults) m_fightResults->showResult(result, delay);
}
