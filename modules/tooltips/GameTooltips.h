#pragma once
// The game's tooltip kinds, made for the main screen's tooltip manager by the type its bag names:
// the item card ("cell"), experience and ranks, health, tasks, instances, farm points, ships and
// simple cells. Main thread only.

#include <memory>
#include <string>

#include "core/events/EventParams.h"

class GUIAltManager;
class GUIBaseAlt;

namespace Tooltips {

/// The tooltip of that type, ready to show; null for a type that is not one of the game's.
std::shared_ptr<GUIBaseAlt> makeGameTooltip(const std::string& type, const EventParams& params);

/// The tooltip the bag's "type" names, the toolkit's kinds and the game's, as the main screen's
/// tooltip manager makes it; null for an unknown type.
std::shared_ptr<GUIBaseAlt> createAlt(const EventParams& params);

/// A tooltip manager that shows the game's kinds besides the toolkit's.
std::shared_ptr<GUIAltManager> createAltManager();

}  // namespace Tooltips
