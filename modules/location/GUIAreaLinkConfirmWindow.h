#pragma once
// The area link confirmation. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class PropertyBag;

class GUIAreaLinkConfirmWindow : public MainScreen::LeastWindow {
public:
    GUIAreaLinkConfirmWindow() : LeastWindow("GUIAreaLinkConfirmWindow", "GUIAreaLinkConfirmWindow") {}

    /// Fills and opens the window for the link and the action record (token, confirmation id).
    void setup(int linkId, const PropertyBag& /*action*/) { logCall("setup", arg(linkId)); }
};
