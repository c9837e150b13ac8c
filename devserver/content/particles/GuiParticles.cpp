/*
 * Builds the GUI effects in two halves that must agree: a picture painted pixel by pixel, and an
 * effect file whose emitters pick frames out of that picture. Both use the same frame side and the
 * same frame order, so frame 1 of the file has to be the second square painted. The effects are
 * filled in as a PtcWriter tree, which is serialised in one go at the end. Neither function keeps
 * state between calls.
 */
#include "devserver/content/particles/GuiParticles.h"

#include <algorithm>
#include <cmath>

#include "devserver/content/particles/PtcWriter.h"

namespace qm::devcontent {

namespace {

constexpr int kSide = 32;

// The colour stays white and the shape goes into alpha alone. The pixel index is row * atlas width
// + frame offset + x: frame 2, x 5, y 1 gives 96 + 69 = 165, so byte 660. Nothing is
// bounds-checked: x and y must be 0 to 31, frame 0 to 2.
void plot(ParticleAtlasImage& image, int frame, int x, int y, double alpha) {
    unsigned char* px = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                     static_cast<std::size_t>(frame * kSide + x)) *
                                    4];
    px[0] = px[1] = px[2] = 255;
    px[3] = static_cast<unsigned char>(std::lround(255 * std::clamp(alpha, 0.0, 1.0)));
}

}  // namespace

ParticleAtlasImage guiParticleAtlas() {
    ParticleAtlasImage image;
    image.width = 3 * kSide;
    image.height = kSide;
    image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0);
    // The centre is 15.5, between two pixels, so dx and dy run from exactly -1 to 1 and the shapes
    // come out symmetrical.
    const double c = (kSide - 1) / 2.0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double dx = (x - c) / c, dy = (y - c) / c;
            const double d = std::hypot(dx, dy);
            // In the corners d * d reaches 2, giving -1; plot() clamps that to transparent.
            plot(image, 0, x, y, 1.0 - d * d);  // soft dot
            // Two thin arms, each fading six times faster across than along; the larger value
            // wins, which joins them into a cross.
            plot(image, 1, x, y,
                 std::max(1.0 - std::abs(dx) * 6.0 - std::abs(dy),
                          1.0 - std::abs(dy) * 6.0 - std::abs(dx)));  // spark
            // Alpha reaches zero 1/6 away from radius 0.75, so the ring spans about 0.58 to 0.92
            // and is not cut at the frame's edge.
            plot(image, 2, x, y, 1.0 - std::abs(d - 0.75) * 6.0);     // ring
        }
    return image;
}

std::string guiParticlesFile() {
    PtcWriter file;
    file.atlas = "qmr_fx.png";
    for (int i = 0; i < 3; ++i) file.frames.push_back({i * kSide, 0, kSide, kSide, {}});

    PtcWriter::Emitter tap;
    tap.name = "tap_uni";
    tap.duration = 400;
    tap.blend = 1;
    PtcWriter::Type sparks;
    sparks.frame = 1;
    sparks.burst = 24;
    sparks.maxAlive = 64;
    sparks.lifeMin = 0.2f;
    sparks.lifeMax = 0.35f;
    sparks.speedMin = 60.f;
    sparks.speedMax = 160.f;
    sparks.spread = 360.f;
    sparks.sizeStart = 14.f;
    sparks.sizeEnd = 4.f;
    sparks.spin = 360.f;
    sparks.colorStart = {{255, 230, 140, 255}};
    sparks.colorEnd = {{255, 160, 40, 0}};
    tap.types.push_back(sparks);

    PtcWriter::Emitter fight;
    fight.name = "fight_2150ms";
    fight.duration = 2150;
    PtcWriter::Type glow;
    glow.frame = 0;
    glow.rate = 40.f;
    glow.maxAlive = 128;
    glow.lifeMin = 0.5f;
    glow.lifeMax = 1.f;
    glow.speedMin = 20.f;
    glow.speedMax = 60.f;
    glow.spread = 120.f;
    glow.sizeStart = 24.f;
    glow.sizeEnd = 8.f;
    glow.colorStart = {{255, 120, 60, 220}};
    glow.colorEnd = {{160, 40, 20, 0}};
    fight.types.push_back(glow);

    // The duration keeps its default of 0 here, unlike the two timed emitters above.
    PtcWriter::Emitter background;
    background.name = "userinfo_bg";
    PtcWriter::Type rings;
    rings.frame = 2;
    rings.rate = 4.f;
    rings.maxAlive = 16;
    rings.lifeMin = 2.f;
    rings.lifeMax = 3.f;
    rings.speedMin = 4.f;
    rings.speedMax = 12.f;
    rings.spread = 360.f;
    rings.sizeStart = 8.f;
    rings.sizeEnd = 40.f;
    rings.colorStart = {{180, 210, 255, 160}};
    rings.colorEnd = {{180, 210, 255, 0}};
    background.types.push_back(rings);

    // The emitters are copied here, so their types must be complete by now.
    file.root.emitters = {tap, fight};
    PtcWriter::Folder gui;
    gui.name = "gui";
    gui.emitters = {background};
    file.root.folders.push_back(gui);
    return file.write();
}

}  // namespace qm::devcontent
