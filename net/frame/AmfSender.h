#pragma once
// Sending one encoded AMF3 message, whatever the transport (HTTP request session, framed TCP
// session), so that game clients send without knowing it.

#include <vector>

namespace core {
class Amf;
}

namespace Varnok {
namespace Network {

class AmfSender {
public:
    virtual ~AmfSender() = default;
    /// Queues one encoded message (taken over).
    virtual void send(std::vector<char> message) = 0;
    /// Encodes the value as AMF3 and send()s the bytes. A value that cannot be encoded (a length
    /// past AMF3's 29 bits) is logged and not sent: returns false.
    bool sendAmf(const core::Amf& value);
};

}  // namespace Network
}  // namespace Varnok
