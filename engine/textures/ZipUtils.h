#pragma once
// Inflate routines for compressed textures: CCZ containers (file and memory), whole gzip files and
// growing or piecewise in-memory zlib/gzip inflation. Results are malloc-allocated; the caller frees them with
// free(). Stateless; safe from any thread. Input is untrusted: every length is checked against the
// bytes present and every result is capped at kMaxInflatedSize.

#include <cstddef>
#include <functional>
#include <string>

namespace cocos2d {

/// Upper bound of any inflated result (a hostile header cannot make us allocate more).
constexpr std::size_t kMaxInflatedSize = 256u * 1024u * 1024u;

/// CCZ container in memory: the uncompressed length, or -1 with *out null. A stream that ends
/// before the announced length fails.
int inflateCCZBuffer(const unsigned char* bytes, int length, unsigned char** out);

/// CCZ container file (whole file read, then as inflateCCZBuffer).
int inflateCCZFile(const std::string& path, unsigned char** out);

/// Whole gzip file (a plain file is read as it is): bytes read, or -1 with *out null.
int inflateGZipFile(const std::string& path, unsigned char** out);

/// zlib or gzip stream (detected by its header): inflated length, or 0 with *out null.
/// Fails when the result would exceed maxLength bytes.
int inflateMemory(const unsigned char* bytes, int length, unsigned char** out,
                  std::size_t maxLength = kMaxInflatedSize);

/// The same stream inflated a piece at a time: each piece of the result (at most 64 KiB) goes to
/// take as it is made, so the whole result is never held. False when the data is no complete
/// stream, inflates to nothing, or would pass maxLength bytes (take has then seen a part).
bool inflateMemoryInPieces(const unsigned char* bytes, std::size_t length, std::size_t maxLength,
                           const std::function<void(const unsigned char*, std::size_t)>& take);

}  // namespace cocos2d
