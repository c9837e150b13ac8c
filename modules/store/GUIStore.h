#pragma once
// The store. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "user/GoalVO.h"

class GUIStore : public MainScreen::LeastWindow {
public:
    GUIStore() : LeastWindow("GUIStore", "GUIStore") {}
    /// Shows its assortment again.
    void refreshGoods() { logCall("refreshGoods"); }
    /// Switches to the NPC's goods filtered by item subtype, kind and slot, and opens.
    void setNpc(int npcId, int subtypeId, int kindId, int slotId) {
        logCall("setNpc", arg(npcId) + "," + arg(subtypeId) + "," + arg(kindId) + "," + arg(slotId));
        open();
    }
    /// Fills its task goals tab with the global store's offers of the target's item templates.
    void setTaskGoals(const TargetObjectVO& target) {
        std::string ids;
        for (int id : target.getIds()) ids += (ids.empty() ? "" : ",") + arg(id);
        logCall("setTaskGoals", ids);
    }
    /// Opens on the NPC's whole assortment.
    void openNpc(int npcId) {
        logCall("openNpc", arg(npcId));
        open();
    }
};
