#pragma once
// An event counter counting down to the event's finish time: "title:" and the remaining time,
// side by side while compact, one over the other (in the large font) while expanded. The time
// label changes only when the whole seconds change.

#include <memory>

#include "modules/service/events/GUIBaseEventCounter.h"

class GUILabel;

class GUITimeEventCounter : public GUIBaseEventCounter {
public:
    GUITimeEventCounter(int eventId, const EventCounter* tpl, int width);
    ~GUITimeEventCounter() override;
    void init() override;
    void setExpanded(bool expanded) override;
    void update(float dt) override;

    std::shared_ptr<GUILabel> getTitleLabel() const { return m_titleLabel; }
    std::shared_ptr<GUILabel> getTimeLabel() const { return m_timeLabel; }
    /// How many times the time label was set (for tests).
    int getTimeSets() const { return m_timeSets; }

private:
    void refresh(bool force);

    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_timeLabel;
    double m_finishTime = 0.0;
    int m_shownSeconds = 0;
    int m_timeSets = 0;
};
