// The tints and constructors shared by the object classes of the location map.
#include "effects/swf/TSWFPlayer.h"
#include "modules/location/RazmapObject2.h"
#include "world/World.h"

namespace {

constexpr float kGrey = 0.4f;

void applyColour(const std::shared_ptr<TSWFPlayer>& clip, const MapObjectColour& c) {
    clip->setColor(c.r, c.g, c.b, c.a);
}

}  // namespace

RazmapObject2::RazmapObject2(int kind, AreaMap* owner) : MapObject(kind, owner) {}

RazmapObject2::~RazmapObject2() = default;

void RazmapObject2::refreshTint() {
    if (!m_clip) return;
    if (isOnPlayerArea())
        applyColour(m_clip, MapObjectColour{});
    else
        applyColour(m_clip, MapObjectColour{kGrey, kGrey, kGrey, 1.f});
}
