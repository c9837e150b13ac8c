#pragma once
// The player trade dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUITradeDialog : public MainScreen::LeastWindow {
public:
    GUITradeDialog() : LeastWindow("GUITradeDialog", "GUITradeDialog") {}
};
