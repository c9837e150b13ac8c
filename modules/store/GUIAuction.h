#pragma once
// The auction. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "user/GoalVO.h"

class GUIAuction : public MainScreen::LeastWindow {
public:
    GUIAuction() : LeastWindow("GUIAuction", "GUIAuction") {}

    /// Points at its element the quest target names, with the goal's text.
    void showQuestTarget(const TargetObjectVO& target, const std::string& text) {
        logCall("showQuestTarget", target.getSubType() + "," + text);
    }
    /// Removes its quest pointers.
    void clearQuestTargets() { logCall("clearQuestTargets"); }
    /// Opens with the action its target left pending.
    void openFromTarget() {
        logCall("openFromTarget");
        open();
    }
    /// Opens on the search for the item template.
    void searchItem(int itemTplId) {
        logCall("searchItem", arg(itemTplId));
        open();
    }
    /// Opens on a new lot for the bag item.
    void startCreateLot(const std::string& bagItemKey, int price, int count) {
        logCall("startCreateLot", bagItemKey + "," + arg(price) + "," + arg(count));
        open();
    }
};
