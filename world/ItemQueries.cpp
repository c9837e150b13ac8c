// Item and item-template queries that read the static store or the player's model: updates from
// item-info events, maximum durability, the houses holding an item, the spell target test.
#include <cmath>
#include <memory>
#include <vector>

#include <boost/optional.hpp>

#include "core/utils/ServerNumbers.h"
#include "protocol/events/AccountEvents.h"
#include "records/ClanRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {
// ItemInfo fields.
enum : std::uint8_t {
    kInfoId = 0,
    kInfoItemTplId = 1,
    kInfoSlot = 2,
    kInfoPlace = 3,
    kInfoCreateTime = 4,
    kInfoExpireTime = 5,
    kInfoDurability = 6,
    kInfoBroken = 7,
    kInfoBindOnEquip = 8,
    kInfoClanItem = 10,
    kInfoEnchantsInfo = 11,
    kInfoCharge = 12,
    kInfoTarget = 13,
    kInfoTradable = 14,
};
constexpr std::uint8_t kSettingsBrokenItemMult = 3;
constexpr std::uint8_t kHouseChest = 7;
}  // namespace

// A null info leaves the item as its member defaults make it. The id is set only here and not in
// updateFromItemInfo, so later updates must be about the same item.
ItemData::ItemData(std::shared_ptr<ItemInfo> info) {
    if (!info) return;
    // Read before the move below gives the pointer away.
    setId(info->m_fields.getString(kInfoId));
    updateFromItemInfo(std::move(info));
}

// Overwrites the item's state from the event; a null info changes nothing. The by-value pointer
// keeps the record alive while the bag reference into it is in use.
void ItemData::updateFromItemInfo(std::shared_ptr<ItemInfo> info) {
    if (!info) return;
    const PropertyBag& bag = info->m_fields;
    setItemTplId(bag.getInt(kInfoItemTplId));
    // Looked up through m_itemTplId, so the id has to be stored first, and the template in turn
    // has to be set before the tradable fallback below reads it.
    setItemTpl(World::getInstance()->getItemTpl(m_itemTplId));
    setSlot(bag.getInt(kInfoSlot));
    setPlaceType(bag.get<ItemPlaceType>(kInfoPlace));
    setCreateTime(bag.getDouble(kInfoCreateTime));
    setExpireTime(bag.getDouble(kInfoExpireTime));
    setDurability(bag.getInt(kInfoDurability));
    setCharge(bag.getInt(kInfoCharge));
    setBroken(bag.getBool(kInfoBroken));
    setBindOnEquip(bag.getBool(kInfoBindOnEquip));
    // A value carried by the event wins, even when it is false. Without one the template's flag
    // applies, and with no template either the earlier value stays.
    const auto& tradable = bag.get<boost::optional<bool>>(kInfoTradable);
    if (tradable)
        setTradable(*tradable);
    else if (m_itemTpl)
        setTradable(m_itemTpl->m_fields.getBool(ItemTplBase::kTradable));
    setClanItem(bag.getInt(kInfoClanItem));
    setEnchantsInfo(bag.get<EnchantsInfo>(kInfoEnchantsInfo));
    const auto& target = bag.get<boost::optional<ItemTarget>>(kInfoTarget);
    // An event without a target keeps the previous target instead of clearing it.
    if (target) setTarget(*target);
    // "trade" stays the item's own.
}

int ItemData::getMaxDurability() const {
    if (!m_itemTpl) return 0;
    float max = static_cast<float>(m_itemTpl->m_fields.getInt(ItemTplBase::kMaxDurability));
    // A broken item has its maximum scaled by the settings' multiplier: 50 with a multiplier of
    // 0.25 gives 12.5.
    if (m_broken) {
        const double mult = World::getInstance()->getSettings().m_fields.getDouble(kSettingsBrokenItemMult);
        max = static_cast<float>(mult * static_cast<double>(max));
    }
    // Adding 0.5 before the floor rounds halves up, so 12.5 becomes 13.
    return Utils::serverInt(std::floor(static_cast<double>(max) + 0.5));
}

// Walks the player's own houses, matching each to its static House record by key; houses without a
// record are skipped. The returned pointers are not owned by the caller.
std::vector<const UserHouse*> ItemData::getHousesHoldingItem() const {
    std::vector<const UserHouse*> houses;
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    if (!user) return houses;
    for (const auto& entry : user->getHouses()) {
        const House* house = world->getHouse(entry.first);
        if (!house) continue;
        if (getPlace(house->m_fields.getString(kHouseChest)) > 0) houses.push_back(&entry.second);
    }
    return houses;
}

// Compares against constants looked up by name on each call, so the result follows the World's
// data and not numbers fixed here.
bool ItemTpl::targetsOppOrSelf() const {
    const World* world = World::getInstance();
    const int type = m_fields.getInt(kSpellTargetType);
    return type == world->getFightConst("spellTargetType", "opp") ||
           type == world->getFightConst("spellTargetType", "self");
}
