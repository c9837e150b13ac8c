#include "net/frame/AmfSender.h"

#include "core/amf/Amf.h"

namespace Varnok {
namespace Network {

void AmfSender::sendAmf(const core::Amf& value) {
    core::AmfOutputBuffer out;
    value.encode(out);
    std::vector<char> bytes(static_cast<std::size_t>(out.size()));
    if (!bytes.empty()) out.copyTo(bytes.data());
    send(std::move(bytes));
}

}  // namespace Network
}  // namespace Varnok
