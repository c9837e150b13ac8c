#pragma once
// The teleport dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUITeleportDialog : public MainScreen::LeastWindow {
public:
    GUITeleportDialog() : LeastWindow("GUITeleportDialog", "teleportDialog") {}
};
