#pragma once
// The item card. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIItemInfo : public MainScreen::LeastWindow {
public:
    GUIItemInfo() : LeastWindow("GUIItemInfo", "GUIItemInfo") {}
    /// Shows its item again.
    void refresh() { logCall("refresh"); }
    /// Puts its item into the house chest ("itemToChest"); the card stays open.
    void confirmClanChest() { logCall("confirmClanChest"); }
};
