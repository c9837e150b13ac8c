// Houses and the clan's treasury: "rentHouse" (renting or buying a room), "itemToChest" (units
// of a bag item into a room's chest, or into a clan house's chest as a clan item), the chest side
// of "itemToBag", "moneyToClan" and "moneyFromClan". Every rule comes from the generator's house
// and clan facts and the double's own state, never from the client; a refusal changes nothing.
#include <algorithm>
#include <climits>
#include <string>

#include "devserver/content/ClanFacts.h"
#include "devserver/content/HouseFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace housecmd {

const char* const kNoHouse = "Дом не найден";
const char* const kNotARoom = "Этот дом нельзя арендовать";
const char* const kAlreadyBought = "Комната уже выкуплена";
const char* const kNoMoney = "Недостаточно денег";
const char* const kNotRented = "Сундук не арендован";
const char* const kRentOver = "Время аренды истекло";
const char* const kChestFull = "Сундук переполнен";
const char* const kNotForChest = "Этот предмет нельзя положить в этот сундук";
const char* const kNotTradable = "Этот предмет нельзя передать клану";
const char* const kNotYourClan = "Это не дом вашего клана";
const char* const kNoClan = "Вы не состоите в клане";
const char* const kNoRights = "Недостаточно прав";
const char* const kBadSum = "Неверная сумма";
const char* const kMonthLimit = "Превышен месячный лимит внесения реалов";
const char* const kTreasuryShort = "В клановой казне недостаточно денег";
const char* const kItemMissing = "Предмет не найден";
const char* const kBadCount = "Неверное количество";
const char* const kBadPlace = "Неверное место";
const char* const kBadArgument = "Неверный параметр";
const char* const kNotHere = "Вы далеко от этого дома";

/// The house the member names, or null.
const devcontent::HouseFacts* namedHouse(const core::Amf& value) {
    // A value that is not a whole number and an id with no facts both end as null, so callers
    // report a single "no such house" refusal for either.
    int id = 0;
    if (!commandWholeNumber(value, id)) return nullptr;
    return devcontent::houseFacts(id);
}

/// The kind of a template ("itemKinds" id) as the served table gives it; 0 for one it lacks.
int kindOf(int itemTplId) { return devcontent::itemTemplateKind(itemTplId); }

/// A template served with "noWeight": never put into a chest, nor counted among its entries.
bool weightless(int itemTplId) {
    // A template the served table lacks counts as having weight, so its items do take up a chest
    // entry.
    const devcontent::ServedItemTemplate* tpl = devcontent::servedItemTemplate(itemTplId);
    return tpl && tpl->noWeight;
}

// The key's absence means tradable; only an explicit false blocks a transfer. Wearing a
// "bindOnEquip" item writes that false in itemToSlots.
bool tradable(const core::Amf& item) { return !item.hasKey("tradable") || item.get("tradable").toBool(); }

// Kind 0 on the house accepts everything. With any other kind, a template missing from the table
// has kind 0 and is therefore turned away.
bool acceptsKind(const devcontent::HouseFacts& house, int itemTplId) {
    return house.kindId == 0 || kindOf(itemTplId) == house.kindId;
}

bool isClanHouse(int houseId) {
    for (int id : devcontent::kDevClanHouseIds)
        if (id == houseId) return true;
    return false;
}

/// Whether the character is in the double's own clan (the one with the houses and treasury).
bool inDevClan(const CommandCall& call, const Character& c) {
    return call.clans.membershipOf(c).clanId == devcontent::kDevClanId;
}

/// The leader holds every permission, a member those of its rank.
bool hasPermission(const CommandCall& call, const Character& c, const char* permission) {
    // The leader returns early because its rights do not depend on the role table. For anyone else
    // the permission is looked up through the member's role id in this clan's roles.
    const ClanMembership membership = call.clans.membershipOf(c);
    if (membership.leader) return true;
    return call.clans.rolesOf(membership.clanId).get(membership.roleId).get("permissions").get(permission).toBool();
}

