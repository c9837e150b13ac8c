#pragma once
// The capture-the-flag status of the ancient-capital battleground: both teams' flags, the flags
// brought home, the scores, the stolen-flag notices and the phase timer. The main screen keeps
// one at its top centre; the world map makes its own.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIFlagPanel;
class GUILabel;
class GUISeparator;

class GUICaptureTheFlagStatus : public GUIFrame {
public:
    GUICaptureTheFlagStatus();
    ~GUICaptureTheFlagStatus() override;

    /// Reads the battle again and follows it (bus 81, 79, 78).
    void refresh();
    /// Stops following the battle.
    void reset();
    /// The time left in the phase: unless forced, only when it moved by a second; below 0 the
    /// panel hides.
    void updateTimer(bool force);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    /// "Ваш флаг похищен" when the flag of that colour is the team's own, else "Вражеский флаг
    /// захвачен" (team 1 red, team 2 blue).
    static std::string stolenFlagText(const std::string& colour, int team);

    bool isListening() const { return m_listening; }
    const std::shared_ptr<GUILabel>& getLeftCountLabel() const { return m_leftCountLabel; }
    const std::shared_ptr<GUILabel>& getRightCountLabel() const { return m_rightCountLabel; }
    const std::shared_ptr<GUILabel>& getLeftScoreLabel() const { return m_leftScoreLabel; }
    const std::shared_ptr<GUILabel>& getRightScoreLabel() const { return m_rightScoreLabel; }
    const std::shared_ptr<GUILabel>& getLeftStolenLabel() const { return m_leftStolenLabel; }
    const std::shared_ptr<GUILabel>& getRightStolenLabel() const { return m_rightStolenLabel; }
    const std::shared_ptr<GUIFlagPanel>& getBlueFlagPanel() const { return m_blueFlagPanel; }
    const std::shared_ptr<GUIFlagPanel>& getRedFlagPanel() const { return m_redFlagPanel; }
    const std::shared_ptr<GUILabel>& getTimerLabel() const { return m_timerLabel; }
    const std::shared_ptr<GUILabel>& getPreparationLabel() const { return m_preparationLabel; }

private:
    void setFlagNotice(const std::string& colour, bool stolen);
    void listen(bool on);

    std::shared_ptr<GUILabel> m_leftCountLabel;
    std::shared_ptr<GUILabel> m_rightCountLabel;
    std::shared_ptr<GUILabel> m_leftScoreLabel;
    std::shared_ptr<GUILabel> m_rightScoreLabel;
    std::shared_ptr<GUILabel> m_leftStolenLabel;
    std::shared_ptr<GUILabel> m_rightStolenLabel;
    std::shared_ptr<GUIFlagPanel> m_blueFlagPanel;
    std::shared_ptr<GUISeparator> m_leftColumnLine;
    std::shared_ptr<GUISeparator> m_leftRowLine;
    std::shared_ptr<GUIFrame> m_phasePanel;
    std::shared_ptr<GUISeparator> m_rightColumnLine;
    std::shared_ptr<GUISeparator> m_rightRowLine;
    std::shared_ptr<GUIFlagPanel> m_redFlagPanel;
    std::shared_ptr<GUILabel> m_timerLabel;
    std::shared_ptr<GUILabel> m_preparationLabel;
    double m_shownRemaining = 0.0;
    bool m_listening = false;
};
