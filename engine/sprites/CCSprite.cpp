/*
 * Turns a texture rectangle, a colour and a node transform into one quad and brings it to the
 * screen by one of two routes. The init methods set texture and rectangle, whose setters fill
 * m_quad. A standalone sprite keeps its corners in its own space, and draw() either hands the quad
 * to the open draw batch or uploads it to the sprite's vertex buffer. A batched sprite has no
 * buffer: updateTransform() places the corners in batch-node space and writes the quad into the
 * atlas slot m_atlasIndex. m_vertexBufferDirty marks a pending upload, m_dirty a pending atlas
 * update.
 */
#include "engine/sprites/CCSprite.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/cache/CCSpriteFrame.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/CCShader.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/textures/CCTexture2D.h"

namespace cocos2d {

namespace {

constexpr float kSpriteDegToRad = 0.017453292f;

// Angles are in degrees. skewX shifts x in proportion to y, and skewY shifts y in proportion to x:
// at 45 degrees the tangent is 1, so a point 10 up moves 10 across.
CCAffineTransform skewTransform(float skewX, float skewY) {
    return makeAffine(1.f, std::tan(skewY * kSpriteDegToRad), std::tan(skewX * kSpriteDegToRad), 1.f, 0.f,
                      0.f);
}

// The transform of a sprite whose parent is its batch node (or which has no parent).
CCAffineTransform directBatchTransform(float scaleX, float scaleY, float rotation, float skewX, float skewY,
                                       const CCPoint& position, const CCPoint& anchorInPoints) {
    // Negated because node rotation counts clockwise, while sine and cosine count anticlockwise
    // with y up. A rotation of 90 at scale 1 gives c = 0 and s = -1, which points the sprite's x
    // axis down.
    const float theta = -rotation * kSpriteDegToRad;
    const float c = std::cos(theta), s = std::sin(theta);
    CCAffineTransform t = makeAffine(scaleX * c, scaleX * s, -scaleY * s, scaleY * c, position.x, position.y);
    if (skewX != 0.f || skewY != 0.f) t = concatAffine(skewTransform(skewX, skewY), t);
    // Added last, this shift acts on a point first: the anchor comes to lie on the origin, serves
    // as the pivot for skew, scale and rotation, and ends up at the position.
    return translateAffine(t, -anchorInPoints.x, -anchorInPoints.y);
}

// The corners of a rectangle of the size at the offset, through the transform.
void setQuadVertices(ccV2F_C4B_T2F_Quad& quad, const CCPoint& offset, float width, float height,
                     const CCAffineTransform& t) {
    const float x1 = offset.x, y1 = offset.y;
    const float x2 = x1 + width, y2 = y1 + height;
    // Each corner goes through the transform by itself, as a rotated or skewed rectangle can no
    // longer be described by two opposite corners.
    const CCPoint bl = applyAffineToPoint(CCPoint(x1, y1), t);
    const CCPoint br = applyAffineToPoint(CCPoint(x2, y1), t);
    const CCPoint tl = applyAffineToPoint(CCPoint(x1, y2), t);
    const CCPoint tr = applyAffineToPoint(CCPoint(x2, y2), t);
    quad.bl.vertices = ccVertex2F{bl.x, bl.y};
    quad.br.vertices = ccVertex2F{br.x, br.y};
    quad.tl.vertices = ccVertex2F{tl.x, tl.y};
    quad.tr.vertices = ccVertex2F{tr.x, tr.y};
}

void setVertexColor(ccV2F_C4B_T2F_Quad& quad, const ccColor4B& c) {
    quad.bl.colors = c;
    quad.br.colors = c;
    quad.tl.colors = c;
    quad.tr.colors = c;
}

/// A picture without an alpha channel under one of the two alpha blends, its four corners at
/// full opacity: its texels replace what lies behind them.
bool coversWhatIsBehind(const CCTexture2D* texture, const ccBlendFunc& blend,
                        const ccV2F_C4B_T2F_Quad& quad) {
    if (!texture || texture->getName() == 0) return false;
    const int format = texture->getPixelFormat();
    if (format != CCTexture2D::kFormatRGB888 && format != CCTexture2D::kFormatRGB565) return false;
    // At alpha 255 both source factors are 1 and the destination factor is 1 - 1 = 0, so blending
    // yields the texel itself. Other factors could mix in the background, as would a corner alpha
    // of 254.
    if ((blend.src != GL_SRC_ALPHA && blend.src != GL_ONE) || blend.dst != GL_ONE_MINUS_SRC_ALPHA)
        return false;
    for (const ccV2F_C4B_T2F* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
        if (corner->colors.a != 255) return false;
    return true;
}

}  // namespace

std::shared_ptr<CCSprite> CCSprite::create() {
    return std::make_shared<CCSprite>();
}

std::shared_ptr<CCSprite> CCSprite::createWithTexture(const std::shared_ptr<CCTexture2D>& texture) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<CCSprite>();
    const CCSize& size = texture->getContentSize();
    if (!sprite->initWithTexture(texture, CCRect(0.f, 0.f, size.width, size.height))) return nullptr;
    return sprite;
}

std::shared_ptr<CCSprite> CCSprite::createWithFile(const std::string& path) {
    auto sprite = std::make_shared<CCSprite>();
    if (!sprite->initWithFile(path)) return nullptr;
    return sprite;
}

std::shared_ptr<CCSprite> CCSprite::createWithSpriteFrame(const std::shared_ptr<CCSpriteFrame>& frame) {
    auto sprite = std::make_shared<CCSprite>();
    if (!sprite->initWithSpriteFrame(frame)) return nullptr;
    return sprite;
}

std::shared_ptr<CCSprite> CCSprite::createWithBatchNode(const std::shared_ptr<CCSpriteBatchNode>& batchNode,
                                                        const CCRect& rect) {
    if (!batchNode) return nullptr;
    auto sprite = std::make_shared<CCSprite>();
    // Initialising comes before setBatchNode(), because init() drops the batch node again. The
    // sprite has no atlas slot yet; CCSpriteBatchNode::appendSprite() gives it one.
    if (!sprite->initWithTexture(batchNode->getTexture(), rect)) return nullptr;
    sprite->setBatchNode(batchNode);
    return sprite;
}

// Sets the blend function and white corners for a sprite from create(), which never runs init().
// Such a sprite has no vertex buffer yet, and without one setupVertexAttributes() returns before
// drawing.
CCSprite::CCSprite() {
    m_blendFunc.src = GL_SRC_ALPHA;
    m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    const ccColor4B white{255, 255, 255, 255};
    setVertexColor(m_quad, white);
}

CCSprite::~CCSprite() {
    deleteVertexBuffer();
}

// Keeps an existing buffer name, so repeated calls, such as a second init(), do not leak one.
void CCSprite::createVertexBuffer() {
    if (m_vertexBuffer != 0 || !qmgl::glGenBuffersARB) return;  // no GL: quads are kept, nothing uploads
    qmgl::glGenBuffersARB(1, &m_vertexBuffer);
}

void CCSprite::deleteVertexBuffer() {
    if (m_vertexBuffer != 0 && qmgl::glDeleteBuffersARB) qmgl::glDeleteBuffersARB(1, &m_vertexBuffer);
    // Zeroed so that a second call does nothing: the destructor also runs for sprites whose buffer
    // went when they joined a batch node.
    m_vertexBuffer = 0;
}

void CCSprite::releaseGraphics() {
    // A batched sprite has no buffer and must not gain one here. The old name has to go first,
    // since createVertexBuffer() does nothing while one is set.
    if (m_vertexBuffer != 0) {
        // A new name without storage keeps the sprite drawable; its next own draw uploads the quad.
        deleteVertexBuffer();
        createVertexBuffer();
        m_vertexBufferDirty = true;
    }
    CCNode::releaseGraphics();
}

// Puts back the state that drawing depends on, including colour, opacity and flips, so values set
// before an init method are lost. The program name and the uniforms are left as they are.
bool CCSprite::init() {
    m_atlasIndex = -1;
    m_batchNode.reset();
    m_hasBatchNode = false;
    createVertexBuffer();
    m_vertexBufferDirty = true;
    m_opacityModifyRGB = false;
    m_opacity = 255;
    m_color = m_displayedColor = ccColor3B{255, 255, 255};
    m_blendFunc.src = GL_SRC_ALPHA;
    m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    // Does nothing if the texture is already null, which is why the blend function and
    // m_opacityModifyRGB are also set directly above.
    setTexture(nullptr);
    m_quad = ccV2F_C4B_T2F_Quad();
    m_flipX = m_flipY = false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_offsetPosition = CCPoint();
    m_frameOffset = CCPoint();
    m_parentTransformMask = 15;
    setVertexColor(m_quad, ccColor4B{255, 255, 255, 255});
    setTextureRect(CCRect(), false, CCSize());
    // Cleared last, because setAnchorPoint() above raises the flag.
    m_dirty = false;
    return true;
}

bool CCSprite::initWithTexture(const std::shared_ptr<CCTexture2D>& texture, const CCRect& rect) {
    init();
    // The texture must be in place before the rectangle, as setTextureRect() divides by the
    // texture's pixel size to get the coordinates.
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool CCSprite::initWithFile(const std::string& path) {
    auto texture = CCTextureCache::getInstance()->addImage(path);
    // A failed load returns before init(), leaving the sprite as it was.
    if (!texture) return false;
    const CCSize& size = texture->getContentSize();
    return initWithTexture(texture, CCRect(0.f, 0.f, size.width, size.height));
}

bool CCSprite::initWithSpriteFrame(const std::shared_ptr<CCSpriteFrame>& frame) {
    if (!frame) return false;
    const bool ok = initWithTexture(frame->getTexture(), frame->getRect());
    // Follows initWithTexture(), which assumes an upright, untrimmed rectangle and zeroes the
    // frame offset; this call then applies the frame's own rotation, offset and untrimmed size.
    setDisplayFrame(frame);
    return ok;
}

void CCSprite::setDisplayFrame(const std::shared_ptr<CCSpriteFrame>& frame) {
    if (!frame) return;
    // Offset and texture are set before setTextureRect(), which reads both. A batched sprite takes
    // its coordinates from the atlas texture's size instead, so its frames have to lie in that
    // texture.
    m_frameOffset = frame->getOffset();
    if (frame->getTexture() != m_texture) setTexture(frame->getTexture());
    m_rectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getUntrimmedSize());
}

void CCSprite::setTextureRect(const CCRect& rect) {
    setTextureRect(rect, false, CCSize(rect.width, rect.height));
}

// The content size is that of the untrimmed picture, so anchor and layout stay steady when frames
// are trimmed differently; only the smaller rectangle is drawn. For a rotated frame, the
// rectangle's width and height are still those of the upright picture.
void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
    m_rectRotated = rotated;
    m_textureRect = rect;
    setContentSize(untrimmedSize);
    setTextureCoords(rect);
    const CCSize& size = getContentSize();
    // Centres the trimmed rectangle in the content size, then adds the frame offset, mirrored
    // under a flip. With content width 100, rectangle width 60 and offset 5, the left margin is 20
    // + 5 = 25 and the right one 15; flipped, the left margin becomes 20 - 5 = 15.
    m_offsetPosition.x = (size.width - rect.width) / 2.f + (m_flipX ? -m_frameOffset.x : m_frameOffset.x);
    m_offsetPosition.y = (size.height - rect.height) / 2.f + (m_flipY ? -m_frameOffset.y : m_frameOffset.y);
    // A batched quad needs its corners in batch-node space, so they are left to updateTransform(),
    // which also sends the new texture coordinates to the atlas.
    if (inBatch()) {
        m_dirty = true;
        return;
    }
    m_vertexBufferDirty = true;
    const float x1 = m_offsetPosition.x, y1 = m_offsetPosition.y;
    const float x2 = x1 + rect.width, y2 = y1 + rect.height;
    m_quad.bl.vertices = ccVertex2F{x1, y1};
    m_quad.br.vertices = ccVertex2F{x2, y1};
    m_quad.tl.vertices = ccVertex2F{x1, y2};
    m_quad.tr.vertices = ccVertex2F{x2, y2};
}

