#pragma once
// Triangles of many small draws gathered into one vertex stream, drawn with one call per run of
// equal state (texture, its wrap mode, blending). Runs of colour only are drawn by a program that
// samples no texture. Every vertex carries the model-view-projection
// matrix and colour its own draw had, so shapes, clips and labels under different transforms share
// a call while the vertex stage computes what the single draws computed; the order of the
// triangles is the order of the draws.
//
// Pending triangles are drawn by flush. Inside a scope (begin/end, or Scope) the owners of single
// draws do not flush: the outermost end does, and so does every other drawing path and every
// change of the target, viewport, scissor or a texture's pixels, through flushPending, before it
// acts. Main thread only (the thread of the GL context).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/CCEngineTypes.h"
#include "engine/base/CCMatrix4.h"

namespace cocos2d {

class CCShader;

class CCDrawBatch {
public:
    /// One vertex: position before the matrix, texture coordinates, whether the texel is used
    /// (1: texel times colour, 0: the colour alone), colour, and the column-major matrix.
    struct Vertex {
        float x, y;
        float u, v, textured;
        float r, g, b, a;
        float matrix[16];
    };

    /// Wrap mode 0: the texture's own, as it stands when the run is drawn.
    static constexpr int kTextureWrap = 0;

    /// Ends its scope on destruction.
    class Scope {
    public:
        Scope() { getInstance().begin(); }
        ~Scope() { getInstance().end(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    static CCDrawBatch& getInstance();

    /// Draws what is pending; nothing to do costs one test.
    static void flushPending() {
        if (s_pending) getInstance().flush();
    }

    void begin() { ++m_scopes; }
    /// The outermost end draws what is pending.
    void end();
    bool isDeferring() const { return m_scopes > 0; }

    /// Room for count vertices (whole triangles) under the matrix, textured or colour only (the
    /// texture and wrap mode then do not matter), with the blending they are drawn with. Opaque
    /// colour-only triangles under factors that give an opaque source's own colour (source factor
    /// one or source alpha, destination factor zero or one minus source alpha, or blending off)
    /// look the same under any such factors: they join a run of any of them. The caller writes
    /// every field but the matrix; the pointer is valid until the next add or flush.
    Vertex* add(const CCMatrix4& matrix, bool textured, unsigned int texture, int wrap, int blendSrc,
                int blendDst, bool blendEnabled, bool opaque, int count);

    /// Textured quads of sprites (two triangles each, as a strip draws them, or as the atlas
    /// indices 0 1 2, 3 2 1 do) with their colour bytes, in the texture's own wrap mode.
    void addQuads(const CCMatrix4& matrix, unsigned int texture, int blendSrc, int blendDst, bool blendEnabled,
                  const ccV2F_C4B_T2F_Quad* quads, std::size_t count, bool strip);

    /// Draws the pending runs and leaves the GL state (program, array buffer, bound texture,
    /// blending) as it found it. Returns the number of draw calls made.
    int flush();

    /// Drops what is pending undrawn (the GL context is going).
    void discard();

    bool hasPending() const { return m_used > 0; }
    /// Draw calls made by every flush so far.
    std::uint64_t getDrawCalls() const { return m_drawCalls; }

private:
    static constexpr int kAnyBlend = -1;  // a run of opaque colour only so far

    struct Run {
        bool textured = false;  // false: colour only so far
        unsigned int texture = 0;
        int wrap = kTextureWrap;
        int blendSrc = kAnyBlend;
        int blendDst = kAnyBlend;
        bool blendEnabled = true;
        int first = 0;
        int count = 0;
    };

    static bool keepsOpaqueColour(const Run& run);
    /// As add, without writing the matrices.
    Vertex* addRoom(bool textured, unsigned int texture, int wrap, int blendSrc, int blendDst, bool blendEnabled,
                    bool opaque, int count);
    bool joins(const Run& run, bool textured, unsigned int texture, int wrap, int blendSrc, int blendDst,
               bool blendEnabled) const;

    static inline bool s_pending = false;
    int m_scopes = 0;
    bool m_flushing = false;
    std::vector<Vertex> m_vertices;  // grown, never shrunk: m_used of them are pending
    std::size_t m_used = 0;
    std::vector<Run> m_runs;
    std::uint64_t m_drawCalls = 0;
    /// A program of the batch and its attribute locations.
    struct Program {
        std::weak_ptr<CCShader> shader;  // the program whose locations are below
        int locations[7] = {-1, -1, -1, -1, -1, -1, -1};
    };
    /// Makes the program current with its attributes on the stream; null when it is missing.
    const Program* useProgram(bool textured);

    Program m_programs[2];  // 0: colour only (no texture sampled), 1: textured
    std::shared_ptr<CCShader> m_shaders[2];  // the two programs during a flush
    const Program* m_current = nullptr;
};

}  // namespace cocos2d
