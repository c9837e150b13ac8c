/*
 * Collects the spells the player's fighter can list, sorts them and lays them out as cells in one
 * column or in rows. fillSpells() drives this: it empties the bar, takes the entries from
 * collectSpells(), works out the cells per row from the first cell and places each through
 * addCell(). Counting and lookup rely on the same cells-per-row value, so it changes only while
 * the list is empty. Once filled, the bar listens to the fight model and passes its events to the
 * cells as refreshes.
 */
#include "modules/fight_screen/GUIFightSpellsBar.h"

#include <algorithm>
#include <map>

#include "core/events/BusEventIds.h"
#include "core/props/FieldValue.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GuiUnits.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIFightSpellCell.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kBarTplSpellFinishTurn = 67;
constexpr PropertyBag::Field kBarTplSpells = 68;
// Fields of a "spells" record.
constexpr PropertyBag::Field kSpellId = 0;
constexpr PropertyBag::Field kSpellTitle = 1;
constexpr PropertyBag::Field kSpellDmgType = 2;
constexpr PropertyBag::Field kSpellItemTplId = 4;
constexpr PropertyBag::Field kSpellOrder = 6;
constexpr PropertyBag::Field kSpellRank = 7;
constexpr PropertyBag::Field kSpellOrderInFight = 8;
constexpr PropertyBag::Field kSpellDragonForm = 10;

bool passes(const ItemTpl& tpl, int filter) {
    // Filter 0 accepts the template without reading the field; otherwise only the sign counts, so
    // -1 and -5 select alike.
    if (filter == 0) return true;
    const bool finishes = tpl.m_fields.getBool(kBarTplSpellFinishTurn);
    return filter < 0 ? finishes : !finishes;
}

}  // namespace

GUIFightSpellsBar::GUIFightSpellsBar() : GUIListPanel(false, true) {
    const int bottom = Gui::Units::S(20.f);
    GUIListPanel::setPadding(0, bottom, 0, 0);
    GUIFrame::setPadding(0, bottom, 0, 0);
}

GUIFightSpellsBar::~GUIFightSpellsBar() {
    // The model keeps a plain pointer to the bar, which must be taken back before the bar goes.
    listen(false);
}

std::shared_ptr<GUIFightSpellsBar> GUIFightSpellsBar::create() {
    auto bar = std::make_shared<GUIFightSpellsBar>();
    bar->init();
    return bar;
}

void GUIFightSpellsBar::listen(bool on) {
    // The flag keeps adding and removing in pairs, so repeated calls with the same value neither
    // register the bar twice nor remove it twice.
    if (on == m_listening) return;
    FightModel* fight = FightModel::getInstance();
    for (int id : {BusEvent::kFightOwnModeSet, BusEvent::kFightItemStatus}) {
        if (on)
            fight->addListener(id, this);
        else
            fight->removeListener(id, this);
    }
    m_listening = on;
}

void GUIFightSpellsBar::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (sender == FightModel::getInstance() &&
        (eventId == BusEvent::kFightOwnModeSet || eventId == BusEvent::kFightItemStatus))
        refreshCells();
    GUIListPanel::onEvent(eventId, sender, params);
}

// Gathers from two sources, worn items and the book, and sorts the joined list. No duplicates are
// removed: a spell found on two items and in the book gives three entries. Without a fighter the
// list is empty.
std::vector<SpellEntry> GUIFightSpellsBar::collectSpells(int filter) {
    std::vector<SpellEntry> entries;
    FightModel* fight = FightModel::getInstance();
    World* world = World::getInstance();
    const std::shared_ptr<FightUserVO> me = fight->getMyUser();
    if (!me) return entries;
    const int bookType = world->getFightConst("spellSrcType", "book");
    const bool inDragonform = me->isInDragonform();
    const UserVO* user = world->getUserVO();

    // Spells of the worn items, by item id in byte order (the bag's map order).
    if (!inDragonform && user) {
        for (const auto& [itemId, item] : user->getBag().getItems()) {
            (void)itemId;
            // Place 0 in "slots" means the item is not worn.
            if (item.getPlace("slots") == 0) continue;
            const ItemTpl* itemTpl = world->getItemTpl(item.getItemTplId());
            if (!itemTpl) continue;
            auto field = itemTpl->m_fields.find(kBarTplSpells);
            const auto* spells =
                field == itemTpl->m_fields.end() ? nullptr : core::fieldCast<AmfLongMap<int>>(&field->second);
            if (!spells) continue;
            for (const auto& spell : *spells) {
                // The value of each pair is the spell's template id; the key is not used.
                const int t = spell.second;
                const ItemTpl* tpl = world->getItemTpl(t);
                if (!tpl || !passes(*tpl, filter)) continue;
                // Rank, damage type and both orders keep their default 0, so these entries sort
                // ahead of book spells with a positive order in fight.
                SpellEntry entry;
                entry.tplId = t;
                entry.title = tpl->m_fields.getString(ItemTplBase::kTitle);
                entries.push_back(entry);
            }
        }
    }

    // The book's spells, each matched to its first "spells" record.
    const FightUserVO::Spells& sources = me->getSpells();
    auto book = sources.find(bookType);
    if (book != sources.end()) {
        const auto& records = world->getSpells();
        for (const auto& [key, source] : book->second) {
            (void)key;
            const int id = source.getItemTplId();
            const Spell* record = nullptr;
            // The record is needed for rank, order and title, so a book spell that matches none is
            // left out. The search walks the records once for each book spell.
            for (const auto& candidate : records)
                if (candidate.second.m_fields.getInt(kSpellItemTplId) == id) {
                    record = &candidate.second;
                    break;
                }
            if (!record) continue;
            const PropertyBag& f = record->m_fields;
            if (user && user->isSpellDisabled(f.getInt(kSpellId))) continue;
            // The two must agree: in dragon form only dragon spells are listed, otherwise only the
            // others.
            if (f.getBool(kSpellDragonForm) != inDragonform) continue;
            const ItemTpl* tpl = world->getItemTpl(id);
            if (!tpl || !passes(*tpl, filter)) continue;
            SpellEntry entry;
            entry.tplId = id;
            entry.rank = f.getInt(kSpellRank);
            entry.dmgType = f.getInt(kSpellDmgType);
            entry.order = f.getInt(kSpellOrder);
            entry.orderInFight = f.getInt(kSpellOrderInFight);
            entry.title = f.getString(kSpellTitle);
            entries.push_back(entry);
        }
    }

    const int opp = world->getFightConst("spellTargetType", "opp");
    auto targetsOpp = [world, opp](int tplId) {
        const ItemTpl* tpl = world->getItemTpl(tplId);
        return tpl && tpl->m_fields.getInt(ItemTplBase::kSpellTargetType) == opp;
    };
    // Later keys only break ties. Of two spells with equal order in fight, one aimed at the
    // opponent with order 5 comes before another kind with order 1. Full ties keep the order of
    // collection, worn items first.
    std::stable_sort(entries.begin(), entries.end(), [&targetsOpp](const SpellEntry& a, const SpellEntry& b) {
        if (a.orderInFight != b.orderInFight) return a.orderInFight < b.orderInFight;
        const bool aOpp = targetsOpp(a.tplId);
        const bool bOpp = targetsOpp(b.tplId);
        if (aOpp != bOpp) return aOpp;
        if (a.order != b.order) return a.order < b.order;
        if (a.dmgType != b.dmgType) return a.dmgType < b.dmgType;
        return a.tplId < b.tplId;
    });
    return entries;
}

