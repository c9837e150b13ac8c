#include "modules/main_screen/MainGUI.h"

#include <cstdlib>
#include <utility>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/LaunchArguments.h"
#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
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
    (void)countdown;
    (void)withCountdown;
    (void)onAbort;
    (void)abortButton;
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

int MainGUI::showAlt(cocos2d::CCNode*, const EventParams&) {
    return 0;
}

void MainGUI::hideAlt(int) {}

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

void MainGUI::onWidgetEvent(GUIWidget*, int eventId, int code, const UiEventPoint&) {
    if (code == kAlertButtonCode) onAction(code, eventId);
}

void MainGUI::setState(int state) {
    m_state = state;
    Model::getInstance()->post(BusEvent::kMainScreenState, EventParams{{"state", state}});
}
