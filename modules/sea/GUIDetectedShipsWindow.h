#pragma once
// The detected ships window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIDetectedShipsWindow : public MainScreen::LeastWindow {
public:
    GUIDetectedShipsWindow() : LeastWindow("GUIDetectedShipsWindow", "detectShipsWindow") {}
};
