/*
 * Shows the user model's location items through one bag widget, which reads them anew at each
 * fill. Opening the window and each item event run the same pair of calls, rebuildTabs and then
 * refresh; the order matters because rebuildTabs may drop the selected type that refresh filters
 * by. A tab or pager event only changes m_selectedType or m_page and calls refresh. A click on a
 * cell is passed to the main screen, which shows the item's details.
 */
#include "modules/location/GUIAreaItemsWindow.h"

#include <algorithm>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "data/AchievementToItemRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUIScroll.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kItemsCellImage = "static/data/gui/userInfo/cellBig.png";
const char* const kItemsTabAllImage = "static/data/gui/icons/tabAll.png";
// Index, in an item kind's fields, of the id that itemTypeOf looks the subtype up with.
constexpr int kItemKindSubtypeField = 2;
constexpr int kItemsColumns = 8;
constexpr int kItemsRows = 4;
constexpr std::uint32_t kItemsAlignTopCentre = GUIWidget::kAlignTop | GUIWidget::kAlignCenterX;    // 17
constexpr std::uint32_t kItemsAlignCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3
// One table serves both open() and unsubscribe(), so what is added is also removed. kAreaChanged
// closes the window; the other three refill it.
const int kItemsEvents[] = {BusEvent::kAreaItemsChanged, BusEvent::kAreaItemChanged,
                            BusEvent::kAreaItemDropped, BusEvent::kAreaChanged};

std::shared_ptr<GUIWidget> tabPicture(const std::string& path) {
    return GUILazySprite::create(path, 0.f);
}

}  // namespace

// ---- the bag ----------------------------------------------------------------------------------

GUIAreaItemsBag::GUIAreaItemsBag() = default;

GUIAreaItemsBag::~GUIAreaItemsBag() = default;

// Builds the widgets without reading any item; the content comes with rebuildTabs and refresh when
// the window opens.
void GUIAreaItemsBag::init() {
    GUIFrame::init();
    setPadding(S(16.f), S(8.f), S(16.f), S(8.f));
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kItemsAlignTopCentre);
    setAutoHeight(true);
    setAutoWidth(true);
    m_selectedType = -1;

    // The grid takes its full size now and makes its cells at the first fill (the main screen
    // makes this window, closed, at every entry into the world).
    m_cells = GUIItemCells::create(kItemsCellImage, 0, 0, "bag");
    m_cells->setCellsTarget(this);
    m_cells->setActionMask(0);
    m_cells->setDefaultButtonStyle(localize("взять"), "Cyan");
    m_cells->reserve(kItemsColumns, kItemsRows);
    addChild(m_cells, 0.f, 0);
    // The frame's width follows its content, so the layout has to run before getWidth() is read
    // for the pager.
    updateLayout();

    m_pageScroll = GUIArrowScroll::create(false, true);
    m_pageScroll->setTarget(this, 0);
    // With a frame 800 wide, side paddings of 16 each and S changing nothing, the pager is 800 -
    // 16 - 16 - 16 = 752 wide.
    m_pageScroll->setSize(getWidth() - getPaddingLeft() - getPaddingRight() - S(16.f),
                          m_pageScroll->getHeight());
    addChild(m_pageScroll, 0.f, 0);
    // Run again with the pager in place, before the caption and the tabs take their widths from
    // the frame.
    updateLayout();

    m_captionPanel = createTabCaption(getWidth(), true);
    m_captionPanel->setLayout(kLayoutHorizontal, 0);
    m_captionPanel->setLayoutAlign(kItemsAlignCentred);
    m_caption = GUILabel::create(localize("Все предметы"), Gui::getLargeBoldFontPath(), 0, 1, false);
    m_caption->setColor(Gui::getNamedColor("title"));
    m_captionPanel->addChild(m_caption, 0.f, 0);
    addChild(m_captionPanel, 1.f, 0);

    m_tabs = GUITabPanel::createBig(getInnerWidth());
    m_tabs->setSidePaddings(0, S(64.f));
    // The tabs carry their own event id, which onWidgetEvent checks together with the sender; the
    // pager is known by its sender alone.
    m_tabs->setTarget(this, kTabsEventId);
    // The tab of all items has the id -1, the same value that m_selectedType uses for "no filter".
    m_tabs->addTab(tabPicture(kItemsTabAllImage), -1, false, 0.f);
    m_tabs->setTabAltText(-1, localize("Все предметы"));
    addChild(m_tabs, 2.f, 0);
}

