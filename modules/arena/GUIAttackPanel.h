#pragma once
// The player attack panel. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "engine/base/CCGeometry.h"
#include "records/UserRecords.h"

class GUIAttackPanel : public MainScreen::LeastPanel {
public:
    GUIAttackPanel() : LeastPanel("GUIAttackPanel", "GUIAttackPanel") {}

    /// Fills the panel for the player and opens it at the point (main-screen coordinates).
    void showFor(const BaseUser& player, const cocos2d::CCPoint& point) {
        logCall("showFor", arg(player.m_fields.getInt(0)) + "," + arg(static_cast<int>(point.x)) + "," +
                               arg(static_cast<int>(point.y)));
        open();
    }
};
