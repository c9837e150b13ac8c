#pragma once
// The common base of the fight controls: the buttons with which the player acts for the fighter
// it controls (three attacks, the end-turn button in its frame and, for the person and the
// dragonform, the dragon and the dragonform buttons). It follows its fighter and keeps the stances
// panel's mana, rage and action-point bars up to date, and turns clicks into fight requests.
// setVisible does not hide the control: it makes its buttons usable or inert. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class FightUserVO;
class GUIActionPointsBar;
class GUIDragonButton;
class GUIDragonformButton;
class GUIFightAttackButton;
class GUIFightTurnButton;
class GUIProgressBar;
class ItemTpl;
struct FightStand;

class GUIFightBaseControl : public GUIFrame {
public:
    /// A non-zero size lays the buttons out in a row; (0, 0) makes a column that sizes itself.
    GUIFightBaseControl(int width, int height);
    ~GUIFightBaseControl() override;
    void init() override;

    /// The fighter's 34 and 40, the fight model's 62 and 73.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Usable (true) or inert (false); the control itself stays shown. The end-turn frame shows
    /// only while the fighter is stunned, the attacks otherwise; the dragon button only for a
    /// living fighter that has a dragon and summoned none, in a fight that is not finished.
    void setVisible(bool active) override;
    /// Clicks: the end-turn button ends the turn, an attack button attacks with its id.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    virtual void updateBars(const EventParams& params);
    virtual void completeTurn();
    virtual void attack(int attackId);
    virtual void castAttack(int attackId);
    virtual void onDeath(const EventParams& params);
    virtual void onStunChanged(const EventParams& params);
    virtual void prepareTurn() {}
    virtual void onStandChanged(const FightStand* stand) { (void)stand; }
    /// Binds the control to the fighter and the stances panel's bars (any may be empty).
    virtual void setFighter(const std::shared_ptr<FightUserVO>& fighter,
                            const std::shared_ptr<GUIProgressBar>& manaBar,
                            const std::shared_ptr<GUIProgressBar>& rageBar,
                            const std::shared_ptr<GUIActionPointsBar>& actionPointsBar);
    virtual void activate();
    virtual void deactivate();
    /// Stops following the fighter and the fight model.
    virtual void detach();
    /// Sets the size when both lengths are non-zero.
    virtual void resize(int width, int height);

    /// Makes the control the button's target (id 0) and adds it (z 0, order 1).
    std::shared_ptr<GUIFightAttackButton> addAttackButton(
        const std::shared_ptr<GUIFightAttackButton>& button);
    std::shared_ptr<GUIDragonformButton> getDragonformButton() const { return m_dragonformButton; }
    std::shared_ptr<GUIDragonButton> getDragonButton() const { return m_dragonButton; }
    std::shared_ptr<GUIFightAttackButton> getButton(int slot) const;
    std::shared_ptr<GUIFightTurnButton> getTurnButton() const { return m_turnButton; }
    std::shared_ptr<GUIFrame> getTurnFrame() const { return m_turnFrame; }
    const std::shared_ptr<FightUserVO>& getFighter() const { return m_fighter; }
    bool isActive() const { return m_isActive; }
    bool isSized() const { return m_sized; }

    /// The mana a spell of the template costs the controlled fighter: the template's cost times
    /// the fighter's factor of each of its spell groups, rounded (halves away from zero); -1
    /// without a template.
    static int getSpellManaCost(const ItemTpl* tpl);

protected:
    /// The fighter is stunned (false without one).
    bool isStunned() const;
    /// The dragon and dragonform buttons: layout-ignored in a sized control, s(390) either side
    /// of the centre on the bottom padding.
    void placeSideButtons(int width);
    void createSideButtons(int width, int height);

    std::shared_ptr<FightUserVO> m_fighter;
    bool m_isActive = false;
    std::shared_ptr<GUIFightAttackButton> m_button1;
    std::shared_ptr<GUIFightAttackButton> m_button2;
    std::shared_ptr<GUIFightAttackButton> m_button3;
    std::shared_ptr<GUIFightTurnButton> m_turnButton;
    std::shared_ptr<GUIFrame> m_turnFrame;
    std::shared_ptr<GUIDragonButton> m_dragonButton;
    std::shared_ptr<GUIDragonformButton> m_dragonformButton;
    std::shared_ptr<GUIProgressBar> m_manaBar;
    std::shared_ptr<GUIProgressBar> m_rageBar;
    std::shared_ptr<GUIActionPointsBar> m_actionPointsBar;
    int m_lastMp = 0;
    int m_lastRage = 0;
    int m_sideGap = 0;

private:
    bool m_sized = false;
    bool m_listening = false;
};