/// Why the character cannot use the room's chest now; null when it can.
const char* roomRefusal(const Character& c, const devcontent::HouseFacts& house, double now) {
    // The order matters: a house open to everyone needs no record, and a purchase outlasts any
    // rent time. Otherwise the rent end must be strictly later than now: with an end of 1000, the
    // chest opens at 999 and is refused at 1000 as expired, while an end of 0 means it was never
    // rented.
    if (house.availableAlways) return nullptr;
    const core::Amf& own = c.houses.get(std::to_string(house.id));
    if (own.get("bought").toDouble() > 0) return nullptr;
    const double rent = own.get("rent").toDouble();
    if (rent > now) return nullptr;
    return rent > 0 ? kRentOver : kNotRented;
}

/// The number of the chest's entries: items with a unit in its place, weightless ones aside.
int chestEntries(const core::Amf& items, const std::string& chest) {
    // Counts item records, not units: 50 units of one item are one entry. A room's chest has no
    // storage of its own; its contents are the character's items whose place map names that chest.
    int entries = 0;
    for (const auto& entry : items.members())
        if (itemUnitsIn(entry.second, chest) > 0 && !weightless(entry.second.get("itemTplId").toInt())) ++entries;
    return entries;
}

// Works on a copy, so "evt" never gets into the stored record. The stored "place" may be a plain
// string, such as "slots" for a worn item, and goes out as a map of counts.
core::Amf itemEvent(const char* name, const core::Amf& item) {
    core::Amf event = item;
    event["place"] = itemPlaceCounts(item);
    event["evt"] = name;
    return event;
}

/// The event to the player and to every other member of the clan online now.
void toClan(CommandCall& call, const core::Amf& event) {
    // The caller gets the event among its own reply events, so it is skipped in the loop below;
    // otherwise it would receive the event twice.
    call.events.push_back(event);
    for (const PlayerDirectory::OnlinePlayer& online : call.players.onlinePlayers()) {
        if (online.uid == call.character.uid) continue;
        const Character* other = call.players.findByUid(online.uid);
        if (other && inDevClan(call, *other)) call.othersEvents.emplace_back(online.uid, event);
    }
}

// Sends the resulting balances, not the differences, so it must be called after both purses have
// been updated.
void moneyEvent(CommandCall& call) {
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["money"]["1"] = call.character.gameMoney;
    info["money"]["2"] = call.character.realMoney;
    call.events.push_back(std::move(info));
}