void CCSprite::setTextureCoords(const CCRect& r) {
    std::shared_ptr<CCTexture2D> texture;
    // The coordinates must fit the texture that gets bound when drawing, and for a batched sprite
    // that is the atlas texture. If the batch node or its atlas is gone, the old coordinates stay.
    if (inBatch()) {
        if (auto batch = m_batchNode.lock())
            if (batch->getTextureAtlas()) texture = batch->getTextureAtlas()->getTexture();
    } else {
        texture = m_texture;
    }
    if (texture && textureCoords(m_quad, *texture, r, m_rectRotated, m_flipX, m_flipY)) m_vertexBufferDirty = true;
}

bool CCSprite::textureCoords(ccV2F_C4B_T2F_Quad& quad, const CCTexture2D& texture, const CCRect& r, bool rotated,
                             bool flipX, bool flipY) {
    const float w = static_cast<float>(texture.getPixelsWide());
    const float h = static_cast<float>(texture.getPixelsHigh());
    if (w <= 0.f || h <= 0.f) return false;

    // Coordinates run from the centre of the first texel to the centre of the last, which keeps
    // filtering from pulling in neighbours in the atlas. With x = 10, width 20 and a texture 100
    // wide, left is 21 / 200 = 0.105 and right is 0.105 + 38 / 200 = 0.295, the centre of texel
    // 29.
    float left = (2.f * r.x + 1.f) / (2.f * w);
    float top = (2.f * r.y + 1.f) / (2.f * h);
    // A rotated picture lies on its side in the texture, so its width runs down and its height
    // across: a 30 by 10 picture takes up 10 texels across and 30 down. For the same reason flipX
    // swaps top and bottom here, and flipY left and right.
    if (rotated) {
        float right = left + (2.f * r.height - 2.f) / (2.f * w);
        float bottom = top + (2.f * r.width - 2.f) / (2.f * h);
        if (flipX) std::swap(top, bottom);
        if (flipY) std::swap(left, right);
        quad.bl.texCoords = ccTex2F{left, top};
        quad.br.texCoords = ccTex2F{left, bottom};
        quad.tl.texCoords = ccTex2F{right, top};
        quad.tr.texCoords = ccTex2F{right, bottom};
    } else {
        float right = left + (2.f * r.width - 2.f) / (2.f * w);
        float bottom = top + (2.f * r.height - 2.f) / (2.f * h);
        if (flipX) std::swap(left, right);
        if (flipY) std::swap(top, bottom);
        quad.bl.texCoords = ccTex2F{left, bottom};
        quad.br.texCoords = ccTex2F{right, bottom};
        quad.tl.texCoords = ccTex2F{left, top};
        quad.tr.texCoords = ccTex2F{right, top};
    }
    return true;
}

