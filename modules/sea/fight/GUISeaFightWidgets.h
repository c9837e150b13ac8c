#pragma once
// The sea-fight screen. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "modules/main_screen/LeastForm.h"

class GUISeaFightWidgets : public MainScreen::LeastPanel {
public:
    GUISeaFightWidgets() : LeastPanel("GUISeaFightWidgets", "GUISeaFightWidgets") {}

    /// Takes the sea fight's progress.
    void updateProgress(const core::Amf& /*progress*/) { logCall("updateProgress"); }
};
