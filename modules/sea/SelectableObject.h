#pragma once
// The hit area of one clip of the sea battle scene: a circle around the clip's centre for small
// clips (and where asked), or a pixel mask of the clip for large ones. The clip becomes a child of
// the area (or of its mask) at set-up; the area is a child of its owner, whose scale is the clip's.
// The centre is fixed at set-up. Main thread only.

#include <memory>

#include "engine/base/CCGeometry.h"
#include "engine/nodes/CCNode.h"

class AlphaTestNode;
class TSWFPlayer;

class SelectableObject : public cocos2d::CCNode {
public:
    /// Diameter of the circular area in pixels, and the scaled size below which a clip gets one.
    static constexpr int HIT_DIAMETER = 60;

    SelectableObject() = default;
    ~SelectableObject() override;

    /// Takes the clip, computes its centre and adopts it (in circle mode when asked or small).
    void setup(const std::shared_ptr<TSWFPlayer>& player, bool circle);
    /// Whether a world point lies in the area; false before set-up.
    bool hitTest(const cocos2d::CCPoint& point) const;

    bool isCircle() const { return m_circle; }
    const cocos2d::CCPoint& getCentre() const { return m_centre; }
    const std::shared_ptr<AlphaTestNode>& getMask() const { return m_mask; }
    const std::shared_ptr<TSWFPlayer>& getPlayer() const { return m_player; }

private:
    std::shared_ptr<AlphaTestNode> m_mask;
    cocos2d::CCPoint m_centre;
    bool m_circle = false;
    std::shared_ptr<TSWFPlayer> m_player;
};
