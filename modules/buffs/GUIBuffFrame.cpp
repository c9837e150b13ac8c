/*
 * Keeps a set of buff records by id and shows them as a row or a grid of cells. Adding, removing
 * and expiry only change the records and mark the strip dirty; the next update or updateRounds
 * then throws away the old cells and builds new ones, so several changes in between cost one
 * rebuild. Cells are therefore short-lived, and the records are what lasts. With merging on,
 * records of one item template share a cell.
 */
#include "modules/buffs/GUIBuffFrame.h"

#include <algorithm>
#include <set>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/cache/GetParam.h"
#include "gui/GUISprite.h"
#include "modules/buffs/GUIBuffCell.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace {

// Template field that must hold a non-empty string before a buff is accepted into the strip.
constexpr PropertyBag::Field kBuffStripPicture = 21;

}  // namespace

GUIBuffFrame::GUIBuffFrame(int cellWidth, int cellHeight, int columns, bool mergeByItem)
    : m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_columns(columns), m_mergeByItem(mergeByItem) {
    Model::getInstance()->addListener(BusEvent::kBuffExpired, this);
}

// The sprite is created only to be measured: the cells take the size of the frame image, so the
// frame fits them exactly. Framed strips merge by item.
GUIBuffFrame::GUIBuffFrame(const std::string& frameImage, int columns)
    : m_frameImage(frameImage), m_columns(columns), m_mergeByItem(true) {
    auto sprite = GUISprite::create(frameImage);
    m_cellWidth = sprite->getWidth();
    m_cellHeight = sprite->getHeight();
    Model::getInstance()->addListener(BusEvent::kBuffExpired, this);
}

GUIBuffFrame::~GUIBuffFrame() = default;

// Layout mode none is what makes rebuild place the cells itself as a grid; the row variants leave
// the placing to the horizontal layout and pass 0 columns, which they do not use.
std::shared_ptr<GUIBuffFrame> GUIBuffFrame::createGrid(int columns, int spacing, int cellWidth,
                                                       int cellHeight, bool mergeByItem) {
    auto strip = std::make_shared<GUIBuffFrame>(cellWidth, cellHeight, columns, mergeByItem);
    strip->init();
    strip->setLayout(kLayoutNone, spacing);
    return strip;
}

std::shared_ptr<GUIBuffFrame> GUIBuffFrame::createRow(int spacing, int cellWidth, int cellHeight,
                                                      bool mergeByItem) {
    auto strip = std::make_shared<GUIBuffFrame>(cellWidth, cellHeight, 0, mergeByItem);
    strip->init();
    strip->setLayout(kLayoutHorizontal, spacing);
    strip->setAutoWidth(true);
    strip->setAutoHeight(true);
    strip->setLayoutAlign(kAlignCenterX | kAlignBottom);
    return strip;
}

std::shared_ptr<GUIBuffFrame> GUIBuffFrame::createFramedRow(const std::string& frameImage, int spacing) {
    auto strip = std::make_shared<GUIBuffFrame>(frameImage, 0);
    strip->init();
    strip->setLayout(kLayoutHorizontal, spacing);
    strip->setAutoWidth(true);
    strip->setAutoHeight(true);
    strip->setLayoutAlign(kAlignCenterX | kAlignBottom);
    return strip;
}

void GUIBuffFrame::addBuff(const GUIBuffData& data) {
    auto it = m_buffs.find(data.getId());
    if (it == m_buffs.end()) {
        const ItemTpl* tpl = World::getInstance()->getItemTpl(data.getItemTplId());
        // Buffs without a template or picture are dropped silently, so they take up no cell.
        if (!tpl || tpl->m_fields.getString(kBuffStripPicture).empty()) return;
        m_buffs.emplace(data.getId(), data);
    } else {
        GUIBuffData& kept = it->second;
        // For a known id, zero fields mean no change: an update with drop round 0 and expiry 500
        // keeps the old round and sets the expiry. A non-zero value replaces the old one even if
        // it is earlier, unlike a merge of cells. The deny flag can be switched on here but not
        // off.
        if (data.getDropRound() != 0) kept.setDropRound(data.getDropRound());
        if (data.getExpireTime() > 0) kept.setExpireTime(data.getExpireTime());
        if (data.getItemTplId() != 0 && data.getItemTplId() != kept.getItemTplId())
            kept.setItemTplId(data.getItemTplId());
        if (data.getDenyDrop()) kept.setDenyDrop(true);
    }
    m_dirty = true;
}

