#pragma once
// The location items window: the items lying on the player's location, in pages of item cells
// with a tab strip that filters them by item type. It follows the user model's location item list
// and closes when the player changes location. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "gui/GUIWindow2.h"

class GUIArrowScroll;
class GUIItemCells;
class GUILabel;
class GUITabPanel;
class ItemData;

/// The tabs, the caption, the cells and the pager of the window.
class GUIAreaItemsBag : public GUIFrame {
public:
    static constexpr int kTabsEventId = -123;

    GUIAreaItemsBag();
    ~GUIAreaItemsBag() override;

    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// A tab per item type that has items on the location, in "order", after the tab of all.
    void rebuildTabs();
    /// Fills the cells with the selected type's items and shows the page.
    void refresh();

    /// The item type of the item's template (-1 when the chain of records breaks).
    static int itemTypeOf(const ItemData& item);

    int getSelectedType() const { return m_selectedType; }
    int getPage() const { return m_page; }
    const std::shared_ptr<GUITabPanel>& getTabs() const { return m_tabs; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }
    /// The grid (its cells are made on first need).
    const std::shared_ptr<GUIItemCells>& getCells() const;
    const std::shared_ptr<GUIArrowScroll>& getPageScroll() const { return m_pageScroll; }

private:
    std::shared_ptr<GUITabPanel> m_tabs;
    std::shared_ptr<GUIFrame> m_captionPanel;
    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUIItemCells> m_cells;
    mutable bool m_cellsMade = false;
    std::shared_ptr<GUIArrowScroll> m_pageScroll;
    int m_page = 0;
    int m_selectedType = -1;
};

class GUIAreaItemsWindow : public GUIWindow2 {
public:
    GUIAreaItemsWindow();
    ~GUIAreaItemsWindow() override;

    void init() override;
    /// Rebuilds the content, opens and follows the location's item list.
    bool open() override;
    void onClose() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const std::shared_ptr<GUIAreaItemsBag>& getBag() const { return m_bag; }

private:
    void unsubscribe();

    std::shared_ptr<GUIAreaItemsBag> m_bag;
};