void rentHouse(CommandCall& call) {
    const devcontent::HouseFacts* house = namedHouse(call.msg.get("id"));
    if (!house) return call.fail(kNoHouse);
    const core::Amf& buyValue = call.msg.get("buy");
    // An absent "buy" means renting. Any value that is present but not a boolean is refused
    // instead of being converted, so a malformed request cannot spend money on the wrong deal.
    if (!buyValue.isUndefined() && buyValue.getKind() != core::AmfKind::True &&
        buyValue.getKind() != core::AmfKind::False) return call.fail(kBadArgument);
    const bool buy = buyValue.getKind() == core::AmfKind::True;
    // The rent period is checked for purchases too: a house without one can be neither rented nor
    // bought here.
    if (house->clan || house->availableAlways || house->rentPeriod <= 0) return call.fail(kNotARoom);
    Character& c = call.character;
    // A house is used only from its own location.
    if (c.areaId != house->areaId) return call.fail(kNotHere);
    // Indexing creates an empty record when the character has none for this house. Every refusal
    // from here on has to remove that empty record, or a failed attempt would leave a trace in the
    // character's houses.
    core::Amf& own = c.houses[std::to_string(house->id)];
    if (own.get("bought").toDouble() > 0) {
        if (own.members().empty()) c.houses.erase(std::to_string(house->id));
        return call.fail(kAlreadyBought);
    }
    // Erases only a record that is still empty, so an earlier rent survives a refusal. After the
    // erase "own" no longer refers to anything, which is why callers return at once.
    const auto refuse = [&](const char* why) {
        if (own.members().empty()) c.houses.erase(std::to_string(house->id));
        call.fail(why);
    };
    if (buy) {
        // A price of 0 or less marks a room that can be rented but not bought, rather than a free
        // one.
        if (house->buyPrice <= 0) return refuse(kNotARoom);
        if (c.realMoney < house->buyPrice) return refuse(kNoMoney);
        c.realMoney -= house->buyPrice;
        // The purchase time doubles as the flag: other code only tests that it is above 0.
        own["bought"] = call.now;
    } else {
        // A reference, so the check and the deduction below act on the character's own balance in
        // whichever currency this house charges.
        int& purse = house->rentInReal ? c.realMoney : c.gameMoney;
        if (purse < house->rentPrice) return refuse(kNoMoney);
        purse -= house->rentPrice;
        // Renting again early adds to the remaining time, while a lapsed rent starts from now.
        // With a period of 600 at time 1000, an end of 1500 becomes 2100, but an end of 800
        // becomes 1600.
        own["rent"] = std::max(own.get("rent").toDouble(), call.now) + house->rentPeriod;
    }
    // Completes a first-time record, so that rent, purchase and size are all present whichever way
    // the room was obtained.
    if (!own.hasKey("rent")) own["rent"] = 0.0;
    if (!own.hasKey("bought")) own["bought"] = 0.0;
    if (!own.hasKey("size")) own["size"] = 0;
    call.changed = true;
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["houses"] = housesOf(c);
    info["money"]["1"] = c.gameMoney;
    info["money"]["2"] = c.realMoney;
    call.events.push_back(std::move(info));
    call.note = std::string(buy ? "bought " : "rented ") + std::to_string(house->id);
}

