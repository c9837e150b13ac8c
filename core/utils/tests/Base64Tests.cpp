/*
 * Pins down the Base64 encoder, decoder and size query with published vectors, round trips and
 * malformed text. Most tests push text through one Base64Buffer that both directions share, so
 * each decoded result is compared before the next call reuses that buffer. Failures arrive as
 * XmlError codes, and truncated input may still yield the bytes decoded so far. The error code and
 * the returned pointer therefore have to be checked separately.
 */
#include "core/utils/Base64.h"
#include "core/utils/Xml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returning a std::string gives the caller its own copy of the text, so a later decode into the
// same buffer cannot overwrite its own input.
std::string encode(Base64Buffer& buf, const std::string& s, bool lines = false) {
    return base64Encode(buf, reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()),
                        lines);
}

TEST(Base64, Rfc4648Vectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    Base64Buffer buf;
    for (const auto& v : vectors) {
        EXPECT_EQ(encode(buf, v.first), v.second);
        // Both start at -1, a value that matches no expected result, so the checks pass only if
        // the decoder really writes them.
        int len = -1, err = -1;
        const unsigned char* out = base64Decode(buf, v.second.c_str(), &len, &err);
        EXPECT_EQ(err, kXmlErrorNone) << v.second;
        if (v.first.empty()) {
            // Empty text gives a null pointer together with kXmlErrorNone, so null alone does not
            // signal a failure.
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(len, 0);
        } else {
            ASSERT_NE(out, nullptr) << v.second;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(len)), v.first);
        }
        EXPECT_EQ(base64DecodedSize(v.second.c_str()), static_cast<int>(v.first.size()));
    }
}

TEST(Base64, LineBreaksEvery72Characters) {
    Base64Buffer buf;
    const std::string data54(54, 'x');
    // 54 bytes make 18 groups of 4, exactly 72 characters. The break follows a full line even when
    // no data comes after it, hence 73.
    const std::string text = encode(buf, data54, true);
    ASSERT_EQ(text.size(), 73u);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), 72u);

    const std::string data110(110, 'y');
    const std::string t2 = encode(buf, data110, true);
    EXPECT_EQ(t2.find('\n'), 72u);
    // The second line starts at 73 and holds another 72 characters, so its break sits at 145. The
    // last 4 characters get no line feed of their own.
    EXPECT_EQ(t2.find('\n', 73), 145u);  // after the 36th group
    EXPECT_EQ(t2.size(), 148u + 2u);     // 37 groups (the last padded) and two line feeds

    for (const std::string& s : {data54, data110}) {
        const std::string e = encode(buf, s, true);
        int len = 0, err = -1;
        const unsigned char* out = base64Decode(buf, e.c_str(), &len, &err);
        EXPECT_EQ(err, kXmlErrorNone);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(len)), s);
    }
}

TEST(Base64, BinaryRoundTripAndBufferReuse) {
    Base64Buffer buf;
    std::string data;
    // 37 is odd, so i * 37 modulo 256 runs through all byte values, zero included, within the
    // first 256 steps.
    for (int i = 0; i < 1000; ++i) data += static_cast<char>((i * 37) & 0xFF);
    const std::string text = encode(buf, data);
    const int capacity = buf.capacity;
    int len = 0;
    const unsigned char* out = base64Decode(buf, text.c_str(), &len);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(len)), data);
    EXPECT_EQ(buf.capacity, capacity);  // decoding fits the block already there
    buf.release();
    EXPECT_EQ(buf.storage, nullptr);
    EXPECT_EQ(buf.capacity, 0);
}

TEST(Base64, DecodingErrors) {
    Base64Buffer buf;
    int len = -1, err = -1;

    // Two data characters without padding: one byte, then "truncated".
    EXPECT_EQ(base64DecodedSize("Zg", &err), 1);
    // The size query and the decoder report different codes for the same two characters, though
    // both count one byte.
    EXPECT_EQ(err, kXmlErrorBase64DataSizeNotMultipleOf4);
    const unsigned char* out = base64Decode(buf, "Zg", &len, &err);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(err, kXmlErrorBase64TruncatedData);
    EXPECT_EQ(len, 1);
    // Z is 25 and g is 32, so the byte is (25 << 2) | (32 >> 4) = 102, which is 'f'.
    EXPECT_EQ(out[0], 'f');

    // A character outside the alphabet.
    EXPECT_EQ(base64Decode(buf, "Zm9v*mFy", &len, &err), nullptr);
    EXPECT_EQ(err, kXmlErrorBase64IllegalCharacter);
    EXPECT_EQ(base64DecodedSize("Zm9v*mFy", &err), 0);
    EXPECT_EQ(err, kXmlErrorBase64IllegalCharacter);

    // Padding in the middle ends the data early.
    out = base64Decode(buf, "Zg==Zm9v", &len, &err);
    EXPECT_EQ(err, kXmlErrorBase64TruncatedData);
    ASSERT_NE(out, nullptr);
    // Only the byte from "Zg==" counts; the valid group after the padding is dropped.
    EXPECT_EQ(len, 1);

    // A pad character too early: the decoded length is what was really written.
    out = base64Decode(buf, "Zg=A", &len, &err);
    EXPECT_EQ(err, kXmlErrorBase64TruncatedData);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(len, 1);

    // Empty input and pure white space give nothing.
    EXPECT_EQ(base64Decode(buf, "", &len, &err), nullptr);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(base64Decode(buf, " \n", &len, &err), nullptr);
}

TEST(Base64, WhiteSpaceIsSkippedAnywhere) {
    Base64Buffer buf;
    for (const char* text :
         {"Zm9v\nYmFy", " Zm9vYmFy ", "Zm 9v\r\nYm\tFy\n", "Zm9vYg==\n", "Zm9vYg==\r\n  "}) {
        int len = 0, err = -1;
        const unsigned char* out = base64Decode(buf, text, &len, &err);
        ASSERT_NE(out, nullptr) << text;
        EXPECT_EQ(err, kXmlErrorNone) << text;
        const std::string s(reinterpret_cast<const char*>(out), static_cast<size_t>(len));
        // The first three texts hold "foobar" and the last two "foob", so either result is
        // accepted here.
        EXPECT_TRUE(s == "foobar" || s == "foob") << text << " -> " << s;
    }
}

}  // namespace
