// Unframing of the TCP stream: frames split across reads in every way, zero-length frames
// skipped, refused lengths.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/frame/FrameLimit.h"
#include "net/tcp/FrameReader.h"
#include "tests/support/FramedTcpTestServer.h"

using qm::test::frameHeader;
using Varnok::Network::FrameReader;

namespace {

// A header plus its body: frame("first") is 4 + 5 = 9 bytes.
std::string frame(const std::string& body) {
    return frameHeader(static_cast<std::uint32_t>(body.size())) + body;
}

// Keeps one reader across several feeds, so pending bytes and failures carry over. Bodies are
// copied into strings because the reader's pointer holds only during the callback.
struct Feeder {
    FrameReader reader;
    std::vector<std::string> frames;

    FrameReader::Result feed(const std::string& bytes) {
        return reader.feed(bytes.data(), bytes.size(), [this](const char* body, std::size_t length) {
            frames.emplace_back(body, length);
            return true;
        });
    }
};

// One stream cut into reads at the given sizes (the rest in one last read).
std::vector<std::string> cut(const std::string& stream, const std::vector<std::size_t>& sizes) {
    // For "abcdef" and sizes {2, 1} the pieces are "ab", "c" and "def"; with no sizes the stream
    // stays whole. A size reaching past the end is shortened by substr, but every piece must start
    // within the stream, or substr throws.
    std::vector<std::string> pieces;
    std::size_t offset = 0;
    for (std::size_t size : sizes) {
        pieces.push_back(stream.substr(offset, size));
        offset += size;
    }
    if (offset < stream.size()) pieces.push_back(stream.substr(offset));
    return pieces;
}

}  // namespace

TEST(FrameReader, FramesSplitAcrossReadsAreAssembled) {
    const std::string a = "first", b = std::string(10000, 'x'), c = "third";
    // The frames take 9, 10004 and 9 bytes, 10022 in all.
    const std::string stream = frame(a) + frame(b) + frame(c);
    struct Case {
        const char* name;
        std::vector<std::size_t> sizes;
    };
    // The cuts follow from those sizes. Reads of 4096 become 4096, 4096 and 1830 bytes, with the
    // second frame spread over all three. In the last case 9 bytes end the first frame, then 1 and
    // 3 bytes make up the second header.
    const std::vector<Case> cases = {
        {"whole stream in one read", {}},
        {"header split 2+2", {2, 2}},
        {"read ends right after a header", {4}},
        {"one byte at a time over the first frame", {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"reads of 4096", {4096, 4096, 4096}},
        {"second header split 1+3", {9, 1, 3}},
    };
    for (const Case& c1 : cases) {
        SCOPED_TRACE(c1.name);
        Feeder feeder;
        for (const std::string& piece : cut(stream, c1.sizes))
            ASSERT_EQ(feeder.feed(piece), FrameReader::Result::Ok);
        EXPECT_EQ(feeder.frames, (std::vector<std::string>{a, b, c}));
        EXPECT_EQ(feeder.reader.pendingSize(), 0u);
    }
}

TEST(FrameReader, LargeFrameIsDeliveredOnceWhenItsLastByteArrives) {
    const std::string body(10000, 'b');
    const std::string stream = frame(body);
    Feeder feeder;
    std::size_t offset = 0;
    // The stream has 10004 bytes: two reads of 4096 pass in the loop and 1812 bytes remain. The
    // strict comparison leaves at least one byte for the final feed, which must complete the
    // frame.
    while (offset + 4096 < stream.size()) {
        feeder.feed(stream.substr(offset, 4096));
        offset += 4096;
        EXPECT_TRUE(feeder.frames.empty());
    }
    feeder.feed(stream.substr(offset));
    ASSERT_EQ(feeder.frames.size(), 1u);
    EXPECT_EQ(feeder.frames[0], body);
}

TEST(FrameReader, ThreeWholeFramesAndATailKeepTheTailPending) {
    const std::string fourth = frame(std::string(50, 'd'));
    Feeder feeder;
    feeder.feed(frame("a") + frame("bb") + frame("ccc") + fourth.substr(0, 10));
    EXPECT_EQ(feeder.frames, (std::vector<std::string>{"a", "bb", "ccc"}));
    // The tail is the fourth header and 6 of its 50 body bytes. The header stays pending too,
    // since the reader consumes a frame only as a whole.
    EXPECT_EQ(feeder.reader.pendingSize(), 10u);
    feeder.feed(fourth.substr(10));
    ASSERT_EQ(feeder.frames.size(), 4u);
    EXPECT_EQ(feeder.frames[3], std::string(50, 'd'));
}

TEST(FrameReader, ZeroLengthFramesAreSkipped) {
    Feeder feeder;
    EXPECT_EQ(feeder.feed(frameHeader(0) + frame("a") + frameHeader(0) + frameHeader(0) + frame("b") +
                          frameHeader(0)),
              FrameReader::Result::Ok);
    EXPECT_EQ(feeder.frames, (std::vector<std::string>{"a", "b"}));
    // The trailing empty frame is consumed as well; otherwise its 4 header bytes would still be
    // pending.
    EXPECT_EQ(feeder.reader.pendingSize(), 0u);
}

TEST(FrameReader, NegativeOrOversizedLengthsAreRefused) {
    // As signed numbers the first two are -1 and the lowest 32-bit value; the third is the first
    // length above the cap.
    const std::vector<std::uint32_t> lengths = {0xFFFFFFFFu, 0x80000000u,
                                                Varnok::Network::kMaxFrameLength + 1};
    for (std::uint32_t length : lengths) {
        SCOPED_TRACE(length);
        Feeder feeder;
        // A good frame before the bad header is still delivered; nothing after it is.
        EXPECT_EQ(feeder.feed(frame("ok") + frameHeader(length) + frame("after")),
                  FrameReader::Result::BadLength);
        EXPECT_EQ(feeder.frames, (std::vector<std::string>{"ok"}));
        EXPECT_EQ(feeder.reader.pendingSize(), 0u);
        // The failure sticks: even a good frame is refused until reset() is called, which this
        // test does not do.
        EXPECT_EQ(feeder.feed(frame("later")), FrameReader::Result::BadLength);
        EXPECT_EQ(feeder.frames.size(), 1u);
    }
    // The cap itself is allowed: the reader waits for the body instead of refusing it.
    Feeder feeder;
    EXPECT_EQ(feeder.feed(frameHeader(Varnok::Network::kMaxFrameLength) + "abc"), FrameReader::Result::Ok);
    // 4 header bytes and the 3 bytes of "abc".
    EXPECT_EQ(feeder.reader.pendingSize(), 7u);
}

TEST(FrameReader, StoppingDropsTheRest) {
    FrameReader reader;
    int delivered = 0;
    const std::string stream = frame("a") + frame("b") + frame("c");
    reader.feed(stream.data(), stream.size(), [&](const char*, std::size_t) {
        ++delivered;
        return false;
    });
    EXPECT_EQ(delivered, 1);
    // The frames "b" and "c", 10 bytes together, were already received but are dropped, not kept
    // for a later feed.
    EXPECT_EQ(reader.pendingSize(), 0u);
}
