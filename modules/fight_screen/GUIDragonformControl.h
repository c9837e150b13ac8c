#pragma once
// The fight control of a fighter in dragonform: the form's three attacks (attack, bite, magic),
// the dragon and the dragonform buttons. Main thread only.

#include "modules/fight_screen/GUIFightBaseControl.h"

class GUIDragonformControl : public GUIFightBaseControl {
public:
    GUIDragonformControl(int width, int height);

    void activate() override { GUIFightBaseControl::activate(); }
    /// The base's resize, then the dragon and dragonform buttons placed for the new width.
    void resize(int width, int height) override;
};
