/*
 * Writes SWF movies into byte vectors. BitWriter is the base layer, which packs bit fields and
 * little-endian numbers; the free write functions use it to encode rectangles, matrices, fills and
 * shape records; Tags wraps finished bodies in tag headers and appends them to one timeline.
 * SwfWriter is itself the main timeline and adds the definition tags, and its finish puts the file
 * header in front. Tags land in the output in the order of the calls, so define characters before
 * placing them, fill a sprite's Tags before passing it to sprite, and call finish last.
 */
#pragma once
// A small SWF writer: FWS and CWS movies built tag by tag from the published format. Shapes
// (solid, gradient and bitmap fills, lines, curves), the five bitmap tags (JPEG through libjpeg,
// lossless through zlib), sprites with frames, labels, placements and removals, clip depths,
// colour transforms and blend modes, exports and SymbolClass, buttons, fonts and texts, and DoABC
// code blocks (AbcWriter.h). The test movies of the generated content and the SWF tests are made
// with it. Header-only.

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "devserver/content/swf/AbcWriter.h"

namespace swftest {

using Bytes = std::vector<uint8_t>;

/// Bits written most significant first, as SWF reads them.
class BitWriter {
public:
    void ub(uint32_t value, int bits) {
        // As many bits at a time as the pending byte takes.
        while (bits > 0) {
            // Writing 5 bits with 6 already pending takes 2 bits to fill the byte and then the
            // other 3. The mask drops everything above the asked width, which lets sb pass
            // negative numbers whole. A width of 0 writes nothing.
            const int take = std::min(bits, 8 - m_count);
            const uint32_t chunk = (value >> (bits - take)) & ((1u << take) - 1u);
            m_acc = static_cast<uint8_t>((m_acc << take) | chunk);
            m_count += take;
            bits -= take;
            if (m_count == 8) flushByte();
        }
    }
    // Keeps the low bits of the two's complement form: -3 in 3 bits is 101. The width must be
    // large enough for the sign bit, which is what sbits works out.
    void sb(int32_t value, int bits) { ub(static_cast<uint32_t>(value), bits); }
    void align() {
        if (m_count) {
            m_acc = static_cast<uint8_t>(m_acc << (8 - m_count));
            flushByte();
        }
    }
    void u8(unsigned v) {
        align();
        bytes.push_back(static_cast<uint8_t>(v));
    }
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void str(const std::string& s) {
        align();
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    void raw(const Bytes& b) {
        align();
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    // Hands the buffer over by move, so this is the writer's last use. Reading the field directly
    // instead would miss the bits still pending.
    Bytes take() {
        align();
        return std::move(bytes);
    }
    /// Calls write() `count` times; write() must put the same bits each time. Eight calls put
    /// whole bytes and leave the pending bits as they found them, so after sixteen calls every
    /// further eight append a copy of the bytes the eight before made (same bytes, far fewer calls).
    template <class Write>
    void repeat(std::size_t count, Write write) {
        std::size_t done = 0;
        for (; done < count && done < 8; ++done) write();
        // The first eight calls also flush bits left pending from before the run, so their bytes
        // can't serve as the pattern; the second eight start with the run's own bits and can. A
        // count of 30 makes 8 calls, 8 recorded calls, one copied block of 8 and 6 single calls.
        if (count - done >= 16) {
            const std::size_t start = bytes.size();
            for (int i = 0; i < 8; ++i) write();
            done += 8;
            // A separate copy, because inserting a range of a vector into itself is not allowed.
            const Bytes block(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
            bytes.reserve(bytes.size() + (count - done) / 8 * block.size());
            for (; count - done >= 8; done += 8) bytes.insert(bytes.end(), block.begin(), block.end());
        }
        for (; done < count; ++done) write();
    }

    Bytes bytes;

private:
    void flushByte() {
        bytes.push_back(m_acc);
        m_acc = 0;
        m_count = 0;
    }
    uint8_t m_acc = 0;
    int m_count = 0;
};

/// Bits of a signed field holding every value.
inline int sbits(std::initializer_list<int32_t> values) {
    int n = 1;
    for (int32_t v : values) {
        // The significant bits of v (of ~v when negative) and a sign bit.
        const uint32_t magnitude = static_cast<uint32_t>(v < 0 ? ~v : v);
        // 5 needs 4 bits (0101) and -4 needs 3 (100), since ~(-4) is 3. Zero and -1 both give
        // magnitude 0, which is kept away from __builtin_clz because its result for 0 is
        // undefined.
        const int bits = magnitude == 0 ? 1 : 33 - __builtin_clz(magnitude);
        if (bits > n) n = bits;
    }
    return n;
}

struct Rect {
    int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// The four values share one width, stored in 5 bits. A 64-pixel stage has 1280 as its largest
// value, so n = 12 and the record takes 5 + 48 bits, padded to 7 bytes.
inline void writeRect(BitWriter& w, const Rect& r) {
    const int n = sbits({r.xmin, r.xmax, r.ymin, r.ymax});
    w.align();
    w.ub(static_cast<uint32_t>(n), 5);
    w.sb(r.xmin, n);
    w.sb(r.xmax, n);
    w.sb(r.ymin, n);
    w.sb(r.ymax, n);
    w.align();
}

/// a, b, c, d as in x' = a x + c y + tx, y' = b x + d y + ty (SWF: ScaleX, RotateSkew0,
/// RotateSkew1, ScaleY); translations in twips.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1;
    int32_t tx = 0, ty = 0;
    static Matrix translate(int32_t x, int32_t y) {
        Matrix m;
        m.tx = x;
        m.ty = y;
        return m;
    }
};

inline void writeMatrix(BitWriter& w, const Matrix& m) {
    w.align();
    auto fx = [](double v) { return static_cast<int32_t>(std::lround(v * 65536.0)); };
    // A pair equal to its identity value is left out behind a 0 bit; if one of the two differs,
    // both are written. The identity matrix shrinks to two 0 bits and a zero width, one byte after
    // padding.
    const bool scale = m.a != 1 || m.d != 1;
    w.ub(scale, 1);
    if (scale) {
        const int n = sbits({fx(m.a), fx(m.d)});
        w.ub(static_cast<uint32_t>(n), 5);
        w.sb(fx(m.a), n);
        w.sb(fx(m.d), n);
    }
    const bool rotate = m.b != 0 || m.c != 0;
    w.ub(rotate, 1);
    if (rotate) {
        const int n = sbits({fx(m.b), fx(m.c)});
        w.ub(static_cast<uint32_t>(n), 5);
        w.sb(fx(m.b), n);
        w.sb(fx(m.c), n);
    }
    const int n = (m.tx || m.ty) ? sbits({m.tx, m.ty}) : 0;
    w.ub(static_cast<uint32_t>(n), 5);
    w.sb(m.tx, n);
    w.sb(m.ty, n);
    w.align();
}

/// Multipliers in 8.8 fixed point (256 = 1), additive terms as integers.
struct Cxform {
    int32_t mult[4] = {256, 256, 256, 256};
    int32_t add[4] = {0, 0, 0, 0};
};

inline void writeCxform(BitWriter& w, const Cxform& cx, bool alpha) {
    const int channels = alpha ? 4 : 3;
    // One width serves all terms and is stored in 4 bits, so a term must fit in 15 signed bits.
    // The default multiplier 256 already needs 10.
    int n = 1;
    for (int i = 0; i < channels; ++i) n = std::max(n, sbits({cx.mult[i], cx.add[i]}));
    w.align();
    // The flag for add terms comes first, yet the multipliers are written before the additive
    // terms; the format fixes both orders. Identity terms are written out too.
    w.ub(1, 1);  // add terms
    w.ub(1, 1);  // mult terms
    w.ub(static_cast<uint32_t>(n), 4);
    for (int i = 0; i < channels; ++i) w.sb(cx.mult[i], n);
    for (int i = 0; i < channels; ++i) w.sb(cx.add[i], n);
    w.align();
}

inline Bytes deflate(const Bytes& raw) {
    // compressBound gives the worst-case size, compress2 replaces it with the size used, and the
    // buffer is cut to that. The result is a zlib stream with its header, as the lossless tags and
    // CWS bodies expect.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

/// RGB pixels (3 bytes each, rows top first) as a baseline JPEG.
inline Bytes encodeJpeg(int width, int height, const Bytes& rgb, int quality = 95) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    // libjpeg allocates the output block and sets mem and memSize when it finishes; the block
    // belongs to this function, hence the copy into out before the free.
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    // Set before jpeg_set_defaults, which picks its settings from the input colour space; the
    // quality call in turn has to follow the defaults.
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rgb.data() + static_cast<std::size_t>(cinfo.next_scanline) * width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return out;
}

inline Bytes solidRgb(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    Bytes px(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < px.size(); i += 3) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
    }
    return px;
}

// The type decides which fields count: color for 0, stops and matrix for gradients, bitmapId and
// matrix for bitmaps. writeFill ignores the rest.
struct Fill {
    int type = 0;  // 0x00 solid, 0x10 linear, 0x12 radial, 0x13 focal, 0x40..0x43 bitmap
    uint8_t color[4] = {255, 0, 0, 255};
    std::vector<std::pair<uint8_t, uint32_t>> stops;  // ratio, 0xRRGGBBAA
    int bitmapId = 0;
    Matrix matrix;
    static Fill solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        Fill f;
        f.color[0] = r;
        f.color[1] = g;
        f.color[2] = b;
        f.color[3] = a;
        return f;
    }
    static Fill bitmap(int id, int type = 0x41, Matrix m = Matrix()) {
        Fill f;
        f.type = type;
        f.bitmapId = id;
        f.matrix = m;
        return f;
    }
    static Fill gradient(int type, std::vector<std::pair<uint8_t, uint32_t>> stops) {
        Fill f;
        f.type = type;
        f.stops = std::move(stops);
        return f;
    }
};

struct Line {
    uint16_t width = 20;
    uint8_t color[4] = {0, 0, 0, 255};
};

/// One shape record: a style change (move and/or styles) or an edge.
struct Record {
    enum Kind { Style, Straight, Curve } kind = Straight;
    int32_t x = 0, y = 0;    // move target, or edge deltas (anchor deltas for curves)
    int32_t cx = 0, cy = 0;  // control deltas of a curve
    bool move = false;
    // Indices into the style lists count from 1; 0 selects no style.
    int fill0 = -1, fill1 = -1, line = -1;  // -1: unchanged
    std::vector<Fill> newFills;
    std::vector<Line> newLines;
    bool newStyles = false;
    // The target is measured from the shape's origin, unlike the edges, whose values are steps
    // from the current point.
    static Record moveTo(int32_t x, int32_t y, int fill0 = -1, int fill1 = -1, int line = -1) {
        Record r;
        r.kind = Style;
        r.move = true;
        r.x = x;
        r.y = y;
        r.fill0 = fill0;
        r.fill1 = fill1;
        r.line = line;
        return r;
    }
    static Record lineTo(int32_t dx, int32_t dy) {
        Record r;
        r.x = dx;
        r.y = dy;
        return r;
    }
    // The anchor step counts from the control point, not from the curve's start: steps (10, 0) and
    // (0, 10) end at (10, 10).
    static Record curveTo(int32_t cdx, int32_t cdy, int32_t adx, int32_t ady) {
        Record r;
        r.kind = Curve;
        r.cx = cdx;
        r.cy = cdy;
        r.x = adx;
        r.y = ady;
        return r;
    }
};

// Bits for an index from 0 to count, both included, as 0 means no style: 1 style takes 1 bit, 3
// take 2, 4 take 3, and no styles take 0.
inline int ubits(unsigned count) {
    int n = 0;
    while ((1u << n) <= count) ++n;
    return n;
}

inline void writeFill(BitWriter& w, const Fill& f, int version) {
    w.u8(static_cast<unsigned>(f.type));
    // Versions 1 and 2 store colours without alpha, so a translucent fill needs version 3 or 4.
    if (f.type == 0) {
        for (int i = 0; i < (version >= 3 ? 4 : 3); ++i) w.u8(f.color[i]);
    } else if (f.type >= 0x40) {
        w.u16(static_cast<unsigned>(f.bitmapId));
        writeMatrix(w, f.matrix);
    } else {
        writeMatrix(w, f.matrix);
        w.align();
        // Two zero fields select padding beyond the ends and plain RGB interpolation. The stop
        // count after them has 4 bits, so at most 15 stops fit.
        w.ub(0, 2);
        w.ub(0, 2);
        w.ub(static_cast<uint32_t>(f.stops.size()), 4);
        for (const auto& s : f.stops) {
            w.u8(s.first);
            w.u8(s.second >> 24);
            w.u8((s.second >> 16) & 0xFF);
            w.u8((s.second >> 8) & 0xFF);
            if (version >= 3) w.u8(s.second & 0xFF);
        }
        if (f.type == 0x13) w.u16(0x0080);  // focal point 0.5
    }
}

inline void writeStyles(BitWriter& w, const std::vector<Fill>& fills, const std::vector<Line>& lines,
                        int version) {
    // 0xFF marks a 16-bit count, so 255 itself must use the long form: 254 is the byte FE, 255 is
    // FF FF 00. The line count below is a plain byte, so keep that list under 255 entries.
    if (fills.size() >= 255) {
        w.u8(0xFF);
        w.u16(static_cast<unsigned>(fills.size()));
    } else {
        w.u8(static_cast<unsigned>(fills.size()));
    }
    for (const Fill& f : fills) writeFill(w, f, version);
    w.u8(static_cast<unsigned>(lines.size()));
    for (const Line& l : lines) {
        w.u16(l.width);
        if (version == 4) {
            w.u8(0);  // round caps, round join, no fill flag, scaling
            w.u8(0);
            for (int i = 0; i < 4; ++i) w.u8(l.color[i]);
        } else {
            for (int i = 0; i < (version >= 3 ? 4 : 3); ++i) w.u8(l.color[i]);
        }
    }
}

/// A straight or curved edge record.
inline void writeEdge(BitWriter& w, const Record& r) {
    if (r.kind == Record::Straight) {
        // The field stores the width less 2, hence the minimum of 2; its 4 bits allow widths up to
        // 17. lineTo(640, 0) needs n = 11 and stores 9.
        const int n = std::max(2, sbits({r.x, r.y}));
        w.ub(1, 1);
        w.ub(1, 1);
        w.ub(static_cast<uint32_t>(n - 2), 4);
        w.ub(1, 1);  // general line
        w.sb(r.x, n);
        w.sb(r.y, n);
    } else {
        const int n = std::max(2, sbits({r.cx, r.cy, r.x, r.y}));
        w.ub(1, 1);
        w.ub(0, 1);
        w.ub(static_cast<uint32_t>(n - 2), 4);
        w.sb(r.cx, n);
        w.sb(r.cy, n);
        w.sb(r.x, n);
        w.sb(r.y, n);
    }
}

inline void writeRecords(BitWriter& w, const std::vector<Record>& records, unsigned fillCount,
                         unsigned lineCount, int version) {
    // Not constant: a style change that brings new lists sets new index widths for the records
    // after it.
    int fb = ubits(fillCount), lb = ubits(lineCount);
    w.align();
    w.ub(static_cast<uint32_t>(fb), 4);
    w.ub(static_cast<uint32_t>(lb), 4);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (r.kind != Record::Style) {
            // A run of equal edges is written as one edge repeated.
            std::size_t end = i + 1;
            // Compares just the fields writeEdge reads, so each repetition puts the same bits, as
            // repeat demands.
            while (end < records.size() && records[end].kind == r.kind && records[end].x == r.x &&
                   records[end].y == r.y && records[end].cx == r.cx && records[end].cy == r.cy)
                ++end;
            w.repeat(end - i, [&] { writeEdge(w, r); });
            i = end - 1;
        } else {
            w.ub(0, 1);
            // The flags follow the 0 type bit in an order the format fixes. A style record that
            // sets none of them would be six 0 bits, the same as the end mark, so records must not
            // be left empty.
            w.ub(r.newStyles, 1);
            w.ub(r.line >= 0, 1);
            w.ub(r.fill1 >= 0, 1);
            w.ub(r.fill0 >= 0, 1);
            w.ub(r.move, 1);
            if (r.move) {
                const int n = sbits({r.x, r.y});
                w.ub(static_cast<uint32_t>(n), 5);
                w.sb(r.x, n);
                w.sb(r.y, n);
            }
            // These indices still use the old widths; the new ones take effect after the new style
            // lists are written.
            if (r.fill0 >= 0) w.ub(static_cast<uint32_t>(r.fill0), fb);
            if (r.fill1 >= 0) w.ub(static_cast<uint32_t>(r.fill1), fb);
            if (r.line >= 0) w.ub(static_cast<uint32_t>(r.line), lb);
            if (r.newStyles) {
                writeStyles(w, r.newFills, r.newLines, version);
                fb = ubits(static_cast<unsigned>(r.newFills.size()));
                lb = ubits(static_cast<unsigned>(r.newLines.size()));
                w.ub(static_cast<uint32_t>(fb), 4);
                w.ub(static_cast<uint32_t>(lb), 4);
            }
        }
    }
    w.ub(0, 6);  // end of shape
    w.align();
}

struct Place {
    int depth = 1;
    int id = -1;  // -1: no character (a move)
    // Without move and with an id the tag adds a character; with move and no id it alters the one
    // at the depth; with both it replaces it.
    bool move = false;
    bool hasMatrix = false;
    Matrix matrix;
    bool hasCxform = false;
    Cxform cxform;
    std::string name;
    // When set, the character becomes a mask for the depths above its own up to this one.
    int clipDepth = -1;
    int ratio = -1;
    int blendMode = -1;  // PlaceObject3 when set
};

/// A run of tags: the main timeline or a sprite's.
class Tags {
public:
    void tag(int code, const Bytes& body, bool longForm = false) {
        const std::size_t len = body.size();
        // The short header packs a 10-bit code and a 6-bit length, with 63 reserved to announce a
        // 32-bit length. showFrame gives 1 << 6, the bytes 40 00; a body of 62 bytes still fits,
        // one of 63 takes the long form.
        if (len < 63 && !longForm) {
            put16(static_cast<unsigned>((code << 6) | static_cast<int>(len)));
        } else {
            put16(static_cast<unsigned>((code << 6) | 0x3F));
            put32(static_cast<uint32_t>(len));
        }
        data.insert(data.end(), body.begin(), body.end());
        ++count;
    }
    void showFrame() {
        tag(1, {});
        // finish and sprite write this number as the frame count, so frames must be closed here
        // and not by a direct call of tag.
        ++frames;
    }
    // A label names the frame being built, so it goes before that frame's showFrame.
    void label(const std::string& name) {
        BitWriter w;
        w.str(name);
        tag(43, w.take());
    }
    void place(const Place& p) {
        BitWriter w;
        const bool v3 = p.blendMode >= 0;
        // A reader learns from the flags which fields follow, so the writes below must match them
        // and keep their order. Negative ids, ratios and clip depths and empty names mean absent.
        unsigned flags = (p.move ? 0x01 : 0) | (p.id >= 0 ? 0x02 : 0) | (p.hasMatrix ? 0x04 : 0) |
                         (p.hasCxform ? 0x08 : 0) | (p.ratio >= 0 ? 0x10 : 0) | (!p.name.empty() ? 0x20 : 0) |
                         (p.clipDepth >= 0 ? 0x40 : 0);
        w.u8(flags);
        if (v3) w.u8(0x02);  // blend mode present
        w.u16(static_cast<unsigned>(p.depth));
        if (p.id >= 0) w.u16(static_cast<unsigned>(p.id));
        if (p.hasMatrix) writeMatrix(w, p.matrix);
        if (p.hasCxform) writeCxform(w, p.cxform, true);
        if (p.ratio >= 0) w.u16(static_cast<unsigned>(p.ratio));
        if (!p.name.empty()) w.str(p.name);
        if (p.clipDepth >= 0) w.u16(static_cast<unsigned>(p.clipDepth));
        if (v3) w.u8(static_cast<unsigned>(p.blendMode));
        tag(v3 ? 70 : 26, w.take());
    }
    /// PlaceObject2 of a character at a depth with a translation and an instance name.
    void placeAt(int depth, int id, int32_t x = 0, int32_t y = 0, const std::string& name = "") {
        Place p;
        p.depth = depth;
        p.id = id;
        p.hasMatrix = true;
        p.matrix = Matrix::translate(x, y);
        p.name = name;
        place(p);
    }
    void place1(int depth, int id, const Matrix& m) {
        BitWriter w;
        w.u16(static_cast<unsigned>(id));
        w.u16(static_cast<unsigned>(depth));
        writeMatrix(w, m);
        tag(4, w.take());
    }
    void remove(int depth) {
        BitWriter w;
        w.u16(static_cast<unsigned>(depth));
        tag(28, w.take());
    }
    void remove1(int depth, int id) {
        BitWriter w;
        w.u16(static_cast<unsigned>(id));
        w.u16(static_cast<unsigned>(depth));
        tag(5, w.take());
    }

