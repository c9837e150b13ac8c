/*
 * Watches the account and game connections through bus events and leads the player back after a
 * loss. m_state drives it: a loss or refusal opens the restore dialog, reconnect repeats the
 * account enter, and an accepted enter opens the game connection again. m_httpFallbackTried allows
 * one automatic retry over HTTP on the way, and the stored config version tells whether the game
 * data changed meanwhile. start has to run first, because before it network failures are ignored
 * and reconnect does nothing.
 */
#include "game/sender/ConnectionKeeper.h"

#include <list>
#include <memory>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlert.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "net/download/ResourcePath.h"
#include "net/errors/NetworkErrors.h"
#include "protocol/account/LoginRecords.h"
#include "protocol/events/Replies.h"
#include "world/World.h"

namespace {

constexpr int kAlertButtonCode = 323;
constexpr int kResetNewLoginOldData = 1;
constexpr int kResetNewLoginNewData = 2;

// Gives null both for a missing key and for a value of another type, so one check at the caller
// covers both. T must be exactly the stored type: a text posted as const char* is not found as
// std::string.
template <class T>
const T* param(const EventParams& params, const char* key) {
    const auto it = params.find(key);
    return it == params.end() ? nullptr : boost::any_cast<T>(&it->second);
}

bool bagBool(const PropertyBag& bag, PropertyBag::Field field) {
    const auto it = bag.find(field);
    if (it == bag.end()) return false;
    const bool* value = core::fieldCast<bool>(&it->second);
    return value && *value;
}

std::string bagString(const PropertyBag& bag, PropertyBag::Field field) {
    const auto it = bag.find(field);
    if (it == bag.end()) return std::string();
    const std::string* value = core::fieldCast<std::string>(&it->second);
    return value ? *value : std::string();
}

// The detail is appended as it is, so it has to bring its own leading line break, as describeError
// does.
std::string lostConnectionText(const std::string& detail) {
    return localize("Потеряно соединение с сервером. Нажмите восстановить.") + detail;
}

// Without a main GUI the alert is dropped and onClose is not called, so nothing that must happen
// may depend on it.
void showAlert(const std::string& title, const std::string& text,
               const std::list<GUIAlertButtonWithTag>& buttons, std::function<void()> onClose) {
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(title, text, buttons, true, true, std::move(onClose));
}

}  // namespace

ConnectionKeeper::ConnectionKeeper() {
    Model* bus = Model::getInstance();
    bus->addListener(BusEvent::kAccountEnter, this);
    bus->addListener(BusEvent::kSignedInElsewhere, this);
    bus->addListener(BusEvent::kEnterReply, this);
    bus->addListener(BusEvent::kNetworkFailure, this);
}

ConnectionKeeper::~ConnectionKeeper() {
    removeFromAllDispatchers();
    m_oldConfigVersionOptional.reset();
}

void ConnectionKeeper::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    (void)sender;
    if (eventId == BusEvent::kNetworkFailure) {
        const auto* condition = param<std::error_condition>(params, "error_condition");
        if (!condition) return;
        const auto* source = param<std::string>(params, "source");
        // Failures of downloads, of the network loop and of unrelated account requests leave
        // a healthy connection alone: only the game connection and the re-entry's own enter
        // request count.
        const bool gameConnection = source && *source == Varnok::Network::kFailureSourceGameConnection;
        // The state is part of the test, so a late failure of an enter request that is no longer
        // awaited does not disturb a restored connection.
        const bool reentry =
            source && *source == Varnok::Network::kFailureSourceReenter && m_state == kReentering;
        if (!gameConnection && !reentry) {
            Varnok::Log::Logger::getInstance()->write(Varnok::Log::Category::kErrors, "ConnectionKeeper",
                                                      "network failure not of the game connection: " +
                                                          (source ? *source : std::string("(no source)")) +
                                                          ", " + condition->category().name() + ", " +
                                                          std::to_string(condition->value()));
            return;
        }
        onNetworkError(*condition);
    } else if (eventId == BusEvent::kSignedInElsewhere) {
        // Acts only on a live connection, so a repeated event does not stack a second dialog. The
        // new state also makes onNetworkError ignore failures that follow from the same loss.
        if (m_state != kConnected) return;
        m_state = kConnectionLost;
        showRestoreDialog(lostConnectionText("\n" + localize("Описание ошибки") + ": " +
                                             localize("Вход персонажем с другого компьютера")));
    } else if (eventId == BusEvent::kEnterReply) {
        onEnterReply(params);
    } else if (eventId == BusEvent::kAccountEnter) {
        onAccountEnter(params);
    }
}

