#include "modules/main_screen/MainGUI.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/LaunchArguments.h"
#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
#include "engine/platform/Platform.h"
#include "gui/GUINumpad.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUIWindow2.h"
#include "gui/MessageWindows.h"
#include "gui/NotificationFrames.h"
#include "gui/cells/GUICell.h"
#include "gui/tooltips/GUIAltManager.h"
#include "world/World.h"

namespace {

MainGUI::AlertObserver& alertObserver() {
    static MainGUI::AlertObserver observer;
    return observer;
}

MainGUI::AlertCloseObserver& alertCloseObserver() {
    static MainGUI::AlertCloseObserver observer;
    return observer;
}

}  // namespace

void MainGUI::installHooks() {
    CommandSender::setAlertHook([](const std::string& title, const std::string& text) {
        if (auto gui = World::getInstance()->getMainGUI())
            gui->showAlert(title, text, {}, false, true, nullptr);
    });
}

void MainGUI::showAlert(const std::string& title, const std::string& text,
                        const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive, bool closeOnButton,
                        std::function<void()> onClose) {
    // No alert window yet: the alert goes to the observers only.
    if (alertObserver()) alertObserver()(title, text, buttons, exclusive, closeOnButton);
    if (alertCloseObserver()) alertCloseObserver()(std::move(onClose));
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

constexpr int kAlertButtonCode = 323;
constexpr int kActionReconnect = -66;
constexpr int kActionRelogin = -151;

}  // namespace

void MainGUI::setAlertCloseObserver(AlertCloseObserver observer) {
    alertCloseObserver() = std::move(observer);
}

void MainGUI::showLoader(const std::string& text, double countdown, bool withCountdown,
                         std::function<void()> onAbort, bool abortButton) {
    m_loaderRequest = {text, countdown, withCountdown, static_cast<bool>(onAbort), abortButton};
    m_loaderShown = true;
    if (loaderObserver()) loaderObserver()(true, text);
}

void MainGUI::hideLoader() {
    m_loaderShown = false;
    if (loaderObserver()) loaderObserver()(false, std::string());
}

void MainGUI::setLoaderObserver(LoaderObserver observer) {
    loaderObserver() = std::move(observer);
}

void MainGUI::onAction(int code, int tag) {
    if (code != kAlertButtonCode) return;
    if (tag == kActionReconnect) {
        if (auto keeper = World::getInstance()->getConnectionKeeper()) keeper->reconnect();
    } else if (tag == kActionRelogin) {
        if (hasLaunchLogin()) std::exit(0);
        World::getInstance()->restart();
    }
}

int MainGUI::showAlt(cocos2d::CCNode* node, const EventParams& params) {
    if (!m_altManager) return 0;
    bringToFront(m_altManager);
    return m_altManager->showAlt(node, params);
}

void MainGUI::hideAlt(int id) {
    if (m_altManager) m_altManager->hideAlt(id);
}

void MainGUI::refreshHud() {
    if (!m_altManager) {
        m_altManager = GUIAltManager::create();
        m_altManager->setSize(getWidth(), getHeight());
        addChild(m_altManager, 0.f, 0);
    }
}

std::shared_ptr<MainGUI> MainGUI::create() {
    auto gui = std::make_shared<MainGUI>();
    gui->init();
    return gui;
}

void MainGUI::init() {
    const cocos2d::CCSize size = cocos2d::CCDirector::getInstance()->getWinSize();
    setSize(static_cast<int>(size.width), static_cast<int>(size.height));
    setPosition(0, 0, kAlignLeft | kAlignBottom);
}

void MainGUI::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint&) {
    if (code == kAlertButtonCode) onAction(code, eventId);
    if (code == kUiClicked && eventId == GUIWindow2::kCloseButtonId && sender && sender->getParentFrame())
        sender->getParentFrame()->close();
    if (code == kUiClicked && eventId == kShowAltOnClickId && sender && m_altManager) {
        bringToFront(m_altManager);
        m_altManager->showAlt(sender, sender->getAltParams());
    }
    if (code == kUiClicked && eventId == kItemCellEventId)
        if (auto* cell = dynamic_cast<GUIItemCell*>(sender)) cell->activate();
}

void MainGUI::showItemInfo(const EventParams& params) {
    Gui::closePopups(Gui::kPopupAll);
    m_lastItemInfo = params;
}

void MainGUI::showMessage(const Gui::Message::MessageParams& params) {
    if (!m_messageWindow) {
        m_messageWindow = Gui::Message::Window::create();
        addChild(m_messageWindow);
    }
    m_messageWindow->show(params);
    m_messageWindow->setPosition(getWidth() / 2, getHeight(), kAlignCenterX | kAlignTop);
}

