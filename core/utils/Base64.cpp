#include "core/utils/Base64.h"

#include "core/utils/Xml.h"

#include <cstdlib>
#include <cstring>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr unsigned char kPad = 96;
constexpr unsigned char kSkip = 97;
constexpr unsigned char kIllegal = 98;
constexpr unsigned char kEnd = 99;

struct DecodeTable {
    unsigned char v[256];
    DecodeTable() {
        for (int i = 0; i < 256; ++i) v[i] = kIllegal;
        for (int i = 0; i < 64; ++i)
            v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
        v[static_cast<unsigned char>('=')] = kPad;
        v[static_cast<unsigned char>('\t')] = kSkip;
        v[static_cast<unsigned char>('\n')] = kSkip;
        v[static_cast<unsigned char>('\r')] = kSkip;
        v[static_cast<unsigned char>(' ')] = kSkip;
        v[0] = kEnd;
    }
};

const DecodeTable& table() {
    static const DecodeTable t;
    return t;
}

/// Writes one quantum: the first `symbols` (2..4) six-bit groups of the 24 bits in v, highest
/// first, then "=" up to four characters. Returns the end of what it wrote.
char* writeQuantum(char* out, unsigned v, int symbols) {
    for (int k = 0; k < 4; ++k) *out++ = k < symbols ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    return out;
}

void setError(int* error, int code) {
    if (error) *error = code;
}

}  // namespace

void Base64Buffer::release() {
    std::free(storage);
    storage = nullptr;
    capacity = 0;
}

void Base64Buffer::reserve(int size) {
    if (size <= capacity && storage) return;
    void* p = std::realloc(storage, static_cast<size_t>(size));
    if (!p) std::abort();
    storage = static_cast<unsigned char*>(p);
    capacity = size;
}

const char* base64Encode(Base64Buffer& buffer, const unsigned char* bytes, int count, bool lineBreaks) {
    if (count < 0 || (!bytes && count > 0)) count = 0;
    int needed = (count - 1) / 3 * 4 + 5;
    if (lineBreaks) needed += count / 54;
    buffer.reserve(needed);
    char* out = reinterpret_cast<char*>(buffer.storage);
    int groups = 0;
    int i = 0;
    for (; i + 3 <= count; i += 3) {
        out = writeQuantum(
            out, (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8) | unsigned(bytes[i + 2]), 4);
        if (lineBreaks && ++groups == 18) {
            *out++ = '\n';
            groups = 0;
        }
    }
    const int rest = count - i;
    if (rest == 1) {
        out = writeQuantum(out, unsigned(bytes[i]) << 16, 2);
    } else if (rest == 2) {
        out = writeQuantum(out, (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8), 3);
    }
    *out = '\0';
    return reinterpret_cast<const char*>(buffer.storage);
}

int base64DecodedSize(const char* text, int* error) {
    setError(error, kXmlErrorNone);
    if (!text) return 0;
    const DecodeTable& t = table();
    int count = 0;
    const char* p = text;
    for (; *p; ++p) {
        const unsigned char c = t.v[static_cast<unsigned char>(*p)];
        if (c < kSkip) {
            ++count;
        } else if (c == kIllegal) {
            setError(error, kXmlErrorBase64IllegalCharacter);
            return 0;
        }
    }
    if (count % 4 != 0) setError(error, kXmlErrorBase64DataSizeNotMultipleOf4);
    if (count == 0) return 0;
    // Trailing white space (a final line feed) is not data.
    while (p > text && t.v[static_cast<unsigned char>(p[-1])] == kSkip) --p;
    int k = count;
    do {
        --p;
        --k;
    } while (p > text && *p == '=');
    return (3 * k + 3) / 4;
}

const unsigned char* base64Decode(Base64Buffer& buffer, const char* text, int* decodedLength, int* error) {
    setError(error, kXmlErrorNone);
    const int len = base64DecodedSize(text, error);
    if (decodedLength) *decodedLength = len;
    if (len == 0) return nullptr;
    buffer.reserve(len + 1);
    setError(error, kXmlErrorNone);

    const DecodeTable& t = table();
    unsigned char* out = buffer.storage;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    int written = 0;
    auto nextValue = [&]() -> unsigned char {
        unsigned char c;
        do {
            c = t.v[*s];
            if (c != kEnd) ++s;
        } while (c == kSkip);
        return c;
    };
    auto truncated = [&]() -> const unsigned char* {
        setError(error, kXmlErrorBase64TruncatedData);
        if (decodedLength) *decodedLength = written;
        return written > 0 ? out : nullptr;
    };
    auto fail = [&](int code) -> const unsigned char* {
        setError(error, code);
        if (decodedLength) *decodedLength = 0;
        return nullptr;
    };

    for (;;) {
        unsigned char a = nextValue();
        if (a == kIllegal) return fail(kXmlErrorBase64IllegalCharacter);
        if (a == kEnd) break;
        if (a == kPad) {
            if (written == len) break;
            return truncated();
        }

        unsigned char b = nextValue();
        if (b == kIllegal) return fail(kXmlErrorBase64IllegalCharacter);
        if (b == kEnd || b == kPad) return truncated();
        if (written == len) return fail(kXmlErrorBase64BufferTooSmall);
        out[written++] = static_cast<unsigned char>((a << 2) | ((b >> 4) & 0x3));

        unsigned char c = nextValue();
        if (c == kIllegal) return fail(kXmlErrorBase64IllegalCharacter);
        if (c == kEnd) return truncated();
        if (written == len) {
            if (c == kPad) break;
            return fail(kXmlErrorBase64BufferTooSmall);
        }
        if (c == kPad) return truncated();
        out[written++] = static_cast<unsigned char>(((b << 4) & 0xF0) | ((c >> 2) & 0xF));

        unsigned char d = nextValue();
        if (d == kIllegal) return fail(kXmlErrorBase64IllegalCharacter);
        if (d == kEnd) return truncated();
        if (written == len) {
            if (d == kPad) break;
            return fail(kXmlErrorBase64BufferTooSmall);
        }
        if (d == kPad) return truncated();
        out[written++] = static_cast<unsigned char>(((c << 6) & 0xC0) | d);
    }
    if (decodedLength) *decodedLength = written;
    return out;
}
