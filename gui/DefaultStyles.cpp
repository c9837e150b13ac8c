/*
 * Shared style values for edit fields and panels, each built on the first call and returned by
 * reference to that single object, so callers need no copy of their own.
 */
#include "gui/DefaultStyles.h"

namespace Gui::Default {

const std::string& getSmallNormalEditTileset() {
    static const std::string prefix = "static/data/gui/tilesets/general/edit_fields/edit_small_normal_";
    return prefix;
}

const cocos2d::ccColor3B& getLightTextEditTint() {
    // Nearly black: 16 of 255 on each channel, about 6 percent.
    static const cocos2d::ccColor3B tint{16, 16, 16};
    return tint;
}

const std::string& getDarkYellowPanelTileset() {
    static const std::string prefix = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
    return prefix;
}

const std::string& getYellowOrangeNoisePanelTileset() {
    static const std::string prefix = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";
    return prefix;
}

const std::string& getYellowPanelTileset() {
    static const std::string prefix = "static/data/gui/tilesets/general/frames/panel_yellow_";
    return prefix;
}

}  // namespace Gui::Default