    Bytes data;
    int frames = 0;
    int count = 0;

private:
    void put16(unsigned v) {
        data.push_back(static_cast<uint8_t>(v & 0xFF));
        data.push_back(static_cast<uint8_t>(v >> 8));
    }
    void put32(uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    }
};

class SwfWriter : public Tags {
public:
    explicit SwfWriter(int widthPx = 550, int heightPx = 400, double fps = 24, int version = 10)
        : m_width(widthPx), m_height(heightPx), m_fps(fps), m_version(version) {}

    void background(uint8_t r, uint8_t g, uint8_t b) { tag(9, {r, g, b}); }

    /// DefineShape (version 1 to 4) with styles and records.
    void shape(int id, const Rect& bounds, const std::vector<Fill>& fills, const std::vector<Line>& lines,
               const std::vector<Record>& records, int version = 3) {
        // Indexed by version; the leading 0 fills the unused place, and version must lie between 1
        // and 4.
        static const int codes[] = {0, 2, 22, 32, 83};
        BitWriter w;
        w.u16(static_cast<unsigned>(id));
        writeRect(w, bounds);
        if (version == 4) {
            writeRect(w, bounds);
            w.u8(0);
        }
        writeStyles(w, fills, lines, version);
        writeRecords(w, records, static_cast<unsigned>(fills.size()), static_cast<unsigned>(lines.size()),
                     version);
        tag(codes[version], w.take());
    }
    /// A filled rectangle (x, y, w, h in twips) with the given fill.
    void rectShape(int id, int32_t x, int32_t y, int32_t w, int32_t h,
                   const Fill& fill = Fill::solid(255, 0, 0), int version = 3) {
        // The outline runs right, down, left and up, so with y downwards the inside lies to the
        // right of each edge. That is the side fill1 paints; font2 runs the other way round and
        // uses fill0.
        shape(id, Rect{x, x + w, y, y + h}, {fill}, {},
              {Record::moveTo(x, y, -1, 1), Record::lineTo(w, 0), Record::lineTo(0, h), Record::lineTo(-w, 0),
               Record::lineTo(0, -h)},
              version);
    }

