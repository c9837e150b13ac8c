/*
 * Checks that zlib compression and decompression undo each other, and that failures surface as
 * std::runtime_error with fixed message texts.
 */
#include "core/utils/Compression.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(Compression, RoundTrips) {
    std::string big;
    // The bytes repeat every 251 positions, which gives a large input that spans many byte values.
    for (int i = 0; i < 50000; ++i) big += static_cast<char>((i * 7919) % 251);
    for (const std::string& s : {std::string(), std::string("hello"), std::string(5000, 'a'), big}) {
        const std::string z = Utils::zlibCompress(s, 9);
        ASSERT_GE(z.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(z[0]), 0x78);  // zlib header
        EXPECT_EQ(Utils::zlibDecompress(z), s);
    }
    EXPECT_EQ(Utils::zlibDecompress(Utils::zlibCompress("level 0", 0)), "level 0");
}

TEST(Compression, Errors) {
    try {
        Utils::zlibDecompress("this is not zlib data");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("Exceptoin during zlib decompression: (", 0), 0u) << e.what();
    }
    const std::string z = Utils::zlibCompress(std::string(3000, 'q') + "tail", 9);
    // A zlib stream ends in a 4-byte checksum, so cutting 3 bytes leaves the data whole but the
    // stream unfinished.
    EXPECT_THROW(Utils::zlibDecompress(z.substr(0, z.size() - 3)), std::runtime_error);
    EXPECT_THROW(Utils::zlibDecompress(""), std::runtime_error);
    try {
        Utils::zlibCompress("x", 42);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to init defalte during compression");
    }
}

}  // namespace
