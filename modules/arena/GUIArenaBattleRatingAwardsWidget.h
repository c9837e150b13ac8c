#pragma once
// The battle-master progress of one queue inside the arena info panel: the stars of the reached
// goals, what the next star requires and the award for all five stars while the task runs; once
// it is finished, the countdown to the next task and the best arrows the player may buy. Main
// thread only.

#include <memory>

#include "gui/GUIFrame.h"

class GUIArenaStarsWidget;
class GUILabel;
class TaskVO;
struct BattleRatingAward;
struct TaskGoal;

class GUIArenaBattleRatingAwardsWidget : public GUIFrame {
public:
    GUIArenaBattleRatingAwardsWidget(int queueId, int width);
    ~GUIArenaBattleRatingAwardsWidget() override;

    void init() override;
    void update(float dt) override;

    /// Reads the task progress, sets the stars and rebuilds the contents.
    void refresh();
    /// Rebuilds the row and the text for the task (null: none).
    void rebuild(const TaskVO* task);
    /// Rewrites the next-task countdown; false once it is over or not running.
    bool updateTaskTimer();
    /// The goal's award for the player: the only one whatever the level, else the first (lowest
    /// id) whose level range holds the player's level; null without one.
    static const BattleRatingAward* findBattleRatingAward(const TaskGoal& goal);

    int getQueueId() const { return m_queueId; }
    bool isTimerOn() const { return m_timerOn; }
    double getNextTaskTime() const { return m_nextTaskTime; }
    std::shared_ptr<GUILabel> getInfoLabel() const { return m_infoLabel; }
    std::shared_ptr<GUIArenaStarsWidget> getStars() const { return m_stars; }
    std::shared_ptr<GUIFrame> getRow() const { return m_row; }

private:
    void buildArrowsOffer();
    void buildAwardPanel(const BattleRatingAward& award);

    int m_queueId;
    std::shared_ptr<GUILabel> m_infoLabel;
    std::shared_ptr<GUIArenaStarsWidget> m_stars;
    std::shared_ptr<GUIFrame> m_row;
    bool m_timerOn = false;
    double m_nextTaskTime = 0.0;
};
