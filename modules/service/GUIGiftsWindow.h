#pragma once
// The gifts window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIGiftsWindow : public MainScreen::LeastWindow {
public:
    GUIGiftsWindow() : LeastWindow("GUIGiftsWindow", "GUIGiftsWindow") {}

    /// Shows the gifts of the player.
    void show(const std::string& nick, bool flag) { logCall("show", nick + "," + arg(flag)); }
};
