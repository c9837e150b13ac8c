#pragma once
// The ship rename window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIShipRenameWindow : public MainScreen::LeastWindow {
public:
    GUIShipRenameWindow() : LeastWindow("GUIShipRenameWindow", "GUIShipRenameWindow") {}
};
