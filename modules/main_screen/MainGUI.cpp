/*
 * Builds the main screen's root frame and answers requests for its shared windows: the alert, the
 * loader, the item card, message windows, popups and the numpad. init sizes the frame to the
 * window, lays a clipped backdrop under everything else and subscribes to the fight model and the
 * event bus. Windows live in members; some are made at the first request for them, while the rest
 * are tested for null before use. Touches go through the base frame first, and afterwards the
 * handlers close transient windows the touch missed, unless a tutorial is running. The static
 * hooks keep no instance and ask World for the current GUI at each call.
 */
#include "modules/main_screen/MainGUI.h"

#include <algorithm>
#include <utility>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/director/CCVideoSprite.h"
#include "engine/platform/LaunchArguments.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UrlFailure.h"
#include "gui/GUIAlert.h"
#include "gui/GUINumpad.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUIWindow2.h"
#include "gui/MessageWindows.h"
#include "gui/NotificationFrames.h"
#include "gui/cells/GUICell.h"
#include "gui/tooltips/GUIAltManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/login/Frame.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/PopupCatalogue.h"
#include "modules/chat/GUILootPopup.h"
#include "modules/fight_screen/GUIBuffsList.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/location/GUIAreaLinks.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/location/GUITeleportItemBuyDialog.h"
#include "modules/professions/farm/FarmSeedWindow.h"
#include "modules/professions/GUIMinerWindow.h"
#include "modules/professions/GUINetWindow.h"
#include "modules/professions/GUIProfAlt.h"
#include "modules/quests/TutorialManager.h"
#include "modules/main_screen/hud/GUILoader.h"
#include "modules/main_screen/MainGUIWindows.h"
#include "modules/main_screen/WindowRegistry.h"
#include "world/World.h"

namespace {

// The static is built on first use and returned by reference, so the setter assigns straight into
// it and may run before a MainGUI exists. One observer serves all instances; while it is empty,
// showAlert skips it.
MainGUI::AlertObserver& alertObserver() {
    static MainGUI::AlertObserver observer;
    return observer;
}

MainGUI::AlertCloseObserver& alertCloseObserver() {
    static MainGUI::AlertCloseObserver observer;
    return observer;
}

}  // namespace

// The lambdas capture nothing, so they hold no GUI alive and keep working after a restart replaces
// it. When World has no main GUI at that moment, the alert is dropped without a message.
void MainGUI::installHooks() {
    CommandSender::setAlertHook([](const std::string& title, const std::string& text) {
        if (auto gui = World::getInstance()->getMainGUI())
            gui->showAlert(title, text, {}, false, true, nullptr);
    });
    // A site page the desktop cannot open: the player reads the address and finds it copied.
    Platform::setUrlFailureHandler([](const std::string& url) { showUnopenedUrl(url); });
}

// The copy to the clipboard comes before the check for a GUI, so the address is kept even if no
// alert can be shown.
void MainGUI::showUnopenedUrl(const std::string& url) {
    Platform::setClipboardText(url);
    // Without its scheme the alert's text shows the address itself, not a link word.
    const std::size_t scheme = url.find("://");
    // The clipboard gets the full address and only the shown text is cut. With an https address
    // the separator is found at index 5, so the text starts at 5 + 3 = 8; an address without a
    // separator is shown whole.
    const std::string shown = scheme == std::string::npos ? url : url.substr(scheme + 3);
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localize(std::string("Ссылка")),
                       localize(std::string("Браузер не открыл адрес. Он скопирован в буфер обмена:")) +
                           "\n" + shown,
                       {}, false, true, nullptr);
}

// Makes the alert once, at the first request, and makes this object the target of its button
// events at that time. Without a registry and without an earlier alert the result is empty, so
// callers must test it.
std::shared_ptr<GUIAlert> MainGUI::obtainAlert() {
    if (!m_alert && m_registry) {
        m_registry->create(m_alert, [] { return GUIAlert::create(); });
        m_alert->setTarget(this, 0);
    }
    return m_alert;
}

