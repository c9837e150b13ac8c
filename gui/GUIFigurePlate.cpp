/*
 * Sizes and places a tiled plate around a label's text. create makes the tiles and starts the
 * plate hidden and out of its parent's layout; fit has to be called again whenever the label moves
 * or changes its text or visibility, since nothing here follows the label.
 */
#include "gui/GUIFigurePlate.h"

#include <algorithm>
#include <cmath>

#include "engine/labels/CCLabelBMFontMultiline.h"
#include "engine/labels/CCLabelTTF.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"

GUIFigurePlate::GUIFigurePlate() = default;

std::shared_ptr<GUIFigurePlate> GUIFigurePlate::create() {
    auto plate = std::make_shared<GUIFigurePlate>();
    plate->init();
    plate->setLayoutIgnored(true);
    plate->m_tiles = createTiles();
    if (plate->m_tiles) plate->addDecoration(plate->m_tiles);
    plate->setHidden(true);
    return plate;
}

std::shared_ptr<Tileset> GUIFigurePlate::createTiles() {
    auto tiles = Tileset::create(0, Gui::Default::getSmallNormalEditTileset(), 8);
    if (tiles) tiles->setColor(Gui::Default::getLightTextEditTint());
    return tiles;
}

void GUIFigurePlate::fit(GUILabel& label) {
    const bool shown = !label.isHidden() && label.isVisible() && !label.getText().empty();
    setHidden(!shown);
    if (!shown) return;
    const int rim = std::max(1, Gui::Units::S(2.f));
    // The drawn text's box (narrower than a label laid out wider, a centred figure).
    cocos2d::CCRect box = label.getBoundingBox();
    cocos2d::CCNode* text = label.getBitmapNode().get();
    if (!text) text = label.getTrueTypeNode().get();
    if (text) {
        const cocos2d::CCRect inner = text->getBoundingBox();
        // The text's box is in the label's own coordinates, so it is scaled and shifted into the
        // parent's, where the plate is placed.
        box = cocos2d::CCRect(box.x + inner.x * label.getScaleX(), box.y + inner.y * label.getScaleY(),
                              inner.width * label.getScaleX(), inner.height * label.getScaleY());
    }
    // Rounded outwards so that the plate covers the text's edges: with rim 2, x 10.4 and width 20
    // run from 8 to 33, 25 wide.
    const int x0 = static_cast<int>(std::floor(box.x)) - rim;
    const int y0 = static_cast<int>(std::floor(box.y)) - rim;
    const int x1 = static_cast<int>(std::ceil(box.x + box.width)) + rim;
    const int y1 = static_cast<int>(std::ceil(box.y + box.height)) + rim;
    setSize(x1 - x0, y1 - y0);
    setPosition(x0, y0, kAlignLeft | kAlignBottom);
}

void GUIFigurePlate::setOpacity(std::uint8_t opacity) {
    GUIFrame::setOpacity(opacity);
    // The tiles are a decoration, not a child, so the frame's loop over its children does not
    // reach them.
    if (m_tiles) m_tiles->setOpacity(opacity, false);
}
