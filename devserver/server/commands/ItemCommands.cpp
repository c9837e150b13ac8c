// Moving the character's items between the bag and the belts, and using them: "itemToBelt",
// "itemToMoroksBelt", "itemToBag" and "useItem". Each checks everything before it changes
// anything; the moved item follows as an "itemInfo" event with its place counts as a map
// ("itemDrop" when its last unit was used). The template facts are the generator's.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

const char* const kItemNotFound = "Предмет не найден";
const char* const kItemBadCount = "Неверное количество";
const char* const kItemBadPlace = "Неверное место";
const char* const kItemNotForBelt = "Этот предмет нельзя положить в пояс";
const char* const kItemBeltFull = "Недостаточно места в поясе";
const char* const kItemNotUsable = "Этот предмет нельзя использовать";
const char* const kItemNoHouses = "Дома и предметы на локации недоступны";

/// The item's place as a map of counts (a text place becomes one unit there).
core::Amf placeMap(const core::Amf& item) {
    core::Amf map(core::AmfKind::Array);
    const core::Amf& where = item.get("place");
    if (where.isString()) {
        if (!where.toString().empty()) map[where.toString()] = 1;
    } else if (where.isArray()) {
        for (const auto& [place, count] : where.members())
            if (count.toInt() > 0) map[place] = count.toInt();
    }
    return map;
}

/// Moves cnt units from one place of the item to another; a unit leaving a worn place leaves
/// its slot.
void moveUnits(core::Amf& item, const std::string& from, const std::string& to, int cnt) {
    core::Amf map = placeMap(item);
    const int left = map.get(from).toInt() - cnt;
    if (left > 0)
        map[from] = left;
    else
        map.erase(from);
    map[to] = map.get(to).toInt() + cnt;
    if (from == "slots") item["slot"] = 0;
    item["place"] = std::move(map);
}

/// The weight the character's items put in the place.
int weightIn(const Character& c, const std::string& place) {
    int total = 0;
    for (const auto& entry : c.items.members())
        total += itemUnitsIn(entry.second, place) *
                 devcontent::itemFacts(entry.second.get("itemTplId").toInt()).weight;
    return total;
}

/// The character's item the command names by "id", or null.
core::Amf* namedItem(CommandCall& call) {
    const core::Amf& id = call.msg.get("id");
    if (!id.isString() || id.toString().empty() || !call.character.items.hasKey(id.toString()))
        return nullptr;
    return &call.character.items[id.toString()];
}

void sendItemInfo(CommandCall& call, const core::Amf& item) {
    core::Amf event = item;
    event["place"] = placeMap(item);
    event["evt"] = "itemInfo";
    call.events.push_back(std::move(event));
    call.changed = true;
}

/// Moves "cnt" units from the bag to the belt place, within the belt's free weight.
void toBelt(CommandCall& call, const std::string& place, bool morok, int size) {
    core::Amf* item = namedItem(call);
    if (!item) return call.fail(kItemNotFound);
    const devcontent::ItemFacts facts = devcontent::itemFacts(item->get("itemTplId").toInt());
    if (!(morok ? facts.morok : facts.toBelt)) return call.fail(kItemNotForBelt);
    int cnt = 0;
    if (!commandWholeNumber(call.msg.get("cnt"), cnt) || cnt < 1 || cnt > itemUnitsIn(*item, "bag"))
        return call.fail(kItemBadCount);
    if (size - weightIn(call.character, place) < cnt * facts.weight) return call.fail(kItemBeltFull);
    moveUnits(*item, "bag", place, cnt);
    sendItemInfo(call, *item);
}

void itemToBelt(CommandCall& call) {
    const core::Amf& place = call.msg.get("place");
    const std::string name = place.isString() ? place.toString() : std::string();
    if (name != "belt" && name != "belt2") return call.fail(kItemBadPlace);
    toBelt(call, name, false, devcontent::kBeltSize);
}

void itemToMoroksBelt(CommandCall& call) {
    toBelt(call, "moroksBelt", true, devcontent::kMoroksBeltSize);
}

void itemToBag(CommandCall& call) {
    if (call.msg.hasKey("houseId") || call.msg.hasKey("area")) return call.fail(kItemNoHouses);
    core::Amf* item = namedItem(call);
    if (!item) return call.fail(kItemNotFound);
    const core::Amf& place = call.msg.get("place");
    const std::string from = place.isString() ? place.toString() : std::string();
    if (from.empty() || from == "bag") return call.fail(kItemBadPlace);
    int cnt = 0;
    if (!commandWholeNumber(call.msg.get("cnt"), cnt) || cnt < 1 || cnt > itemUnitsIn(*item, from))
        return call.fail(kItemBadCount);
    moveUnits(*item, from, "bag", cnt);
    sendItemInfo(call, *item);
}

/// The backpack's boost: "bagSize" rises for a while; the new size goes ahead of the reply, so
/// that what the client runs on the reply already sees it.
void boostBag(CommandCall& call, const std::string& from) {
    Character& c = call.character;
    c.bagBoostEnd = call.now + devcontent::kBagBoostSeconds;
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["attrs"]["bagSize"] = bagSizeAt(c, call.now);
    call.eventsBefore.push_back(std::move(info));
    call.note = "boost from " + from + " bagSize " + std::to_string(bagSizeAt(c, call.now));
}

