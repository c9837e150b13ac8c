/*
 * Builds a strip whose height comes from its tileset; without the tileset the frame is still
 * returned, with height 0 and no decoration.
 */
#include "modules/professions/reputations/ReputationTitlePanel.h"

#include "gui/GUIFrame.h"
#include "gui/Tileset.h"

namespace Gui {
namespace Reputations {

std::shared_ptr<GUIFrame> createTitlePanel(int width) {
    auto tiles = Tileset::create(0, "static/data/gui/tilesets/windows/title_panel_", 8);
    auto panel = GUIFrame::create(width, tiles ? tiles->getBordersHeight() : 0);
    if (tiles) panel->addDecoration(tiles);
    return panel;
}

}  // namespace Reputations
}  // namespace Gui
