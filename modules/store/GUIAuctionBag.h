#pragma once
// The left half of the auction's my-lots tab: "Создание лота", a page of the player's bag items
// that may go up for auction and the page switcher. A click on an item opens its card in the
// "lot" state, whose create button fills the lot form.

#include <memory>

#include "core/events/EventListener.h"
#include "gui/GUIFrame.h"

class GUIArrowScroll;
class GUIItemCells;

class GUIAuctionBag : public GUIFrame {
public:
    /// The click id of item cells.
    static constexpr int kCellClickId = -17;

    GUIAuctionBag(int width, int height);
    ~GUIAuctionBag() override;

    void init() override;
    /// Refills the grid from the bag and shows the current page (page 0 when it is gone).
    void refresh();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUIItemCells>& getCells() const { return m_cells; }
    const std::shared_ptr<GUIArrowScroll>& getPager() const { return m_pager; }
    int getPage() const { return m_page; }

private:
    std::shared_ptr<GUIItemCells> m_cells;
    std::shared_ptr<GUIArrowScroll> m_pager;
    int m_page = 0;
};
