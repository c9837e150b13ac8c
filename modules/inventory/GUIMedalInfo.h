#pragma once
// The medal card. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIMedalInfo : public MainScreen::LeastWindow {
public:
    GUIMedalInfo() : LeastWindow("GUIMedalInfo", "GUIMedalInfo") {}
};
