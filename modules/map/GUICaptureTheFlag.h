#pragma once
// The capture-the-flag widgets of the ancient-capital battleground: one team's bobbing flag, the
// world map's area markers (stolen flags, team mates) and the map layer that holds them.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUISprite;

/// Places a frame with its top edge centred below the main screen's top panel.
void positionAtTopCentre(GUIFrame& frame);

/// One team's flag; it bobs and pulses while stolen.
class GUIFlagPanel : public GUIFrame {
public:
    explicit GUIFlagPanel(const std::string& colour);
    ~GUIFlagPanel() override;

    void setBouncing(bool on);
    bool isBouncing() const { return m_bouncing != 0; }
    void update(float dt) override;

    const std::shared_ptr<GUISprite>& getFlag() const { return m_flag; }
    /// The flag's rest height (centre y).
    int getRestY() const;

private:
    std::shared_ptr<GUISprite> m_flag;
    int m_bouncing = 0;
    float m_phase = 0.f;
    float m_speed = 360.f;
    float m_amplitude = 10.f;
};

/// The marker beside one area of the map: the flags lying there and a figure for team mates.
class GUICaptureTheFlagIcon : public GUIFrame {
public:
    explicit GUICaptureTheFlagIcon(int areaId);
    ~GUICaptureTheFlagIcon() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The figure opens the list of the team mates in the area.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void updateTeamMarker();
    void updateFlags();

    int getAreaId() const { return m_areaId; }
    const std::shared_ptr<GUISprite>& getRedFlag() const { return m_redFlag; }
    const std::shared_ptr<GUISprite>& getBlueFlag() const { return m_blueFlag; }
    const std::shared_ptr<GUISprite>& getTeamMarker() const { return m_teamMarker; }

private:
    int m_areaId;
    std::shared_ptr<GUISprite> m_redFlag;
    std::shared_ptr<GUISprite> m_blueFlag;
    std::shared_ptr<GUISprite> m_teamMarker;
};

/// The transparent layer of the map with one marker per placed area of the shown map.
class GUICaptureTheFlagIconsPad : public GUIFrame {
public:
    void showMap(int mapId, float scale);
    void clear();
    int getMapId() const { return m_mapId; }

private:
    int m_mapId = 0;
};
