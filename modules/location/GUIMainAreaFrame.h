#pragma once
// The location screen of the main screen: the frame above the bottom panels that holds the main
// location view, moves it towards its camera target (a jump or a glide), keeps it within bounds
// once there, switches it to the player's location (bus 170, and 98 when a sea battle ends) and
// hands it the player's link set (104) and farm points (141); its layout follows the bottom HUD
// (302). A new location refreshes the main screen's status panels; a sea battle's end closes the
// battle's HUD.

#include <memory>
#include <utility>

#include "modules/location/AreaMap.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIMainAreaFrame : public MainScreen::RecordableFrame {
public:
    GUIMainAreaFrame();
    /// The location screen on the given map.
    explicit GUIMainAreaFrame(std::shared_ptr<AreaMap> map);
    ~GUIMainAreaFrame() override;

    /// Adds the area, lays the frame out, subscribes its bus events and, when the player already
    /// stands somewhere, shows that location with its link set.
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The camera work while the frame is open and the map ready, then the widget update.
    void update(float dt) override;

    const std::shared_ptr<GUIMainArea>& getArea() const { return m_area; }
    const std::shared_ptr<GUIMainArea>& getMainArea() const { return m_area; }

    /// Shows the player's location, closes the windows bound to the last one and starts the
    /// links panel's wait.
    void switchToPlayerArea();
    /// Applies the player's link set once the map is ready; until then it waits.
    void refillAreaLinks();
    /// Size and position from the bottom HUD's heights.
    void layout();

    bool isInstantCamera() const { return m_instantCamera; }
    float getCameraSpeed() const { return m_cameraSpeed; }

private:
    void moveCamera(float dt);

    std::shared_ptr<GUIMainArea> m_area;
    bool m_instantCamera = true;
    float m_cameraSpeed = 200.f;
};
