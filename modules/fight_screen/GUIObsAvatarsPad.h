#pragma once
// The observer cards above the fight controls: while the player observes a duel, the card of the
// player's side (left) and the card of the other side (right) each show "Вы наблюдаете за:", the
// fighter's team line and a strip of its effects; the observed fighter's card carries a close
// button that stops observing. The scene's pairs tell the pad which fighters enter and leave the
// observed duel. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class FightModel;
class FightUserVO;
class GUIBuffFrame;
class GUIEffectsList;
class GUILabel;
class GUIListPanel;
class GUISprite;
class GUISpriteButton;
class GUITeamUser;

class GUIObsAvatar : public GUIFrame {
public:
    explicit GUIObsAvatar(bool left);
    ~GUIObsAvatar() override;

    static std::shared_ptr<GUIObsAvatar> create(bool left);

    /// Shows the fighter: its line, its effects, and its name in the card's tooltip.
    void setFighter(const std::shared_ptr<FightUserVO>& fighter);
    /// The fighter's line and effects strip (nothing for an empty fighter).
    void attachFighter(const std::shared_ptr<FightUserVO>& fighter);
    /// Drops the line and the strip's effects; the tooltip goes off.
    void detachFighter();

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUISpriteButton>& getCloseButton() const { return m_closeButton; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }
    const std::shared_ptr<GUITeamUser>& getFighterLine() const { return m_fighterLine; }
    const std::shared_ptr<GUIEffectsList>& getEffects() const { return m_effects; }

private:
    std::shared_ptr<GUIBuffFrame> m_buffFrame;
    std::shared_ptr<GUIEffectsList> m_effects;
    std::shared_ptr<GUISpriteButton> m_closeButton;
    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUIListPanel> m_effectsPanel;
    std::shared_ptr<GUITeamUser> m_fighterLine;
    std::shared_ptr<GUISprite> m_leftArrow;
    std::shared_ptr<GUISprite> m_rightArrow;
    std::shared_ptr<GUIFrame> m_effectsRow;
};

class GUIObsAvatarsPad : public GUIFrame {
public:
    GUIObsAvatarsPad();
    ~GUIObsAvatarsPad() override;

    static std::shared_ptr<GUIObsAvatarsPad> create();

    /// The fighter entered the observed duel: the card of its side shows it.
    void showFighter(int persId);
    /// The fighter left the observed duel: the card of its side hides (only while the fight runs
    /// and the player acts with a fighter).
    void hideFighter(int persId);
    /// Both cards detached and hidden.
    void clear();

    const std::shared_ptr<GUIObsAvatar>& getLeftAvatar() const { return m_leftAvatar; }
    const std::shared_ptr<GUIObsAvatar>& getRightAvatar() const { return m_rightAvatar; }

private:
    const std::shared_ptr<GUIObsAvatar>& cardFor(const FightUserVO& fighter) const;

    std::shared_ptr<GUIObsAvatar> m_leftAvatar;
    std::shared_ptr<GUIObsAvatar> m_rightAvatar;
    FightModel* m_model = nullptr;
};
