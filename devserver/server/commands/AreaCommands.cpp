// "processLink": the character walks an area link of the generated world. The double knows the
// links from the facts the generator writes the "areaLinks" table from, and checks every walk
// itself: a link that does not exist or does not start where the character stands is refused.
// Walking costs nothing (a link's "cost" is the price of jumping it) and no vigour is kept.

#include <string>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

constexpr const char* kLinkUnavailable = "Переход недоступен";

}  // namespace

core::Amf areaLinkSet(int areaId, int activeQuest) {
    core::Amf links(core::AmfKind::Array);
    for (int id = 1; id <= devcontent::areaLinkCount(); ++id) {
        const devcontent::AreaLinkFacts facts = devcontent::areaLinkFacts(id);
        if (facts.id == 0 || facts.fromId != areaId) continue;
        const bool questGiver = activeQuest > 0 && devcontent::areaLinkNpcId(id) == devcontent::kQuestNpcId;
        links[std::to_string(id)] =
            questGiver ? devcontent::kQuestStatusAvailableTalk : devcontent::kQuestStatusNone;
    }
    return links;
}

core::Amf areaBotsOf(int areaId) {
    core::Amf bots(core::AmfKind::Array);
    for (const devcontent::RoamingBotFacts& fact : devcontent::kRoamingBots) {
        if (fact.areaId != areaId) continue;
        const int serverId = devcontent::kServerBotIdBase + fact.id;
        core::Amf& bot = bots[std::to_string(serverId)];
        bot["id"] = serverId;
        bot["areaBotId"] = fact.id;
        bot["fightId"] = "";
        bot["npc"] = 0;
    }
    return bots;
}

core::Amf areaBotsMessage(int areaId, double now) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "areaBots";
    evt["bots"] = areaBotsOf(areaId);
    core::Amf message(core::AmfKind::Array);
    message["time"] = now;
    message["events"].append(evt);
    return message;
}

void addAreaCommands(CommandTable& table) {
    table.add("processLink", [](CommandCall& call) {
        int linkId = 0;
        if (!commandWholeNumber(call.msg.get("id"), linkId)) linkId = 0;
        call.note = "link " + std::to_string(linkId) + (call.msg.get("teleport").toBool() ? " teleport" : "");
        const devcontent::AreaLinkFacts facts = devcontent::areaLinkFacts(linkId);
        Character& c = call.character;
        if (facts.id == 0 || (facts.fromId != 0 && facts.fromId != c.areaId))
            return call.fail(kLinkUnavailable);
        if (facts.toId == 0) return;
        c.areaId = facts.toId;
        call.changed = true;
        core::Amf info(core::AmfKind::Array);
        info["evt"] = "userInfo";
        info["areaId"] = c.areaId;
        info["areaLinks"] = areaLinkSet(c.areaId, c.activeQuest);
        call.events.push_back(info);
    });
}

}  // namespace qm::devserver
