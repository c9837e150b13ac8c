#pragma once
// The requirements box of the enchant window: a red heading and the three numbered rules by
// which a meta fits an item. Main thread only.

#include "gui/GUIFrame.h"

class GUIRequirementsPanel : public GUIFrame {
public:
    explicit GUIRequirementsPanel(int width);
    ~GUIRequirementsPanel() override;
};