void CCSprite::setFlipX(bool flip) {
    if (flip == m_flipX) return;
    m_flipX = flip;
    // A flip changes the texture coordinates and also the offset of a trimmed frame, so the whole
    // rectangle is set again with its present values.
    setTextureRect(m_textureRect, m_rectRotated, getContentSize());
}

void CCSprite::setFlipY(bool flip) {
    if (flip == m_flipY) return;
    m_flipY = flip;
    setTextureRect(m_textureRect, m_rectRotated, getContentSize());
}

void CCSprite::setBatchNode(const std::shared_ptr<CCSpriteBatchNode>& batchNode) {
    // The flag is compared as well because the weak pointer also reads as null once the batch node
    // has been destroyed. Passing null then still gets through and turns the sprite back into a
    // standalone one.
    if (batchNode == m_batchNode.lock() && m_hasBatchNode == static_cast<bool>(batchNode)) return;
    m_batchNode = batchNode;
    m_hasBatchNode = static_cast<bool>(batchNode);
    if (m_hasBatchNode) {
        deleteVertexBuffer();
        m_vertexBufferDirty = false;
    } else {
        createVertexBuffer();
        m_vertexBufferDirty = true;
    }
}

void CCSprite::setUniform2f(const std::string& name, float a, float b) {
    Uniform u;
    u.kind = 1;
    u.values[0] = a;
    u.values[1] = b;
    m_uniforms[name] = u;
}

