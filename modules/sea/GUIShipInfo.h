#pragma once
// The ship information window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIShipInfo : public MainScreen::LeastWindow {
public:
    GUIShipInfo() : LeastWindow("GUIShipInfo", "GUIShipInfo") {}

    /// Shows the ship of that template and id.
    void setShip(int shipTplId, const std::string& shipId) {
        logCall("setShip", arg(shipTplId) + "," + shipId);
    }
};
