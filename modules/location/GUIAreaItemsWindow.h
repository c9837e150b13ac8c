#pragma once
// The location items window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIAreaItemsWindow : public MainScreen::LeastWindow {
public:
    GUIAreaItemsWindow() : LeastWindow("GUIAreaItemsWindow", "GUIAreaItemsWindow") {}

    /// Shows itself with the title.
    void showWithTitle(const std::string& title) {
        logCall("showWithTitle", title);
        open();
    }
};
