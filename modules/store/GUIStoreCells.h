#pragma once
// The store's grid of offer slots, with the basket to its right in basket mode. Main thread only.

#include <list>
#include <map>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "records/NpcShopRecords.h"

class GUIListPanel;
class GUIStoreBasket;

class GUIStoreCells : public GUIFrame {
public:
    GUIStoreCells(int width, int height);
    ~GUIStoreCells() override;

    /// The offers become the map's values in ascending key; the belt place is kept; rebuilds.
    void setItems(const std::map<int, NpcItem>& offers, const std::string& beltPlace);
    /// The offers in display order (the store window assigns them and calls rebuild).
    std::list<NpcItem>& getOffers() { return m_offers; }
    void setBeltPlace(const std::string& beltPlace) { m_beltPlace = beltPlace; }
    void rebuild();
    void showBasket(bool shown);

    int getCellWidth() const { return m_cellWidth; }
    int getColumns() const { return m_columns; }
    bool isBasketShown() const { return m_basketShown; }
    const std::string& getBeltPlace() const { return m_beltPlace; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIStoreBasket>& getBasket() const { return m_basket; }

private:
    int m_cellWidth = 0;
    int m_columns = 0;
    int m_columnsWithoutBasket = 0;
    int m_columnsWithBasket = 0;
    bool m_basketShown = false;
    std::string m_beltPlace;
    std::list<NpcItem> m_offers;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIStoreBasket> m_basket;
};
