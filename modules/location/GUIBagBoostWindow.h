#pragma once
// The backpack overflow window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIBagBoostWindow : public MainScreen::LeastWindow {
public:
    GUIBagBoostWindow() : LeastWindow("GUIBagBoostWindow", "GUIBagBoostWindow") {}

    /// Closes, then sets itself up for the value.
    void open(int value) {
        close();
        logCall("open", arg(value));
    }
    using LeastWindow::open;
};
