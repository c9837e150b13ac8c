/*
 * Sets up an auto-height vertical list without spacing between its blocks.
 */
#include "modules/spellbook/enchants/GUIEnchantedStats.h"

GUIEnchantedStats::GUIEnchantedStats(int width) : GUIFrame(width, 0) {
    setLayout(kLayoutVertical, 0);
    setAutoHeight(true);
}