void ConnectionKeeper::start() {
    if (m_state == kNotStarted) setConnected();
}

void ConnectionKeeper::setConnected() {
    m_httpFallbackTried = false;
    // Announced only when coming out of a re-entry. An accepted account enter already moves the
    // state to connected, so the game's own enter reply after it does not announce it twice.
    if (m_state == kReentering) Model::getInstance()->post(BusEvent::kConnectionBack, EventParams());
    m_state = kConnected;
}

std::string ConnectionKeeper::describeError(const std::error_condition& condition) {
    return "\n" + localize("Описание ошибки") + ": " + condition.message() + "\n" + localize("Код ошибки") +
           ": (" + condition.category().name() + ", " + std::to_string(condition.value()) + ")";
}

void ConnectionKeeper::showConnectionLost(const std::error_condition& condition) {
    m_state = kConnectionLost;
    showRestoreDialog(lostConnectionText(describeError(condition)));
}

void ConnectionKeeper::onNetworkError(const std::error_condition& condition) {
    Varnok::Log::Logger::getInstance()->write(
        Varnok::Log::Category::kErrors, "ConnectionKeeper::onNetworkError",
        std::string(condition.category().name()) + ", " + std::to_string(condition.value()) + ": " +
            condition.message());
    if (m_state != kConnected && m_state != kReentering) return;
    // Decides between the dialog and one silent HTTP retry. A failure while connected goes to the
    // dialog, as does a failed re-entry that was already using HTTP. A re-entry that failed over
    // TCP falls through, sets m_httpFallbackTried and tries again over HTTP. If that fails too,
    // the flag lets it pass this test and reach the last branch, which allows TCP again and shows
    // the dialog.
    if (LocalSettings::isTcpDisabled() ||
        (LocalSettings::isTcpTemporarilyDisabled() && !m_httpFallbackTried) || m_state != kReentering) {
        m_httpFallbackTried = false;
        showConnectionLost(condition);
        return;
    }
    // A re-entry failed while TCP was allowed, or the HTTP retry failed as well.
    if (!m_httpFallbackTried) {
        m_httpFallbackTried = true;
        LocalSettings::setTcpTemporaryDisabledTime(true);
        // The failed connection's state is dropped before the next enter request goes out.
        CommandSender::getInstance()->reset(kResetNewLoginOldData);
        reconnect();
    } else {
        m_httpFallbackTried = false;
        LocalSettings::setTcpTemporaryDisabledTime(false);
        showConnectionLost(condition);
    }
}

void ConnectionKeeper::onEnterReply(const EventParams& params) {
    const auto* reply = param<std::shared_ptr<EnterReply>>(params, "event");
    if (!reply || !*reply) return;
    const PropertyBag& fields = (*reply)->m_fields;
    // Either field is enough. A field that is missing or not a bool counts as false, so such a
    // reply ends in the restore dialog.
    if (bagBool(fields, 0) || bagBool(fields, 3)) {
        setConnected();
        return;
    }
    showRestoreDialog(localize("Не удалось авторизоваться"));
}

void ConnectionKeeper::onAccountEnter(const EventParams& params) {
    using Varnok::Login::Event::ActionEnter;
    const auto* record = param<std::shared_ptr<ActionEnter>>(params, "event");
    if (!record || !*record) return;
    const PropertyBag& fields = (*record)->m_fields;
    // A lost connection counts as well as a running re-entry. In other states a refused enter is
    // left without a dialog here, and an accepted one only records its config version.
    const bool reentering = m_state == kConnectionLost || m_state == kReentering;
    if (!bagBool(fields, ActionEnter::kStatus)) {
        if (reentering) showRestoreDialog(localize("Не удалось авторизоваться"));
        return;
    }
    const std::string newConfigVersion = ResourcePath(bagString(fields, ActionEnter::kConfig)).path;
    if (reentering) {
        // The first enter has nothing to compare with and just stores its version, say A. A
        // re-entry that brings A connects. One that brings B shows the dialog and returns before
        // the assignment below, so A stays stored and a further attempt with B is caught again.
        if (m_oldConfigVersionOptional && *m_oldConfigVersionOptional != newConfigVersion) {
            showGameDataChangedDialog();
            Varnok::Log::Logger::getInstance()->write(
                Varnok::Log::Category::kGeneral, "ConnectionKeeper RELOGIN",
                *m_oldConfigVersionOptional + " <- m_oldConfigVersionOptional\n" + newConfigVersion +
                    " <- newConfigVersion");
            hideLoader();
            return;
        }
        // The state changes before the game connection is opened, so if that connection fails,
        // onNetworkError treats it as a loss while connected and shows the dialog instead of
        // starting the HTTP retry.
        setConnected();
        hideLoader();
        CommandSender::getInstance()->connectGameServer();
    }
    m_oldConfigVersionOptional = newConfigVersion;
}

