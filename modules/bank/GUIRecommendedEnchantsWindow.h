#pragma once
// The recommended enchants window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class ItemData;

class GUIRecommendedEnchantsWindow : public MainScreen::LeastWindow {
public:
    GUIRecommendedEnchantsWindow()
        : LeastWindow("GUIRecommendedEnchantsWindow", "GUIRecommendedEnchantsWindow") {}

    void setup(const ItemData& /*item*/, int value) { logCall("setup", arg(value)); }
};
