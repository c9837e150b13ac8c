#pragma once
// The end-to-end fixture of the quests' windows: the location screen with the task window, its
// task and its goals' rows.

#include <memory>
#include <string>

#include "modules/quests/GUITaskContent.h"
#include "modules/quests/GUITaskGoal.h"
#include "modules/quests/GUITaskWindow.h"
#include "tests/e2e/LocationScreenFixture.h"

namespace qm::test {

class EndToEndWithQuests : public EndToEndOnLocation {
protected:
    using EndToEndOnLocation::EndToEndOnLocation;

    std::shared_ptr<GUITaskWindow> taskWindow() const { return window<GUITaskWindow>("taskWindow"); }
    /// The task window is open on the task with its content.
    bool taskWindowOn(int taskId) const {
        auto w = taskWindow();
        return w && w->isOpen() && w->getCurrentTaskId() == taskId && w->getContent();
    }
    /// The open task's row of the goal; null when none.
    std::shared_ptr<GUITaskGoal> goalRow(int goalId) const {
        auto w = taskWindow();
        if (!w || !w->getContent()) return nullptr;
        return std::dynamic_pointer_cast<GUITaskGoal>(
            w->getContent()->getGoalsList()->findChildByName("task_goal_" + std::to_string(goalId), true, false));
    }
};

}  // namespace qm::test