void MainGUI::showInfoMessage(const std::string& title, const std::string& text) {
    if (!m_infoWindow) {
        m_infoWindow = Gui::Message::InfoWindow::create();
        addChild(m_infoWindow);
    }
    m_infoWindow->show(title, text);
}

void MainGUI::openEditTextWindow(const Gui::Message::EditTextParams& params) {
    if (!m_editTextWindow) {
        m_editTextWindow = Gui::Message::GUIEditTextWnd::create();
        addChild(m_editTextWindow);
    }
    m_editTextWindow->show(params);
}

void MainGUI::setState(int state) {
    const bool entered = state != m_state;
    m_state = state;
    Model::getInstance()->post(BusEvent::kMainScreenState, EventParams{{"state", state}});
    if (!entered) return;
    if (state == kMainScreenWorldState || state == kStateFight) refreshHud();
    if (state == kMainScreenWorldState) {
        if (m_notifications) m_notifications->showRecent();
    } else if (state == kStateFight) {
        if (m_notifications) m_notifications->hideAll();
        Gui::closePopups(Gui::kPopupAll);
    }
}

// ---- notifications and popups ---------------------------------------------------------------

std::shared_ptr<Gui::Notification::ItemsFrame> MainGUI::getNotifications() {
    if (!m_notifications) {
        m_notifications = std::make_shared<Gui::Notification::ItemsFrame>(5);
        m_notifications->init();
        m_notifications->setLayoutIgnored(true);
        m_notifications->setSize(getWidth(), getHeight());
        m_notifications->setPosition(0, 0, kAlignDefault);
        addChild(m_notifications);
    }
    return m_notifications;
}

void MainGUI::addNotification(const std::shared_ptr<Gui::Notification::Item::Frame>& item) {
    getNotifications()->addItem(item);
}

std::shared_ptr<GUIPopupManager> MainGUI::getPopupManager() {
    if (!m_popupManager) {
        m_popupManager = GUIPopupManager::create();
        addChild(m_popupManager, 0.f, 0);
    }
    return m_popupManager;
}

bool MainGUI::showPopup(const PopupRequest& request) {
    auto manager = getPopupManager();
    if (!manager->togglePopup(request)) return false;
    bringToFront(manager);
    return true;
}

void MainGUI::showNumpad(const std::string& requestName, const std::string& title,
                         const std::string& iconPath, int value, int maximum, const cocos2d::CCPoint& point) {
    if (!m_numpad) {
        m_numpad = GUINumpad::create();
        addChild(m_numpad);
    }
    m_numpad->setup(title, iconPath, value, maximum, requestName);
    m_numpad->open();
    const int margin = static_cast<int>(scaleToScreen(4.f));
    const int offset = static_cast<int>(scaleToScreen(40.f));
    const int w = m_numpad->getWidth(), h = m_numpad->getHeight();
    int x = static_cast<int>(point.x);
    x = std::max(x, margin + w / 2);
    x = std::min(x, getWidth() - margin - (w - w / 2));
    const int py = static_cast<int>(point.y);
    if (py >= getHeight() / 2) {
        const int y = std::max(py - offset, margin + h);
        m_numpad->setPosition(x, y, kAlignCenterX | kAlignTop);
    } else {
        const int y = std::min(py + offset, getHeight() - margin - h);
        m_numpad->setPosition(x, y, kAlignCenterX | kAlignBottom);
    }
}

void MainGUI::showLoginBackground(bool picture, int mode) {
    m_loginBackgroundPicture = picture;
    m_loginBackgroundMode = mode;
}

bool MainGUI::onTouchBegan(const cocos2d::TouchSet& touches) {
    ++m_inputCounts.began;
    // A touch that begins outside every open popup closes them all.
    if (m_popupManager && !touches.empty() && m_popupManager->hasOpenPopup() &&
        !m_popupManager->anyOpenPopupContains(touchPoint(**touches.begin())))
        Gui::closePopups(Gui::kPopupAll);
    return GUIFrame::onTouchBegan(touches);
}

bool MainGUI::onTouchMoved(const cocos2d::TouchSet& touches) {
    ++m_inputCounts.moved;
    return GUIFrame::onTouchMoved(touches);
}

bool MainGUI::onTouchEnded(const cocos2d::TouchSet& touches) {
    ++m_inputCounts.ended;
    return GUIFrame::onTouchEnded(touches);
}

bool MainGUI::onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    ++m_inputCounts.hover;
    return GUIFrame::onMouseMove(touch);
}

bool MainGUI::onMouseWheel(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    ++m_inputCounts.wheel;
    return GUIFrame::onMouseWheel(touch);
}
