#pragma once
// A node that answers touches only where its picture is opaque. Its children (the picture) are
// rendered once into an offscreen image of the mask size whenever a child is added or removed,
// reduced to one bit per pixel, and hitTest looks up the bit under a point. The picture is
// expected in the y-down frame of vector art: its bounds use world x and negated world y.
// Main thread only (the rebuild renders with OpenGL).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "engine/nodes/CCNode.h"

namespace cocos2d {
class CCImage;
}

class AlphaTestNode : public cocos2d::CCNode {
public:
    /// Largest mask side; larger requests are clamped (the mask is only sampled proportionally).
    static constexpr int kMaxMaskSide = 4096;

    /// A zero side gives a 1 x 1 mask. The mask stays clear until the first child arrives.
    static std::shared_ptr<AlphaTestNode> create(int maskWidth, int maskHeight);

    /// A child of empty content first gets the content size (1, 1); the mask is rebuilt.
    bool addChild(const std::shared_ptr<cocos2d::CCNode>& child, float z = 0.f) override;
    /// The mask is rebuilt while children remain; removing the last one keeps the old mask.
    bool removeChild(const std::shared_ptr<cocos2d::CCNode>& child, bool cleanup = false) override;

    /// p: a world point; it is divided by the parent's scale and its y negated into the picture's
    /// y-down frame. False without a parent.
    bool hitTest(const cocos2d::CCPoint& p) const;

    int getMaskWidth() const { return m_maskWidth; }
    int getMaskHeight() const { return m_maskHeight; }
    /// Bit of image column x, image row y (row 0 is the top of the rendered image).
    bool maskBit(int x, int y) const;
    const cocos2d::CCRect& getBounds() const { return m_bounds; }

    void setMaskSize(int width, int height);

private:
    void rebuildMask();
    std::shared_ptr<cocos2d::CCImage> renderTreeImage();
    static std::shared_ptr<cocos2d::CCImage> renderToImage(const std::shared_ptr<cocos2d::CCNode>& container);
    void buildMask(const std::shared_ptr<cocos2d::CCImage>& image, int threshold);

    int m_maskWidth = 1;
    int m_maskHeight = 1;
    std::vector<std::uint32_t> m_bits;
    cocos2d::CCRect m_bounds;
};
