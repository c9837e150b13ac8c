#pragma once
// The bot attack panel. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIBotPanel : public MainScreen::LeastPanel {
public:
    GUIBotPanel() : LeastPanel("GUIBotPanel", "GUIBotPanel") {}
};
