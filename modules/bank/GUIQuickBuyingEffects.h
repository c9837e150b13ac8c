#pragma once
// The quick-buy effects window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "user/GoalVO.h"

class GUIQuickBuyingEffects : public MainScreen::LeastWindow {
public:
    GUIQuickBuyingEffects() : LeastWindow("GUIQuickBuyingEffects", "quickBuyEffect") {}

    /// Points at its element the quest target names.
    void showQuestTarget(const TargetObjectVO& target) { logCall("showQuestTarget", target.getSubType()); }
    /// Removes its quest pointers.
    void clearQuestTargets() { logCall("clearQuestTargets"); }
};
