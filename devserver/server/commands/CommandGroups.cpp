/*
 * Fills the command table by calling each group's registration function, and holds the item and
 * money helpers that the groups share. An item's "place" maps place names such as "bag" or "slots"
 * to unit counts, and itemPlaceCounts turns its stored forms into one clean map that the other
 * item helpers edit and write back. Helpers that return or append events leave sending them to the
 * caller. An item whose last unit leaves is erased and reported as "itemDrop", otherwise the whole
 * item goes out as "itemInfo".
 */
#include "devserver/server/GameCommands.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qm::devserver {

const char* const kUnsupportedCommand = "Команда не поддерживается сервером разработки: ";

void addGameCommands(CommandTable& table) {
    addAutoUseCommands(table);
    addUserRequestCommands(table);
    addQuestCommands(table);
    addChatCommands(table);
    addStoreCommands(table);
    addItemCommands(table);
    addAreaCommands(table);
    addFightListCommands(table);
    addFarmCommands(table);
    addFightCommands(table);
    addSeaFightCommands(table);
    addProfileCommands(table);
    addAuctionCommands(table);
    addGroupCommands(table);
    addFriendCommands(table);
    addDragonCommands(table);
    addHouseCommands(table);
    addBonusCommands(table);
    addClanCommands(table);
    addTutorialCommands(table);
    addBookCommands(table);
    addCraftCommands(table);
    addQueueCommands(table);
    addAttackCommands(table);
    addProfessionCommands(table);
    addTradeCommands(table);
    addFarmAttackCommands(table);
    addCollectionCommands(table);
    addAppearanceCommands(table);
    addActionCommands(table);
    addShipCommands(table);
    addModerationCommands(table);
    addPartyLootCommands(table);
    addBankCommands(table);
    addHealCommands(table);
    addClanExchangeCommands(table);
    addDiceCommands(table);
    addCurseCommands(table);
    addMentorsCommands(table);
    addEnchantCommands(table);
}

// Takes up to count units, stack by stack in the order of the items. With stacks of 3 and 4 and a
// count of 5, the first gives 3 and the second keeps 2. A shortage is not reported, so a caller
// that needs the full count must check it first.
void takeTemplateFromBag(Character& c, int itemTplId, long long count, std::vector<core::Amf>& events) {
    // The ids are collected first because the loop below may erase items, which must not happen
    // while iterating over them.
    std::vector<std::string> holders;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId && itemUnitsIn(item, "bag") > 0) holders.push_back(id);
    for (const std::string& id : holders) {
        if (count <= 0) break;
        core::Amf& item = c.items[id];
        core::Amf map = itemPlaceCounts(item);
        const int held = map.get("bag").toInt();
        const int taken = static_cast<int>(std::min<long long>(held, count));
        count -= taken;
        if (held - taken > 0)
            map["bag"] = held - taken;
        else
            map.erase("bag");
        core::Amf event(core::AmfKind::Array);
        // The item goes only when no place holds a unit; units in "collections", for example, keep
        // it alive with its bag entry gone.
        if (map.members().empty()) {
            c.items.erase(id);
            event["evt"] = "itemDrop";
            event["id"] = id;
        } else {
            item["place"] = map;
            // Copied after the new place is stored, so the client gets the counts that remain.
            event = item;
            event["evt"] = "itemInfo";
        }
        events.push_back(event);
    }
}

// Returns the ids of the items taken off and creates no events, so the caller has to report them.
// The item named by except stays worn even if it is in the same slot.
std::vector<std::string> takeOffSlot(Character& c, const std::string& place, int slot,
                                     const std::string& except) {
    std::vector<std::string> wornThere;
    for (const auto& [otherId, other] : c.items.members())
        if (otherId != except && itemUnitsIn(other, place) > 0 && other.get("slot").toInt() == slot)
            wornThere.push_back(otherId);
    for (const std::string& otherId : wornThere) {
        core::Amf& other = c.items[otherId];
        core::Amf back(core::AmfKind::Array);
        back["bag"] = 1;
        other["place"] = std::move(back);
        other["slot"] = 0;
    }
    return wornThere;
}

// Carries both balances even if only one changed: "1" is game money, "2" real money.
core::Amf moneyInfoEvent(const Character& c) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "userInfo";
    evt["money"]["1"] = c.gameMoney;
    evt["money"]["2"] = c.realMoney;
    return evt;
}

// A string place counts as one unit, so "bag" becomes {"bag": 1}; in a map, counts of 0 or less
// are dropped. The result is a new map, empty when nothing is held, and changing it does not touch
// the item.
core::Amf itemPlaceCounts(const core::Amf& item) {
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

namespace {

/// The item's place counts once `count` units went from `from` to `to` (`to` empty: they left).
core::Amf placesAfterMove(const core::Amf& item, const std::string& from, const std::string& to, int count) {
    core::Amf map = itemPlaceCounts(item);
    // The caller must make sure that from holds at least count units, as the full count is added
    // to the target regardless.
    const int left = map.get(from).toInt() - count;
    if (left > 0)
        map[from] = left;
    else
        map.erase(from);
    // Read after the source was reduced, so equal places cancel out: 5 in the bag, moving 2 from
    // "bag" to "bag", gives 3 and then 5 again.
    if (!to.empty()) map[to] = map.get(to).toInt() + count;
    return map;
}

}  // namespace

// Edits the item in place and neither erases it nor builds an event, unlike moveUnits. Leaving
// "slots" also resets the slot number.
void moveItemUnits(core::Amf& item, const std::string& from, const std::string& to, int count) {
    core::Amf map = placesAfterMove(item, from, to, count);
    if (from == "slots") item["slot"] = 0;
    item["place"] = std::move(map);
}

core::Amf moveUnits(Character& c, const std::string& itemId, const std::string& from, const std::string& to,
                    int count) {
    core::Amf event(core::AmfKind::Array);
    // An unknown id gives an empty array without "evt", so a caller can tell that nothing was
    // moved.
    if (!c.items.hasKey(itemId)) return event;
    core::Amf& item = c.items[itemId];
    const core::Amf map = placesAfterMove(item, from, to, count);
    // Happens when to is empty and the last unit leaves. The item reference is dead after the
    // erase, hence the early return.
    if (map.members().empty()) {
        c.items.erase(itemId);
        event["evt"] = "itemDrop";
        event["id"] = itemId;
        return event;
    }
    item["place"] = map;
    event = item;
    event["evt"] = "itemInfo";
    return event;
}

// One unit in either place is enough, even if the rest of the stack lies in the bag.
bool itemHeldByDeal(const core::Amf& item) {
    const core::Amf map = itemPlaceCounts(item);
    return map.get("auction").toInt() > 0 || map.get("trade").toInt() > 0;
}

bool commandWholeNumber(const core::Amf& value, int& out) {
    if (value.getKind() == core::AmfKind::Integer) {
        out = value.toInt();
        return true;
    }
    if (value.getKind() == core::AmfKind::Double) {
        const double d = value.toDouble();
        // NaN fails the range test too (it compares false), before any cast.
        if (!(d >= -1e9 && d <= 1e9) || d != static_cast<double>(static_cast<long long>(d))) return false;
        // The range test above keeps the value within int, so this cast cannot overflow.
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

}  // namespace qm::devserver
