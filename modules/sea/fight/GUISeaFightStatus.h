#pragma once
// The sea battleground's status under the top panel, shown while the battle waits (or is over):
// the time left in the battleground's phase beside a clock, the value of the phase's
// attribute beside a money bag.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"

class GUILabel;

class GUISeaFightStatus : public MainScreen::RecordableFrame {
public:
    GUISeaFightStatus() : RecordableFrame("GUISeaFightStatus", "GUISeaFightStatus") {}
    ~GUISeaFightStatus() override;

    void init() override;
    /// Reads the battleground state again, restarts the one-second countdown and listens to the
    /// battleground's phase and attribute events.
    void refresh();
    /// Stops counting and listening; the value half is shown again.
    void reset();
    /// The time label from the phase's end ("0" once passed).
    void refreshTimer();
    /// The value label from the phase's attribute (empty without one).
    void refreshAttrValue();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    const std::shared_ptr<GUILabel>& getTimeLabel() const { return m_timeLabel; }
    const std::shared_ptr<GUILabel>& getValueLabel() const { return m_valueLabel; }
    const std::shared_ptr<GUIFrame>& getValueHalf() const { return m_valueHalf; }
    float getCountdown() const { return m_countdown; }

private:
    void stopListening();
    void place();

    std::shared_ptr<GUIFrame> m_timeHalf;
    std::shared_ptr<GUIFrame> m_valueHalf;
    std::shared_ptr<GUILabel> m_timeLabel;
    std::shared_ptr<GUILabel> m_valueLabel;
    double m_secondsLeft = 0.0;
    float m_countdown = 0.f;
};
