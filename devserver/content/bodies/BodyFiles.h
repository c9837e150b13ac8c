#pragma once
// Writer of fighter body files: "actions.baf" animation data from a description, atlases as PVR
// (version 2, RGBA8888) images in a CCZ container with their sprite-frame property list, and
// ustar archives of members. Used by the content generator and the tests.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/AtlasFrames.h"

namespace qm::devcontent::bodies {

using Bytes = std::vector<unsigned char>;

/// One frame record (31 bytes in the file); the defaults are the decoder's.
struct BafRecord {
    float x = 0.f, y = 0.f;
    float skewX = 1.f, skewY = 1.f;
    float scaleX = 1.f, scaleY = 1.f;
    std::uint8_t flags = 0;
    std::uint8_t decorationImage = 0;
    std::int16_t bodyImage = 0;
    std::uint8_t opacity = 255;
    std::int16_t step = 0;
};

struct BafTrack {
    std::int16_t partId = 0;
    std::vector<BafRecord> records;
};

struct BafAction {
    std::int16_t id = 0;
    std::vector<BafTrack> tracks;
};

/// The three name tables (written in the order given, duplicates included) and the actions.
struct BafDescription {
    std::vector<std::pair<std::string, std::int16_t>> actionNames;
    std::vector<std::pair<std::string, std::int16_t>> partNames;
    std::vector<std::pair<std::int16_t, std::string>> imageNames;
    std::vector<BafAction> actions;
};

void appendInt16(Bytes& out, std::int16_t value);
/// The 31 bytes of a record.
void appendRecord(Bytes& out, const BafRecord& record);
/// A whole "actions.baf" file.
Bytes writeBaf(const BafDescription& description);

/// A PVR version 2 file of one RGBA8888 level. The picture (rows top first) is placed at the top
/// left of a texture whose sides are the next powers of two; the rest is transparent.
Bytes pvrRgba8888(int width, int height, const std::vector<unsigned char>& rgba);
/// The CCZ container (zlib, version 2) of the bytes.
Bytes cczContainer(const Bytes& payload);

/// A drawn atlas as "atlas.pvr.ccz" bytes and its frame list as "atlas.pvr.plist" text.
struct AtlasFiles {
    Bytes texture;
    std::string plist;
};
AtlasFiles atlasFiles(const std::vector<AtlasFrame>& frames);

/// A ustar archive of the members (name, bytes), in order; names up to 100 bytes
/// (std::invalid_argument otherwise).
Bytes ustarArchive(const std::vector<std::pair<std::string, Bytes>>& members);

}  // namespace qm::devcontent::bodies
