#pragma once
// The clan currency exchange window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIClanExchanger : public MainScreen::LeastWindow {
public:
    GUIClanExchanger() : LeastWindow("GUIClanExchanger", "GUIClanExchanger") {}
};
