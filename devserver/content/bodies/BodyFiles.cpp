/*
 * Serialises fighter animation and atlas data into byte buffers, field by field, so the layout
 * does not depend on the host's byte order or on struct padding. writeBaf builds the animation
 * file from the small append helpers. atlasFiles chains the picture path: the drawn atlas becomes
 * a PVR image, which is then compressed into a CCZ container. ustarArchive is independent of both
 * and packs finished byte buffers under their names. Integers are little-endian except in the CCZ
 * header, which is big-endian.
 */
#include "devserver/content/bodies/BodyFiles.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace qm::devcontent::bodies {

namespace {

void appendLE32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void appendFloat(Bytes& out, float value) {
    std::uint32_t bits = 0;
    // Copies the bit pattern rather than converting the number: 1.0f is 0x3F800000 and is written
    // as 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    appendLE32(out, bits);
}

std::uint32_t nextPowerOfTwo(std::uint32_t n) {
    std::uint32_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// Layout: the entry count, then for each entry its id, its name length and the name's bytes
// without a terminator.
void appendNames(Bytes& out, const std::vector<std::pair<std::string, std::int16_t>>& names) {
    appendInt16(out, static_cast<std::int16_t>(names.size()));
    for (const auto& entry : names) {
        appendInt16(out, entry.second);
        appendInt16(out, static_cast<std::int16_t>(entry.first.size()));
        out.insert(out.end(), entry.first.begin(), entry.first.end());
    }
}

/// Writes the value as octal digits into a field of `width` bytes ending with a NUL.
void octal(unsigned char* field, std::size_t width, unsigned long long value) {
    char text[32];
    // Pads with leading zeros to width - 1 digits: 1500 in a field of 12 becomes "00000002734",
    // followed by the NUL.
    std::snprintf(text, sizeof(text), "%0*llo", static_cast<int>(width - 1), value);
    std::memcpy(field, text, width - 1);
    field[width - 1] = 0;
}

}  // namespace

void appendInt16(Bytes& out, std::int16_t value) {
    // Going through the unsigned type keeps the bit pattern, so -2 becomes 0xFFFE and is written
    // as FE FF.
    const auto u = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<unsigned char>(u & 0xFF));
    out.push_back(static_cast<unsigned char>(u >> 8));
}

// The order of these calls is the file format. Six floats fill bytes 0 to 23, flags and
// decorationImage take 24 and 25, bodyImage 26 and 27, opacity 28, and step 29 and 30. Copying the
// struct whole would add padding before step, which sits at an odd offset in the file.
void appendRecord(Bytes& out, const BafRecord& r) {
    appendFloat(out, r.x);
    appendFloat(out, r.y);
    appendFloat(out, r.skewX);
    appendFloat(out, r.skewY);
    appendFloat(out, r.scaleX);
    appendFloat(out, r.scaleY);
    out.push_back(r.flags);
    out.push_back(r.decorationImage);
    appendInt16(out, r.bodyImage);
    out.push_back(r.opacity);
    appendInt16(out, r.step);
}

Bytes writeBaf(const BafDescription& d) {
    Bytes out;
    appendNames(out, d.actionNames);
    appendNames(out, d.partNames);
    appendInt16(out, static_cast<std::int16_t>(d.imageNames.size()));
    // Image entries hold the id first and the name second, the reverse of the other two tables,
    // yet the bytes come out in the same order as in appendNames.
    for (const auto& entry : d.imageNames) {
        appendInt16(out, entry.first);
        appendInt16(out, static_cast<std::int16_t>(entry.second.size()));
        out.insert(out.end(), entry.second.begin(), entry.second.end());
    }
    appendInt16(out, static_cast<std::int16_t>(d.actions.size()));
    for (const BafAction& action : d.actions) {
        // Here the count comes before the id, both for an action and for its tracks, unlike the
        // name tables, where the id leads each entry.
        appendInt16(out, static_cast<std::int16_t>(action.tracks.size()));
        appendInt16(out, action.id);
        for (const BafTrack& track : action.tracks) {
            appendInt16(out, static_cast<std::int16_t>(track.records.size()));
            appendInt16(out, track.partId);
            for (const BafRecord& record : track.records) appendRecord(out, record);
        }
    }
    return out;
}