void MainGUI::showAlert(const std::string& title, const std::string& text,
                        const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive, bool closeOnButton,
                        std::function<void()> onClose) {
    // Both observers are told before the window is looked up, so they also hear of alerts that
    // cannot be shown. The close observer must come before alert->show, since that call moves
    // onClose away and its content cannot be relied on afterwards.
    if (alertObserver()) alertObserver()(title, text, buttons, exclusive, closeOnButton);
    if (alertCloseObserver()) alertCloseObserver()(onClose);
    // Without a window registry there is no alert window: nothing is shown.
    if (auto alert = obtainAlert())
        alert->show(title, text, buttons, exclusive, closeOnButton, std::move(onClose));
}

void MainGUI::setAlertObserver(AlertObserver observer) {
    alertObserver() = std::move(observer);
}

// ---- loader and the connection actions ------------------------------------------------------

namespace {

MainGUI::LoaderObserver& loaderObserver() {
    static MainGUI::LoaderObserver observer;
    return observer;
}

}  // namespace

void MainGUI::setAlertCloseObserver(AlertCloseObserver observer) {
    alertCloseObserver() = std::move(observer);
}

// Records the request and tells the observer first, so both happen even when there is no loader
// window. An earlier loader is closed directly and not through hideLoader, which keeps the
// observer from hearing a "hidden" between two loads and leaves m_loaderShown true.
void MainGUI::showLoader(const std::string& text, double seconds, bool abortable,
                         std::function<void()> onAbort, bool keepOnTop) {
    // Only the presence of an abort callback is recorded; the callback itself goes to the loader
    // in show.
    m_loaderRequest = {text, seconds, abortable, static_cast<bool>(onAbort), keepOnTop};
    m_loaderShown = true;
    if (loaderObserver()) loaderObserver()(true, text);
    if (m_loader) m_loader->close();
    // The chat panel gives up its place on top while the loader shows (the loader's close gives
    // it back).
    if (m_chatPanel) {
        m_chatPanel->setAlwaysOnTop(false);
        m_chatPanel->setReleaseWithoutPress(false);
    }
    if (!m_loader) return;
    // A NaN counts as a countdown.
    if (abortable && seconds != 0.0) {
        // Taken for an abortable loader with a countdown: abortable with 30 seconds comes here,
        // and keepOnTop is then ignored. Abortable with 0 seconds, or not abortable with any time,
        // goes to the other branch, where keepOnTop decides.
        m_loader->setReleaseWithoutPress(false);
        m_loader->setAlwaysOnTop(false);
    } else {
        m_loader->setReleaseWithoutPress(true);
        m_loader->setAlwaysOnTop(keepOnTop);
    }
    m_loader->show(text, seconds, abortable, onAbort);
    if (m_botPanel) m_botPanel->close();
    if (m_attackPanel) m_attackPanel->close();
    // Half the height of an open chat is added to the middle, centring the loader in the space
    // left above it. On a screen 600 high with a chat of 200, y is 300 + 100 = 400, the middle of
    // the range 200 to 600. A closed or absent chat counts as 0.
    const int chatHeight = m_chatPanel && m_chatPanel->isOpen() ? m_chatPanel->getHeight() : 0;
    m_loader->setPosition(getWidth() / 2, getHeight() / 2 + chatHeight / 2, kAlignCenterX | kAlignCenterY);
}

// May be called when no loader is up: the flag, the chat panel and the observer are brought to the
// hidden state all the same. The observer gets an empty text.
void MainGUI::hideLoader() {
    if (m_loader) m_loader->close();
    m_loaderShown = false;
    if (m_chatPanel) {
        m_chatPanel->setAlwaysOnTop(false);
        m_chatPanel->setReleaseWithoutPress(false);
    }
    if (loaderObserver()) loaderObserver()(false, std::string());
}

void MainGUI::setLoaderObserver(LoaderObserver observer) {
    loaderObserver() = std::move(observer);
}

// A start with a launch login turns every tag into quitting, so the restart is reached only
// without one and with a tag other than kQuitTag.
void MainGUI::runExitAction(int tag) {
    // After the click: the restart tears down the window registry and with it the alert whose
    // button is still being handled. Quitting ends the main loop after the frame, so the exit
    // sequence (cache index, world shutdown) runs.
    const bool quit = tag == kQuitTag || hasLaunchLogin();
    // The choice is captured by value because the task runs after this method has returned.
    // Nothing of this object is captured, so the task does not depend on it still existing.
    MainThreadQueue::getInstance()->post([quit] {
        if (quit)
            Platform::quit();
        else
            World::getInstance()->restart();
    });
}