void CCSprite::setUniform4f(const std::string& name, float a, float b, float c, float d) {
    Uniform u;
    u.kind = 3;
    u.values[0] = a;
    u.values[1] = b;
    u.values[2] = c;
    u.values[3] = d;
    m_uniforms[name] = u;
}

void CCSprite::setTexture(const std::shared_ptr<CCTexture2D>& texture) {
    // Setting the same texture again keeps a blend function chosen by the caller; a different
    // texture replaces it.
    if (texture == m_texture) return;
    m_texture = texture;
    // Premultiplied texels already carry their alpha, so the source factor is GL_ONE, and the tint
    // has to be scaled by the opacity too or a fading sprite would stay too bright.
    if (texture && texture->hasPremultipliedAlpha()) {
        m_blendFunc.src = GL_ONE;
        m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
        setOpacityModifyRGB(true);
    } else {
        m_blendFunc.src = GL_SRC_ALPHA;
        m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
        setOpacityModifyRGB(false);
    }
}

void CCSprite::setColor(const ccColor3B& color) {
    if (color == m_color) return;
    m_color = m_displayedColor = color;
    if (m_opacityModifyRGB) {
        // The multiplication is done in int, so it cannot overflow, and the division rounds down:
        // 200 at opacity 128 gives 25600 / 255 = 100. m_color keeps the unscaled value, so
        // repeated opacity changes lose no precision.
        m_displayedColor.r = static_cast<unsigned char>(color.r * m_opacity / 255);
        m_displayedColor.g = static_cast<unsigned char>(color.g * m_opacity / 255);
        m_displayedColor.b = static_cast<unsigned char>(color.b * m_opacity / 255);
    }
    updateColor();
}

