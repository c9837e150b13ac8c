#include "modules/spellbook/enchants/GUIEnchantsLeftPanel.h"

#include "modules/spellbook/enchants/GUIEnchantedItem.h"
#include "modules/spellbook/enchants/GUIEnchantedStats.h"
#include "records/ItemRecords.h"

GUIEnchantsLeftPanel::GUIEnchantsLeftPanel(int width) : GUIFrame(width, 0) {
    m_itemRow = GUIFrame::create(width, 0);
    m_socketPanel = std::make_shared<GUIEnchantedItem>(width);
    m_stats = std::make_shared<GUIEnchantedStats>(width);
}

GUIEnchantsLeftPanel::~GUIEnchantsLeftPanel() = default;

void GUIEnchantsLeftPanel::clear() {
    m_stats->removeAllChildren(true);
    m_socketPanel->clear();
}

void GUIEnchantsLeftPanel::update(const ItemData& item, const PropertyBag& /*pending*/) {
    clear();
    showItemRow(item);
}

void GUIEnchantsLeftPanel::showItemRow(const ItemData& /*item*/) { m_itemRow->removeAllChildren(true); }

void GUIEnchantsLeftPanel::onWidgetEvent(GUIWidget* /*sender*/, int /*eventId*/, int /*code*/,
                                         const UiEventPoint& /*point*/) {}
