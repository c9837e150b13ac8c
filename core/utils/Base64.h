#pragma once
// Base64 (RFC 4648 alphabet, "=" padding) with a reusable output buffer. Error codes are those
// of the XML reader (kXmlErrorBase64...).

struct Base64Buffer {
    Base64Buffer() = default;
    Base64Buffer(const Base64Buffer&) = delete;
    Base64Buffer& operator=(const Base64Buffer&) = delete;
    ~Base64Buffer() { release(); }

    /// Frees the storage.
    void release();
    /// Makes room for at least size bytes (grows, never shrinks).
    void reserve(int size);

    unsigned char* storage = nullptr;
    int capacity = 0;
};

/// Encodes count bytes; with line breaks a line feed follows every 72 characters. Returns the
/// zero-terminated text inside the buffer, valid until the buffer is used again.
const char* base64Encode(Base64Buffer& buffer, const unsigned char* bytes, int count,
                         bool lineBreaks = false);

/// Number of bytes the zero-terminated text decodes to.
int base64DecodedSize(const char* text, int* error = nullptr);

/// Decodes the zero-terminated text into the buffer. Returns the bytes (valid until the buffer
/// is used again), or null for an empty result and for errors 19 and 21; error 20 returns the
/// bytes decoded before the data ended. *decodedLength receives the number of bytes returned.
const unsigned char* base64Decode(Base64Buffer& buffer, const char* text, int* decodedLength = nullptr,
                                  int* error = nullptr);