void CCSprite::setOpacity(unsigned char opacity) {
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    if (m_opacityModifyRGB) {
        m_displayedColor.r = static_cast<unsigned char>(m_color.r * opacity / 255);
        m_displayedColor.g = static_cast<unsigned char>(m_color.g * opacity / 255);
        m_displayedColor.b = static_cast<unsigned char>(m_color.b * opacity / 255);
    }
    updateColor();
}

void CCSprite::updateColor() {
    setVertexColor(m_quad, ccColor4B{m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_opacity});
    m_vertexBufferDirty = true;
    if (!inBatch()) return;
    // Without a slot there is nothing to write to yet, so the colour waits for updateTransform().
    // With one, the quad goes out at once and m_dirty stays untouched, keeping a pending move
    // pending.
    if (m_atlasIndex == -1) {
        m_dirty = true;
    } else if (auto batch = m_batchNode.lock()) {
        if (batch->getTextureAtlas())
            batch->getTextureAtlas()->updateQuad(m_quad, static_cast<unsigned int>(m_atlasIndex));
    }
}

// Like the setters below that raise m_dirty, this only marks the quad. Several changes thus cost
// one recomputation, at the next updateTransform().
void CCSprite::setRotation(float degrees) {
    CCNode::setRotation(degrees);
    m_dirty = true;
}
void CCSprite::setScale(float scale) {
    CCNode::setScale(scale);
    m_dirty = true;
}
void CCSprite::setScaleX(float scale) {
    CCNode::setScaleX(scale);
    m_dirty = true;
}
void CCSprite::setScaleY(float scale) {
    CCNode::setScaleY(scale);
    m_dirty = true;
}
void CCSprite::setPosition(const CCPoint& position) {
    CCNode::setPosition(position);
    m_dirty = true;
}
void CCSprite::setSkewX(float degrees) {
    CCNode::setSkewX(degrees);
    m_dirty = true;
}
void CCSprite::setSkewY(float degrees) {
    CCNode::setSkewY(degrees);
    m_dirty = true;
}
void CCSprite::setVisible(bool visible) {
    CCNode::setVisible(visible);
    m_dirty = true;
}
void CCSprite::setAnchorPoint(const CCPoint& anchor) {
    CCNode::setAnchorPoint(anchor);
    m_dirty = true;
}
void CCSprite::setAnchorRelative(bool relative) {
    CCNode::setAnchorRelative(relative);
}

