#pragma once
// A node that draws one rectangle of a texture as a quad: standalone with its own GL vertex
// buffer, or batched, handing its quad to a batch node's texture atlas. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "engine/base/CCEngineTypes.h"
#include "engine/nodes/CCNode.h"
#include "engine/sprites/CCProtocols.h"

namespace cocos2d {

class CCShader;
class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;

class CCSprite : public CCNode, public CCTextureProtocol, public CCRGBAProtocol {
public:
    /// A custom uniform: kind 0..3 = 1..4 floats.
    struct Uniform {
        int kind = 0;
        float values[4] = {0.f, 0.f, 0.f, 0.f};
    };

    /// Uninitialised (for subclasses that initialise themselves).
    static std::shared_ptr<CCSprite> create();
    /// The whole texture; null for a null texture.
    static std::shared_ptr<CCSprite> createWithTexture(const std::shared_ptr<CCTexture2D>& texture);
    /// The image through the texture cache; null when it cannot be loaded.
    static std::shared_ptr<CCSprite> createWithFile(const std::string& path);
    static std::shared_ptr<CCSprite> createWithSpriteFrame(const std::shared_ptr<CCSpriteFrame>& frame);
    /// A rectangle of the batch node's texture, drawn by the batch node.
    static std::shared_ptr<CCSprite> createWithBatchNode(const std::shared_ptr<CCSpriteBatchNode>& batchNode,
                                                         const CCRect& rect);

    CCSprite();
    ~CCSprite() override;

    // Transform setters also flag the batched quad.
    void setRotation(float degrees) override;
    void setScale(float scale) override;
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    void setPosition(const CCPoint& position) override;
    void setSkewX(float degrees) override;
    void setSkewY(float degrees) override;
    void setVisible(bool visible) override;
    void setAnchorPoint(const CCPoint& anchor) override;
    void setAnchorRelative(bool relative) override;
    void draw() override;
    /// A standalone sprite's vertex buffer gives its storage back; the next draw uploads the quad.
    void releaseGraphics() override;

    virtual void setupVertexAttributes(const std::shared_ptr<CCShader>& program);
    virtual bool init();
    bool initWithTexture(const std::shared_ptr<CCTexture2D>& texture, const CCRect& rect);
    bool initWithFile(const std::string& path);
    bool initWithSpriteFrame(const std::shared_ptr<CCSpriteFrame>& frame);

    void setDisplayFrame(const std::shared_ptr<CCSpriteFrame>& frame);
    void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    void setTextureRect(const CCRect& rect);
    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    void setBatchNode(const std::shared_ptr<CCSpriteBatchNode>& batchNode);
    std::shared_ptr<CCSpriteBatchNode> getBatchNode() const { return m_batchNode.lock(); }
    void setProgramName(const std::string& name) { m_programName = name; }
    const std::string& getProgramName() const { return m_programName; }
    void setUniform2f(const std::string& name, float a, float b);
    void setUniform4f(const std::string& name, float a, float b, float c, float d);
    /// Any kind (0..3).
    void setUniform(const std::string& name, const Uniform& uniform) { m_uniforms[name] = uniform; }
    void setUniforms(const CCSprite& other) { m_uniforms = other.m_uniforms; }
    void clearUniforms() { m_uniforms.clear(); }
    const std::map<std::string, Uniform>& getUniforms() const { return m_uniforms; }
    /// Batched sprites: recomputes the quad in batch-node space and sends it to the atlas.
    void updateTransform();
    /// The quad of a batched sprite of the texture's rectangle standing directly in its batch
    /// node at the position, unrotated and unscaled with its anchor in the middle, coloured as
    /// setColor and setOpacity colour it: what such a sprite hands its atlas, without the sprite
    /// (a bitmap font label's glyphs).
    static ccV2F_C4B_T2F_Quad batchedQuad(const CCTexture2D& texture, const CCRect& rect, const CCPoint& position,
                                          const ccColor3B& color, unsigned char opacity, bool opacityModifyRGB);

    // Blend and texture.
    void setBlendFunc(const ccBlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() const override { return m_blendFunc; }
    std::shared_ptr<CCTexture2D> getTexture() const override { return m_texture; }
    void setTexture(const std::shared_ptr<CCTexture2D>& texture) override;

    // Colour and opacity.
    void setColor(const ccColor3B& color) override;
    ccColor3B getColor() const override { return m_color; }
    unsigned char getOpacity() const override { return m_opacity; }
    void setOpacity(unsigned char opacity) override;
    void setOpacityModifyRGB(bool modify) override { m_opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }
    const ccColor3B& getDisplayedColor() const { return m_displayedColor; }

    const ccV2F_C4B_T2F_Quad& getQuad() const { return m_quad; }
    const CCRect& getTextureRect() const { return m_textureRect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    const CCPoint& getOffsetPosition() const { return m_offsetPosition; }
    const CCPoint& getFrameOffset() const { return m_frameOffset; }
    int getAtlasIndex() const { return m_atlasIndex; }
    void setAtlasIndex(int index) { m_atlasIndex = index; }
    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty) { m_dirty = dirty; }
    int getParentTransformMask() const { return m_parentTransformMask; }
    void setParentTransformMask(int mask) { m_parentTransformMask = mask; }
    unsigned int getVertexBuffer() const { return m_vertexBuffer; }
    bool isVertexBufferDirty() const { return m_vertexBufferDirty; }

private:
    bool inBatch() const { return m_hasBatchNode; }
    void updateColor();
    void setTextureCoords(const CCRect& rect);
    /// False (the quad unchanged) for a texture without pixels.
    static bool textureCoords(ccV2F_C4B_T2F_Quad& quad, const CCTexture2D& texture, const CCRect& r, bool rotated,
                              bool flipX, bool flipY);
    void createVertexBuffer();
    void deleteVertexBuffer();

    unsigned char m_opacity = 255;
    ccColor3B m_displayedColor{255, 255, 255};
    std::string m_programName;
    std::map<std::string, Uniform> m_uniforms;
    unsigned int m_vertexBuffer = 0;
    bool m_vertexBufferDirty = true;
    int m_atlasIndex = -1;
    std::weak_ptr<CCSpriteBatchNode> m_batchNode;  // not owned
    bool m_hasBatchNode = false;
    int m_parentTransformMask = 15;
    bool m_dirty = false;
    ccBlendFunc m_blendFunc;
    std::shared_ptr<CCTexture2D> m_texture;
    CCRect m_textureRect;
    bool m_rectRotated = false;
    CCPoint m_offsetPosition;
    CCPoint m_frameOffset;
    ccV2F_C4B_T2F_Quad m_quad;
    ccColor3B m_color{255, 255, 255};
    bool m_opacityModifyRGB = false;
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace cocos2d
