/*
 * Turns the player's bag, or a given map of items, into pages of a cell grid. A fill runs each
 * item through its filters, copies the accepted ones into m_items, sorts them and works out the
 * page count; showPage then hands one page of entries to the cells and finishes with
 * updateUsability. An entry is a pair of item and place, so one bag item also up for auction can
 * take two cells. The grid must be built before a fill, because the page count comes from its
 * columns and rows. Settings are kept in members as well as handed to the cells, so a later build
 * can apply them to new cells.
 */
#include "modules/item_cells/GUIItemCells.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/item_cells/GUIItemCell.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Keys into a template's field bag. The spell group field holds an AmfLongMap<int>, not a plain
// number, so it goes through fieldCast instead of getInt.
constexpr PropertyBag::Field kGridFightUsable = 11;
constexpr PropertyBag::Field kGridNoWeight = 20;
constexpr PropertyBag::Field kGridSpellGroup = 31;
constexpr PropertyBag::Field kGridUsable = 42;
constexpr PropertyBag::Field kGridWeight = 45;
constexpr PropertyBag::Field kGridKindSubtypeId = 2;  // of "itemKinds"

/// The sub-type of the template's kind; null without a kind or a sub-type.
const ItemSubType* grid_subtypeOf(const ItemTpl& tpl) {
    World* world = World::getInstance();
    const ItemKind* kind = world->getItemKind(tpl.m_fields.getInt(ItemTplBase::kKindId));
    return kind ? world->getItemSubType(kind->m_fields.getInt(kGridKindSubtypeId)) : nullptr;
}

/// The "order" of the template's item type; false when it has none.
bool grid_typeOrderOf(const ItemTpl* tpl, int& order) {
    // On every false return the output stays untouched, so callers must initialise it themselves.
    if (!tpl) return false;
    const ItemSubType* subtype = grid_subtypeOf(*tpl);
    const ItemType* type = subtype ? World::getInstance()->getItemType(subtype->getTypeId()) : nullptr;
    if (!type) return false;
    order = type->getOrder();
    return true;
}

const ItemTpl* grid_tplOf(const ItemData& item) {
    return World::getInstance()->getItemTpl(item.getItemTplId());
}

}  // namespace

// Each step decides only when the two sides differ and otherwise falls through to the next, which
// gives the strict ordering std::stable_sort requires. Two items equal in everything compare false
// both ways and keep the order in which the fill met them.
bool itemSortsBefore(const ItemData& a, const ItemData& b) {
    const ItemTpl* ta = grid_tplOf(a);
    const ItemTpl* tb = grid_tplOf(b);
    int oa = 0, ob = 0;
    const bool typedA = grid_typeOrderOf(ta, oa);
    const bool typedB = grid_typeOrderOf(tb, ob);
    // Checked before the orders are compared, because an untyped item still has its initial order
    // 0 and would otherwise mix with typed ones.
    if (typedA != typedB) return typedA;
    if (typedA && oa != ob) return oa < ob;
    // Stands in for the fields of a missing template. It is static so that the references bound to
    // it below stay valid and no bag is built on each comparison.
    static const PropertyBag empty;
    const PropertyBag& fa = ta ? ta->m_fields : empty;
    const PropertyBag& fb = tb ? tb->m_fields : empty;
    const int trendA = fa.getInt(ItemTplBase::kTrend), trendB = fb.getInt(ItemTplBase::kTrend);
    if (trendA != trendB) return trendA < trendB;
    const int qualityA = fa.getInt(ItemTplBase::kQuality), qualityB = fb.getInt(ItemTplBase::kQuality);
    // The comparison is turned round here: quality 4 comes before quality 2, while trend 1 comes
    // before trend 2.
    if (qualityA != qualityB) return qualityA > qualityB;
    return fa.getString(ItemTplBase::kTitle) < fb.getString(ItemTplBase::kTitle);
}

int quickSlotHotkeyChar(const std::string& place, int k) {
    if (place != "belt" && place != "belt2" && place != "moroksBelt" && place != "linked" &&
        place != "linked2")
        return 0;
    if (k < 0 || k > 9) return 0;
    // Cell 0 gives '1', cell 8 gives '9' and cell 9 gives '0', as the digits lie on a keyboard
    // row.
    return k == 9 ? '0' : '1' + k;
}

GUIItemCells::GUIItemCells(const std::string& cellBackground, const std::string& place)
    : m_place(place), m_cellBackground(cellBackground), m_actionMask(GUICell::kDefaultActionMask) {}

