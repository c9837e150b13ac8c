#pragma once
// The location screen of the main screen: the frame that holds the main location view.
// Placeholder panel: it records the calls made on it in the window call log.

#include <memory>
#include <utility>

#include "modules/location/AreaMap.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/LeastForm.h"

class GUIMainAreaFrame : public MainScreen::LeastPanel {
public:
    GUIMainAreaFrame() : GUIMainAreaFrame(std::make_shared<AreaMap>()) {}
    /// The location screen on the given map.
    explicit GUIMainAreaFrame(std::shared_ptr<AreaMap> map)
        : LeastPanel("GUIMainAreaFrame", "GUIMainAreaFrame"),
          m_mainArea(std::make_shared<GUIMainArea>(std::move(map))) {}

    const std::shared_ptr<GUIMainArea>& getMainArea() const { return m_mainArea; }

private:
    std::shared_ptr<GUIMainArea> m_mainArea;
};
