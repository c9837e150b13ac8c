#pragma once
// The game's tooltip kinds, made for the tooltip manager by the type its bag names: the item
// card ("cell"), experience and ranks, health, tasks, instances, farm points, ships and simple
// cells. Main thread only.

#include <memory>
#include <string>

#include "core/events/EventParams.h"

class GUIBaseAlt;

namespace Tooltips {

/// The tooltip of that type, ready to show; null for a type that is not one of the game's.
std::shared_ptr<GUIBaseAlt> makeGameTooltip(const std::string& type, const EventParams& params);

/// Hands the game's kinds to the tooltip manager (`GUIAltManager::setKindMaker`).
void installGameTooltips();

}  // namespace Tooltips
