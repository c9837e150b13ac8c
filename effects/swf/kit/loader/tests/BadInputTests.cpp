/*
 * Feeds damaged, oversized and randomly mutated movies to the loader and checks that each read
 * ends in a definite state within a memory bound. Small builders put the movies together, partly
 * through the writer and partly bit by bit where the writer would not produce the wanted damage.
 * Most tests then follow one path: load inside peakGrowth, compare the load state and the peak,
 * and count the log lines. Movies that load are often also instantiated and advanced, since
 * placements and nesting show their effect there. The log is shared between reads, so tests drain
 * it with LogLines::take() around the rows they judge.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/gameswf_parse_internal.h"
#include "effects/swf/kit/gameswf_tesselate.h"
#include "effects/swf/kit/render_handler_ogles.h"
#include "effects/swf/kit/loader/tests/MemoryTracker.h"
#include "effects/swf/kit/tests/HostileMovies.h"
#include "effects/swf/kit/tests/KitTestSupport.h"

using namespace swftest;
using gameswf::movie_def_impl;

namespace {

/// Four times the inflated size, the decoded pixels (given) and a fixed allowance of 1 MiB for
/// what every read makes whatever its size (the definition, its tables, the job).
std::size_t memoryBound(const Bytes& movie, std::size_t pixelBytes = 0) {
    return 4 * inflatedSize(movie) + pixelBytes + 1024 * 1024;
}

// Writes signature, version 10 and the length, low byte first. The length counts the 8 header
// bytes: a 20-byte body gives 28. Passing 0 for declared means "compute it", so a declared length
// of zero cannot be made here. The body is not compressed, whatever the signature says.
Bytes withHeader(const char* sig, const Bytes& body, uint32_t declared = 0) {
    Bytes out{static_cast<uint8_t>(sig[0]), static_cast<uint8_t>(sig[1]), static_cast<uint8_t>(sig[2]), 10};
    const uint32_t length = declared ? declared : static_cast<uint32_t>(body.size() + 8);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

/// A frame header (small rectangle, 24 fps, one frame) followed by raw tag bytes and End.
Bytes movieOfTags(const Bytes& tags) {
    // The bytes go in as they are, so the frame count is set by hand; it stays 1 even for tags
    // without a ShowFrame, such as those of emptyTags().
    SwfWriter w;
    w.data = tags;
    w.frames = 1;
    return w.finish();
}

// One DefineShape3 with a single solid fill and one style change that selects the given index.
// With one fill in the array 1 is the last valid index; the field is 2 bits wide, so 3 can still
// be written and reaches the reader as a well-formed number that is out of range.
Bytes shapeWithFillIndex(int index) {
    BitWriter b;
    b.u16(1);
    writeRect(b, Rect{0, 100, 0, 100});
    writeStyles(b, {Fill::solid(1, 2, 3)}, {}, 3);
    b.align();
    b.ub(2, 4);  // fill bits
    b.ub(0, 4);
    b.ub(0, 1);
    b.ub(0x04 | 0x01, 5);  // fill1 and move
    // The width of the two move deltas that follow, which are both zero.
    b.ub(2, 5);
    b.sb(0, 2);
    b.sb(0, 2);
    b.ub(static_cast<uint32_t>(index), 2);
    // Six zero bits, a non-edge record without flags, end the shape.
    b.ub(0, 6);
    Tags t;
    t.tag(32, b.take());
    t.showFrame();
    return movieOfTags(t.data);
}

// rawBytes is chosen apart from the dimensions, so the pixel data can miss its expected size by a
// single byte. Format 5 takes four bytes a pixel: 3 x 3 needs exactly 36.
Bytes losslessWithSize(int width, int height, std::size_t rawBytes, int format = 5, int table = -1) {
    SwfWriter w;
    w.losslessRaw(36, 1, format, width, height, Bytes(rawBytes, 0x7F), table);
    w.showFrame();
    return w.finish();
}

// Unlike losslessWithSize(), puts the packed bytes into the tag untouched, so they need not be a
// zlib stream at all and the declared size can be out of all proportion to them.
Bytes losslessDeclared(int width, int height, const Bytes& packed) {
    BitWriter b;
    b.u16(1);
    b.u8(5);
    b.u16(static_cast<unsigned>(width));
    b.u16(static_cast<unsigned>(height));
    b.raw(packed);
    SwfWriter w;
    w.tag(36, b.take());
    w.showFrame();
    return w.finish();
}

// Sprite 1 places character 1, itself, in its own first frame. Instantiating it would recurse
// without end if the nesting were not limited.
Bytes selfPlacingSprite() {
    SwfWriter w;
    Tags s;
    s.placeAt(1, 1);
    s.showFrame();
    w.sprite(1, s);
    w.placeAt(1, 1);
    w.showFrame();
    return w.finish();
}

Bytes emptyTags(int count) {
    Bytes tags;
    tags.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {  // tag 255 with length 0: the header 0x3FC0
        tags.push_back(0xC0);
        tags.push_back(0x3F);
    }
    return movieOfTags(tags);
}

// Follows the first child of each display list and counts the levels until a list is empty or the
// child is not a sprite. Such a child is still counted as a level; a null or childless start gives
// 0.
int nestingOf(gameswf::sprite_instance* s) {
    int depth = 0;
    while (s && !s->get_display_list().empty()) {
        s = s->get_display_list().front()->cast_to_sprite();
        ++depth;
    }
    return depth;
}

}  // namespace

TEST(SwfBadInput, EachRowFailsOrLoadsAsStated) {
    KitScope kit;
    render_handler_ogles handler;
    gameswf::set_render_handler(&handler);
    SwfWriter plain;
    plain.showFrame();
    const Bytes good = plain.finish();

    // 0x78 0x9C is a valid zlib header, so the read has to fail on the data behind it.
    Bytes brokenZlib = withHeader("CWS", Bytes{0x78, 0x9C, 1, 2, 3, 4, 5, 6, 7, 8});
    Bytes rect31;
    {
        BitWriter b;
        // A field width of 31 bits, the most that the 5-bit count can state. A signed 31-bit field
        // reaches 1,073,741,823, so a billion still fits. The four fields and the count take 129
        // bits, which align() pads to 17 bytes.
        b.ub(31, 5);
        b.sb(-1000000000, 31);
        b.sb(1000000000, 31);
        b.sb(-5, 31);
        b.sb(1000000000, 31);
        b.align();
        // 24 fps in 8.8 fixed point, then one frame, a ShowFrame header (1 << 6) and End.
        b.u16(0x1800);
        b.u16(1);
        b.u16(0x0040);
        b.u16(0);
        rect31 = withHeader("FWS", b.take());
    }
    Bytes tagPastEnd = good;
    // Goes in before the two bytes of End. The header 0x033F is 12 << 6 with a length field of 63,
    // which says that a 32-bit length follows; only End stands behind it instead of 4096 bytes.
    tagPastEnd.insert(tagPastEnd.end() - 2, {0x3F, 0x03, 0x00, 0x10, 0x00, 0x00});  // tag 12, 4096 bytes
    Bytes nested;
    {
        Tags inner;
        // Tag 39 is DefineSprite. Its body is complete (id 2, one frame, End), so the nesting
        // itself is what has to be refused.
        inner.tag(39, {2, 0, 1, 0, 0, 0});
        inner.showFrame();
        SwfWriter w;
        w.sprite(1, inner);
        w.showFrame();
        nested = w.finish();
    }
    Bytes unknownPlace;
    {
        SwfWriter w;
        w.placeAt(1, 77);
        w.showFrame();
        unknownPlace = w.finish();
    }
    Bytes garbageJpeg;
    {
        SwfWriter w;
        // Starts like a JFIF file and then breaks off. The row expects the movie to load all the
        // same: a picture that cannot be decoded does not fail the read.
        w.jpeg(21, 1, Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 9, 9, 9});
        w.showFrame();
        garbageJpeg = w.finish();
    }
    Bytes longName;
    {
        SwfWriter w;
        w.exportAssets({{1, std::string(1025, 'x')}});
        w.showFrame();
        longName = w.finish();
    }
    // The header 0x0AC3 is tag 43 with length 3. The ShowFrame header behind it ends in a zero
    // byte, so a reader that ignored the tag's end would find a terminator there and accept
    // "abc@". The row fails only if the string is held to its own tag.
    Bytes unterminated = movieOfTags({0xC3, 0x0A, 'a', 'b', 'c', 0x40, 0x00});  // label "abc" without NUL

    // Several rows come in groups around a limit, to pin it from both sides: 35, 36 and 37 bytes
    // for a 3 x 3 bitmap, fill index 1 and 3, one million tags and one more. In the colour table
    // row the 1024 bytes are used up by 256 entries of four bytes, which leaves nothing for the
    // four pixel indices.
    const struct Row {
        const char* what;
        Bytes bytes;
        movie_def_impl::load_state state;
    } rows[] = {
        {"empty buffer", {}, movie_def_impl::FAILED},
        {"7 bytes", Bytes(good.begin(), good.begin() + 7), movie_def_impl::FAILED},
        {"ZWS", withHeader("ZWS", Bytes(20, 0)), movie_def_impl::FAILED},
        {"CWS with a broken zlib body", brokenZlib, movie_def_impl::FAILED},
        {"declared length of 4 GiB", withHeader("FWS", Bytes(20, 0), 0xFFFFFFFFu), movie_def_impl::FAILED},
        {"tag length past the end", tagPastEnd, movie_def_impl::FAILED},
        {"RECT with 31-bit fields", rect31, movie_def_impl::LOADED},
        {"DefineSprite inside DefineSprite", nested, movie_def_impl::FAILED},
        {"fill-style index beyond its array", shapeWithFillIndex(3), movie_def_impl::FAILED},
        {"fill-style index inside its array", shapeWithFillIndex(1), movie_def_impl::LOADED},
        {"lossless one byte short", losslessWithSize(3, 3, 35), movie_def_impl::FAILED},
        {"lossless one byte over", losslessWithSize(3, 3, 37), movie_def_impl::FAILED},
        {"lossless exact", losslessWithSize(3, 3, 36), movie_def_impl::LOADED},
        {"lossless 4097 wide", losslessWithSize(4097, 1, 4097 * 4), movie_def_impl::FAILED},
        {"lossless 4096 x 4096 with 10 bytes", losslessDeclared(4096, 4096, Bytes(10, 0x55)),
         movie_def_impl::FAILED},
        {"256-entry colour table cut short", losslessWithSize(4, 1, 256 * 4, 3, 256), movie_def_impl::FAILED},
        {"garbage JPEG", garbageJpeg, movie_def_impl::LOADED},
        {"PlaceObject of an unknown id", unknownPlace, movie_def_impl::LOADED},
        {"sprite placing itself", selfPlacingSprite(), movie_def_impl::LOADED},
        {"string past 1024 bytes", longName, movie_def_impl::FAILED},
        {"string not terminated in its tag", unterminated, movie_def_impl::FAILED},
        {"1,000,000 empty tags", emptyTags(1000000), movie_def_impl::LOADED},
        {"1,000,001 empty tags", emptyTags(1000001), movie_def_impl::FAILED},
    };
    for (const Row& row : rows) {
        // Drops earlier lines, so that the count below belongs to this row alone.
        LogLines::take();
        gameswf::smart_ptr<movie_def_impl> m;
        const std::size_t used = peakGrowth([&] { m = load(row.bytes); });
        EXPECT_LE(used, memoryBound(row.bytes)) << row.what;
        // A failed read still returns a definition; the failure is told by its load state, not by
        // a null pointer.
        ASSERT_TRUE(m) << row.what;
        EXPECT_EQ(m->get_load_state(), row.state) << row.what;
        const std::vector<std::string> log = LogLines::take();
        if (row.state == movie_def_impl::FAILED) {
            // A failure is reported once, not again by each level it passes through.
            EXPECT_EQ(log.size(), 1u) << row.what;
        }
        if (m->is_loaded()) {
            // Unknown ids and self-placing sprites pass the read, so they have to be met here,
            // when the display lists are built.
            auto r = m->create_instance();
            r->advance(1.f, true);
        }
    }
}

// An unknown id leaves no entry at all in the display list, and a sprite that places itself is cut
// off at exactly kMaxNesting levels.
TEST(SwfBadInput, PlacementsOfUnknownIdsAndSelfNestingStop) {
    KitScope kit;
    SwfWriter w;
    w.placeAt(1, 77);
    w.showFrame();
    auto m = load(w.finish());
    ASSERT_TRUE(m->is_loaded());
    auto r = m->create_instance();
    EXPECT_TRUE(r->get_root_movie()->get_display_list().empty());

    auto self = load(selfPlacingSprite());
    ASSERT_TRUE(self->is_loaded());
    auto r2 = self->create_instance();
    EXPECT_EQ(nestingOf(r2->get_root_movie()), gameswf::limits::kMaxNesting);
    r2->advance(1.f, true);
    // Advancing the tree and seeking the outermost sprite must not start the endless nesting
    // again; the test shows this by coming to an end.
    r2->get_root_movie()->get_display_list().front()->cast_to_sprite()->goto_frame(0);
}

/// The largest edge count a shape may have (loads) and one more (refused).
class SwfEdgesPerShape : public ::testing::TestWithParam<int> {
protected:
    /// A move, then one curve more than the limit allows, made once per process for both cases.
    /// Curves of 17-bit deltas: the largest edges, so that a million of them fit the memory bound.
    static std::vector<Record>& limitRecords() {
        // A function-local static, so the million records are built on first use and shared by
        // both cases, which must leave the vector as they found it.
        static std::vector<Record> records = [] {
            // Default records made edges field by field: a copy of an edge would also copy its
            // (empty) style lists, a million times.
            const Record curve = Record::curveTo(60000, 0, 60000, 0);
            // One move plus kMaxEdgesPerShape + 1 curves. A delta of 60000 needs 17 signed bits,
            // since 16 reach only 32767.
            std::vector<Record> r(static_cast<std::size_t>(gameswf::limits::kMaxEdgesPerShape) + 2);
            r[0] = Record::moveTo(0, 0, -1, 1);
            for (std::size_t i = 1; i < r.size(); ++i) {
                Record& edge = r[i];
                edge.kind = curve.kind;
                edge.cx = curve.cx;
                edge.cy = curve.cy;
                edge.x = curve.x;
                edge.y = curve.y;
            }
            return r;
        }();
        return records;
    }
};

TEST_P(SwfEdgesPerShape, LoadOnlyWithinTheLimit) {
    KitScope kit;
    const int edges = GetParam();
    std::vector<Record>& records = limitRecords();
    const std::size_t full = records.size();
    // Makes sure the resize below can only shrink the list; growing it would add default records
    // instead of curves.
    ASSERT_GE(full, static_cast<std::size_t>(edges) + 1);
    // A copy, not a reference: the resize may destroy the last record, and the copy is needed to
    // put it back.
    const Record curve = records.back();
    records.resize(static_cast<std::size_t>(edges) + 1);  // the move and `edges` curves
    SwfWriter w;
    w.shape(1, Rect{0, 100, 0, 100}, {Fill::solid(1, 2, 3)}, {}, records, 3);
    // Restores the shared list for the other case. Shrinking kept the capacity, so nothing is
    // reallocated. At the limit one curve was dropped and returns here; one past the limit, both
    // resizes change nothing.
    records.resize(full, curve);
    w.showFrame();
    const Bytes movie = w.finish();
    gameswf::smart_ptr<movie_def_impl> m;
    const std::size_t used = peakGrowth([&] { m = load(movie); });
    // The comparison covers both cases: the count at the limit must load and the one above it must
    // not.
    EXPECT_EQ(m->is_loaded(), edges == gameswf::limits::kMaxEdgesPerShape) << edges;
    EXPECT_LE(used, memoryBound(movie)) << edges;
}

INSTANTIATE_TEST_SUITE_P(Limit, SwfEdgesPerShape,
                         ::testing::Values(gameswf::limits::kMaxEdgesPerShape,
                                           gameswf::limits::kMaxEdgesPerShape + 1));

/// Ten thousand seeded mutations of two movies, in batches of five hundred (one case each).
class SwfSeededMutations : public ::testing::TestWithParam<int> {
protected:
    // With the twenty batches below this makes 10,000 mutations; batch 3, for example, runs
    // numbers 1500 to 1999.
    static constexpr int kPerBatch = 500;
};

TEST_P(SwfSeededMutations, NeitherCrashNorHang) {
    KitScope kit;
    render_handler_ogles handler;
    gameswf::set_render_handler(&handler);
    std::vector<Bytes> seeds;
    {
        SwfWriter w;
        w.lossless2Rgba(1, 2, 2, Bytes(16, 0x40));
        // Two table colours of three bytes take the first 6 bytes. The two rows of three indices
        // follow, each padded to four bytes, which makes 14 in all.
        w.losslessRaw(20, 2, 3, 3, 2, {10, 20, 30, 40, 50, 60, 0, 1, 0, 0, 1, 1, 1, 0}, 2);
        // The separate alpha plane has one byte a pixel, so four for 2 x 2.
        w.jpeg3(3, encodeJpeg(2, 2, solidRgb(2, 2, 1, 2, 3)), deflate(Bytes(4, 9)));
        w.shape(4, Rect{0, 200, 0, 200}, {Fill::solid(1, 2, 3), Fill::bitmap(1)}, {Line()},
                {Record::moveTo(0, 0, 1, 2, 1), Record::lineTo(100, 0), Record::curveTo(10, 10, 20, 20)}, 4);
        Tags s;
        s.label("idle");
        s.placeAt(1, 4, 0, 0, "a");
        s.showFrame();
        s.label("walk");
        s.remove(1);
        // Sprite 5 places itself in its second frame, so the mutations also run into the nesting
        // limit.
        s.placeAt(2, 5);
        s.showFrame();
        w.sprite(5, s);
        w.button2(6, {{1, 4, 1, Matrix()}, {2, 5, 2, Matrix()}});
        w.font2(7, "F", {'a'});
        w.text(8, 7, Rect{0, 10, 0, 10}, 100, {0});
        w.editText(9, 7, Rect{0, 10, 0, 10}, 100, "t");
        w.exportAssets({{5, "Clip"}});
        w.symbolClass({{6, "a.b.Button"}});
        w.placeAt(1, 5, 0, 0, "clip");
        w.placeAt(2, 6);
        w.showFrame();
        w.showFrame();
        // The same movie finished with the flag off and on. As there are two seeds, even mutation
        // numbers take the first and odd ones the second.
        seeds.push_back(w.finish(false));
        seeds.push_back(w.finish(true));
    }
    const int batch = GetParam();
    // The seed depends on the batch number alone, so a failing batch can be run by itself and
    // produces the same mutations.
    std::mt19937 rng(20261217u + static_cast<unsigned>(batch));
    int loaded = 0;
    for (int i = batch * kPerBatch; i < (batch + 1) * kPerBatch; ++i) {
        Bytes b = seeds[static_cast<std::size_t>(i) % seeds.size()];
        // Drawn once per mutation: all of its one to four edits are of the same kind.
        const int kind = static_cast<int>(rng() % 3);
        const int edits = 1 + static_cast<int>(rng() % 4);
        // Cutting at position 0 empties the buffer. The loop has to stop then, because the next
        // position would be taken modulo a size of zero.
        for (int e = 0; e < edits && !b.empty(); ++e) {
            const std::size_t at = rng() % b.size();
            if (kind == 0) {
                b[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
            } else if (kind == 1) {
                b.resize(at);
            } else {  // a changed length: a 16- or 32-bit field rewritten
                const uint32_t v = rng();
                for (std::size_t k = 0; k < (rng() % 2 ? 2u : 4u) && at + k < b.size(); ++k)
                    b[at + k] = static_cast<uint8_t>(v >> (8 * k));
            }
        }
        gameswf::smart_ptr<movie_def_impl> m;
        const std::size_t used = peakGrowth([&] { m = load(b); });
        ASSERT_TRUE(m);
        // load() must come back with the read finished, loaded or failed; a movie still in the
        // loading state would mean that it stopped halfway.
        ASSERT_NE(m->get_load_state(), movie_def_impl::LOADING);
        // The seeds' bitmaps decode to at most 3 x 2 pixels each.
        ASSERT_LE(used, memoryBound(b, 4 * 64)) << "mutation " << i;
        // Failing is a proper result for a mutated movie; the rest of the loop needs one that can
        // be instantiated.
        if (!m->is_loaded()) continue;
        ++loaded;
        auto r = m->create_instance();
        r->advance(0.5f, i % 2 == 0);
        for (const auto& ch : r->get_root_movie()->get_display_list()) {
            if (auto* s = ch->cast_to_sprite()) {
                // The mutation may have removed the second frame or the label, so both seeks also
                // have to cope with targets that do not exist.
                s->goto_frame(1);
                s->goto_labeled_frame("walk");
            }
            gameswf::rect bound;
            ch->get_bound(bound);
        }
    }
    // More than 5 of the 500 must load. Otherwise nearly all mutations would end at the parser and
    // the instance code above would hardly run.
    EXPECT_GT(loaded, kPerBatch / 100);
    LogLines::take();
}

INSTANTIATE_TEST_SUITE_P(Batches, SwfSeededMutations, ::testing::Range(0, 20));

namespace {

/// The tag of rectShape(id, 0, 0, 100, 100) (a DefineShape3 of a short header), one body for
/// every id: the shapes differ only in the id that opens the body.
class RectangleTags {
public:
    // Lets the writer make one tag and keeps its body. The header holds the tag code in the upper
    // ten bits and the length in the lower six. The size check proves the short form: a long
    // header would put four more bytes before the body, and cutting two would leave them in it.
    RectangleTags() {
        SwfWriter one;
        one.rectShape(1, 0, 0, 100, 100);
        const unsigned header = one.data[0] | (one.data[1] << 8);
        EXPECT_EQ(header >> 6, 32u);
        EXPECT_EQ(one.data.size(), 2u + (header & 0x3F));
        m_body.assign(one.data.begin() + 2, one.data.end());
    }
    // Patches the id into the shared body, low byte first: 20000 is 0x4E20 and gives 0x20, 0x4E.
    // The id has to fit 16 bits.
    void add(SwfWriter& w, int id) {
        m_body[0] = static_cast<uint8_t>(id & 0xFF);
        m_body[1] = static_cast<uint8_t>(id >> 8);
        w.tag(32, m_body);
    }

private:
    Bytes m_body;
};

}  // namespace

TEST(SwfBadInput, AMovieOfTinyShapesLoadsWithinItsBudget) {
    KitScope kit;
    RectangleTags rectangles;
    // The ids cover the low byte alone (1), the high byte alone (256) and both together (20000),
    // so a swapped or lost byte would show up against the writer's own tags.
    for (int id : {1, 256, 20000}) {  // the same tags as rectShape's
        SwfWriter made, copied;
        made.rectShape(id, 0, 0, 100, 100);
        rectangles.add(copied, id);
        ASSERT_EQ(copied.data, made.data) << id;
    }
    SwfWriter w;
    for (int i = 0; i < 20000; ++i) rectangles.add(w, 1 + i);
    w.showFrame();
    const Bytes movie = w.finish();
    gameswf::smart_ptr<movie_def_impl> m;
    const std::size_t used = peakGrowth([&] { m = load(movie); });
    EXPECT_TRUE(m->is_loaded());
    // The triangle meshes are bounded by the triangle count, not by the parse budget.
    std::size_t meshes = 0;
    // Adds up the meshes the loaded movie holds, so that the bound below can allow for them
    // separately.
    for (const auto& entry : m->get_characters()) {
        const auto* shape = dynamic_cast<const gameswf::shape_character_def*>(entry.second.get());
        if (shape && shape->m_mesh) meshes += shape->m_mesh->bytes();
    }
    EXPECT_GT(meshes, 0u);
    // Each shape is a tag of a few dozen bytes but becomes a whole definition in memory, so the
    // factor is 16 here instead of the 4 of memoryBound().
    EXPECT_LE(used, meshes + 16 * inflatedSize(movie) + 1024 * 1024);  // used is 0 where nothing is counted
    std::printf("20000 shapes: %zu bytes of movie, %zu bytes at the peak of the read\n", movie.size(), used);
}

TEST(SwfBadInput, InputAndDeclaredLengthBoundsAndThePixelBudget) {
    KitScope kit;
    SwfWriter w;
    w.showFrame();
    const Bytes small = w.finish();

    // One byte past 64 MiB of input fails at once; a declared length one past it too.
    Bytes huge(gameswf::limits::kMaxInputBytes + 1, 0);
    // A valid movie at the front of the buffer, so that its size is what the read has to refuse.
    std::copy(small.begin(), small.end(), huge.begin());
    EXPECT_TRUE(load(huge)->is_failed());
    Bytes declared = small;
    const uint32_t past = static_cast<uint32_t>(gameswf::limits::kMaxDeclaredLength + 1);
    // Bytes 4 to 7 of the header hold the declared length, low byte first.
    for (int i = 0; i < 4; ++i) declared[4 + i] = static_cast<uint8_t>(past >> (8 * i));
    EXPECT_TRUE(load(declared)->is_failed());
    const uint32_t at = static_cast<uint32_t>(gameswf::limits::kMaxDeclaredLength);
    for (int i = 0; i < 4; ++i) declared[4 + i] = static_cast<uint8_t>(at >> (8 * i));
    EXPECT_TRUE(
        load(declared)->is_loaded());  // a longer declared length than the data is read to the data's end

    // The decoded-pixel budget of one read, and its tessellation budget (a shape past it is refused).
    gameswf::parse_budget budget;
    // Both budgets are filled exactly to the limit, which is still allowed, and then asked for one
    // unit more. Pixels past the limit throw and so end the read; tessellation past it only
    // returns false, so that the caller can leave out one shape and go on.
    budget.take_pixels(gameswf::limits::kMaxPixelsPerMovie - 10);
    budget.take_pixels(10);
    EXPECT_THROW(budget.take_pixels(1), gameswf::parse_error);
    EXPECT_TRUE(budget.take_tessellation(gameswf::kMaxTessellationCostPerMovie - 10));
    EXPECT_TRUE(budget.take_tessellation(10));
    EXPECT_FALSE(budget.take_tessellation(1));
    // The refused request was not charged: the total stays at the limit.
    EXPECT_EQ(budget.tessellation, gameswf::kMaxTessellationCostPerMovie);
}

namespace {

/// One solid fill made of the given closed polygons (points in twips), as shape 1, and a plain
/// square as shape 2.
Bytes polygonsMovie(const std::vector<std::vector<std::pair<int32_t, int32_t>>>& polygons) {
    // Moves are absolute and lines are relative to the point before. Each polygon needs at least
    // one point, since the first is read unchecked.
    std::vector<Record> records;
    for (const auto& polygon : polygons) {
        records.push_back(Record::moveTo(polygon[0].first, polygon[0].second, -1, 1));
        // Runs one past the last point, and the modulo leads back to the first: for four points, i
        // = 4 draws the edge from point 3 to point 0 that closes the outline.
        for (std::size_t i = 1; i <= polygon.size(); ++i) {
            const auto& from = polygon[i - 1];
            const auto& to = polygon[i % polygon.size()];
            records.push_back(Record::lineTo(to.first - from.first, to.second - from.second));
        }
    }
    SwfWriter w;
    w.shape(1, Rect{0, 100000, 0, 100000}, {Fill::solid(200, 40, 40)}, {}, records, 3);
    w.rectShape(2, 0, 0, 400, 400);
    w.showFrame();
    return w.finish(true);
}

}  // namespace

// A shape that is refused loses its mesh and leaves one log line naming it, while the movie still
// loads and the square, shape 2, keeps its mesh. The accepted rows guard the other side: the
// estimate must not turn away outlines that are merely large, and must log nothing for them.
TEST(SwfBadInput, FillsTheTessellatorWouldTakeTooLongOnAreRefusedAndTheRestLoads) {
    KitScope kit;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> squares, comb(1);
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j)
            squares.push_back({{i * 100, j * 100},
                               {i * 100 + 50, j * 100},
                               {i * 100 + 50, j * 100 + 50},
                               {i * 100, j * 100 + 50}});
    // Teeth pointing right: a vertical line meets all of them, at the root of each.
    comb[0].push_back({0, 0});
    // Four points a tooth, on a pitch of 40 twips: out at x = 20000, 20 twips along, back to x =
    // 1000 and 20 along the root. Tooth 1 spans y from 40 to 60, and its root runs on to 80, where
    // tooth 2 starts.
    for (int i = 0; i < 5000; ++i) {
        comb[0].push_back({20000, i * 40});
        comb[0].push_back({20000, i * 40 + 20});
        comb[0].push_back({1000, i * 40 + 20});
        comb[0].push_back({1000, i * 40 + 40});
    }
    comb[0].push_back({0, 5000 * 40});
    // Teeth pointing up: the sweep cuts the rest of the fill off at the foot of each.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> upward = comb;
    // Keeps the origin and the first 4000 teeth, 16,001 points, then closes the back at their
    // height. Swapping x and y afterwards mirrors the comb on the diagonal, which turns the teeth
    // upward.
    upward[0].resize(1 + 4 * 4000);
    upward[0].push_back({0, 4000 * 40});
    for (auto& point : upward[0]) std::swap(point.first, point.second);
    const struct {
        const char* what;
        Bytes movie;
        bool refused;
    } rows[] = {
        {"star {7/3}", starMovie(7, 3), false},
        {"star {101/50}", starMovie(101, 50), false},
        {"star {1001/500}", starMovie(1001, 500), true},
        {"10,000 squares in one fill", polygonsMovie(squares), true},
        {"2,500 squares in one fill", polygonsMovie({squares.begin(), squares.begin() + 2500}), false},
        {"a comb of 5,000 teeth pointing right", polygonsMovie(comb), true},
        {"a comb of 4,000 teeth pointing up", polygonsMovie(upward), true},
    };
    for (const auto& row : rows) {
        auto m = load(row.movie);
        ASSERT_TRUE(m->is_loaded()) << row.what;
        // The result is judged by the mesh alone: a refused shape is still in the movie as a
        // character, so the cast must succeed for it too.
        const auto* refused = dynamic_cast<const gameswf::shape_character_def*>(m->get_character_def(1));
        const auto* plain = dynamic_cast<const gameswf::shape_character_def*>(m->get_character_def(2));
        ASSERT_TRUE(refused && plain) << row.what;
        EXPECT_NE(plain->m_mesh, nullptr) << row.what;
        EXPECT_EQ(refused->m_mesh == nullptr, row.refused) << row.what;
        const std::vector<std::string> log = LogLines::take();
        if (row.refused) {
            ASSERT_EQ(log.size(), 1u) << row.what;
            EXPECT_NE(log[0].find("shape 1 refused"), std::string::npos) << log[0];
        } else {
            EXPECT_TRUE(log.empty()) << row.what;
        }
    }
}

TEST(SwfBadInput, MoviesOfHugeZeroBitmapsAreRefusedWithoutHoldingTheirPixels) {
    KitScope kit;
    render_handler_ogles handler;
    gameswf::set_render_handler(&handler);
    // Four 4096 x 4096 bitmaps of zeros, and fifteen (the most a read took before the pixel bound
    // was tied to what a movie carries).
    for (int count : {4, 15}) {
        const Bytes movie = zeroBitmapsMovie(count);
        EXPECT_LT(movie.size(), 4096u) << count;
        gameswf::smart_ptr<movie_def_impl> m;
        const std::size_t used = peakGrowth([&] { m = load(movie); });
        EXPECT_TRUE(m->is_failed()) << count;
        // One 4096 x 4096 bitmap at four bytes a pixel takes 64 MiB, so the peak must stay below
        // even a single decoded one, whether the movie carries four or fifteen.
        EXPECT_LT(used, 64u * 1024 * 1024) << count;
        const std::vector<std::string> log = LogLines::take();
        // One line whatever the count: the read ends at the first bitmap that is refused.
        ASSERT_EQ(log.size(), 1u) << count;
        EXPECT_NE(log[0].find("one-colour bitmap passes the size bound"), std::string::npos) << log[0];
    }
    // At the one-colour bound a bitmap loads; a row more is refused. Two colours of any size load.
    SwfWriter atBound;
    // 1024 x 1024 pixels, 4 MiB of zeros, is the largest one-colour bitmap that loads; the next
    // case adds a single row.
    atBound.losslessRaw(36, 1, 5, 1024, 1024, Bytes(1024 * 1024 * 4, 0));
    atBound.showFrame();
    EXPECT_TRUE(load(atBound.finish(true))->is_loaded());
    SwfWriter past;
    past.losslessRaw(36, 1, 5, 1024, 1025, Bytes(1024 * 1025 * 4, 0));
    past.showFrame();
    EXPECT_TRUE(load(past.finish(true))->is_failed());
    Bytes twoColours(1024 * 1025 * 4, 0);
    // Changes one byte of the very last pixel. The bitmap no longer has one colour, but a check
    // that stopped before the end of the data would take it for one and refuse it.
    twoColours.back() = 1;
    SwfWriter large;
    large.losslessRaw(36, 1, 5, 1024, 1025, twoColours);
    large.showFrame();
    EXPECT_TRUE(load(large.finish(true))->is_loaded());
    // A JPEG of one colour past the bound too.
    SwfWriter jpeg;
    jpeg.jpeg(21, 1, encodeJpeg(1024, 1025, solidRgb(1024, 1025, 30, 60, 90)));
    jpeg.showFrame();
    EXPECT_TRUE(load(jpeg.finish(true))->is_failed());
    // The refusals above left log lines that would be counted by a later test.
    LogLines::take();
}
