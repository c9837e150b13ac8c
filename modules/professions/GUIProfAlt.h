#pragma once
// The profession tooltip window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIProfAlt : public MainScreen::LeastWindow {
public:
    GUIProfAlt() : LeastWindow("GUIProfAlt", "GUIProfAlt") {}
};
