#pragma once
// The miner window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIMinerWindow : public MainScreen::LeastWindow {
public:
    GUIMinerWindow() : LeastWindow("GUIMinerWindow", "GUIMinerWindow") {}

    void setup(int farmPointGroupId) { logCall("setup", arg(farmPointGroupId)); }
};
