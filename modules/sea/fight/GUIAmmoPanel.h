#pragma once
// The ship ammunition panel. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

/// What the panel asks for: 0 buy shells, 1 the captain recommends a shell for a target part, 2
/// the captain recommends a shield on a part, 3 a crew member fires at a target part.
enum class GUIAmmoPanelMode : int { Buy = 0, RecommendShell = 1, RecommendShield = 2, Fire = 3 };

class GUIAmmoPanel : public MainScreen::LeastPanel {
public:
    GUIAmmoPanel() : LeastPanel("GUIAmmoPanel", "ammoPanel") {}
    /// Rebuilds the panel for the ship part and the mode, and opens.
    void setMode(int part, GUIAmmoPanelMode mode) {
        logCall("setMode", arg(part) + "," + arg(static_cast<int>(mode)));
        m_part = part;
        m_mode = mode;
        open();
    }
    int getPart() const { return m_part; }
    GUIAmmoPanelMode getMode() const { return m_mode; }

private:
    int m_part = 0;
    GUIAmmoPanelMode m_mode = GUIAmmoPanelMode::Buy;
};
