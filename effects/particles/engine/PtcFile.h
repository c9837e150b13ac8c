#pragma once
// The particle effect file (".ptc", version 1): a header, an optional static atlas, the frames,
// then a tree of folders holding emitters. Little-endian integers, finite IEEE single floats,
// texts as a u8 length and UTF-8 bytes. The reader takes a file whole or not at all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace particles {

constexpr std::uint16_t kPtcVersion = 1;
constexpr std::uint32_t kPtcMaxFileSize = 4u * 1024u * 1024u;
constexpr std::size_t kPtcMaxAtlasName = 64;
constexpr std::size_t kPtcMaxFrames = 1024;
constexpr std::size_t kPtcMaxEmbeddedPng = 1024u * 1024u;
constexpr int kPtcMaxDepth = 8;
constexpr std::size_t kPtcMaxEmitters = 256;
constexpr std::size_t kPtcMaxNameLength = 64;
constexpr std::uint32_t kPtcMaxDuration = 600000;
constexpr std::size_t kPtcMaxTypes = 8;
constexpr std::uint16_t kPtcNoFrame = 0xFFFF;
constexpr int kPtcMaxAlive = 4096;

/// One frame: its rectangle in the static atlas, or its own PNG picture of width x height.
struct PtcFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string png;  // empty for a frame of the static atlas
};

/// One particle type of an emitter.
struct PtcType {
    std::uint16_t frame = kPtcNoFrame;
    float rate = 0.f;  // particles per second
    int burst = 0;
    int maxAlive = 1;
    float lifeMin = 1.f, lifeMax = 1.f;    // seconds
    float speedMin = 0.f, speedMax = 0.f;  // pixels per second
    float spread = 0.f;                    // degrees
    float gravityX = 0.f, gravityY = 0.f;  // pixels per second squared
    float sizeStart = 1.f, sizeEnd = 1.f;  // pixels
    float spin = 0.f;                      // degrees per second
    std::array<std::uint8_t, 4> colorStart{{255, 255, 255, 255}};
    std::array<std::uint8_t, 4> colorEnd{{255, 255, 255, 255}};
    // Colour op, colour arg 1, colour arg 2, alpha op, alpha arg 1, alpha arg 2.
    std::array<std::uint8_t, 6> stage{{3, 2, 1, 3, 2, 1}};
    std::uint8_t flags = 0;  // bit 0: discard fully transparent fragments

    bool textured() const { return frame != kPtcNoFrame; }
};

struct PtcEmitter {
    std::string name;
    std::string folder;          // the folder path from the root, "/"-separated ("" for the root)
    std::uint32_t duration = 0;  // ms; 0 endless
    std::uint8_t positionMode = 0;
    std::uint8_t directionMode = 0;
    float x = 0.f, y = 0.f;
    float direction = 0.f;   // degrees
    std::uint8_t blend = 0;  // 0 alpha, 1 additive, 2 none
    std::uint8_t wrapU = 0;
    std::uint8_t wrapV = 0;
    std::vector<PtcType> types;
};

struct PtcFile {
    std::string atlas;  // the static atlas's file name, empty for none
    std::vector<PtcFrame> frames;
    std::vector<PtcEmitter> emitters;  // depth first, each folder's emitters before its subfolders
};

/// Reads a whole file. On any broken rule returns false, leaves `out` empty and says why.
bool readPtcFile(const unsigned char* data, std::size_t size, PtcFile& out, std::string& error);

/// A plain file name of the static atlas: 1 to 64 bytes, no "/", "\\" or "..".
bool isPlainAtlasName(const std::string& name);

}  // namespace particles
