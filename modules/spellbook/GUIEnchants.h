#pragma once
// The enchanting window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIEnchants : public MainScreen::LeastWindow {
public:
    GUIEnchants() : LeastWindow("GUIEnchants", "GUIEnchants") {}

    /// Asks to confirm the removal of a meta.
    void confirmRemoveMeta(int a, int b, int c) {
        logCall("confirmRemoveMeta", arg(a) + "," + arg(b) + "," + arg(c));
    }
    /// Takes the meta of that template into its meta cell.
    void insertMeta(int metaTplId) { logCall("insertMeta", arg(metaTplId)); }
};
