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

    /// Points at its element the quest target names.
    void showQuestTarget(const TargetObjectVO& target) { logCall("showQuestTarget", target.getSubType()); }
    /// Removes its quest pointers.
    void clearQuestTargets() { logCall("clearQuestTargets"); }
    /// Shows its assortment again.
    void refreshGoods() { logCall("refreshGoods"); }
    /// Switches to the NPC's goods filtered by item subtype, kind and slot, and opens.
    void setNpc(int npcId, int subtypeId, int kindId, int slotId) {
        logCall("setNpc", arg(npcId) + "," + arg(subtypeId) + "," + arg(kindId) + "," + arg(slotId));
        open();
    }
    /// Switches to the NPC's goods filtered by item subtype and kind, without opening.
    void selectNpcGoods(int npcId, int subtypeId, int kindId) {
        logCall("selectNpcGoods", arg(npcId) + "," + arg(subtypeId) + "," + arg(kindId));
    }
    /// Takes the player's level; fills its goods again when open.
    void setLevel(int level) { logCall("setLevel", arg(level)); }
    /// Reads its saved settings ("hide", "basket", "trend") again.
    void loadSettings() { logCall("loadSettings"); }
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
