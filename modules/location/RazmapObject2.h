#pragma once
// A region cut out of the location picture (kind 3), and the base of the miner gathering regions.

#include <memory>

#include "modules/location/MapObject.h"

class TSWFPlayer;

class RazmapObject2 : public MapObject {
public:
    explicit RazmapObject2(AreaMap* owner) : RazmapObject2(kRazmap, owner) {}
    ~RazmapObject2() override;

    /// White in the player's area, grey elsewhere; nothing without a clip.
    void refreshTint() override;

    const std::shared_ptr<TSWFPlayer>& getClip() const { return m_clip; }

protected:
    RazmapObject2(int kind, AreaMap* owner);

    std::shared_ptr<TSWFPlayer> m_clip;
};
