#pragma once
// The ships of the sea routes on the world map. Least form: it keeps the map and the zoom it was
// asked to show.

#include "gui/GUIFrame.h"

class GUIShipAnimation : public GUIFrame {
public:
    /// Removes every ship.
    void clear() {
        removeAllChildren(true);
        m_mapId = 0;
        m_zoom = 0.f;
    }
    /// Shows the ships of the map at the zoom.
    void setMap(int mapId, float zoom) {
        m_mapId = mapId;
        m_zoom = zoom;
    }
    int getMapId() const { return m_mapId; }
    float getZoom() const { return m_zoom; }

private:
    int m_mapId = 0;
    float m_zoom = 0.f;
};
