/*
 * Checks decompression of CCZ containers, zlib and gzip streams and gzip files, using payloads
 * compressed on the spot and then damaged, shortened or mislabelled. Each call hands back a buffer
 * through a pointer and a length as its result. Failure is -1 for the CCZ and file functions but 0
 * for inflateMemory, and the tests want the pointer null in both cases. Small wrappers plant a
 * bogus pointer before the call and take ownership after it, so a pointer left unset would not
 * pass unnoticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/textures/ZipUtils.h"
#include "engine/textures/tests/TestData.h"

using namespace cocos2d;
using qm::test::Bytes;

namespace {

// The returned buffers are released with std::free, not delete, so a plain unique_ptr would not
// do.
struct Freer {
    void operator()(unsigned char* p) const { std::free(p); }
};
using Owned = std::unique_ptr<unsigned char, Freer>;

int ccz(const Bytes& b, Owned& out) {
    unsigned char* p = reinterpret_cast<unsigned char*>(0x1);  // must be overwritten on every path
    const int n = inflateCCZBuffer(b.data(), static_cast<int>(b.size()), &p);
    // Takes ownership on success and failure alike. That works only because a failed call sets the
    // pointer to null; otherwise the deleter would free the bogus address.
    out.reset(p);
    return n;
}

// The same wrapper for bare streams, with a cap on the inflated size that tests can lower.
int mem(const Bytes& b, Owned& out, std::size_t cap = kMaxInflatedSize) {
    unsigned char* p = reinterpret_cast<unsigned char*>(0x1);
    const int n = inflateMemory(b.data(), static_cast<int>(b.size()), &p, cap);
    out.reset(p);
    return n;
}

/// The stream inflated piece by piece: the result and whether it succeeded; the largest piece.
bool inPieces(const Bytes& b, Bytes& out, std::size_t cap = kMaxInflatedSize,
              std::size_t* largest = nullptr) {
    out.clear();
    return inflateMemoryInPieces(b.data(), b.size(), cap, [&](const unsigned char* p, std::size_t n) {
        out.insert(out.end(), p, p + n);
        if (largest) *largest = std::max(*largest, n);
    });
}

}  // namespace

TEST(CCZ, InflatesAValidContainer) {
    const Bytes payload = qm::test::pattern(100000);
    // Versions up to 2 share one layout here and must give the same bytes; version 3 is refused in
    // the next test.
    for (int version : {0, 1, 2}) {
        Owned out;
        ASSERT_EQ(
            ccz(qm::test::makeCCZ(payload, static_cast<std::uint32_t>(payload.size()), 0, version), out),
            static_cast<int>(payload.size()));
        EXPECT_EQ(std::memcmp(out.get(), payload.data(), payload.size()), 0);
    }
}

TEST(CCZ, RefusesBadHeadersAndStreams) {
    const Bytes payload = qm::test::pattern(1000);
    const Bytes good = qm::test::makeCCZ(payload);
    Bytes badMagic = good;
    badMagic[3] = '?';
    Bytes corrupt = good;
    // Offsets 20 and 21 lie behind the 16-byte header, so the header still reads as valid and only
    // the compressed data is broken.
    corrupt[20] ^= 0xFF;
    corrupt[21] ^= 0xFF;
    Bytes cut = good;
    // Ten bytes take away the 4-byte zlib checksum and the end of the data before it.
    cut.resize(good.size() - 10);

    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"version 3", qm::test::makeCCZ(payload, 1000, 0, 3)},
        {"compression type 1", qm::test::makeCCZ(payload, 1000, 1, 2)},
        {"bad magic", badMagic},
        {"header only, 15 bytes", Bytes(good.begin(), good.begin() + 15)},
        {"corrupt stream", corrupt},
        {"stream cut short", cut},
        // The stream ends cleanly before the announced length: no uninitialised tail is handed on.
        {"announced longer than the stream", qm::test::makeCCZ(payload, 2000)},
        {"announced shorter than the stream", qm::test::makeCCZ(payload, 500)},
        {"announced beyond the cap", qm::test::makeCCZ(payload, 0xFFFFFFF0u)},
    };
    // Whatever the cause, a refused container gives -1 and no buffer, so a caller has nothing to
    // free.
    for (const Case& c : cases) {
        Owned out;
        EXPECT_EQ(ccz(c.bytes, out), -1) << c.what;
        EXPECT_EQ(out.get(), nullptr) << c.what;
    }
    unsigned char* p = nullptr;
    // The data is good and only the length is negative; the next call has a plausible length but
    // no data.
    EXPECT_EQ(inflateCCZBuffer(good.data(), -5, &p), -1);
    EXPECT_EQ(inflateCCZBuffer(nullptr, 100, &p), -1);
}

TEST(CCZ, InflatesFromAFile) {
    const Bytes payload = qm::test::pattern(5000, 7);
    qm::test::TempFile file(".pvr.ccz", qm::test::makeCCZ(payload));
    unsigned char* p = nullptr;
    const int n = inflateCCZFile(file.path(), &p);
    Owned out(p);
    ASSERT_EQ(n, 5000);
    EXPECT_EQ(std::memcmp(out.get(), payload.data(), payload.size()), 0);

    // The bogus value shows that the pointer is cleared even when the file cannot be opened.
    p = reinterpret_cast<unsigned char*>(0x1);
    EXPECT_EQ(inflateCCZFile("/nonexistent/file.ccz", &p), -1);
    EXPECT_EQ(p, nullptr);
}

TEST(InflateMemory, ZlibAndGzipStreams) {
    const Bytes payload = qm::test::pattern(700000, 3);  // grows the 256 KiB buffer twice
    // Both wrappings go through the same call, without the caller saying which one it is.
    for (const Bytes& stream : {qm::test::zlibCompress(payload), qm::test::gzipCompress(payload)}) {
        Owned out;
        ASSERT_EQ(mem(stream, out), static_cast<int>(payload.size()));
        EXPECT_EQ(std::memcmp(out.get(), payload.data(), payload.size()), 0);
        Bytes pieces;
        std::size_t largest = 0;
        ASSERT_TRUE(inPieces(stream, pieces, kMaxInflatedSize, &largest));
        EXPECT_EQ(pieces, payload);
        // No piece exceeds 64 KiB, so a consumer can work with a small buffer: 700000 bytes arrive
        // in at least 11 pieces.
        EXPECT_LE(largest, 64u * 1024);
    }
}

TEST(InflateMemory, FailsOnBadTruncatedOrOversizedStreams) {
    const Bytes payload = qm::test::pattern(4000, 5);
    Bytes cut = qm::test::zlibCompress(payload);
    cut.resize(cut.size() / 2);
    Bytes gzCut = qm::test::gzipCompress(payload);
    // A gzip trailer holds a 4-byte checksum and a 4-byte length. Dropping the last four bytes
    // leaves all the payload in place, yet the stream still counts as incomplete.
    gzCut.resize(gzCut.size() - 4);
    struct Case {
        const char* what;
        Bytes bytes;
        // The cap is part of the case: 3999 is one byte less than the 4000-byte payload needs.
        std::size_t cap;
    } cases[] = {
        {"not a stream", Bytes{'P', 'V', 'R', '!', 1, 2, 3, 4, 5, 6, 7, 8}, kMaxInflatedSize},
        {"zlib cut in half", cut, kMaxInflatedSize},
        {"gzip without its trailer", gzCut, kMaxInflatedSize},
        {"larger than the cap", qm::test::zlibCompress(payload), 3999},
        {"empty result", qm::test::zlibCompress(Bytes{}), kMaxInflatedSize},
    };
    for (const Case& c : cases) {
        Owned out;
        // Zero means failure here, so a valid stream that inflates to nothing cannot be told from
        // a broken one and is treated as such.
        EXPECT_EQ(mem(c.bytes, out, c.cap), 0) << c.what;
        EXPECT_EQ(out.get(), nullptr) << c.what;
        Bytes pieces;
        // Only the verdict is checked. Pieces may already have been delivered before the fault is
        // found, so a consumer has to discard them when the result is false.
        EXPECT_FALSE(inPieces(c.bytes, pieces, c.cap)) << c.what;
    }
    Owned exact;
    EXPECT_EQ(mem(qm::test::zlibCompress(payload), exact, 4000), 4000)
        << "a result of exactly the cap is fine";
    Bytes pieces;
    EXPECT_TRUE(inPieces(qm::test::zlibCompress(payload), pieces, 4000));
}

TEST(InflateMemory, ZeroBombStopsAtTheCap) {
    // Zeros compress extremely well, so a few kilobytes of input stand for 8 MiB of output. The 1
    // MiB cap has to end the work, however small the input looks.
    const Bytes zeros(8u * 1024 * 1024, 0);
    Owned out;
    EXPECT_EQ(mem(qm::test::zlibCompress(zeros), out, 1024 * 1024), 0);
    EXPECT_EQ(out.get(), nullptr);
}

TEST(GZipFile, ReadsWholeFilesInGrowingChunks) {
    // Exactly 2^20 bytes, so the data ends on a boundary for any smaller power-of-two chunk, where
    // an off-by-one in growing would show.
    const Bytes payload = qm::test::pattern(1048576, 9);
    qm::test::TempFile gz(".gz", qm::test::gzipCompress(payload));
    unsigned char* p = nullptr;
    int n = inflateGZipFile(gz.path(), &p);
    Owned out(p);
    ASSERT_EQ(n, 1048576);
    EXPECT_EQ(std::memcmp(out.get(), payload.data(), payload.size()), 0);

    // A plain (uncompressed) file is read as it is.
    const Bytes small = qm::test::pattern(1000, 11);
    qm::test::TempFile plain(".bin", small);
    n = inflateGZipFile(plain.path(), &p);
    // The call has overwritten p while the first buffer still belonged to out; this reset frees
    // that one and takes the new one.
    out.reset(p);
    ASSERT_EQ(n, 1000);
    EXPECT_EQ(std::memcmp(out.get(), small.data(), small.size()), 0);

    p = reinterpret_cast<unsigned char*>(0x1);
    EXPECT_EQ(inflateGZipFile("/nonexistent/x.gz", &p), -1);
    EXPECT_EQ(p, nullptr);
}

TEST(GZipFile, CorruptDataFails) {
    Bytes gz = qm::test::gzipCompress(qm::test::pattern(20000, 2));
    // The damage starts well after the gzip magic at the front. If the magic itself were broken,
    // the file would pass for a plain one and be read as it is.
    for (std::size_t i = 20; i < 60; ++i) gz[i] ^= 0x5A;
    qm::test::TempFile file(".gz", gz);
    unsigned char* p = reinterpret_cast<unsigned char*>(0x1);
    EXPECT_EQ(inflateGZipFile(file.path(), &p), -1);
    EXPECT_EQ(p, nullptr);
}
