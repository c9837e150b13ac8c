// The player panel's quest pointers.

#include "modules/main_screen/WindowCallLog.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "user/GoalVO.h"

// The call log entry carries the target's subtype as its argument, so entries for different quest
// targets can be told apart.
void GUIPersPanel::setTargetObject(const TargetObjectVO& target) {
    MainScreen::WindowCallLog::record("GUIPersPanel", "setTargetObject", target.getSubType());
}

void GUIPersPanel::clearTargetObject() {
    MainScreen::WindowCallLog::record("GUIPersPanel", "clearTargetObject");
}
