#pragma once
// The spells bar of the fight screen: a vertical list of spell cells, several to a row when the
// bar is wide enough, listing the spells of the items the player wears and of the fighter's
// book, in their fight order. Filled for the fighter the player acts with; from the end of a fill
// it follows the fight model's turn and item-status events. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/GUIListPanel.h"

class GUIFightSpellCell;

/// One listed spell, collected before the cells are built.
struct SpellEntry {
    int tplId = 0;
    int rank = 0;
    int dmgType = 0;
    int order = 0;
    int orderInFight = 0;
    std::string title;
};

class GUIFightSpellsBar : public GUIListPanel {
public:
    GUIFightSpellsBar();
    ~GUIFightSpellsBar() override;

    static std::shared_ptr<GUIFightSpellsBar> create();

    /// Events 37 and 52 of the fight model refresh the cells.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Rebuilds the cells: filter 0 all spells, positive those that do not end the turn,
    /// negative those that do; width is the room of one row.
    void fillSpells(int filter, int width);
    /// Drops the cells and stops following the fight model.
    void clearSpells();
    /// The room of one row; a bar with cells is filled again.
    void setAvailableWidth(int width);
    /// Places the cell in the newest row (a new row when it is full).
    void addCell(const std::shared_ptr<GUIFightSpellCell>& cell);
    int getCellCount() const;
    /// The cell of the index in listing order; empty when there is none.
    std::shared_ptr<GUIFightSpellCell> getCellAt(int index) const;
    void refreshCells();

    /// The spells the player's acting fighter may list, sorted, under the filter.
    static std::vector<SpellEntry> collectSpells(int filter);

    int getCellsPerRow() const { return m_cellsPerRow; }
    int getRowWidth() const { return m_rowWidth; }
    int getFilter() const { return m_filter; }

private:
    void listen(bool on);

    int m_rowWidth = 0;
    int m_cellsPerRow = 0;
    int m_filter = 0;
    bool m_listening = false;
};