void itemToChest(CommandCall& call) {
    const devcontent::HouseFacts* house = namedHouse(call.msg.get("houseId"));
    if (!house) return call.fail(kNoHouse);
    Character& c = call.character;
    if (c.areaId != house->areaId) return call.fail(kNotHere);
    const core::Amf& idValue = call.msg.get("id");
    // The key is tested before the indexing below, which would otherwise create an empty item
    // under an unknown id.
    if (!idValue.isString() || !c.items.hasKey(idValue.toString())) return call.fail(kItemMissing);
    const std::string id = idValue.toString();
    core::Amf& item = c.items[id];
    int cnt = 0;
    // Units come from the bag only: those of the same item in a belt or another chest do not count
    // towards the limit.
    if (!commandWholeNumber(call.msg.get("cnt"), cnt) || cnt < 1 || cnt > itemUnitsIn(item, "bag"))
        return call.fail(kBadCount);
    const int tpl = item.get("itemTplId").toInt();
    if (weightless(tpl) || !acceptsKind(*house, tpl)) return call.fail(kNotForChest);
    if (!house->clan) {
        // A null reason means the chest is usable, so the condition is true only for a refusal.
        if (const char* why = roomRefusal(c, *house, call.now)) return call.fail(why);
        // The limit is on entries, and the record's "size" extends it. With a chest size of 10 and
        // a "size" of 5, a 16th item is refused, but more units of an item already lying there
        // still fit because they add no entry.
        const int capacity = house->chestSize + c.houses.get(std::to_string(house->id)).get("size").toInt();
        if (itemUnitsIn(item, house->chest) == 0 && chestEntries(c.items, house->chest) >= capacity)
            return call.fail(kChestFull);
        // In a room the item stays the character's own record and only its place counts change, so
        // no tradable check or ledger entry is involved.
        moveItemUnits(item, "bag", house->chest, cnt);
        call.events.push_back(itemEvent("itemInfo", item));
        call.changed = true;
        return;
    }
    // Both conditions are needed: membership alone does not open a clan house outside the served
    // list.
    if (!inDevClan(call, c) || !isClanHouse(house->id)) return call.fail(kNotYourClan);
    if (!tradable(item)) return call.fail(kNotTradable);
    // The units leave the character's record and become a clan item of their own.
    core::Amf clanItem = item;
    // A new id is needed because the character's record may live on under the old one with the
    // units that were not moved.
    const std::string clanId = call.clans.newItemId();
    clanItem["id"] = clanId;
    clanItem["clanItem"] = devcontent::kDevClanId;
    // The copy carries over the original's slot, which has no meaning for an item lying in a
    // chest.
    clanItem["slot"] = 0;
    // Replaces the copied places with just the moved units. Moving 3 from an item with 5 in the
    // bag and 2 in the belt gives the clan item 3 in the chest and leaves 2 in the bag and 2 in
    // the belt.
    core::Amf place(core::AmfKind::Array);
    place[house->chest] = cnt;
    clanItem["place"] = std::move(place);
    // "gone" is a temporary place: the usual move does the subtraction, then the place is erased
    // from the counts before they are stored. The emptiness test below relies on an emptied bag no
    // longer being listed.
    moveItemUnits(item, "bag", "gone", cnt);
    core::Amf left = itemPlaceCounts(item);
    left.erase("gone");
    if (left.members().empty()) {
        // This ends the life of "item", so the code after it uses only the copies made earlier:
        // the id, the template id and the clan item.
        c.items.erase(id);
        core::Amf drop(core::AmfKind::Array);
        drop["evt"] = "itemDrop";
        drop["id"] = id;
        call.events.push_back(std::move(drop));
    } else {
        item["place"] = std::move(left);
        call.events.push_back(itemEvent("itemInfo", item));
    }
    call.clans.items()[clanId] = clanItem;
    // Units put in are recorded as a positive count; itemToBagFromHouse writes the same kind of
    // record with a negative one.
    call.clans.addLedgerRecord(devcontent::kDevClanId,
                                ClanStore::ledgerRecord(c, "itemToClanChest", devcontent::kLedgerGameMoney, tpl, cnt,
                                                        c.areaId, house->id, call.now),
                                call.now);
    call.changed = true;
    toClan(call, itemEvent("clanItemInfo", clanItem));
}

/// A whole amount of a money member: absent reads 0; false for one that is not whole or below 0.
bool amountOf(const core::Amf& value, int& out) {
    // An absent currency is valid and reads 0, so callers must themselves refuse a command in
    // which both amounts are 0.
    out = 0;
    if (value.isUndefined()) return true;
    return commandWholeNumber(value, out) && out >= 0;
}

/// One ledger record per money type moved (signed amounts: negative for a withdrawal).
void writeMoneyRecords(CommandCall& call, const char* act, int game, int real) {
    const Character& c = call.character;
    // A currency that did not move gets no record. The two zeros passed stand where the item calls
    // pass a template id and a house id.
    if (game != 0)
        call.clans.addLedgerRecord(
            devcontent::kDevClanId,
            ClanStore::ledgerRecord(c, act, devcontent::kLedgerGameMoney, 0, game, c.areaId, 0, call.now), call.now);
    if (real != 0)
        call.clans.addLedgerRecord(
            devcontent::kDevClanId,
            ClanStore::ledgerRecord(c, act, devcontent::kLedgerRealMoney, 0, real, c.areaId, 0, call.now), call.now);
}

