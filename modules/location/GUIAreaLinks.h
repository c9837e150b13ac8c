#pragma once
// The area links bar of the location. Placeholder panel: its module completes it; until then it
// records the calls made on it in the window call log.

#include "modules/main_screen/LeastForm.h"

class GUIAreaLinks : public MainScreen::LeastPanel {
public:
    GUIAreaLinks() : LeastPanel("GUIAreaLinks", "GUIAreaLinks") {}

    /// Closes the panel's menu and deselects its category buttons.
    void closePanel(bool clearChoice) { logCall("closePanel", arg(clearChoice)); }
    /// Whether the point (world coordinates) lies in the panel's open menu; false while no menu
    /// is open.
    bool isInsidePanel(const cocos2d::CCPoint& /*point*/) const { return false; }
    /// The seconds its navigation buttons wait; they are interactive only at 0 or less.
    void setMoveCooldown(int seconds) { logCall("setMoveCooldown", arg(seconds)); }
    /// Refreshes the links of a task or a goal.
    void refreshTask(int taskId) { logCall("refreshTask", arg(taskId)); }
    void refreshGoal(int goalId) { logCall("refreshGoal", arg(goalId)); }
};