GUIItemCells::~GUIItemCells() {
    linkOwnTarget(m_cellsTarget, nullptr);
}

std::shared_ptr<GUIItemCells> GUIItemCells::create(const std::string& cellBackground, int columns, int rows,
                                                   const std::string& place) {
    auto grid = std::make_shared<GUIItemCells>(cellBackground, place);
    grid->build(columns, rows);
    grid->init();
    return grid;
}

// Yields null both for an index out of range and for a child that is not an item cell, so the
// loops over the children test the result before using it.
std::shared_ptr<GUIItemCell> GUIItemCells::getCellAt(int index) const {
    if (index < 0 || index >= getChildCount()) return nullptr;
    return std::dynamic_pointer_cast<GUIItemCell>(getChildAt(index));
}

// Drops all present cells and makes new ones row by row, so the child index is row * columns +
// column: with 3 columns, row 1 and column 2 is cell 5. The item list is left alone, and the new
// cells show nothing from it until showPage runs.
void GUIItemCells::build(int columns, int rows) {
    removeAllChildren(true);
    m_columns = std::max(columns, 0);
    m_rows = std::max(rows, 0);
    // The background is loaded once just to measure a cell at its scaled size. This happens even
    // for a grid of 0 x 0, which gives reserve its cell size; without a sprite both sizes are 0.
    auto probe = GUISprite::create(m_cellBackground);
    m_cellWidth = probe ? static_cast<int>(probe->getImageWidth() * probe->getScaleX()) : 0;
    m_cellHeight = probe ? static_cast<int>(probe->getImageHeight() * probe->getScaleY()) : 0;
    // Has to come before the cells are placed, since their vertical position is counted down from
    // getHeight().
    setSize(getPaddingLeft() + getPaddingRight() + m_columns * m_cellWidth,
            getPaddingBottom() + getPaddingTop() + m_rows * m_cellHeight);
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_columns; ++j) {
            auto cell = GUIItemCell::create(m_cellBackground, m_place, Gui::getItemInfoOverlayPath());
            cell->setPosition(getPaddingLeft() + j * m_cellWidth,
                              getHeight() - getPaddingTop() - i * m_cellHeight, kAlignLeft | kAlignTop);
            cell->setHideWhenEmpty(m_hideEmpty);
            addChild(cell, 0.f, 0);
        }
    // New cells know nothing of earlier setter calls, so the stored settings are applied again
    // here. A setting added to the grid needs the same treatment or it is lost at the next build.
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k)) {
            cell->setActionMask(m_actionMask);
            cell->setDefaultButtonStyle(m_defaultButtonTitle, m_defaultButtonColor);
            if (m_cellsTarget) cell->setTarget(m_cellsTarget, cell->getEventId());
        }
    if (m_hotkeysVisible) setHotkeysVisible(true);
}

// Relies on the cell size measured by an earlier build. m_columns and m_rows stay as they are, so
// the page count does not follow the reserved size.
void GUIItemCells::reserve(int columns, int rows) {
    setSize(getPaddingLeft() + getPaddingRight() + std::max(columns, 0) * m_cellWidth,
            getPaddingBottom() + getPaddingTop() + std::max(rows, 0) * m_cellHeight);
}

// ---- fills --------------------------------------------------------------------------------------

void GUIItemCells::clearFilters() {
    m_kindFilter = 0;
    m_filterFlags = 0;
    m_kindIds.clear();
    m_items.clear();
    m_entryCount = 0;
}

// Takes the item by value because it may alter it: the bag's own record must not lose its auction
// count. With 3 in the bag and 2 in the auction, auctionOn adds one item and two entries; without
// it the copy's auction count becomes 0 and one entry is added.
void GUIItemCells::listItem(ItemData item, bool auctionOn) {
    const bool bagPlace = m_place == "bag";
    // showPage looks at the auction count again without knowing auctionOn, so clearing it here is
    // what keeps the unwanted entry off the page.
    if (!auctionOn && item.getPlace("auction") != 0) item.setPlaceCount("auction", 0);
    const int here = item.getPlace(m_place);
    const int auction = bagPlace && auctionOn ? item.getPlace("auction") : 0;
    if (here == 0 && auction == 0) return;
    m_entryCount += (here != 0 ? 1 : 0) + (auction != 0 ? 1 : 0);
    m_items.push_back(std::move(item));
}

