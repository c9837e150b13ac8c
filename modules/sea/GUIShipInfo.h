#pragma once
// The ship information window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIShipInfo : public MainScreen::LeastWindow {
public:
    GUIShipInfo() : LeastWindow("GUIShipInfo", "GUIShipInfo") {}

    void setShip(const std::string& shipId, const std::string& text) {
        logCall("setShip", shipId + "," + text);
    }
};
