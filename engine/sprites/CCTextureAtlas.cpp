/*
 * Keeps an array of textured quads with a matching index pattern and draws the quads in use with
 * one indexed GL call. Inserting, moving, updating or recolouring quads changes client memory and
 * sets m_dirty; drawQuads then either hands the quads to an open draw batch or makes missing GL
 * buffers, sends changed vertices and draws. The buffers are sized by capacity, so a change of
 * capacity deletes them and refills the indices. The quads in use never outnumber the capacity.
 */
#include "engine/sprites/CCTextureAtlas.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/CCShader.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/textures/CCTexture2D.h"

namespace cocos2d {

namespace {

// Shared by all atlases, so the cost of one draw is the difference of two readings. Quads that
// join a draw batch are not counted.
std::uint64_t g_drawCalls = 0;

// One entry point stands for the whole set of buffer functions. While it is null, atlases can
// still be filled and edited, but drawQuads returns early.
bool glReady() {
    return qmgl::glGenBuffersARB != nullptr;
}

}  // namespace

std::uint64_t CCTextureAtlas::getDrawCallCount() {
    return g_drawCalls;
}
void CCTextureAtlas::resetDrawCallCount() {
    g_drawCalls = 0;
}

std::shared_ptr<CCTextureAtlas> CCTextureAtlas::create(const std::shared_ptr<CCTexture2D>& texture,
                                                       unsigned int capacity) {
    auto atlas = std::make_shared<CCTextureAtlas>();
    if (!atlas->initWithTexture(texture, capacity)) return nullptr;
    return atlas;
}

CCTextureAtlas::~CCTextureAtlas() {
    deleteBuffers();
}

void CCTextureAtlas::generateBuffers() {
    if (glReady()) qmgl::glGenBuffersARB(2, m_buffers);
}

void CCTextureAtlas::deleteBuffers() {
    // The two names are made and deleted as a pair, so the first alone tells whether buffers
    // exist. Zeroing them makes a repeated call harmless.
    if (m_buffers[0] != 0 && qmgl::glDeleteBuffersARB) qmgl::glDeleteBuffersARB(2, m_buffers);
    m_buffers[0] = m_buffers[1] = 0;
}

bool CCTextureAtlas::initWithTexture(const std::shared_ptr<CCTexture2D>& texture, unsigned int capacity) {
    m_capacity = capacity;
    m_totalQuads = 0;
    m_texture = texture;
    try {
        m_quads.assign(capacity, ccV2F_C4B_T2F_Quad());
        m_indices.assign(static_cast<std::size_t>(capacity) * 6u, 0);
    } catch (const std::bad_alloc&) {
        m_quads = std::vector<ccV2F_C4B_T2F_Quad>();
        m_indices = std::vector<std::uint16_t>();
        m_texture.reset();
        m_capacity = 0;
        return false;
    }
    // The GL buffers are made when the atlas is first drawn: most labels never hold a glyph.
    deleteBuffers();
    m_dirty = true;
    if (m_capacity != 0) fillIndices();
    return true;
}

void CCTextureAtlas::fillIndices() {
    // Each quad becomes the triangles 0, 1, 2 and 3, 2, 1, which share the edge between corners 1
    // and 2. Quad 1 starts at vertex 4 and gets 4, 5, 6, 7, 6, 5. The pattern depends on the
    // position in the atlas alone, not on what the quads hold.
    for (unsigned int i = 0; i < m_capacity; ++i) {
        const auto base = static_cast<std::uint16_t>(i * 4u);
        std::uint16_t* idx = &m_indices[static_cast<std::size_t>(i) * 6u];
        idx[0] = base;
        idx[1] = static_cast<std::uint16_t>(base + 1);
        idx[2] = static_cast<std::uint16_t>(base + 2);
        idx[3] = static_cast<std::uint16_t>(base + 3);
        idx[4] = static_cast<std::uint16_t>(base + 2);
        idx[5] = static_cast<std::uint16_t>(base + 1);
    }
}

void CCTextureAtlas::uploadBuffers() {
    if (!glReady() || m_buffers[0] == 0) return;
    qmgl::glBindBufferARB(GL_ARRAY_BUFFER, m_buffers[0]);
    // Storage is made for the whole capacity, not just the quads in use, so the partial update in
    // drawQuads fits until the capacity changes.
    qmgl::glBufferDataARB(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccV2F_C4B_T2F_Quad) * m_capacity),
                          m_quads.data(), GL_DYNAMIC_DRAW);
    qmgl::glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    qmgl::glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER,
                          static_cast<GLsizeiptr>(sizeof(std::uint16_t) * 6u * m_capacity), m_indices.data(),
                          GL_STATIC_DRAW);
    qmgl::glBindBufferARB(GL_ARRAY_BUFFER, 0);
    qmgl::glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CCTextureAtlas::setupIndices() {
    if (m_capacity == 0) return;
    fillIndices();
    if (m_buffers[0] == 0) generateBuffers();
    uploadBuffers();
}