void GUIItemCells::sortAndCount() {
    std::stable_sort(m_items.begin(), m_items.end(), itemSortsBefore);
    const int perPage = m_columns * m_rows;
    // Rounds up: 41 entries on a 4 x 5 grid give (41 + 19) / 20 = 3 pages. Entries are counted,
    // not items, and a grid without cells has 0 pages.
    m_pageCount = perPage > 0 ? (m_entryCount + perPage - 1) / perPage : 0;
}

// The meaning of flags depends on kindFilter: a template id for kFittingUpgrades, unused for
// kDamaged, and a set of bits for the type filters. The arguments are stored so that setPlace can
// repeat the fill.
void GUIItemCells::filterBag(int kindFilter, int flags, const std::set<int>& kindIds) {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    m_kindFilter = kindFilter;
    m_filterFlags = flags;
    m_kindIds = kindIds;
    m_items.clear();
    m_entryCount = 0;
    const int clanId = user->getClanId();
    const ItemTpl* target = kindFilter == kFittingUpgrades ? world->getItemTpl(flags) : nullptr;
    for (const auto& entry : user->getBag().getItems()) {
        const ItemData& item = entry.second;
        const ItemTpl* tpl = grid_tplOf(item);
        if (!tpl) continue;
        const PropertyBag& f = tpl->m_fields;
        // An empty set puts no limit on the kinds. The set applies to every kind filter, the
        // special ones included.
        if (!m_kindIds.empty() && !m_kindIds.count(f.getInt(ItemTplBase::kKindId))) continue;
        const ItemSubType* subtype = grid_subtypeOf(*tpl);
        if (!subtype) continue;
        bool auctionOn = false;
        if (kindFilter == kFittingUpgrades) {
            // An unknown target template leaves the list empty rather than unfiltered.
            if (!target) continue;
            const std::string& slot = f.getString(ItemTplBase::kEnchantSlot);
            if (slot.empty()) continue;
            if (f.getInt(ItemTplBase::kLevel) > target->m_fields.getInt(ItemTplBase::kLevel)) continue;
            const int trend = target->m_fields.getInt(ItemTplBase::kTrend);
            // The target's trend is tested as bits against the upgrade's mask: trend 2 passes mask
            // 6, trend 4 fails mask 3. A target with trend 0 accepts any mask.
            if (trend != 0 && (f.getInt(ItemTplBase::kEnchantTrendMask) & trend) == 0) continue;
            const EnchantSlotGroup* group =
                world->getEnchantSlotGroup(target->m_fields.getInt(ItemTplBase::kEnchantSlotGroupId));
            if (!group || !group->hasSlot(slot)) continue;
        } else if (kindFilter == kDamaged) {
            const int max = item.getMaxDurability();
            // A maximum of 0 means there is no durability to lose, so such an item never counts as
            // damaged.
            if (max == 0 || item.getDurability() >= max) continue;
        } else {
            if (kindFilter != kAllTypes && subtype->getTypeId() != kindFilter) continue;
            // Each bit leaves out one sort of item and the bits add up: flags 5 drops items with
            // the kGridNoWeight field set as well as clan items, but keeps untradable ones.
            if ((flags & 1) && f.getBool(kGridNoWeight)) continue;
            if ((flags & 2) && !item.getTradable()) continue;
            if ((flags & 4) && item.getClanItem() != 0) continue;
            if (m_clanFilter == kNoClan && item.getClanItem() != 0) continue;
            // A positive filter affects clan items only; the others pass. With filter 7, an item
            // of clan 7 stays while the player is in clan 7, and goes if the player is in clan 9
            // or the item belongs to another clan. The initial value 0 skips both clan tests.
            if (m_clanFilter > 0 && item.getClanItem() != 0 &&
                (item.getClanItem() != m_clanFilter || clanId != m_clanFilter))
                continue;
            // Auction entries appear only in a type fill with no flag set; any flag limits the
            // list to what lies in the place itself.
            auctionOn = flags == 0;
        }
        listItem(item, auctionOn);
    }
    sortAndCount();
}

