#pragma once
// The goals of the task shown in the task window: a scrolling list with one row per goal. A row
// shows the goal's text with its progress and its place, whether it is done or optional, and its
// controls: follow (the user model keeps one followed goal), buy done, skip, and a row of action
// buttons (teleport, bag, bank, social network, rate the game). Buying and skipping send
// "buyTaskGoal"; progress arrives from the server through the user model. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/widgets/GUIListPanel.h"

class GUIFrameButton;
class GUILabel;
class GUISprite;
class GUISpriteButton;

/// The action buttons of a goal, from its template's "additionalParams" and its route.
class GUITaskGoalAdditionalInfo : public GUIFrame {
public:
    static constexpr int kTeleportEventId = -105;
    static constexpr int kSocnetEventId = -106;
    static constexpr int kRateEventId = -169;

    GUITaskGoalAdditionalInfo();
    ~GUITaskGoalAdditionalInfo() override;
    void init() override;

    /// Builds the buttons of the goal (after forget()).
    void setGoal(int goalId);
    /// No goal, no buttons.
    void forget();
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getGoalId() const { return m_goalId; }
    int getTargetAreaId() const { return m_targetAreaId; }
    const std::string& getSocnetCode() const { return m_socnetCode; }
    bool hasRateButton() const { return m_rate; }
    const std::shared_ptr<GUISpriteButton>& getTeleportButton() const { return m_teleportButton; }

private:
    int m_goalId = 0;
    int m_targetAreaId = 0;
    std::string m_socnetCode;
    bool m_rate = false;
    std::shared_ptr<GUISpriteButton> m_teleportButton;
};

/// One goal row.
class GUITaskGoal : public GUIFrame {
public:
    static constexpr int kFollowEventId = -58;

    explicit GUITaskGoal(int width);
    ~GUITaskGoal() override;
    void init() override;

    void setGoalId(int goalId) { m_goalId = goalId; }
    int getGoalId() const { return m_goalId; }
    /// Redraws the row from the goal, its template and its task.
    void refresh();
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The done label is shown: the goal is reached.
    bool isDone() const;
    const std::shared_ptr<GUILabel>& getMainLabel() const { return m_mainLabel; }
    const std::shared_ptr<GUILabel>& getSecondLabel() const { return m_secondLabel; }
    const std::shared_ptr<GUISpriteButton>& getFollowButton() const { return m_followButton; }
    const std::shared_ptr<GUILabel>& getDoneLabel() const { return m_doneLabel; }
    const std::shared_ptr<GUILabel>& getOptionalLabel() const { return m_optionalLabel; }
    const std::shared_ptr<GUISprite>& getDoneIcon() const { return m_doneIcon; }
    const std::shared_ptr<GUITaskGoalAdditionalInfo>& getActionRow() const { return m_actionRow; }
    const std::shared_ptr<GUIFrameButton>& getBuyButton() const { return m_buyButton; }
    const std::shared_ptr<GUIFrameButton>& getSkipButton() const { return m_skipButton; }

private:
    int m_initialWidth;
    std::shared_ptr<GUILabel> m_mainLabel;
    std::shared_ptr<GUILabel> m_secondLabel;
    std::shared_ptr<GUISpriteButton> m_followButton;
    std::shared_ptr<GUILabel> m_doneLabel;
    std::shared_ptr<GUILabel> m_optionalLabel;
    std::shared_ptr<GUISprite> m_doneIcon;
    std::shared_ptr<GUITaskGoalAdditionalInfo> m_actionRow;
    std::shared_ptr<GUIFrameButton> m_buyButton;
    std::shared_ptr<GUIFrameButton> m_skipButton;
    int m_goalId = 0;
};

/// The list of a task's goals, in goal order; its own fitting never exceeds 35 % of the main
/// screen's height.
class GUITaskGoalsContainer : public GUIListPanel {
public:
    explicit GUITaskGoalsContainer(int width);
    ~GUITaskGoalsContainer() override;
    void init() override;

    virtual void clear();
    virtual void setTask(int taskId);
    /// Every goal row shows its done label (true for an empty list).
    bool areAllGoalsDone() const;
    int getHeightCap() const { return m_heightCap; }

private:
    int m_initialWidth;
    int m_heightCap = 0;
};
