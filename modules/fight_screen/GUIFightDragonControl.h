#pragma once
// The fight control of the player's dragon once the player fights as it: the dragon's three
// attacks (attack, bite, magic); no dragon or dragonform button. Main thread only.

#include "modules/fight_screen/GUIFightBaseControl.h"

class GUIFightDragonControl : public GUIFightBaseControl {
public:
    GUIFightDragonControl(int width, int height);
    ~GUIFightDragonControl() override;

    void activate() override { GUIFightBaseControl::activate(); }
};
