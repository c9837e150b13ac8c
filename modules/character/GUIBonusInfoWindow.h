#pragma once
// The bonus information window (0: killed bots, 1: killed users). Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIBonusInfoWindow : public MainScreen::LeastWindow {
public:
    explicit GUIBonusInfoWindow(int variant)
        : LeastWindow("GUIBonusInfoWindow", "GUIBonusInfoWindow"), m_variant(variant) {
        logCall("construct", arg(variant));
    }
    int getVariant() const { return m_variant; }

private:
    int m_variant;
};