void CCSprite::updateTransform() {
    // Must be called after changes to a batched sprite and before its batch node draws, as the
    // batch node's visit() does not call it. A clean sprite costs nothing.
    if (!m_dirty || !inBatch()) return;
    const std::shared_ptr<CCSpriteBatchNode> batch = m_batchNode.lock();
    if (!batch) return;
    CCNode* batchNode = batch.get();

    bool visible = isVisible();
    CCAffineTransform t;
    if (visible) {
        // Directly under the batch node a single matrix suffices; deeper sprites have to gather
        // the transforms of their ancestors.
        if (getParent() == batchNode || !getParent()) {
            t = directBatchTransform(getScaleX(), getScaleY(), getRotation(), getSkewX(), getSkewY(), getPosition(),
                                     getAnchorPointInPoints());
        } else {
            t = identityAffine();
            // Bits select the parts applied: 1 position, 2 rotation, 4 scale, 8 skew. The sprite
            // itself uses all of them, 15. After each step the mask becomes that node's
            // m_parentTransformMask, so it governs what is taken from its parent: 5 takes position
            // and scale but neither rotation nor skew. The anchor shift is applied whatever the
            // mask.
            int mask = 15;
            for (CCNode* node = this; node && node != batchNode; node = node->getParent()) {
                // A hidden ancestor hides the sprite, as the atlas is drawn whole and knows
                // nothing of node visibility.
                if (!node->isVisible()) {
                    visible = false;
                    break;
                }
                CCAffineTransform n = identityAffine();
                if (mask & 1) n = translateAffine(n, node->getPosition().x, node->getPosition().y);
                if (mask & 2) n = rotateAffine(n, -node->getRotation() * kSpriteDegToRad);
                if (mask & 8) n = concatAffine(skewTransform(node->getSkewX(), node->getSkewY()), n);
                if (mask & 4) n = scaleAffine(n, node->getScaleX(), node->getScaleY());
                n = translateAffine(n, -node->getAnchorPointInPoints().x, -node->getAnchorPointInPoints().y);
                t = concatAffine(t, n);
                const CCSprite* asSprite = dynamic_cast<const CCSprite*>(node);
                mask = asSprite ? asSprite->m_parentTransformMask : 15;
            }
        }
    }
    if (visible) {
        setQuadVertices(m_quad, m_offsetPosition, m_textureRect.width, m_textureRect.height, t);
    } else {
        // Four equal corners span no area, so nothing is drawn, while the quad keeps its slot and
        // the indices of other sprites stay valid.
        m_quad.bl.vertices = m_quad.br.vertices = m_quad.tl.vertices = m_quad.tr.vertices =
            ccVertex2F{0.f, 0.f};
    }
    // The flag falls only once the quad has reached the atlas; a sprite without a slot stays dirty
    // and is sent later.
    if (m_atlasIndex != -1 && batch->getTextureAtlas()) {
        batch->getTextureAtlas()->updateQuad(m_quad, static_cast<unsigned int>(m_atlasIndex));
        m_dirty = false;
    }
}

// Has to stay in step with setColor(), setTextureRect() and updateTransform(), whose results it
// reproduces.
ccV2F_C4B_T2F_Quad CCSprite::batchedQuad(const CCTexture2D& texture, const CCRect& rect, const CCPoint& position,
                                         const ccColor3B& color, unsigned char opacity, bool opacityModifyRGB) {
    ccV2F_C4B_T2F_Quad quad;
    ccColor3B shown = color;
    if (opacityModifyRGB) {
        shown.r = static_cast<unsigned char>(color.r * opacity / 255);
        shown.g = static_cast<unsigned char>(color.g * opacity / 255);
        shown.b = static_cast<unsigned char>(color.b * opacity / 255);
    }
    setVertexColor(quad, ccColor4B{shown.r, shown.g, shown.b, opacity});
    textureCoords(quad, texture, rect, false, false, false);
    // As setTextureRect and updateTransform place a sprite of the rectangle's size, anchored in
    // its middle, without a frame offset.
    const CCPoint offset((rect.width - rect.width) / 2.f, (rect.height - rect.height) / 2.f);
    // A 20 by 10 rectangle at position (100, 50) has its anchor at (10, 5), so its corners run
    // from (90, 45) to (110, 55).
    const CCPoint anchorInPoints(rect.width * 0.5f, rect.height * 0.5f);
    setQuadVertices(quad, offset, rect.width, rect.height,
                    directBatchTransform(1.f, 1.f, 0.f, 0.f, 0.f, position, anchorInPoints));
    return quad;
}

