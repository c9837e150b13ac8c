#pragma once
// The events pad: a row hanging centred under the top panel with one panel per running event
// that has counters, plus the clan war panel while the player's clan has a war declared or runs
// one. The main screen opens and closes it and refreshes it on bus events 99, 190 and 221; the
// panels ask it through bus event 377 to open or fold them.

#include <memory>
#include <string>

#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIClanWarEventPanel;

class GUIEventsPad : public MainScreen::RecordableWindow<GUIListPanel> {
public:
    GUIEventsPad();
    ~GUIEventsPad() override;
    static std::shared_ptr<GUIEventsPad> create();
    void init() override;

    /// Brings the panels in line with the active events and the clan war state: panels whose
    /// event left go, the others are rebuilt in their places, new ones are appended in order of
    /// their events' finish times.
    void refresh();
    /// The main screen's name for refresh.
    void rebuild() {
        logCall("rebuild");
        refresh();
    }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    std::shared_ptr<GUIClanWarEventPanel> getClanWarPanel() const { return m_clanWarPanel; }

private:
    /// Hangs the pad under the top panel, centred.
    void place();

    std::shared_ptr<GUIClanWarEventPanel> m_clanWarPanel;
};
