#pragma once
// The NPC dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUINpcDialog : public MainScreen::LeastWindow {
public:
    GUINpcDialog() : LeastWindow("GUINpcDialog", "npcDialog") {}
    /// Shows the dialog's current state again.
    void refresh() { logCall("refresh"); }
};
