#pragma once
// The inventory's body of the simple cell card. Least form until the inventory completes it: the
// call is recorded in the window call log and the card keeps only its title. Included once, by
// the card's own source.

#include <string>

#include "core/events/EventParams.h"
#include "gui/tooltips/GUIContentAlts.h"
#include "modules/main_screen/WindowCallLog.h"

inline void GUISimpleCellAlt::setup(const EventParams& data) {
    MainScreen::WindowCallLog::record("GUISimpleCellAlt", "setup", std::to_string(data.size()));
}