void CCSprite::draw() {
    if (inBatch()) return;
    CCGLState& gl = CCGLState::getInstance();
    CCDrawBatch& batch = CCDrawBatch::getInstance();
    // A custom program or uniforms would need GL state of their own, so such sprites draw alone.
    // The buffer check matches setupVertexAttributes(), which draws nothing without one. This
    // route leaves m_vertexBufferDirty alone, so a later own draw still uploads.
    if (batch.isDeferring() && m_programName.empty() && m_uniforms.empty() && m_vertexBuffer != 0) {
        // The default program's quad joins the open batch.
        gl.setBlendFunc(m_blendFunc.src, m_blendFunc.dst);
        batch.addQuads(gl.getMVP(), m_texture ? m_texture->getName() : 0, m_blendFunc.src, m_blendFunc.dst,
                       gl.isBlendEnabled(), &m_quad, 1, true);
        setAlphaBlending();
        return;
    }
    // Quads still waiting in the batch were drawn earlier and must come out before this one, or
    // the overlap order would change.
    CCDrawBatch::flushPending();
    gl.setBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    gl.bindTexture(GL_TEXTURE_2D, m_texture ? m_texture->getName() : 0);
    std::shared_ptr<CCShader> program;
    if (!m_programName.empty()) program = gl.getProgram(m_programName);
    // An unknown program name falls back to the default texture program.
    if (!program) program = gl.getTextureProgram(true);
    if (program) {
        for (const auto& entry : m_uniforms) {
            const int location = program->getUniformLocation(entry.first);
            // GL reports -1 for a uniform that the program does not have or does not use; it is
            // skipped.
            if (location < 0) continue;
            const float* v = entry.second.values;
            switch (entry.second.kind) {
                case 0:
                    program->setUniform1f(location, v[0]);
                    break;
                case 1:
                    program->setUniform2f(location, v[0], v[1]);
                    break;
                case 2:
                    program->setUniform3f(location, v[0], v[1], v[2]);
                    break;
                case 3:
                    program->setUniform4f(location, v[0], v[1], v[2], v[3]);
                    break;
                default:
                    break;
            }
        }
        // A picture without an alpha channel at full opacity under the default program comes
        // out the same under either alpha blend as without blending; drawn so, the rasteriser
        // reads none of the pixels it covers.
        if (m_programName.empty() && gl.isBlendEnabled() &&
            coversWhatIsBehind(m_texture.get(), m_blendFunc, m_quad))
            gl.setBlendEnabled(false);
        // Issues the draw call too, so uniforms and blend state have to be settled before it.
        setupVertexAttributes(program);
        gl.unuseProgram();
    }
    setAlphaBlending();
}

void CCSprite::setupVertexAttributes(const std::shared_ptr<CCShader>& program) {
    if (m_vertexBuffer == 0 || !program) return;
    // Stays bound during the pointer calls below, since their last argument is an offset into the
    // bound buffer.
    qmgl::glBindBufferARB(GL_ARRAY_BUFFER, m_vertexBuffer);
    if (m_vertexBufferDirty) {
        m_vertexBufferDirty = false;
        qmgl::glBufferDataARB(GL_ARRAY_BUFFER, sizeof(m_quad), &m_quad, GL_DYNAMIC_DRAW);
    }
    const int position = program->getAttribLocation("vPosition");
    const int texCoord = program->getAttribLocation("vTexCoord");
    const int color = program->getAttribLocation("vColor");
    // One corner is 8 bytes of position, 4 of colour and 8 of texture coordinates, 20 in all. The
    // offsets 0, 8 and 12 used below depend on that layout and must change with it.
    const GLsizei stride = sizeof(ccV2F_C4B_T2F);
    if (position != -1) {
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(position));
        qmgl::glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(0));
    }
    if (texCoord != -1) {
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(texCoord));
        qmgl::glVertexAttribPointer(static_cast<GLuint>(texCoord), 2, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(12));
    }
    if (color != -1) {
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(color));
        // GL_TRUE maps the colour bytes from 0..255 to 0..1 for the shader.
        qmgl::glVertexAttribPointer(static_cast<GLuint>(color), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                    reinterpret_cast<const void*>(8));
    }
    // The strip forms one triangle from the first three corners in memory and another from the
    // last three, so the field order of the quad struct matters.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    qmgl::glBindBufferARB(GL_ARRAY_BUFFER, 0);
    if (position != -1) qmgl::glDisableVertexAttribArray(static_cast<GLuint>(position));
    if (texCoord != -1) qmgl::glDisableVertexAttribArray(static_cast<GLuint>(texCoord));
    if (color != -1) qmgl::glDisableVertexAttribArray(static_cast<GLuint>(color));
}

}  // namespace cocos2d
