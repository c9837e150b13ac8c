/*
 * Draws many quads of one texture through a single CCTextureAtlas. An init method creates the
 * atlas; sprites or bare quads are then appended to it, and visit() draws it whole under the
 * node's transform. Sprites write later changes into their own slots through
 * CCSprite::updateTransform(), so drawing needs no walk over them.
 */
#include "engine/sprites/CCSpriteBatchNode.h"

#include "engine/cache/CCTextureCache.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/textures/CCTexture2D.h"

namespace cocos2d {

std::shared_ptr<CCSpriteBatchNode> CCSpriteBatchNode::create() {
    return std::make_shared<CCSpriteBatchNode>();
}

std::shared_ptr<CCSpriteBatchNode> CCSpriteBatchNode::createWithTexture(
    const std::shared_ptr<CCTexture2D>& texture, unsigned int capacity) {
    auto node = create();
    node->initWithTexture(texture, capacity);
    return node;
}

bool CCSpriteBatchNode::initWithFile(const std::string& fileName, unsigned int capacity) {
    auto texture = CCTextureCache::getInstance()->addImage(fileName);
    if (!texture || texture->getName() == 0) return false;
    return initWithTexture(texture, capacity);
}

bool CCSpriteBatchNode::initWithTexture(const std::shared_ptr<CCTexture2D>& texture, unsigned int capacity) {
    m_blendFunc.src = GL_SRC_ALPHA;
    m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    m_atlas = CCTextureAtlas::create(texture, capacity);
    if (m_atlas && m_atlas->getTexture() && m_atlas->getTexture()->hasPremultipliedAlpha()) {
        m_blendFunc.src = GL_ONE;
        m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    }
    return true;
}

// A negative index appends at the end. The sprite is not added as a child and holds only a weak
// reference back, so the caller has to keep it alive.
void CCSpriteBatchNode::appendSprite(const std::shared_ptr<CCSprite>& sprite, int index) {
    if (!sprite || !m_atlas) return;
    unsigned int at = index < 0 ? m_atlas->getTotalQuads() : static_cast<unsigned int>(index);
    // Checked before the sprite is touched, so it stays as it was when the atlas cannot grow.
    if (!makeRoomAt(at)) return;
    sprite->setBatchNode(std::static_pointer_cast<CCSpriteBatchNode>(shared_from_this()));
    sprite->setAtlasIndex(static_cast<int>(at));
    // The slot must exist before updateTransform() overwrites it with corners in batch-node space;
    // the dirty flag is raised because that call skips clean sprites.
    m_atlas->insertQuad(sprite->getQuad(), at);
    sprite->setDirty(true);
    sprite->updateTransform();
}

void CCSpriteBatchNode::appendQuad(const ccV2F_C4B_T2F_Quad& quad) {
    if (!m_atlas) return;
    const unsigned int at = m_atlas->getTotalQuads();
    if (makeRoomAt(at)) m_atlas->insertQuad(quad, at);
}

bool CCSpriteBatchNode::makeRoomAt(unsigned int index) {
    // Each round grows by about a third, and the added 4 lets even capacity 0 become 1. For index
    // 10 and capacity 4 the steps are 6, 9 and 13. If the unsigned product wraps, the result is
    // not larger than the old capacity, which ends the loop.
    while (index >= m_atlas->getCapacity() || m_atlas->getTotalQuads() == m_atlas->getCapacity()) {
        const unsigned int capacity = m_atlas->getCapacity();
        const unsigned int grown = (capacity * 4u + 4u) / 3u;
        // A capacity that cannot grow (overflow or no memory) ends the attempt.
        if (grown <= capacity || !m_atlas->resizeCapacity(grown)) return false;
    }
    return true;
}

void CCSpriteBatchNode::removeAllChildren() {
    CCNode::removeAllChildren();
    // Also drops quads that never belonged to a child, such as those from appendQuad().
    if (m_atlas) m_atlas->removeAllQuads();
}

void CCSpriteBatchNode::draw() {
    if (!m_atlas || m_atlas->getTotalQuads() == 0) return;
    CCGLState::getInstance().setBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_atlas->drawQuads();
    setAlphaBlending();
}

void CCSpriteBatchNode::releaseGraphics() {
    if (m_atlas) m_atlas->releaseBuffers();
    CCNode::releaseGraphics();
}

void CCSpriteBatchNode::visit() {
    if (!isVisible()) return;
    CCGLState& gl = CCGLState::getInstance();
    gl.pushMatrix();
    applyTransform();
    // Children are not visited: what is shown of them is already in the atlas.
    draw();
    gl.popMatrix();
}

std::shared_ptr<CCTexture2D> CCSpriteBatchNode::getTexture() const {
    return m_atlas ? m_atlas->getTexture() : nullptr;
}

void CCSpriteBatchNode::setTexture(const std::shared_ptr<CCTexture2D>& texture) {
    if (!m_atlas) return;
    m_atlas->setTexture(texture);
    // Picks the blend function anew for the new texture, replacing one set before.
    updateBlendFunc();
}

void CCSpriteBatchNode::updateBlendFunc() {
    if (!m_atlas) return;
    if (m_atlas->getTexture() && m_atlas->getTexture()->hasPremultipliedAlpha()) {
        m_blendFunc.src = GL_ONE;
        m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    } else {
        m_blendFunc.src = GL_SRC_ALPHA;
        m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    }
}

void CCSpriteBatchNode::setQuadsColor(const ccColor4B& color, bool ignorePremultiplied) {
    if (m_atlas) m_atlas->setQuadsColor(color, ignorePremultiplied);
}

}  // namespace cocos2d
