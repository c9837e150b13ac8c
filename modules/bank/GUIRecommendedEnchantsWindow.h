#pragma once
// The recommended enchants window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <set>
#include <string>

#include "modules/main_screen/LeastForm.h"

class ItemData;

class GUIRecommendedEnchantsWindow : public MainScreen::LeastWindow {
public:
    GUIRecommendedEnchantsWindow()
        : LeastWindow("GUIRecommendedEnchantsWindow", "GUIRecommendedEnchantsWindow") {}

    /// The enchantments recommended for the enchant slots (by code) of the item template.
    void setup(const std::set<std::string>& slotCodes, int itemTplId) {
        std::string codes;
        for (const auto& code : slotCodes) codes += (codes.empty() ? "" : ",") + code;
        logCall("setup", codes + " " + arg(itemTplId));
    }
};
