#pragma once
// The menu button column of the HUD. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIButtonPanel : public MainScreen::LeastPanel {
public:
    GUIButtonPanel() : LeastPanel("GUIButtonPanel", "GUIButtonPanel") {}
    /// Refreshes the badges and access of its buttons.
    void updateAccess() { logCall("updateAccess"); }
    /// Refreshes the highlights of the open modules' buttons.
    void refreshHighlights() { logCall("refreshHighlights"); }
};