void ConnectionKeeper::reconnect() {
    if (m_state == kNotStarted) return;
    CommandSender::getInstance()->reenter();
    // From here on failures of the enter request count. The loader shown below is taken down by
    // onAccountEnter or showRestoreDialog.
    m_state = kReentering;
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showLoader(localize("Авторизация"), 0.0, false, nullptr, false);
}

void ConnectionKeeper::hideLoader() {
    if (auto gui = World::getInstance()->getMainGUI()) gui->hideLoader();
}

void ConnectionKeeper::showRestoreDialog(const std::string& text) {
    // The re-entry's loader never stays over the dialog (refusals and failed re-entries too).
    hideLoader();
    World::getInstance()->endTextInput();
    CommandSender::getInstance()->reset(kResetNewLoginOldData);
    std::list<GUIAlertButtonWithTag> buttons;
    // The button has no callback and is told apart by its tag. Closing the alert leads to the
    // confirmation, which gets the same text so that it can bring this dialog back.
    buttons.emplace_back(nullptr, localize("Восстановить"), "Green", GUIAlert::kReconnectTag, 0);
    // The keeper may be replaced before the player closes the alert: the callback finds the
    // current one.
    showAlert(localize("Информация"), text, buttons, [text]() {
        if (auto keeper = World::getInstance()->getConnectionKeeper()) keeper->confirmReturnToLogin(text);
    });
}

void ConnectionKeeper::confirmReturnToLogin(const std::string& text) {
    std::list<GUIAlertButtonWithTag> buttons;
    // Posted to the main thread queue instead of being called directly, so the restart does not
    // run inside the alert's own button callback.
    buttons.emplace_back(
        []() { MainThreadQueue::getInstance()->post([]() { World::getInstance()->restart(); }); },
        localize("Применить"), "Red", 0, 0);
    buttons.emplace_back(
        [text]() {
            // The keeper is looked up when the posted task runs, not when the button is pressed,
            // since it may have been replaced by then. Cancelling thus returns to the restore
            // dialog with its original text.
            MainThreadQueue::getInstance()->post([text]() {
                if (auto keeper = World::getInstance()->getConnectionKeeper())
                    keeper->showRestoreDialog(text);
            });
        },
        localize("Отменить"), "Green", 0, 0);
    showAlert(localize("Внимание"), localize("Вы уверены, что хотите перейти к экрану входа в игру?"),
              buttons, nullptr);
}

void ConnectionKeeper::showGameDataChangedDialog() {
    std::list<GUIAlertButtonWithTag> buttons;
    buttons.emplace_back(
        []() {
            // Uses the reason that loads the data again, unlike the other resets here, because the
            // loaded data no longer matches the server's config version.
            CommandSender::getInstance()->reset(kResetNewLoginNewData);
            if (auto gui = World::getInstance()->getMainGUI())
                gui->onAction(kAlertButtonCode, MainGUI::kGameExitTag);
        },
        localize("Заново войти в игру"), "Green", 0, 0);
    // Has no callback of its own, so nothing is reset or reconnected by it here.
    buttons.emplace_back(nullptr, localize("Отмена"), "Red", 0, 0);
    showAlert(localize("Информация"),
              localize("Обновились данные игры. Необходимо заново войти.\n<font color=#0xB10000>При отмене "
                       "стабильность игры не гарантируется.</font>"),
              buttons, []() { World::getInstance()->restart(); });
}
