#pragma once
// The medal card. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "core/events/EventParams.h"

class GUIMedalInfo : public MainScreen::LeastWindow {
public:
    GUIMedalInfo() : LeastWindow("GUIMedalInfo", "GUIMedalInfo") {}

    /// Fills the card from the parameters (title, quality, reply and chat buttons).
    void fill(const EventParams& params) { logCall("fill", std::to_string(params.size())); }
};
