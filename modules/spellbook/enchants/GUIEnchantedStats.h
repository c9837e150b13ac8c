#pragma once
// The stat list of the enchant window's left panel: a plain vertical list of meta blocks.
// Main thread only.

#include "gui/GUIFrame.h"

class GUIEnchantedStats : public GUIFrame {
public:
    explicit GUIEnchantedStats(int width);
};
