#pragma once
// The loot popup. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUILootPopup : public MainScreen::LeastPanel {
public:
    GUILootPopup() : LeastPanel("GUILootPopup", "GUILootPopup") {}
};
