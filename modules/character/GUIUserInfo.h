#pragma once
// The info view of the character window. Stand-in until the character windows are widgets: it
// keeps the template id of the mount shown on its mount page.

#include "modules/main_screen/WindowCallLog.h"
#include "user/GoalVO.h"

class GUIUserInfo {
public:
    /// The mount template shown on the mount page; 0 while the page has not been made.
    int getShownMountTplId() const { return m_shownMountTplId; }
    void setShownMountTplId(int mountTplId) { m_shownMountTplId = mountTplId; }

    // Quest pointers: until the view draws its pointer, each call is written to the window call
    // log as "GUIUserInfo".
    /// Points at its element (a dragon target) the quest target names.
    void showQuestTarget(const TargetObjectVO& target) {
        MainScreen::WindowCallLog::record("GUIUserInfo", "showQuestTarget", target.getSubType());
    }
    /// Removes its quest pointers.
    void clearQuestTargets() { MainScreen::WindowCallLog::record("GUIUserInfo", "clearQuestTargets"); }

private:
    int m_shownMountTplId = 0;
};
