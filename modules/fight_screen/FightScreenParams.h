#pragma once
// Small reads the fight screen's widgets share: the fight model, the player's model and the
// typed parameters of fight-model events (absent or of another type: null).

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/events/EventParams.h"
#include "modules/fight/model/FightModel.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace FightScreen {

inline FightModel& fightModel() { return *FightModel::getInstance(); }

inline UserVO* playerModel() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

inline const int* intParam(const EventParams& params, const char* key) {
    const auto it = params.find(key);
    return it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
}

inline const core::Amf* amfParam(const EventParams& params, const char* key) {
    const auto it = params.find(key);
    return it == params.end() ? nullptr : boost::any_cast<core::Amf>(&it->second);
}

}  // namespace FightScreen
