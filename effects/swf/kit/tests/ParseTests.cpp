/*
 * Checks two layers, the second resting on the first. The SwfWriterBytes tests compare the
 * writer's output with literal bytes, with a bit-by-bit reference and with the same edges written
 * one at a time. The SwfParse tests then build movies with that writer, load them inline under a
 * KitScope, and read the parsed definitions back by character id or through the JSON dump. Four of
 * them share richMovie, so an id, label or style changed there must be changed in their
 * expectations too. Coordinates are in twips, 20 to a pixel.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>

#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/gameswf_dump.h"
#include "effects/swf/kit/tests/KitTestSupport.h"

using namespace swftest;
using gameswf::movie_def_impl;

namespace {

// Gives at most n bytes and stops early at the end of b, so asking for 64 of a 25-byte movie
// prints the whole movie.
std::string hex(const Bytes& b, std::size_t n) {
    std::string out;
    // Two digits, the space and the terminator fill the four bytes exactly.
    char buf[4];
    for (std::size_t i = 0; i < n && i < b.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X ", b[i]);
        out += buf;
    }
    // Drops the space after the last byte; the guard is needed because pop_back on an empty string
    // is undefined.
    if (!out.empty()) out.pop_back();
    return out;
}

/// A movie with a bit of everything: shapes, a bitmap, a sprite with labels, exports, a button,
/// a font with a static and an edit text.
SwfWriter richMovie() {
    // Hands back the writer and not its bytes, so that a test can finish the same content both
    // plain and compressed. Ids run from 1 to 8: bitmap, rectangle, shape, sprite, button, font,
    // static text, edit text. Anything another character refers to is defined before it.
    SwfWriter w;
    w.background(0x10, 0x20, 0x30);
    w.lossless2Rgba(1, 2, 2, Bytes(16, 0x80));
    w.rectShape(2, 0, 0, 200, 100);
    w.shape(3, Rect{-100, 300, -50, 250},
            {Fill::solid(1, 2, 3, 4), Fill::gradient(0x10, {{0, 0xFF0000FF}, {255, 0x0000FFFF}}),
             Fill::gradient(0x13, {{0, 0x00FF00FF}, {128, 0xFFFFFF80}}), Fill::bitmap(1, 0x40)},
            {Line{40, {9, 8, 7, 255}}},
            {Record::moveTo(0, 0, 1, 2, 1), Record::lineTo(100, 0), Record::curveTo(50, 50, -50, 50),
             Record::moveTo(10, 10, 3, 4, 0), Record::lineTo(-10, 100)},
            4);
    // A label belongs to the frame that the next showFrame closes, so "idle" names frame 0 and
    // "walk", written after two showFrames, names frame 2.
    Tags body;
    body.label("idle");
    body.placeAt(1, 2, 0, 0, "body");
    body.showFrame();
    body.placeAt(2, 3, 100, 0, "arm");
    body.showFrame();
    body.label("walk");
    // The argument is a depth, not an id: the body goes, and the arm placed on the frame before
    // stays on at depth 2.
    body.remove(1);
    body.showFrame();
    w.sprite(4, body);
    // Each record is states, character, depth and matrix. The state bits are 1 up, 2 over, 4 down
    // and 8 hit, so the middle record serves both over and down.
    w.button2(5, {{1, 2, 1, Matrix()}, {2 | 4, 3, 2, Matrix::translate(20, 0)}, {8, 2, 3, Matrix()}});
    w.font2(6, "Test Sans", {'A', 'B'});
    // The last list holds glyph indices into font 6 and not character codes: 0, 1, 0 spells "ABA".
    w.text(7, 6, Rect{0, 2000, 0, 400}, 240, {0, 1, 0});
    w.editText(8, 6, Rect{0, 4000, 0, 600}, 300, "Привет");
    w.exportAssets({{4, "Hero"}});
    // Id 0 stands for the main timeline, so this name has no character that could be placed.
    w.symbolClass({{5, "ru.game.ui.Button"}, {0, "ru.game.Main"}});
    w.placeAt(1, 4, 200, 200, "hero");
    w.showFrame();
    w.remove(1);
    w.showFrame();
    return w;
}

}  // namespace

TEST(SwfWriterBytes, GoldenEmptyMovieAndLongTagHeader) {
    SwfWriter empty;
    empty.showFrame();
    // Reading the bytes: "FWS", version 10 and length 25; then a rectangle of 5 + 4 x 15 = 65 bits
    // padded to 9 bytes, where 550 x 20 = 11000 needs 15 signed bits; rate 24 in 8.8 fixed point;
    // one frame; ShowFrame as 1 << 6 = 0x40; End.
    EXPECT_EQ(hex(empty.finish(), 64),
              "46 57 53 0A 19 00 00 00 78 00 05 5F 00 00 0F A0 00 00 18 01 00 40 00 00 00");

    SwfWriter w;
    Bytes noise(64);
    // The bytes must resist deflate. A plain run of one value would shrink to a few bytes, and the
    // tag would then get the short header that this part is not about.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 97 + (i >> 2) * 13);
    w.lossless2Rgba(1, 4, 4, noise);  // 7 header bytes + zlib data: longer than 62 bytes
    const Bytes movie = w.finish();
    const std::size_t tag = 8 + 9 + 4;  // header, frame rectangle, rate and count
    // Code 36 in the upper ten bits and 63 in the lower six make 36 x 64 + 63 = 0x093F, stored low
    // byte first. The 63 says that a 32-bit length follows.
    EXPECT_EQ(hex(Bytes(movie.begin() + tag, movie.begin() + tag + 2), 2), "3F 09");
    const uint32_t length =
        movie[tag + 2] | (movie[tag + 3] << 8) | (movie[tag + 4] << 16) | (movie[tag + 5] << 24);
    EXPECT_GT(length, 62u);
    // The 6 is the two-byte code plus the four-byte length. Reaching the exact end of the movie
    // proves that the length counts the payload alone.
    EXPECT_EQ(tag + 6 + length + 2, movie.size());  // the tag, then End
}

// Bit fields of every width from every bit position come out as a bit-by-bit writer puts them.
TEST(SwfWriterBytes, BitFieldsMatchABitByBitWriter) {
    std::vector<uint8_t> expected;
    uint8_t acc = 0;
    int count = 0;
    // Pushes bits in from the highest to the lowest and stores a byte at every eighth. It takes
    // just the low bits of the value, so ub must likewise ignore whatever lies above the field's
    // width.
    auto reference = [&](uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            acc = static_cast<uint8_t>((acc << 1) | ((value >> i) & 1u));
            if (++count == 8) {
                expected.push_back(acc);
                acc = 0;
                count = 0;
            }
        }
    };
    BitWriter w;
    uint32_t value = 0x9E3779B9u;
    for (int round = 0; round < 3; ++round) {
        // Width 0 is included: the reference adds nothing for it, so the writer must not move
        // either.
        for (int bits = 0; bits <= 32; ++bits) {
            // Unsigned arithmetic wraps, which gives the same well-mixed values on each run.
            value = value * 1664525u + 1013904223u;
            w.ub(value, bits);
            reference(value, bits);
            // Minus the width always fits a signed field of that width: -1 in 1 bit, -2 in 2 bits,
            // -3 in 3 bits and so on.
            w.sb(-static_cast<int32_t>(bits), bits);
            reference(static_cast<uint32_t>(-static_cast<int32_t>(bits)), bits);
        }
    }
    if (count) expected.push_back(static_cast<uint8_t>(acc << (8 - count)));
    EXPECT_EQ(w.take(), expected);
}

// A repeated field sequence comes out as the same calls one by one would put it, from every
// starting bit position and for counts around the eight-call blocks it copies.
TEST(SwfWriterBytes, RepeatedEdgesEqualEdgesWrittenOneByOne) {
    // Four edges of different encoded lengths. Whatever the length of n bits, eight repeats take n
    // whole bytes and come back to the same bit position, which is why blocks of eight calls can
    // be copied as bytes.
    const Record edges[] = {Record::curveTo(60000, 0, 60000, 0), Record::lineTo(1, -1), Record::lineTo(-300, 7),
                            Record::curveTo(-5, 9, 1000, -70000)};
    for (const Record& edge : edges) {
        for (int lead = 0; lead < 8; ++lead) {
            for (std::size_t count : {0, 1, 7, 8, 15, 16, 23, 24, 25, 31, 100, 1001}) {
                BitWriter repeated, single;
                // Writes 0 to 7 bits first so that the repeated part starts at each possible
                // position within a byte.
                repeated.ub(0x5Au, lead);
                single.ub(0x5Au, lead);
                repeated.repeat(count, [&] { writeEdge(repeated, edge); });
                for (std::size_t i = 0; i < count; ++i) writeEdge(single, edge);
                // Three more bits after the run show that the unfinished byte and its bit count
                // were left right, which the completed bytes alone would not.
                repeated.ub(0x3u, 3);
                single.ub(0x3u, 3);
                EXPECT_EQ(repeated.take(), single.take()) << "lead " << lead << ", count " << count;
            }
        }
    }
}

// The width of a signed field is the least that holds each value, from 1 bit to 32.
TEST(SwfWriterBytes, SignedFieldWidthIsTheLeastThatHoldsEveryValue) {
    // A field of n bits holds -2^(n-1) to 2^(n-1) - 1. The 64-bit arithmetic keeps the bounds for
    // 32 bits from overflowing.
    auto holds = [](int64_t v, int bits) { return v >= -(int64_t(1) << (bits - 1)) && v < (int64_t(1) << (bits - 1)); };
    std::vector<int32_t> values = {0, INT32_MIN, INT32_MAX};
    // Takes each power of two and its negative together with both neighbours, since the needed
    // width changes there: 7 fits 4 bits, 8 needs 5, while -8 still fits 4.
    for (int shift = 0; shift < 31; ++shift)
        for (int64_t v : {int64_t(1) << shift, -(int64_t(1) << shift)})
            for (int64_t d = -1; d <= 1; ++d) values.push_back(static_cast<int32_t>(v + d));
    for (int32_t v : values) {
        const int n = sbits({v});
        EXPECT_TRUE(holds(v, n)) << v;
        // One bit is the least width, reached by 0 and -1, and a test of zero bits would shift by
        // a negative count.
        if (n > 1) EXPECT_FALSE(holds(v, n - 1)) << v;
    }
    // -9 is past the -8 that 4 bits reach. 60000 lies between 32767 and 65535, the top values of
    // 16 and 17 bits, so the zeros beside it change nothing.
    EXPECT_EQ(sbits({3, -9, 0}), 5);
    EXPECT_EQ(sbits({60000, 0, 60000, 0}), 17);
}

TEST(SwfParse, HeaderAndPlainAndCompressedDumpAlike) {
    KitScope kit;
    const SwfWriter w = richMovie();
    // No player is passed, so each load makes its own. The equal names therefore cannot let one
    // load answer for the other, and the names in the two dumps agree.
    auto plain = load(w.finish(false), "a.swf");
    auto packed = load(w.finish(true), "a.swf");
    ASSERT_TRUE(plain->is_loaded());
    ASSERT_TRUE(packed->is_loaded());
    EXPECT_FALSE(plain->is_compressed());
    EXPECT_TRUE(packed->is_compressed());
    EXPECT_EQ(plain->get_version(), 10);
    EXPECT_FLOAT_EQ(plain->get_frame_rate(), 24.f);
    EXPECT_EQ(plain->get_frame_count(), 2);
    EXPECT_EQ(plain->get_width_pixels(), 550);
    EXPECT_EQ(plain->get_height_pixels(), 400);
    EXPECT_EQ(plain->get_background_color(), gameswf::rgba(0x10, 0x20, 0x30, 255));
    const Bytes plainBytes = w.finish(false), packedBytes = w.finish(true);
    std::string a =
        gameswf::dump_movie_json(plain.get(), gameswf::list_tags(plainBytes.data(), plainBytes.size()));
    std::string b =
        gameswf::dump_movie_json(packed.get(), gameswf::list_tags(packedBytes.data(), packedBytes.size()));
    EXPECT_NE(a.find("\"tags\":[[9,3],"), std::string::npos) << a;  // SetBackgroundColor first
    // The signature is the one difference allowed. After this swap the dumps must match as whole
    // strings, tag lists included.
    b = std::regex_replace(b, std::regex("\"CWS\""), "\"FWS\"");
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"state\":\"loaded\""), std::string::npos);
}

TEST(SwfParse, SpriteLabelsAndFrameDisplayLists) {
    KitScope kit;
    auto m = load(richMovie().finish());
    ASSERT_TRUE(m->is_loaded());
    auto* sprite = m->get_character_def(4)->cast_to_sprite_definition();
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->get_labels().size(), 2u);
    EXPECT_EQ(sprite->get_labels()[0].m_name, "idle");
    EXPECT_EQ(sprite->get_labels()[0].m_frame, 0);
    EXPECT_EQ(sprite->get_labels()[1].m_name, "walk");
    EXPECT_EQ(sprite->get_labels()[1].m_frame, 2);
    EXPECT_EQ(sprite->get_frame_count(), 3);

    // A display list carries over from frame to frame until something is removed, so frame 1 must
    // still list the body although that frame places just the arm.
    const std::string json = gameswf::dump_movie_json(m.get());
    EXPECT_NE(json.find("{\"name\":\"idle\",\"frame\":0},{\"name\":\"walk\",\"frame\":2}"),
              std::string::npos);
    // Frame 0: body; frame 1: body and arm; frame 2: arm only.
    EXPECT_NE(json.find("\"display\":[[{\"depth\":1,\"id\":2,\"name\":\"body\""), std::string::npos) << json;
    // The matrix is printed row by row, so the third number is the x offset of 100 twips. The
    // leading bracket matters: it makes the arm the first entry of its frame, which is true of
    // frame 2 and not of frame 1.
    EXPECT_NE(json.find("[{\"depth\":2,\"id\":3,\"name\":\"arm\",\"matrix\":[1,0,100,0,1,0]"),
              std::string::npos);
    // The main timeline: the hero on frame 0, nothing on frame 1.
    EXPECT_NE(
        json.find(
            "\"main\":{\"frames\":2,\"labels\":[],\"display\":[[{\"depth\":1,\"id\":4,\"name\":\"hero\""),
        std::string::npos);
    // The end of the dump: the hero closes frame 0, an empty list is frame 1, and the rest closes
    // the display, the main timeline and the document.
    EXPECT_NE(json.find("}],[]]}}"), std::string::npos);
}

TEST(SwfParse, ExportsAndSymbolClassNamesWithTheMainTimelineNotPlaceable) {
    KitScope kit;
    auto m = load(richMovie().finish());
    ASSERT_TRUE(m->is_loaded());
    // Names from ExportAssets and SymbolClass land in one list in stream order, which the indices
    // below depend on.
    ASSERT_EQ(m->get_exports().size(), 3u);
    EXPECT_EQ(m->get_exports()[0].m_name, "Hero");
    EXPECT_EQ(m->get_exports()[1].m_name, "ru.game.ui.Button");
    EXPECT_EQ(m->get_exports()[2].m_character_id, 0);
    EXPECT_EQ(m->get_exported_character("Hero"), m->get_character_def(4));
    EXPECT_EQ(m->get_exported_character("ru.game.ui.Button"), m->get_character_def(5));
    // A name bound to id 0 and an unknown name both give null here; the export list is what tells
    // them apart.
    EXPECT_EQ(m->get_exported_character("ru.game.Main"), nullptr);
    EXPECT_EQ(m->get_exported_character("Missing"), nullptr);
    const std::string json = gameswf::dump_movie_json(m.get());
    EXPECT_NE(json.find("{\"name\":\"ru.game.Main\",\"id\":0,\"placeable\":false}"), std::string::npos);
}

TEST(SwfParse, ShapesButtonsFontsAndTexts) {
    KitScope kit;
    auto m = load(richMovie().finish());
    ASSERT_TRUE(m->is_loaded());

    // The cast is unchecked, so the assertion on kind() has to come before any field is read.
    auto* shape = static_cast<gameswf::shape_character_def*>(m->get_character_def(3));
    ASSERT_STREQ(shape->kind(), "shape");
    EXPECT_EQ(shape->m_bound.m_x_min, -100);
    EXPECT_EQ(shape->m_bound.m_y_max, 250);
    ASSERT_EQ(shape->m_fill_styles.size(), 4u);
    EXPECT_EQ(shape->m_fill_styles[0].m_color, gameswf::rgba(1, 2, 3, 4));
    EXPECT_EQ(shape->m_fill_styles[1].m_gradients.size(), 2u);
    EXPECT_EQ(shape->m_fill_styles[1].m_gradients[1].m_color, gameswf::rgba(0, 0, 255, 255));
    EXPECT_FLOAT_EQ(shape->m_fill_styles[2].m_focal_point, 0.5f);
    EXPECT_TRUE(shape->m_fill_styles[3].is_bitmap());
    EXPECT_FALSE(shape->m_fill_styles[3].is_clipped());
    EXPECT_EQ(shape->m_fill_styles[3].m_bitmap_character.get(), m->get_character_def(1));
    ASSERT_EQ(shape->m_line_styles.size(), 1u);  // a LINESTYLE2: width and colour
    EXPECT_EQ(shape->m_line_styles[0].m_width, 40);
    EXPECT_EQ(shape->m_line_styles[0].m_color, gameswf::rgba(9, 8, 7, 255));
    ASSERT_EQ(shape->m_paths.size(), 2u);
    EXPECT_EQ(shape->m_paths[0].m_fill0, 1);
    EXPECT_EQ(shape->m_paths[0].m_fill1, 2);
    EXPECT_EQ(shape->m_paths[0].m_line, 1);
    ASSERT_EQ(shape->m_paths[0].m_edges.size(), 2u);
    // Edges are stored with absolute points although the file holds differences. The pen is at
    // (100, 0) after the line; adding (50, 50) gives the control point (150, 50), and adding (-50,
    // 50) to that gives the end (100, 100).
    const gameswf::edge& curve = shape->m_paths[0].m_edges[1];
    EXPECT_FALSE(curve.is_straight());
    EXPECT_EQ(curve.m_cx, 150);
    EXPECT_EQ(curve.m_cy, 50);
    EXPECT_EQ(curve.m_ax, 100);
    EXPECT_EQ(curve.m_ay, 100);
    EXPECT_EQ(shape->m_paths[1].m_ax, 10);
    EXPECT_EQ(shape->m_paths[1].m_edges[0].m_ay, 110);

    auto* button = static_cast<gameswf::button_character_definition*>(m->get_character_def(5));
    ASSERT_EQ(button->m_records.size(), 3u);
    EXPECT_TRUE(button->m_records[0].m_up);
    EXPECT_TRUE(button->m_records[1].m_over && button->m_records[1].m_down && !button->m_records[1].m_up);
    EXPECT_EQ(button->m_records[1].m_matrix.m_[0][2], 20);
    EXPECT_TRUE(button->m_records[2].m_hit);

    auto* f = static_cast<gameswf::font*>(m->get_character_def(6));
    EXPECT_EQ(f->m_name, "Test Sans");
    ASSERT_EQ(f->m_glyphs.size(), 2u);
    EXPECT_EQ(f->m_glyphs[1]->m_paths.size(), 1u);
    EXPECT_EQ(f->m_code_table, (std::vector<uint16_t>{'A', 'B'}));

    auto* text = static_cast<gameswf::text_character_def*>(m->get_character_def(7));
    ASSERT_EQ(text->m_records.size(), 1u);
    EXPECT_EQ(text->m_records[0].m_font_id, 6);
    EXPECT_EQ(text->m_records[0].m_text_height, 240);
    // Neither this colour nor the advance of 400 is passed by richMovie: both come from the
    // writer's text method. The same holds below for the edit text's colour, alignment and
    // margins.
    EXPECT_EQ(text->m_records[0].m_color, gameswf::rgba(10, 20, 30, 255));
    ASSERT_EQ(text->m_records[0].m_glyphs.size(), 3u);
    EXPECT_EQ(text->m_records[0].m_glyphs[1].m_glyph_index, 1);
    EXPECT_EQ(text->m_records[0].m_glyphs[1].m_advance, 400);

    auto* edit = static_cast<gameswf::edit_text_character_def*>(m->get_character_def(8));
    EXPECT_EQ(edit->m_font_id, 6);
    EXPECT_EQ(edit->m_text_height, 300);
    EXPECT_EQ(edit->m_color, gameswf::rgba(0x11, 0x22, 0x33, 0xFF));
    EXPECT_EQ(edit->m_alignment, 2);
    EXPECT_EQ(edit->m_left_margin, 40);
    EXPECT_EQ(edit->m_right_margin, 60);
    EXPECT_EQ(edit->m_default_text, "Привет");
    EXPECT_EQ(edit->m_rect.m_x_max, 4000);
}

TEST(SwfParse, PlaceObjectAttributes) {
    KitScope kit;
    SwfWriter w;
    w.rectShape(1, 0, 0, 100, 100);
    Place p;
    p.depth = 3;
    p.id = 1;
    p.hasMatrix = true;
    p.matrix.a = 2;
    p.matrix.d = -1;
    p.matrix.b = 0.5;
    p.matrix.tx = -40;
    p.hasCxform = true;
    // Multipliers are in 256ths, so 128 is read back as 0.5, while additive terms stay whole
    // numbers. Index 3 is alpha and index 0 is red.
    p.cxform.mult[3] = 128;
    p.cxform.add[0] = 10;
    p.name = "mask";
    p.clipDepth = 7;
    p.ratio = 9;
    p.blendMode = 8;
    w.place(p);
    w.place1(4, 1, Matrix::translate(5, 6));
    w.showFrame();
    auto m = load(w.finish());
    ASSERT_TRUE(m->is_loaded());
    const auto& tags = m->get_main_timeline()->get_frame_tags(0);
    ASSERT_EQ(tags.size(), 2u);
    const gameswf::place_info& a = tags[0];
    // The two placements check two encodings: place() is expected as tag 70, which can carry the
    // blend mode, and place1() as tag 4.
    EXPECT_EQ(a.m_tag_type, 70);
    EXPECT_EQ(a.m_depth, 3);
    EXPECT_EQ(a.m_character_id, 1);
    EXPECT_FLOAT_EQ(a.m_matrix.m_[0][0], 2.f);
    EXPECT_FLOAT_EQ(a.m_matrix.m_[1][1], -1.f);
    // In m_ the first index is the row: a and tx are in row 0, b and d in row 1.
    EXPECT_FLOAT_EQ(a.m_matrix.m_[1][0], 0.5f);
    EXPECT_FLOAT_EQ(a.m_matrix.m_[0][2], -40.f);
    EXPECT_FLOAT_EQ(a.m_cxform.m_[3][0], 0.5f);
    EXPECT_FLOAT_EQ(a.m_cxform.m_[0][1], 10.f);
    EXPECT_EQ(a.m_name, "mask");
    EXPECT_EQ(a.m_clip_depth, 7);
    EXPECT_EQ(a.m_ratio, 9);
    EXPECT_EQ(a.m_blend_mode, 8);
    EXPECT_EQ(tags[1].m_tag_type, 4);
    EXPECT_EQ(tags[1].m_matrix.m_[1][2], 6.f);
}

TEST(SwfParse, NewStyleArraysAppendAndReindex) {
    KitScope kit;
    Record change;
    // The change record swaps in new arrays in the middle of a shape. In the file, indices start
    // again from 1 after it; the parser keeps one growing array and shifts later indices by the
    // number of styles already there.
    change.kind = Record::Style;
    change.newStyles = true;
    change.newFills = {Fill::solid(0, 0, 9), Fill::solid(0, 0, 10)};
    change.newLines = {Line()};
    Record pick = Record::moveTo(5, 5, 2, -1, 1);
    SwfWriter w;
    w.shape(1, Rect{0, 100, 0, 100}, {Fill::solid(1, 1, 1)}, {},
            {Record::moveTo(0, 0, 1), Record::lineTo(10, 0), change, pick, Record::lineTo(0, 10)}, 2);
    w.showFrame();
    auto m = load(w.finish());
    ASSERT_TRUE(m->is_loaded());
    auto* shape = static_cast<gameswf::shape_character_def*>(m->get_character_def(1));
    ASSERT_EQ(shape->m_fill_styles.size(), 3u);
    ASSERT_EQ(shape->m_line_styles.size(), 1u);
    ASSERT_EQ(shape->m_paths.size(), 2u);
    EXPECT_EQ(shape->m_paths[0].m_fill0, 1);
    EXPECT_FALSE(shape->m_paths[0].m_new_shape);
    // One old fill plus index 2 gives 3, counted from 1, so its colour is in slot 2 of the vector.
    // No lines came before, so line index 1 stays 1.
    EXPECT_EQ(shape->m_paths[1].m_fill0, 3);  // index 2 of the new array
    EXPECT_EQ(shape->m_fill_styles[2].m_color, gameswf::rgba(0, 0, 10, 255));
    EXPECT_EQ(shape->m_paths[1].m_line, 1);
    EXPECT_EQ(shape->m_paths[1].m_ax, 5);

    // In a DefineShape (version 1) a change of style arrays is malformed.
    SwfWriter v1;
    // The same change record as above, so the version is what makes the load fail. A failed load
    // still gives a definition that can be asked for its state.
    v1.shape(1, Rect{0, 100, 0, 100}, {Fill::solid(1, 1, 1)}, {}, {Record::moveTo(0, 0, 1), change}, 1);
    v1.showFrame();
    EXPECT_TRUE(load(v1.finish())->is_failed());
}

TEST(SwfParse, DefineButtonVideoAndSkippedTags) {
    KitScope kit;
    SwfWriter w;
    w.rectShape(1, 0, 0, 100, 100);
    BitWriter button;  // DefineButton: records without colour transforms, then actions
    button.u16(2);
    // State bits up and hit, followed by character 1 at depth 3 and the matrix. The zero byte
    // after the matrix ends the list of records.
    button.u8(0x01 | 0x08);
    button.u16(1);
    button.u16(3);
    writeMatrix(button, Matrix::translate(40, 0));
    button.u8(0);
    button.raw({0x07, 0x00});  // an action record (stop) and its end: not run
    w.tag(7, button.take());
    // All values are 16 bits, low byte first: 0x40, 0x01 is 320 and 0xF0, 0x00 is 240.
    w.tag(60, {3, 0, 10, 0, 0x40, 0x01, 0xF0, 0x00, 0, 2});  // video 3: 10 frames, 320 x 240
    w.tag(61, {3, 0, 0, 0, 1, 2, 3});                        // a video frame
    w.tag(82, Bytes(40, 0xAB));                              // DoABC
    w.tag(12, {0x07, 0x00});                                 // DoAction
    w.tag(8, {0xFF, 0xD8, 0xFF, 0xD9});                      // JPEGTables
    // A tag that is passed over must be passed over by exactly its length, or the placement and
    // the frame after it would be misread.
    w.tag(777, Bytes(5, 1));                                 // unknown
    w.placeAt(1, 3, 0, 0, "video");
    w.showFrame();
    auto m = load(w.finish());
    ASSERT_TRUE(m->is_loaded());
    auto* b = static_cast<gameswf::button_character_definition*>(m->get_character_def(2));
    ASSERT_EQ(b->m_records.size(), 1u);
    EXPECT_TRUE(b->m_records[0].m_up && b->m_records[0].m_hit && !b->m_records[0].m_over);
    EXPECT_EQ(b->m_records[0].m_depth, 3);
    EXPECT_EQ(b->m_records[0].m_matrix.m_[0][2], 40);
    ASSERT_STREQ(m->get_character_def(3)->kind(), "video");
    auto r = m->create_instance();
    gameswf::character* video = r->get_root_movie()->get_character_at_depth(1);
    ASSERT_NE(video, nullptr);
    gameswf::rect bound;
    video->get_bound(bound);
    EXPECT_EQ(bound.m_x_max, 320 * 20);
    EXPECT_EQ(bound.m_y_max, 240 * 20);
    // The shape, the button and the video; none of the other tags may add a character.
    EXPECT_EQ(m->get_characters().size(), 3u);
}
