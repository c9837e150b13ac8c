/*
 * Fills the equipment panel and the information, characteristics and hold pages from World. The
 * equipment and characteristics views keep a ship id rather than a pointer and look the ship up in
 * the user's dock again whenever they redraw. Model events arrive in onEvent, which compares the
 * event id and, except on the hold page, the event's "shipId", then calls refresh. Setting the
 * ship id, refreshing and listening are separate steps for the caller; setShip performs them for
 * its two panels. Closing a page takes its listeners off Model, so showing it again needs a new
 * listen or setShip.
 */
#include "modules/sea/shipyard/GUIShipPages.h"

#include <algorithm>
#include <map>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/item_cells/GUIItemCells.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/DockVO.h"
#include "user/ItemTplFields.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kSeaportShipSlots = 5;  // "seaportSettings" "shipSlots"
const char* const kShipSlotPlace = "shipSlot";
constexpr PropertyBag::Field kPageTplKind = 9;             // "shipTpls"
constexpr PropertyBag::Field kPageTplSkills = 11;          // "shipTpls"
constexpr PropertyBag::Field kPageTplBackPicture = 15;     // "shipTpls" "backPictureMobile"
constexpr PropertyBag::Field kPageKindSlotsMask = 7;       // "shipKinds"
// Buff events are listed because refresh shows the ship's total attributes; a plain state change
// is not, so it does not rebuild the table. One list serves onEvent, listen and onClose, which
// keeps adding and removing in step.
constexpr int kStatsEvents[] = {BusEvent::kShipInfo, BusEvent::kShipBuffAdded, BusEvent::kShipBuffDropped,
                                BusEvent::kShipItemChanged, BusEvent::kShipItemDropped};
// These events are matched by id alone, without a "shipId" check, because the hold page draws from
// the user's bag and not from one ship's data.
constexpr int kBagEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemDropped, BusEvent::kBagItemChanged};
const char* const kPageStateTiles = "static/data/gui/tilesets/progressbars/progressBarPanel";
const char* const kPageBagTile = "static/data/gui/bagtile.png";
// The equipment panel and the top panel are both registered for this set. onEvent walks the same
// array, so an id added here is subscribed, handled and unsubscribed together.
constexpr int kShipEvents[] = {BusEvent::kShipInfo, BusEvent::kShipStateChanged, BusEvent::kShipItemChanged,
                               BusEvent::kShipItemDropped};

void recordPageCall(const char* cls, const char* op, std::string args = std::string()) {
    MainScreen::WindowCallRecorder::record(cls, op, std::move(args));
}

// Takes the listener off the same ids that startShipEvents adds. Model is given the bare pointer,
// so a listener must come off before it is destroyed.
void stopShipEvents(EventListener* listener) {
    for (int id : kShipEvents) Model::getInstance()->removeListener(id, listener);
}

void startShipEvents(EventListener* listener) {
    for (int id : kShipEvents) Model::getInstance()->addListener(id, listener);
}

// Gives null without a user, with an empty id or when the dock has no such ship. Callers use the
// result within one call and do not store it, so a ship that leaves the dock is simply not found
// at the next refresh.
const ShipVO* findPageShip(const std::string& shipId) {
    UserVO* user = World::getInstance()->getUserVO();
    return user && !shipId.empty() ? user->getDock().findShip(shipId) : nullptr;
}

/// The event's "shipId" is the followed one (a missing or mistyped key matches nothing).
bool isShipEventFor(const EventParams& params, const std::string& shipId) {
    const auto found = params.find("shipId");
    if (found == params.end() || shipId.empty()) return false;
    // The pointer form of any_cast gives null for a value of another type, where the reference
    // form would throw.
    const auto* id = boost::any_cast<std::string>(&found->second);
    return id && *id == shipId;
}

}  // namespace

// ---- GUIShipEquipmentPanel ----

