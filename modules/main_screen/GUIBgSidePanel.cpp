/*
 * Builds and lays out a panel that hangs below the top panel beside the screen's centre, with a
 * header, two entries in view and the others folded away. init() makes the frames and calls the
 * subclass's buildHeader once, so the entry methods need init() to have run. A subclass then
 * refills by calling clearEntries, addEntry for each row, relayout and place, in that order,
 * because placing relies on the final size. The arrow, the header and the entries report their
 * clicks to the panel.
 */
#include "modules/main_screen/GUIBgSidePanel.h"

#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

using Gui::Units::S;

namespace MainScreen {

namespace {

const char* const kFramePrefix = "static/data/gui/tilesets/arealinks/loc_list_";
const char* const kFrameBottom = "static/data/gui/tilesets/arealinks/loc_list_B2.png";
const char* const kArrowPath = "static/data/gui/arrowDown.png";
constexpr int kBottomEdgePiece = 2;
/// The panel's width when the frame's pieces are not loaded.
constexpr float kFallbackWidth = 320.f;

std::shared_ptr<GUIFrame> makeEntryFrame(int width, int bottomPadding) {
    auto frame = GUIFrame::create();
    frame->setLayout(GUIFrame::kLayoutVertical, S(16.f));
    frame->setAutoHeight(true);
    frame->setPadding(0, bottomPadding, 0, 0);
    frame->setSize(width, 0);
    return frame;
}

}  // namespace

GUIBgSidePanel::GUIBgSidePanel(const std::string& cls, bool rightOfCentre)
    : RecordableFrame(cls, cls), m_rightOfCentre(rightOfCentre) {}

GUIBgSidePanel::~GUIBgSidePanel() = default;

void GUIBgSidePanel::init() {
    RecordableFrame::init();
    setLayoutAlign(kAlignCenterX | kAlignBottom);
    setLayout(kLayoutVertical, S(8.f));
    setAutoHeight(true);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));

    m_arrow = GUISprite::create(kArrowPath);
    m_arrow->setLayoutIgnored(true);
    m_arrow->setTarget(this, 0);
    addChild(m_arrow, 1.f);

    int width = S(kFallbackWidth);
    // The frame's own border width sets the panel's width; S(320) stays in force when the tileset
    // is not created or reports zero width.
    if (auto frame = Tileset::create(0, kFramePrefix, 8)) {
        frame->setPiece(kBottomEdgePiece, kFrameBottom, true);
        if (frame->getBordersWidth() > 0) width = frame->getBordersWidth();
        addDecoration(frame);
    }
    setSize(width, getHeight());

    const int listWidth = width - S(8.f) - S(8.f);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(listWidth, 0);
    m_header = GUIFrame::create();
    m_header->setLayout(kLayoutHorizontal, S(12.f));
    m_header->setLayoutAlign(Gui::Units::kCentre);
    m_header->setPadding(0, S(16.f), 0, S(16.f));
    m_header->setAutoHeight(true);
    m_header->setSize(listWidth, 0);
    m_header->setTarget(this, 0);
    // This virtual call reaches the subclass because init() runs after construction; from the
    // constructor it could not.
    buildHeader(*m_header);
    m_topFrame = makeEntryFrame(listWidth, 0);
    m_restFrame = makeEntryFrame(listWidth, S(16.f));
    m_list->addItem(m_header);
    m_list->addItem(m_topFrame);
    m_list->addItem(m_restFrame);
    addChild(m_list);

    m_restFrame->setVisible(false);
    relayout();
    place();
    // Shown only while open.
    setVisible(false);
}

// Visibility changes first, since the list is fitted to what is shown; the panel is then placed
// again for its new height.
void GUIBgSidePanel::toggleExpanded() {
    m_expanded = !m_expanded;
    m_restFrame->setVisible(m_expanded);
    relayout();
    place();
}

void GUIBgSidePanel::clearEntries() {
    m_entries.clear();
    m_topFrame->removeAllChildren(true);
    m_restFrame->removeAllChildren(true);
}

// The count is read before the entry is stored: sizes 0 and 1 choose the top frame, and from size
// 2 on the entry goes to the rest frame.
void GUIBgSidePanel::addEntry(const std::shared_ptr<GUIWidget>& entry) {
    (m_entries.size() < 2 ? m_topFrame : m_restFrame)->addChild(entry);
    entry->setTarget(this, 0);
    m_entries.push_back(entry);
}

void GUIBgSidePanel::relayout() {
    m_list->relayout();
    m_list->fitToContent(false, true);
    const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    // Without a main GUI the height counts as 0, which switches the cap below off.
    const int screenHeight = gui ? gui->getHeight() : 0;
    // On a screen 900 high an expanded list of 500 is cut to 300, while one of 250 keeps its
    // height. A collapsed list is not capped.
    if (m_expanded && screenHeight > 0 && m_list->getHeight() > screenHeight / 3)
        m_list->setSize(m_list->getWidth(), screenHeight / 3);
    updateLayout();
    m_arrow->setFlipY(m_expanded);
    // The arrow is outside the layout, so it is pinned by hand, after updateLayout has settled the
    // panel's height.
    m_arrow->setPosition(getWidth() - S(8.f), getHeight() - S(8.f), kAlignRight | kAlignTop);
}

void GUIBgSidePanel::place() {
    const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    // The y axis points up, so the panel's top edge is the screen height less the top panel: 1080
    // - 120 gives 960.
    const int top = gui->getHeight() - gui->getTopPanelHeight(true);
    if (m_rightOfCentre)
        setPosition(gui->getWidth() / 2 + S(16.f), top, kAlignLeft | kAlignTop);
    else
        setPosition(gui->getWidth() / 2 - S(16.f), top, kAlignRight | kAlignTop);
}

}  // namespace MainScreen
