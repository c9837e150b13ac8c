#pragma once
// The long-lived HTTP stream session of the HTTP game client: every reply body is a run of
// game-protocol frames (4-byte big-endian length + AMF3). Each whole frame is delivered as one
// message; an incomplete frame waits for the next reply. A length beyond kMaxFrameLength
// closes the session with an error instead of buffering it.

#include "net/curl/AmfCurlSession.h"

#include <cstddef>

namespace Varnok {
namespace Network {

class LuaSrvSession : public AmfCurlSession {
public:
    LuaSrvSession(AmfSessionHandler& handler, SessionManager& manager, CurlClient& client, long id,
                  const ConnectionInfo& connection);
    ~LuaSrvSession() override;

    std::size_t onData(const char* data, std::size_t length) override;
    void onTransferEnd(std::error_condition& condition) override;
    void processReceiveBuffer_(std::vector<char>& receiveBuffer) override;

private:
    // Offset of the first frame header not yet checked against the length cap.
    std::size_t m_checkedUpTo = 0;
    std::error_condition m_frameError;
};

}  // namespace Network
}  // namespace Varnok
