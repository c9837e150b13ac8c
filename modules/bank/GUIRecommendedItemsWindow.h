#pragma once
// The recommended items window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIRecommendedItemsWindow : public MainScreen::LeastWindow {
public:
    GUIRecommendedItemsWindow() : LeastWindow("GUIRecommendedItemsWindow", "GUIRecommendedItemsWindow") {}
};
