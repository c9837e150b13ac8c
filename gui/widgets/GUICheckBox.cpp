/*
 * Builds a square box around a check mark and keeps the mark's visibility equal to m_checked.
 * Clicks arrive through the base's action adapter, which runs toggle, while owners can set the
 * state with setChecked.
 */
#include "gui/widgets/GUICheckBox.h"

#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"

GUICheckBox::GUICheckBox(const std::string& boxTilesetPrefix, const std::string& checkImage)
    : Gui::Button::ActionAdapter::Widget<GUIFrame>([this] { toggle(); }) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(Gui::Units::kCentre);
    setAutoWidth(true);
    setAutoHeight(true);

    m_box = GUIFrame::create();
    m_box->setLayout(kLayoutVertical, 0);
    m_box->setLayoutAlign(Gui::Units::kCentre);
    m_checkMark = GUISprite::create(checkImage);
    m_box->addChild(m_checkMark, 0.f, 0);
    // Hidden to match the initial unchecked state; setChecked(false) would return early and not
    // hide it.
    m_checkMark->setVisible(false);
    addChild(m_box, 0.f, 0);
    m_boxTileset = Tileset::create(0, boxTilesetPrefix, 8);
    m_box->addDecoration(m_boxTileset);
    // The tileset's borders set the side when a box prefix is given, otherwise the mark's height
    // does.
    const int side = !boxTilesetPrefix.empty() && m_boxTileset ? m_boxTileset->getBordersHeight()
                                                               : m_checkMark->getHeight();
    m_box->setSize(side, side);
}

GUICheckBox::~GUICheckBox() = default;

void GUICheckBox::setChecked(bool checked) {
    if (checked == m_checked) return;
    m_checkMark->setVisible(checked);
    m_checked = checked;
}

void GUICheckBox::toggle() {
    m_checked = !m_checked;
    m_checkMark->setVisible(m_checked);
}
