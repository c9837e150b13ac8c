#pragma once
// The curse-player dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUICurseUserDialog : public MainScreen::LeastWindow {
public:
    GUICurseUserDialog() : LeastWindow("GUICurseUserDialog", "GUICurseUserDialog") {}
    /// Rebuilds its content.
    void refresh() { logCall("refresh"); }
};