    void sprite(int id, const Tags& body) {
        BitWriter w;
        w.u16(static_cast<unsigned>(id));
        // The count comes from the showFrame calls made on body. Its bytes are copied below, so
        // later changes to body have no effect.
        w.u16(static_cast<unsigned>(body.frames));
        w.raw(body.data);
        w.u16(0);  // End
        tag(39, w.take());
    }

    /// DoABC (tag 82: flags, name, the block) or, for tag 72, the block alone.
    void doAbc(const Bytes& block, const std::string& name = "", uint32_t flags = 1, int code = 82) {
        BitWriter w;
        if (code == 82) {
            w.u32(flags);
            w.str(name);
        }
        w.raw(block);
        tag(code, w.take(), true);
    }

    void exportAssets(const std::vector<std::pair<int, std::string>>& names) { nameList(56, names); }
    void symbolClass(const std::vector<std::pair<int, std::string>>& names) { nameList(76, names); }

    /// Tag 20 or 36 with the raw (uncompressed) data given; colourTable is n + 1 entries for format 3.
    void losslessRaw(int code, int id, int format, int width, int height, const Bytes& raw,
                     int colourTable = -1) {
        BitWriter w;
        w.u16(static_cast<unsigned>(id));
        w.u8(static_cast<unsigned>(format));
        w.u16(static_cast<unsigned>(width));
        w.u16(static_cast<unsigned>(height));
        // Format 3 stores the table size less 1, so colourTable must then be given: 256 entries go
        // out as 255.
        if (format == 3) w.u8(static_cast<unsigned>(colourTable - 1));
        w.raw(deflate(raw));
        tag(code, w.take());
    }
    /// Tag 36, format 5, from RGBA pixels (written as ARGB).
    void lossless2Rgba(int id, int width, int height, const Bytes& rgba) {
        Bytes raw(rgba.size());
        // Colour bytes are reordered but not changed; the format reads them as already multiplied
        // by alpha, which makes no difference for opaque pixels. Trailing bytes short of a whole
        // pixel are left as zeros.
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            raw[i] = rgba[i + 3];
            raw[i + 1] = rgba[i];
            raw[i + 2] = rgba[i + 1];
            raw[i + 3] = rgba[i + 2];
        }
        losslessRaw(36, id, 5, width, height, raw);
    }
    void jpeg(int code, int id, const Bytes& jpegBytes) {
        BitWriter w;
        w.u16(static_cast<unsigned>(id));
        w.raw(jpegBytes);
        tag(code, w.take());
    }
    void jpeg3(int id, const Bytes& jpegBytes, const Bytes& alphaPlaneZlib) {
        BitWriter w;
        w.u16(static_cast<unsigned>(id));
        // The JPEG's length tells the reader where the alpha data begins. That plane must arrive
        // already compressed with zlib.
        w.u32(static_cast<uint32_t>(jpegBytes.size()));
        w.raw(jpegBytes);
        w.raw(alphaPlaneZlib);
        tag(35, w.take());
    }

