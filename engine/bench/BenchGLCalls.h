#pragma once
// GL calls of a display benchmark: draw calls counted, and the calls that only set state or draw
// optionally skipped, so that a run measures the program's own work without the GL driver's. The
// GL 1.1 functions the engine calls directly are wrapped at link time (qm_bench_gl_calls(<target>)
// of BenchGLCalls.cmake adds -Wl,--wrap for each function wrapped at the end of this header; the
// two lists go together); the qmgl entry points that set state are replaced by forwarders in
// installGLCallWrappers, after loadGLEntryPoints. Queries (glGet*, locations) always reach GL.
// After a skipping run the GL state no longer matches the engine's caches: resynchronise them
// (bound texture, blending) before drawing for real again. Include this header in exactly one
// source of the benchmark executable. Header only.

#include <cstdint>

#include "engine/gl/GLEntryPoints.h"

namespace qm::bench {

struct GLCallStats {
    std::uint64_t draws = 0;  // glDrawArrays and glDrawElements that reached GL
    bool skipping = false;    // state and draw calls return at once
};

inline GLCallStats& glCallStats() {
    static GLCallStats stats;
    return stats;
}

namespace detail {
#define QM_BENCH_GL_REAL(type, name) inline type real_##name = nullptr;
QM_GL_ENTRY_POINTS(QM_BENCH_GL_REAL)
#undef QM_BENCH_GL_REAL
}  // namespace detail

/// Replaces the qmgl entry points that set state or upload vertex data by forwarders that return
/// at once while skipping. Once, after loadGLEntryPoints.
inline void installGLCallWrappers() {
#define QM_BENCH_GL_SKIPPABLE(name)                                                      \
    if (qmgl::name && !detail::real_##name) {                                            \
        detail::real_##name = qmgl::name;                                                \
        qmgl::name = [](auto... args) {                                                  \
            if (!glCallStats().skipping) detail::real_##name(args...);                   \
        };                                                                               \
    }
    QM_BENCH_GL_SKIPPABLE(glUseProgram)
    QM_BENCH_GL_SKIPPABLE(glUniformMatrix4fv)
    QM_BENCH_GL_SKIPPABLE(glUniform1f)
    QM_BENCH_GL_SKIPPABLE(glUniform1i)
    QM_BENCH_GL_SKIPPABLE(glUniform2f)
    QM_BENCH_GL_SKIPPABLE(glUniform3f)
    QM_BENCH_GL_SKIPPABLE(glUniform4f)
    QM_BENCH_GL_SKIPPABLE(glUniform4fv)
    QM_BENCH_GL_SKIPPABLE(glEnableVertexAttribArray)
    QM_BENCH_GL_SKIPPABLE(glDisableVertexAttribArray)
    QM_BENCH_GL_SKIPPABLE(glVertexAttribPointer)
    QM_BENCH_GL_SKIPPABLE(glBindBufferARB)
    QM_BENCH_GL_SKIPPABLE(glBufferSubDataARB)
#undef QM_BENCH_GL_SKIPPABLE
}

}  // namespace qm::bench

// The link-time wrappers: __wrap_X replaces X in every object of the executable, __real_X is the
// library's X.
#define QM_BENCH_GL_WRAP(name, params, args)                      \
    extern "C" void __real_##name params;                         \
    extern "C" void __wrap_##name params {                        \
        if (!qm::bench::glCallStats().skipping) __real_##name args; \
    }
#define QM_BENCH_GL_WRAP_DRAW(name, params, args)                 \
    extern "C" void __real_##name params;                         \
    extern "C" void __wrap_##name params {                        \
        if (qm::bench::glCallStats().skipping) return;            \
        ++qm::bench::glCallStats().draws;                         \
        __real_##name args;                                       \
    }

QM_BENCH_GL_WRAP_DRAW(glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
QM_BENCH_GL_WRAP_DRAW(glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),
                      (mode, count, type, indices))
QM_BENCH_GL_WRAP(glBindTexture, (GLenum target, GLuint texture), (target, texture))
QM_BENCH_GL_WRAP(glBlendFunc, (GLenum src, GLenum dst), (src, dst))
QM_BENCH_GL_WRAP(glEnable, (GLenum cap), (cap))
QM_BENCH_GL_WRAP(glDisable, (GLenum cap), (cap))
QM_BENCH_GL_WRAP(glTexParameteri, (GLenum target, GLenum name, GLint value), (target, name, value))
QM_BENCH_GL_WRAP(glLineWidth, (GLfloat width), (width))
QM_BENCH_GL_WRAP(glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))
QM_BENCH_GL_WRAP(glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass))
QM_BENCH_GL_WRAP(glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))

#undef QM_BENCH_GL_WRAP
#undef QM_BENCH_GL_WRAP_DRAW
