/*
 * Inflates CCZ containers, gzip files and zlib or gzip streams in memory with zlib, under a common
 * upper limit for the output size. Four functions give the caller a malloc'd buffer to release
 * with free; the CCZ and gzip file ones report failure as -1, inflateMemory as 0.
 * inflateMemoryInPieces keeps no whole result and passes the output on in small blocks instead.
 * The file variant for CCZ loads the file and leaves the rest to the buffer variant.
 */
#include "engine/textures/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/PlatformFiles.h"

namespace cocos2d {

namespace {

constexpr int kCCZHeaderSize = 16;

// CCZ header numbers are big-endian, unlike the little-endian ones of a PVR header: 00 00 01 00
// reads as 256.
unsigned int readBE32(const unsigned char* p) {
    return (static_cast<unsigned int>(p[0]) << 24) | (static_cast<unsigned int>(p[1]) << 16) |
           (static_cast<unsigned int>(p[2]) << 8) | static_cast<unsigned int>(p[3]);
}

unsigned int readBE16(const unsigned char* p) {
    return (static_cast<unsigned int>(p[0]) << 8) | static_cast<unsigned int>(p[1]);
}

}  // namespace

int inflateCCZBuffer(const unsigned char* bytes, int length, unsigned char** out) {
    *out = nullptr;
    if (!bytes || length < kCCZHeaderSize) return -1;
    if (std::memcmp(bytes, "CCZ!", 4) != 0) return -1;
    if (readBE16(bytes + 4) != 0) return -1;  // compression type: zlib only
    if (readBE16(bytes + 6) > 2) return -1;   // version
    // The length comes from the input, so it is held against the limit before anything is
    // allocated for it.
    const unsigned int announced = readBE32(bytes + 12);
    if (announced > kMaxInflatedSize) return -1;

    // At least one byte so that an announced length of 0 still gets a valid pointer.
    auto* buffer = static_cast<unsigned char*>(std::malloc(announced > 0 ? announced : 1));
    if (!buffer) return -1;
    // Goes in as the room in buffer and comes back as the number of bytes written, which is why it
    // can be compared with announced afterwards.
    uLongf destLen = announced;
    const int r =
        uncompress(buffer, &destLen, bytes + kCCZHeaderSize, static_cast<uLong>(length - kCCZHeaderSize));
    if (r != Z_OK || destLen != announced) {
        // A stream that ends short of the announced length would leave an uninitialised tail.
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<int>(announced);
}

int inflateCCZFile(const std::string& path, unsigned char** out) {
    *out = nullptr;
    std::size_t size = 0;
    std::unique_ptr<unsigned char[]> data = Platform::getFileData(path, "rb", &size);
    // The buffer variant takes an int length; a larger size would not survive the cast.
    if (!data || size > static_cast<std::size_t>(INT_MAX)) return -1;
    return inflateCCZBuffer(data.get(), static_cast<int>(size), out);
}

int inflateGZipFile(const std::string& path, unsigned char** out) {
    *out = nullptr;
    // gzopen also reads files without a gzip header and passes their bytes through unchanged.
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return -1;

    std::size_t chunk = 512 * 1024;
    std::size_t capacity = chunk;
    std::size_t filled = 0;
    auto* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    if (!buffer) {
        gzclose(file);
        return -1;
    }
    // At the top of each round the free room, capacity - filled, equals chunk. It starts at 512
    // KiB of 512; after a full read chunk becomes 1 MiB and capacity 1.5 MiB, then 2 MiB and 3.5
    // MiB.
    for (;;) {
        const int n = gzread(file, buffer + filled, static_cast<unsigned int>(chunk));
        if (n < 0) {
            std::free(buffer);
            gzclose(file);
            return -1;
        }
        filled += static_cast<std::size_t>(n);
        // A short read means the end of the data. Data of exactly 512 KiB needs a second round,
        // which reads 0 bytes and ends here.
        if (static_cast<std::size_t>(n) < chunk) break;
        chunk *= 2;
        capacity += chunk;
        if (capacity > kMaxInflatedSize) {
            std::free(buffer);
            gzclose(file);
            return -1;
        }
        auto* grown = static_cast<unsigned char*>(std::realloc(buffer, capacity));
        // A failed realloc leaves the old block allocated, so it still has to be freed.
        if (!grown) {
            std::free(buffer);
            gzclose(file);
            return -1;
        }
        buffer = grown;
    }
    gzclose(file);
    *out = buffer;
    return static_cast<int>(filled);
}

int inflateMemory(const unsigned char* bytes, int length, unsigned char** out, std::size_t maxLength) {
    *out = nullptr;
    if (!bytes || length <= 0) return 0;
    // The limit can only be lowered by the caller, never raised.
    if (maxLength > kMaxInflatedSize) maxLength = kMaxInflatedSize;

    std::size_t size = 256 * 1024;
    auto* buffer = static_cast<unsigned char*>(std::malloc(size));
    if (!buffer) return 0;

    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(length);
    stream.next_out = buffer;
    stream.avail_out = static_cast<uInt>(size);
    // 15 is the largest window, and adding 32 makes zlib detect a zlib or gzip header by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        std::free(buffer);
        return 0;
    }

    for (;;) {
        const int r = inflate(&stream, Z_SYNC_FLUSH);
        if (r == Z_STREAM_END) break;
        // Errors (a preset dictionary counts as one), and input that ended before the stream did.
        if ((r != Z_OK && r != Z_BUF_ERROR) || (r == Z_BUF_ERROR && stream.avail_out > 0)) {
            inflateEnd(&stream);
            std::free(buffer);
            return 0;
        }
        if (stream.avail_out > 0) continue;
        // Output full: grow to twice the size, but never past the cap (one byte over detects it).
        const std::size_t used = size;
        // More than maxLength bytes are already written and the stream has not ended, so the
        // result is too long.
        if (used > maxLength) {
            inflateEnd(&stream);
            std::free(buffer);
            return 0;
        }
        // With a maxLength of 300 KiB the buffer goes from 256 KiB to 300 KiB plus one byte; if
        // that last byte gets filled, the next round refuses the stream.
        const std::size_t newSize = std::min(size * 2, maxLength + 1);
        auto* grown = static_cast<unsigned char*>(std::realloc(buffer, newSize));
        if (!grown) {
            inflateEnd(&stream);
            std::free(buffer);
            return 0;
        }
        buffer = grown;
        // realloc may have moved the block, so the output position is worked out anew from the
        // bytes already used.
        stream.next_out = buffer + used;
        stream.avail_out = static_cast<uInt>(newSize - used);
        size = newSize;
    }
    const std::size_t produced = size - stream.avail_out;
    inflateEnd(&stream);
    // A stream can also end inside the spare byte, or within a first buffer larger than maxLength,
    // so the limit is tested once more. An empty result counts as failure because 0 is the error
    // value.
    if (produced == 0 || produced > maxLength) {
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    return static_cast<int>(produced);
}

// take gets its blocks before the stream is known to be intact, so after a false result the caller
// has to discard what it received. The pointer is good only during the call, since the next block
// overwrites the same memory.
bool inflateMemoryInPieces(const unsigned char* bytes, std::size_t length, std::size_t maxLength,
                           const std::function<void(const unsigned char*, std::size_t)>& take) {
    if (!bytes || length == 0 || length > UINT_MAX) return false;
    if (maxLength > kMaxInflatedSize) maxLength = kMaxInflatedSize;
    constexpr std::size_t kPiece = 64 * 1024;
    std::unique_ptr<unsigned char[]> piece(new unsigned char[kPiece]);
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(length);
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    std::size_t produced = 0;
    bool ok = false;
    for (;;) {
        // Reusing one block works because zlib keeps its own window of earlier output. A stream of
        // 150 KiB arrives as 64, 64 and 22 KiB.
        stream.next_out = piece.get();
        stream.avail_out = static_cast<uInt>(kPiece);
        // With room for output, anything but progress (input that ended early included) fails.
        const int r = inflate(&stream, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END) break;
        const std::size_t n = kPiece - stream.avail_out;
        // produced never exceeds maxLength, so the subtraction cannot wrap. A block that would
        // cross the limit is not passed on.
        if (n > maxLength - produced) break;
        produced += n;
        if (n > 0) take(piece.get(), n);
        if (r == Z_STREAM_END) {
            ok = produced > 0;
            break;
        }
    }
    inflateEnd(&stream);
    return ok;
}

}  // namespace cocos2d