void useItem(CommandCall& call) {
    core::Amf* item = namedItem(call);
    if (!item) return call.fail(kItemNotFound);
    const bool boost = item->get("itemTplId").toInt() == devcontent::kBagBoostItemTpl;
    if (!boost && !devcontent::itemFacts(item->get("itemTplId").toInt()).usable)
        return call.fail(kItemNotUsable);
    const core::Amf& place = call.msg.get("place");
    const std::string from = place.isString() ? place.toString() : std::string();
    if (from.empty() || itemUnitsIn(*item, from) < 1) return call.fail(kItemBadCount);
    if (boost) boostBag(call, from);
    takeItemUnit(call, call.msg.get("id").toString(), from);
}

}  // namespace

int itemUnitsIn(const core::Amf& item, const std::string& place) {
    const core::Amf& where = item.get("place");
    if (where.isString()) return where.toString() == place ? 1 : 0;
    if (where.isArray() && where.hasKey(place)) return where.get(place).toInt();
    return 0;
}

std::string itemHeldIn(const Character& c, int itemTplId, const std::string& place) {
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId && itemUnitsIn(item, place) > 0) return id;
    return {};
}

void takeItemUnit(CommandCall& call, const std::string& itemId, const std::string& place) {
    if (!call.character.items.hasKey(itemId)) return;
    core::Amf* item = &call.character.items[itemId];
    core::Amf map = placeMap(*item);
    const int left = map.get(place).toInt() - 1;
    if (left > 0)
        map[place] = left;
    else
        map.erase(place);
    if (map.members().empty()) {
        call.character.items.erase(itemId);
        core::Amf drop(core::AmfKind::Array);
        drop["evt"] = "itemDrop";
        drop["id"] = itemId;
        call.events.push_back(std::move(drop));
        call.changed = true;
        return;
    }
    (*item)["place"] = std::move(map);
    sendItemInfo(call, *item);
}

namespace {

const char* const kItemNotForSale = "Нельзя продать предмет";

/// "dropItem" in its sale form, {"items": {item id: {"bag": count}}}: every entry must name an
/// item of the bag with at least that count there and a template the facts sell; one bad entry
/// refuses the whole command. Each entry pays max(1, floor(count x price x rate)); the items
/// leave the bag, the money and the items' events follow.
void dropItem(CommandCall& call) {
    Character& c = call.character;
    const core::Amf& items = call.msg.get("items");
    if (!items.isArray() || items.members().empty()) return call.fail(kItemNotForSale);
    struct Sale {
        std::string id;
        int count;
    };
    std::vector<Sale> sales;
    long long pay = 0;
    for (const auto& [id, places] : items.members()) {
        int count = 0;
        if (!places.isArray() || places.members().size() != 1 || !commandWholeNumber(places.get("bag"), count) ||
            count < 1 || !c.items.hasKey(id))
            return call.fail(kItemNotForSale);
        const core::Amf& item = c.items.get(id);
        const devcontent::ResultItemFacts* fact = devcontent::resultItem(item.get("itemTplId").toInt());
        if (!fact || fact->price < 1 || itemUnitsIn(item, "bag") < count) return call.fail(kItemNotForSale);
        for (const Sale& sale : sales)
            if (sale.id == id) return call.fail(kItemNotForSale);
        sales.push_back({id, count});
        pay += std::max<long long>(
            1, static_cast<long long>(std::floor(count * static_cast<double>(fact->price) *
                                                 devcontent::kRemoveEnchantRefundRate)));
    }
    c.gameMoney += static_cast<int>(std::min<long long>(pay, 1000000000LL));
    call.note = "sold " + std::to_string(sales.size()) + " for " + std::to_string(pay);
    core::Amf money(core::AmfKind::Array);
    money["evt"] = "userInfo";
    money["money"]["1"] = c.gameMoney;
    money["money"]["2"] = c.realMoney;
    call.events.push_back(std::move(money));
    for (const Sale& sale : sales) {
        core::Amf& item = c.items[sale.id];
        core::Amf map = placeMap(item);
        const int left = map.get("bag").toInt() - sale.count;
        if (left > 0)
            map["bag"] = left;
        else
            map.erase("bag");
        if (map.members().empty()) {
            c.items.erase(sale.id);
            core::Amf drop(core::AmfKind::Array);
            drop["evt"] = "itemDrop";
            drop["id"] = sale.id;
            call.events.push_back(std::move(drop));
            continue;
        }
        item["place"] = std::move(map);
        sendItemInfo(call, item);
    }
    call.changed = true;
}

}  // namespace

void addItemCommands(CommandTable& table) {
    table.add("itemToBelt", itemToBelt);
    table.add("itemToMoroksBelt", itemToMoroksBelt);
    table.add("itemToBag", itemToBag);
    table.add("useItem", useItem);
    table.add("dropItem", dropItem);
}

}  // namespace qm::devserver
