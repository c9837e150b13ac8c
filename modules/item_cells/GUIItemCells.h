#pragma once
// The paged grid of item cells: columns x rows cells of one background and one place, a filtered
// and sorted list of items (from the player's bag or a given map) shown one page at a time, the
// settings handed to every cell, selections, hotkeys, and the fight usability of the cells.
// Main thread only.

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "records/ItemRecords.h"

class GUIItemCell;

/// The sort order of every fill: item type order (typed first), trend ascending, quality
/// descending, title by bytes. Items without a template compare as untyped with empty fields.
bool itemSortsBefore(const ItemData& a, const ItemData& b);

/// The hotkey character of cell k of the place: "1".."9", "0" for the first ten cells of the
/// belts and panels; 0 for any other place or index.
int quickSlotHotkeyChar(const std::string& place, int k);

class GUIItemCells : public GUIFrame {
public:
    GUIItemCells(const std::string& cellBackground, const std::string& place);
    ~GUIItemCells() override;

    static std::shared_ptr<GUIItemCells> create(const std::string& cellBackground, int columns, int rows,
                                                const std::string& place);

    void build(int columns, int rows);
    /// Takes the size of a grid of columns x rows cells without making them (for a grid made
    /// empty whose cells build makes at the first fill).
    void reserve(int columns, int rows);

    // ---- fills (the owner calls showPage after them) ----
    /// filterBag's kind filters besides a type id: every type, the damaged items, the upgrades
    /// that fit the template whose id `flags` holds.
    static constexpr int kAllTypes = -1;
    static constexpr int kDamaged = -2;
    static constexpr int kFittingUpgrades = -3;
    void filterBag(int kindFilter, int flags, const std::set<int>& kindIds);
    void filterBagByLevel(const std::list<int>& typeIds, const std::list<int>& qualities, int minLevel,
                          int maxLevel);
    void filterBagByTemplates(const std::set<int>& templateIds);
    void setItems(const std::map<std::string, ItemData>& items);
    void setPlace(const std::string& place);

    void showPage(int page);
    int getCurrentPage() const { return m_currentPage; }
    int getPageCount() const { return m_pageCount; }
    const std::vector<ItemData>& getItems() const { return m_items; }
    const std::string& getPlace() const { return m_place; }

    // ---- direct placement ----
    bool putItemAt(int index, const ItemData& item, int count, const std::string& place, float loadDelay);
    bool putItemInFirstEmpty(const ItemData& item, int count, const std::string& place, float loadDelay);
    bool putTemplateInFirstEmpty(int itemTplId, int count);
    /// The template with the count in the cell at the index; false when there is no such cell.
    bool putTemplateAt(int index, int itemTplId, int count);
    void resetCells();
    /// Removes the cells (the grid keeps its size, place and settings): a closed owner's grid holds
    /// no widgets. build makes them again.
    void releaseCells();

    // ---- selection ----
    void clearSelection();
    void selectCellAt(int index);
    void selectCellByItemId(int itemTplId);
    void selectCellsByItemIds(const std::vector<int>& ids);
    std::shared_ptr<GUIItemCell> findCellByItemId(int itemTplId) const;
    /// The item cell at that child index; empty when there is none.
    std::shared_ptr<GUIItemCell> getCellAt(int index) const;

    // ---- settings handed to every cell ----
    void setActionMask(int mask);
    void setDefaultButtonStyle(const std::string& title, const std::string& color);
    void setHideEmpty(bool hide);
    void setCellsTarget(GUIWidget* target);
    void setHotkeysVisible(bool on);
    bool areHotkeysVisible() const { return m_hotkeysVisible; }
    /// 0 stores -1 (no clan items).
    void setClanFilter(int clanId) { m_clanFilter = clanId == 0 ? kNoClan : clanId; }

    // ---- queries and refreshes ----
    int countFilledCells() const;
    int getCellWidth() const { return m_cellWidth; }
    int totalWeight() const;
    void refreshCells();
    void activateByHotkey(int ch);
    void showPointerAt(int index);
    void hidePointerAt(int index);
    void updateUsability();

private:
    /// Adds the item when it has a count in the place (and, for the bag with auction entries
    /// on, in "auction"); counts its entries.
    void listItem(ItemData item, bool auctionOn);
    void sortAndCount();
    void clearFilters();

    int m_cellWidth = 0;
    int m_cellHeight = 0;
    std::string m_place;
    int m_kindFilter = 0;
    int m_filterFlags = 0;
    std::set<int> m_kindIds;
    std::string m_cellBackground;
    int m_columns = 0;
    int m_rows = 0;
    int m_pageCount = 1;
    int m_currentPage = 0;
    std::vector<ItemData> m_items;
    int m_entryCount = 0;
    static constexpr int kNoClan = -1;  // the clan filter: clan items left out
    int m_clanFilter = 0;
    bool m_hideEmpty = false;
    int m_actionMask;
    std::string m_defaultButtonTitle;
    std::string m_defaultButtonColor;
    bool m_hotkeysVisible = false;
    GUIWidget* m_cellsTarget = nullptr;
};