// The two lists treat emptiness differently: empty qualities mean no limit, while empty typeIds
// reject every item that has a sub-type.
void GUIItemCells::filterBagByLevel(const std::list<int>& typeIds, const std::list<int>& qualities,
                                    int minLevel, int maxLevel) {
    clearFilters();
    for (const auto& entry : World::getInstance()->getUserVO()->getBag().getItems()) {
        const ItemTpl* tpl = grid_tplOf(entry.second);
        if (!tpl) continue;
        const PropertyBag& f = tpl->m_fields;
        const int level = f.getInt(ItemTplBase::kLevel);
        if (level < minLevel) continue;
        // A maxLevel of 0 or less means no upper bound. With levels 0 to 10, an item of level 10
        // passes and one of level 11 does not; minLevel 1 already shuts out items of level 0.
        if (maxLevel > 0 && level > 0 && level > maxLevel) continue;
        const ItemSubType* subtype = grid_subtypeOf(*tpl);
        // An item without a sub-type passes the type filter, but is then listed without its
        // auction entry.
        if (subtype && std::find(typeIds.begin(), typeIds.end(), subtype->getTypeId()) == typeIds.end())
            continue;
        if (!qualities.empty() &&
            std::find(qualities.begin(), qualities.end(), f.getInt(ItemTplBase::kQuality)) == qualities.end())
            continue;
        listItem(entry.second, subtype != nullptr);
    }
    sortAndCount();
}

// Selects by template id alone, and listItem still drops whatever has no count in the grid's
// place. Auction entries are off.
void GUIItemCells::filterBagByTemplates(const std::set<int>& templateIds) {
    clearFilters();
    for (const auto& entry : World::getInstance()->getUserVO()->getBag().getItems()) {
        if (!templateIds.count(entry.second.getItemTplId()) || !grid_tplOf(entry.second)) continue;
        listItem(entry.second, false);
    }
    sortAndCount();
}

void GUIItemCells::setItems(const std::map<std::string, ItemData>& items) {
    clearFilters();
    for (const auto& entry : items) {
        if (!grid_tplOf(entry.second)) continue;
        if (entry.second.getPlace(m_place) == 0) continue;
        ItemData item = entry.second;
        ++m_entryCount;
        m_items.push_back(std::move(item));
    }
    sortAndCount();
}

// Repeats the last filterBag for the new place. The cells change only when showPage is called
// afterwards.
void GUIItemCells::setPlace(const std::string& place) {
    m_place = place;
    const std::set<int> kindIds = m_kindIds;
    filterBag(m_kindFilter, m_filterFlags, kindIds);
}

// ---- pages and placement ------------------------------------------------------------------------

void GUIItemCells::showPage(int page) {
    // The lower clamp comes first, so an empty list (0 pages) ends with page -1. There is then no
    // entry to place, and the loop after the fill handles every cell.
    if (page < 0) page = 0;
    if (page > m_pageCount - 1) page = m_pageCount - 1;
    m_currentPage = page;
    const int first = page * m_columns * m_rows;
    const std::string second = m_place == "bag" ? "auction" : std::string();
    const int cells = getChildCount();
    // Counts entries over all pages, while cell counts only those placed on this one. With 20
    // cells, page 1 starts at entry 20; if an item's bag entry is number 19, its auction entry
    // opens page 1 in cell 0.
    int entry = 0;
    int cell = 0;
    for (const ItemData& item : m_items) {
        if (cell >= cells) break;
        const int here = item.getPlace(m_place);
        if (here > 0) {
            if (entry >= first) putItemAt(cell++, item, here, std::string(), 0.f);
            ++entry;
        }
        // The cell limit is tested again because the item's first entry may just have taken the
        // last cell.
        if (!second.empty() && cell < cells) {
            const int there = item.getPlace(second);
            if (there > 0) {
                if (entry >= first) putItemAt(cell++, item, there, second, 0.f);
                ++entry;
            }
        }
    }
    // Cells past the last entry would otherwise keep the source and overlay of the page shown
    // before.
    for (; cell < cells; ++cell)
        if (auto c = getCellAt(cell)) {
            c->setSource(m_place);
            c->hideOverlay();
        }
    // Comes last because it reads the template and count that the placement above has just given
    // to the cells.
    updateUsability();
}

// An empty place stands for the grid's own. A named place, as showPage passes for auction entries,
// becomes the cell's source and gets a grey overlay to set it apart.
bool GUIItemCells::putItemAt(int index, const ItemData& item, int count, const std::string& place,
                             float loadDelay) {
    auto cell = getCellAt(index);
    if (!cell) return false;
    if (!place.empty()) {
        cell->setSource(place);
        cell->showOverlay(cocos2d::ccColor3B{166, 166, 166});
    } else {
        cell->setSource(m_place);
        cell->hideOverlay();
    }
    return cell->setItemData(item, count, loadDelay);
}

