#pragma once
// The the opponent's portrait panel. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIOppPanel : public MainScreen::LeastPanel {
public:
    GUIOppPanel() : LeastPanel("GUIOppPanel", "GUIOppPanel") {}
};