// Returns 1 when the id was present and 0 when it was not; the strip is rebuilt in both cases.
int GUIBuffFrame::removeBuff(int id) {
    const int erased = static_cast<int>(m_buffs.erase(id));
    m_dirty = true;
    return erased;
}

void GUIBuffFrame::clear() {
    m_buffs.clear();
    removeAllChildren(true);
    // The cells are already gone, so no rebuild is pending, even if one was before.
    m_dirty = false;
}

// Compares the item id each cell took from its record. Rebuild relies on this search to find the
// cell to merge into.
std::shared_ptr<GUIBuffCell> GUIBuffFrame::findCellByItem(int itemTplId) const {
    for (const auto& child : getChildren())
        if (auto cell = std::dynamic_pointer_cast<GUIBuffCell>(child))
            if (cell->getItemId() == itemTplId) return cell;
    return nullptr;
}

void GUIBuffFrame::updateRounds() {
    // Pending changes are applied first, so that the search below finds cells for the current
    // records.
    if (m_dirty) rebuild();
    for (const auto& entry : m_buffs)
        if (auto cell = findCellByItem(entry.second.getItemTplId())) cell->updateRounds();
}

void GUIBuffFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBuffExpired) {
        // The event reaches every strip that listens; erasing an id that this strip does not hold
        // has no effect on its records.
        m_buffs.erase(getParam<int>(params, "buffId", 0));
        m_dirty = true;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIBuffFrame::update(float dt) {
    if (m_dirty) rebuild();
    GUIFrame::update(dt);
}

// Strips without a frame pass an empty path, which gives the cell its plain look.
std::shared_ptr<GUIBuffCell> GUIBuffFrame::makeCell(const GUIBuffData& data) const {
    return GUIBuffCell::create(
        data, cocos2d::CCSize(static_cast<float>(m_cellWidth), static_cast<float>(m_cellHeight)),
        m_frameImage);
}

void GUIBuffFrame::rebuild() {
    m_dirty = false;
    // Must come before the loops: an old cell left among the children would be found by item and
    // merged into, inflating its counter.
    removeAllChildren(true);
    if (getLayoutMode() != kLayoutNone) {
        for (const auto& entry : m_buffs) {
            const GUIBuffData& record = entry.second;
            if (m_mergeByItem) {
                if (auto cell = findCellByItem(record.getItemTplId())) {
                    cell->merge(record);
                    continue;
                }
            }
            addChild(makeCell(record), 0.f, 0);
        }
        updateLayout();
        return;
    }

    // Grid: a column count below 1 counts as 1; the strip is perRow cells wide.
    const int columns = std::max(1, m_columns);
    int n = static_cast<int>(m_buffs.size());
    if (m_mergeByItem) {
        // Merged records share a cell, so the grid is sized by the number of distinct templates
        // rather than of records.
        std::set<int> templates;
        for (const auto& entry : m_buffs) templates.insert(entry.second.getItemTplId());
        n = static_cast<int>(templates.size());
    }
    const int perRow = std::min(columns, n);
    // Five cells in 3 columns make 2 rows. With cells of 40 by 40 and a spacing of 4 the size is
    // 44 * 3 - 4 = 128 by 44 * 2 - 4 = 84, plus padding.
    const int rows = n / columns + (n % columns != 0 ? 1 : 0);
    const int s = getSpacing();
    const int padH = getPaddingLeft() + getPaddingRight();
    const int padV = getPaddingBottom() + getPaddingTop();
    // An empty strip shrinks to its padding; the general formula would subtract a spacing that is
    // not there.
    if (n == 0)
        setSize(padH, padV);
    else
        setSize((m_cellWidth + s) * perRow - s + padH, (m_cellHeight + s) * rows - s + padV);
    int x = getPaddingLeft();
    // Starts at the top edge and moves down row by row, so the height has to be set before this
    // line.
    int y = getHeight() - getPaddingTop();
    int i = 0;
    for (const auto& entry : m_buffs) {
        const GUIBuffData& record = entry.second;
        if (m_mergeByItem) {
            if (auto cell = findCellByItem(record.getItemTplId())) {
                cell->merge(record);
                continue;
            }
        }
        auto cell = makeCell(record);
        cell->setPosition(x, y, kAlignLeft | kAlignTop);
        addChild(cell, 0.f, 0);
        // Counts placed cells, not records: merged ones skip this step and leave no gap. With 3
        // columns the third cell brings it to 3, and the next cell starts a new row.
        i += 1;
        if (i % columns != 0) {
            x += m_cellWidth + s;
        } else {
            x = getPaddingLeft();
            y -= m_cellHeight + s;
        }
    }
}
