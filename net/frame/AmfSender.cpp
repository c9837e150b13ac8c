#include "net/frame/AmfSender.h"

#include "core/amf/Amf.h"
#include "core/log/Logger.h"

namespace Varnok {
namespace Network {

bool AmfSender::sendAmf(const core::Amf& value) {
    core::AmfOutputBuffer out;
    if (value.encode(out) < 0) {
        // Never an empty or cut frame: the peer would read it as a message.
        Varnok::Log::Logger::getInstance()->write(1, "AmfSender",
                                                  "message not sent: it cannot be encoded as AMF3");
        return false;
    }
    std::vector<char> bytes(static_cast<std::size_t>(out.size()));
    if (!bytes.empty()) out.copyTo(bytes.data());
    send(std::move(bytes));
    return true;
}

}  // namespace Network
}  // namespace Varnok
