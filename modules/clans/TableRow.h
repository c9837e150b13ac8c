#pragma once
// One row of a clan table: a column frame per width, side by side, each the row's height less
// scaled 4 and centring its content. A header row reports clicks on its columns to the column
// click callback (on the next update, not inside the click) and marks one column as selected.

#include <functional>
#include <memory>
#include <vector>

#include "gui/GUIFrame.h"

class TableRow : public GUIFrame {
public:
    TableRow(std::vector<int> widths, int height, bool header);
    ~TableRow() override;

    /// The column frames, left to right.
    const std::vector<std::shared_ptr<GUIFrame>>& cells() const { return m_cells; }
    void setColumnClickCallback(std::function<void(int)> callback) { m_onColumnClick = std::move(callback); }
    /// Shows the background of the header column and hides the others' (-1: none).
    void selectColumn(int index);
    int getSelectedColumn() const { return m_selected; }
    bool isHeader() const { return m_header; }
    /// A click on a header column, as the pointer reports it; the callback runs at the next update.
    void clickColumn(int index);

    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

private:
    std::vector<int> m_widths;
    bool m_header;
    int m_selected = -1;
    int m_pendingClick = -1;
    std::vector<std::shared_ptr<GUIFrame>> m_cells;
    std::vector<std::shared_ptr<GUIWidget>> m_backgrounds;
    std::function<void(int)> m_onColumnClick;
};