// The tooltip layer is raised on each request, because windows brought to the front since the last
// one would cover it. Returns 0 when there is no tooltip manager.
int MainGUI::showAlt(cocos2d::CCNode* node, const EventParams& params) {
    if (!m_altManager) return 0;
    bringToFront(m_altManager);
    return m_altManager->showAlt(node, params);
}

void MainGUI::hideAlt(int id) {
    if (m_altManager) m_altManager->hideAlt(id);
}

MainGUI::MainGUI() = default;

MainGUI::~MainGUI() {
    releaseRegistry();
}

// Callable at any time: until World holds a main GUI, for instance while init is still running
// inside create, the director's window size stands in for the GUI's own.
cocos2d::CCSize MainGUI::screenSize() {
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
        return cocos2d::CCSize(static_cast<float>(gui->getWidth()), static_cast<float>(gui->getHeight()));
    return cocos2d::CCDirector::getInstance()->getWinSize();
}

// init runs after the shared_ptr has taken ownership. In the constructor, code asking for shared
// ownership of this object would fail, so setup that may need it belongs in init.
std::shared_ptr<MainGUI> MainGUI::create() {
    auto gui = std::make_shared<MainGUI>();
    gui->init();
    return gui;
}

void MainGUI::init() {
    setPopAnimation(false);
    const cocos2d::CCSize size = cocos2d::CCDirector::getInstance()->getWinSize();
    m_backdrop = GUIFrame::create();
    m_backdrop->setClipping(true, true);
    // The negative depth keeps the backdrop beneath children added at depth 0 or higher.
    addChild(m_backdrop, -9.f, 0);
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    setSize(width, height);
    setPosition(0, 0, kAlignLeft | kAlignBottom);
    // The backdrop is placed by its centre while the root frame is placed by its lower left
    // corner, so it needs half the width and height to cover the same area.
    m_backdrop->setPosition(width / 2, height / 2, kAlignCenterX | kAlignCenterY);
    m_backdrop->setSize(width, height);
    if (auto* view = cocos2d::CCGLView::getInstance()) view->layoutBackground(width, height);

    // Fight results are subscribed to on the fight model itself; the ids in the list below are
    // subscribed to on the Model bus.
    FightModel::getInstance()->addListener(BusEvent::kFightResults, this);
    // The screen's events, in the order of subscription.
    static const int kEvents[] = {
        BusEvent::kUserInfoApplied,
        BusEvent::kMentorsChanged,
        BusEvent::kMentorsCleared,
        BusEvent::kAdminWindowSeen,
        BusEvent::kMentorsTicketAdded,
        BusEvent::kMentorTicketRemoved,
        BusEvent::kMentorsWindowSeen,
        BusEvent::kRequestError,
        BusEvent::kLevelChanged,
        BusEvent::kRankChanged,
        BusEvent::kRank2Changed,
        BusEvent::kLinkedListsChanged,
        BusEvent::kCustomDataApplied,
        BusEvent::kTaskChanged,
        BusEvent::kTaskGoalChanged,
        BusEvent::kTasksChanged,
        BusEvent::kDragonChanged,
        BusEvent::kPartyChanged,
        BusEvent::kPartyReset,
        BusEvent::kPartyDropModeChanged,
        BusEvent::kPartyItemChanged,
        BusEvent::kPartyItemDropped,
        BusEvent::kBagItemChanged,
        BusEvent::kBagItemDropped,
        BusEvent::kBagItemsChanged,
        BusEvent::kQuestReplyStored,
        BusEvent::kRepRankReached,
        BusEvent::kRecipeFinished,
        BusEvent::kNpcDialogChanged,
        BusEvent::kAttrsChanged,
        BusEvent::kAutoUseItemsChanged,
        BusEvent::kStoreFavoritesChanged,
        BusEvent::kCurrentBeltChanged,
        BusEvent::kCurrentLinkedPanelChanged,
        BusEvent::kDailyBonusDue,
        BusEvent::kModeChanged,
        BusEvent::kCalendarChanged,
        BusEvent::kCollectionChanged,
        BusEvent::kFarmPointAttacked,
        BusEvent::kActionDialog,
        BusEvent::kUserFullPubData,
        BusEvent::kActiveEventsChanged,
        BusEvent::kBattlegroundStatus,
        BusEvent::kLocationStatusChanged,
        BusEvent::kRichTextLinkClicked,
        BusEvent::kClanInfoChanged,
        BusEvent::kClanLeft,
        BusEvent::kClanWarDeclared,
        BusEvent::kClanWarStarted,
        BusEvent::kClanWarFinished,
        BusEvent::kClanInstanceAttrsChanged,
        BusEvent::kEscape,
        BusEvent::kUserRecordReset,
        BusEvent::kTexturesReload,
        BusEvent::kShipInvitesChanged,
        BusEvent::kHouseChest,
        BusEvent::kFightOverReconnected,
        BusEvent::kWindowOpened,
        BusEvent::kWindowClosed,
        BusEvent::kOpenModule,
        BusEvent::kCloseModule,
        BusEvent::kShipStateChanged,
        BusEvent::kMouseFocusLost,
        BusEvent::kTutorialRequest,
        BusEvent::kBottomHudHeight,
        BusEvent::kKeyDown,
        BusEvent::kEnterPressed,
    };
    Model* bus = Model::getInstance();
    for (int id : kEvents) bus->addListener(id, this);
}