GUIShipEquipmentPanel::GUIShipEquipmentPanel(int width, int editable) : m_editable(editable) {
    setSize(width, 0);
    setLayout(kLayoutHorizontal, S(8.f));
    setAutoHeight(true);
    World* world = World::getInstance();
    const PropertyBag& seaport = world->getSeaportSettings().m_fields;
    // Without the slot table the panel stays without cells, and refresh then has nothing to walk.
    if (!seaport.count(kSeaportShipSlots)) return;
    for (const auto& entry : seaport.get<AmfMap<int>>(kSeaportShipSlots)) {
        const Slot* slot = world->findSlotByShipMask(entry.second);
        // A mask that no slot claims gets no cell, so there may be fewer cells than table entries.
        if (!slot) continue;
        auto cell = std::make_shared<HeroSlotCell>(std::string(), "shipSlot", slot->getPicture(), 1, true,
                                                   scaleToScreen(2.f));
        cell->init();
        // An editable cell holds the ship's item in the place "shipSlot", whose menu and card take
        // it off; a read-only one takes no input.
        if (m_editable)
            cell->setSource(kShipSlotPlace);
        else
            cell->setInteractive(false);
        // The cell's slot id is the ship mask, not the slot's own id. refresh reads it back both
        // to test the kind's mask and to match items.
        cell->setSlotId(entry.second);
        addChild(cell);
    }
}

// Clearing the id comes first, so isShipEventFor rejects whatever still arrives. Since this also
// ends the subscription, showing another ship takes setShipId, refresh and listen again, in that
// order.
void GUIShipEquipmentPanel::reset() {
    m_shipId.clear();
    // Setting a source makes a cell take items: a read-only panel's cells keep none.
    if (m_editable)
        for (const auto& child : getChildren())
            if (auto cell = std::dynamic_pointer_cast<HeroSlotCell>(child)) cell->setSource(cell->getSource());
    stopShipEvents(this);
}

void GUIShipEquipmentPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    for (int id : kShipEvents)
        if (eventId == id && isShipEventFor(params, m_shipId)) {
            refresh();
            break;
        }
    // The base class gets every event, including those that have just caused a refresh.
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIShipEquipmentPanel::listen() {
    startShipEvents(this);
}

void GUIShipEquipmentPanel::refresh() {
    recordPageCall("GUIShipEquipmentPanel", "refresh", m_shipId);
    World* world = World::getInstance();
    const ShipVO* ship = findPageShip(m_shipId);
    // Ship, template and kind are resolved as a chain in which each missing link makes the next
    // one null, so the single test of kind covers all three.
    const ShipTpl* tpl = ship ? world->getShipTpl(ship->getShipTplId()) : nullptr;
    const ShipKind* kind = tpl ? world->getShipKind(tpl->m_fields.getInt(kPageTplKind)) : nullptr;
    if (!kind) return;
    const int slotsMask = kind->m_fields.getInt(kPageKindSlotsMask);
    for (const auto& child : getChildren()) {
        auto cell = std::dynamic_pointer_cast<HeroSlotCell>(child);
        if (!cell) continue;
        const int bit = cell->getSlotId();
        // Each kind allows a set of slots as bits. With a mask of 5 (binary 101) the cells for 1
        // and 4 are shown and the cell for 2 is hidden; a hidden cell is skipped before its item
        // is looked up.
        const bool shown = (bit & slotsMask) != 0;
        cell->setVisible(shown);
        if (!shown) continue;
        // Item ids in ascending order: the first item claiming the slot is shown.
        const ItemData* item = nullptr;
        // Items are matched by equality with the cell's mask, not by a bit test, so an item whose
        // slot value combined several bits would match no single-bit cell.
        for (const auto& entry : ship->getItems())
            if (entry.second.getSlot() == bit) {
                item = &entry.second;
                break;
            }
        if (item) {
            cell->setItemData(*item, 1, 0.f);
        } else {
            // Setting the source again empties the cell; a read-only cell stays without input.
            cell->setSource(cell->getSource());
            if (!m_editable) cell->setInteractive(false);
        }
    }
    // Visibility may have changed above, so the row is laid out once after all cells are settled.
    updateLayout();
}

