#pragma once
// The mentors support window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIMentorsSupport : public MainScreen::LeastWindow {
public:
    GUIMentorsSupport() : LeastWindow("GUIMentorsSupport", "mentors_support") {}
};
