#pragma once
// The farm seed window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

struct FarmPoint;

class GUIFarmSeedWindow : public MainScreen::LeastWindow {
public:
    GUIFarmSeedWindow() : LeastWindow("GUIFarmSeedWindow", "GUIFarmSeedWindow") {}

    /// Sets the window up for the point's seeds, nets and improvements.
    void setup(const FarmPoint& /*point*/) { logCall("setup"); }
};