bool GUIItemCells::putItemInFirstEmpty(const ItemData& item, int count, const std::string& place,
                                       float loadDelay) {
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k))
            if (cell->isEmpty()) return putItemAt(k, item, count, place, loadDelay);
    return false;
}

// Places a bare template without an item record, and leaves the cell's source and overlay as they
// are. False means no cell was empty.
bool GUIItemCells::putTemplateInFirstEmpty(int itemTplId, int count) {
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k))
            if (cell->isEmpty()) {
                cell->setItemId(itemTplId, 0.f);
                cell->setCount(count);
                return true;
            }
    return false;
}

bool GUIItemCells::putTemplateAt(int index, int itemTplId, int count) {
    auto cell = getCellAt(index);
    if (!cell) return false;
    cell->setItemId(itemTplId, 0.f);
    cell->setCount(count);
    return true;
}

void GUIItemCells::resetCells() {
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k)) {
            cell->setSource(m_place);
            cell->hideOverlay();
            cell->hideSelectedFrame();
        }
}

// Afterwards getCellAt finds nothing, so the loops over cells do no work and placements return
// false. Columns and rows remain, so a fill still computes its page count.
void GUIItemCells::releaseCells() {
    removeAllChildren(true);
}

// ---- selection ----------------------------------------------------------------------------------

void GUIItemCells::clearSelection() {
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k)) cell->hideSelectedFrame();
}

void GUIItemCells::selectCellAt(int index) {
    clearSelection();
    if (auto cell = getCellAt(index)) cell->showSelectedFrame();
}

void GUIItemCells::selectCellByItemId(int itemTplId) {
    clearSelection();
    // Id 0 selects nothing, so passing it just clears the selection.
    if (itemTplId == 0) return;
    if (auto cell = findCellByItemId(itemTplId)) cell->showSelectedFrame();
}

void GUIItemCells::selectCellsByItemIds(const std::vector<int>& ids) {
    clearSelection();
    // Marks the first cell of each id only: an item shown for both bag and auction gets one frame.
    // Ids not on the current page are passed over.
    for (int id : ids)
        if (auto cell = findCellByItemId(id)) cell->showSelectedFrame();
}

std::shared_ptr<GUIItemCell> GUIItemCells::findCellByItemId(int itemTplId) const {
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k))
            if (cell->getItemId() == itemTplId) return cell;
    return nullptr;
}

// ---- settings -----------------------------------------------------------------------------------

void GUIItemCells::setActionMask(int mask) {
    m_actionMask = mask;
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k)) cell->setActionMask(mask);
}

void GUIItemCells::setDefaultButtonStyle(const std::string& title, const std::string& color) {
    m_defaultButtonTitle = title;
    m_defaultButtonColor = color;
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k)) cell->setDefaultButtonStyle(title, color);
}

void GUIItemCells::setHideEmpty(bool hide) {
    m_hideEmpty = hide;
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k)) {
            cell->setHideWhenEmpty(hide);
            // Turning the setting off must bring back the empty cells that are already hidden.
            if (!hide && cell->isEmpty()) cell->setHidden(false);
        }
}

void GUIItemCells::setCellsTarget(GUIWidget* target) {
    linkOwnTarget(m_cellsTarget, target);
    // Cells share the target but each keeps its own event id. A null target is passed on too,
    // which clears the link in cells already made.
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k)) cell->setTarget(target, cell->getEventId());
}

// The characters are worked out from m_place at the time of the call. Hiding keeps a cell's
// character, and activateByHotkey ignores it while it is not visible.
void GUIItemCells::setHotkeysVisible(bool on) {
    m_hotkeysVisible = on;
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k)) {
            cell->setHotkeyVisible(on);
            cell->setHotkeyChar(on ? quickSlotHotkeyChar(m_place, k) : cell->getHotkeyChar());
        }
}

// ---- queries and refreshes ----------------------------------------------------------------------

int GUIItemCells::countFilledCells() const {
    int filled = 0;
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k)) filled += cell->isEmpty() ? 0 : 1;
    return filled;
}

// Covers the cells now on show, not the whole item list. A template weight of 3 with a count of 40
// adds 120; a total beyond int is held at the limit instead of wrapping.
int GUIItemCells::totalWeight() const {
    // Each stack's weight held within int, their sum in 64 bits.
    std::int64_t weight = 0;
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k))
            if (const ItemTpl* tpl = cell->getItemTemplate())
                weight += Utils::clampedInteger<int>(static_cast<std::int64_t>(tpl->m_fields.getInt(kGridWeight)) *
                                                     cell->getCount());
    return Utils::clampedInteger<int>(weight);
}

