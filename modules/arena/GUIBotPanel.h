#pragma once
// The bot attack panel. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "engine/base/CCGeometry.h"
#include "records/AreaRecords.h"

class GUIBotPanel : public MainScreen::LeastPanel {
public:
    GUIBotPanel() : LeastPanel("GUIBotPanel", "GUIBotPanel") {}

    /// Shows the monster panel of the bot at the point (main-screen coordinates).
    void setBot(const std::shared_ptr<AreaBotInfo>& bot, const cocos2d::CCPoint& point) {
        logCall("setBot", arg(bot ? bot->getId() : 0) + "," + arg(static_cast<int>(point.x)) + "," +
                              arg(static_cast<int>(point.y)));
        open();
    }
};
