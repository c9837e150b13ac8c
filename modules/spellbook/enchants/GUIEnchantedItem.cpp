/*
 * Draws the sockets of one item as one or two rows of cells, each with the meta that sits in the
 * socket or waits to be sent. update() empties both rows, finds the socket group through the
 * item's template, and hands field 0 of the installed and pending records to row 1 and field 1 to
 * row 2. fillSocketRow() leaves the rows' visibility alone; update() settles it at the end from
 * the child counts.
 */
#include "modules/spellbook/enchants/GUIEnchantedItem.h"

#include "data/NameKeyedRecords.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/spellbook/enchants/GUIEnchantCell.h"
#include "modules/spellbook/enchants/SocketRules.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kRowSlotCode = 2;            // "code" of an "enchantSlots" record
constexpr PropertyBag::Field kRowSlotBackPictureBig = 5;  // "backPictureBig"
constexpr const char* kRowCellBackground = "static/data/gui/userInfo/cellBig.png";
constexpr const char* kRowConnector = "static/data/gui/panels/indentedConnector.png";

std::shared_ptr<GUIFrame> makeSocketRow() {
    auto row = GUIFrame::createAutoSized();
    row->setLayout(GUIFrame::kLayoutHorizontal, 0);
    row->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom);
    return row;
}

}  // namespace

GUIEnchantedItem::GUIEnchantedItem(int width) : GUIFrame(width, 0) {
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setPadding(0, S(20.f), 0, S(20.f));
    if (auto panel = Tileset::create(0, "static/data/gui/panels/panel13", 8)) addDecoration(panel);
    auto rows = GUIFrame::createAutoSized();
    rows->setLayout(kLayoutVertical, S(44.f));
    rows->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_row1 = makeSocketRow();
    m_row2 = makeSocketRow();
    // The first child of a vertical layout is the lowest: row 2 shows above row 1.
    rows->addChild(m_row1);
    rows->addChild(m_row2);
    addChild(rows);
    // Both rows start hidden because they have no cells until the first update().
    m_row1->setVisible(false);
    m_row2->setVisible(false);
}

GUIEnchantedItem::~GUIEnchantedItem() = default;

// Leaves the visibility of the rows and m_itemTpl as they were; update() sets both again after
// calling this.
void GUIEnchantedItem::clear() {
    m_socketCodes.clear();
    m_connectors.clear();
    m_row1->removeAllChildren(true);
    m_row2->removeAllChildren(true);
}

void GUIEnchantedItem::update(const ItemData& item, const PropertyBag& pending, GUIWidget* panel) {
    clear();
    World* world = World::getInstance();
    const ItemTpl* tpl = world ? world->getItemTpl(item.getItemTplId()) : nullptr;
    // Set before the rows are filled, because fillSocketRow() copies it into the cells. It is 0
    // when the item has no template.
    m_itemTpl = tpl ? tpl->m_fields.getInt(ItemTplBase::kId) : 0;
    const EnchantSlotGroup* group =
        tpl ? world->getEnchantSlotGroup(tpl->m_fields.getInt(ItemTplBase::kEnchantSlotGroupId)) : nullptr;
    if (group) {
        const PropertyBag& installed = item.getEnchantsInfo().m_fields;
        fillSocketRow(m_row1, *group, socketMapOf(installed, 0), socketMapOf(pending, 0), panel,
                      GUIEnchantCell::kRow1Id);
        if (isDoubleHandWeapon(tpl))
            fillSocketRow(m_row2, *group, socketMapOf(installed, 1), socketMapOf(pending, 1), panel,
                          GUIEnchantCell::kRow2Id);
    }
    m_row1->setVisible(m_row1->getChildCount() > 0);
    m_row2->setVisible(m_row2->getChildCount() > 0);
    // A double-hand weapon with three sockets has two connectors in row 1, and both appear here.
    if (m_row2->isVisible())
        for (const auto& connector : m_connectors) connector->setVisible(true);
}

void GUIEnchantedItem::fillSocketRow(const std::shared_ptr<GUIFrame>& row, const EnchantSlotGroup& group,
                                     const AmfMap<int>& installed, const AmfMap<int>& pending, GUIWidget* panel,
                                     int id) {
    World* world = World::getInstance();
    if (!row || !world) return;
    const auto found = group.m_fields.find(EnchantSlotGroup::kSlots);
    const auto* codes =
        found == group.m_fields.end() ? nullptr : core::fieldCast<AmfLongMap<std::string>>(&found->second);
    // A group without a slot list leaves the row empty, so update() hides it.
    if (!codes) return;
    const AmfLongMap<std::string>& slots = *codes;
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        const EnchantSlot* slot = world->getEnchantSlot(it->second);
        if (!slot) continue;
        const std::string& code = slot->m_fields.getString(kRowSlotCode);
        auto cell = std::make_shared<GUIEnchantCell>(kRowCellBackground, slot->m_fields.getString(kRowSlotBackPictureBig),
                                                     code);
        cell->init();
        cell->setTarget(panel, id);
        cell->setInteractive(true);
        row->addChild(cell);

        // Looking one entry ahead keeps a spacer from following the last socket: three sockets
        // give cell, spacer, cell, spacer, cell.
        if (std::next(it) != slots.end()) {
            auto spacer = GUIFrame::create(S(40.f), S(2.f));
            if (row == m_row1) {
                auto connector = GUISprite::create(kRowConnector);
                // Out of the layout, the connector is centred by hand on the spacer at half the
                // cell's height and does not change the distance between cells.
                connector->setLayoutIgnored(true);
                connector->setPosition(spacer->getWidth() / 2, cell->getHeight() / 2, kAlignCenterX | kAlignBottom);
                connector->setVisible(false);
                spacer->addChild(connector);
                m_connectors.insert(connector);
            }
            row->addChild(spacer);
        }
        // A set, so row 2 of a double-hand weapon repeats no code.
        m_socketCodes.insert(code);

        int meta = getSocketMeta(installed, code);
        bool isPending = false;
        // Zero means no meta. Installed 0 and pending 501 show 501 as pending; installed 300 and
        // pending 501 show 300 as installed.
        if (meta == 0) {
            meta = getSocketMeta(pending, code);
            isPending = true;
        }
        // An empty socket keeps its cell and its code but gets no item, template or row number.
        if (meta == 0) continue;
        cell->setItemId(meta, 0.f);
        cell->setEnchantedItemTpl(m_itemTpl);
        cell->setPending(isPending);
        // The same numbering that GUIEnchants::confirmRemoveMeta() turns back into pending field 0
        // or 1.
        cell->setRow(id == GUIEnchantCell::kRow1Id ? 1 : 2);
        cell->setActive(isPending);
    }
}
