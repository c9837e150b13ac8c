#pragma once
// Vertex and blend records shared by sprites, atlases and the renderers.

#include "base/ccTypes.h"

namespace cocos2d {

struct ccVertex2F {
    float x = 0.f, y = 0.f;
};

struct ccTex2F {
    float u = 0.f, v = 0.f;
};

/// One vertex as uploaded to GL: position, colour bytes, texture coordinates (20 bytes).
struct ccV2F_C4B_T2F {
    ccVertex2F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

/// Four vertices in strip order: lower left, lower right, upper left, upper right (80 bytes).
struct ccV2F_C4B_T2F_Quad {
    ccV2F_C4B_T2F bl;
    ccV2F_C4B_T2F br;
    ccV2F_C4B_T2F tl;
    ccV2F_C4B_T2F tr;
};

static_assert(sizeof(ccV2F_C4B_T2F) == 20, "vertex layout must be 20 bytes");
static_assert(sizeof(ccV2F_C4B_T2F_Quad) == 80, "quad layout must be 80 bytes");

/// GL blend factors (source, destination).
struct ccBlendFunc {
    int src = 0;
    int dst = 0;
};

}  // namespace cocos2d
