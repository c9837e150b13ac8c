#pragma once
// The fight control of the player's character: the three stances (attack, defend, magic), the
// dragon and the dragonform buttons. Main thread only.

#include "modules/fight_screen/GUIFightBaseControl.h"

class GUIFightPersControl : public GUIFightBaseControl {
public:
    GUIFightPersControl(int width, int height);
    ~GUIFightPersControl() override;

    /// Each stance takes its attack id from the fight model's "nextStands" (ascending attack
    /// ids; the last one naming a stance's record wins); a stance without one keeps its id.
    void prepareTurn() override;
    void onStandChanged(const FightStand* stand) override { (void)stand; }
    void detach() override { GUIFightBaseControl::detach(); }
    /// The base's resize, then the dragon and dragonform buttons placed for the new width.
    void resize(int width, int height) override;
};
