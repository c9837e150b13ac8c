#pragma once
// The unique item purchase window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIUniqueItemBuyWindow : public MainScreen::LeastWindow {
public:
    GUIUniqueItemBuyWindow() : LeastWindow("GUIUniqueItemBuyWindow", "GUIUniqueItemBuyWindow") {}
};
