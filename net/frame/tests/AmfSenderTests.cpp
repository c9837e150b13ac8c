/*
 * Checks sendAmf() through a subclass whose send() stores each message instead of transmitting it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "net/frame/AmfSender.h"

namespace {

class RecordingSender : public Varnok::Network::AmfSender {
public:
    void send(std::vector<char> message) override { sent.push_back(std::move(message)); }
    std::vector<std::vector<char>> sent;
};

TEST(AmfSender, SendsTheEncodedBytesAndNothingForAValueThatCannotBeEncoded) {
    RecordingSender sender;
    EXPECT_TRUE(sender.sendAmf(core::Amf(std::string("hi"))));
    ASSERT_EQ(sender.sent.size(), 1u);
    // 0x06 marks an AMF3 string; 0x05 is the length 2 shifted left once with the inline flag in
    // the low bit, 2 * 2 + 1.
    EXPECT_EQ(sender.sent[0], (std::vector<char>{0x06, 0x05, 'h', 'i'}));

    // A string of 2^28 bytes does not fit AMF3's 29-bit length header.
    EXPECT_FALSE(sender.sendAmf(core::Amf(std::string(std::size_t(1) << 28, 'x'))));
    // Still 1, so the failed encoding never reached send().
    EXPECT_EQ(sender.sent.size(), 1u);
}

}  // namespace
