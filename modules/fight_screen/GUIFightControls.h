#pragma once
// The lower part of the fight screen: the stances panel (holding the state buttons pad), one or
// two spells bars, the round timer and the one fight control of the fighter the player acts
// with. It follows the fight model's turn events: the control is usable on the player's turn,
// inert while the opponent moves, and the timer counts the turn down. The mobile layout ("mobile
// fight UI" of the player's global settings) keeps one spells bar and puts the control, made
// self-sizing, in a list on the right. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class GUIFightBaseControl;
class GUIFightSpellsBar;
class GUIFightStands;
class GUIListPanel;
class GUIRoundTime;
class GUIStateButtonsPad;

class GUIFightControls : public GUIFrame {
public:
    GUIFightControls();
    ~GUIFightControls() override;

    static std::shared_ptr<GUIFightControls> create(int width, int height);

    /// The fight model's 37, 60, 46, 61, 53, 54 and 77.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Makes the parts still missing, lays them out and follows the fight model (once).
    void build();
    void layout(int width, int height);
    /// Replaces the control by the one that suits the fighter the player acts with.
    void createControl();
    /// The player's turn state: 26 waits (inert, timer at half opacity), 27 acts, 33 no opponent.
    void onTurnStateChanged();
    void onPairChanged();
    void onOwnTurn(const EventParams& params);
    void onWaitOpponent(const EventParams& params);
    void onFightAction(const EventParams& params);
    void stopTurn();
    /// Drops every part.
    void clear();
    /// The player's "mobileFightUi" global setting, read afresh.
    static bool isMobileFightUi();

    std::shared_ptr<GUIFightBaseControl> getControl() const { return m_control; }
    std::shared_ptr<GUIListPanel> getMobilePanel() const { return m_mobilePanel; }
    std::shared_ptr<GUIFightSpellsBar> getSpellsBar() const { return m_spellsBar; }
    std::shared_ptr<GUIFightSpellsBar> getSpellsBar2() const { return m_spellsBar2; }
    std::shared_ptr<GUIRoundTime> getRoundTime() const { return m_roundTime; }
    std::shared_ptr<GUIFightStands> getStands() const { return m_stands; }
    std::shared_ptr<GUIStateButtonsPad> getStateButtons() const { return m_stateButtons; }
    int getSpellsBarOffset() const { return m_spellsBarOffset; }

private:
    void listen(bool on);

    std::shared_ptr<GUIListPanel> m_mobilePanel;
    std::shared_ptr<GUIFightBaseControl> m_control;
    std::shared_ptr<GUIFightSpellsBar> m_spellsBar;
    std::shared_ptr<GUIFightSpellsBar> m_spellsBar2;
    std::shared_ptr<GUIRoundTime> m_roundTime;
    std::shared_ptr<GUIFightStands> m_stands;
    std::shared_ptr<GUIStateButtonsPad> m_stateButtons;
    int m_spellsBarOffset = 0;
    bool m_listening = false;
};
