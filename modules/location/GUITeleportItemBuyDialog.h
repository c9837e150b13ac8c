#pragma once
// The teleport item purchase dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUITeleportItemBuyDialog : public MainScreen::LeastWindow {
public:
    GUITeleportItemBuyDialog() : LeastWindow("GUITeleportItemBuyDialog", "GUITeleportItemBuyDialog") {}

    void setup(int a, int b, int c, int d, int e) {
        logCall("setup", arg(a) + "," + arg(b) + "," + arg(c) + "," + arg(d) + "," + arg(e));
    }
};
