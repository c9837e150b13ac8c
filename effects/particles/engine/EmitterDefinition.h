#pragma once
// A loaded emitter's description, shared by the emitter and its copies, and where each particle
// type's frame lies once the atlases are built.

#include <vector>

#include "effects/particles/engine/PtcFile.h"

namespace particles {

struct TypeRender {
    int atlasId = 0;  // 0: untextured or no atlas
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
    int material = -1;  // the device's material record, -1 before the files are closed
};

struct EmitterDefinition {
    PtcEmitter data;
    std::vector<TypeRender> render;  // one per type

    bool textured() const {
        for (const PtcType& t : data.types)
            if (t.textured()) return true;
        return false;
    }
};

}  // namespace particles
