#pragma once
// The tutorial overlay. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUITutorialPad : public MainScreen::LeastPanel {
public:
    GUITutorialPad() : LeastPanel("GUITutorialPad", "GUITutorialPad") {}
};
