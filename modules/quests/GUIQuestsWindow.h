#pragma once
// The quest journal. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIQuestsWindow : public MainScreen::LeastWindow {
public:
    GUIQuestsWindow() : LeastWindow("GUIQuestsWindow", "GUIQuestsWindow") {}
    /// Rebuilds its lists; clearSelection forgets the selected task.
    void refresh() { logCall("refresh"); }
    void clearSelection() { logCall("clearSelection"); }
};
