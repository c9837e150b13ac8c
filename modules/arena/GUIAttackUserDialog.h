#pragma once
// The attack-player dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUIAttackUserDialog : public MainScreen::LeastWindow {
public:
    GUIAttackUserDialog() : LeastWindow("GUIAttackUserDialog", "GUIAttackUserDialog") {}
    /// Rebuilds its list of players.
    void refreshList() { logCall("refreshList"); }

    /// The nick of the player the dialog is about to attack; empty until the module completes it.
    const std::string& getTargetNick() const { return m_targetNick; }

private:
    std::string m_targetNick;
};
