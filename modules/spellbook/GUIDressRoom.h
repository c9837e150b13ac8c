#pragma once
// The dress room. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIDressRoom : public MainScreen::LeastWindow {
public:
    GUIDressRoom() : LeastWindow("GUIDressRoom", "dressroom") {}
};
