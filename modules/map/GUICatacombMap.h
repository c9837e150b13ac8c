#pragma once
// The catacomb map of the world map: the maze drawn from the catacomb's grid (floor tiles chosen
// by the passages, walls, bridges between open neighbours, coloured overlays) and, on top of it,
// the pad with the fountain, chests, exits and the elite's cell.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "gui/GUIFrame.h"
#include "user/CatacombLayout.h"

class GUIWidget;

/// The picture of a "catacombImages" code at the cell size; null when the code is unknown.
std::shared_ptr<GUIWidget> makeCatacombTile(const std::string& code, float cellSize);

/// The points of interest of a catacomb, one icon per point.
class GUICatacombPad : public GUIFrame {
public:
    /// Reads the catacomb's grid, lays out its points at the cell size and the elite's cell from
    /// the player's active event.
    void update(int catacombMapId, float cellSize);
    using GUIFrame::update;

    const std::map<std::string, std::vector<cocos2d::CCPoint>>& getPoints() const { return m_points; }

private:
    CatacombLayout m_grid;
    std::map<std::string, std::vector<cocos2d::CCPoint>> m_points;
    float m_cellSize = 0.f;
};

/// A catacomb maze fitted to the space given.
class GUICatacombMap : public GUIFrame {
public:
    /// Shows the catacomb; 0 does nothing. The maze is redrawn only when its layout text changes;
    /// the pad is refreshed every time.
    void setMap(int catacombMapId, float availableWidth, float availableHeight);
    /// The fit factor; 0 before a catacomb was shown.
    float getScale() const { return m_scale; }
    /// Removes everything and forgets the grid and the pad.
    void clear();

    const std::shared_ptr<GUICatacombPad>& getPad() const { return m_pad; }
    float getCellSize() const { return m_cellSize; }
    int getCatacombMapId() const { return m_grid.id; }

private:
    void drawMaze();
    /// The floor picture of an open cell by its open neighbours.
    std::string chooseFloorTile(int x, int y) const;

    CatacombLayout m_grid;
    std::shared_ptr<GUICatacombPad> m_pad;
    float m_cellSize = 0.f;
    float m_scale = 0.f;
    bool m_shown = false;
};
