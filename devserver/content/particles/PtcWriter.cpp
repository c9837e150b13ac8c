/*
 * Flattens a PtcWriter tree into one byte string: header, atlas name, frame table, then the
 * folders depth first. Numbers go out lowest byte first by shifting, so the layout does not depend
 * on the host's byte order. Each list is preceded by its count, and the total length, known only
 * at the end, is patched into the header.
 */
#include "devserver/content/particles/PtcWriter.h"

#include <cstring>

namespace qm::devcontent {

namespace {

// Values are cut to the width of their field without an error: u16(70000) writes 4464.
struct Out {
    std::string bytes;
    void u8(int v) { bytes.push_back(static_cast<char>(v & 0xFF)); }
    void u16(int v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(static_cast<int>(v & 0xFFFF));
        u16(static_cast<int>(v >> 16));
    }
    void f32(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    // The length takes one byte, so it matches the text only up to 255 bytes.
    void text(const std::string& s) {
        u8(static_cast<int>(s.size()));
        bytes += s;
    }
};

void writeType(Out& out, const PtcWriter::Type& t) {
    out.u16(t.frame);
    out.f32(t.rate);
    out.u16(t.burst);
    out.u16(t.maxAlive);
    out.f32(t.lifeMin);
    out.f32(t.lifeMax);
    out.f32(t.speedMin);
    out.f32(t.speedMax);
    out.f32(t.spread);
    out.f32(t.gravityX);
    out.f32(t.gravityY);
    out.f32(t.sizeStart);
    out.f32(t.sizeEnd);
    out.f32(t.spin);
    for (auto c : t.colorStart) out.u8(c);
    for (auto c : t.colorEnd) out.u8(c);
    for (auto s : t.stage) out.u8(s);
    out.u8(t.flags);
}

// A folder's own emitters come before its subfolders, and each subfolder repeats the same layout
// by recursion. The root is written this way too, name included.
void writeFolder(Out& out, const PtcWriter::Folder& folder) {
    out.text(folder.name);
    out.u16(static_cast<int>(folder.emitters.size()));
    for (const PtcWriter::Emitter& e : folder.emitters) {
        out.text(e.name);
        out.u32(e.duration);
        out.u8(e.positionMode);
        out.u8(e.directionMode);
        out.f32(e.x);
        out.f32(e.y);
        out.f32(e.direction);
        out.u8(e.blend);
        out.u8(e.wrapU);
        out.u8(e.wrapV);
        out.u8(static_cast<int>(e.types.size()));
        for (const PtcWriter::Type& t : e.types) writeType(out, t);
    }
    out.u16(static_cast<int>(folder.folders.size()));
    for (const PtcWriter::Folder& sub : folder.folders) writeFolder(out, sub);
}

}  // namespace

std::string PtcWriter::write() const {
    Out out;
    out.bytes = "QPTC";
    out.u16(version);
    out.u16(0);
    out.u32(0);  // the length, set below
    out.text(atlas);
    out.u16(static_cast<int>(frames.size()));
    for (const Frame& f : frames) {
        // The atlas name decides the form for the whole file: with one, a frame's png is ignored;
        // without one, its x and y are.
        if (!atlas.empty()) {
            out.u16(f.x);
            out.u16(f.y);
            out.u16(f.width);
            out.u16(f.height);
        } else {
            out.u16(f.width);
            out.u16(f.height);
            out.u32(static_cast<std::uint32_t>(f.png.size()));
            out.bytes += f.png;
        }
    }
    writeFolder(out, root);
    const auto size = static_cast<std::uint32_t>(out.bytes.size());
    // Magic, version and the zero field fill bytes 0 to 7, so the length sits at offset 8; a new
    // field before it would move it. The size counts the header as well.
    for (int i = 0; i < 4; ++i)
        out.bytes[8 + static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return out.bytes;
}

}  // namespace qm::devcontent
