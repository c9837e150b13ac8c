#pragma once
// The item card. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "user/GoalVO.h"
#include "core/events/EventParams.h"

class GUIItemInfo : public MainScreen::LeastWindow {
public:
    GUIItemInfo() : LeastWindow("GUIItemInfo", "GUIItemInfo") {}

    /// Points at its element the quest target names (flag 1: the bag's item, 0: the store's).
    void showQuestTarget(const TargetObjectVO& target, int flag) {
        logCall("showQuestTarget", target.getSubType() + "," + arg(flag));
    }
    /// Removes its quest pointers.
    void clearQuestTargets() { logCall("clearQuestTargets"); }

    /// Fills the card from the parameters ("place", "itemTplId", "itemData", "npcItem", "maxLevel", ...).
    void fill(const EventParams& params) { logCall("fill", std::to_string(params.size())); }
    /// Shows its item again.
    void refresh() { logCall("refresh"); }
    /// Puts its item into the house chest ("itemToChest"); the card stays open.
    void confirmClanChest() { logCall("confirmClanChest"); }
};
