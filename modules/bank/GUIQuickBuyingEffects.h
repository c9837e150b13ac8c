#pragma once
// The quick-buy effects window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIQuickBuyingEffects : public MainScreen::LeastWindow {
public:
    GUIQuickBuyingEffects() : LeastWindow("GUIQuickBuyingEffects", "quickBuyEffect") {}
};
