#pragma once
// The clan list window. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIClanGenericListWindow : public MainScreen::LeastPanel {
public:
    GUIClanGenericListWindow() : LeastPanel("GUIClanGenericListWindow", "GUIClanGenericListWindow") {}
};
