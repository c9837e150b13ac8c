#pragma once
// The class selection window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUISelectClass : public MainScreen::LeastWindow {
public:
    GUISelectClass() : LeastWindow("GUISelectClass", "selectclass") {}
};
