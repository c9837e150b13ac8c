#pragma once
// The task window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUITaskWindow : public MainScreen::LeastWindow {
public:
    GUITaskWindow() : LeastWindow("GUITaskWindow", "GUITaskWindow") {}
    /// Refreshes the task or its goals.
    void refreshTask(int taskId) { logCall("refreshTask", arg(taskId)); }
    void refreshGoals() { logCall("refreshGoals"); }
    /// Shows the task (0: the default task).
    void showTask(int taskId) { logCall("showTask", arg(taskId)); }
    /// Finishes (true) or cancels its task.
    void finishTask() { logCall("finishTask"); }
    void cancelTask() { logCall("cancelTask"); }
};
