#pragma once
// The fight screen's layer that tells the player why no controls are on offer: waiting for an
// opponent, in reserve, dead, or the fight over with its results on the way. A large caption and
// the window "fightPopup" with a title, a hint and, in fights with a movement graph, one button
// per way out of the player's point (each asks the server to move there, one second after the
// buttons appear). When the player's fighter is dead it tells the fight controls which action to
// offer (61 on the fight model). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "records/AmfContainers.h"

class GUILabel;
class GUIWindow2;
struct FightGraphLink;

class GUIFightPopups : public GUIFrame {
public:
    /// The event id of a movement button.
    static constexpr int kMoveButtonId = -188;

    GUIFightPopups();
    ~GUIFightPopups() override;

    static std::shared_ptr<GUIFightPopups> create();

    /// The fight model's 77, 89, 54, 37, 47, 51 and 55.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void setSize(int width, int height) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The wait popup when the player's ready fighter has no opponent, else nothing shown.
    void refresh();
    void showWaitPopup();
    void hideWaitPopup();
    /// The fight-over window in 1.5 s.
    void scheduleFightOver();
    void showFightOver();
    /// The movement buttons from the player's own point, inert for one second.
    void showMovePoints();

    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }
    const std::shared_ptr<GUIWindow2>& getWindow() const { return m_window; }
    const std::shared_ptr<GUILabel>& getHint() const { return m_hint; }
    const std::shared_ptr<GUIFrame>& getPointsList() const { return m_pointsList; }
    float getFightOverDelay() const { return m_fightOverDelay; }
    float getPointsDelay() const { return m_pointsDelay; }

    /// The links of the fight graph that start at the point, by "order" (equal orders in table
    /// order).
    static std::vector<const FightGraphLink*> linksFrom(int pointId);

private:
    void showOutHint(const std::string& title, bool dead);
    void clearPoints();

    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUIWindow2> m_window;
    std::shared_ptr<GUILabel> m_hint;
    std::shared_ptr<GUIFrame> m_pointsList;
    float m_fightOverDelay = 0.f;
    float m_pointsDelay = 0.f;
};
