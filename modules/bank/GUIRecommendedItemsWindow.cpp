/*
 * Shows the best items for a group of equipment slots as a sorted list under a ribbon and a header
 * picture. The constructor builds the fixed widgets, and each setup() closes the window, replaces
 * the rows and cells, sizes the list and opens the window again. The rows and their click handling
 * come from RecommendedRows, which reaches the cells through callbacks into m_cells. The ribbon
 * and the picture stand outside the automatic layout, so setup() places them by hand once the
 * window's height is known.
 */
#include "modules/bank/GUIRecommendedItemsWindow.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/bank/RecommendedRows.h"
#include "modules/item_cells/GUIItemCell.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
constexpr std::uint32_t kItemsCentred = 3, kItemsTopCentre = 0x11;
// The same height as three rows of 160 with two gaps of 8: 480 + 16 = 496.
constexpr int kItemsListHeight = 496;
constexpr PropertyBag::Field kItemsPrice = 24, kItemsRealPrice = 26;
}  // namespace

GUIRecommendedItemsWindow::GUIRecommendedItemsWindow()
    : RecordableWindow<GUIWindow2>("GUIRecommendedItemsWindow", "recItemsWindow", 1, 0) {
    setCloseButtonVisible(false);
    setHelpVisible(false);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kItemsCentred);
    setAutoHeight(true);
    setWidth(S(1330.f));

    m_ribbon = GUIBatchSprite::create("static/data/gui/quests/ribbonWideRed.png", 1);
    // The layout skips the ribbon and the header picture, so they neither take up room in the
    // window's stack nor get moved by it. Their positions are set in setup().
    m_ribbon->setLayoutIgnored(true);
    addChild(m_ribbon);
    m_headerImage = GUISprite::create(World::getInstance()->getLocalePath("gui/bestEquipment.png"));
    m_headerImage->setLayoutIgnored(true);
    addChild(m_headerImage);

    auto content = GUIFrame::createAutoSized();
    content->setLayout(kLayoutVertical, S(20.f));
    content->setLayoutAlign(kItemsCentred);
    content->setPadding(0, S(40.f), 0, S(20.f));
    addChild(content);

    m_list = GUIListPanel::create(false, false);
    m_list->setSpacing(S(8.f));
    // Reads the window's width, which must already be set. setup() replaces the height once the
    // rows are known.
    m_list->setSize(getWidth() - S(60.f), S(static_cast<float>(kItemsListHeight)));
    auto button = Gui::Default::createLightGreenTextButton(localize(std::string("Продолжить")));
    button->setTarget(this, 0);
    m_continueButton = button;
    m_slotTitle = GUILabel::create("", Gui::getHugeBoldFontPath(), 0, 0, false);
    m_slotTitle->setColor(Gui::getNamedColor("standart"));
    // Added from the bottom up: button, list, slot title.
    content->addChild(m_continueButton);
    content->addChild(m_list);
    content->addChild(m_slotTitle);
    updateLayout();
}

GUIRecommendedItemsWindow::~GUIRecommendedItemsWindow() = default;

// Returns null when no row of the current list has stored a cell for the id.
std::shared_ptr<GUIItemCell> GUIRecommendedItemsWindow::findCell(int itemTplId) const {
    auto it = m_cells.find(itemTplId);
    return it == m_cells.end() ? nullptr : it->second;
}

// Reads the ids back from the widgets instead of from m_cells, because the map is ordered by id
// and not by row. In a row, the first child frame that takes part in the layout carries the
// template id as its tag.
std::vector<int> GUIRecommendedItemsWindow::getRowIds() const {
    std::vector<int> ids;
    // The list's children run from the lowest row up.
    for (int i = m_list->getItemCount() - 1; i >= 0; --i)
        if (auto row = std::dynamic_pointer_cast<GUIFrame>(m_list->getItemAt(i)))
            for (const auto& child : row->getChildren())
                if (auto entry = std::dynamic_pointer_cast<GUIFrame>(child); entry && !entry->isLayoutIgnored()) {
                    ids.push_back(entry->getTag());
                    // One id per row: later frames of the same row are not looked at.
                    break;
                }
    return ids;
}

