#pragma once
// Tileset prefixes shared by the toolkit's fields and panels.

#include <string>

#include "base/ccTypes.h"

namespace Gui::Default {

/// The small edit field frame.
const std::string& getSmallNormalEditTileset();
/// The tint that darkens the light small edit field under light text (number fields, the login
/// page's fields), so that the text reads on it.
const cocos2d::ccColor3B& getLightTextEditTint();
/// The dark yellow panel (the number pad's background).
const std::string& getDarkYellowPanelTileset();
/// The yellow-orange noise panel (battleground blocks, team rows).
const std::string& getYellowOrangeNoisePanelTileset();
/// The yellow panel (the fight's notices under a CJK language).
const std::string& getYellowPanelTileset();

}  // namespace Gui::Default
