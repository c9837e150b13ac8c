/*
 * Builds in memory what the location screen loads: an overlay movie, the settings of a maps clip,
 * a flag archive and a tone as WAV bytes, with two helpers that form served paths. The builders
 * share no mutable state and write no files, so they can be called in any order and the same
 * arguments describe the same content. The WAV builder appends its numbers through the
 * little-endian helpers, while the flag builder hands its frames to the atlas and tar writers.
 */
#include "devserver/content/LocationScreenContent.h"

#include <cmath>
#include <cstdint>

#include "devserver/content/AtlasFrames.h"
#include "devserver/content/bodies/BodyFiles.h"

namespace qm::devcontent {

using namespace swftest;

namespace {

// SWF shape coordinates are in twentieths of a pixel, so the 60-pixel band is passed as 1200.
constexpr int kTwips = 20;
constexpr int kSampleRate = 22050;

void put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// Low half first, which keeps the whole value little-endian as RIFF requires.
void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

std::string areaAmbientSound(int areaId) {
    return "sounds/areas/ambient_" + std::to_string(areaId) + ".wav";
}

std::string flagArchivePath(int kind) {
    return "static/data/flags/flag" + std::to_string(kind) + "_flv.tar";
}

// Ids 1 to 5 are defined before they are placed: each shape goes into its sprite, and both sprites
// go into 5. The main timeline places nothing, so the picture is reached through the export.
Bytes swfAreaOverlayMovie(unsigned char r, unsigned char g, unsigned char b) {
    SwfWriter w(kAreaBackWidth, kAreaBackHeight, 24);
    w.rectShape(1, 0, 0, kAreaBackWidth * kTwips, 60 * kTwips, Fill::solid(r, g, b, 200));
    Tags obj;
    obj.placeAt(1, 1);
    obj.showFrame();
    w.sprite(2, obj);
    // Alpha 0 keeps this shape invisible while it still covers the same area as the band.
    w.rectShape(3, 0, 0, kAreaBackWidth * kTwips, 60 * kTwips, Fill::solid(255, 255, 255, 0));
    Tags selector;
    selector.placeAt(1, 3);
    selector.showFrame();
    w.sprite(4, selector);
    Tags object;
    object.label("idle");
    object.placeAt(1, 2, 0, 0, "obj");
    object.placeAt(2, 4, 0, 0, "selector");
    object.showFrame();
    w.sprite(5, object);
    w.exportAssets({{5, "object"}});
    w.showFrame();
    return w.finish();
}

AreaMapsClip areaMapsClip(int areaId, const unsigned char (&colour)[3]) {
    AreaMapsClip clip;
    // Low in the middle of the picture, clear of the link buttons and the open sky.
    clip.x = 260;
    clip.y = 340;
    clip.width = 420;
    clip.height = 180;
    // The shading is a darker shade of the location's own colour.
    clip.r = static_cast<unsigned char>(colour[0] / 2);
    // Integer halving rounds down: 201 gives 100.
    clip.g = static_cast<unsigned char>(colour[1] / 2);
    clip.b = static_cast<unsigned char>(colour[2] / 2);
    clip.overlayBlend = areaId == 2;
    clip.flagX = 360;
    clip.flagY = 40;
    return clip;
}

std::vector<unsigned char> flagArchive(int kind) {
    // Any kind other than 1 gets the second colour.
    const AtlasColour colour = kind == 1 ? AtlasColour{200, 40, 40} : AtlasColour{40, 70, 200};
    std::vector<AtlasFrame> frames;
    for (int n = 1; n <= kFlagFrames; ++n) {
        const std::string number = std::to_string(n);
        // Pads the number to four digits, so frame 3 of kind 1 is "flag10003.png"; the subtraction
        // needs numbers of at most four digits.
        const std::string name =
            "flag" + std::to_string(kind) + std::string(4 - number.size(), '0') + number + ".png";
        // The cloth narrows a little from frame to frame: the flag waves.
        frames.push_back({name, 32 - 2 * (n - 1), 20, colour, colour});
    }
    // Widths run 32, 30, 28, 26 over four frames; a seventeenth would reach zero.
    const bodies::AtlasFiles atlas = bodies::atlasFiles(frames);
    return bodies::ustarArchive({{"atlas.pvr.ccz", atlas.texture},
                                 {"atlas.plist", bodies::Bytes(atlas.plist.begin(), atlas.plist.end())}});
}

std::vector<unsigned char> areaSoundWav(double seconds, double frequency) {
    const auto samples = static_cast<std::uint32_t>(seconds * kSampleRate);
    std::vector<unsigned char> out;
    for (char c : std::string("RIFF")) out.push_back(static_cast<unsigned char>(c));
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header: 2 seconds make 44100
    // samples, 88200 data bytes and a size of 88236.
    put32(out, 36 + samples * 2);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    for (char c : std::string("data")) out.push_back(static_cast<unsigned char>(c));
    put32(out, samples * 2);
    const double kTwoPi = 6.283185307179586;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double v = 2000.0 * std::sin(kTwoPi * frequency * i / kSampleRate);
        // The mask keeps the two's complement low 16 bits of a negative sample: -1 is written as
        // 0xFFFF.
        put16(out, static_cast<unsigned>(static_cast<std::int16_t>(std::lround(v))) & 0xFFFF);
    }
    return out;
}

}  // namespace qm::devcontent
