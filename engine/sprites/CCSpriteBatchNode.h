#pragma once
// A node that owns one texture atlas and draws the quads of the sprites handed to it with one
// draw call. Sprites handed over with appendSprite are not children: their owners call their
// updateTransform. Children of the batch node are neither sorted, visited nor drawn.

#include <memory>
#include <string>

#include "engine/nodes/CCNode.h"
#include "engine/sprites/CCProtocols.h"

namespace cocos2d {

class CCSprite;
class CCTextureAtlas;

class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
public:
    /// Without an atlas: draws nothing until initWithTexture.
    static std::shared_ptr<CCSpriteBatchNode> create();
    static std::shared_ptr<CCSpriteBatchNode> createWithTexture(const std::shared_ptr<CCTexture2D>& texture,
                                                                unsigned int capacity);

    bool initWithFile(const std::string& fileName, unsigned int capacity);
    /// True even when the atlas cannot be made (the node then draws nothing).
    bool initWithTexture(const std::shared_ptr<CCTexture2D>& texture, unsigned int capacity);

    /// Links the sprite to this node and inserts its quad at index (the end when negative),
    /// growing the atlas by about a third when full.
    void appendSprite(const std::shared_ptr<CCSprite>& sprite, int index);
    /// Adds a quad at the end that no sprite keeps (see CCSprite::batchedQuad), growing the
    /// atlas as appendSprite does.
    void appendQuad(const ccV2F_C4B_T2F_Quad& quad);

    void removeAllChildren() override;
    void draw() override;
    void visit() override;
    /// The atlas's GL buffers go; the next draw makes and fills them again.
    void releaseGraphics() override;

    void setBlendFunc(const ccBlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() const override { return m_blendFunc; }
    std::shared_ptr<CCTexture2D> getTexture() const override;
    void setTexture(const std::shared_ptr<CCTexture2D>& texture) override;
    void updateBlendFunc();
    void setQuadsColor(const ccColor4B& color, bool ignorePremultiplied);

    const std::shared_ptr<CCTextureAtlas>& getTextureAtlas() const { return m_atlas; }

private:
    /// Grows the atlas until a quad can be inserted at the index; false when it cannot grow.
    bool makeRoomAt(unsigned int index);

    ccBlendFunc m_blendFunc;
    std::shared_ptr<CCTextureAtlas> m_atlas;
};

}  // namespace cocos2d
