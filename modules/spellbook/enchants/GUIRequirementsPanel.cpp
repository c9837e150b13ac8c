#include "modules/spellbook/enchants/GUIRequirementsPanel.h"

GUIRequirementsPanel::GUIRequirementsPanel(int width) : GUIFrame(width, 0) {}

GUIRequirementsPanel::~GUIRequirementsPanel() = default;
