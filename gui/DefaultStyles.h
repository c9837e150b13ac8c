#pragma once
// Tileset prefixes shared by the toolkit's fields and panels.

#include <string>

namespace Gui::Default {

/// The small edit field frame.
const std::string& getSmallNormalEditTileset();
/// The dark yellow panel (the number pad's background).
const std::string& getDarkYellowPanelTileset();
/// The yellow-orange noise panel (battleground blocks, team rows).
const std::string& getYellowOrangeNoisePanelTileset();
/// The yellow panel (the fight's notices under a CJK language).
const std::string& getYellowPanelTileset();

}  // namespace Gui::Default
