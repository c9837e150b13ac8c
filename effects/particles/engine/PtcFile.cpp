/*
 * Turns the bytes of a particle effect file into a PtcFile, reading strictly front to back:
 * header, atlas name, frames, then the tree of folders. One Reader is passed through every step
 * and holds the shared state, which is the position and the first error. The first failed read or
 * check returns false through all callers. Frames must come before folders, because a type's frame
 * index is checked against the number of frames. The result is built in a local object and moved
 * to the caller only when the whole file has passed.
 */
#include "effects/particles/engine/PtcFile.h"

#include <cmath>
#include <cstring>

#include "engine/textures/CCImage.h"

namespace particles {

namespace {

// A cursor over bytes it doesn't own, so the buffer must outlive it. m_pos never passes m_size, so
// the subtraction in the length checks can't wrap, and comparing with the remainder avoids the
// overflow that adding a large length to m_pos could cause.
class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}

    bool u8(std::uint8_t& v) {
        if (m_size - m_pos < 1) return fail("cut short");
        v = m_data[m_pos++];
        return true;
    }
    bool u16(std::uint16_t& v) {
        if (m_size - m_pos < 2) return fail("cut short");
        // Low byte first whatever the host's byte order: 34 12 in the file gives 0x1234.
        v = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (m_size - m_pos < 4) return fail("cut short");
        // Each byte is widened to unsigned before its shift; a plain byte would promote to signed
        // int, where 0x80 shifted by 24 reaches the sign bit.
        v = static_cast<std::uint32_t>(m_data[m_pos]) | (static_cast<std::uint32_t>(m_data[m_pos + 1]) << 8) |
            (static_cast<std::uint32_t>(m_data[m_pos + 2]) << 16) |
            (static_cast<std::uint32_t>(m_data[m_pos + 3]) << 24);
        m_pos += 4;
        return true;
    }
    bool f32(float& v, const char* what) {
        std::uint32_t bits = 0;
        if (!u32(bits)) return false;
        // Copying the bits avoids reading an integer through a float pointer, which the aliasing
        // rules forbid.
        std::memcpy(&v, &bits, sizeof v);
        // NaN and infinities stop here, so the range checks further on see finite values only. The
        // value has already been stored in v when this fails.
        if (!std::isfinite(v)) return fail(std::string("not a finite number: ") + what);
        return true;
    }
    // The one-byte length allows 0 to 255 bytes, and 0 gives an empty string. Tighter limits are
    // up to the caller.
    bool text(std::string& v) {
        std::uint8_t length = 0;
        if (!u8(length)) return false;
        return bytes(v, length);
    }
    bool bytes(std::string& v, std::size_t length) {
        if (m_size - m_pos < length) return fail("cut short");
        v.assign(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return true;
    }
    // Keeps the first reason only, as that is the one nearest the cause, and returns false so that
    // callers can fail in a single return statement.
    bool fail(const std::string& why) {
        if (m_error.empty()) m_error = why;
        return false;
    }
    bool atEnd() const { return m_pos == m_size; }
    const std::string& error() const { return m_error; }

private:
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::string m_error;
};

bool inRange(float v, float low, float high) {
    return v >= low && v <= high;
}

// Reads the whole record, 65 bytes, before checking any value, so a truncated record is reported
// as cut short and not as a bad value. The order of the reads is the file's layout and can't be
// rearranged.
bool readType(Reader& in, std::size_t frameCount, PtcType& t) {
    std::uint16_t burst = 0, maxAlive = 0;
    if (!in.u16(t.frame) || !in.f32(t.rate, "rate") || !in.u16(burst) || !in.u16(maxAlive) ||
        !in.f32(t.lifeMin, "life") || !in.f32(t.lifeMax, "life") || !in.f32(t.speedMin, "speed") ||
        !in.f32(t.speedMax, "speed") || !in.f32(t.spread, "spread") || !in.f32(t.gravityX, "gravity") ||
        !in.f32(t.gravityY, "gravity") || !in.f32(t.sizeStart, "size") || !in.f32(t.sizeEnd, "size") ||
        !in.f32(t.spin, "spin"))
        return false;
    for (auto& c : t.colorStart)
        if (!in.u8(c)) return false;
    for (auto& c : t.colorEnd)
        if (!in.u8(c)) return false;
    for (auto& s : t.stage)
        if (!in.u8(s)) return false;
    if (!in.u8(t.flags)) return false;
    t.burst = burst;
    t.maxAlive = maxAlive;
    // The no-frame marker is let through first. It can't hide a real index, since a file has at
    // most 1024 frames. With 3 frames, index 2 passes and 3 fails.
    if (t.frame != kPtcNoFrame && t.frame >= frameCount) return in.fail("frame index out of range");
    if (!inRange(t.rate, 0.f, 10000.f)) return in.fail("rate out of range");
    if (burst > 4096) return in.fail("burst out of range");
    if (maxAlive < 1 || maxAlive > kPtcMaxAlive) return in.fail("max alive out of range");
    // Equal ends are accepted and fix the value; only a minimum above the maximum fails.
    if (!inRange(t.lifeMin, 0.01f, 60.f) || !inRange(t.lifeMax, 0.01f, 60.f) || t.lifeMin > t.lifeMax)
        return in.fail("life out of range");
    if (!inRange(t.speedMin, -10000.f, 10000.f) || !inRange(t.speedMax, -10000.f, 10000.f) ||
        t.speedMin > t.speedMax)
        return in.fail("speed out of range");
    if (!inRange(t.spread, 0.f, 360.f)) return in.fail("spread out of range");
    if (!inRange(t.gravityX, -100000.f, 100000.f) || !inRange(t.gravityY, -100000.f, 100000.f))
        return in.fail("gravity out of range");
    if (!inRange(t.sizeStart, 0.f, 1024.f) || !inRange(t.sizeEnd, 0.f, 1024.f))
        return in.fail("size out of range");
    if (!inRange(t.spin, -3600.f, 3600.f)) return in.fail("spin out of range");
    for (int i : {0, 3})
        if (t.stage[static_cast<std::size_t>(i)] > 7) return in.fail("stage operation out of range");
    for (int i : {1, 2, 4, 5})
        if (t.stage[static_cast<std::size_t>(i)] > 2) return in.fail("stage argument out of range");
    // Only bit 0 has a meaning, so 0 and 1 pass and 2 fails.
    if (t.flags & ~1u) return in.fail("unknown type flags");
    return true;
}

bool readEmitter(Reader& in, std::size_t frameCount, const std::string& folder, PtcEmitter& e) {
    std::uint8_t typeCount = 0;
    if (!in.text(e.name) || !in.u32(e.duration) || !in.u8(e.positionMode) || !in.u8(e.directionMode) ||
        !in.f32(e.x, "position") || !in.f32(e.y, "position") || !in.f32(e.direction, "direction") ||
        !in.u8(e.blend) || !in.u8(e.wrapU) || !in.u8(e.wrapV) || !in.u8(typeCount))
        return false;
    e.folder = folder;
    // The length counts bytes, so a name with multi-byte UTF-8 characters reaches the limit
    // sooner.
    if (e.name.empty() || e.name.size() > kPtcMaxNameLength) return in.fail("emitter name of a wrong length");
    if (e.duration > kPtcMaxDuration) return in.fail("duration out of range");
    if (e.blend > 2) return in.fail("blend out of range");
    if (e.wrapU > 3 || e.wrapV > 3) return in.fail("wrap out of range");
    if (typeCount < 1 || typeCount > kPtcMaxTypes) return in.fail("type count out of range");
    e.types.resize(typeCount);
    for (PtcType& t : e.types)
        if (!readType(in, frameCount, t)) return false;
    return true;
}

// Appends this folder's emitters before descending, which gives the depth-first order of the list.
// A failure leaves the emitters read so far in out, so the caller must discard it.
bool readFolder(Reader& in, std::size_t frameCount, const std::string& parent, int depth, PtcFile& out) {
    // Checked before anything is read, which also bounds the recursion whatever the file claims.
    if (depth > kPtcMaxDepth) return in.fail("folders nested too deep");
    std::string name;
    std::uint16_t emitterCount = 0;
    if (!in.text(name) || !in.u16(emitterCount)) return false;
    // The root's own name is read but dropped. A folder "a" below it gets the path "a", and a
    // folder "b" inside that gets "a/b".
    const std::string path = depth == 1 ? std::string() : (parent.empty() ? name : parent + "/" + name);
    // The limit holds for the whole file, not for one folder: after 250 emitters a folder may add
    // 6 but not 7.
    if (out.emitters.size() + emitterCount > kPtcMaxEmitters) return in.fail("too many emitters");
    for (std::uint16_t i = 0; i < emitterCount; ++i) {
        out.emitters.emplace_back();
        if (!readEmitter(in, frameCount, path, out.emitters.back())) return false;
    }
    std::uint16_t folderCount = 0;
    if (!in.u16(folderCount)) return false;
    for (std::uint16_t i = 0; i < folderCount; ++i)
        if (!readFolder(in, frameCount, path, depth + 1, out)) return false;
    return true;
}

bool readFrames(Reader& in, bool staticAtlas, std::vector<PtcFrame>& frames) {
    std::uint16_t count = 0;
    if (!in.u16(count)) return false;
    if (count > kPtcMaxFrames) return in.fail("too many frames");
    frames.resize(count);
    for (PtcFrame& f : frames) {
        if (staticAtlas) {
            std::uint16_t x = 0, y = 0, w = 0, h = 0;
            if (!in.u16(x) || !in.u16(y) || !in.u16(w) || !in.u16(h)) return false;
            if (x > 2047 || y > 2047 || w < 1 || w > 2048 || h < 1 || h > 2048)
                return in.fail("atlas frame out of range");
            f.x = x;
            f.y = y;
            f.width = w;
            f.height = h;
        } else {
            std::uint16_t w = 0, h = 0;
            std::uint32_t length = 0;
            if (!in.u16(w) || !in.u16(h) || !in.u32(length)) return false;
            if (w < 1 || w > 1024 || h < 1 || h > 1024) return in.fail("frame size out of range");
            // Tested before the bytes are copied, so a huge declared length costs no allocation.
            if (length > kPtcMaxEmbeddedPng) return in.fail("frame picture too large");
            if (!in.bytes(f.png, length)) return false;
            f.width = w;
            f.height = h;
            // Decoded only to prove that the picture is readable and has the declared size. The
            // pixels are dropped and the frame keeps the PNG bytes.
            cocos2d::CCImage image;
            if (!image.initWithImageData(f.png.data(), static_cast<int>(f.png.size()), cocos2d::CCImage::PNG))
                return in.fail("frame picture does not decode");
            if (image.getWidth() != w || image.getHeight() != h)
                return in.fail("frame picture of another size than its frame");
        }
    }
    return true;
}

}  // namespace

