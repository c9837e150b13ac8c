#pragma once
// The preset rename window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIPresetRenameWindow : public MainScreen::LeastWindow {
public:
    GUIPresetRenameWindow() : LeastWindow("GUIPresetRenameWindow", "GUIPresetRenameWindow") {}

    void setup(int presetId, const std::string& name) { logCall("setup", arg(presetId) + "," + name); }
};