void CCTextureAtlas::prepareBuffers() {
    if (m_buffers[0] != 0 || m_capacity == 0 || !glReady()) return;
    generateBuffers();
    uploadBuffers();
    // The upload has just copied every quad, so the draw that follows need not send them again.
    m_dirty = false;
}

void CCTextureAtlas::releaseBuffers() {
    if (m_buffers[0] == 0) return;
    deleteBuffers();
    m_dirty = true;
}

void CCTextureAtlas::setTexture(const std::shared_ptr<CCTexture2D>& texture) {
    if (texture != m_texture) m_texture = texture;
}

void CCTextureAtlas::insertQuad(const ccV2F_C4B_T2F_Quad& quad, unsigned int index) {
    // The total must be below the capacity because the move shifts the last quad in use to index
    // m_totalQuads. With 3 quads and index 1, quads 1 and 2 go to 2 and 3 before the new one is
    // written. Indices remembered elsewhere are not adjusted.
    if (index >= m_capacity || m_totalQuads >= m_capacity) return;
    if (index < m_totalQuads)
        std::memmove(&m_quads[index + 1], &m_quads[index],
                     sizeof(ccV2F_C4B_T2F_Quad) * (m_totalQuads - index));
    ++m_totalQuads;
    m_quads[index] = quad;
    m_dirty = true;
}

void CCTextureAtlas::moveQuadsToFront(unsigned int first) {
    if (first == 0 || first >= m_totalQuads) return;
    const auto begin = m_quads.begin();
    // Reversing the tail and then rotating it to the front gives the order of repeated front
    // insertion: A B C D E with first = 2 becomes A B E D C, then E D C A B.
    std::reverse(begin + first, begin + m_totalQuads);
    std::rotate(begin, begin + first, begin + m_totalQuads);
    m_dirty = true;
}

void CCTextureAtlas::updateQuad(const ccV2F_C4B_T2F_Quad& quad, unsigned int index) {
    if (index >= m_capacity) return;
    m_totalQuads = std::max(m_totalQuads, index + 1);
    m_quads[index] = quad;
    m_dirty = true;
}

bool CCTextureAtlas::resizeCapacity(unsigned int newCapacity) {
    if (newCapacity == m_capacity) return true;
    try {
        m_quads.resize(newCapacity);
        m_indices.resize(static_cast<std::size_t>(newCapacity) * 6u);
    } catch (const std::bad_alloc&) {
        // Not even the old quads survive a failed resize; the texture is kept, unlike in
        // initWithTexture.
        m_quads = std::vector<ccV2F_C4B_T2F_Quad>();
        m_indices = std::vector<std::uint16_t>();
        m_capacity = m_totalQuads = 0;
        return false;
    }
    m_capacity = newCapacity;
    m_totalQuads = std::min(m_totalQuads, newCapacity);
    // Buffers of the old size go; the next draw makes them anew.
    deleteBuffers();
    m_dirty = true;
    if (m_capacity != 0) fillIndices();
    return true;
}

