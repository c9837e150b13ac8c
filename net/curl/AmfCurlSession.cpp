/*
 * Collects the body of an HTTP reply piece by piece and decodes it as a single AMF value once the
 * transfer has ended without an error. onData fills the receive buffer, onTransferEnd decides
 * whether there is something to decode, and processReceiveBuffer_ calls the handler and empties
 * the buffer. The atomic stop flag makes onData refuse further bytes; it does not itself end a
 * transfer.
 */
#include "net/curl/AmfCurlSession.h"

#include "net/errors/NetworkErrors.h"

#include "core/amf/Amf.h"
#include "core/log/Logger.h"
#include "core/log/SecretMask.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Varnok {
namespace Network {

AmfCurlSession::AmfCurlSession(AmfSessionHandler& handler, SessionManager& manager, CurlClient& client,
                               long id, const ConnectionInfo& connection,
                               const std::vector<std::string>& cookies, bool octetStream)
    : CurlSession(manager, handler, client, static_cast<int>(id), connection, cookies, octetStream, false),
      m_handler(handler) {}

AmfCurlSession::~AmfCurlSession() {
    // Detaching here, before the members are destroyed, keeps callbacks from reaching a buffer
    // that no longer exists.
    detachCallbacks();
}

void AmfCurlSession::send(std::vector<char> message) {
    enqueue(std::move(message));
}

bool AmfCurlSession::stop() {
    // Returns the previous state: false for the first call, true for later ones.
    return m_stopped.exchange(true);
}

std::size_t AmfCurlSession::onData(const char* data, std::size_t length) {
    // This value cannot match the length passed in, which is how a libcurl write callback reports
    // failure.
    if (m_stopped.load()) return static_cast<std::size_t>(-1);
    m_receiveBuffer.insert(m_receiveBuffer.end(), data, data + length);
    return length;
}

std::size_t AmfCurlSession::onExtraData(const char*, std::size_t) {
    return 0;
}

int AmfCurlSession::onProgress(double, double, double, double) {
    return 0;
}

void AmfCurlSession::onTransferEnd(std::error_condition& condition) {
    if (!condition && !m_receiveBuffer.empty()) processReceiveBuffer_(m_receiveBuffer);
}

void AmfCurlSession::processReceiveBuffer_(std::vector<char>& receiveBuffer) {
    // Both the value and the session are held by shared pointers, so the handler may keep either
    // one after the call returns.
    auto value = std::make_shared<core::Amf>();
    const auto self = shared_from_this();
    if (!receiveBuffer.empty() &&
        value->decode(receiveBuffer.data(), static_cast<int>(receiveBuffer.size())) > 0) {
        for (const char* name : {"account", "user"}) {
            // For "account" the key is "setCookie[account]", and its value is stored under plain
            // "account". This happens before the handler runs, so the handler already sees the
            // updated cookies.
            char key[64];
            std::snprintf(key, sizeof key, "setCookie[%s]", name);
            if (value->hasKey(key)) getCookies()[name] = (*value)[key].toString();
        }
        notifyHandler([&](SessionHandler&) { m_handler.onAmf(value, self, std::error_condition()); });
    } else {
        // A reply that did not decode may carry anything, credentials included: only its length
        // and a short prefix, form-like secrets masked, reach the log.
        const std::size_t shown = std::min<std::size_t>(receiveBuffer.size(), 64);
        std::string text = "length " + std::to_string(receiveBuffer.size()) +
                           ", starts with: " + Log::maskFormText(std::string(receiveBuffer.data(), shown));
        Log::Logger::getInstance()->log([&text](Log::Record& record) {
            record.setCategory(1);
            record.setSource("AmfCurlSession::processReceiveBuffer_ ERROR:");
            record.setMessage(std::move(text));
        });
        // The handler receives an empty value rather than a null pointer, with the error carried
        // by the condition.
        const auto empty = std::make_shared<core::Amf>();
        notifyHandler(
            [&](SessionHandler&) { m_handler.onAmf(empty, self, networkCondition(MessageDecodeFailed)); });
    }
    receiveBuffer.clear();
}

}  // namespace Network
}  // namespace Varnok
