#pragma once
// The followed-tasks list of the HUD. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUITaskList : public MainScreen::LeastPanel {
public:
    GUITaskList() : LeastPanel("GUITaskList", "GUITaskList") {}
    /// Refreshes one task or goal, all tasks (refresh) or starts over (reset).
    void refreshTask(int taskId) { logCall("refreshTask", arg(taskId)); }
    void refreshGoal(int goalId) { logCall("refreshGoal", arg(goalId)); }
    void refresh(bool rebuild) { logCall("refresh", arg(rebuild)); }
    void reset() { logCall("reset"); }
};
