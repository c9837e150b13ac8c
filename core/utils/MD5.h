#pragma once
// MD5 message digest (RFC 1321) and the text key built on it.

#include <cstdint>
#include <string>

class MD5 {
public:
    MD5();

    /// Adds bytes to the digest. After finalize it only complains on stderr.
    void update(const unsigned char* input, unsigned int length);
    /// Pads and closes the digest. A second call only complains on stderr.
    void finalize();
    /// 33-character NUL-terminated lower-case hex digest allocated with new[] (the caller
    /// releases it with delete[]); null before finalize.
    char* hex_digest() const;

private:
    void init();
    void transform(const unsigned char block[64]);

    uint32_t state[4];
    uint32_t count[2];
    unsigned char buffer[64];
    unsigned char digest[16];
    bool finalized;
};

/// MD5 of the text as 32 lower-case hex digits; the empty text gives the empty text.
std::string md5Hex(const std::string& text);
