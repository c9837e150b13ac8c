// The tints and constructors shared by the object classes of the location map.
#include "effects/swf/TSWFPlayer.h"
#include "modules/location/BotObject2.h"
#include "modules/location/RazmapObject2.h"
#include "modules/location/SwfObject2.h"
#include "world/World.h"

namespace {

constexpr float kGrey = 0.4f;

void applyColour(const std::shared_ptr<TSWFPlayer>& clip, const MapObjectColour& c) {
    clip->setColor(c.r, c.g, c.b, c.a);
}

}  // namespace

SwfObject2::SwfObject2(int kind, AreaMap* owner) : MapObject(kind, owner) {}

SwfObject2::~SwfObject2() = default;

void SwfObject2::refreshTint() {
    if (!m_clip) return;
    if (isOnPlayerArea() || m_noFog)
        applyColour(m_clip, m_tintColour);
    else
        applyColour(m_clip, MapObjectColour{kGrey, kGrey, kGrey, 1.f});
}

BotObject2::BotObject2(AreaMap* owner) : MapObject(kBot, owner) {}

BotObject2::~BotObject2() = default;

void BotObject2::refreshTint() {
    if (!m_clip) return;
    if (isOnPlayerArea())
        applyColour(m_clip, m_ghost ? MapObjectColour{1.f, 1.f, 1.f, 0.8f} : m_tintColour);
    else
        applyColour(m_clip, MapObjectColour{kGrey, kGrey, kGrey, m_ghost ? 0.8f : 1.f});
}

RazmapObject2::RazmapObject2(int kind, AreaMap* owner) : MapObject(kind, owner) {}

RazmapObject2::~RazmapObject2() = default;

void RazmapObject2::refreshTint() {
    if (!m_clip) return;
    if (isOnPlayerArea())
        applyColour(m_clip, MapObjectColour{});
    else
        applyColour(m_clip, MapObjectColour{kGrey, kGrey, kGrey, 1.f});
}
