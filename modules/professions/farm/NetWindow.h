#pragma once
// The net window ("netWindow"): where the player puts a net on one farm point. Above, the nets
// that fit the point, lowest quality first, locked above the player's mastery rank; below, the
// player's own nets of those kinds in a paged grid. A net with durability left goes out with
// "setNetOnFarmPoint" and closes the window; the successful reply records it at once. Main thread.

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "modules/item_cells/GUIGameCell.h"
#include "modules/main_screen/RecordableWindow.h"

struct FarmPoint;
class ActionPointer;
class GUIArrowScroll;
class GUIItemCells;
class GUISeparator;
class GUINetWindow;

/// One net of the assortment: a cell with a lock when the player's rank is too low.
class GUINetCell : public GUIGameCell {
public:
    GUINetCell();
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    void showTaskPointer();
    const std::shared_ptr<ActionPointer>& getTaskPointer() const { return m_taskPointer; }

private:
    bool m_locked = false;
    std::shared_ptr<ActionPointer> m_taskPointer;
};

/// "Вам доступно:" and the nets that fit the point.
class GUINetsAssortmentLine : public GUIFrame {
public:
    explicit GUINetsAssortmentLine(int width);
    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// Rebuilds the net cells for the point.
    void fill(const FarmPoint* point);
    const std::set<int>& getOfferedNets() const { return m_offered; }
    const std::shared_ptr<GUIFrame>& getCellRow() const { return m_row; }

private:
    int m_width;
    std::shared_ptr<GUIFrame> m_row;
    std::set<int> m_offered;
};

/// "У Вас есть:" and the player's nets of the offered kinds, 7 by 2 a page.
class GUINetsBag : public GUIFrame {
public:
    GUINetsBag(int width, int height, GUINetWindow* window);
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The grid of nets (its cells are made on first need).
    const std::shared_ptr<GUIItemCells>& getGrid() const;
    const std::shared_ptr<GUIArrowScroll>& getPager() const { return m_pager; }
    int getPage() const { return m_page; }
    int getAwaitedSeq() const { return m_awaitedSeq; }
    const std::string& getNetId() const { return m_netId; }

private:
    friend class GUINetWindow;
    GUINetWindow* m_window;
    std::shared_ptr<GUIItemCells> m_grid;
    mutable bool m_gridMade = false;
    std::shared_ptr<GUIArrowScroll> m_pager;
    int m_page = 0;
    /// The point's id: the reply comes after frames in which the table may be stored again.
    std::optional<int> m_pointId;
    int m_awaitedSeq = -1;
    std::string m_netId;
};

class GUINetWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUINetWindow();
    ~GUINetWindow() override;
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onClose() override;

    /// Fills the window for the point and opens it; a null point opens it unchanged.
    void setup(const FarmPoint* point);
    /// Refills the bag from the player's items.
    void refreshBag();

    /// The point, as the table holds it now (its id is kept: the table may be stored again).
    const FarmPoint* getFarmPoint() const;
    const std::shared_ptr<GUINetsAssortmentLine>& getLine() const { return m_line; }
    const std::shared_ptr<GUINetsBag>& getBag() const { return m_bag; }

private:
    void listen(bool on);

    std::shared_ptr<GUINetsAssortmentLine> m_line;
    std::shared_ptr<GUINetsBag> m_bag;
    std::shared_ptr<GUISeparator> m_separator;
    std::optional<int> m_pointId;
};
