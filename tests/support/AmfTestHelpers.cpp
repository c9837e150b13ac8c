/*
 * Builds AMF values and moves them between core::Amf, AMF3 bytes held in a std::string, and the
 * replies and frames that the local test servers send.
 */
#include "tests/support/AmfTestHelpers.h"

namespace qm::test {

core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf value(core::AmfKind::Array);
    for (const auto& member : members) value[member.first] = member.second;
    return value;
}

std::string encodeAmf(const core::Amf& value) {
    const std::vector<std::uint8_t> bytes = value.encodeToVector();
    return std::string(bytes.begin(), bytes.end());
}

core::Amf decodeAmf(const std::string& bytes, bool* ok) {
    core::Amf value;
    const int used = value.decode(bytes.data(), static_cast<int>(bytes.size()));
    // Bytes left over after the first value do not count as a failure.
    if (ok) *ok = used > 0;
    return value;
}

HttpReply amfReply(const core::Amf& value) {
    return HttpReply::bytes(encodeAmf(value), "application/x-amf");
}

std::string amfFrame(const core::Amf& value) {
    return FramedTcpTestServer::frame(encodeAmf(value));
}

}  // namespace qm::test