// ".." is refused anywhere, even in "a..b.png". A zero byte is refused because a text read by
// length can contain one, while a C string would end there.
bool isPlainAtlasName(const std::string& name) {
    return !name.empty() && name.size() <= kPtcMaxAtlasName && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool readPtcFile(const unsigned char* data, std::size_t size, PtcFile& out, std::string& error) {
    out = PtcFile();
    // Null data counts as zero bytes, so the first read fails as cut short.
    Reader in(data, data ? size : 0);
    PtcFile file;
    // A lambda called on the spot lets each check return early while the error is still handled in
    // one place below.
    const bool ok = [&] {
        std::string magic;
        std::uint16_t version = 0, reserved = 0;
        std::uint32_t length = 0;
        if (!in.bytes(magic, 4) || !in.u16(version) || !in.u16(reserved) || !in.u32(length)) return false;
        if (magic != "QPTC") return in.fail("not a particle file");
        if (version != kPtcVersion) return in.fail("unknown version " + std::to_string(version));
        if (reserved != 0) return in.fail("reserved field set");
        // The declared length covers the whole file, header included.
        if (length != size || size > kPtcMaxFileSize) return in.fail("declared length differs from the size");
        if (!in.text(file.atlas)) return false;
        if (!file.atlas.empty() && !isPlainAtlasName(file.atlas))
            return in.fail("atlas name is not a plain file name");
        // A named atlas means the frames are rectangles in it; without one, each frame carries its
        // own picture.
        if (!readFrames(in, !file.atlas.empty(), file.frames)) return false;
        if (!readFolder(in, file.frames.size(), std::string(), 1, file)) return false;
        if (!in.atEnd()) return in.fail("bytes after the root folder");
        return true;
    }();
    if (!ok) {
        error = in.error().empty() ? "unreadable" : in.error();
        return false;
    }
    out = std::move(file);
    error.clear();
    return true;
}

}  // namespace particles
