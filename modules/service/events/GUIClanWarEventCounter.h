#pragma once
// The clan war panel's counter: both clans with emblems and titles, the war scores against the
// score that wins, the clan's war attributes and a countdown to the start or to the end of the
// war. A click on a clan opens its clan page.

#include <memory>

#include "modules/service/events/GUIBaseEventCounter.h"

class GUIClanWarAttrsPlank;
class GUILabel;
class GUILazySprite;

class GUIClanWarEventCounter : public GUIBaseEventCounter {
public:
    GUIClanWarEventCounter(int width, GUIWidget* panel);
    ~GUIClanWarEventCounter() override;
    void init() override;
    void setExpanded(bool expanded) override;
    void update(float dt) override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The state label, the score labels and their visibility, then the clans.
    void refreshState();

    std::shared_ptr<GUILabel> getStateLabel() const { return m_stateLabel; }
    std::shared_ptr<GUILabel> getTimeLabel() const { return m_timeLabel; }
    std::shared_ptr<GUILabel> getOwnScore() const { return m_ownScore; }
    std::shared_ptr<GUILabel> getEnemyScore() const { return m_enemyScore; }
    std::shared_ptr<GUILabel> getOwnTitle() const { return m_ownTitle; }
    std::shared_ptr<GUILabel> getEnemyTitle() const { return m_enemyTitle; }
    std::shared_ptr<GUIFrame> getOwnBlock() const { return m_ownBlock; }
    std::shared_ptr<GUIFrame> getEnemyBlock() const { return m_enemyBlock; }
    std::shared_ptr<GUIWidget> getPvpIcon() const { return m_pvpIcon; }
    std::shared_ptr<GUIClanWarAttrsPlank> getPlank() const { return m_plank; }
    std::shared_ptr<GUILazySprite> getEnemyEmblem() const { return m_enemyEmblem; }

private:
    void updateClans();
    void updateScores();
    void refreshTime(bool force);

    GUIWidget* m_panel;
    std::shared_ptr<GUILabel> m_stateLabel;
    std::shared_ptr<GUILabel> m_timeLabel;
    std::shared_ptr<GUIFrame> m_ownBlock;
    std::shared_ptr<GUIFrame> m_enemyBlock;
    std::shared_ptr<GUILabel> m_ownScore;
    std::shared_ptr<GUILabel> m_enemyScore;
    std::shared_ptr<GUIClanWarAttrsPlank> m_plank;
    std::shared_ptr<GUILazySprite> m_ownEmblem;
    std::shared_ptr<GUILazySprite> m_enemyEmblem;
    std::shared_ptr<GUILabel> m_ownTitle;
    std::shared_ptr<GUILabel> m_enemyTitle;
    std::shared_ptr<GUIWidget> m_pvpIcon;
    int m_shownRemaining = 0;
};
