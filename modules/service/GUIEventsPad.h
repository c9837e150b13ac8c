#pragma once
// The game events pad. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIEventsPad : public MainScreen::LeastPanel {
public:
    GUIEventsPad() : LeastPanel("GUIEventsPad", "GUIEventsPad") {}
    /// Rebuilds its event panels.
    void rebuild() { logCall("rebuild"); }
};
