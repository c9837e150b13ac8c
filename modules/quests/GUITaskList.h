#pragma once
// The followed-task strip at the left edge of the main screen in the world state: one round entry
// per current task of the player, the most pressing first. An entry shows the task's icon, the
// task tooltip on hover, and for two seconds a hint beside it when a goal becomes followed, the
// task is new, can be finished or a goal made progress; a click opens the task window on the task.
// The strip only reads the user model and clears a task's goal-changed flag. Its opening, closing
// and the main screen's calls are written to the window call recorder as "GUITaskList". Main thread
// only.

#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/GUIScrollPanel.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIQuestIcon;
class TaskListActionPointer;
class TaskVO;

/// True when task a stands above task b in the strip.
bool compareFollowedTasks(const TaskVO& a, const TaskVO& b);

class GUITaskListItem : public GUIFrame {
public:
    static constexpr const char* kFollowIcon = "static/data/gui/follow/taskFollowIcon.png";
    static constexpr const char* kNewIcon = "static/data/gui/follow/taskNewIcon.png";
    static constexpr const char* kCompleteIcon = "static/data/gui/follow/taskCompleteIcon.png";
    static constexpr const char* kProgressIcon = "static/data/gui/follow/taskProgressIcon.png";
    static constexpr const char* kCompleteSound = "varnok_task_complete";
    static constexpr float kHintSeconds = 2.f;

    explicit GUITaskListItem(int taskId);
    ~GUITaskListItem() override;

    /// The state hints (following, new, finishable) that changed since the last call, and the
    /// icon's redraw.
    void refreshState();
    /// The goal's progress hint: reached, or its hint with the count.
    void showProgress(int goalId);

    void createIcon();
    void releaseIcon();
    /// Takes over a hint still standing beside an entry of the same task that a rebuild drops,
    /// so that the hint keeps its time instead of vanishing with the old entry.
    void adoptHint(GUITaskListItem& old);

    int getTaskId() const { return m_taskId; }
    const std::shared_ptr<GUIQuestIcon>& getIcon() const { return m_icon; }
    const std::shared_ptr<TaskListActionPointer>& getPointer() const { return m_pointer; }
    /// The text of the last hint shown; empty before the first.
    const std::string& getLastHint() const { return m_lastHint; }

private:
    void showHint(const std::string& icon, const std::string& text, const std::string& sound);

    std::shared_ptr<GUIQuestIcon> m_icon;
    std::shared_ptr<TaskListActionPointer> m_pointer;
    int m_lastFollowedGoalId = 0;
    bool m_lastFinish = false;
    bool m_lastNew = false;
    int m_taskId = 0;
    std::string m_lastHint;
};

class GUITaskList : public MainScreen::RecordableWindow<GUIScrollPanel> {
public:
    static constexpr int kItemEventId = -62;
    static constexpr const char* kMeasureImage = "static/data/gui/quests/circleFrameHighlightGold.png";

    GUITaskList();
    ~GUITaskList() override;
    void init() override;

    /// Bus event 119: a task changed; rebuilds with fresh entries (its hints show again).
    void refreshTask(int taskId);
    /// Bus event 120: a goal changed; re-orders keeping the entries and shows its progress.
    void refreshGoal(int goalId);
    /// Sets the height for the dragon's change; with reserve 160 less.
    void refresh(bool reserve);
    /// Bus event 121: the tasks were read again; rebuilds with fresh entries.
    void reset();

    /// The listed tasks in strip order, as entries (fresh ones, or the kept ones of the same
    /// tasks).
    void rebuild(bool keepItems);
    /// Bus event 302: the HUD's height changed.
    void relayout();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    std::shared_ptr<GUITaskListItem> findItem(int taskId) const;
    /// The entries' task ids, top to bottom.
    std::vector<int> listedTaskIds() const;

private:
    void createIcons();
    void releaseIcons();
    std::vector<std::shared_ptr<GUITaskListItem>> items() const;
    void setHeightKeepingOffset(int height);
};
