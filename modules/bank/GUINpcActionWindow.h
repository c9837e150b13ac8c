#pragma once
// The NPC action window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUINpcActionWindow : public MainScreen::LeastWindow {
public:
    GUINpcActionWindow() : LeastWindow("GUINpcActionWindow", "GUINpcActionWindow") {}

    void setup(int offerId) { logCall("setup", arg(offerId)); }
};
