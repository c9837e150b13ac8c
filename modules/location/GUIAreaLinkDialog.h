#pragma once
// The area link dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIAreaLinkDialog : public MainScreen::LeastWindow {
public:
    GUIAreaLinkDialog() : LeastWindow("GUIAreaLinkDialog", "GUIAreaLinkDialog") {}

    void setup(int linkId) { logCall("setup", arg(linkId)); }
};
