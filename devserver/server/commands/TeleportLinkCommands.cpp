// "processLink" with "teleport": a jump along a link. The double checks it from its own facts: the
// link, the teleport item and the blocking items of the character, and the price of its own
// cheapest route to the link's destination; the client sends neither cost nor route.
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/QuestProgress.h"

namespace qm::devserver {
namespace {

const char* const kTeleportRefused = "Перемещение невозможно";
const char* const kTeleportNoMoney = "Недостаточно денег для перемещения";

}  // namespace

void teleportAlongLink(CommandCall& call, int linkId) {
    Character& c = call.character;
    const devcontent::AreaLinkFacts facts = devcontent::areaLinkFacts(linkId);
    if (facts.id == 0 || (facts.fromId != 0 && facts.fromId != c.areaId) || facts.toId == 0 ||
        facts.toId == c.areaId)
        return call.fail(kTeleportRefused);
    bool holdsItem = false;
    for (const auto& [id, item] : c.items.members()) {
        const int tpl = item.get("itemTplId").toInt();
        if (devcontent::blocksTeleport(tpl)) {
            call.note += " blocked by template " + std::to_string(tpl);
            return call.fail(kTeleportRefused);
        }
        if (tpl == devcontent::kTeleportItemTpl && itemUnitsIn(item, "bag") > 0) holdsItem = true;
    }
    if (!holdsItem) {
        call.note += " no teleport item";
        return call.fail(kTeleportRefused);
    }
    std::vector<int> route;
    const int cost = teleportCost(c.areaId, facts.toId, c.kind, route);
    call.note += " area " + std::to_string(facts.toId) + " cost " + std::to_string(cost);
    if (cost < 0) return call.fail(kTeleportRefused);
    if (c.gameMoney < cost) return call.fail(kTeleportNoMoney);
    payAndMove(call, facts.toId, cost, 1);
}

void payAndMove(CommandCall& call, int areaId, int cost, int questMarks) {
    Character& c = call.character;
    c.gameMoney -= cost;
    core::Amf info = areaChangeEvent(call, areaId, questMarks);
    info["money"]["1"] = c.gameMoney;
    info["money"]["2"] = c.realMoney;
    call.events.push_back(std::move(info));
    questAreaReached(call, areaId);
}

}  // namespace qm::devserver
