#pragma once
// The recommended items window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include <vector>

class Slot;

class GUIRecommendedItemsWindow : public MainScreen::LeastWindow {
public:
    GUIRecommendedItemsWindow() : LeastWindow("GUIRecommendedItemsWindow", "GUIRecommendedItemsWindow") {}

    /// Sets the window up for the equipment slots.
    void setup(const std::vector<const Slot*>& slots) { logCall("setup", std::to_string(slots.size())); }
};