void GUIItemCells::refreshCells() {
    UserVO* user = World::getInstance()->getUserVO();
    for (int k = 0; k < getChildCount(); ++k) {
        auto cell = getCellAt(k);
        if (!cell || !cell->getItemTemplate()) continue;
        // The actions are marked dirty before showActions so that it does not rely on what was
        // prepared earlier.
        cell->setActionsDirty();
        cell->showActions();
        cell->showCheck(user->isAutoUse(cell->getItemId()));
    }
}

// Does not stop at the first match. The shared pointer keeps the cell alive through activate, even
// if that call changes the grid's children.
void GUIItemCells::activateByHotkey(int ch) {
    for (int k = 0; k < getChildCount(); ++k)
        if (auto cell = getCellAt(k))
            if (cell->isHotkeyVisible() && cell->getHotkeyChar() == ch && !cell->isEmpty()) cell->activate();
}

void GUIItemCells::showPointerAt(int index) {
    if (auto cell = getCellAt(index)) cell->showPointer();
}

void GUIItemCells::hidePointerAt(int index) {
    if (auto cell = getCellAt(index)) cell->hidePointer();
}

void GUIItemCells::updateUsability() {
    if (m_place == "slots") return;
    FightModel* fight = FightModel::getInstance();
    // Outside a fight only the count matters, and numbers left from the last fight are cleared.
    if (!fight->isInProgress()) {
        for (int k = 0; k < getChildCount(); ++k)
            if (auto cell = getCellAt(k)) {
                cell->clearCenterNumber();
                cell->setActive(cell->getCount() > 0);
            }
        return;
    }
    // The linked panels hold items used from the bag, so they follow the bag's rules both in the
    // test below and in the target search.
    const std::string place = m_place == "linked" || m_place == "linked2" ? std::string("bag") : m_place;
    auto me = fight->getMyUser();
    const int round = me ? me->getRound() : 0;
    const std::map<int, int>& cooldowns = fight->getSpellCd();
    for (int k = 0; k < getChildCount(); ++k) {
        auto cell = getCellAt(k);
        if (!cell) continue;
        const ItemTpl* tpl = cell->getItemTemplate();
        if (!tpl) continue;
        const PropertyBag& f = tpl->m_fields;
        // The cooldown note belongs to this cell only.
        bool cooldown = false;
        int blockedUntil = 0;
        bool usable = false;
        // A bag item not usable in a fight, or an empty stack, skips the cooldown search: it ends
        // inactive and without a number.
        if (!((place == "bag" && !f.getBool(kGridFightUsable)) || cell->getCount() < 1)) {
            auto it = f.find(kGridSpellGroup);
            const auto* groups = it == f.end() ? nullptr : core::fieldCast<AmfLongMap<int>>(&it->second);
            if (groups)
                for (const auto& group : *groups) {
                    // The map's keys are the spell groups (its values their lock rounds): a group
                    // is blocked until the later of the server's table and the casts of this fight.
                    auto cd = cooldowns.find(static_cast<int>(group.first));
                    const int until = std::max(cd == cooldowns.end() ? 0 : cd->second,
                                               fight->getSpellGroupCooldown(static_cast<int>(group.first)));
                    // An item may belong to several groups, and the latest end counts. In round 5,
                    // groups blocked until 7 and 9 give 9, so the cell shows 9 - 5 = 4; a group
                    // blocked until 5 is already free.
                    if (until > round) {
                        cooldown = true;
                        blockedUntil = std::max(blockedUntil, until);
                    }
                }
            if (!cooldown)
                usable = f.getBool(kGridUsable) ||
                         fight->selectSpellTarget(cell->getItemData().getId(), tpl, place, true);
        }
        // The item being cast is switched off in every cell that shows its template. This sets no
        // cooldown, so a number appears only if a spell group is blocked as well.
        if (fight->getCastItemTplId() != 0 && fight->getCastItemTplId() == cell->getItemId()) usable = false;
        cell->setActive(usable);
        if (usable || !cooldown || std::int64_t{blockedUntil} - round <= 0)
            cell->clearCenterNumber();
        else
            cell->setCenterNumber(Utils::clampedInteger<int>(std::int64_t{blockedUntil} - round));
    }
}
