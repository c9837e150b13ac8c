#pragma once
// The arena reminder. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIArenaReminder : public MainScreen::LeastWindow {
public:
    GUIArenaReminder() : LeastWindow("GUIArenaReminder", "GUIArenaReminder") {}
};