void CCTextureAtlas::setQuadsColor(const ccColor4B& color, bool ignorePremultiplied) {
    ccColor4B c = color;
    if (m_texture && m_texture->hasPremultipliedAlpha() && !ignorePremultiplied) {
        // The fraction is cut off, not rounded: 200 at alpha 128 gives 100.39 and is stored as
        // 100. Alpha itself is left alone.
        c.r = static_cast<unsigned char>(static_cast<int>(color.r * color.a / 255.0f));
        c.g = static_cast<unsigned char>(static_cast<int>(color.g * color.a / 255.0f));
        c.b = static_cast<unsigned char>(static_cast<int>(color.b * color.a / 255.0f));
    }
    for (unsigned int i = 0; i < m_totalQuads; ++i) {
        ccV2F_C4B_T2F_Quad& q = m_quads[i];
        q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = c;
    }
    m_dirty = true;
}

void CCTextureAtlas::drawQuads() {
    if (m_totalQuads == 0 || !glReady()) return;
    CCGLState& gl = CCGLState::getInstance();
    CCDrawBatch& batch = CCDrawBatch::getInstance();
    if (batch.isDeferring() && m_programName.empty()) {
        // The default program's quads join the open batch: no buffer objects are made for them.
        batch.addQuads(gl.getMVP(), m_texture ? m_texture->getName() : 0, gl.getBlendSrc(), gl.getBlendDst(),
                       gl.isBlendEnabled(), m_quads.data(), m_totalQuads, false);
        return;
    }
    prepareBuffers();
    if (m_buffers[0] == 0) return;
    // Quads still waiting in the draw batch go out first, so the drawing order is kept when this
    // atlas draws by itself.
    CCDrawBatch::flushPending();
    gl.bindTexture(GL_TEXTURE_2D, m_texture ? m_texture->getName() : 0);
    qmgl::glBindBufferARB(GL_ARRAY_BUFFER, m_buffers[0]);
    if (m_dirty) {
        qmgl::glBufferSubDataARB(GL_ARRAY_BUFFER, 0,
                                 static_cast<GLsizeiptr>(sizeof(ccV2F_C4B_T2F_Quad) * m_totalQuads),
                                 m_quads.data());
        m_dirty = false;
    }
    std::shared_ptr<CCShader> program;
    if (!m_programName.empty()) program = gl.getProgram(m_programName);
    if (!program) program = gl.getTextureProgram(true);
    if (!program) {
        qmgl::glBindBufferARB(GL_ARRAY_BUFFER, 0);
        return;
    }
    const int locations[3] = {program->getAttribLocation("vPosition"),
                              program->getAttribLocation("vTexCoord"), program->getAttribLocation("vColor")};
    // One vertex is two position floats at byte 0, four colour bytes at 8 and two texture
    // coordinates at 12, hence the offsets below. An attribute the program does not have reports
    // -1 and is skipped.
    const GLsizei stride = sizeof(ccV2F_C4B_T2F);
    if (locations[0] != -1) {
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(locations[0]));
        qmgl::glVertexAttribPointer(static_cast<GLuint>(locations[0]), 2, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(0));
    }
    if (locations[1] != -1) {
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(locations[1]));
        qmgl::glVertexAttribPointer(static_cast<GLuint>(locations[1]), 2, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(12));
    }
    if (locations[2] != -1) {
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(locations[2]));
        qmgl::glVertexAttribPointer(static_cast<GLuint>(locations[2]), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                    reinterpret_cast<const void*>(8));
    }
    qmgl::glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_totalQuads * 6u), GL_UNSIGNED_SHORT, nullptr);
    ++g_drawCalls;
    qmgl::glBindBufferARB(GL_ARRAY_BUFFER, 0);
    qmgl::glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (int location : locations)
        if (location != -1) qmgl::glDisableVertexAttribArray(static_cast<GLuint>(location));
    gl.unuseProgram();
}

}  // namespace cocos2d