void moneyToClan(CommandCall& call) {
    int game = 0, real = 0;
    if (!amountOf(call.msg.get("game"), game) || !amountOf(call.msg.get("real"), real) || (game == 0 && real == 0))
        return call.fail(kBadSum);
    Character& c = call.character;
    if (!inDevClan(call, c)) return call.fail(kNoClan);
    // Both purses are checked before either is touched, so a deposit of two currencies happens as
    // a whole or not at all.
    if (c.gameMoney < game || c.realMoney < real) return call.fail(kNoMoney);
    // The treasury holds what an int holds: a sum past it is refused, not wrapped.
    if (static_cast<long long>(call.clans.money()) + game > INT_MAX ||
        static_cast<long long>(call.clans.real()) + real > INT_MAX)
        return call.fail(kBadSum);
    // Only real money is limited, and a limit of 0 or less switches the check off. With a limit of
    // 500 and 450 already deposited, 50 more is accepted and 51 is refused.
    if (real > 0 && devcontent::kDevClanLimitsRealMoney > 0 &&
        call.clans.depositedIn(call.now) + real > devcontent::kDevClanLimitsRealMoney)
        return call.fail(kMonthLimit);
    c.gameMoney -= game;
    c.realMoney -= real;
    call.clans.setMoney(call.clans.money() + game);
    call.clans.setReal(call.clans.real() + real);
    // Feeds the total that the limit check reads next time. moneyFromClan does not reduce it, so
    // withdrawing real money does not free up room for another deposit.
    if (real > 0) call.clans.addDeposit(real, call.now);
    writeMoneyRecords(call, "moneyToClan", game, real);
    call.changed = true;
    moneyEvent(call);
    // Built after the treasury has been changed, and sent to the whole clan because every member
    // sees the same treasury.
    toClan(call, call.clans.clanInfoEvent(call.now));
}

void moneyFromClan(CommandCall& call) {
    int game = 0, real = 0;
    if (!amountOf(call.msg.get("game"), game) || !amountOf(call.msg.get("real"), real) || (game == 0 && real == 0))
        return call.fail(kBadSum);
    Character& c = call.character;
    if (!inDevClan(call, c)) return call.fail(kNoClan);
    // Each currency has its own right, asked for only when that currency is requested; a mixed
    // withdrawal needs both. Depositing needs membership alone.
    if ((game > 0 && !hasPermission(call, c, "chest_out_money")) || (real > 0 && !hasPermission(call, c, "chest_out_real")))
        return call.fail(kNoRights);
    if (call.clans.money() < game || call.clans.real() < real) return call.fail(kTreasuryShort);
    // The purses are ints as well, so the sums are made in long long: 2147483600 plus 100 exceeds
    // INT_MAX and is refused before the treasury is touched.
    if (static_cast<long long>(c.gameMoney) + game > INT_MAX || static_cast<long long>(c.realMoney) + real > INT_MAX)
        return call.fail(kBadSum);
    call.clans.setMoney(call.clans.money() - game);
    call.clans.setReal(call.clans.real() - real);
    c.gameMoney += game;
    c.realMoney += real;
    // Negated so that withdrawals and deposits can be told apart by sign in the ledger.
    writeMoneyRecords(call, "moneyFromClan", -game, -real);
    call.changed = true;
    moneyEvent(call);
    toClan(call, call.clans.clanInfoEvent(call.now));
}

// Declared here because the definition below sits outside this namespace under a qualified name,
// which C++ allows only for a function already declared inside it.
void itemToBagFromHouse(CommandCall& call, int houseId);

}  // namespace housecmd

// Rebuilds each record with exactly three fields of fixed types, so the client's view does not
// depend on what else a stored record holds or how its numbers were kept.
core::Amf housesOf(const Character& character) {
    core::Amf houses(core::AmfKind::Array);
    for (const auto& [id, own] : character.houses.members()) {
        core::Amf& h = houses[id];
        h["rent"] = own.get("rent").toDouble();
        h["bought"] = own.get("bought").toDouble();
        h["size"] = own.get("size").toInt();
    }
    return houses;
}

// The entry point for itemToBag, which hands over any command with a non-zero "houseId" and leaves
// all further checks to this side.
void houseItemToBag(CommandCall& call, int houseId) { housecmd::itemToBagFromHouse(call, houseId); }

