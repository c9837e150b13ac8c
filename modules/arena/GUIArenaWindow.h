#pragma once
// The arena and battleground queues. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIArenaWindow : public MainScreen::LeastWindow {
public:
    GUIArenaWindow() : LeastWindow("GUIArenaWindow", "GUIArenaWindow") {}
    /// Shows the arena entry of that id.
    void showEntry(int id) { logCall("showEntry", arg(id)); }
};
