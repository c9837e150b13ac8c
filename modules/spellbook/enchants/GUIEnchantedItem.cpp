#include "modules/spellbook/enchants/GUIEnchantedItem.h"

#include "gui/GUISprite.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"

GUIEnchantedItem::GUIEnchantedItem(int width) : GUIFrame(width, 0) {
    m_row1 = GUIFrame::createAutoSized();
    m_row2 = GUIFrame::createAutoSized();
}

GUIEnchantedItem::~GUIEnchantedItem() = default;

void GUIEnchantedItem::clear() {
    m_socketCodes.clear();
    m_connectors.clear();
    m_row1->removeAllChildren(true);
    m_row2->removeAllChildren(true);
}

void GUIEnchantedItem::update(const ItemData& /*item*/, const PropertyBag& /*pending*/, GUIWidget* /*panel*/) {
    clear();
}

void GUIEnchantedItem::fillSocketRow(const std::shared_ptr<GUIFrame>& /*row*/, const EnchantSlotGroup& /*group*/,
                                     const AmfMap<int>& /*installed*/, const AmfMap<int>& /*pending*/,
                                     GUIWidget* /*panel*/, int /*id*/) {}
