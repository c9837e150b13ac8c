#pragma once
// The sea battle's HUD layer: a transparent screen-sized frame holding the fleet bar at the top
// and the frame on which the battle's notices float. It opens when the battle scene is ready.

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIShipsProgressBar;

class GUISeaFightWidgets : public MainScreen::RecordableFrame {
public:
    GUISeaFightWidgets() : RecordableFrame("GUISeaFightWidgets", "GUISeaFightWidgets") {}
    ~GUISeaFightWidgets() override;

    void init() override;
    /// Adds a floating notice (dropped before the notices frame exists).
    void updateProgress(const core::Amf& notice);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Removes the finished notices; hides the layer in place while a screen-high chat panel is
    /// open.
    void update(float dt) override;

    const std::shared_ptr<GUIShipsProgressBar>& getShipsBar() const { return m_shipsBar; }
    const std::shared_ptr<GUIFrame>& getNotices() const { return m_notices; }

private:
    std::shared_ptr<GUIShipsProgressBar> m_shipsBar;
    std::shared_ptr<GUIFrame> m_notices;
};
