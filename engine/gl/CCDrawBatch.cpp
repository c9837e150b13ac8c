/*
 * Collects triangles from many draws into one vertex array and a list of runs, then draws each run
 * with a single call. Adding goes through addRoom, which extends the last run when its state is
 * compatible and opens a new one otherwise, so triangles keep the order they were added in. flush
 * walks the runs, switches program, blending and texture for each, and puts the caller's GL state
 * back. The s_pending flag mirrors whether vertices are waiting, which lets flushPending skip an
 * empty batch cheaply.
 */
#include "engine/gl/CCDrawBatch.h"

#include <array>
#include <cstring>

#include "engine/gl/CCGLState.h"
#include "engine/gl/CCShader.h"
#include "engine/gl/GLEntryPoints.h"

namespace cocos2d {

namespace {

constexpr const char* kProgram = "batch";
constexpr const char* kColourProgram = "batchcolor";
constexpr const char* kAttributes[7] = {"vPosition", "vTexCoord", "vColor", "vMatrix0",
                                        "vMatrix1",  "vMatrix2",  "vMatrix3"};

// With blending off on both sides the factors have no effect, so runs with different factors still
// match.
bool sameBlend(int src, int dst, bool enabled, int otherSrc, int otherDst, bool otherEnabled) {
    if (enabled != otherEnabled) return false;
    return !enabled || (src == otherSrc && dst == otherDst);
}

/// A colour byte as the unit fraction byte / 255.
const float* unitOfByte() {
    // Filled once on first use; the sixteen colour bytes of a quad then cost look-ups instead of
    // divisions.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> fractions{};
        for (int i = 0; i < 256; ++i) fractions[static_cast<std::size_t>(i)] = static_cast<float>(i) / 255.f;
        return fractions;
    }();
    return table.data();
}

// For a source alpha of 1, GL_ONE and GL_SRC_ALPHA both weigh the source by 1, while GL_ZERO and
// GL_ONE_MINUS_SRC_ALPHA both weigh the destination by 0. All four pairs therefore write the
// source colour unchanged, as does disabled blending.
bool factorsKeepOpaqueColour(int src, int dst, bool enabled) {
    if (!enabled) return true;
    return (src == GL_ONE || src == GL_SRC_ALPHA) && (dst == GL_ZERO || dst == GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

CCDrawBatch& CCDrawBatch::getInstance() {
    // Never destroyed, as the GL state object.
    static CCDrawBatch* instance = new CCDrawBatch();
    return *instance;
}

// Only the step from 1 to 0 flushes, so nested scopes keep gathering. An end without a begin
// leaves the count at 0 and does nothing.
void CCDrawBatch::end() {
    if (m_scopes > 0 && --m_scopes == 0) flush();
}

bool CCDrawBatch::keepsOpaqueColour(const Run& run) {
    return run.blendSrc == kAnyBlend || factorsKeepOpaqueColour(run.blendSrc, run.blendDst, run.blendEnabled);
}

// Texture and wrap mode matter only when both sides are textured. For blending there are three
// cases: an any-blend draw needs a run whose factors keep opaque colour, an any-blend run needs
// the same of the new draw, since its earlier triangles will be drawn with those factors, and
// otherwise the blending must match exactly.
bool CCDrawBatch::joins(const Run& run, bool textured, unsigned int texture, int wrap, int blendSrc,
                        int blendDst, bool blendEnabled) const {
    if (textured && run.textured && (run.texture != texture || run.wrap != wrap)) return false;
    if (blendSrc == kAnyBlend) return keepsOpaqueColour(run);
    if (run.blendSrc == kAnyBlend) return factorsKeepOpaqueColour(blendSrc, blendDst, blendEnabled);
    return sameBlend(run.blendSrc, run.blendDst, run.blendEnabled, blendSrc, blendDst, blendEnabled);
}

CCDrawBatch::Vertex* CCDrawBatch::add(const CCMatrix4& matrix, bool textured, unsigned int texture, int wrap,
                                      int blendSrc, int blendDst, bool blendEnabled, bool opaque, int count) {
    Vertex* out = addRoom(textured, texture, wrap, blendSrc, blendDst, blendEnabled, opaque, count);
    if (!out) return nullptr;
    for (int i = 0; i < count; ++i) std::memcpy(out[i].matrix, matrix.m, sizeof(matrix.m));
    return out;
}

CCDrawBatch::Vertex* CCDrawBatch::addRoom(bool textured, unsigned int texture, int wrap, int blendSrc, int blendDst,
                                          bool blendEnabled, bool opaque, int count) {
    if (count <= 0) return nullptr;
    // Opaque colour gives up its own factors here, so that it can join a neighbouring run on
    // either side.
    if (!textured && opaque && factorsKeepOpaqueColour(blendSrc, blendDst, blendEnabled)) {
        blendSrc = blendDst = kAnyBlend;
        blendEnabled = true;
    }
    // Only the last run is a candidate: joining an earlier one would move these triangles under
    // draws that came before them.
    if (m_runs.empty() || !joins(m_runs.back(), textured, texture, wrap, blendSrc, blendDst, blendEnabled)) {
        Run run;
        run.first = static_cast<int>(m_used);
        m_runs.push_back(run);
    }
    Run& run = m_runs.back();
    // A colour-only run adopts the first texture that joins it. Six opaque vertices followed by
    // twelve with texture 5 become one run of 18 with texture 5; the first six still show plain
    // colour through their textured value of 0.
    if (textured && !run.textured) {
        run.textured = true;
        run.texture = texture;
        run.wrap = wrap;
    }
    if (blendSrc != kAnyBlend && run.blendSrc == kAnyBlend) {
        run.blendSrc = blendSrc;
        run.blendDst = blendDst;
        run.blendEnabled = blendEnabled;
    }
    run.count += count;
    const std::size_t first = m_used;
    m_used += static_cast<std::size_t>(count);
    // Growth leaves half as much again in reserve: a need for 600 vertices resizes to 900. It may
    // move the storage, which is why a returned pointer does not outlive the next add.
    if (m_vertices.size() < m_used) m_vertices.resize(m_used + m_used / 2);
    s_pending = true;
    return &m_vertices[first];
}

void CCDrawBatch::addQuads(const CCMatrix4& matrix, unsigned int texture, int blendSrc, int blendDst,
                           bool blendEnabled, const ccV2F_C4B_T2F_Quad* quads, std::size_t count, bool strip) {
    if (!quads || count == 0) return;
    // Corners are numbered 0 bottom left, 1 bottom right, 2 top left, 3 top right. Both orders
    // split the quad along the 1-2 diagonal, and 3 2 1 is a rotation of 2 1 3, so the winding is
    // the same too.
    static constexpr int kStrip[6] = {0, 1, 2, 2, 1, 3};
    static constexpr int kAtlas[6] = {0, 1, 2, 3, 2, 1};
    const int* order = strip ? kStrip : kAtlas;
    // Each vertex written whole in one pass: the stream is far larger than the caches.
    Vertex* out =
        addRoom(true, texture, kTextureWrap, blendSrc, blendDst, blendEnabled, false, static_cast<int>(count * 6));
    if (!out) return;
    const float* unit = unitOfByte();
    for (std::size_t q = 0; q < count; ++q) {
        const ccV2F_C4B_T2F_Quad& quad = quads[q];
        const ccV2F_C4B_T2F* from[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
        Vertex corners[4];
        for (int k = 0; k < 4; ++k) {
            const ccV2F_C4B_T2F& c = *from[k];
            Vertex& v = corners[k];
            v.x = c.vertices.x;
            v.y = c.vertices.y;
            v.u = c.texCoords.u;
            v.v = c.texCoords.v;
            v.textured = 1.f;
            v.r = unit[c.colors.r];
            v.g = unit[c.colors.g];
            v.b = unit[c.colors.b];
            v.a = unit[c.colors.a];
            std::memcpy(v.matrix, matrix.m, sizeof(matrix.m));
        }
        for (int k = 0; k < 6; ++k) *out++ = corners[order[k]];
    }
}

// The vertex storage keeps its size for reuse, and open scopes stay open.
void CCDrawBatch::discard() {
    m_runs.clear();
    m_used = 0;
    s_pending = false;
}

// Attributes are set up only when the program changes, so consecutive runs of one kind share the
// set-up and differ just in the range they draw. The pointers lead into m_vertices, which must not
// grow until the flush is over.
const CCDrawBatch::Program* CCDrawBatch::useProgram(bool textured) {
    if (!textured && !m_shaders[0]) textured = true;  // without its own program colour takes the textured one
    const std::shared_ptr<CCShader>& shader = m_shaders[textured ? 1 : 0];
    if (!shader) return nullptr;
    Program& program = m_programs[textured ? 1 : 0];
    if (m_current == &program) return m_current;
    // The weak pointer does not keep a program alive. Once the GL state object has dropped and
    // reloaded its programs, the comparison fails and the locations are looked up again.
    if (program.shader.lock() != shader) {
        program.shader = shader;
        for (int i = 0; i < 7; ++i) program.locations[i] = shader->getAttribLocation(kAttributes[i]);
    }
    if (m_current)
        for (int location : m_current->locations)
            if (location >= 0) qmgl::glDisableVertexAttribArray(static_cast<GLuint>(location));
    shader->use();
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const Vertex* base = m_vertices.data();
    const void* pointers[7] = {&base->x,         &base->u,         &base->r,         &base->matrix[0],
                               &base->matrix[4], &base->matrix[8], &base->matrix[12]};
    // The second attribute has three floats because the textured flag travels behind u and v.
    const GLint sizes[7] = {2, 3, 4, 4, 4, 4, 4};
    for (int i = 0; i < 7; ++i) {
        if (program.locations[i] < 0) continue;
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(program.locations[i]));
        qmgl::glVertexAttribPointer(static_cast<GLuint>(program.locations[i]), sizes[i], GL_FLOAT, GL_FALSE, stride,
                                    pointers[i]);
    }
    m_current = &program;
    return m_current;
}

// The m_flushing guard makes a nested flush return 0, so the run list cannot be cleared while it
// is being walked.
int CCDrawBatch::flush() {
    if (m_used == 0 || m_flushing) return 0;
    if (!qmgl::glUseProgram || !qmgl::glBindBufferARB || !qmgl::glVertexAttribPointer) {
        discard();  // no GL to draw with
        return 0;
    }
    m_flushing = true;
    CCGLState& gl = CCGLState::getInstance();
    // Blending and texture come from the values the state object tracks; program and array buffer
    // are not tracked there, so GL itself is asked.
    const int savedSrc = gl.getBlendSrc(), savedDst = gl.getBlendDst();
    const bool savedEnabled = gl.isBlendEnabled();
    const int savedTexture = gl.getBoundTexture();
    GLint savedProgram = 0, savedBuffer = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &savedProgram);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedBuffer);

    int calls = 0;
    bool colourOnly = false, textured = false;
    for (const Run& run : m_runs) (run.textured ? textured : colourOnly) = true;
    // getProgram also makes the program current and sets its matrix uniform, so both programs are
    // fetched once, before the loop. The textured program is fetched as well when the colour
    // program is missing, to take its place.
    m_shaders[0] = colourOnly ? gl.getProgram(kColourProgram) : nullptr;
    m_shaders[1] = textured || (colourOnly && !m_shaders[0]) ? gl.getProgram(kProgram) : nullptr;
    // With a buffer object bound, the client memory addresses would be read as offsets into it.
    qmgl::glBindBufferARB(GL_ARRAY_BUFFER, 0);
    m_current = nullptr;
    for (const Run& run : m_runs) {
        if (!useProgram(run.textured)) break;
        // A run still at any-blend holds opaque colour alone, so ordinary alpha blending gives its
        // exact colours.
        if (run.blendSrc == kAnyBlend) {
            if (!gl.isBlendEnabled()) gl.setBlendEnabled(true);
            gl.setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            if (gl.isBlendEnabled() != run.blendEnabled) gl.setBlendEnabled(run.blendEnabled);
            gl.setBlendFunc(run.blendSrc, run.blendDst);
        }
        if (run.textured) {
            gl.bindTexture(GL_TEXTURE_2D, run.texture);
            // The wrap mode belongs to the texture object, so it can only be set after the bind.
            if (run.wrap != kTextureWrap) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, run.wrap);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, run.wrap);
            }
        }
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++calls;
    }
    if (m_current)
        for (int location : m_current->locations)
            if (location >= 0) qmgl::glDisableVertexAttribArray(static_cast<GLuint>(location));
    m_current = nullptr;
    m_shaders[0] = m_shaders[1] = nullptr;

    if (gl.isBlendEnabled() != savedEnabled) gl.setBlendEnabled(savedEnabled);
    // Negative values stand for a state that was not known, and there is nothing to restore then.
    if (savedSrc >= 0 && savedDst >= 0) gl.setBlendFunc(savedSrc, savedDst);
    if (savedTexture >= 0 && savedTexture != gl.getBoundTexture())
        gl.bindTexture(GL_TEXTURE_2D, static_cast<unsigned int>(savedTexture));
    qmgl::glUseProgram(static_cast<GLuint>(savedProgram));
    qmgl::glBindBufferARB(GL_ARRAY_BUFFER, static_cast<GLuint>(savedBuffer));

    m_runs.clear();
    m_used = 0;
    s_pending = false;
    m_flushing = false;
    m_drawCalls += static_cast<std::uint64_t>(calls);
    return calls;
}

}  // namespace cocos2d
