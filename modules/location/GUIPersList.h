#pragma once
// The members list of one fight team. Placeholder: its module completes it; until then it is a
// frame that records the UI events its rows send it.

#include <vector>

#include "gui/GUIFrame.h"

class GUIPersList : public GUIFrame {
public:
    void onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) override {
        m_events.push_back({sender, code});
    }
    struct Event {
        GUIWidget* sender;
        int code;
    };
    const std::vector<Event>& getEvents() const { return m_events; }

private:
    std::vector<Event> m_events;
};
