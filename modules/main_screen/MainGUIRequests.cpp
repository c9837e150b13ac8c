// The main screen's withdrawal of request notifications, the prison window update and the
// location preloader request.

#include "gui/ModuleRequests.h"
#include "modules/location/TAreaPreloaderWnd.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/moderation/GUIPrisonWindow.h"
#include "modules/notifications/NotificationKinds.h"

namespace {

namespace Request = Modules::Notifications::Request;

/// Takes the found item off the list; nothing without a list or an item.
template <class Kind>
void removeFound(const std::shared_ptr<Gui::Notification::ItemsFrame>& list,
                 const std::shared_ptr<Kind>& item) {
    // An item that was not found arrives as null and is ignored, so withdrawing a request twice is
    // harmless.
    if (list && item) list->removeItem(item);
}

}  // namespace

void MainGUI::removeClanRequest(int clanId) {
    // The list is tested here as well as in removeFound, because the search itself is called on
    // the list before removeFound runs. The other removers below do the same with their own kind
    // of frame and key.
    if (m_notifications)
        removeFound(m_notifications, m_notifications->findItem<Request::Clan::ItemFrame>(clanId));
}

void MainGUI::removeFriendRequest(const std::string& nick) {
    if (m_notifications)
        removeFound(m_notifications, m_notifications->findItem<Request::Friend::ItemFrame>(nick));
}

void MainGUI::removeMentorsRequest() {
    // The mentors' request is searched for by kind alone, without a key.
    if (m_notifications)
        removeFound(m_notifications, m_notifications->findItem<Request::Mentors::ItemFrame>());
}

void MainGUI::removePartyRequest(const std::string& id) {
    if (m_notifications)
        removeFound(m_notifications, m_notifications->findItem<Request::Party::ItemFrame>(id));
}

void MainGUI::removeRaidRequest(const std::string& id) {
    if (m_notifications)
        removeFound(m_notifications, m_notifications->findItem<Request::Raid::ItemFrame>(id));
}

void MainGUI::openPrisonWindow() {
    // Counted on every call, even without a window, so a change of the counter shows that an
    // update came in. The window is refreshed, not opened, by this method.
    ++m_prisonWindowUpdates;
    if (m_prisonWindow) m_prisonWindow->refresh();
}

void MainGUI::showLocationPreloader(int preloaderId) {
    closeModule("npcDialog");
    // The requested id is stored before the window is tested, so the request stays on record even
    // when there is no preloader to show it.
    m_locationPreloaderRequest = preloaderId;
    if (m_areaPreloader) m_areaPreloader->showById(preloaderId);
}
