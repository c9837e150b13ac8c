#pragma once
// The buttons of the fight controls: one family of sprite buttons that carry the id of the
// attack they stand for. The person's stance buttons, the dragon's and the dragonform's attacks,
// the end-turn button and the dragonform button (which casts the dragonform spell itself). Main
// thread only.

#include <memory>
#include <optional>
#include <string>

#include "gui/GUILazySprite.h"

/// What an attack button that cannot be used says under its tooltip: the turn is the
/// opponent's (or the fight's playback runs), or the character has no mana for the magic stance.
inline constexpr const char* kNotYourTurnReason = "Сейчас не ваш ход";
inline constexpr const char* kNoManaReason = "Недостаточно маны";

class FightUserVO;
class GUILabel;
class ItemTpl;
struct FightStand;

class GUIFightAttackButton : public GUISpriteButton {
public:
    GUIFightAttackButton();
    ~GUIFightAttackButton() override;

    void setAttackId(int id) { m_attackId = id; }
    int getAttackId() const { return m_attackId; }
    /// Why the button cannot be used now (empty: it can): the line under its tooltip. An inert
    /// button with a reason still answers the pointer, darkened, with that tooltip.
    void setBlockedReason(const std::string& reason);
    const std::string& getBlockedReason() const { return m_blockedReason; }
    /// An inert button with a reason: hovered, its tooltip shown now rather than after the rest.
    void showBlockedReason();
    bool onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) override;

protected:
    /// Name, image and tooltip (a tooltip is set only when not empty).
    void present(const std::string& name, const std::string& image, const std::string& tooltip);

    int m_attackId = 0;

private:
    std::string m_tooltip;
    std::string m_blockedReason;
};

/// "pers_endturn": ends the turn; shown in place of the attacks while the fighter is stunned.
class GUIFightTurnButton : public GUIFightAttackButton {
public:
    void init() override;
};

/// A stance of the person: "pers_attack", "pers_defend" or "pers_magic".
class GUIPersAttackButton : public GUIFightAttackButton {
public:
    explicit GUIPersAttackButton(int standType) : m_standType(standType) {}
    void init() override;
    /// Stores the id; the magic stance is usable only when the player's own character has mana.
    virtual void applyAttackId(int id);

    /// The stance of the button's type, as the table holds it now; null when it has none.
    const FightStand* getStand() const;
    bool isMagic() const { return m_isMagic; }

private:
    int m_standType;
    bool m_isMagic = false;
};

/// An attack of the dragon the player controls: "dragon_attack", "dragon_bite", "dragon_magic".
class GUIDragonAttackButton : public GUIFightAttackButton {
public:
    explicit GUIDragonAttackButton(int spellId) { m_attackId = spellId; }
    void init() override;
};

/// An attack of the dragonform; usable while the form has the action points and the fighter the
/// mana for it.
class GUIDragonformAttackButton : public GUIFightAttackButton {
public:
    explicit GUIDragonformAttackButton(int spellId) { m_attackId = spellId; }
    ~GUIDragonformAttackButton() override;
    void init() override;
    /// The controlled fighter's 40: interactive exactly when canUse.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    bool canUse() const;

    /// The spell's template, as the table holds it now (its id is kept: the table may be stored
    /// again during the fight); null when the fighter has no such spell.
    const ItemTpl* getSpellTpl() const;
    const std::string& getKey() const { return m_key; }

private:
    std::optional<int> m_spellTplId;
    std::string m_key;
    std::weak_ptr<FightUserVO> m_fighter;  // the controlled fighter it follows
};

/// "pers_dragonform": casts the fighter's dragonform spell; its cooldown in rounds over it.
class GUIDragonformButton : public GUIFightAttackButton {
public:
    ~GUIDragonformButton() override;
    void init() override;
    /// Stores the spell's item template; a non-zero one follows the fight model's 52. Shows the
    /// button.
    void setSpellTemplate(int itemTplId);
    /// The fight model's 52 refreshes the button.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// A click on the button itself casts the dragonform.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// The cooldown label and whether the button is usable.
    void refresh();
    /// The dragonform "castSpell" at the controlled fighter, in "foremost".
    void castDragonform();

    int getSpellTplId() const { return m_spellTplId; }
    std::shared_ptr<GUILabel> getCooldownLabel() const { return m_cooldownLabel; }

private:
    int m_spellTplId = 0;
    std::shared_ptr<GUILabel> m_cooldownLabel;
    bool m_listening = false;
};
