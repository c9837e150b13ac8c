#pragma once
// The GUI particles of the generated content: "qmr_fx.ptc" and its static atlas "qmr_fx.png"
// (a soft dot, a spark and a ring side by side).

#include <string>
#include <vector>

namespace qm::devcontent {

struct ParticleAtlasImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // rows top to bottom
};

constexpr const char* kGuiParticlesFile = "static/data/particles/qmr_fx.ptc";
constexpr const char* kGuiParticlesAtlas = "static/data/particles/qmr_fx.png";

/// The atlas picture: three 32 x 32 frames, the dot at x 0, the spark at 32, the ring at 64.
ParticleAtlasImage guiParticleAtlas();
/// The effect file: "tap_uni" (a 400 ms burst of sparks), "fight_2150ms" (2,150 ms) and
/// "userinfo_bg" (endless).
std::string guiParticlesFile();

}  // namespace qm::devcontent
