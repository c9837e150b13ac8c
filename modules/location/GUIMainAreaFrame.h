#pragma once
// The location screen of the main screen: the frame above the bottom panels that holds the main
// location view, switches it to the player's location (bus 170) and hands it the player's link
// set (bus 104); its layout follows the bottom HUD (bus 302).

#include <memory>
#include <utility>

#include "modules/location/AreaMap.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/LeastForm.h"

class GUIMainAreaFrame : public MainScreen::LeastPanel {
public:
    GUIMainAreaFrame();
    /// The location screen on the given map.
    explicit GUIMainAreaFrame(std::shared_ptr<AreaMap> map);
    ~GUIMainAreaFrame() override;

    /// Adds the area, lays the frame out, subscribes its bus events and, when the player already
    /// stands somewhere, shows that location with its link set.
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const std::shared_ptr<GUIMainArea>& getArea() const { return m_mainArea; }
    const std::shared_ptr<GUIMainArea>& getMainArea() const { return m_mainArea; }

    /// Shows the player's location (nothing when it is shown already) and starts the links
    /// panel's wait.
    void switchToPlayerArea();
    /// Applies the player's link set once the map is ready; until then it waits.
    void refillAreaLinks();
    /// Size and position from the bottom HUD's heights.
    void layout();

private:
    std::shared_ptr<GUIMainArea> m_mainArea;
};
