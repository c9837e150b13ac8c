#pragma once
// The character rename window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIRenameWindow : public MainScreen::LeastWindow {
public:
    GUIRenameWindow() : LeastWindow("GUIRenameWindow", "GUIRenameWindow") {}
};
