#pragma once
// The arena's parallax camera: for a sideways pan offset it shifts the sky and both background
// pictures at their own rates, moves the front layer a little and skews the floor so that its far
// edge shifts while its near edge stays, moving every node standing on the floor to match its
// height above the floor's base. It moves nodes; it owns no viewport. Main thread only.

#include <cstddef>
#include <list>
#include <memory>

#include "engine/base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}

class Camera {
public:
    /// A node's initial point.
    struct InitPos {
        std::shared_ptr<cocos2d::CCNode> node;
        cocos2d::CCPoint pos;
    };

    Camera() = default;
    virtual ~Camera() = default;

    /// Keeps the front layer (weakly), then forgets everything else.
    void init(const std::shared_ptr<cocos2d::CCNode>& layer);
    /// Replace the picture of that kind: the old one's record goes, the new one is registered at
    /// (0, 0).
    void setFloor(const std::shared_ptr<cocos2d::CCNode>& sprite);
    void setBg1(const std::shared_ptr<cocos2d::CCNode>& sprite);
    void setBg2(const std::shared_ptr<cocos2d::CCNode>& sprite);
    void setSky(const std::shared_ptr<cocos2d::CCNode>& sprite);
    /// Registers a node standing on the floor with its initial point.
    void addObject(const std::shared_ptr<cocos2d::CCNode>& node, float x, float y);
    /// Stores the offset and moves the nodes for it.
    void setOffset(float offset);
    /// Moves the nodes for the offset.
    void apply(float offset);
    /// Forgets the pictures, the floor objects, the records and the offset; keeps the front layer
    /// and moves nothing back.
    void reset();

    float getOffset() const { return m_offset; }
    std::size_t initPosCount() const { return m_initPositions.size(); }
    std::size_t floorObjectCount() const { return m_floorObjects.size(); }

private:
    void setPicture(std::weak_ptr<cocos2d::CCNode>& slot, const std::shared_ptr<cocos2d::CCNode>& sprite);
    void setInitPos(const std::shared_ptr<cocos2d::CCNode>& node, const cocos2d::CCPoint& point);
    void removeInitPos(const std::shared_ptr<cocos2d::CCNode>& node);
    const cocos2d::CCPoint& getInitPos(const std::shared_ptr<cocos2d::CCNode>& node) const;
    static float getScaledHeight(const cocos2d::CCNode& node);

    std::list<std::shared_ptr<InitPos>> m_initPositions;
    std::weak_ptr<cocos2d::CCNode> m_layer;
    std::weak_ptr<cocos2d::CCNode> m_sky;
    std::weak_ptr<cocos2d::CCNode> m_bg1;
    std::weak_ptr<cocos2d::CCNode> m_bg2;
    std::weak_ptr<cocos2d::CCNode> m_floor;
    std::list<std::weak_ptr<cocos2d::CCNode>> m_floorObjects;
    float m_offset = 0.f;
};