    struct ButtonRecord {
        unsigned states = 1;  // bit 0 up, 1 over, 2 down, 3 hit
        int id = 0;
        int depth = 1;
        Matrix matrix;
    };
    void button2(int id, const std::vector<ButtonRecord>& records) {
        BitWriter w;
        w.u16(static_cast<unsigned>(id));
        w.u8(0);
        w.u16(0);  // no actions
        for (const ButtonRecord& r : records) {
            w.u8(r.states);
            w.u16(static_cast<unsigned>(r.id));
            w.u16(static_cast<unsigned>(r.depth));
            writeMatrix(w, r.matrix);
            writeCxform(w, Cxform(), true);
        }
        // A zero state byte closes the list, so a record must have at least one state bit set.
        w.u8(0);
        tag(34, w.take());
    }

    /// DefineFont2 with square glyphs, one per code.
    void font2(int id, const std::string& name, const std::vector<uint16_t>& codes) {
        BitWriter w;
        w.u16(static_cast<unsigned>(id));
        w.u8(0x04);  // wide codes
        w.u8(0);
        w.u8(static_cast<unsigned>(name.size()));
        for (char c : name) w.u8(static_cast<uint8_t>(c));
        w.u16(static_cast<unsigned>(codes.size()));
        std::vector<Bytes> glyphs;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            BitWriter g;
            writeRecords(g,
                         {Record::moveTo(0, 0, 1), Record::lineTo(1000, 0), Record::lineTo(0, -1000),
                          Record::lineTo(-1000, 0), Record::lineTo(0, 1000)},
                         1, 0, 1);
            glyphs.push_back(g.take());
        }
        // Offsets count from the start of the offset table, which holds a 16-bit entry for each
        // glyph and one for the code table. With 2 codes the first glyph therefore starts at 6.
        std::size_t offset = 2 * codes.size() + 2;
        for (const Bytes& g : glyphs) {
            w.u16(static_cast<unsigned>(offset));
            offset += g.size();
        }
        w.u16(static_cast<unsigned>(offset));  // code table
        for (const Bytes& g : glyphs) w.raw(g);
        for (uint16_t c : codes) w.u16(c);
        tag(48, w.take());
    }
    /// DefineText with one record of glyph indices.
    void text(int id, int fontId, const Rect& bounds, uint16_t height, const std::vector<int>& glyphs) {
        BitWriter w;
        w.u16(static_cast<unsigned>(id));
        writeRect(w, bounds);
        writeMatrix(w, Matrix());
        w.u8(8);
        w.u8(16);
        // Announces a text record with a font and a colour: the font id, three RGB bytes and then
        // the height must follow in this order.
        w.u8(0x80 | 0x08 | 0x04);
        w.u16(static_cast<unsigned>(fontId));
        w.u8(10);
        w.u8(20);
        w.u8(30);
        w.u16(height);
        w.u8(static_cast<unsigned>(glyphs.size()));
        for (int g : glyphs) {
            // An index into the font's glyphs, not a character code, followed by an advance of 400
            // twips or 20 pixels.
            w.ub(static_cast<uint32_t>(g), 8);
            w.sb(400, 16);
        }
        w.align();
        w.u8(0);
        tag(11, w.take());
    }
    /// DefineEditText with a font, colour, layout and initial text.
    void editText(int id, int fontId, const Rect& bounds, uint16_t height, const std::string& initial) {
        BitWriter w;
        w.u16(static_cast<unsigned>(id));
        writeRect(w, bounds);
        w.u8(0x80 | 0x04 | 0x01);  // has text, colour, font
        w.u8(0x20);                // has layout
        w.u16(static_cast<unsigned>(fontId));
        w.u16(height);
        w.u8(0x11);
        w.u8(0x22);
        w.u8(0x33);
        w.u8(0xFF);
        w.u8(2);  // centre
        w.u16(40);
        w.u16(60);
        w.u16(0);
        w.u16(0);
        w.str("");
        w.str(initial);
        tag(37, w.take());
    }

    /// The movie: header, frame rectangle, rate, frame count, the tags and End.
    Bytes finish(bool compressed = false) const {
        BitWriter body;
        writeRect(body, Rect{0, m_width * 20, 0, m_height * 20});
        // The rate is 8.8 fixed point: 24 frames per second is 6144, stored as 00 18.
        const unsigned rate = static_cast<unsigned>(std::lround(m_fps * 256.0));
        body.u16(rate);
        body.u16(static_cast<unsigned>(frames));
        body.raw(data);
        body.u16(0);  // End
        Bytes b = body.take();
        Bytes out = {static_cast<uint8_t>(compressed ? 'C' : 'F'), 'W', 'S', static_cast<uint8_t>(m_version)};
        // The length covers the 8 header bytes and the uncompressed body, also when the body is
        // compressed.
        const uint32_t length = static_cast<uint32_t>(b.size() + 8);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
        // The first 8 bytes stay uncompressed so that a reader can tell the two kinds apart;
        // everything after them is one zlib stream.
        if (compressed) {
            const Bytes payload = deflate(b);
            out.insert(out.end(), payload.begin(), payload.end());
        } else {
            out.insert(out.end(), b.begin(), b.end());
        }
        return out;
    }

private:
    void nameList(int code, const std::vector<std::pair<int, std::string>>& names) {
        BitWriter w;
        w.u16(static_cast<unsigned>(names.size()));
        for (const auto& n : names) {
            w.u16(static_cast<unsigned>(n.first));
            w.str(n.second);
        }
        tag(code, w.take());
    }

    int m_width, m_height;
    double m_fps;
    int m_version;
};

}  // namespace swftest
