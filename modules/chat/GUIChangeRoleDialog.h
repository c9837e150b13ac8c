#pragma once
// The change-role dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class BaseUser;

class GUIChangeRoleDialog : public MainScreen::LeastWindow {
public:
    GUIChangeRoleDialog() : LeastWindow("GUIChangeRoleDialog", "GUIChangeRoleDialog") {}

    void setup(const BaseUser& /*user*/, int value) { logCall("setup", arg(value)); }
};
