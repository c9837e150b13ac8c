#pragma once
// The events pad's panel of the player's clan war (declared or running), driven by the clan
// state of the user model.

#include <memory>

#include "modules/service/events/GUIBaseEventPanel.h"

class GUIClanWarEventCounter;

class GUIClanWarEventPanel : public GUIBaseEventPanel {
public:
    GUIClanWarEventPanel();
    ~GUIClanWarEventPanel() override;
    void init() override;

    void rebuild() override;
    void clearCounters() override;
    void bind(int id) override;
    void unbind() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    std::shared_ptr<GUIClanWarEventCounter> getCounter() const { return m_counter; }

private:
    void listenWar(bool on);

    std::shared_ptr<GUIClanWarEventCounter> m_counter;
    bool m_listening = false;
};
