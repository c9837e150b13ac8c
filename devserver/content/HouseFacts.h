#pragma once
// Facts of the houses that the generator writes ("houses") and the double reads: a house stands
// in a location and has a chest, the item place of its contents. A room is rented for a period
// or bought for good; an always available house needs neither; a clan house belongs to a clan.

#include "devserver/content/ClanFacts.h"
#include "devserver/content/WorldFacts.h"

namespace qm::devcontent {

struct HouseFacts {
    int id;
    const char* title;
    int areaId;
    const char* chest;
    int chestSize;
    bool clan;
    bool availableAlways;
    int rentPeriod;   // seconds; 0 when the house is not rented
    int rentPrice;    // in its money type
    bool rentInReal;  // the rent's money: reals, else game money
    int buyPrice;     // reals (hundredths); 0 when it cannot be bought
    int kindId;       // the one accepted "itemKinds" id; 0: every kind
    const char* description;
};
/// The kind of the potions (the "Эликсиры" of kItemKinds).
constexpr int kPotionKindId = kElixirKindId;
constexpr int kRoomHouseId = 1;
constexpr int kStoreRoomHouseId = 2;
constexpr int kClanMainHouseId = 3;
constexpr int kClanSecondHouseId = 4;
constexpr HouseFacts kHouses[] = {
    {kRoomHouseId, "Комната в таверне", 1, "room1", 25, false, false, 7 * 86400, 100, false, 800, 0,
     "Комната над общим залом таверны."},
    {kStoreRoomHouseId, "Кладовая", 1, "store2", 10, false, true, 0, 0, false, 0, kPotionKindId,
     "Кладовая при таверне: только зелья."},
    {kClanMainHouseId, "Дом братства", 1, "clan3", 50, true, false, 0, 0, false, 0, 0, "Главный дом клана."},
    {kClanSecondHouseId, "Склад братства", 2, "clan4", 20, true, false, 0, 0, false, 0, 0, "Склад клана."},
};
/// The facts of a house id; null when there is none.
constexpr const HouseFacts* houseFacts(int id) {
    for (const HouseFacts& house : kHouses)
        if (house.id == id) return &house;
    return nullptr;
}
/// The link a bought room shows (the tavern room's): the paid way of the first location.
constexpr int roomShownLinkId(int houseId, int areaCount = kAreaCount) {
    return houseId == kRoomHouseId ? boughtRoomLinkId(areaCount) : 0;
}

}  // namespace qm::devcontent
