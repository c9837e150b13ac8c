/*
 * Writes the clan attack records and their standard's item template into the table map it is
 * handed, creating "clanAssaults" when it is absent. Both go in under their ids as decimal text,
 * so attack 11 is entry "11" and names item 92410, whose template is entry "92410" of "itemTpls".
 * Two compile-time checks tie these facts to the kits and the player assaults.
 */
#include "devserver/content/ClanAssaultContent.h"

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/WorldFacts.h"

namespace qm::devcontent {

namespace {

constexpr bool kitHoldsTheStandards() {
    const KitSet* set = kitSet("clanwar");
    // Reads the first stack alone, so the standards must stay first in the kit; a missing kit also
    // fails the build.
    return set && set->stacks[0].itemTplId == kWarStandardItemTpl && set->stacks[0].count == kWarStandardKitCount;
}
static_assert(kitHoldsTheStandards(), "the kit \"clanwar\" holds the standards");

constexpr bool clanAssaultIdsStandApart() {
    // Looks each clan attack id up among the player assaults; one hit, say on 11, stops the build.
    for (const ClanAssaultFacts& clan : kClanAssaults)
        if (assaultFacts(clan.id)) return false;
    return true;
}
static_assert(clanAssaultIdsStandApart(), "a fight's assault id tells a clan attack from a player assault");

}  // namespace

std::string warStandardPicturePath() {
    return "files/items/" + std::to_string(kWarStandardItemTpl) + ".png";
}

void addClanAssaultTables(std::map<std::string, core::Amf>& tables) {
    core::Amf& assaults = tables["clanAssaults"];
    assaults.setKind(core::AmfKind::Array);
    for (const ClanAssaultFacts& a : kClanAssaults) {
        core::Amf record(core::AmfKind::Array);
        record["id"] = a.id;
        record["itemTplId"] = a.itemTplId;
        record["order"] = a.order;
        record["title"] = std::string(a.title);
        assaults[std::to_string(a.id)] = std::move(record);
    }
    // The standard: a stacked bag item of no level, like the player assaults' items.
    core::Amf item(core::AmfKind::Array);
    item["id"] = kWarStandardItemTpl;
    item["title"] = std::string(kWarStandardTitle);
    item["picture"] = warStandardPicturePath();
    item["description"] = std::string("Клановое нападение на воина враждебного клана во время войны.");
    item["kindId"] = kBannerKindId;
    item["level"] = 1;
    item["quality"] = 1;
    item["trend"] = 1;
    item["stacked"] = true;
    item["price"] = 30;
    tables["itemTpls"][std::to_string(kWarStandardItemTpl)] = std::move(item);
}

}  // namespace qm::devcontent
