#pragma once
// The fleet bar at the top of the sea battle: the player's ship and the enemy's face to face,
// each a hull gauge with its hull points under it, the rounds bar filling from both ends
// towards the middle, and the time left until the next round.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUICircleProgressBar;
class GUILabel;
class GUISprite;

/// The two-sided rounds bar: one segment per finished round in each half, in the two
/// factions' colours.
class GUIKindsProgressBar : public GUIFrame {
public:
    GUIKindsProgressBar(int width, int segments, const std::string& leftKind, const std::string& rightKind);
    ~GUIKindsProgressBar() override;

    /// Sizes the fills and places their inner marks from the two values.
    void refresh();

    int getSegments() const { return m_segments; }
    int getSegmentWidth() const { return m_segmentWidth; }
    int getCutCount() const { return m_cuts; }
    int leftValue() const { return m_leftValue; }
    int rightValue() const { return m_rightValue; }
    void setLeftValue(int value) { m_leftValue = value; }
    void setRightValue(int value) { m_rightValue = value; }
    const std::shared_ptr<GUIWidget>& getLeftFill() const { return m_leftFill; }
    const std::shared_ptr<GUIWidget>& getRightFill() const { return m_rightFill; }

private:
    void addCuts();

    std::shared_ptr<GUIWidget> m_leftFill;
    std::shared_ptr<GUIWidget> m_rightFill;
    std::shared_ptr<GUISprite> m_leftBorder;
    std::shared_ptr<GUISprite> m_rightBorder;
    std::shared_ptr<GUISprite> m_centreCut;
    int m_segments = 1;
    int m_leftValue = 0;
    int m_rightValue = 0;
    int m_segmentWidth = 0;
    int m_cuts = 0;
};

class GUIShipsProgressBar : public GUIFrame {
public:
    ~GUIShipsProgressBar() override;
    /// An empty bar: `setup` builds its children.
    static std::shared_ptr<GUIShipsProgressBar> create();

    /// Builds the missing children, resets the values to the model's and listens to the
    /// round and hull events.
    void setup();
    void build();
    void onNewRound();
    void refreshHullPoints();
    void refreshTimer();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    const std::shared_ptr<GUIKindsProgressBar>& getKindsBar() const { return m_kindsBar; }
    const std::shared_ptr<GUICircleProgressBar>& getOwnCircle() const { return m_ownCircle; }
    const std::shared_ptr<GUICircleProgressBar>& getEnemyCircle() const { return m_enemyCircle; }
    const std::shared_ptr<GUILabel>& getOwnHpLabel() const { return m_ownHpLabel; }
    const std::shared_ptr<GUILabel>& getEnemyHpLabel() const { return m_enemyHpLabel; }
    const std::shared_ptr<GUIFrame>& getTimerBox() const { return m_timerBox; }
    const std::shared_ptr<GUILabel>& getTimerLabel() const { return m_timerLabel; }

private:
    void stopListening();

    std::shared_ptr<GUIKindsProgressBar> m_kindsBar;
    std::shared_ptr<GUICircleProgressBar> m_ownCircle;
    std::shared_ptr<GUICircleProgressBar> m_enemyCircle;
    std::shared_ptr<GUIFrame> m_ownBox;
    std::shared_ptr<GUIFrame> m_enemyBox;
    std::shared_ptr<GUILabel> m_ownHpLabel;
    std::shared_ptr<GUILabel> m_enemyHpLabel;
    std::shared_ptr<GUIFrame> m_timerBox;
    std::shared_ptr<GUILabel> m_timerLabel;
    double m_countdown = 0.0;
    double m_nextRoundTime = 0.0;
};