Bytes pvrRgba8888(int width, int height, const std::vector<unsigned char>& rgba) {
    // A side of 0 counts as 1, so an empty picture still gives a valid transparent texture.
    const std::uint32_t w = nextPowerOfTwo(static_cast<std::uint32_t>(width > 0 ? width : 1));
    const std::uint32_t h = nextPowerOfTwo(static_cast<std::uint32_t>(height > 0 ? height : 1));
    Bytes pixels(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        // Stops at the first row that the input does not hold in full; that row and those below
        // stay transparent.
        if (row + static_cast<std::size_t>(width) * 4 > rgba.size()) break;
        // Source rows are width texels apart and target rows w texels apart, so each is copied on
        // its own: a 3 x 5 picture goes into 4 x 8, with 12 bytes copied into every 16.
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * w * 4, rgba.data() + row,
                    static_cast<std::size_t>(width) * 4);
    }
    Bytes out;
    appendLE32(out, 52);                                         // header length
    appendLE32(out, h);                                          // height
    appendLE32(out, w);                                          // width
    appendLE32(out, 0);                                          // mipmap count besides the first level
    appendLE32(out, 0x8000u | 0x12u);                            // flags: vertical flip, RGBA8888
    appendLE32(out, static_cast<std::uint32_t>(pixels.size()));  // data length
    appendLE32(out, 32);                                         // bits per pixel
    appendLE32(out, 0x000000FFu);                                // red mask
    appendLE32(out, 0x0000FF00u);                                // green mask
    appendLE32(out, 0x00FF0000u);                                // blue mask
    appendLE32(out, 0xFF000000u);                                // alpha mask
    // Eleven 4-byte fields precede this tag, which puts it at offset 44; with the surface count
    // the header reaches the 52 bytes declared in its first field.
    out.insert(out.end(), {'P', 'V', 'R', '!'});
    appendLE32(out, 1);  // surface count
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

Bytes cczContainer(const Bytes& payload) {
    // compressBound gives the worst-case size for the buffer; compress then overwrites length with
    // the size really used, and the resize below trims to it.
    uLongf length = compressBound(static_cast<uLong>(payload.size()));
    Bytes packed(length);
    if (compress(packed.data(), &length, payload.data(), static_cast<uLong>(payload.size())) != Z_OK)
        throw std::runtime_error("cczContainer: compression failed");
    packed.resize(length);
    Bytes out = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0};
    const auto size = static_cast<std::uint32_t>(payload.size());
    // The uncompressed size, high byte first: a payload of 180 bytes gives 00 00 00 B4. It
    // completes the 16-byte header.
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(size >> (8 * i)));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

AtlasFiles atlasFiles(const std::vector<AtlasFrame>& frames) {
    const AtlasImage atlas = drawAtlas(frames);
    AtlasFiles files;
    files.texture = cczContainer(pvrRgba8888(atlas.width, atlas.height, atlas.rgba));
    // This name has to match the one the texture bytes are stored under.
    files.plist = atlasPlist(atlas, "atlas.pvr.ccz");
    return files;
}

Bytes ustarArchive(const std::vector<std::pair<std::string, Bytes>>& members) {
    Bytes out;
    for (const auto& member : members) {
        const std::string& name = member.first;
        // A name of exactly 100 bytes fills its field with no NUL after it; shorter names are
        // ended by the zeroed header.
        if (name.empty() || name.size() > 100)
            throw std::invalid_argument("ustarArchive: bad member name " + name);
        unsigned char header[512] = {};
        std::memcpy(header, name.data(), name.size());
        octal(header + 100, 8, 0644);                   // mode
        octal(header + 108, 8, 0);                      // uid
        octal(header + 116, 8, 0);                      // gid
        octal(header + 124, 12, member.second.size());  // size
        octal(header + 136, 12, 0);                     // mtime
        // The sum covers its own field as eight blanks, so they must be in place before the loop
        // below and be replaced only after it.
        std::memset(header + 148, ' ', 8);              // checksum, counted as blanks
        header[156] = '0';                              // regular file
        std::memcpy(header + 257, "ustar", 6);          // magic with its NUL
        std::memcpy(header + 263, "00", 2);             // version
        unsigned sum = 0;
        for (unsigned char c : header) sum += c;
        char text[8];
        // Six octal digits suffice: 512 bytes of at most 255 add up to 130560, below 262144.
        std::snprintf(text, sizeof(text), "%06o", sum);
        std::memcpy(header + 148, text, 6);
        header[154] = 0;
        header[155] = ' ';
        out.insert(out.end(), header, header + 512);
        out.insert(out.end(), member.second.begin(), member.second.end());
        // Pads the data to a whole block: 1500 bytes get 36 zeros. The outer remainder keeps a
        // size of 0 or an exact multiple of 512 from gaining an extra block.
        out.resize(out.size() + (512 - member.second.size() % 512) % 512, 0);
    }
    out.resize(out.size() + 1024, 0);  // two empty blocks end the archive
    return out;
}

}  // namespace qm::devcontent::bodies