void GUIFightSpellsBar::fillSpells(int filter, int width) {
    // Cells go and listening stops before the fields change, so no model event reaches a
    // half-built bar. Listening resumes as the last step.
    clear();
    listen(false);
    m_filter = filter;
    m_rowWidth = width;
    m_cellsPerRow = 0;
    for (const SpellEntry& entry : collectSpells(filter)) {
        auto cell = GUIFightSpellCell::create();
        cell->setSpell(entry.tplId, entry.title, entry.rank);
        if (m_cellsPerRow == 0) {
            const int cellWidth = cell->getWidth();
            // Whole cells only, and at least one: a room of 250 with cells 80 wide gives 3, a room
            // of 60 gives 1. It must be set before the first addCell(), which ignores cells while
            // the value is 0.
            m_cellsPerRow = std::max(1, cellWidth > 0 ? m_rowWidth / cellWidth : 1);
        }
        addCell(cell);
    }
    fitToContent(true, false);
    // No events were followed during the fill, so the new cells get their state here.
    refreshCells();
    setContentAlign(m_cellsPerRow < 2 ? 3u : 33u);
    listen(true);
}

void GUIFightSpellsBar::clearSpells() {
    clear();
    listen(false);
}

void GUIFightSpellsBar::setAvailableWidth(int width) {
    m_rowWidth = width;
    // An empty bar only notes the width, and the next fillSpells() replaces it with its own
    // argument.
    if (getItemCount() > 0) fillSpells(m_filter, width);
}

void GUIFightSpellsBar::addCell(const std::shared_ptr<GUIFightSpellCell>& cell) {
    // Before a fill has set the row length there is no way to place a cell, so it is dropped.
    if (m_cellsPerRow <= 0 || !cell) return;
    if (m_cellsPerRow == 1) {
        addItem(cell);
        return;
    }
    // Item 0 is the newest row. When there is no row yet or this one is full, a new row is
    // started, so older rows are always full.
    auto row = std::dynamic_pointer_cast<GUIFrame>(getItemAt(0));
    if (!row || row->getChildCount() >= m_cellsPerRow) {
        row = GUIFrame::createAutoSized();
        row->setLayout(2, 0);
        addItem(row);
    }
    // After the row's earlier cells.
    row->addChild(cell, 0.f, 0);
}

int GUIFightSpellsBar::getCellCount() const {
    if (m_cellsPerRow <= 0) return 0;
    if (m_cellsPerRow == 1) return getItemCount();
    const int rows = getItemCount();
    if (rows == 0) return 0;
    auto newest = std::dynamic_pointer_cast<GUIFrame>(getItemAt(0));
    // Only the newest row can be part full. Seven cells at 3 per row make three rows: 1 in the
    // newest plus 2 times 3.
    return (newest ? newest->getChildCount() : 0) + (rows - 1) * m_cellsPerRow;
}

std::shared_ptr<GUIFightSpellCell> GUIFightSpellsBar::getCellAt(int index) const {
    if (m_cellsPerRow <= 0 || index < 0) return nullptr;
    if (m_cellsPerRow == 1) return std::dynamic_pointer_cast<GUIFightSpellCell>(getItemAt(index));
    const int rows = getItemCount();
    if (rows <= 0) return nullptr;
    // Rows are stored newest first, so the row number is turned round. With 7 cells at 3 per row,
    // index 0 reads item 2, child 0, and index 6 reads item 0, child 0.
    auto row = std::dynamic_pointer_cast<GUIFrame>(getItemAt(rows - 1 - index / m_cellsPerRow));
    return row ? std::dynamic_pointer_cast<GUIFightSpellCell>(row->getChildAt(index % m_cellsPerRow)) : nullptr;
}

void GUIFightSpellsBar::refreshCells() {
    const int count = getCellCount();
    // A position that yields no cell is skipped.
    for (int i = 0; i < count; ++i)
        if (auto cell = getCellAt(i)) cell->refresh();
}
