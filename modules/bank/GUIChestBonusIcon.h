#pragma once
// The chest bonus icon. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIChestBonusIcon : public MainScreen::LeastPanel {
public:
    GUIChestBonusIcon() : LeastPanel("GUIChestBonusIcon", "GUIChestBonusIcon") {}
};
