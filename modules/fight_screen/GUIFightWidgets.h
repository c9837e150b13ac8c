#pragma once
// The fight screen. Placeholder panel: its module completes it; until then it records the calls
// made on it in the window call log.

#include "modules/main_screen/LeastForm.h"

class GUIFightWidgets : public MainScreen::LeastPanel {
public:
    GUIFightWidgets() : LeastPanel("GUIFightWidgets", "GUIFightWidgets") {}

    /// Made ready for the next fight.
    void reset() { logCall("reset"); }
    /// The fighter of the observed duel shows in the avatar frame of its side.
    void showPairAvatar(int persId) { logCall("showPairAvatar", arg(persId)); }
    /// The avatar frame of that fighter's side hides.
    void hidePairAvatar(int persId) { logCall("hidePairAvatar", arg(persId)); }
};
