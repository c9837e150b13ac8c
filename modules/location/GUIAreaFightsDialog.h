#pragma once
// The dialog of the fights on the location. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIAreaFightsDialog : public MainScreen::LeastWindow {
public:
    GUIAreaFightsDialog() : LeastWindow("GUIAreaFightsDialog", "areaFightsDialog") {}
};
