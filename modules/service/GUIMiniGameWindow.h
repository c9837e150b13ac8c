#pragma once
// The mini-game window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIMiniGameWindow : public MainScreen::LeastWindow {
public:
    GUIMiniGameWindow() : LeastWindow("GUIMiniGameWindow", "GUIMiniGameWindow") {}

    void setup(int miniGameId) { logCall("setup", arg(miniGameId)); }
};