// The login frame's view takes precedence for as long as that frame exists; m_loadView is used
// only without it.
std::shared_ptr<LoadViewInterface> MainGUI::getLoadView() const {
    if (m_loginFrame) return m_loginFrame->getLoadView();
    return m_loadView;
}

// An empty optional means there is no session, which differs from a session whose shard code is an
// empty string.
boost::optional<std::string> MainGUI::getSessionShardCode() const {
    if (!CommandSender::getInstance()->getSession()) return boost::none;
    return ScriptClient::getInstance()->getShardCode();
}

// The parameters and the counter are updated before any check, so a request is recorded even when
// the card window does not exist.
void MainGUI::showItemInfo(const EventParams& params) {
    m_lastItemInfo = params;
    ++m_itemInfoCount;
    // One request to close the popups, and none while an alert is open.
    if (m_popupManager && !(m_alert && m_alert->isOpen())) {
        for (const auto& child : m_popupManager->getChildren()) {
            auto* popup = dynamic_cast<Gui::Popup*>(child.get());
            if (popup && popup->isOpen()) {
                // One open popup is enough, since this call covers every kind. Leaving the loop at
                // once also avoids walking on through a child list that the closing may have
                // changed.
                Gui::closePopups(Gui::kPopupAll);
                break;
            }
        }
    }
    if (!m_itemInfo) return;
    m_itemInfo->fill(params);
    bringToFront(m_itemInfo);
    // The tooltip of the cell the card was opened from would stand over the card: it goes, and
    // stays down while the pointer stays on the cell.
    hideAlt(-1);
    // Walks the whole tree from the root, as the hovered cell may sit at any depth. A
    // std::function is used because a lambda cannot call itself by name; it captures itself by
    // reference, so it must not outlive this call.
    const std::function<void(cocos2d::CCNode&)> hold = [&hold](cocos2d::CCNode& node) {
        if (auto* widget = dynamic_cast<GUIWidget*>(&node))
            if (widget->isHovered() && widget->hasFlags(kFlagAltEnabled)) widget->addFlags(kFlagAltShown);
        for (const auto& child : node.getChildren()) hold(*child);
    };
    hold(*this);
}

// One window serves all messages, so a new message takes the place of the one before. The member
// is used unchecked, so obtainWindowOrMake has to leave a window in it. The position is set anew
// each time and so follows the current screen size.
std::shared_ptr<Gui::Message::Window> MainGUI::showMessage(const Gui::Message::MessageParams& params) {
    obtainWindowOrMake(m_messageWindow, [] { return Gui::Message::Window::create(); });
    m_messageWindow->show(params);
    m_messageWindow->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    return m_messageWindow;
}

void MainGUI::showInfoMessage(const std::string& title, const std::string& text) {
    obtainWindowOrMake(m_infoWindow, [] { return Gui::Message::InfoWindow::create(); });
    m_infoWindow->show(title, text);
}

void MainGUI::openEditTextWindow(const Gui::Message::EditTextParams& params) {
    obtainWindowOrMake(m_editTextWindow, [] { return Gui::Message::GUIEditTextWnd::create(); });
    m_editTextWindow->show(params);
}

// ---- notifications and popups ---------------------------------------------------------------

