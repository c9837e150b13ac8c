#pragma once
// The bag side of the chest window: the player's bag items that the house's chest accepts (in
// "bag", with weight, of an accepted kind, tradable for a clan house), in item-type tabs and
// pages, with the bag's "Вес" count. A cell opens the item card with the house id. Rebuilds on
// bus 103, 145 and 146. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIArrowScroll;
class GUICustomRichTextView;
class GUIItemCells;
class GUILabel;
class GUITabPanel;
struct House;
class ItemData;

class GUIChestBag : public GUIFrame {
public:
    static constexpr int kAllItemsTab = -1;
    static constexpr int kTabsEventId = -123;

    GUIChestBag(int width, int height);
    ~GUIChestBag() override;

    /// Takes the house: tabs, grid and weight, then listens to the bus.
    void setHouse(int houseId);
    void rebuildTabs();
    void refresh();
    void updateWeight();
    /// Bag items the house's chest accepts, of the type (kAllItemsTab: of every type).
    int countEligibleItems(int typeId) const;
    /// The acceptance rule of a house's chest for a bag item.
    static bool accepts(const House& house, const ItemData& item);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getHouseId() const { return m_houseId; }
    int getTab() const { return m_tab; }
    int getPage() const { return m_page; }
    int getBagCount() const { return m_bagCount; }
    const std::string& getCaptionText() const { return m_captionText; }
    const std::shared_ptr<GUITabPanel>& getTabs() const { return m_tabs; }
    const std::shared_ptr<GUIItemCells>& getCells() const { return m_cells; }
    const std::shared_ptr<GUIArrowScroll>& getPages() const { return m_pages; }
    const std::shared_ptr<GUICustomRichTextView>& getWeightText() const { return m_weightText; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }

private:
    void layoutCaption();
    void addAllItemsTab();

    std::shared_ptr<GUIItemCells> m_cells;
    std::shared_ptr<GUIArrowScroll> m_pages;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUICustomRichTextView> m_weightText;
    std::shared_ptr<GUITabPanel> m_tabs;
    int m_bagCount = 0;
    int m_tab = kAllItemsTab;
    int m_page = 0;
    int m_houseId = 0;
    std::string m_captionText;
    int m_weightWidth = 0;
    bool m_listening = false;
};
