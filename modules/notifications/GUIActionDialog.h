#pragma once
// The action dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIActionDialog : public MainScreen::LeastWindow {
public:
    GUIActionDialog() : LeastWindow("GUIActionDialog", "GUIActionDialog") {}
};
