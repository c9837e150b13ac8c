#pragma once
// The right-hand panel of the arena window: for the selected queue its battle-master awards, the
// "Подробнее" button in the window's title bar, the level requirement or the battleground block,
// the picture with the "Скоро..." badge, the description and the countdown until joining opens.
// Main thread only.

#include <memory>

#include "gui/GUIFrame.h"
#include "user/GoalVO.h"

class GUIArenaBattleRatingAwardsWidget;
class GUIBgBaseBlock;
class GUICustomRichTextView;
class GUILabel;
class GUILazySprite;
class GUIWindow2;

class GUIArenaInfo : public GUIFrame {
public:
    explicit GUIArenaInfo(int width);
    ~GUIArenaInfo() override;

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    /// Shows the queue; the window's title bar gets the "Подробнее" button.
    void showQueue(int queueId, GUIWindow2& window);
    void clear();
    /// Refreshes the join countdown; force computes it even while it is hidden.
    void updateTimer(bool force);
    void hideTimer();

    int m_queueId = 0;
    std::shared_ptr<GUIBgBaseBlock> m_block;
    bool m_hasBlock = false;
    TargetObjectVO m_target;

    std::shared_ptr<GUIArenaBattleRatingAwardsWidget> getAwards() const { return m_awards; }
    std::shared_ptr<GUILabel> getMessage() const { return m_message; }
    std::shared_ptr<GUILabel> getSoonLabel() const { return m_soonLabel; }
    std::shared_ptr<GUILazySprite> getPicture() const { return m_picture; }
    std::shared_ptr<GUICustomRichTextView> getDescription() const { return m_description; }
    std::shared_ptr<GUILabel> getTimerLabel() const { return m_timerLabel; }

private:
    std::shared_ptr<GUIArenaBattleRatingAwardsWidget> m_awards;
    std::shared_ptr<GUILabel> m_message;
    std::shared_ptr<GUILabel> m_soonLabel;
    std::shared_ptr<GUILazySprite> m_picture;
    std::shared_ptr<GUICustomRichTextView> m_description;
    std::shared_ptr<GUILabel> m_timerLabel;
    double m_timerAccum = 0.0;
};
