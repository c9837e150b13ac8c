/*
 * Turns one pan offset into node positions, working from recorded initial points instead of
 * current ones, so repeated pans never add up. Pictures and floor objects are registered first;
 * setOffset then runs apply over them. The pictures, the floor and the object list are weak, while
 * the records hold their nodes strongly, so a registered node lives at least until its record is
 * replaced or reset.
 */
#include "modules/fight/scene/Camera.h"

#include "engine/nodes/CCNode.h"

namespace {

/// Degrees per radian, as a 32-bit float.
constexpr float kDegreesPerRadian = 57.29578f;

void setX(cocos2d::CCNode& node, float x) {
    node.setPosition(cocos2d::CCPoint(x, node.getPosition().y));
}

}  // namespace

void Camera::init(const std::shared_ptr<cocos2d::CCNode>& layer) {
    m_layer = layer;
    reset();
}

// The old record must go while the slot still names the old node; otherwise it would keep that
// picture alive. A null sprite just empties the slot.
void Camera::setPicture(std::weak_ptr<cocos2d::CCNode>& slot, const std::shared_ptr<cocos2d::CCNode>& sprite) {
    if (auto old = slot.lock()) removeInitPos(old);
    slot = sprite;
    if (auto now = slot.lock()) setInitPos(now, cocos2d::CCPoint(0.f, 0.f));
}

void Camera::setFloor(const std::shared_ptr<cocos2d::CCNode>& sprite) {
    setPicture(m_floor, sprite);
}

void Camera::setBg1(const std::shared_ptr<cocos2d::CCNode>& sprite) {
    setPicture(m_bg1, sprite);
}

void Camera::setBg2(const std::shared_ptr<cocos2d::CCNode>& sprite) {
    setPicture(m_bg2, sprite);
}

void Camera::setSky(const std::shared_ptr<cocos2d::CCNode>& sprite) {
    setPicture(m_sky, sprite);
}

void Camera::addObject(const std::shared_ptr<cocos2d::CCNode>& node, float x, float y) {
    if (!node) return;
    m_floorObjects.push_back(node);
    setInitPos(node, cocos2d::CCPoint(x, y));
}

void Camera::setOffset(float offset) {
    m_offset = offset;
    apply(offset);
}

void Camera::apply(float offset) {
    // At offset 180, w is 10: the front layer and bg1 move by +10, bg2 by -6.67 and the sky by -5.
    const float w = offset / 18.f;
    const auto floor = m_floor.lock();
    // A floor of no height gives no ratio: it is not skewed and the objects keep their x.
    const float floorHeight = floor ? getScaledHeight(*floor) : 0.f;
    const bool skew = floor && floorHeight != 0.f;
    // Small-angle skew: offset 180 on a floor 360 high gives 0.5 rad, so -28.6 degrees.
    if (skew) floor->setSkewX(-(offset * kDegreesPerRadian / floorHeight));
    if (auto layer = m_layer.lock()) setX(*layer, w);
    if (skew) {
        const float base = floor->getPosition().y;
        for (const auto& entry : m_floorObjects) {
            const auto node = entry.lock();
            if (!node) continue;
            const cocos2d::CCPoint& p = getInitPos(node);
            // Same ratio as the skew: with 180 / 360, a node 100 above the base moves by -50, one
            // at the base stays.
            setX(*node, p.x - (p.y - base) * offset / floorHeight);
        }
    }
    if (auto bg1 = m_bg1.lock()) setX(*bg1, getInitPos(bg1).x + w);
    if (auto bg2 = m_bg2.lock()) setX(*bg2, getInitPos(bg2).x - (w + w) / 3.f);
    if (auto sky = m_sky.lock()) setX(*sky, getInitPos(sky).x - w * 0.5f);
}

void Camera::reset() {
    m_floorObjects.clear();
    m_initPositions.clear();
    m_sky.reset();
    m_bg1.reset();
    m_bg2.reset();
    m_floor.reset();
    m_offset = 0.f;
}

// Keeps one record per node; registering a node again overwrites its point.
void Camera::setInitPos(const std::shared_ptr<cocos2d::CCNode>& node, const cocos2d::CCPoint& point) {
    if (!node) return;
    for (const auto& record : m_initPositions) {
        if (record->node == node) {
            record->pos = point;
            return;
        }
    }
    m_initPositions.push_back(std::make_shared<InitPos>(InitPos{node, point}));
}

void Camera::removeInitPos(const std::shared_ptr<cocos2d::CCNode>& node) {
    if (!node) return;
    for (auto it = m_initPositions.begin(); it != m_initPositions.end(); ++it) {
        if ((*it)->node == node) {
            m_initPositions.erase(it);
            return;
        }
    }
}

// An unknown node counts as (0, 0).
const cocos2d::CCPoint& Camera::getInitPos(const std::shared_ptr<cocos2d::CCNode>& node) const {
    static const cocos2d::CCPoint kNone(0.f, 0.f);
    if (!node) return kNone;
    for (const auto& record : m_initPositions)
        if (record->node == node) return record->pos;
    return kNone;
}

float Camera::getScaledHeight(const cocos2d::CCNode& node) {
    return node.getContentSize().height * node.getScaleY();
}
