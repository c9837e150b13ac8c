#pragma once
// The store. Interim window: it records the calls made on it in the window call log and shows
// the NPC's offers from the static table in a grid of slots with the basket.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "user/GoalVO.h"

class GUIStoreCells;

class GUIStore : public MainScreen::LeastWindow {
public:
    GUIStore() : LeastWindow("GUIStore", "GUIStore") {}
    ~GUIStore() override;

    /// Points at its element the quest target names.
    void showQuestTarget(const TargetObjectVO& target) { logCall("showQuestTarget", target.getSubType()); }
    /// Removes its quest pointers.
    void clearQuestTargets() { logCall("clearQuestTargets"); }
    /// Shows its assortment again.
    void refreshGoods() { logCall("refreshGoods"); }
    /// Switches to the NPC's goods filtered by item subtype, kind and slot, and opens.
    void setNpc(int npcId, int subtypeId, int kindId, int slotId) {
        logCall("setNpc", arg(npcId) + "," + arg(subtypeId) + "," + arg(kindId) + "," + arg(slotId));
        showOffers(npcId);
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
        showOffers(npcId);
        open();
    }
    void onClose() override;

    /// Sizes the window to the screen (at most kAspect times as wide as high, at the top centre)
    /// and fills the grid, in basket mode, with the NPC's offers of the static table that the
    /// player may see, in the store's order.
    void showOffers(int npcId);
    static constexpr float kAspect = 2.0f;
    const std::shared_ptr<GUIStoreCells>& getCells() const { return m_cells; }

private:
    std::shared_ptr<GUIStoreCells> m_cells;
};