bool GUIRecommendedItemsWindow::compareRecommendedItems(int a, int b) {
    World* world = World::getInstance();
    const ItemTpl* ta = world->getItemTpl(a);
    const ItemTpl* tb = world->getItemTpl(b);
    // A missing template counts as a sum of 0 and, below, as an empty bag of fields.
    const double sa = ta ? ta->getSkillsTotal() : 0.0;
    const double sb = tb ? tb->getSkillsTotal() : 0.0;
    // Compared exactly on purpose of order: with a tolerance, a could equal b and b equal c while
    // a and c differ, which std::sort does not allow.
    if (sa != sb) return sa > sb;
    const PropertyBag empty;
    const PropertyBag& fa = ta ? ta->m_fields : empty;
    const PropertyBag& fb = tb ? tb->m_fields : empty;
    // The one key where the smaller value wins: at equal skill sums, a level 10 item goes before a
    // level 12 one.
    if (fa.getInt(ItemTplBase::kLevel) != fb.getInt(ItemTplBase::kLevel))
        return fa.getInt(ItemTplBase::kLevel) < fb.getInt(ItemTplBase::kLevel);
    // The first key that differs decides, and the larger value goes first.
    for (PropertyBag::Field key :
         {PropertyBag::Field(ItemTplBase::kSlotId), PropertyBag::Field(ItemTplBase::kTrend),
          PropertyBag::Field(ItemTplBase::kQuality), kItemsRealPrice, kItemsPrice}) {
        if (fa.getInt(key) != fb.getInt(key)) return fa.getInt(key) > fb.getInt(key);
    }
    // Items equal in every key must give false in both directions to keep the order strict.
    return false;
}

void GUIRecommendedItemsWindow::setup(const std::vector<const Slot*>& slots) {
    logCall("setup", std::to_string(slots.size()));
    // Closed before anything is checked, so a call without a usable first slot leaves the window
    // closed and its list empty.
    close();
    m_list->clear();
    m_cells.clear();
    if (slots.empty() || !slots.front()) return;
    World* world = World::getInstance();
    // The slots share one list, and the first of them gives the title for all.
    m_slotTitle->setText(slots.front()->getTitle());
    std::vector<ItemSourceEntry> entries = world->findBestItemsForSlots(slots);
    std::sort(entries.begin(), entries.end(), [](const ItemSourceEntry& a, const ItemSourceEntry& b) {
        return compareRecommendedItems(a.first, b.first);
    });
    // The row builder fills and searches m_cells through these two, and findCell() later serves
    // clicks from the same map.
    const auto store = [this](int id, const std::shared_ptr<GUIItemCell>& cell) { m_cells[id] = cell; };
    const auto find = [this](int id) { return findCell(id); };
    for (const ItemSourceEntry& entry : entries) RecommendedRows::addEntryRow(this, *m_list, entry.first, store, find);
    const int limit = S(static_cast<float>(kItemsListHeight));
    // Fewer rows than the cap holds shrink the list to its content. From the cap on, the height
    // stays fixed.
    if (limit > m_list->getContentHeight())
        m_list->fitToContent(false, true);
    else
        m_list->setSize(m_list->getWidth(), limit);
    // The content frame first: it takes the slot title's and the list's new sizes, so that the
    // window grows with it and the title stays under the ribbon, not on it.
    if (auto* content = dynamic_cast<GUIFrame*>(m_list->getParent())) content->updateLayout();
    updateLayout();
    // Placed after the rows: both follow the window's final height.
    // The ribbon wholly above the inner area, however tall its picture is drawn, so that it does not
    // lie on the slot title; the header keeps its place on the ribbon.
    const int ribbonTop = getInnerHeight() + std::max(S(120.f), m_ribbon->getHeight());
    // Placed by its top edge. With an inner height of 600 and S(120) equal to 120, a ribbon 150
    // tall has its top at 750 and its foot at 600. One 90 tall has its top at 720, its foot still
    // 30 above the inner area.
    m_ribbon->setPosition(getInnerWidth() / 2, ribbonTop, kItemsTopCentre);
    m_headerImage->setPosition(getInnerWidth() / 2, ribbonTop - S(30.f), kItemsTopCentre);
    centerOnScreen(std::static_pointer_cast<GUIWidget>(shared_from_this()), kItemsCentred);
    open();
}

void GUIRecommendedItemsWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Clicks are handled by the shared row code, and closing is passed in as a callback for the
    // continue button. The base class is called for every event, whether or not it was a click.
    if (code == kUiClicked)
        RecommendedRows::handleWindowClick(sender, eventId, m_continueButton.get(), [this] { close(); },
                                           [this](int id) { return findCell(id); });
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}
