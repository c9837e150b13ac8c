#pragma once
// The stances panel at the bottom centre of the fight screen: the player's mana bar with its two
// ornaments, the rage bar or the action-points bar of a dragonform in a second row, the player's
// stance on the left and the opponent's on the right, each with its title, and the "+N" mana and
// rage gains rising over their bars (at most one started per frame, 18 frames apart). Listens to
// the fight model's gain events from its construction on. Main thread only.

#include <list>
#include <memory>

#include "gui/GUIFrame.h"

class FlightSymbolSmall;
class GUIActionPointsBar;
class GUILabel;
class GUIProgressBar;
class GUISprite;
struct FightStand;

class GUIFightStands : public GUIFrame {
public:
    /// Frames between the starts of two gain symbols.
    static constexpr int kSymbolDelayFrames = 18;

    GUIFightStands();
    ~GUIFightStands() override;

    static std::shared_ptr<GUIFightStands> create();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Starts a waiting symbol when due and drops finished ones, then the frame's own update.
    void update(float dt) override;

    std::shared_ptr<GUIProgressBar> getManaBar() const { return m_manaBar; }
    std::shared_ptr<GUIProgressBar> getRageBar() const { return m_rageBar; }
    std::shared_ptr<GUIActionPointsBar> getActionPointsBar() const { return m_actionPointsBar; }
    /// The width left to the state buttons pad: the panel's width less s(540).
    int getPadWidth() const;
    /// One row (mana only) or two (the rage or the action-points bar shown above it). Also the
    /// frame's own layout pass (the panel has no layout mode): the rows follow the bars shown.
    void updateLayout() override;
    /// The stance's icon and title; a null record changes nothing.
    void setOwnStance(const FightStand* stand);
    void setOpponentStance(const FightStand* stand);
    /// Shows or hides the opponent's stance icon and title.
    void setOpponentStanceVisible(bool visible);

    std::shared_ptr<GUISprite> getOwnStance() const { return m_ownStance; }
    std::shared_ptr<GUISprite> getOppStance() const { return m_oppStance; }
    std::shared_ptr<GUILabel> getOwnStanceLabel() const { return m_ownStanceLabel; }
    std::shared_ptr<GUILabel> getOppStanceLabel() const { return m_oppStanceLabel; }
    std::shared_ptr<GUIFrame> getOwnLabelFrame() const { return m_ownLabelFrame; }
    std::shared_ptr<GUIFrame> getOppLabelFrame() const { return m_oppLabelFrame; }
    const std::list<std::shared_ptr<FlightSymbolSmall>>& getPendingSymbols() const { return m_pendingSymbols; }

private:
    static void applyStance(const FightStand* stand, GUISprite& icon, GUILabel& title);
    void layoutRows();
    /// Places the stance icons and the title frames over the mana bar at the title height.
    void placeStances(int titleY);
    /// The bar a symbol rises over.
    GUIProgressBar& barOf(const FlightSymbolSmall& symbol) const;

    std::shared_ptr<GUILabel> m_ownStanceLabel;
    std::shared_ptr<GUISprite> m_ownStance;
    std::shared_ptr<GUILabel> m_oppStanceLabel;
    std::shared_ptr<GUISprite> m_oppStance;
    std::shared_ptr<GUIProgressBar> m_manaBar;
    std::shared_ptr<GUIProgressBar> m_rageBar;
    std::shared_ptr<GUIFrame> m_ownLabelFrame;
    std::shared_ptr<GUIFrame> m_oppLabelFrame;
    std::shared_ptr<GUIActionPointsBar> m_actionPointsBar;
    int m_stanceOffset = 0;
    std::list<std::shared_ptr<FlightSymbolSmall>> m_pendingSymbols;
    int m_symbolDelay = 0;
    bool m_inLayout = false;
};
