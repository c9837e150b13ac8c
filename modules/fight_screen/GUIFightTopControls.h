#pragma once
// The target-choice panel at the top of a team column ("my" the player's side, "opp" the other):
// under the title it shows a hint to pick a target from the side's list, a turning gear while a
// target request of the side is on its way, or the side's target named by the server with the
// fighter's line above a strip of its effects, framed by arrows that tell whether more cells lie
// beyond either end. Beside it the observe button starts observing the shown target. Main
// thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class FightUserVO;
class GUIBuffFrame;
class GUIEffectsList;
class GUILabel;
class GUIListPanel;
class GUISeparator;
class GUISimpleGear;
class GUISprite;
class GUISpriteButton;
class GUITeamUser;

class GUIFightTopControls : public GUIFrame {
public:
    explicit GUIFightTopControls(const std::string& team);
    ~GUIFightTopControls() override;

    static std::shared_ptr<GUIFightTopControls> create(const std::string& team);

    /// Back to the hint: the shown fighter lets the effects list go, the strip empties.
    void clear();
    /// Shows the fighter (nothing for an empty pointer).
    void showTarget(const std::shared_ptr<FightUserVO>& fighter);
    void refreshObserveButton();
    /// The fighter is on this panel's side.
    bool isOwnSide(const std::shared_ptr<FightUserVO>& fighter) const;
    int getEffectsPanelWidth() const;
    /// Files "fightSetObserve" for the shown fighter while the fight runs.
    void observeTarget();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void setSize(int width, int height) override;
    using GUIWidget::setSize;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::string& getTeam() const { return m_team; }
    const std::shared_ptr<GUILabel>& getTitle() const { return m_title; }
    const std::shared_ptr<GUILabel>& getHint() const { return m_hint; }
    const std::shared_ptr<GUIFrame>& getHintFrame() const { return m_hintFrame; }
    const std::shared_ptr<GUIFrame>& getTargetFrame() const { return m_targetFrame; }
    const std::shared_ptr<GUITeamUser>& getTargetLine() const { return m_targetLine; }
    const std::shared_ptr<GUIEffectsList>& getEffects() const { return m_effects; }
    const std::shared_ptr<GUISpriteButton>& getObserveButton() const { return m_observeButton; }
    const std::shared_ptr<GUISimpleGear>& getGear() const { return m_gear; }
    const std::shared_ptr<GUIBuffFrame>& getBuffStrip() const { return m_buffStrip; }
    const std::shared_ptr<GUIListPanel>& getEffectsPanel() const { return m_effectsPanel; }
    const std::shared_ptr<GUISprite>& getLeftArrow() const { return m_leftArrow; }
    const std::shared_ptr<GUISprite>& getRightArrow() const { return m_rightArrow; }

private:
    std::string hintText() const;
    int targetLineWidth() const;
    void placeTitle();
    void placeObserveButton();
    void onTargetRequested(const EventParams& params);
    void onTargetNew(const EventParams& params);

    std::string m_team;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUILabel> m_hint;
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<GUIFrame> m_effectsRow;
    std::shared_ptr<GUIFrame> m_hintFrame;
    std::shared_ptr<GUIFrame> m_targetFrame;
    std::shared_ptr<GUITeamUser> m_targetLine;
    std::shared_ptr<GUIEffectsList> m_effects;
    std::shared_ptr<GUISpriteButton> m_observeButton;
    std::shared_ptr<GUISimpleGear> m_gear;
    std::shared_ptr<GUIBuffFrame> m_buffStrip;
    std::shared_ptr<GUIListPanel> m_effectsPanel;
    std::shared_ptr<GUISprite> m_leftArrow;
    std::shared_ptr<GUISprite> m_rightArrow;
};
