#pragma once
// The healer dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIHealerDialog : public MainScreen::LeastWindow {
public:
    GUIHealerDialog() : LeastWindow("GUIHealerDialog", "GUIHealerDialog") {}
};
