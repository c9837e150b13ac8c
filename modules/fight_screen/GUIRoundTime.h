#pragma once
// The column at the top centre of the fight controls: the "бой закрыт" notice while the fight is
// closed, the countdown of the turn with its caption under it, and the player's damage and, in
// fights between players, kills. Listens to the fight model's information and counter events
// from its construction on. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class GUICustomRichTextView;
class GUILabel;
class GUITimer;

class GUIRoundTime : public GUIFrame {
public:
    GUIRoundTime();
    ~GUIRoundTime() override;

    static std::shared_ptr<GUIRoundTime> create();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// The notice shows for a closed fight without battleground information; the kills line in
    /// fights between players.
    void updateFightState();
    /// Rewrites the damage and kills lines.
    void updateStats();
    /// The countdown's and its caption's opacity, f of full.
    void setTimerOpacity(float f);
    /// Counts down from the server time to the end time (seconds), at opacity f.
    void startTimer(double endTime, float f);
    /// Hides the countdown and its caption and stops the countdown where it is.
    void stopTimer();

    std::shared_ptr<GUITimer> getRoundTimer() const { return m_roundTimer; }
    std::shared_ptr<GUILabel> getTurnLabel() const { return m_turnLabel; }
    std::shared_ptr<GUILabel> getClosedLabel() const { return m_closedLabel; }
    std::shared_ptr<GUIFrame> getClosedFrame() const { return m_closedFrame; }
    std::shared_ptr<GUIFrame> getTimerFrame() const { return m_timerFrame; }
    std::shared_ptr<GUIFrame> getTurnFrame() const { return m_turnFrame; }
    std::shared_ptr<GUICustomRichTextView> getDamageView() const { return m_damageView; }
    std::shared_ptr<GUICustomRichTextView> getKillsView() const { return m_killsView; }

private:
    std::shared_ptr<GUITimer> m_roundTimer;
    std::shared_ptr<GUILabel> m_turnLabel;
    std::shared_ptr<GUILabel> m_closedLabel;
    std::shared_ptr<GUIFrame> m_closedFrame;
    std::shared_ptr<GUICustomRichTextView> m_damageView;
    std::shared_ptr<GUICustomRichTextView> m_killsView;
    std::shared_ptr<GUIFrame> m_timerFrame;
    std::shared_ptr<GUIFrame> m_turnFrame;
};
