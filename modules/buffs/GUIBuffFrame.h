#pragma once
// The strip of buff cells (top panel, fight screen, character views, award lists). It keeps its
// records by id, marks itself dirty on every change and rebuilds all its cells once in the next
// frame; it can merge the buffs of one item into one cell, and arranges its cells either with the
// frame's row layout or in a grid of its own. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/buffs/GUIBuffData.h"

class GUIBuffCell;

class GUIBuffFrame : public GUIFrame {
public:
    GUIBuffFrame(int cellWidth, int cellHeight, int columns, bool mergeByItem);
    /// Cells of the frame image's size, merged by item.
    GUIBuffFrame(const std::string& frameImage, int columns);
    ~GUIBuffFrame() override;

    /// A grid of its own: columns per row (below 1 counts as 1), cells placed left to right, then
    /// top to bottom.
    static std::shared_ptr<GUIBuffFrame> createGrid(int columns, int spacing, int cellWidth, int cellHeight,
                                                    bool mergeByItem);
    /// A horizontal row, auto-sized.
    static std::shared_ptr<GUIBuffFrame> createRow(int spacing, int cellWidth, int cellHeight,
                                                   bool mergeByItem);
    /// A row of cells that show their time or rounds left over the frame image.
    static std::shared_ptr<GUIBuffFrame> createFramedRow(const std::string& frameImage, int spacing);

    /// Buff expired (155): the record leaves the strip.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Rebuilds the cells when dirty.
    void update(float dt) override;

    /// Adds a record, or refreshes the one with its id; a new record whose template is unknown or
    /// has no picture is refused and changes nothing.
    void addBuff(const GUIBuffData& data);
    /// The number of records erased (0 or 1); the strip is dirty in both cases.
    int removeBuff(int id);
    void clear();
    int getBuffCount() const { return static_cast<int>(m_buffs.size()); }
    /// The first cell showing the item template; empty when none.
    std::shared_ptr<GUIBuffCell> findCellByItem(int itemTplId) const;
    /// Rebuilds first when dirty, then refreshes each record's rounds left.
    void updateRounds();

    bool isDirty() const { return m_dirty; }
    const std::map<int, GUIBuffData>& getBuffs() const { return m_buffs; }
    int getCellWidth() const { return m_cellWidth; }
    int getCellHeight() const { return m_cellHeight; }

private:
    void rebuild();
    std::shared_ptr<GUIBuffCell> makeCell(const GUIBuffData& data) const;

    std::map<int, GUIBuffData> m_buffs;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    std::string m_frameImage;
    int m_columns = 0;
    bool m_mergeByItem = false;
    bool m_dirty = true;
};
