/*
 * Builds a column of award rows from a results bag and keeps the dropped items' cells in step with
 * the player's bag. init sets up the layout and calls fill, which drops all children, rebuilds the
 * rows and adds the heading last. Items, attribute gains and experience live in members so that a
 * further fill can add to them; money and both honors are taken from the latest data alone.
 * updateItemCells can then run on its own after a bag change, comparing the bag with the counts
 * noted by the last fill.
 */
#include "modules/professions/AwardsFrame.h"

#include <algorithm>

#include <boost/optional.hpp>

#include "core/names/FontPaths.h"
#include "core/utils/ServerNumbers.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "world/widgets/GUIExp.h"
#include "world/widgets/GUIHonor.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/fight_screen/GUIFightAwards.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "records/AmfContainers.h"
#include "records/ClanRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "processResults"
constexpr PropertyBag::Field kAwardsExp = 4;
constexpr PropertyBag::Field kAwardsHonor = 5;
// The second honor value. fill gives it a row of its own, separate from that of field 5.
constexpr PropertyBag::Field kAwardsHonor2 = 6;
constexpr PropertyBag::Field kAwardsDropItems = 7;
constexpr PropertyBag::Field kAwardsAttrs = 9;
constexpr PropertyBag::Field kAwardsMoney = 11;
// "attrs"
constexpr PropertyBag::Field kAwardsAttrTitle = 0;

const char* const kAwardsRowTiles = "static/data/gui/panels/ListFrame";
const char* const kAwardsCell = "static/data/gui/bottom/bottom_cell.png";

// Copies by adding to an empty map, so a fresh result and an accumulated one go through the same
// code.
std::map<std::string, int> copyAwardCounts(const AmfMap<int>& counts) {
    std::map<std::string, int> out;
    addAwardCounts(out, counts);
    return out;
}

}  // namespace

void addAwardCounts(std::map<std::string, int>& into, const std::map<std::string, int>& counts) {
    // An id not seen before starts at 0. The sum is made in 64 bits and then clamped, so
    // 2147483647 plus 1 stays 2147483647 and does not overflow.
    for (const auto& [id, count] : counts)
        into[id] = Utils::clampedInteger<int>(static_cast<std::int64_t>(into[id]) + count);
}

namespace {

// Null without a user or when the bag lacks the id. The pointer belongs to the bag, so callers use
// it at once and do not store it.
const ItemData* findBagItem(const std::string& id) {
    const UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getBag().findItem(id) : nullptr;
}

}  // namespace

GUIAwardsFrame::GUIAwardsFrame(const PropertyBag& data, int width) : GUIFrame(width, 0), m_data(data), m_width(width) {}

GUIAwardsFrame::~GUIAwardsFrame() = default;

void GUIAwardsFrame::init() {
    GUIFrame::init();
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(3);
    setAutoHeight(true);
    setAutoWidth(true);
    // The rows are built here and not in the constructor. The first fill replaces rather than
    // accumulates.
    fill(m_data, false, m_width);
}

std::shared_ptr<GUIFrame> GUIAwardsFrame::addRow(int width) {
    auto row = GUIFrame::create(width, 0);
    row->setLayout(kLayoutVertical, 0);
    row->setLayoutAlign(3);
    row->setPadding(0, S(8.f), 0, S(8.f));
    row->setAutoHeight(true);
    // Without the tileset the row is still added, only with no background.
    if (auto tiles = Tileset::create(0, kAwardsRowTiles, 8)) row->addDecoration(tiles);
    addChild(row, 0.f, 0);
    return row;
}