std::shared_ptr<Gui::Notification::ItemsFrame> MainGUI::getNotifications() {
    return obtainWindowOrMake(m_notifications, [this] { return makeNotifications(); }, kNotificationsZ);
}

// Goes through getNotifications, so the first item brings the frame into being and the caller need
// not prepare it.
void MainGUI::addNotification(const std::shared_ptr<Gui::Notification::Item::Frame>& item) {
    getNotifications()->addItem(item);
}

// A new manager is given its test for known kinds before anyone can use it: a kind counts as known
// only if the popup catalogue has an entry for it.
std::shared_ptr<GUIPopupManager> MainGUI::getPopupManager() {
    return obtainWindowOrMake(m_popupManager, [] {
        auto manager = GUIPopupManager::create();
        manager->setKnownKinds([](Gui::PopupType kind) { return MainScreen::findPopupEntry(kind) != nullptr; });
        return manager;
    });
}

// Returns true only when the toggle ended with the popup shown. On false the layer is neither
// opened nor raised.
bool MainGUI::showPopup(const PopupRequest& request) {
    auto manager = getPopupManager();
    if (!manager->togglePopup(request)) return false;
    // The layer may have been closed with the other windows: a popup shown opens it again.
    if (!manager->isOpen()) manager->open();
    bringToFront(manager);
    return true;
}

// Puts the numpad near the point but inside the screen: below a point in the upper half, above a
// point in the lower half. It is set up and opened before its width and height are read for the
// placing.
void MainGUI::showNumpad(const std::string& requestName, const std::string& title,
                         const std::string& iconPath, int value, int maximum, const cocos2d::CCPoint& point) {
    obtainWindowOrMake(m_numpad, [] { return GUINumpad::create(); });
    m_numpad->setup(title, iconPath, value, maximum, requestName);
    m_numpad->open();
    const int margin = static_cast<int>(scaleToScreen(4.f));
    const int offset = static_cast<int>(scaleToScreen(40.f));
    const int w = m_numpad->getWidth(), h = m_numpad->getHeight();
    int x = static_cast<int>(point.x);
    // x is the pad's centre. With a margin of 4 and a width of 201, the halves are 100 and 101, so
    // on a screen 800 wide x stays within 104 and 695: a point at 10 gives 104, one at 790 gives
    // 695. The right limit is applied last and wins if the pad is too wide for both.
    x = std::max(x, margin + w / 2);
    x = std::min(x, getWidth() - margin - (w - w / 2));
    const int py = static_cast<int>(point.y);
    if (py >= getHeight() / 2) {
        // y is the pad's top edge here, and y grows upwards. With a screen 600 high, offset 40 and
        // margin 4, a point at 310 gives 270; a pad 400 high would then leave the screen, so y is
        // raised to 404 and the pad ends 4 above the bottom.
        const int y = std::max(py - offset, margin + h);
        m_numpad->setPosition(x, y, kAlignCenterX | kAlignTop);
    } else {
        // The mirrored case, where y is the bottom edge: a point at 100 gives 140, and a pad 200
        // high may start no higher than 600 - 4 - 200 = 396.
        const int y = std::min(py + offset, getHeight() - margin - h);
        m_numpad->setPosition(x, y, kAlignCenterX | kAlignBottom);
    }
}

// The request is stored before the early returns, so it is remembered even when there is no
// running scene or view to draw it.
void MainGUI::showLoginBackground(bool picture, int mode) {
    m_loginBackgroundPicture = picture;
    m_loginBackgroundMode = mode;
    if (!cocos2d::CCDirector::getInstance()->getRunningScene()) return;
    auto* view = cocos2d::CCGLView::getInstance();
    if (!view) return;
    // The same picture as the root scene's login background.
    auto node = view->createBackground(picture, getLoginScreenIndex());
    if (!node || !m_backdrop) return;
    m_backdrop->addChild(std::shared_ptr<cocos2d::CCNode>(node), 0.f);
    layoutBackdrop();
}

// The test for an empty set matters to both touch handlers: they dereference touches.begin()
// afterwards, which is undefined on an empty set.
bool MainGUI::takesOutsideTouch(const cocos2d::TouchSet& touches) const {
    return isVisible() && isInteractive() && !isHidden() && !touches.empty();
}

