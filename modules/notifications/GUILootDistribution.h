#pragma once
// The loot distribution window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class PartyItem;

class GUILootDistribution : public MainScreen::LeastWindow {
public:
    GUILootDistribution() : LeastWindow("GUILootDistribution", "GUILootDistribution") {}

    void setup(const std::string& text, const PartyItem& /*item*/, int value) {
        logCall("setup", text + "," + arg(value));
    }
};
