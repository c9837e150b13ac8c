#pragma once
// The heal request window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class HealRequested;

class GUIHealRequested : public MainScreen::LeastWindow {
public:
    GUIHealRequested() : LeastWindow("GUIHealRequested", "GUIHealRequested") {}

    void addRequest(const std::shared_ptr<HealRequested>& /*request*/) { logCall("addRequest"); }
};
