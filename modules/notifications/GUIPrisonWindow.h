#pragma once
// The prison window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIPrisonWindow : public MainScreen::LeastWindow {
public:
    GUIPrisonWindow() : LeastWindow("GUIPrisonWindow", "prisonWindow") {}

    /// Rebuilds the prison text.
    void refresh() { logCall("refresh"); }
};
