#pragma once
// The arena and battleground queues. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "user/GoalVO.h"

class GUIArenaWindow : public MainScreen::LeastWindow {
public:
    GUIArenaWindow() : LeastWindow("GUIArenaWindow", "GUIArenaWindow") {}

    /// Points at its element the quest target names.
    void showQuestTarget(const TargetObjectVO& target) { logCall("showQuestTarget", target.getSubType()); }
    /// Removes its quest pointers.
    void clearQuestTargets() { logCall("clearQuestTargets"); }
    /// Shows the arena entry of that id.
    void showEntry(int id) { logCall("showEntry", arg(id)); }
};