// Goes from the item to its template, kind, subtype and type. An item that ends at -1 gets no tab
// of its own and appears only under the tab of all items. A World must exist.
int GUIAreaItemsBag::itemTypeOf(const ItemData& item) {
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(item.getItemTplId());
    if (!tpl) return -1;
    const ItemKind* kind = world->getItemKind(tpl->m_fields.getInt(ItemTpl::kKindId));
    if (!kind) return -1;
    const ItemSubType* subtype = world->getItemSubType(kind->m_fields.getInt(kItemKindSubtypeField));
    return subtype ? subtype->getTypeId() : -1;
}

void GUIAreaItemsBag::rebuildTabs() {
    // Read before the tabs are cleared, so that the strip can be put back at the same place at the
    // end.
    int first = m_tabs->getFirstVisible();
    m_tabs->clearTabs();
    m_tabs->addTab(tabPicture(kItemsTabAllImage), -1, false, 0.f);
    m_tabs->setTabAltText(-1, localize("Все предметы"));

    World* world = World::getInstance();
    std::vector<const ItemType*> types;
    for (const auto& entry : world->getItemTypes()) types.push_back(&entry.second);
    // A stable sort: types with an equal order keep the sequence in which getItemTypes() gives
    // them.
    std::stable_sort(types.begin(), types.end(),
                     [](const ItemType* a, const ItemType* b) { return a->getOrder() < b->getOrder(); });

    std::map<int, int> counts;
    // Two items of type 3, one of type 7 and one without a type give the counts 3:2, 7:1 and -1:1,
    // so only types 3 and 7 get tabs. A type that was never counted reads as 0.
    for (const auto& entry : world->getUserVO()->getCpyItems().getItems()) ++counts[itemTypeOf(entry.second)];
    for (const ItemType* type : types) {
        if (counts[type->getId()] == 0) {
            // The last item of the selected type is gone: fall back to all items and move the
            // strip to its start, where that tab is. m_page stays as it is, since refresh brings
            // it into range.
            if (type->getId() == m_selectedType) {
                m_selectedType = -1;
                first = 0;
            }
            continue;
        }
        m_tabs->addTab(tabPicture(type->getBigPicture()), type->getId(), false, 0.f);
        m_tabs->setTabAltText(type->getId(), type->getTitle());
    }
    // A selected type that is no item type at all has no tab either.
    if (m_selectedType != -1 && !m_tabs->getTab(m_selectedType)) {
        m_selectedType = -1;
        first = 0;
    }
    // Clearing removed the selected tab as well, so the selection and then the strip's position
    // are set again on the new tabs.
    m_tabs->selectTab(m_selectedType, true);
    m_tabs->setRange(first, m_tabs->getVisibleCount());
}

// Builds the cells on the first call, even though it is const, hence the mutable flag. The flag is
// set before build(), so a call made during the build would not start a second one.
const std::shared_ptr<GUIItemCells>& GUIAreaItemsBag::getCells() const {
    if (!m_cellsMade) {
        m_cellsMade = true;
        m_cells->build(kItemsColumns, kItemsRows);
    }
    return m_cells;
}

