#pragma once
// The followed-tasks list of the HUD. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUITaskList : public MainScreen::LeastPanel {
public:
    GUITaskList() : LeastPanel("GUITaskList", "GUITaskList") {}
};
