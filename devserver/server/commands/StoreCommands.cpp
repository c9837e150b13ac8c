// "processStore": a purchase from the shop NPC. The lines are checked whole before anything
// changes (the money and the offer group's purchase limit); the money is taken and the goods go
// to the bag: one item record per unit, or for a stacked template more units of the stack held in
// the bag (its place a map of counts). Belt placement is not served: the goods go to the bag and
// the wish is only logged. The answer carries the offers bought and the units bought per offer
// group; the money and the new or grown items follow as server events.
#include <cstddef>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

#include <map>

namespace qm::devserver {
namespace {

const char* const kStoreNoSuchNpc = "Торговец не найден";
const char* const kStoreNoSuchOffer = "Товар не найден";
const char* const kStoreBadCount = "Неверное количество";
const char* const kStoreNoMoney = "Недостаточно денег";
const char* const kStoreLimit = "Лимит покупок исчерпан";

constexpr int kStoreLines = 10;
constexpr int kStoreUnitsPerLine = 100;

/// The offer of this id, or null.
const devcontent::ShopOffer* storeOffer(int id) {
    if (id < 1 || id > static_cast<int>(std::size(devcontent::kShopOffers))) return nullptr;
    return &devcontent::kShopOffers[id - 1];
}

}  // namespace

/// A free item id of the character.
std::string storeNewItemId(const Character& c) {
    for (int n = c.items.size() + 1;; ++n) {
        std::string id = std::to_string(c.uid) + "-" + std::to_string(n);
        if (!c.items.find(id)) return id;
    }
}

/// Adds units of a stacked template to the bag: the held stack grows (its place becomes a map
/// of counts), or a new stack is made. The item as it now is.
const core::Amf& storeAddToStack(Character& c, int itemTplId, int count, double now) {
    const std::string heldId = itemHeldIn(c, itemTplId, "bag");
    core::Amf* held = heldId.empty() ? nullptr : &c.items[heldId];
    if (!held) {
        const std::string id = storeNewItemId(c);
        held = &c.items[id];
        (*held)["id"] = id;
        (*held)["itemTplId"] = itemTplId;
        (*held)["createTime"] = now;
        (*held)["durability"] = 100;
    }
    const core::Amf& was = held->get("place");
    core::Amf place(core::AmfKind::Array);
    if (was.isString() && !was.toString().empty()) place[was.toString()] = 1;
    if (was.isArray())
        for (const auto& [name, units] : was.members())
            if (units.toInt() > 0) place[name] = units.toInt();
    place["bag"] = place.get("bag").toInt() + count;
    (*held)["place"] = std::move(place);
    return *held;
}

namespace {

void storeProcess(CommandCall& call) {
    Character& c = call.character;
    const core::Amf& beltPlace = call.msg.get("toBeltPlace");
    if (beltPlace.isString() && !beltPlace.toString().empty())
        call.note = "belt " + beltPlace.toString() + " template " +
                    std::to_string(call.msg.get("toBeltItemTplId").toInt()) + " not served: to the bag";
    int npcId = 0;
    if (!commandWholeNumber(call.msg.get("npcId"), npcId) || npcId != devcontent::kShopNpcId)
        return call.fail(kStoreNoSuchNpc);
    const core::Amf& lines = call.msg.get("npcItems");
    const int lineCount = lines.isArray() ? lines.size() : 0;
    if (lineCount < 1 || lineCount > kStoreLines || !lines.members().empty())
        return call.fail(kStoreNoSuchOffer);

    struct Bought {
        int offerId;
        int count;
    };
    std::vector<Bought> bought;
    long long cost[3] = {0, 0, 0};  // by money type
    for (int i = 0; i < lineCount; ++i) {
        const core::Amf& line = lines.get(i);
        int offerId = 0;
        int count = 0;
        if (!line.isArray() || !commandWholeNumber(line.get("npcItemId"), offerId) || !storeOffer(offerId))
            return call.fail(kStoreNoSuchOffer);
        if (!commandWholeNumber(line.get("cnt"), count) || count < 1 || count > kStoreUnitsPerLine)
            return call.fail(kStoreBadCount);
        const devcontent::ShopOffer& offer = *storeOffer(offerId);
        cost[offer.moneyType] += static_cast<long long>(offer.price) * count;
        bought.push_back({offerId, count});
        call.note += (call.note.empty() ? "" : " ") + std::string("offer ") + std::to_string(offerId) + " x" +
                     std::to_string(count);
    }
    if (cost[1] > c.gameMoney || cost[2] > c.realMoney) return call.fail(kStoreNoMoney);
    // At most a group's "maxCnt" units of its offers per character.
    std::map<int, long long> units;
    std::map<int, int> groupMax;
    for (const Bought& b : bought) {
        units[devcontent::shopOfferGroup(b.offerId)] += b.count;
        groupMax[devcontent::shopOfferGroup(b.offerId)] = devcontent::shopOfferGroupMaxCnt(b.offerId);
    }
    for (const auto& [group, count] : units)
        if (c.npcItemGroups[group] + count > groupMax[group]) return call.fail(kStoreLimit);
    for (const auto& [group, count] : units) c.npcItemGroups[group] += static_cast<int>(count);

    c.gameMoney -= static_cast<int>(cost[1]);
    c.realMoney -= static_cast<int>(cost[2]);
    core::Amf moneyEvent(core::AmfKind::Array);
    moneyEvent["evt"] = "userInfo";
    moneyEvent["money"]["1"] = c.gameMoney;
    moneyEvent["money"]["2"] = c.realMoney;
    call.events.push_back(moneyEvent);

    core::Amf& offers = call.replyFields["npcItems"];
    offers.setKind(core::AmfKind::Array);
    for (const Bought& b : bought) {
        const devcontent::ShopOffer& offer = *storeOffer(b.offerId);
        core::Amf& record = offers[std::to_string(b.offerId)];
        record["id"] = b.offerId;
        record["npcId"] = devcontent::kShopNpcId;
        record["itemTplId"] = offer.itemTplId;
        record["price"] = offer.price;
        record["moneyType"] = offer.moneyType;
        record["npcItemGroupId"] = devcontent::shopOfferGroup(b.offerId);
        if (devcontent::itemStacked(offer.itemTplId)) {
            core::Amf itemEvent = storeAddToStack(c, offer.itemTplId, b.count, call.now);
            itemEvent["evt"] = "itemInfo";
            call.events.push_back(itemEvent);
            continue;
        }
        for (int unit = 0; unit < b.count; ++unit) {
            const std::string id = storeNewItemId(c);
            core::Amf& item = c.items[id];
            item["id"] = id;
            item["itemTplId"] = offer.itemTplId;
            item["place"] = "bag";
            item["createTime"] = call.now;
            item["durability"] = 100;
            core::Amf itemEvent = item;
            itemEvent["evt"] = "itemInfo";
            call.events.push_back(itemEvent);
        }
    }
    // The units bought per group so far.
    core::Amf& groups = call.replyFields["npcItemGroups"];
    groups.setKind(core::AmfKind::Array);
    for (const auto& [group, count] : c.npcItemGroups) groups[std::to_string(group)] = count;
    call.changed = true;
}

}  // namespace

void addStoreCommands(CommandTable& table) {
    table.add("processStore", storeProcess);
}

}  // namespace qm::devserver
