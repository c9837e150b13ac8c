#pragma once
// Movies built against the kit's bounds, shared by its tests and its benchmark of hostile input:
// frame scripts whose gotos call each other for ever, a fill that crosses itself at every edge,
// and lossless bitmaps of zeros that a few hundred bytes blow up to megabytes.

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/SwfWriter.h"

namespace swftest {

/// A code block whose class "PingPong" (a MovieClip) registers scripts for frames 0 and 1 in its
/// constructor, each looping for ever over gotoAndStop(2); gotoAndStop(1).
inline Bytes pingPongBlock() {
    const std::string hex =
        "10002e0000000009000b676f746f416e6453746f70066672616d6530066672616d65310850696e67506f6e670e"
        "6164644672616d655363726970740d666c6173682e646973706c6179094d6f766965436c69700316011607000707"
        "01020701060701030701040701050702080500000300000004000000050000000000000000000001050601000202"
        "030100000401000103000104010504000005001001000815d0305d0124024f01015d0124014f010110eeffff4700"
        "00011001000815d0305d0124024f01015d0124014f010110eeffff470000021001000815d030d049005d022400d0"
        "66032401d066044f0204470000031001000801470000041001000803d030470000";
    Bytes block;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        block.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return block;
}

/// The block with a two-frame clip (10) bound to "PingPong", exported as "Clip" and placed at
/// depth 1 of the main timeline.
inline Bytes pingPongMovie() {
    SwfWriter w(64, 64, 24);
    w.rectShape(1, -200, -200, 400, 400);
    Tags clip;
    clip.placeAt(1, 1);
    clip.showFrame();
    clip.showFrame();
    w.sprite(10, clip);
    w.doAbc(pingPongBlock());
    w.symbolClass({{10, "PingPong"}});
    w.exportAssets({{10, "Clip"}});
    w.placeAt(1, 10);
    w.showFrame();
    return w.finish(true);
}

/// Shape 1: the star polygon {points/step} filled (every edge crosses 2 (step - 1) others), and
/// shape 2: a plain square; both placed.
inline Bytes starMovie(int points, int step) {
    constexpr double kRadius = 4000;  // twips
    std::vector<Record> records;
    int32_t x = 0, y = 0;
    for (int i = 0; i <= points; ++i) {
        const double a = 2 * M_PI * static_cast<double>((static_cast<long>(i) * step) % points) / points;
        const auto px = static_cast<int32_t>(std::lround(kRadius * std::cos(a)));
        const auto py = static_cast<int32_t>(std::lround(kRadius * std::sin(a)));
        records.push_back(i == 0 ? Record::moveTo(px, py, -1, 1) : Record::lineTo(px - x, py - y));
        x = px;
        y = py;
    }
    SwfWriter w(400, 400, 24);
    w.shape(1, Rect{-4000, 4000, -4000, 4000}, {Fill::solid(200, 40, 40)}, {}, records, 3);
    w.rectShape(2, 0, 0, 400, 400, Fill::solid(40, 200, 40));
    w.placeAt(1, 1);
    w.placeAt(2, 2);
    w.showFrame();
    return w.finish(true);
}

/// A zlib stream of `size` zero bytes, deflated a piece at a time.
inline Bytes deflatedZeros(std::size_t size) {
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    const Bytes zeros(64 * 1024, 0);
    Bytes out, piece(64 * 1024);
    std::size_t left = size;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const std::size_t n = std::min(left, zeros.size());
        left -= n;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = piece.data();
            z.avail_out = static_cast<uInt>(piece.size());
            ::deflate(&z, flush);
            out.insert(out.end(), piece.data(), piece.data() + (piece.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

/// A compressed movie of `count` lossless bitmaps (tag 36, format 5) of side x side zero pixels.
inline Bytes zeroBitmapsMovie(int count, int side = 4096) {
    static std::map<int, Bytes> packedBySide;
    Bytes& packed = packedBySide[side];
    if (packed.empty()) packed = deflatedZeros(static_cast<std::size_t>(side) * side * 4);
    SwfWriter w;
    for (int i = 0; i < count; ++i) {
        BitWriter b;
        b.u16(static_cast<unsigned>(1 + i));
        b.u8(5);
        b.u16(static_cast<unsigned>(side));
        b.u16(static_cast<unsigned>(side));
        b.raw(packed);
        w.tag(36, b.take(), true);
    }
    w.showFrame();
    return w.finish(true);
}

}  // namespace swftest
