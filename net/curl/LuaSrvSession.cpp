#include "net/curl/LuaSrvSession.h"

#include "net/errors/NetworkErrors.h"
#include "net/frame/FrameLimit.h"

#include "core/amf/Amf.h"

namespace Varnok {
namespace Network {

LuaSrvSession::LuaSrvSession(AmfSessionHandler& handler, SessionManager& manager, CurlClient& client, long id,
                             const ConnectionInfo& connection)
    : AmfCurlSession(handler, manager, client, id, connection, {}, true) {}

LuaSrvSession::~LuaSrvSession() {
    detachCallbacks();
}

std::size_t LuaSrvSession::onData(const char* data, std::size_t length) {
    const std::size_t accepted = AmfCurlSession::onData(data, length);
    if (accepted != length) return accepted;
    // Check each frame length as soon as its header is in, so an absurd length fails the
    // transfer before its bytes pile up.
    const std::vector<char>& buffer = receiveBuffer();
    while (m_checkedUpTo + 4 <= buffer.size()) {
        const std::uint32_t frameLength = readFrameLength(buffer.data() + m_checkedUpTo);
        if (!isFrameLengthAllowed(frameLength)) {
            m_frameError = frameTooLongCondition();
            return static_cast<std::size_t>(-1);
        }
        m_checkedUpTo += 4 + static_cast<std::size_t>(frameLength);
    }
    return length;
}

void LuaSrvSession::onTransferEnd(std::error_condition& condition) {
    if (m_frameError) {
        condition = m_frameError;
        return;
    }
    AmfCurlSession::onTransferEnd(condition);
    if (!condition && m_frameError) condition = m_frameError;
}

void LuaSrvSession::processReceiveBuffer_(std::vector<char>& receiveBuffer) {
    std::size_t consumed = 0;
    std::size_t offset = 0;
    const auto self = shared_from_this();
    while (offset + 4 <= receiveBuffer.size()) {
        const std::uint32_t frameLength = readFrameLength(receiveBuffer.data() + offset);
        if (!isFrameLengthAllowed(frameLength)) {
            m_frameError = frameTooLongCondition();
            break;
        }
        const std::size_t whole = 4 + static_cast<std::size_t>(frameLength);
        if (frameLength == 0) {
            consumed += 4;
        } else if (offset + whole <= receiveBuffer.size()) {
            auto value = std::make_shared<core::Amf>();
            const int used = value->decode(receiveBuffer.data() + offset + 4, static_cast<int>(frameLength));
            const std::error_condition condition =
                used > 0 ? std::error_condition() : networkCondition(MessageDecodeFailed);
            notifyHandler([&](SessionHandler&) { amfHandler().onAmf(value, self, condition); });
            consumed += whole;
        }
        offset += whole;
    }
    if (consumed >= receiveBuffer.size())
        receiveBuffer.clear();
    else
        receiveBuffer.erase(receiveBuffer.begin(),
                            receiveBuffer.begin() + static_cast<std::ptrdiff_t>(consumed));
    m_checkedUpTo = m_checkedUpTo > consumed ? m_checkedUpTo - consumed : 0;
}

}  // namespace Network
}  // namespace Varnok
