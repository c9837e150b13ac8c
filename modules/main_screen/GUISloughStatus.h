#pragma once
// The slough battleground status. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUISloughStatus : public MainScreen::LeastPanel {
public:
    GUISloughStatus() : LeastPanel("GUISloughStatus", "GUISloughStatus") {}
    /// Reads its state again.
    void refresh() { logCall("refresh"); }
    /// Forgets its state (and stops listening to its events).
    void reset() { logCall("reset"); }
};
