#pragma once
// The please-wait loader. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUILoader : public MainScreen::LeastPanel {
public:
    explicit GUILoader(const std::string& name) : LeastPanel("GUILoader", name) {}
};
