#pragma once
// The party loot dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIPartyLootDialog : public MainScreen::LeastWindow {
public:
    GUIPartyLootDialog() : LeastWindow("GUIPartyLootDialog", "GUIPartyLootDialog") {}
};