void GUIAwardsFrame::fill(const PropertyBag& data, bool accumulate, int width) {
    removeAllChildren(true);
    // Reset along with the children, so empty cells mean that the current result has no dropped
    // items, and updateItemCells then does nothing.
    m_cells.reset();
    m_width = width;
    const auto& drops = data.get<AmfMap<int>>(kAwardsDropItems);
    if (accumulate)
        addAwardCounts(m_dropped, drops);
    else
        m_dropped = copyAwardCounts(drops);
    if (!m_dropped.empty()) {
        // Made by hand and not through addRow, because here the side padding goes on the cells and
        // the row has none.
        auto row = GUIFrame::create(width, 0);
        row->setLayout(kLayoutVertical, 0);
        row->setLayoutAlign(3);
        row->setAutoHeight(true);
        if (auto tiles = Tileset::create(0, kAwardsRowTiles, 8)) row->addDecoration(tiles);
        addChild(row, 0.f, 0);
        m_cells = GUIItemCells::create(kAwardsCell, 1, 1, "bag");
        m_cells->setPadding(0, S(8.f), 0, S(8.f));
        m_cells->setActionMask(64);
        row->addChild(m_cells, 0.f, 0);
        // The bag counts are noted afresh on each fill, so right after it every positive count
        // found in the bag is shown in full. Ids the bag does not hold get no entry.
        m_snapshot.clear();
        for (const auto& entry : m_dropped)
            if (const ItemData* item = findBagItem(entry.first))
                m_snapshot[entry.first] = item->getPlaceType().getCount("bag");
        updateItemCells();
    }

    const auto& attrs = data.get<AmfMap<int>>(kAwardsAttrs);
    if (accumulate)
        addAwardCounts(m_attrs, attrs);
    else
        m_attrs = copyAwardCounts(attrs);
    if (!m_attrs.empty()) {
        auto row = addRow(width);
        for (const auto& [name, value] : m_attrs) {
            const Attr* attr = World::getInstance()->getAttr(name);
            if (!attr) continue;
            row->setPadding(0, S(16.f), 0, S(16.f));
            auto label = GUILabel::create(
                formatString("%s +%ld", attr->m_fields.getString(kAwardsAttrTitle), static_cast<long>(value)),
                "static/data/font/normal.fnt", 0, 0, false);
            label->setColor(Gui::getNamedColor("standart"));
            row->addChild(label, 0.f, 0);
        }
    }

    const auto& money = data.get<boost::optional<Money>>(kAwardsMoney);
    // The amount may be absent altogether. Real and game money share one row, and a part that is
    // not above zero is left out.
    if (money && (money->getReal() > 0 || money->getGame() > 0)) {
        auto row = addRow(width);
        if (money->getReal() > 0) {
            auto real = GUIMoney::create(true, false, nullptr);
            real->setReal(money->getReal());
            // The row's light face: the light figures stand on their own plate.
            real->addPlate();
            row->addChild(real, 0.f, 0);
        }
        if (money->getGame() > 0) {
            auto coins = GUIMoney::create(true, false, nullptr);
            coins->setMoney(money->getGame(), true);
            coins->addPlate();
            row->addChild(coins, 0.f, 0);
        }
    }
    // Zero means no row. The same holds for the other honor and for experience below.
    if (const int honor2 = data.getInt(kAwardsHonor2)) {
        auto honor = GUIHonor::create(true, true);
        honor->setValue(honor2);
        addRow(width)->addChild(honor, 0.f, 0);
    }
    if (const int value = data.getInt(kAwardsHonor)) {
        auto honor = GUIHonor::create(true, false);
        honor->setValue(value);
        addRow(width)->addChild(honor, 0.f, 0);
    }
    // Stored even when no row follows, since a later accumulating fill adds to it: 10 and then 5
    // shows 15.
    m_exp = accumulate ? Utils::clampedInteger<int>(static_cast<std::int64_t>(m_exp) + data.getInt(kAwardsExp))
                       : data.getInt(kAwardsExp);
    if (m_exp != 0) {
        auto exp = GUIExp::create(true, "static/data/font/huge_bold.fnt");
        exp->setValue(m_exp);
        addRow(width)->addChild(exp, 0.f, 0);
    }
    // The children are counted before the heading is added; afterwards the count could never be 0.
    m_heading = localize(std::string(getChildCount() == 0 ? "Вы ничего не получили" : "Вы получили"));
    auto heading = GUILabel::create(m_heading, "static/data/font/large_bold.fnt", 0, 0, false);
    heading->setColor(Gui::getStandartTextColor());
    addChild(heading, 0.f, 0);
}

void GUIAwardsFrame::updateItemCells() {
    if (!m_cells) return;
    m_cells->resetCells();
    // Holds bag pointers for the length of this call only. The map is ordered by id, so the cells
    // keep a steady order between updates.
    std::map<std::string, std::pair<const ItemData*, int>> shown;
    for (const auto& [id, dropped] : m_dropped) {
        const ItemData* item = findBagItem(id);
        if (!item) continue;
        const auto before = m_snapshot.find(id);
        // The dropped count moves with the bag since the last fill. With 3 dropped and 10 in the
        // bag then, 8 now gives 3 + 8 - 10 = 1, and 7 gives 0, which removes the cell. An id
        // without a noted count shows the dropped number.
        const int count =
            before == m_snapshot.end()
                ? dropped
                : Utils::clampedInteger<int>(static_cast<std::int64_t>(dropped) + item->getPlaceType().getCount("bag") -
                                             before->second);
        if (count > 0) shown[id] = {item, count};
    }
    // The grid is sized for the number of items before any is placed, because each one goes into
    // the first empty cell.
    fitItemCellsGrid(m_cells, static_cast<int>(shown.size()), getInnerWidth());
    for (const auto& entry : shown) m_cells->putItemInFirstEmpty(*entry.second.first, entry.second.second, "", 0.f);
}
