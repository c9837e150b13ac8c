// Moving the character's items between the bag, the belts and the slots, using, selling,
// dropping, destroying and repairing them, and removing buffs: "itemToBelt", "itemToMoroksBelt",
// "itemToBag", "useItem" (special effects become their buffs, provisions restore health),
// "dropItem", "itemToSlots", "repairItem" and "dropBuff". Each checks everything before it
// changes anything; the moved item follows as an "itemInfo" event with its place counts as a map
// ("itemDrop" when its last unit was used). The template facts are the served "itemTpls" record's
// (ServedItems.h).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Health.h"
#include "protocol/script/SaleRefund.h"

namespace qm::devserver {
namespace {

const char* const kItemNotFound = "Предмет не найден";
const char* const kItemBadCount = "Неверное количество";
const char* const kItemBadPlace = "Неверное место";
const char* const kItemNotForBelt = "Этот предмет нельзя положить в пояс";
const char* const kItemBeltFull = "Недостаточно места в поясе";
const char* const kItemNotUsable = "Этот предмет нельзя использовать";
const char* const kItemNoHouses = "Дома и предметы на локации недоступны";
const char* const kItemCannotUndress = "Нельзя снять вещи";
const char* const kFoodInFight = "В бою провиант не используют";
const char* const kFoodFullHealth = "Вы полностью здоровы";

/// Units a running lot or trade holds: they leave those places only through the lot or the trade.
bool heldByDeal(const std::string& place) { return place == "auction" || place == "trade"; }

/// The weight the character's items put in the place: their units times their served "weight".
int weightIn(const Character& c, const std::string& place) {
    int total = 0;
    for (const auto& entry : c.items.members()) {
        const int tplId = entry.second.get("itemTplId").toInt();
        if (const devcontent::ServedItemTemplate* tpl = devcontent::servedItemTemplate(tplId))
            total += itemUnitsIn(entry.second, place) * tpl->weight;
    }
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
    event["place"] = itemPlaceCounts(item);
    event["evt"] = "itemInfo";
    call.events.push_back(std::move(event));
    call.changed = true;
}

/// Moves "cnt" units from the bag to the belt place, within the belt's free weight: a template the
/// served record sends to that belt.
void toBelt(CommandCall& call, const std::string& place, bool morok, int size) {
    core::Amf* item = namedItem(call);
    if (!item) return call.fail(kItemNotFound);
    const devcontent::ServedItemTemplate* facts = devcontent::servedItemTemplate(item->get("itemTplId").toInt());
    if (!facts || !(morok ? facts->morok : facts->toBelt)) return call.fail(kItemNotForBelt);
    int cnt = 0;
    if (!commandWholeNumber(call.msg.get("cnt"), cnt) || cnt < 1 || cnt > itemUnitsIn(*item, "bag"))
        return call.fail(kItemBadCount);
    if (size - weightIn(call.character, place) < static_cast<long long>(cnt) * facts->weight)
        return call.fail(kItemBeltFull);
    moveItemUnits(*item, "bag", place, cnt);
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
    if (call.msg.hasKey("area")) return call.fail(kItemNoHouses);
    if (call.msg.hasKey("houseId")) {
        int houseId = 0;
        if (!commandWholeNumber(call.msg.get("houseId"), houseId)) return call.fail(kItemBadPlace);
        // 0: the card of a chest viewed only, which moves nothing out of it.
        if (houseId != 0) return houseItemToBag(call, houseId);
    }
    core::Amf* item = namedItem(call);
    if (!item) return call.fail(kItemNotFound);
    const core::Amf& place = call.msg.get("place");
    const std::string from = place.isString() ? place.toString() : std::string();
    if (from.empty() || from == "bag" || heldByDeal(from)) return call.fail(kItemBadPlace);
    int cnt = 0;
    if (!commandWholeNumber(call.msg.get("cnt"), cnt) || cnt < 1 || cnt > itemUnitsIn(*item, from))
        return call.fail(kItemBadCount);
    moveItemUnits(*item, from, "bag", cnt);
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

/// A special effect of the bag becomes its buff: one unit is taken, and the buff, kept under the
/// effect's own buff id (a second use renews its end time), runs for the effect's time from now.
void useEffect(CommandCall& call, const devcontent::EffectFacts& effect) {
    const core::Amf& place = call.msg.get("place");
    const std::string itemId = call.msg.get("id").toString();
    if (!place.isString() || place.toString() != "bag" || itemUnitsIn(call.character.items.get(itemId), "bag") < 1)
        return call.fail(kItemNotFound);
    takeItemUnit(call, itemId, "bag");
    core::Amf buff(core::AmfKind::Array);
    buff["id"] = devcontent::effectBuffId(effect);
    buff["itemTplId"] = effect.buffItemTplId;
    buff["createTime"] = call.now;
    buff["expireTime"] = call.now + effect.seconds;
    buff["denyDrop"] = false;
    buff["injuryId"] = 0;
    call.character.buffs[std::to_string(devcontent::effectBuffId(effect))] = buff;
    core::Amf added = buff;
    added["evt"] = "addBuff";
    call.events.push_back(std::move(added));
    call.changed = true;
    call.note = "effect " + std::to_string(effect.id) + " until " + std::to_string(static_cast<long long>(call.now + effect.seconds));
}

/// A unit of the provisions eaten from the place: the health it restores, up to the full bar.
/// Refused in a fight (the fight keeps its own health) and at full health (nothing to restore).
void eatFood(CommandCall& call, const devcontent::FoodFacts& food) {
    Character& c = call.character;
    const core::Amf& place = call.msg.get("place");
    const std::string from = place.isString() ? place.toString() : std::string();
    if (heldByDeal(from)) return call.fail(kItemBadPlace);
    const std::string id = call.msg.get("id").toString();
    if (from.empty() || itemUnitsIn(c.items.get(id), from) < 1) return call.fail(kItemBadCount);
    if (c.fight.active()) return call.fail(kFoodInFight);
    const int hp = healthAt(c, call.now);
    if (hp >= devcontent::kMaxHp) return call.fail(kFoodFullHealth);
    takeItemUnit(call, id, from);
    setHealth(c, std::min(devcontent::kMaxHp, hp + food.hp), call.now);
    call.events.push_back(healthInfoEvent(c, call.now));
    call.changed = true;
    call.note = "food " + std::to_string(food.itemTplId) + " health " + std::to_string(hp) + " -> " +
                std::to_string(healthAt(c, call.now));
}

void useItem(CommandCall& call) {
    core::Amf* item = namedItem(call);
    if (!item) return call.fail(kItemNotFound);
    if (const devcontent::FoodFacts* food = devcontent::foodFacts(item->get("itemTplId").toInt()))
        return eatFood(call, *food);
    if (const devcontent::EffectFacts* effect = devcontent::effectByItemTpl(item->get("itemTplId").toInt()))
        return useEffect(call, *effect);
    if (devcontent::actionScroll(item->get("itemTplId").toInt())) {
        const core::Amf& where = call.msg.get("place");
        if (!where.isString() || itemUnitsIn(*item, where.toString()) < 1) return call.fail(kItemBadCount);
        return askScrollAction(call, item->get("itemTplId").toInt());
    }
    // What else the served record marks usable: the bag's boost, and a potion (used in a fight
    // too), whose unit is taken; another use the double does not make is refused.
    const bool boost = item->get("itemTplId").toInt() == devcontent::kBagBoostItemTpl;
    const devcontent::ServedItemTemplate* tpl = devcontent::servedItemTemplate(item->get("itemTplId").toInt());
    if (!tpl || !tpl->usable || !(boost || tpl->fightUsable)) return call.fail(kItemNotUsable);
    const core::Amf& place = call.msg.get("place");
    const std::string from = place.isString() ? place.toString() : std::string();
    if (heldByDeal(from)) return call.fail(kItemBadPlace);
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
    core::Amf map = itemPlaceCounts(*item);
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

/// The served template of the item; null for a template the world does not write.
const devcontent::ServedItemTemplate* servedOf(const core::Amf& item) {
    return devcontent::servedItemTemplate(item.get("itemTplId").toInt());
}

/// "dropItem" in its sale form, {"items": {item id: {"bag": count}}}: every entry must name an
/// item of the bag with at least that count there and a served template with a price that may be
/// sold; one bad entry refuses the whole command. Each entry pays max(1, floor(count x price x
/// rate)); the items leave the bag, the money and the items' events follow.
void dropItems(CommandCall& call) {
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
        const devcontent::ServedItemTemplate* fact = servedOf(item);
        if (!fact || fact->denyDrop || fact->price < 1 || itemUnitsIn(item, "bag") < count)
            return call.fail(kItemNotForSale);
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
        core::Amf map = itemPlaceCounts(item);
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

const char* const kItemDenyDrop = "Этот предмет нельзя продать или выкинуть";
const char* const kItemNoDestruct = "Этот предмет нельзя распылить";
const char* const kItemNoSlot = "Этот предмет нельзя надеть";
const char* const kItemLowLevel = "Недостаточный уровень";
const char* const kItemBroken = "Предмет сломан";
const char* const kItemNoMount = "Ездовое животное не найдено";
const char* const kItemNotDamaged = "Предмет не нуждается в ремонте";
const char* const kItemNoMoney = "Недостаточно денег";
const char* const kNoSuchBuff = "Эффект не найден";
const char* const kBuffNotRemovable = "Этот эффект нельзя снять";

void sendMoney(CommandCall& call) {
    core::Amf money(core::AmfKind::Array);
    money["evt"] = "userInfo";
    money["money"]["1"] = call.character.gameMoney;
    money["money"]["2"] = call.character.realMoney;
    call.events.push_back(std::move(money));
}

/// The template's durability bound: its served "maxDurability", or 0.
int maxDurabilityOf(const core::Amf& item) {
    const devcontent::ServedItemTemplate* tpl = servedOf(item);
    return tpl ? tpl->maxDurability : 0;
}

bool isBroken(const core::Amf& item) {
    return maxDurabilityOf(item) > 0 && item.hasKey("durability") && item.get("durability").toInt() <= 0;
}

/// "dropItem" in its single form {"id", "place", "cnt", "destruct"?}: sells (pays the refund in
/// game money) or, with "destruct", destroys units of one item at one place.
void dropOneItem(CommandCall& call) {
    Character& c = call.character;
    core::Amf* item = namedItem(call);
    if (!item) return call.fail(kItemNotFound);
    const core::Amf& placeArg = call.msg.get("place");
    const std::string place = placeArg.isString() ? placeArg.toString() : std::string();
    if (place.empty() || heldByDeal(place)) return call.fail(kItemBadPlace);
    int cnt = 0;
    if (!commandWholeNumber(call.msg.get("cnt"), cnt) || cnt < 1 || cnt > itemUnitsIn(*item, place) ||
        ((place == "slots" || place == "dragon") && cnt != 1))
        return call.fail(kItemBadCount);
    const devcontent::ServedItemTemplate* facts = servedOf(*item);
    if (!facts || facts->denyDrop) return call.fail(kItemDenyDrop);
    const bool destruct = call.msg.get("destruct").kind == core::AmfKind::True;
    if (destruct && !facts->canDestruct) return call.fail(kItemNoDestruct);
    long long pay = 0;
    if (!destruct) {
        // The item card's sale window shows the same rule, with the item's "broken" mark.
        pay = Varnok::Network::Logic::saleRefund(static_cast<double>(facts->price) * cnt, devcontent::kRefundRate,
                                                 devcontent::kBrokenItemMult, item->get("broken").toBool());
        c.gameMoney = static_cast<int>(std::min<long long>(c.gameMoney + pay, 1000000000LL));
    }
    const std::string id = call.msg.get("id").toString();
    core::Amf map = itemPlaceCounts(*item);
    const int left = map.get(place).toInt() - cnt;
    if (left > 0)
        map[place] = left;
    else
        map.erase(place);
    call.note = (destruct ? "destroyed " : "sold ") + std::to_string(cnt) + " from " + place +
                (destruct ? std::string() : " for " + std::to_string(pay));
    if (map.members().empty()) {
        c.items.erase(id);
        core::Amf drop(core::AmfKind::Array);
        drop["evt"] = "itemDrop";
        drop["id"] = id;
        call.events.push_back(std::move(drop));
        call.changed = true;
    } else {
        if (place == "slots" && map.get("slots").toInt() < 1) (*item)["slot"] = 0;
        (*item)["place"] = std::move(map);
        sendItemInfo(call, *item);
    }
    if (!destruct) sendMoney(call);
}

/// The two forms of "dropItem", told apart by "items".
void dropItem(CommandCall& call) {
    if (call.msg.hasKey("items")) return dropItems(call);
    dropOneItem(call);
}

/// Repairs the item for its template's "repairCost"; false (refused) when it cannot.
bool repairNamed(CommandCall& call, core::Amf& item) {
    const devcontent::ServedItemTemplate* facts = servedOf(item);
    if (!facts || facts->maxDurability <= 0 || item.get("durability").toInt() >= facts->maxDurability) {
        call.fail(kItemNotDamaged);
        return false;
    }
    if (call.character.gameMoney < facts->repairCost) {
        call.fail(kItemNoMoney);
        return false;
    }
    call.character.gameMoney -= facts->repairCost;
    item["durability"] = facts->maxDurability;
    return true;
}

/// "itemToSlots" {"id", "mountId"?, "repair"?}: wears a bag item in its template's slot (with
/// "repair", a damaged one is repaired first for its "repairCost"); the item worn there goes back
/// to the bag.
void itemToSlots(CommandCall& call) {
    Character& c = call.character;
    core::Amf* item = namedItem(call);
    if (!item) return call.fail(kItemNotFound);
    const core::Amf& mount = call.msg.get("mountId");
    if (!mount.isUndefined() && !mount.isNull() && mount.toInt() != 0) return call.fail(kItemNoMount);
    const core::Amf placed = itemPlaceCounts(*item);
    if (placed.members().size() != 1 || placed.get("bag").toInt() != 1) return call.fail(kItemBadPlace);
    const devcontent::ServedItemTemplate* facts = servedOf(*item);
    if (!facts || facts->slotMask == 0) return call.fail(kItemNoSlot);
    if (c.level < facts->level) return call.fail(kItemLowLevel);
    const bool repair = call.msg.get("repair").kind == core::AmfKind::True;
    bool repaired = false;
    if (isBroken(*item) && !repair) return call.fail(kItemBroken);
    // Asked to repair, a worn-down item is repaired as it is put on; an intact one is only put on.
    if (repair && item->get("durability").toInt() < facts->maxDurability) {
        if (!repairNamed(call, *item)) return;
        repaired = true;
    }
    const std::string id = call.msg.get("id").toString();
    for (const std::string& otherId : takeOffSlot(c, "slots", facts->slotMask, id))
        sendItemInfo(call, c.items[otherId]);
    core::Amf& worn = c.items[id];
    worn["place"] = "slots";
    worn["slot"] = facts->slotMask;
    // "Становится непередаваемым при одевании": once worn it is its wearer's for good.
    if (worn.get("bindOnEquip").toBool()) worn["tradable"] = false;
    sendItemInfo(call, worn);
    if (repaired) sendMoney(call);
    call.note = "slot " + std::to_string(facts->slotMask);
}

/// "undress" {"place"}: every item the hero ("slots"), the dragonform ("dragonform") or the dragon
/// ("dragon", only with one) wears goes back to the bag, one "itemInfo" per item. Other places are
/// refused.
void undress(CommandCall& call) {
    const core::Amf& place = call.msg.get("place");
    const std::string from = place.isString() ? place.toString() : std::string();
    const bool dragon = from == "dragon" && call.character.dragon.get("botTplId").toInt() != 0;
    if (from != "slots" && from != "dragonform" && !dragon) return call.fail(kItemCannotUndress);
    std::vector<std::string> worn;
    for (const auto& [id, item] : call.character.items.members())
        if (itemUnitsIn(item, from) > 0) worn.push_back(id);
    for (const std::string& id : worn) {
        core::Amf& item = call.character.items[id];
        moveItemUnits(item, from, "bag", itemUnitsIn(item, from));
        sendItemInfo(call, item);
    }
    call.note = "undress " + std::to_string(worn.size());
}

/// "repairItem" {"id"}: the template's "repairCost" in game money, whatever the damage.
void repairItem(CommandCall& call) {
    core::Amf* item = namedItem(call);
    if (!item) return call.fail(kItemNotFound);
    if (!repairNamed(call, *item)) return;
    sendItemInfo(call, *item);
    sendMoney(call);
}

/// "dropBuff" {"id": item template id}: removes the character's kept buff of the template for
/// its "dropPrice".
void dropBuff(CommandCall& call) {
    Character& c = call.character;
    int tplId = 0;
    if (!commandWholeNumber(call.msg.get("id"), tplId)) return call.fail(kNoSuchBuff);
    // The client names the buff by its record id; a template id names its buff as well.
    std::string key;
    for (const auto& [buffKey, buff] : c.buffs.members())
        if (buff.get("id").toInt() == tplId) {
            key = buffKey;
            break;
        }
    if (key.empty())
        for (const auto& [buffKey, buff] : c.buffs.members())
            if (buff.get("itemTplId").toInt() == tplId) {
                key = buffKey;
                break;
            }
    if (key.empty()) return call.fail(kNoSuchBuff);
    tplId = c.buffs.get(key).get("itemTplId").toInt();
    const int price = devcontent::buffDropPrice(tplId);
    if (price <= 0 || c.buffs.get(key).get("denyDrop").toBool()) return call.fail(kBuffNotRemovable);
    if (c.gameMoney < price) return call.fail(kItemNoMoney);
    c.gameMoney -= price;
    const core::Amf buffId = c.buffs.get(key).get("id");
    c.buffs.erase(key);
    sendMoney(call);
    core::Amf removed(core::AmfKind::Array);
    removed["evt"] = "dropBuff";
    removed["id"] = buffId;
    call.events.push_back(std::move(removed));
    call.changed = true;
    call.note = "buff " + std::to_string(tplId) + " for " + std::to_string(price);
}

}  // namespace

void addItemCommands(CommandTable& table) {
    table.add("itemToBelt", itemToBelt);
    table.add("itemToMoroksBelt", itemToMoroksBelt);
    table.add("itemToBag", itemToBag);
    table.add("useItem", useItem);
    table.add("dropItem", dropItem);
    table.add("itemToSlots", itemToSlots);
    table.add("repairItem", repairItem);
    table.add("dropBuff", dropBuff);
    table.add("undress", undress);
}

}  // namespace qm::devserver
