#pragma once
// The header row of a table: a row whose cells hold the column titles.

#include <deque>
#include <memory>
#include <string>

#include "base/ccTypes.h"
#include "gui/widgets/GUITableRow.h"

class GUILabel;

class GUITableHeaders : public GUITableRow {
public:
    GUITableHeaders(int height, const std::deque<GUITableColumn>& columns, const std::string& fontPath);
    ~GUITableHeaders() override;

    static std::shared_ptr<GUITableHeaders> create(int height, const std::deque<GUITableColumn>& columns,
                                                   const std::string& fontPath);

    /// Resizes the column's cell and lays its title out again. Throws std::invalid_argument
    /// "Column index is out of range" past the last column.
    void setColumnWidth(unsigned index, int width, int alignment);
    const std::shared_ptr<GUILabel>& getLabel(unsigned index) const;

private:
    void buildLabels(const std::deque<GUITableColumn>& columns);

    std::string m_font;
    cocos2d::ccColor3B m_labelColor{0, 0, 0};
    std::deque<std::shared_ptr<GUILabel>> m_labels;
};
