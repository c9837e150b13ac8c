#pragma once
// The bag part of the character window. Placeholder panel: its module completes it; until then it
// records the calls made on it in the window call log.

#include "modules/main_screen/LeastForm.h"
#include "user/GoalVO.h"

class GUIBag : public MainScreen::LeastPanel {
public:
    GUIBag() : LeastPanel("GUIBag", "GUIBag") {}

    /// Points at its element the quest target names.
    void showQuestTarget(const TargetObjectVO& target) { logCall("showQuestTarget", target.getSubType()); }
    /// Removes its quest pointers.
    void clearQuestTargets() { logCall("clearQuestTargets"); }
    /// Redraws its cells when open; otherwise marks itself for a rebuild on opening.
    void refreshCells() { logCall("refreshCells"); }
};
