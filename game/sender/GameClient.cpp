#include "game/sender/GameClient.h"

#include "core/thread/MainThreadQueue.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
#include "net/manager/NetworkManager.h"
#include "net/manager/NetworkTimer.h"
#include "world/World.h"

#include <boost/optional.hpp>
#include <boost/system/error_code.hpp>

namespace Varnok {
namespace Network {

namespace {

constexpr std::uint8_t kPingTimeoutField = 76;

int readPingTimeout() {
    try {
        const auto& value =
            World::getInstance()->getSettings().m_fields.get<boost::optional<int>>(kPingTimeoutField);
        // A period below 1 ms would ping without pause: such a value counts as absent.
        if (value && *value > 0) return *value;
    } catch (const boost::bad_any_cast&) {}
    return GameClient::kDefaultPingTimeout;
}

}  // namespace

GameClient::GameClient()
    : m_pingTimer(NetworkManager::getInstance()->createTimer()),
      m_pingTimeout(readPingTimeout()),
      m_deviceType(Platform::getDeviceType()) {}

GameClient::~GameClient() {
    // Every wait holds the client, so none is pending here: only the flag is left to clear.
    m_pingTimerArmed.store(false);
}

void GameClient::disconnect() {
    stopPingTimer();
}

void GameClient::startPingTimer() {
    m_pingTimerArmed.exchange(true);
    auto self = shared_from_this();
    // The timer is only touched on the network thread; start and stop keep their order there.
    NetworkManager::getInstance()->post([self]() {
        if (self->m_pingTimerArmed.load()) self->waitForPing();
    });
}

void GameClient::stopPingTimer() {
    if (!m_pingTimerArmed.exchange(false)) return;
    auto self = weak_from_this().lock();
    if (!self) return;
    NetworkManager::getInstance()->post([self]() {
        boost::system::error_code ignored;
        self->m_pingTimer->cancel(ignored);
    });
}

void GameClient::waitForPing() {
    m_pingTimer->expires_from_now(boost::posix_time::milliseconds(m_pingTimeout));
    auto self = shared_from_this();
    m_pingTimer->async_wait(
        [self](const boost::system::error_code& error) { self->onPingTimer(bool(error)); });
}

void GameClient::onPingTimer(bool cancelled) {
    if (cancelled || !m_pingTimerArmed.load()) return;
    if (!m_pingOutstanding) {
        core::Amf ping;
        ping["xxx"] = m_deviceType;
        ping["cmd"] = "ping";
        send(ping);
        m_pingOutstanding = true;
        waitForPing();
        return;
    }
    // A whole period without an answer to the ping: the keep-alive of this client ends here.
    onPingTimeout();
}

void GameClient::onAmfReceived(const std::shared_ptr<core::Amf>& message,
                               const std::error_condition& condition) {
    // Any traffic restarts the count; an idle timer (not started, stopped, timed out) stays idle.
    const std::size_t cancelled =
        m_pingTimer->expires_from_now(boost::posix_time::milliseconds(m_pingTimeout));
    if (cancelled > 0) {
        auto self = shared_from_this();
        m_pingTimer->async_wait(
            [self](const boost::system::error_code& error) { self->onPingTimer(bool(error)); });
        m_pingOutstanding = false;
    }
    if (condition) return;
    MainThreadQueue::getInstance()->runOnMainThread([message]() { deliverResponse(message); });
}

void GameClient::deliverResponse(const std::shared_ptr<core::Amf>& message) {
    if (message) CommandSender::getInstance()->onResponse(*message);
}

void GameClient::reportFailure(const std::error_condition& condition) {
    MainThreadQueue::getInstance()->runOnMainThread([condition]() {
        if (auto keeper = World::getInstance()->getConnectionKeeper()) keeper->onNetworkError(condition);
    });
}

}  // namespace Network
}  // namespace Varnok