// ---- GUIUpgradeShipPage ----

GUIUpgradeShipPage::GUIUpgradeShipPage(int width, int height, int editable) {
    setSize(width, height);
    setPadding(0, S(2.f), S(8.f), 0);

    m_placeholder =
        GUILabel::create(localize(std::string("Выберите корабль")), "static/data/font/normal.fnt", 0, 1, false);
    m_placeholder->setColor(Gui::getNamedColor("title"));
    m_placeholder->setPosition(width / 2, height / 2, 3);
    addChild(m_placeholder);

    m_content = GUIFrame::create();
    m_content->setSize(getInnerWidth(), getInnerHeight());
    // The content starts hidden under the placeholder; setShip swaps the two once both the ship
    // and its template are found.
    m_content->setHidden(true);
    m_content->setPosition(getPaddingLeft(), getPaddingBottom(), 0x24);
    // The background is scaled to cover the frame and usually overhangs it on one axis; clipping
    // cuts off the overhang.
    m_content->setClipping(true, true);

    m_background = GUILazySprite::create(std::string(), 0.f);
    m_background->setPosition(m_content->getWidth() / 2, m_content->getHeight() / 2, 3);
    m_background->setHidden(true);
    // The image's size is not known here, so scaling waits for this event in onEvent.
    m_background->addListener(GUISprite::kImageChangedEvent, this);
    m_content->addChild(m_background);

    m_topPanel = std::make_shared<GUIShipTopPanel>(m_content->getInnerWidth());
    m_topPanel->init();
    m_topPanel->setPosition(m_content->getWidth() / 2, m_content->getHeight() - m_content->getPaddingTop(), 0x11);
    m_content->addChild(m_topPanel);

    m_equipment = std::make_shared<GUIShipEquipmentPanel>(m_content->getInnerWidth(), editable);
    m_equipment->init();
    m_equipment->setPosition(m_content->getWidth() / 2, m_content->getPaddingBottom() + S(16.f), 0x21);
    m_content->addChild(m_equipment);

    addChild(m_content);
}

GUIUpgradeShipPage::~GUIUpgradeShipPage() {
    // The background is shared and handed out by getBackground, so it can outlive the page;
    // without this it would keep a pointer to a destroyed listener.
    if (m_background) m_background->removeListener(GUISprite::kImageChangedEvent, this);
}

void GUIUpgradeShipPage::reset() {
    m_placeholder->setHidden(false);
    m_content->setHidden(true);
    m_topPanel->reset();
    m_equipment->reset();
    m_background->load(std::string(), 0.f);
    m_background->setHidden(true);
}

// Resets first, so a missing ship or template leaves the page on its placeholder with no panel
// following anything. The panels are then given their ids before refresh, which reads them, and
// begin listening last. A reset of the panels after setShipId would wipe the id again.
void GUIUpgradeShipPage::setShip(const std::string& shipId) {
    recordPageCall("GUIUpgradeShipPage", "setShip", shipId);
    reset();
    m_shipId = shipId;
    const ShipVO* ship = findPageShip(shipId);
    if (!ship) return;
    const ShipTpl* tpl = World::getInstance()->getShipTpl(ship->getShipTplId());
    if (!tpl) return;
    m_placeholder->setHidden(true);
    m_content->setHidden(false);
    // reset has already hidden the background. It is not hidden again after this call, so an image
    // event raised during the load itself can still show it.
    m_background->load(tpl->m_fields.getString(kPageTplBackPicture), 0.f);
    m_topPanel->reset();
    m_topPanel->setShipId(shipId);
    m_topPanel->refresh();
    startShipEvents(m_topPanel.get());
    m_equipment->reset();
    m_equipment->setShipId(shipId);
    m_equipment->refresh();
    m_equipment->listen();
}

void GUIUpgradeShipPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == GUISprite::kImageChangedEvent && sender == m_background.get() && m_background && m_content) {
        const int w = m_background->getImageWidth();
        const int h = m_background->getImageHeight();
        // An image without a size, as after the load of an empty path, leaves the background
        // hidden and keeps zero out of the divisions below.
        if (w > 0 && h > 0) {
            // The larger ratio makes the picture fill both directions. For a 400x300 content and a
            // 200x100 image the ratios are 2 and 3, so the scale is 3 and the 600x300 result loses
            // 200 units of width to clipping.
            const float scale = std::max(static_cast<float>(m_content->getWidth()) / static_cast<float>(w),
                                         static_cast<float>(m_content->getHeight()) / static_cast<float>(h));
            m_background->setScale(scale);
            m_background->setHidden(false);
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// reset also ends both panels' subscriptions, so a closed page no longer redraws on ship events.
void GUIUpgradeShipPage::onClose() {
    GUIFrame::onClose();
    reset();
}

// ---- GUIStatsShipPage ----

GUIStatsShipPage::GUIStatsShipPage(int width, int height) {
    setSize(width, height);
    setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(0x14);
    m_statsFrame = GUIFrame::create();
    m_statsFrame->setWidth(getInnerWidth());
    m_statsFrame->setPadding(S(4.f), S(4.f), S(4.f), S(4.f));
    m_statsFrame->setAutoHeight(true);
    m_statsFrame->setLayout(kLayoutVertical, 0);
    addChild(m_statsFrame);
    m_titleLabel = GUILabel::create("", "static/data/font/normal_bold.fnt", 0, 0, false);
    m_titleLabel->setColor(Gui::getNamedColor("title"));
    addChild(m_titleLabel);
}

void GUIStatsShipPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    for (int id : kStatsEvents)
        if (eventId == id && isShipEventFor(params, m_shipId)) {
            refresh();
            break;
        }
    GUIFrame::onEvent(eventId, sender, params);
}

// The ship id stays set, but the table and the subscriptions go; a reopened page needs refresh and
// listen once more.
void GUIStatsShipPage::onClose() {
    GUIFrame::onClose();
    m_statsFrame->removeAllChildren(true);
    for (int id : kStatsEvents) Model::getInstance()->removeListener(id, this);
}

void GUIStatsShipPage::listen() {
    for (int id : kStatsEvents) Model::getInstance()->addListener(id, this);
}

void GUIStatsShipPage::refresh() {
    recordPageCall("GUIStatsShipPage", "refresh", m_shipId);
    const ShipVO* ship = findPageShip(m_shipId);
    // Cleared before the early exit, so the widths stay empty when there is no ship or no
    // template.
    m_columnWidths.clear();
    if (!ship) {
        m_titleLabel->setText(localize(std::string("Корабль не выбран")));
        m_statsFrame->removeAllChildren(true);
        m_statsFrame->setHidden(true);
        updateLayout();
        return;
    }
    m_titleLabel->setText(localize(std::string("Характеристики корабля")));
    m_statsFrame->setHidden(false);
    m_statsFrame->removeAllChildren(true);
    if (const ShipTpl* tpl = World::getInstance()->getShipTpl(ship->getShipTplId())) {
        // Both sets are copied into ordered maps keyed by skill name, the form
        // mergeSkillsForCompare takes: the ship's current totals on one side, its template's own
        // skills on the other.
        const AmfMap<double> total = ship->getAttributes();
        const std::map<std::string, double> shown(total.begin(), total.end());
        const auto& tplSkills = tpl->m_fields.get<AmfMap<double>>(kPageTplSkills);
        const std::map<std::string, double> base(tplSkills.begin(), tplSkills.end());
        const int w = m_statsFrame->getInnerWidth();
        // Both widths are truncated, so they never exceed the frame: 301 gives 210 and 90, leaving
        // one unit unused.
        m_columnWidths = {static_cast<int>(w * 0.7), static_cast<int>(static_cast<double>(w) * 0.3)};
        m_statsFrame->addChild(
            StatsViewImmutable::create(mergeSkillsForCompare(shown, base), m_columnWidths, false, false, false), 0.f,
            0);
        // The inner frame is laid out before the page, so that the page stacks it with its new
        // height.
        m_statsFrame->updateLayout();
    }
    updateLayout();
}

// ---- GUIBagShipPage ----

GUIBagShipPage::GUIBagShipPage(int width, int height) {
    setSize(width, height);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(0x11);
    m_pager = GUIArrowScroll::create(false, true);
    m_pager->setTarget(this, 0);
    m_pager->setWidth(getInnerWidth());
    // The pager is kept out of the vertical layout and pinned by position, which is why its height
    // is subtracted by hand when the rows are counted.
    m_pager->setLayoutIgnored(true);
    m_pager->setPosition(getPaddingLeft(), getPaddingBottom(), 0x24);
    addChild(m_pager, 0, 4);

    // This sprite is created only to measure one tile and is not added to the page. If it cannot
    // be created, the sizes are 0 and the grid gets no columns or rows instead of a division by
    // zero.
    auto tile = GUISprite::create(kPageBagTile);
    const int tileWidth = tile ? tile->getWidth() : 0;
    const int tileHeight = tile ? tile->getHeight() : 0;
    m_columns = tileWidth > 0 ? getInnerWidth() / tileWidth : 0;
    // Only whole rows count: a height of 500 without padding, less a pager of 40, leaves 460,
    // which holds 4 rows of 100.
    const int room = getHeight() - getPaddingTop() - getPaddingBottom() - m_pager->getHeight();
    m_rows = tileHeight > 0 && room > 0 ? room / tileHeight : 0;
    m_cells = GUIItemCells::create(kPageBagTile, m_columns, m_rows, "bag");
    addChild(m_cells, 0, 3);
}

void GUIBagShipPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    for (int id : kBagEvents)
        if (eventId == id) {
            refresh();
            break;
        }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIBagShipPage::onClose() {
    GUIFrame::onClose();
    m_cells->resetCells();
    for (int id : kBagEvents) Model::getInstance()->removeListener(id, this);
}

void GUIBagShipPage::listen() {
    for (int id : kBagEvents) Model::getInstance()->addListener(id, this);
}

void GUIBagShipPage::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& point) {
    // The pager reports the chosen page in point.y. The index is remembered so that a later
    // refresh caused by a bag change returns to the same page.
    if (sender != m_pager.get() || code != 320) return;
    m_holdPageIndex = static_cast<int>(point.y);
    m_cells->showPage(m_holdPageIndex);
}

void GUIBagShipPage::refresh() {
    recordPageCall("GUIBagShipPage", "refresh", m_shipId);
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (user && user->getClan() && user->getClan()->getId() != 0) {
        std::map<std::string, ItemData> items;
        for (const auto& entry : user->getBag().getItems()) {
            const ItemTpl* tpl = world->getItemTpl(entry.second.getItemTplId());
            const Slot* slot = tpl ? world->getSlot(ItemTplField::intOf(tpl->m_fields, ItemTplField::kSlotId)) : nullptr;
            // Keeps items whose template names a slot with a ship mask; an unknown template or
            // slot drops the item. The map orders the hold by item key.
            if (slot && slot->getShipMask() != 0) items.emplace(entry.first, entry.second);
        }
        m_cells->setItems(items);
    }
    // Must follow setItems, which can change the number of pages. With page index 3 kept and 2
    // pages left, the view goes back to page 0; an empty grid also ends at 0.
    if (m_holdPageIndex >= m_cells->getPageCount()) m_holdPageIndex = 0;
    m_cells->showPage(m_holdPageIndex);
    // The count is set before the page, so the pager gets an index that fits its new range.
    m_pager->setPageCount(m_cells->getPageCount());
    m_pager->setPage(m_holdPageIndex);
}
