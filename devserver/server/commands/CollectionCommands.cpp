// "exchangeCollection": a collection of the facts is exchanged for its reward. The double checks
// the parts itself: every "items" part held at least once ("bag", else "collections"), every
// activator at least its count in "bag". A refusal changes nothing.

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "devserver/content/CollectionFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

const char* const kCollectionNotFound = "Коллекция не найдена";
const char* const kCollectionPartsMissing = "Недостаточно элементов";

/// The character's first item of the template holding a unit in the place; empty for none.
std::string exchangeHolder(const Character& c, int itemTplId, const std::string& place) {
    return itemHeldIn(c, itemTplId, place);
}

/// The units of the template over every item of the character in the place.
int exchangeUnits(const Character& c, int itemTplId, const std::string& place) {
    int units = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, place);
    return units;
}

void exchangeCollection(CommandCall& call) {
    int id = 0;
    if (!commandWholeNumber(call.msg.get("id"), id)) return call.fail(kCollectionNotFound);
    const devcontent::CollectionFacts* facts = devcontent::findCollection(id);
    if (!facts || facts->adminOnly) return call.fail(kCollectionNotFound);
    Character& c = call.character;
    const std::string bankRefusal = bankCollectionRefusal(c, id, call.now);
    if (!bankRefusal.empty()) return call.fail(bankRefusal);
    // Where each part is taken from: "bag", else "collections".
    std::vector<std::pair<std::string, std::string>> parts;  // item id, place
    for (const devcontent::CollectionPartFacts& part : facts->items) {
        if (!part.key) break;
        std::string holder = exchangeHolder(c, part.itemTplId, "bag");
        std::string place = "bag";
        if (holder.empty()) {
            holder = exchangeHolder(c, part.itemTplId, "collections");
            place = "collections";
        }
        if (holder.empty()) return call.fail(kCollectionPartsMissing);
        parts.emplace_back(holder, place);
    }
    for (const devcontent::CollectionActivatorFacts& activator : facts->activators) {
        if (activator.itemTplId == 0) break;
        if (exchangeUnits(c, activator.itemTplId, "bag") < activator.count) return call.fail(kCollectionPartsMissing);
    }
    for (const auto& [itemId, place] : parts) takeItemUnit(call, itemId, place);
    for (const devcontent::CollectionActivatorFacts& activator : facts->activators) {
        if (activator.itemTplId == 0) break;
        for (int unit = 0; unit < activator.count; ++unit) {
            const std::string holder = exchangeHolder(c, activator.itemTplId, "bag");
            if (!holder.empty()) takeItemUnit(call, holder, "bag");
        }
    }
    // The reward: its units come into the bag the way every giver brings them (devcontent's stack
    // rules), and the template's first item that keeps collected ones counts one more in
    // "collections" (none yet: the first item given).
    std::vector<std::string> given;
    for (const core::Amf& event : giveItemUnits(c, facts->targetItem, facts->targetItemCnt, call.now))
        given.push_back(event.get("id").toString());
    std::string keptId;
    for (const auto& [itemId, item] : c.items.members())
        if (item.get("itemTplId").toInt() == facts->targetItem && itemUnitsIn(item, "collections") > 0) {
            keptId = itemId;
            break;
        }
    if (keptId.empty() && !given.empty()) keptId = given.front();
    if (keptId.empty()) {
        keptId = storeNewItemId(c);
        core::Amf& item = c.items[keptId];
        item["id"] = keptId;
        item["itemTplId"] = facts->targetItem;
        item["createTime"] = call.now;
        item["durability"] = devcontent::itemStartDurability(facts->targetItem);
        item["place"] = core::Amf(core::AmfKind::Array);
    }
    core::Amf& kept = c.items[keptId];
    core::Amf place = itemPlaceCounts(kept);
    place["collections"] = static_cast<int>(
        std::min<long long>(static_cast<long long>(itemUnitsIn(kept, "collections")) + 1, INT_MAX));
    kept["place"] = std::move(place);
    if (std::find(given.begin(), given.end(), keptId) == given.end()) given.push_back(keptId);
    for (const std::string& itemId : given) {
        core::Amf event = c.items.get(itemId);
        event["evt"] = "itemInfo";
        call.events.push_back(std::move(event));
    }
    bankCollectionReward(call, id);
    call.changed = true;
    call.note = "collection " + std::to_string(id);
}

}  // namespace

void addCollectionCommands(CommandTable& table) { table.add("exchangeCollection", exchangeCollection); }

}  // namespace qm::devserver
