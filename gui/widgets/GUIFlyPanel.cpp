/*
 * The constructor sets up the frame, arrow and decoration once. After that setContent swaps the
 * child that the layout measures, and onOpen places the arrow from the size the panel has at that
 * moment.
 */
#include "gui/widgets/GUIFlyPanel.h"

#include "engine/platform/Platform.h"
#include "gui/GUISprite.h"
#include "gui/Tileset.h"

namespace {
const char* const kFlyArrowPath = "static/data/gui/map/back_teleport_arrow_up.png";
const char* const kFlyFramePrefix = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
constexpr std::uint32_t kFlyArrowAlign = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;  // 33
}  // namespace

GUIFlyPanel::GUIFlyPanel() {
    setDraggable(false);
    setRaiseOnActivate(true);
    setIgnoreInput(false);
    clearFlags(kFlagOpen);
    setVisible(false);
    setAutoWidth(true);
    setAutoHeight(true);
    const int padding = static_cast<int>(scaleToScreen(8.f));
    setPadding(padding, padding, padding, padding);
    setLayout(kLayoutVertical, 0);
    m_arrow = GUISprite::create(kFlyArrowPath);
    // Outside the layout the arrow takes no row in the vertical stack, so onOpen can place it
    // freely.
    m_arrow->setLayoutIgnored(true);
    addChild(m_arrow, 0.f, 0);
    if (auto frame = Tileset::create(0, kFlyFramePrefix, 8)) addDecoration(frame);
}

GUIFlyPanel::~GUIFlyPanel() = default;

std::shared_ptr<GUIFlyPanel> GUIFlyPanel::create() {
    auto panel = std::make_shared<GUIFlyPanel>();
    panel->init();
    return panel;
}

void GUIFlyPanel::setContent(const std::shared_ptr<GUIWidget>& content) {
    // The old widget is detached while m_content still points to it.
    if (m_content) removeChild(m_content, false);
    m_content = content;
    if (m_content) addChild(m_content, 0.f, 0);
}

void GUIFlyPanel::onOpen() {
    GUIFrame::onOpen();
    // A panel 200 by 100 puts the arrow's bottom centre at (100, 97), three units below the top
    // edge.
    if (m_arrow) m_arrow->setPosition(getWidth() / 2, getHeight() - 3, kFlyArrowAlign);
}