void housecmd::itemToBagFromHouse(CommandCall& call, int houseId) {
    const devcontent::HouseFacts* house = devcontent::houseFacts(houseId);
    if (!house) return call.fail(kNoHouse);
    Character& c = call.character;
    if (c.areaId != house->areaId) return call.fail(kNotHere);
    if (!house->clan) {
        if (const char* why = roomRefusal(c, *house, call.now)) return call.fail(why);
    } else {
        if (!inDevClan(call, c) || !isClanHouse(house->id)) return call.fail(kNotYourClan);
        // Taking from a clan chest needs this right, whereas putting an item in needs only
        // membership.
        if (!hasPermission(call, c, "chest_out_items")) return call.fail(kNoRights);
    }
    const core::Amf& placeValue = call.msg.get("place");
    // The client must name the very chest of this house; otherwise the command could move units
    // out of some other place.
    if (!placeValue.isString() || placeValue.toString() != house->chest) return call.fail(kBadPlace);
    const core::Amf& idValue = call.msg.get("id");
    // An id that is not a string becomes empty, which both branches below refuse as a missing
    // item.
    const std::string id = idValue.isString() ? idValue.toString() : std::string();
    int cnt = 0;
    if (!house->clan) {
        if (id.empty() || !c.items.hasKey(id)) return call.fail(kItemMissing);
        core::Amf& item = c.items[id];
        if (!commandWholeNumber(call.msg.get("cnt"), cnt) || cnt < 1 || cnt > itemUnitsIn(item, house->chest))
            return call.fail(kBadCount);
        moveItemUnits(item, house->chest, "bag", cnt);
        call.events.push_back(itemEvent("itemInfo", item));
        call.changed = true;
        return;
    }
    if (id.empty() || !call.clans.items().hasKey(id)) return call.fail(kItemMissing);
    core::Amf& clanItem = call.clans.items()[id];
    if (!commandWholeNumber(call.msg.get("cnt"), cnt) || cnt < 1 || cnt > itemUnitsIn(clanItem, house->chest))
        return call.fail(kBadCount);
    // Copied before the units leave, since the clan record may be erased below while its other
    // fields are still needed for the character's new item.
    core::Amf taken = clanItem;
    // The same temporary "gone" place as in itemToChest. Taking 4 of 10 leaves the clan record
    // with 6 in the chest and gives the character a separate record with 4 in the bag.
    moveItemUnits(clanItem, house->chest, "gone", cnt);
    core::Amf left = itemPlaceCounts(clanItem);
    left.erase("gone");
    if (left.members().empty()) {
        call.clans.items().erase(id);
        core::Amf drop(core::AmfKind::Array);
        drop["evt"] = "clanItemDrop";
        drop["id"] = id;
        toClan(call, drop);
    } else {
        clanItem["place"] = std::move(left);
        toClan(call, itemEvent("clanItemInfo", clanItem));
    }
    // The units become a record of the character that keeps "clanItem".
    const std::string own = storeNewItemId(c);
    // The taken units always form a new record and are not merged into a similar item the
    // character already has.
    taken["id"] = own;
    core::Amf bag(core::AmfKind::Array);
    bag["bag"] = cnt;
    taken["place"] = std::move(bag);
    c.items[own] = taken;
    // Only the player is told about the new bag item; the rest of the clan has already been sent
    // the change to the clan item.
    call.events.push_back(itemEvent("itemInfo", taken));
    call.clans.addLedgerRecord(devcontent::kDevClanId,
                                ClanStore::ledgerRecord(c, "itemFromClanChest", devcontent::kLedgerGameMoney,
                                                        taken.get("itemTplId").toInt(), -cnt, c.areaId, house->id,
                                                        call.now),
                                call.now);
    call.changed = true;
}

// "itemToBag" is absent here because addItemCommands registers it, and its handler reaches the
// chest side through houseItemToBag.
void addHouseCommands(CommandTable& table) {
    table.add("rentHouse", housecmd::rentHouse);
    table.add("itemToChest", housecmd::itemToChest);
    table.add("moneyToClan", housecmd::moneyToClan);
    table.add("moneyFromClan", housecmd::moneyFromClan);
}

}  // namespace qm::devserver
