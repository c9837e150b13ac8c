#pragma once
// The strip under the top panel while the player sails in a ship's crew: the voyage's time left,
// or, once the kraken's link shows among the player's area links, the countdown to the sea
// fight. Bus events only ask for a refresh; it runs in the next frame's update.

#include <memory>
#include <string>

#include "core/utils/Countdown.h"
#include "modules/main_screen/RecordableWindow.h"

class GUILabel;

class GUISeaJourneyStatus : public MainScreen::RecordableFrame {
public:
    GUISeaJourneyStatus();
    ~GUISeaJourneyStatus() override;

    /// 104 with the kraken's link: a trap; 235, 236, 240, 241: a refresh at the next frame.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The countdown, the pending refresh, then the voyage's time while it sails.
    void update(float dt) override;

    /// Follows the ship (the crew party's id) and refreshes; whether the strip shows something.
    bool start(const std::string& shipId);
    /// Stops following: no countdown, no text, no ship, no events.
    void reset();
    /// The fight countdown while the trap runs, else the voyage while the crew's ship sails, else
    /// closed and reset; whether the strip shows something.
    bool refresh();

    const std::string& getShipId() const { return m_shipId; }
    const std::shared_ptr<GUILabel>& getLabel() const { return m_label; }
    bool isTrapped() const { return m_trapped; }
    bool isRefreshPending() const { return m_refreshPending; }
    bool isCountdownRunning() const { return m_countdown.isRunning(); }
    int getRefreshCount() const { return m_refreshes; }

private:
    void listen(bool on);
    void showFightText(int secondsLeft);

    Utils::Countdown m_countdown;
    std::shared_ptr<GUILabel> m_label;
    std::string m_shipId;
    bool m_refreshPending = false;
    bool m_trapped = false;
    int m_refreshes = 0;
};
