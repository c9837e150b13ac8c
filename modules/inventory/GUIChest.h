#pragma once
// The storage chest. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "user/GoalVO.h"

class GUIChest : public MainScreen::LeastWindow {
public:
    GUIChest() : LeastWindow("GUIChest", "chest") {}

    /// Points at its element the quest target names.
    void showQuestTarget(const TargetObjectVO& target) { logCall("showQuestTarget", target.getSubType()); }
    /// Removes its quest pointers.
    void clearQuestTargets() { logCall("clearQuestTargets"); }
    using LeastWindow::open;
    /// Closes, takes the house (view-only: without the bag side) and opens again.
    void open(int houseId, bool viewOnly) {
        logCall("open", arg(houseId) + "," + arg(viewOnly));
        close();
        m_houseId = houseId;
        m_viewOnly = viewOnly;
        open();
    }
    /// Keeps the house id and the flag for the next opening.
    void store(int houseId, bool flag) {
        m_houseId = houseId;
        logCall("store", arg(houseId) + "," + arg(flag));
    }
    int getHouseId() const { return m_houseId; }
    bool isViewOnly() const { return m_viewOnly; }

private:
    int m_houseId = 0;
    bool m_viewOnly = false;
};
