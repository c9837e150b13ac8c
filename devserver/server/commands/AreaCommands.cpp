// "processLink": the character walks an area link of the generated world. The double knows the
// links from the facts the generator writes the "areaLinks" table from, and checks every walk
// itself: a link that does not exist or does not start where the character stands is refused.
// A walk costs vigour ("agilCostMult" x the link's "agilAmount" / 100), kept per character as the
// times the gauge was empty and will be full; a walk the vigour does not cover is refused, and so
// is the walk of a character carrying more items than its "bagSize". A link's "cost" is the price
// of jumping it, not of walking. The "teleport" flag is a boolean or absent (a walk).

#include <string>
#include <utility>

#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/content/MiniGameFacts.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/QuestProgress.h"
#include "devserver/server/SeaBattle.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/EventFacts.h"

namespace qm::devserver {

namespace {

constexpr const char* kLinkUnavailable = "Переход недоступен";
constexpr const char* kNoVigour = "Недостаточно бодрости";
constexpr const char* kOverloaded = "Рюкзак перегружен";
constexpr const char* kBadTeleportFlag = "Неверный признак телепортации";

}  // namespace

double vigourAt(const Character& c, double now) {
    if (c.agilT1 <= 0 || now >= c.agilT1) return devcontent::kMaxVigour;
    if (now <= c.agilT0 || c.agilT1 <= c.agilT0) return 0;
    return devcontent::kMaxVigour * (now - c.agilT0) / (c.agilT1 - c.agilT0);
}

int walkCost(int agilAmount) {
    return devcontent::kVigourCostMult * agilAmount / 100;
}

core::Amf areaLinkSet(int areaId, const Character* character) {
    core::Amf links(core::AmfKind::Array);
    for (int id = 1; id <= devcontent::areaLinkCount(); ++id) {
        const devcontent::AreaLinkFacts facts = devcontent::areaLinkFacts(id);
        if (facts.id == 0 || facts.fromId != areaId) continue;
        bool questGiver = false;
        const int npcId = devcontent::areaLinkNpcId(id);
        const core::Amf listed = character && npcId != 0 ? questNpcList(*character, npcId, 0) : core::Amf();
        if (listed.isArray())
            for (const auto& entry : listed.members()) {
                const int status = entry.second.get("status").toInt();
                questGiver = questGiver || status == devcontent::kQuestStatusAvailableTalk ||
                             status == devcontent::kQuestStatusAvailable;
            }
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
    return eventMessage(std::move(evt), now);
}

core::Amf eventMessage(core::Amf event, double now) {
    core::Amf message(core::AmfKind::Array);
    message["time"] = now;
    message["events"].append(std::move(event));
    return message;
}

core::Amf areaChangeEvent(CommandCall& call, int areaId, int questMarks) {
    call.character.areaId = areaId;
    call.changed = true;
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["areaId"] = areaId;
    info["areaLinks"] = areaLinkSet(areaId, questMarks != 0 ? &call.character : nullptr);
    return info;
}

void addAreaCommands(CommandTable& table) {
    table.add("processLink", CommandTimer::Wakes, [](CommandCall& call) {
        int linkId = 0;
        if (!commandWholeNumber(call.msg.get("id"), linkId)) linkId = 0;
        call.note = "link " + std::to_string(linkId);
        const core::Amf* flag = call.msg.find("teleport");
        if (flag && flag->getKind() != core::AmfKind::True && flag->getKind() != core::AmfKind::False)
            return call.fail(kBadTeleportFlag);
        const bool jump = flag && flag->getKind() == core::AmfKind::True;
        if (jump) call.note += " teleport";
        const devcontent::AreaLinkFacts facts = devcontent::areaLinkFacts(linkId);
        Character& c = call.character;
        if (jump) return teleportAlongLink(call, linkId);
        if (facts.id == 0 || (facts.fromId != 0 && facts.fromId != c.areaId))
            return call.fail(kLinkUnavailable);
        if (facts.toId == 0) {
            // An NPC's link: the NPC's dialog follows the reply. The store building's sign is
            // its keeper's: her dialog, with her goods.
            const bool store = linkId == devcontent::storeLinkId(devcontent::kAreaCount);
            if (const int npcId = store ? devcontent::kShopNpcId : devcontent::areaLinkNpcId(linkId); npcId != 0) {
                core::Amf dialog(core::AmfKind::Array);
                dialog["evt"] = "npcDialog";
                dialog["npcId"] = npcId;
                dialog["quests"] = questNpcList(c, npcId, call.now, call.eventsRunning);
                dialog["items"] = npcId == devcontent::kShopNpcId || npcId == devcontent::kMerchantNpcId;
                call.events.push_back(dialog);
            }
            // The dice table seats the character after the link's own events.
            if (linkId == devcontent::diceTableLinkId(devcontent::kAreaCount)) seatAtDiceTable(call);
            return;
        }
        if (bagOverloaded(c, call.now)) {
            call.note += " overloaded " + std::to_string(bagCellsUsed(c)) + "/" +
                         std::to_string(bagSizeAt(c, call.now));
            return call.fail(kOverloaded);
        }
        const int cost = walkCost(facts.agilAmount);
        const double vigour = vigourAt(c, call.now);
        if (cost > vigour) return call.fail(kNoVigour);
        core::Amf info = areaChangeEvent(call, facts.toId, 1);
        if (cost > 0) {
            const double max = devcontent::kMaxVigour;
            c.agilT1 = call.now + (max - (vigour - cost)) * devcontent::kVigourFillSeconds / max;
            c.agilT0 = c.agilT1 - devcontent::kVigourFillSeconds;
            info["agilT0"] = c.agilT0;
            info["agilT1"] = c.agilT1;
            call.note += " vigour " + std::to_string(static_cast<int>(vigour)) + " - " + std::to_string(cost);
        }
        const int from = c.areaId == facts.toId ? facts.fromId : c.areaId;
        call.events.push_back(info);
        if (call.eventsRunning && facts.toId == devcontent::kFairAreaId) fairArrival(call);
        questAreaReached(call, facts.toId);
        // A sea location: the character's battle starts after the walk.
        if (devcontent::isSeaBattleArea(facts.toId))
            startSeaBattle(call.session, c, call.seaRole, from, call.now, call.events, call.logLines);
    });
}

}  // namespace qm::devserver
