#pragma once
// The fight screen. Placeholder panel: its module completes it; until then it records the calls
// made on it in the window call log, and when a fight's state was read (74 on the fight model) a
// player's fighter that is not ready yet declares itself ready ("fightReady").

#include "core/events/BusEventIds.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/LeastForm.h"

class GUIFightWidgets : public MainScreen::LeastPanel {
public:
    GUIFightWidgets() : LeastPanel("GUIFightWidgets", "GUIFightWidgets") {
        FightModel::getInstance()->addListener(BusEvent::kFightStateRead, this);
    }
    ~GUIFightWidgets() override { FightModel::getInstance()->removeListener(BusEvent::kFightStateRead, this); }

    /// Made ready for the next fight.
    void reset() { logCall("reset"); }
    /// The fighter of the observed duel shows in the avatar frame of its side.
    void showPairAvatar(int persId) { logCall("showPairAvatar", arg(persId)); }
    /// The avatar frame of that fighter's side hides.
    void hidePairAvatar(int persId) { logCall("hidePairAvatar", arg(persId)); }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override {
        FightModel* fight = FightModel::getInstance();
        if (eventId != BusEvent::kFightStateRead || sender != fight) return LeastPanel::onEvent(eventId, sender, params);
        const auto& own = fight->getMyUser();
        if (!own || own->isReady() || fight->isFinishAnnounced()) return;
        CommandsManager::getInstance()->addCommand(FightReadyCmd::create(), {});
    }
};
