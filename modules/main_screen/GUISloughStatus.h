#pragma once
// The slough battleground's status, left of the screen's centre below the top panel: the time
// left in the battleground's phase and its participants ranked by score.

#include <memory>
#include <string>

#include "core/utils/Countdown.h"
#include "modules/main_screen/GUIBgSidePanel.h"

class GUILabel;

/// One participant's row: the name and the score, green for the player, yellow for the others.
class GUIUserScoreItem : public GUIFrame {
public:
    GUIUserScoreItem(int width, std::string name, int score);
    static std::shared_ptr<GUIUserScoreItem> create(int width, const std::string& name, int score);

    const std::string& getName() const { return m_name; }
    int getScore() const { return m_score; }
    const std::shared_ptr<GUILabel>& getNameLabel() const { return m_nameLabel; }
    const std::shared_ptr<GUILabel>& getScoreLabel() const { return m_scoreLabel; }

private:
    std::string m_name;
    int m_score;
    std::shared_ptr<GUILabel> m_nameLabel;
    std::shared_ptr<GUILabel> m_scoreLabel;
};

class GUISloughStatus : public MainScreen::GUIBgSidePanel {
public:
    GUISloughStatus() : GUIBgSidePanel("GUISloughStatus", false) {}

    /// Restarts the countdown to the phase's end and lists the bound participants by score,
    /// highest first (equal scores in the members' key order).
    void refill();
    /// Empties the entries and both frames.
    void clear();

    void update(float dt) override;
    /// A participant's row asks for the player's data (unless the battleground hides the
    /// interface); any other click expands or collapses.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUILabel>& getTimerLabel() const { return m_timerLabel; }
    const Utils::Countdown& getCountdown() const { return m_countdown; }

protected:
    void buildHeader(GUIFrame& header) override;

private:
    std::shared_ptr<GUILabel> m_timerLabel;
    Utils::Countdown m_countdown;
};
