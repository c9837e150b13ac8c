#pragma once
// The events pad's panel of one running event: its title, its counters and, while open, its
// description, the follow and stop buttons that point the way to the event's area, the task
// button (when a task of the player belongs to the event) or the link to the event's page.

#include <memory>

#include "modules/service/events/GUIBaseEventPanel.h"

class GUIWidget;

class GUIEventPanel : public GUIBaseEventPanel {
public:
    GUIEventPanel();
    ~GUIEventPanel() override;
    void init() override;

    void rebuild() override;
    void clearCounters() override;
    void bind(int id) override;
    void unbind() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getFollowTarget() const { return m_followTarget; }
    int getTaskId() const { return m_taskId; }
    std::shared_ptr<GUIWidget> getFollowButton() const { return m_followButton; }
    std::shared_ptr<GUIWidget> getStopButton() const { return m_stopButton; }
    std::shared_ptr<GUIWidget> getTaskButton() const { return m_taskButton; }

private:
    /// The area behind the first link of the shortest route to one of the areas; 0 when none.
    void findFollowTarget(const std::vector<int>& areas);
    void listenArea(bool on);

    std::shared_ptr<GUIWidget> m_followButton;
    std::shared_ptr<GUIWidget> m_stopButton;
    std::shared_ptr<GUIWidget> m_taskButton;
    int m_followTarget = 0;
    int m_taskId = 0;
    bool m_listening = false;
};
