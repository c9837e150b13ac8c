#pragma once
// The lower part of the task window: the task's goals, its award lists and its buttons (continue,
// refuse, sell the award, take the award, and the event popup of an event task). Finishing sends
// "finishTask" with the chosen awards and closes the window; refusing asks first, and the main
// screen routes the answer back to the task window.

#include <memory>

#include "gui/GUIFrame.h"

class GUIAwardList;
class GUIFrameButton;
class GUITaskGoalsContainer;

class GUITaskContent : public GUIFrame {
public:
    static constexpr int kRefuseEventId = -56;
    static constexpr int kFinishEventId = -57;
    static constexpr int kMainAwardEventId = -59;
    static constexpr int kAdditionalAwardEventId = -108;
    static constexpr int kSellEventId = -110;
    static constexpr int kMinAwardHeight = 104;

    explicit GUITaskContent(int width);
    ~GUITaskContent() override;
    void init() override;

    void setTask(int taskId, int height);
    void clear();
    void refresh();
    void updateFinishAndSell();
    void requestFinish();
    void finishTask();
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getTaskId() const { return m_taskId; }
    bool isClanBlocked() const { return m_clanBlocked; }
    bool isSellRequested() const { return m_sellRequested; }
    bool isAdditionalAwardAvailable() const { return m_additionalAvailable; }
    const std::shared_ptr<GUIFrame>& getButtonsFrame() const { return m_buttons; }
    const std::shared_ptr<GUIFrame>& getAwardsFrame() const { return m_awardsFrame; }
    const std::shared_ptr<GUITaskGoalsContainer>& getGoalsList() const { return m_goals; }
    const std::shared_ptr<GUIAwardList>& getMainAwards() const { return m_mainAwards; }
    const std::shared_ptr<GUIAwardList>& getAdditionalAwards() const { return m_additionalAwards; }
    const std::shared_ptr<GUIFrameButton>& getContinueButton() const { return m_continueButton; }
    const std::shared_ptr<GUIFrameButton>& getRefuseButton() const { return m_refuseButton; }
    const std::shared_ptr<GUIFrameButton>& getSellButton() const { return m_sellButton; }
    const std::shared_ptr<GUIFrameButton>& getFinishButton() const { return m_finishButton; }
    const std::shared_ptr<GUIFrameButton>& getEventButton() const { return m_eventButton; }

private:
    void showClanAlert();
    int m_initialWidth;
    int m_taskId = 0;
    bool m_clanBlocked = false;
    bool m_sellRequested = false;
    bool m_additionalAvailable = false;
    std::shared_ptr<GUIFrame> m_buttons;
    std::shared_ptr<GUIFrame> m_awardsFrame;
    std::shared_ptr<GUITaskGoalsContainer> m_goals;
    std::shared_ptr<GUIAwardList> m_mainAwards;
    std::shared_ptr<GUIAwardList> m_additionalAwards;
    std::shared_ptr<GUIFrameButton> m_continueButton;
    std::shared_ptr<GUIFrameButton> m_refuseButton;
    std::shared_ptr<GUIFrameButton> m_sellButton;
    std::shared_ptr<GUIFrameButton> m_finishButton;
    std::shared_ptr<GUIFrameButton> m_eventButton;
};
