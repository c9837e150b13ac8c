#pragma once
// The repair window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class ItemData;

class GUIRepairWindow : public MainScreen::LeastWindow {
public:
    GUIRepairWindow() : LeastWindow("GUIRepairWindow", "GUIRepairWindow") {}

    void setup(const ItemData& /*item*/, int value) { logCall("setup", arg(value)); }
    /// The set-up by text.
    void setupFor(const std::string& text) { logCall("setupFor", text); }
};