bool MainGUI::onTouchBegan(const cocos2d::TouchSet& touches) {
    // Counted before the check, so the counters include touches that are then turned away.
    ++m_inputCounts.began;
    if (!takesOutsideTouch(touches)) return false;
    // The base frame passes the touch on first, and its answer is kept. Windows closed further
    // down do not change what is returned.
    const bool result = GUIFrame::onTouchBegan(touches);
    // The transient windows close on a touch elsewhere, except while a tutorial may point at them.
    if (TutorialManager::getInstance()->isRunning()) return result;
    const cocos2d::CCPoint point = touchPoint(**touches.begin());
    // A touch that begins outside every open popup closes them all, unless it is on the alert.
    if (m_popupManager && m_popupManager->hasOpenPopup() && !m_popupManager->anyOpenPopupContains(point) &&
        !(m_alert && m_alert->isOpen() && m_alert->hitTest(point)))
        Gui::closePopups(Gui::kPopupAll);
    // The item card and the seed window can be used alongside the miner window, so a touch on
    // either, while open, leaves it open. The whole check needs all three windows to exist; if one
    // was never made, the miner window is not closed here.
    if (m_minerWindow && m_itemInfo && m_farmSeedWindow && m_minerWindow->isOpen() &&
        !m_minerWindow->hitTest(point)) {
        const bool onItemCard = m_itemInfo->isOpen() && m_itemInfo->hitTest(point);
        const bool onFarmSeed = m_farmSeedWindow->isOpen() && m_farmSeedWindow->hitTest(point);
        if (!onItemCard && !onFarmSeed) m_minerWindow->close();
    }
    if (m_buffsList && m_buffsList->isOpen() && !m_buffsList->hitTest(point)) m_buffsList->close();
    return result;
}

bool MainGUI::onTouchMoved(const cocos2d::TouchSet& touches) {
    ++m_inputCounts.moved;
    return GUIFrame::onTouchMoved(touches);
}

bool MainGUI::onTouchEnded(const cocos2d::TouchSet& touches) {
    ++m_inputCounts.ended;
    if (!takesOutsideTouch(touches)) return false;
    // Handled before the closing checks, so these see the windows in the state the touch has just
    // left them in.
    const bool result = GUIFrame::onTouchEnded(touches);
    if (TutorialManager::getInstance()->isRunning()) return result;
    const cocos2d::CCPoint point = touchPoint(**touches.begin());
    // Each closes when open and the touch ended outside it.
    const auto closeOutside = [&point](GUIWidget* window) {
        // Null is accepted, so windows that were never made need no test at the call. Only the
        // point of release counts: a press inside a window that is released outside it closes the
        // window.
        if (window && window->isOpen() && !window->hitTest(point)) window->close();
    };
    const auto covers = [&point](GUIWidget* window) {
        return window && window->isOpen() && window->hitTest(point);
    };
    closeOutside(m_lootPopup.get());
    // A teleport dialog that is not dismissible stays open whatever is touched.
    if (m_teleportDialog && m_teleportDialog->isDismissible()) closeOutside(m_teleportDialog.get());
    closeOutside(m_teleportItemBuyDialog.get());
    // Fight results close only while they are the top child. With another window above them, a
    // touch outside is meant for that window and the results stay.
    if (m_fightResults && getTopChild() == m_fightResults) closeOutside(m_fightResults.get());
    closeOutside(m_botPanel.get());
    closeOutside(m_attackPanel.get());
    closeOutside(m_profAlt.get());
    closeOutside(m_detailsFrame.get());
    // The seed window also stays when the release falls on an open item card or alert, since those
    // can stand over it. The net window below makes that exception for the item card only.
    if (!covers(m_itemInfo.get()) && !covers(m_alert.get())) closeOutside(m_farmSeedWindow.get());
    if (!covers(m_itemInfo.get())) closeOutside(m_netWindow.get());
    // The area-links bar folds its menu, keeping the remembered choice.
    if (m_areaLinks && !m_areaLinks->hitTest(point) && !m_areaLinks->isInsidePanel(point))
        m_areaLinks->closePanel(false);
    return result;
}

// Hover and wheel are only counted and handed to the base frame; unlike a touch that begins or
// ends, they close no windows here.
bool MainGUI::onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    ++m_inputCounts.hover;
    return GUIFrame::onMouseMove(touch);
}

bool MainGUI::onMouseWheel(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    ++m_inputCounts.wheel;
    return GUIFrame::onMouseWheel(touch);
}
