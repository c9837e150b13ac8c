#pragma once
// A region cut out of the location picture (kind 3), and the base of the miner gathering regions:
// it shows its frame ("object<n>") of the location movie's clip "objects" and hits where the
// frame's pixels are opaque.

#include <memory>
#include <string>

#include "modules/location/MapObject.h"

class AlphaTestNode;
class TSWFDefinition;
class TSWFPlayer;

class RazmapObject2 : public MapObject {
public:
    explicit RazmapObject2(AreaMap* owner) : RazmapObject2(kRazmap, owner) {}
    ~RazmapObject2() override;

    /// White in the player's area, grey elsewhere; nothing without a clip.
    void refreshTint() override;
    /// The base keys, then "status:" and "src:" (the frame number).
    void configure(const std::string& description) override;
    /// Cuts the region out of the loaded location movie; true when its frame plays.
    bool buildFromLocationClip(const std::shared_ptr<TSWFDefinition>& definition);
    void update(float dt) override;
    /// The alpha mask's test; false without a mask.
    bool hitTest(const cocos2d::CCPoint& point) override;

    const std::shared_ptr<TSWFPlayer>& getClip() const { return m_clip; }
    int getFrameNumber() const { return m_frameNumber; }
    const std::shared_ptr<AlphaTestNode>& getMask() const { return m_mask; }

protected:
    RazmapObject2(int kind, AreaMap* owner);

    std::shared_ptr<TSWFPlayer> m_clip;
    std::shared_ptr<TSWFDefinition> m_definition;
    int m_frameNumber = 0;
    std::shared_ptr<AlphaTestNode> m_mask;
};
