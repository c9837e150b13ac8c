#pragma once
// Textured quads in client memory, mirrored into a GL vertex buffer and drawn with one
// glDrawElements through a fixed index buffer (both buffers made on the first draw). Main thread
// only (GL thread).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ccTypes.h"
#include "engine/base/CCEngineTypes.h"

namespace cocos2d {

class CCTexture2D;

class CCTextureAtlas {
public:
    /// Null when initialisation fails.
    static std::shared_ptr<CCTextureAtlas> create(const std::shared_ptr<CCTexture2D>& texture,
                                                  unsigned int capacity);

    CCTextureAtlas() = default;
    virtual ~CCTextureAtlas();
    CCTextureAtlas(const CCTextureAtlas&) = delete;
    CCTextureAtlas& operator=(const CCTextureAtlas&) = delete;

    virtual unsigned int getTotalQuads() const { return m_totalQuads; }
    virtual unsigned int getCapacity() const { return m_capacity; }
    virtual std::shared_ptr<CCTexture2D> getTexture() const { return m_texture; }
    virtual void setTexture(const std::shared_ptr<CCTexture2D>& texture);
    virtual ccV2F_C4B_T2F_Quad* getQuads() { return m_quads.data(); }

    bool initWithTexture(const std::shared_ptr<CCTexture2D>& texture, unsigned int capacity);
    /// Fills the index pattern and uploads both buffers.
    void setupIndices();
    /// Makes and fills the GL buffers where the atlas has none yet (creation and growth leave
    /// them to the first draw through them: drawQuads outside a draw batch's scope).
    void prepareBuffers();
    /// Deletes the GL buffers and keeps the quads: the next prepareBuffers makes and fills them.
    void releaseBuffers();
    bool hasBuffers() const { return m_buffers[0] != 0; }
    /// Moves the quads from index up by one and writes the quad there. Ignored without room.
    void insertQuad(const ccV2F_C4B_T2F_Quad& quad, unsigned int index);
    /// Writes the quad at index (within the capacity); the quads in use grow to index + 1.
    void updateQuad(const ccV2F_C4B_T2F_Quad& quad, unsigned int index);
    /// Moves the quads from first to the end in front of all others, last one first: the order
    /// inserting each of them at index 0 would give, in one pass.
    void moveQuadsToFront(unsigned int first);
    void removeAllQuads() { m_totalQuads = 0; }
    /// Keeps the existing quads; false (and an empty atlas) when memory runs out.
    bool resizeCapacity(unsigned int newCapacity);
    /// Colours every vertex of the quads in use (premultiplied by alpha for such textures).
    void setQuadsColor(const ccColor4B& color, bool ignorePremultiplied);
    /// One draw call for all quads in use; inside a draw batch's scope the quads join the batch.
    void drawQuads();

    const std::string& getProgramName() const { return m_programName; }
    void setProgramName(const std::string& name) { m_programName = name; }
    bool isDirty() const { return m_dirty; }
    const std::vector<std::uint16_t>& getIndices() const { return m_indices; }

    /// Draw calls issued by drawQuads in this process (for measurements).
    static std::uint64_t getDrawCallCount();
    static void resetDrawCallCount();

private:
    void generateBuffers();
    void deleteBuffers();
    void fillIndices();
    void uploadBuffers();

    std::vector<std::uint16_t> m_indices;
    unsigned int m_buffers[2] = {0, 0};  // vertices, indices
    bool m_dirty = false;
    unsigned int m_totalQuads = 0;
    unsigned int m_capacity = 0;
    std::shared_ptr<CCTexture2D> m_texture;
    std::vector<ccV2F_C4B_T2F_Quad> m_quads;
    std::string m_programName;
};

}  // namespace cocos2d
