/*
 * Builds the shared skeleton of an event panel and keeps its size right as it folds and opens.
 * init() prepares the frame and settles the width, from which buildColumn() then sizes the list
 * and its items. setExpanded() passes the state on to counters and details and ends in
 * updatePanelLayout(), which works from the inside out. A click does not change the panel
 * directly: postToggle() only posts the wanted state on the bus.
 */
#include "modules/service/events/GUIBaseEventPanel.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/events/EventCounterParts.h"
#include "modules/service/events/GUIBaseEventCounter.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kArrowPath = "static/data/gui/arrowDown.png";
const char* const kFramePrefix = "static/data/gui/tilesets/arealinks/loc_list_";
const char* const kFrameBottom = "static/data/gui/tilesets/arealinks/loc_list_B2.png";
constexpr int kBottomEdgePiece = 2;
/// The panel's width when the frame's pieces are not loaded.
constexpr float kFallbackWidth = 320.f;

std::shared_ptr<GUIFrame> makeColumnFrame(int width) {
    auto frame = GUIFrame::create(width, 0);
    frame->setLayout(GUIFrame::kLayoutVertical, S(8.f));
    frame->setAutoHeight(true);
    return frame;
}

}  // namespace

GUIBaseEventPanel::GUIBaseEventPanel() = default;

GUIBaseEventPanel::~GUIBaseEventPanel() = default;

void GUIBaseEventPanel::init() {
    GUIFrame::init();
    m_arrow = GUISprite::create(kArrowPath);
    if (m_arrow) {
        // updatePanelLayout() places the arrow by hand; inside the vertical layout it would take
        // up a row of the column.
        m_arrow->setLayoutIgnored(true);
        addChild(m_arrow, 1.f);
    }
    setLayout(kLayoutVertical, S(8.f));
    setAutoHeight(true);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    int width = S(kFallbackWidth);
    if (auto frame = Tileset::create(0, kFramePrefix, 8)) {
        frame->setPiece(kBottomEdgePiece, kFrameBottom, true);
        if (frame->getBordersWidth() > 0) width = frame->getBordersWidth();
        addDecoration(frame);
    }
    setSize(width, getHeight());
}

void GUIBaseEventPanel::buildColumn(bool countersClickable) {
    using namespace EventCounterParts;
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getInnerWidth(), 0);
    // Read only after setSize(), because the title, counters and details are all made to the
    // list's item width.
    const int itemWidth = m_list->getItemWidth();
    m_title = makeText(itemWidth, Gui::getNormalFontPath(), kTitleColor, 2, true);
    m_title->setTarget(this, 0);
    m_counters = makeColumnFrame(itemWidth);
    if (countersClickable) m_counters->setTarget(this, 0);
    m_details = makeColumnFrame(itemWidth);
    m_list->addItem(m_title);
    m_list->addItem(m_counters);
    m_list->addItem(m_details);
    addChild(m_list);
}

void GUIBaseEventPanel::setExpanded(bool expanded) {
    m_expanded = expanded;
    // The null checks let this run before buildColumn(); children that are not counters are
    // skipped.
    if (m_counters)
        for (const auto& child : m_counters->getChildren())
            if (auto* counter = dynamic_cast<GUIBaseEventCounter*>(child.get())) counter->setExpanded(expanded);
    if (m_details) m_details->setVisible(expanded);
    updatePanelLayout();
}

void GUIBaseEventPanel::updatePanelLayout() {
    if (m_list) {
        // Inner frames come first, since the list is then fitted to their new heights.
        if (m_counters) m_counters->updateLayout();
        if (m_details) m_details->updateLayout();
        m_list->relayout();
        m_list->fitToContent(false, true);
        if (m_expanded) {
            World* world = World::getInstance();
            const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
            if (gui) {
                const int available = gui->getHeight() - gui->getTopPanelHeight(false) -
                                      gui->getBottomHudHeight(true, true) - getPaddingTop() - getPaddingBottom();
                // An open panel must fit between the top panel and the bottom HUD. With 800 of
                // height, bars of 100 and 150 and paddings of 8 and 8, 534 are left: a list of 700
                // is cut to 534, one of 400 stays. On a very low screen the result is held at 0.
                if (m_list->getHeight() > available) m_list->setSize(m_list->getWidth(), std::max(available, 0));
            }
        }
    }
    updateLayout();
    // Done after updateLayout(), as the corner is taken from the panel's final width and height.
    if (m_arrow) {
        m_arrow->setFlipY(m_expanded);
        m_arrow->setPosition(getWidth() - S(8.f), getHeight() - S(8.f), kAlignRight | kAlignTop);
    }
}

void GUIBaseEventPanel::postToggle() {
    // Sends the opposite of the current state; m_expanded itself changes only when setExpanded()
    // is called.
    Model::getInstance()->post(BusEvent::kEventPanelToggled, {{"panelId", getTag()}, {"expanded", !m_expanded}});
}
