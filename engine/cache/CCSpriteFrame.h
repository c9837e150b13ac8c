#pragma once
// One named rectangle of a texture atlas and how the trimmed picture sits in its untrimmed one.

#include <memory>

#include "engine/base/CCGeometry.h"

namespace cocos2d {

class CCTexture2D;

class CCSpriteFrame {
public:
    static std::shared_ptr<CCSpriteFrame> create() { return std::make_shared<CCSpriteFrame>(); }

    bool initWithTexture(const std::shared_ptr<CCTexture2D>& texture, const CCRect& rect, bool rotated,
                         const CCPoint& offset, const CCSize& untrimmedSize) {
        if (texture != m_texture) m_texture = texture;
        m_rect = rect;
        m_rotated = rotated;
        m_offset = offset;
        m_untrimmedSize = untrimmedSize;
        return true;
    }

    /// Stored turned by 90 degrees in the atlas.
    bool isRotated() const { return m_rotated; }
    /// Rectangle in texture pixels.
    const CCRect& getRect() const { return m_rect; }
    /// Offset of the trimmed picture from the centre of the untrimmed one.
    const CCPoint& getOffset() const { return m_offset; }
    const CCSize& getUntrimmedSize() const { return m_untrimmedSize; }
    const std::shared_ptr<CCTexture2D>& getTexture() const { return m_texture; }

private:
    bool m_rotated = false;
    CCRect m_rect;
    CCPoint m_offset;
    CCSize m_untrimmedSize;
    std::shared_ptr<CCTexture2D> m_texture;
};

}  // namespace cocos2d