// Called for its side effect first: the cells must exist before items are put into them. The page
// count is read only after setItems, because it depends on the filtered items.
void GUIAreaItemsBag::refresh() {
    getCells();
    World* world = World::getInstance();
    const auto& items = world->getUserVO()->getCpyItems().getItems();
    if (m_selectedType == -1) {
        m_cells->setItems(items);
    } else {
        std::map<std::string, ItemData> filtered;
        // Keeps the items' own keys, so a filtered map has the same form as the full one.
        for (const auto& entry : items)
            if (itemTypeOf(entry.second) == m_selectedType) filtered.insert(entry);
        m_cells->setItems(filtered);
    }
    // A page that no longer exists leads to the first page, not to the new last one: on page 2,
    // when the count drops from 3 to 2, 2 >= 2 gives page 0. An empty list gives 0 as well.
    if (m_page >= m_cells->getPageCount()) m_page = 0;
    m_cells->showPage(m_page);
    m_pageScroll->setPageCount(m_cells->getPageCount());
    m_pageScroll->setPage(m_page);
    // An id without a record gives null, and the caption then reads as for all items.
    const ItemType* type = m_selectedType == -1 ? nullptr : world->getItemType(m_selectedType);
    m_caption->setText(type ? type->getTitle() : localize("Все предметы"));
}

void GUIAreaItemsBag::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (!sender) return;
    if (sender == m_tabs.get() && eventId == kTabsEventId) {
        if (code != GUITabPanel::kUiTabSelected) return;
        // In this event point.y carries the id of the chosen tab, not a coordinate. The page
        // starts again at 0 because the old number belonged to another selection.
        m_selectedType = point.y;
        m_page = 0;
        refresh();
        return;
    }
    if (sender == m_pageScroll.get()) {
        if (code != GUIScroll::kUiPositionChanged) return;
        // Here too point.y is a value, the new page; refresh checks it against the page count.
        m_page = point.y;
        refresh();
        return;
    }
    if (eventId == MainGUI::kItemCellEventId && code == kUiClicked) {
        auto* cell = dynamic_cast<GUIItemCell*>(sender);
        auto gui = World::getInstance()->getMainGUI();
        // Without a main screen, or when the sender is not an item cell, the click does nothing.
        if (!cell || !gui) return;
        EventParams params;
        // Wrapped in std::string so that the parameter holds a string object and not a pointer to
        // characters; a reader has to ask for the exact type.
        params["place"] = std::string("area");
        params["itemTplId"] = cell->getItemId();
        params["itemData"] = cell->getItemData();
        gui->showItemInfo(params);
    }
}

// ---- the window -------------------------------------------------------------------------------

GUIAreaItemsWindow::GUIAreaItemsWindow() : GUIWindow2("areaItemsWindow", 2, 0) {}

// Covers a window destroyed while still open, which would leave its plain pointer on the bus.
GUIAreaItemsWindow::~GUIAreaItemsWindow() {
    unsubscribe();
}

void GUIAreaItemsWindow::init() {
    GUIWindow2::init();
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kItemsAlignTopCentre);
    setAutoWidth(true);
    setAutoHeight(true);
    m_bag = std::make_shared<GUIAreaItemsBag>();
    m_bag->init();
    addChild(m_bag, 0.f, 0);
    // Done after the bag is added, because the window takes its size from its content.
    centerOnScreen(getSharedPtr(), kItemsAlignCentred);
}

bool GUIAreaItemsWindow::open() {
    setSubtitle(localize("Предметы на локации"));
    // Filled before the base class opens the window, so it appears with the current items. Changes
    // that came while it was closed are picked up here.
    m_bag->rebuildTabs();
    m_bag->refresh();
    const bool opened = GUIWindow2::open();
    for (int id : kItemsEvents) Model::getInstance()->addListener(id, this);
    return opened;
}

void GUIAreaItemsWindow::unsubscribe() {
    for (int id : kItemsEvents) Model::getInstance()->removeListener(id, this);
}

void GUIAreaItemsWindow::onClose() {
    GUIWindow2::onClose();
    unsubscribe();
}

void GUIAreaItemsWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kAreaChanged) {
        close();
    } else if (eventId == BusEvent::kAreaItemsChanged || eventId == BusEvent::kAreaItemChanged ||
               eventId == BusEvent::kAreaItemDropped) {
        // Item events are ignored while the window is closed; nothing is lost, since open() reads
        // all items again.
        if (isOpen()) {
            // Goes before refresh, so that a type whose last item was just taken falls back to all
            // items instead of showing an empty grid.
            m_bag->rebuildTabs();
            m_bag->refresh();
        }
    }
    GUIWindow2::onEvent(eventId, sender, params);
}
