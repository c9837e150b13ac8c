#include "modules/sea/SelectableObject.h"

#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "engine/hittest/AlphaTestNode.h"

SelectableObject::~SelectableObject() = default;

void SelectableObject::setup(const std::shared_ptr<TSWFPlayer>& player, bool circle) {
    m_player = player;
    if (!player) return;
    std::pair<float, float> origin{0.f, 0.f}, size{0.f, 0.f};
    if (auto animation = player->getAnimation()) {
        origin = animation->getOffset();
        size = animation->getSize();
    }
    const float w = size.first, h = size.second;
    float sx = 1.f, sy = 1.f;
    if (const cocos2d::CCNode* parent = getParent()) {
        sx = parent->getScaleX();
        sy = parent->getScaleY();
    }
    m_centre = nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    m_centre.x += sx * origin.first;
    m_centre.y -= sy * origin.second;
    m_centre.x += sx * w * 0.5f;
    m_centre.y -= sy * h * 0.5f;

    const float limit = static_cast<float>(HIT_DIAMETER);
    if (circle || (sx * w < limit && sy * h < limit)) {
        m_circle = true;
        addChild(player, 0.f);
        return;
    }
    // create clamps a side to AlphaTestNode::kMaxMaskSide.
    m_mask = AlphaTestNode::create(static_cast<int>(w), static_cast<int>(h));
    m_mask->setPosition(cocos2d::CCPoint(0.f, 0.f));
    // The kit draws a clip around its stage centre: shifted by its bounds origin, the clip's top
    // left corner lies on the mask's origin and the picture fills the mask's y-down frame, which
    // the mask's own content box spans; the clip's box is a point inside it.
    m_mask->setContentSize(cocos2d::CCSize(w, h));
    player->setContentSize(cocos2d::CCSize(1.f, 1.f));
    player->setPosition(cocos2d::CCPoint(-origin.first, origin.second));
    addChild(m_mask, 0.f);
    player->setVisible(true);
    m_mask->addChild(player, 0.5f);
}

bool SelectableObject::hitTest(const cocos2d::CCPoint& point) const {
    if (m_circle) {
        const double dx = static_cast<double>(point.x - m_centre.x);
        const double dy = static_cast<double>(point.y - m_centre.y);
        const double radius = HIT_DIAMETER / 2.0;
        return dy * dy + dx * dx < radius * radius;
    }
    if (m_mask) return m_mask->hitTest(point);
    return false;
}
