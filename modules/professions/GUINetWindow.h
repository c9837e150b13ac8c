#pragma once
// The fishing net window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "core/events/EventParams.h"

class GUINetWindow : public MainScreen::LeastWindow {
public:
    GUINetWindow() : LeastWindow("GUINetWindow", "GUINetWindow") {}

    void setup(const EventParams& params) { logCall("setup", std::to_string(params.size())); }
};
