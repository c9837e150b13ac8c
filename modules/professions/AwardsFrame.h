#pragma once
// What a finished process gave the player, row by row: the dropped items (cells whose counts
// follow the bag), the attribute gains, money, the two honors and experience, under "Вы получили"
// ("Вы ничего не получили" without rows). A further result of a repeated gathering adds its
// items, attribute gains and experience to the ones shown. Main thread.

#include <map>
#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

class GUIItemCells;

/// Adds the counts under their ids, each sum held at the ends of int.
void addAwardCounts(std::map<std::string, int>& into, const std::map<std::string, int>& counts);

class GUIAwardsFrame : public GUIFrame {
public:
    /// The frame of the results' awards (a "processResults" field bag) at that row width.
    GUIAwardsFrame(const PropertyBag& data, int width);
    ~GUIAwardsFrame() override;
    void init() override;

    /// Rebuilds every row; with accumulate the items, gains and experience add up.
    void fill(const PropertyBag& data, bool accumulate, int width);
    /// Recounts the dropped items against the bag and rebuilds their cells.
    void updateItemCells();
    /// Appends an empty row of that width and returns it.
    std::shared_ptr<GUIFrame> addRow(int width);

    const std::shared_ptr<GUIItemCells>& getItemCells() const { return m_cells; }
    const std::map<std::string, int>& getDroppedItems() const { return m_dropped; }
    const std::map<std::string, int>& getAttrGains() const { return m_attrs; }
    int getExp() const { return m_exp; }
    const std::string& getHeading() const { return m_heading; }

private:
    PropertyBag m_data;
    int m_width;
    std::shared_ptr<GUIItemCells> m_cells;
    std::map<std::string, int> m_dropped;
    std::map<std::string, int> m_attrs;
    std::map<std::string, int> m_snapshot;
    int m_exp = 0;
    std::string m_heading;
};
