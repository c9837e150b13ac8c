#pragma once
// The world map's catacomb map and capture-the-flag icons. Least forms: they keep what they were
// asked to show.

#include "gui/GUIFrame.h"

/// The flags of the capture-the-flag battle on the map.
class GUICaptureTheFlagIconsPad : public GUIFrame {
public:
    void showMap(int mapId, float scale) {
        m_mapId = mapId;
        m_scale = scale;
    }
    void clear() {
        removeAllChildren(true);
        m_mapId = 0;
    }
    int getMapId() const { return m_mapId; }
    float getShownScale() const { return m_scale; }

private:
    int m_mapId = 0;
    float m_scale = 0.f;
};

/// A catacomb map drawn from its grid.
class GUICatacombMap : public GUIFrame {
public:
    /// Shows the catacomb map fitted to the size.
    void setMap(int catacombMapId, int width, int height) {
        m_catacombMapId = catacombMapId;
        setSize(width, height);
    }
    /// The fit factor of the grid; 0 until the grid is drawn.
    float getScale() const { return 0.f; }
    void clear() {
        removeAllChildren(true);
        m_catacombMapId = 0;
    }
    int getCatacombMapId() const { return m_catacombMapId; }

private:
    int m_catacombMapId = 0;
};
