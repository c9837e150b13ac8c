#pragma once
// The left column of the enchant tab: the item row (cell, title in its quality's colour and its
// kind), a pointer, the socket panel, the heading "Характеристики" and the stat list. Clicks on
// its socket cells record the socket kind as seen and open the meta's card or the best metas of
// the socket. Main thread only.

#include <memory>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

class GUIEnchantedItem;
class GUIEnchantedStats;
class ItemData;

class GUIEnchantsLeftPanel : public GUIFrame {
public:
    explicit GUIEnchantsLeftPanel(int width);
    ~GUIEnchantsLeftPanel() override;

    /// Empties the stat list and the socket panel and hides the item card.
    void clear();
    /// Rebuilds the stat blocks (pending first, then installed), the sockets and the item row.
    void update(const ItemData& item, const PropertyBag& pending);
    using GUIFrame::update;
    void showItemRow(const ItemData& item);

    /// Clicks (310) of the socket cells (ids -117 and -118).
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUIFrame>& getItemRow() const { return m_itemRow; }
    const std::shared_ptr<GUIEnchantedItem>& getSocketPanel() const { return m_socketPanel; }
    const std::shared_ptr<GUIEnchantedStats>& getStats() const { return m_stats; }

private:
    std::shared_ptr<GUIFrame> m_itemRow;
    std::shared_ptr<GUIEnchantedItem> m_socketPanel;
    std::shared_ptr<GUIEnchantedStats> m_stats;
};
