/*
 * Defines the qmgl function pointers, fills them from SDL and then builds the built-in programs,
 * in that order because compiling and linking call through those pointers.
 */
#include "engine/gl/GLEntryPoints.h"

#include <SDL.h>

#include <cstdio>

#include "engine/gl/CCGLState.h"

namespace qmgl {

#define QM_GL_DEFINE(type, name) type name = nullptr;
QM_GL_ENTRY_POINTS(QM_GL_DEFINE)
#undef QM_GL_DEFINE

}  // namespace qmgl

namespace cocos2d {

int loadGLEntryPoints() {
    int missing = 0;
#define QM_GL_LOAD(type, name)                                         \
    qmgl::name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!qmgl::name) {                                                 \
        std::printf("GL entry point '%s' not found\n", #name);         \
        ++missing;                                                     \
    }
    QM_GL_ENTRY_POINTS(QM_GL_LOAD)
#undef QM_GL_LOAD

    CCGLState& state = CCGLState::getInstance();
    state.reset();
    // Results are ignored here: a program that fails to build does not change the returned count,
    // which covers entry points only.
    for (const char* name :
         {"texture", "texturecolor", "fill", "fillcolor", "outline_mask", "areamorok", "ghostoutline", "areaflashlight",
          "batch", "batchcolor"})
        state.createProgram(name);
    return missing;
}

}  // namespace cocos2d
