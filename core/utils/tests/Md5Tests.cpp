/*
 * Checks MD5 digests made two ways, by feeding pieces to an MD5 object and by the single call
 * md5Hex, against known values and against each other. digestOf drives the object in the order it
 * needs: any number of updates, one finalize, then hex_digest. The remaining tests cover calls
 * made out of that order and input that is not ASCII.
 */
#include "core/utils/MD5.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string digestOf(const std::vector<std::string>& pieces) {
    MD5 md5;
    for (const std::string& p : pieces)
        md5.update(reinterpret_cast<const unsigned char*>(p.data()), static_cast<unsigned int>(p.size()));
    md5.finalize();
    // The caller owns the array that hex_digest returns. The result is null before finalize, so it
    // is tested before a std::string is built from it.
    std::unique_ptr<char[]> hex(md5.hex_digest());
    return hex ? std::string(hex.get()) : std::string("(null)");
}

TEST(Md5, Rfc1321SuiteThroughTheDigestObject) {
    const std::pair<std::string, std::string> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : suite) {
        EXPECT_EQ(digestOf({c.first}), c.second) << c.first;
        // md5Hex gives "" for an empty text instead of the digest of no bytes, so that row is
        // checked through the object alone.
        if (!c.first.empty()) {
            EXPECT_EQ(md5Hex(c.first), c.second) << c.first;
        }
    }
}

TEST(Md5, EmptyTextKeyIsEmpty) {
    EXPECT_EQ(md5Hex(""), "");
}

TEST(Md5, SplitUpdatesAcrossBlockBoundariesMatchOneCall) {
    // Padding needs one marker byte and an 8-byte length: 55 + 1 + 8 fills one 64-byte block
    // exactly, while 56 spills into a second.
    for (size_t len : {55u, 56u, 63u, 64u, 65u, 127u, 128u, 200u}) {
        std::string data(len, '\0');
        for (size_t i = 0; i < len; ++i) data[i] = static_cast<char>('a' + i % 26);
        const std::string whole = digestOf({data});
        EXPECT_EQ(md5Hex(data), whole);
        for (size_t cut1 : {size_t(1), size_t(7), len / 2, len - 1}) {
            // The first round has cut2 equal to cut1, which makes the middle piece empty; length
            // 55 cut at 7 gives pieces of 7, 0 and 48 bytes.
            for (size_t cut2 = cut1; cut2 <= len; cut2 += 13) {
                EXPECT_EQ(digestOf({data.substr(0, cut1), data.substr(cut1, cut2 - cut1), data.substr(cut2)}),
                          whole)
                    << len << " " << cut1 << " " << cut2;
            }
        }
    }
}

TEST(Md5, MisuseIsReportedAndChangesNothing) {
    MD5 md5;
    testing::internal::CaptureStderr();
    EXPECT_EQ(md5.hex_digest(), nullptr);
    const unsigned char abc[] = {'a', 'b', 'c'};
    md5.update(abc, 3);
    md5.finalize();
    md5.finalize();
    md5.update(abc, 3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n"
              "MD5::finalize:  Already finalized this digest!\n"
              "MD5::update:  Can't update a finalized digest!\n");
    // The digest is still that of "abc": neither the second finalize nor the late update altered
    // it.
    std::unique_ptr<char[]> hex(md5.hex_digest());
    EXPECT_STREQ(hex.get(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5, CyrillicTextKey) {
    // UTF-8 bytes of "привет"
    EXPECT_EQ(md5Hex("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"), "608333adc72f545078ede3aad71bfe74");
}

}  // namespace
