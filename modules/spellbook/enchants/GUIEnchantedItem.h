#pragma once
// The socket panel of the enchant window: one row of socket cells, two for a double-hand
// weapon (row 2 above row 1), with connectors between the cells of row 1 shown only with row 2.
// Main thread only.

#include <memory>
#include <set>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"
#include "records/AmfContainers.h"

class GUISprite;
class ItemData;
struct EnchantSlotGroup;

class GUIEnchantedItem : public GUIFrame {
public:
    explicit GUIEnchantedItem(int width);
    ~GUIEnchantedItem() override;

    /// Empties the socket codes, the connectors and both rows.
    void clear();
    /// Fills the rows from the item's socket group, installed metas winning over pending ones;
    /// the cells target the panel.
    void update(const ItemData& item, const PropertyBag& pending, GUIWidget* panel);
    using GUIFrame::update;
    /// One cell per socket of the group that has a socket record, spacers between them (with a
    /// hidden connector in row 1); the cells target the panel with the id.
    void fillSocketRow(const std::shared_ptr<GUIFrame>& row, const EnchantSlotGroup& group,
                       const AmfMap<int>& installed, const AmfMap<int>& pending, GUIWidget* panel, int id);

    const std::shared_ptr<GUIFrame>& getRow1() const { return m_row1; }
    const std::shared_ptr<GUIFrame>& getRow2() const { return m_row2; }
    int getItemTpl() const { return m_itemTpl; }
    /// The codes of the item's sockets, collected while the rows were filled.
    const std::set<std::string>& getSocketCodes() const { return m_socketCodes; }
    const std::set<std::shared_ptr<GUISprite>>& getConnectors() const { return m_connectors; }

private:
    std::shared_ptr<GUIFrame> m_row1;
    std::shared_ptr<GUIFrame> m_row2;
    int m_itemTpl = 0;
    std::set<std::string> m_socketCodes;
    std::set<std::shared_ptr<GUISprite>> m_connectors;
};
