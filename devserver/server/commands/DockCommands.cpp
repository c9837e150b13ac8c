// The character's clan dock: the dock and ships of a character made with --dock, and the
// "dockInfo" event the double sends after the full record of every entry. The ships and their
// times are the facts'; a state whose finish time has passed is sent as idle (a repaired ship
// whole), a buff whose end has passed is left out.
#include <string>

#include "devserver/content/DockFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

core::Amf startingDock(const std::string& captain, double now) {
    core::Amf dock(core::AmfKind::Array);
    dock["id"] = devcontent::kDockId;
    dock["dockTplId"] = devcontent::kDockTplId;
    dock["state"] = devcontent::kDockIdleState;
    dock["stateStart"] = 0.0;
    dock["stateFinish"] = 0.0;
    core::Amf& ships = dock["ships"];
    ships.setKind(core::AmfKind::Array);
    for (const devcontent::DockShipFacts& facts : devcontent::kDockShips) {
        core::Amf ship(core::AmfKind::Array);
        ship["id"] = std::string(facts.id);
        ship["shipTplId"] = facts.shipTplId;
        ship["title"] = std::string(facts.title);
        ship["dockId"] = devcontent::kDockId;
        ship["areaTplId"] = facts.areaTplId;
        ship["prevAreaTplId"] = 0;
        ship["state"] = facts.state;
        ship["stateStart"] = facts.finishAfter > 0.0 ? now : 0.0;
        ship["pauseTime"] = 0.0;
        ship["stateFinish"] = facts.finishAfter > 0.0 ? now + serverClock().span(facts.finishAfter) : 0.0;
        ship["durability"] = facts.durability;
        ship["holderFullness"] = facts.holderFullness;
        ship["captain"] = facts.captained ? captain : std::string();
        ship["items"] = core::Amf(core::AmfKind::Array);
        ship["buffs"] = core::Amf(core::AmfKind::Array);
        ships[facts.id] = std::move(ship);
    }
    core::Amf buff(core::AmfKind::Array);
    buff["id"] = devcontent::kStartingShipBuffId;
    buff["itemTplId"] = devcontent::kShipFairWindItemTpl;
    buff["createTime"] = now;
    buff["expireTime"] = now + serverClock().span(devcontent::kStartingShipBuffSeconds);
    ships[devcontent::kStartingBuffShipId]["buffs"][std::to_string(devcontent::kStartingShipBuffId)] = std::move(buff);
    return dock;
}

core::Amf dockInfoEvent(const Character& character, double now) {
    core::Amf event = character.dock;
    event["evt"] = "dockInfo";
    event.erase("upgradeTplId");  // the double's own note of a running upgrade
    core::Amf ships(core::AmfKind::Array);
    for (const auto& [id, stored] : character.dock.get("ships").members()) {
        core::Amf ship = stored;
        ship.erase("voyage");  // the double's own notes of a voyage
        ship.erase("log");
        const double finish = ship.get("stateFinish").toDouble();
        if (finish > 0.0 && finish <= now) {
            if (ship.get("state").toInt() == devcontent::kShipRepairingState)
                if (const devcontent::ShipTplDockFacts* tpl = devcontent::shipTplDockFacts(ship.get("shipTplId").toInt()))
                    ship["durability"] = tpl->maxDurability;
            ship["state"] = devcontent::kShipIdleState;
            ship["stateStart"] = 0.0;
            ship["stateFinish"] = 0.0;
        }
        core::Amf buffs(core::AmfKind::Array);
        for (const auto& [buffId, buff] : stored.get("buffs").members()) {
            const double end = buff.get("expireTime").toDouble();
            if (end <= 0.0 || end > now) buffs[buffId] = buff;
        }
        ship["buffs"] = std::move(buffs);
        ships[id] = std::move(ship);
    }
    event["ships"] = std::move(ships);
    return event;
}

}  // namespace qm::devserver
