// "exchangeCollection": a collection of the facts is exchanged for its reward. The double checks
// the parts itself: every "items" part held at least once ("bag", else "collections"), every
// activator at least its count in "bag". A refusal changes nothing.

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
    // The reward: its stack (any place) gains the reward count in "bag" and one in "collections".
    std::string rewardId;
    for (const auto& [itemId, item] : c.items.members())
        if (item.get("itemTplId").toInt() == facts->targetItem) {
            rewardId = itemId;
            break;
        }
    if (rewardId.empty()) {
        rewardId = storeNewItemId(c);
        core::Amf& item = c.items[rewardId];
        item["id"] = rewardId;
        item["itemTplId"] = facts->targetItem;
        item["createTime"] = call.now;
        item["durability"] = devcontent::itemStartDurability(facts->targetItem);
    }
    core::Amf& reward = c.items[rewardId];
    core::Amf place = itemPlaceCounts(reward);
    place["bag"] = place.get("bag").toInt() + facts->targetItemCnt;
    place["collections"] = place.get("collections").toInt() + 1;
    reward["place"] = std::move(place);
    core::Amf event = reward;
    event["evt"] = "itemInfo";
    call.events.push_back(std::move(event));
    bankCollectionReward(call, id);
    call.changed = true;
    call.note = "collection " + std::to_string(id);
}

}  // namespace

void addCollectionCommands(CommandTable& table) { table.add("exchangeCollection", exchangeCollection); }

}  // namespace qm::devserver
