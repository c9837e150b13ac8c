/*
 * Creates the tileset first, because the frame takes its height from the tileset's borders, then
 * hangs it on the frame as a decoration.
 */
#include "gui/widgets/TabCaption.h"

#include "gui/GUIFrame.h"
#include "gui/Tileset.h"

std::shared_ptr<GUIFrame> createTabCaption(int width, bool title) {
    auto face = Tileset::create(0,
                                title ? "static/data/gui/tilesets/tabpanel/big_tab_title"
                                      : "static/data/gui/tilesets/tabpanel/big_caption_panel",
                                8);
    auto caption = GUIFrame::create(width, face ? face->getBordersHeight() : 0);
    caption->addDecoration(face);
    return caption;
}
