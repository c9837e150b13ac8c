// The best items the player could put into equipment slots or an enchant slot, with their
// sources, and the caches of templates by slot and by enchant slot.
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "modules/character/GUIPersWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemTpl.h"
#include "user/DockVO.h"
#include "user/DragonVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {
constexpr PropertyBag::Field kGearSettingsMixTrendAttr = 64;
constexpr PropertyBag::Field kGearShipTplQuality = 10;
constexpr PropertyBag::Field kGearRecomendedRightHandLevel = 2;
constexpr PropertyBag::Field kGearDoubleHandUpgrade = 1;
constexpr PropertyBag::Field kGearDoubleHandFrom = 2;
constexpr PropertyBag::Field kGearDoubleHandTo = 3;

// Selects which level, quality and trend the candidates are measured against in
// findBestItemsForSlots; None makes that method answer with an empty list.
enum class GearRequest { None, Character, Dragon, Mount, Ship, Dragonform };

/// The kind of a request: the first mask of the slot that is not 0.
GearRequest requestOf(const Slot& slot) {
    if (slot.getMask() != 0) return GearRequest::Character;
    if (slot.getDragonMask() != 0) return GearRequest::Dragon;
    if (slot.getMountMask() != 0) return GearRequest::Mount;
    if (slot.getShipMask() != 0) return GearRequest::Ship;
    if (slot.getDragonFormMask() != 0) return GearRequest::Dragonform;
    return GearRequest::None;
}

int tplInt(const ItemTpl& tpl, PropertyBag::Field field) {
    return tpl.m_fields.getInt(field);
}

/// Candidates grouped by tier key (level, or quality for mounts and ships).
struct GearTiers {
    // May hold a tier that has no entries: findBestItemsForSlots inserts some keys before it knows
    // whether a source exists. Such an empty tier still counts as a neighbour when the answer is
    // put together.
    std::set<int> keys;
    std::map<int, std::vector<ItemSourceEntry>> entries;

    /// Lists the entry under the tier unless the tier already holds that template.
    void list(int tier, int itemTplId, const ItemSourceInfo& info) {
        keys.insert(tier);
        std::vector<ItemSourceEntry>& tierEntries = entries[tier];
        // The same template can arrive twice, once as a candidate of its own and once as the base
        // or upgrade item of a two-handed one. The first entry and its sources stay.
        for (const ItemSourceEntry& entry : tierEntries)
            if (entry.first == itemTplId) return;
        tierEntries.emplace_back(itemTplId, info);
    }
    // Reads a tier without creating it; a key with no entries yields the shared empty vector, so
    // the returned reference is valid either way.
    const std::vector<ItemSourceEntry>& at(int tier) const {
        static const std::vector<ItemSourceEntry> none;
        auto it = entries.find(tier);
        return it == entries.end() ? none : it->second;
    }
};
}  // namespace

const std::set<int>& World::getItemTplsForSlot(int slotId) {
    auto found = m_itemTplsBySlot.find(slotId);
    if (found != m_itemTplsBySlot.end()) return found->second;
    // The cache entry is made before the walk, so a slot without templates is remembered as an
    // empty set and not searched again. Adding other slots later leaves this reference valid, as
    // std::map does not move its elements; emptying the cache ends it.
    std::set<int>& ids = m_itemTplsBySlot[slotId];
    for (const auto& entry : getItemTpls())
        if (entry.second.m_fields.getInt(ItemTplBase::kSlotId) == slotId)
            ids.insert(entry.second.m_fields.getInt(ItemTplBase::kId));
    return ids;
}

const std::set<int>& World::getItemTplsForEnchantSlot(const std::string& enchantSlot) {
    auto found = m_itemTplsByEnchantSlot.find(enchantSlot);
    if (found != m_itemTplsByEnchantSlot.end()) return found->second;
    std::set<int>& ids = m_itemTplsByEnchantSlot[enchantSlot];
    for (const auto& entry : getItemTpls())
        if (entry.second.m_fields.getString(ItemTplBase::kEnchantSlot) == enchantSlot)
            ids.insert(entry.second.m_fields.getInt(ItemTplBase::kId));
    return ids;
}

std::vector<ItemSourceEntry> World::findBestItemsForSlots(const std::vector<const Slot*>& slots) {
    if (slots.empty() || !slots.front()) return {};
    // Only the first slot decides the kind of request. The later ones merely add their templates
    // to the candidates, and the set removes those shared by several slots.
    const GearRequest request = requestOf(*slots.front());
    if (request == GearRequest::None) return {};

    const int rightHandMask = getEnumValue("slotMask", "rightHand");
    std::set<int> candidates;
    bool rightHand = false;
    for (const Slot* slot : slots) {
        if (!slot) continue;
        const std::set<int>& ids = getItemTplsForSlot(slot->getId());
        candidates.insert(ids.begin(), ids.end());
        // An exact comparison, not a bit test: a slot whose mask combines the right hand with
        // another position does not count. The flag changes the tier of recommended and two-handed
        // items below.
        if (slot->getMask() == rightHandMask) rightHand = true;
    }

    UserVO* user = getUserVO();
    // A player attribute, named by the settings, that lifts the trend restriction for character,
    // dragon and dragonform items. Mount and ship requests overwrite the result with their own
    // rule.
    const bool mixTrend = user->getAttr(getSettings().m_fields.getString(kGearSettingsMixTrendAttr)) != 0.0;
    const bool byQuality = request == GearRequest::Mount || request == GearRequest::Ship;

    // What the request is measured against.
    const MountTpl* mount = nullptr;
    // The mount is the one shown in the character window, so without that window, its user info or
    // a known mount template there is nothing to measure against and the answer is empty.
    if (request == GearRequest::Mount) {
        if (auto persWindow = m_mainGUI ? m_mainGUI->getPersWindow() : nullptr)
            if (auto userInfo = persWindow->getUserInfo())
                if (const int mountTplId = userInfo->getShownMountTplId()) mount = getMountTpl(mountTplId);
        if (!mount) return {};
    }
    const ShipVO* ship = nullptr;
    const ShipTpl* shipTpl = nullptr;
    if (request == GearRequest::Ship) {
        ship = user->getDock().findShip(m_mainGUI ? m_mainGUI->getSeaDockShipId() : std::string());
        if (!ship) return {};
        // May be null; the quality limit for ship items is then not applied.
        shipTpl = getShipTpl(ship->getShipTplId());
    }
    if (request == GearRequest::Dragon && !user->hasDragon()) return {};
    int dragonformTrend = 0;
    if (request == GearRequest::Dragonform) {
        dragonformTrend = user->getDragonformTrend();
        // A dragonform without a trend of its own takes the player's. If that is 0 too, items of
        // every trend fit.
        if (dragonformTrend == 0) dragonformTrend = user->getTrend();
    }

    GearTiers tiers;
    for (const int id : candidates) {
        const ItemTpl* tpl = getItemTpl(id);
        if (!tpl) continue;
        const int level = tplInt(*tpl, ItemTplBase::kLevel);
        const int quality = tplInt(*tpl, ItemTplBase::kQuality);
        const int trend = tplInt(*tpl, ItemTplBase::kTrend);
        bool tooHigh = false;
        bool fits = mixTrend;
        switch (request) {
            case GearRequest::Character:
                tooHigh = level > user->getLevel();
                fits = fits || trend == 0 || user->getTrend() == 0 || trend == user->getTrend();
                break;
            case GearRequest::Dragon: {
                const DragonVO& dragon = user->getDragon();
                tooHigh = level > dragon.getLevel();
                fits = fits || trend == 0 || dragon.getTrend() == 0 || trend == dragon.getTrend();
                break;
            }
            case GearRequest::Mount: {
                // Two limits apply: an item of quality 4 is too high for a mount of quality 3, and
                // so is an item above the player's level.
                tooHigh = mount->getQuality() < quality || level > user->getLevel();
                const int group = tplInt(*tpl, ItemTplBase::kMountGroupId);
                fits = group == 0 || group == mount->getGroupId();
                break;
            }
            case GearRequest::Ship:
                fits = true;
                tooHigh = shipTpl && shipTpl->m_fields.getInt(kGearShipTplQuality) < quality;
                break;
            case GearRequest::Dragonform:
                tooHigh = level > user->getLevel();
                fits = fits || trend == 0 || dragonformTrend == 0 || trend == dragonformTrend;
                break;
            case GearRequest::None:
                break;
        }
        if (tooHigh || !fits) continue;

        const ItemSourceInfo info = getItemSourceInfo(id);
        const DoubleHandUpgrade* doubleHand = nullptr;
        // Looks for the upgrade record whose result is this candidate; the first match in table
        // order is used.
        for (const auto& entry : getDoubleHandUpgrades())
            if (entry.second.m_fields.getInt(kGearDoubleHandTo) == id) {
                doubleHand = &entry.second;
                break;
            }
        int tier = byQuality ? quality : level;

        bool rightHandOverride = false;
        if (info.recommended && rightHand) {
            const RecomendedItem* recommended = findRecomendedItem(id);
            const int rightHandLevel =
                recommended ? recommended->m_fields.getInt(kGearRecomendedRightHandLevel) : 0;
            if (rightHandLevel > 0) {
                // The recommendation's right-hand level replaces the item's own tier: an item of
                // level 30 with a right-hand level of 28 is ranked in tier 28. It also makes a
                // two-handed result be listed alone, without its base and upgrade items.
                tier = rightHandLevel;
                tiers.keys.insert(tier);
                rightHandOverride = true;
            }
        }
        if (!doubleHand || rightHandOverride) {
            if (info.any()) tiers.list(tier, id, info);
            continue;
        }
        // A two-handed upgrade: proposed with the item it is made from and the upgrade item, only
        // when that item is of a lower level.
        const ItemTpl* from = getItemTpl(doubleHand->m_fields.getInt(kGearDoubleHandFrom));
        // The candidate is dropped altogether when its base is unknown or not strictly lower: for
        // a result of level 25, a base of level 20 passes and one of level 25 does not.
        if (!from || tplInt(*from, ItemTplBase::kLevel) >= level) continue;
        const int fromId = tplInt(*from, ItemTplBase::kId);
        const ItemSourceInfo fromInfo = getItemSourceInfo(fromId);
        const ItemTpl* upgrade = getItemTpl(doubleHand->m_fields.getInt(kGearDoubleHandUpgrade));
        const int upgradeId = upgrade ? tplInt(*upgrade, ItemTplBase::kId) : 0;
        const ItemSourceInfo upgradeInfo = upgrade ? getItemSourceInfo(upgradeId) : ItemSourceInfo();
        // For the right hand the whole set is ranked by its base, so a level 25 result made from a
        // level 20 item goes to tier 20; for other slots it stays in tier 25.
        if (rightHand) tier = tplInt(*from, ItemTplBase::kLevel);
        // The key is added even if none of the three items has a source, which can leave an empty
        // tier.
        tiers.keys.insert(tier);
        if (fromInfo.any()) tiers.list(tier, fromId, fromInfo);
        if (upgradeInfo.any()) tiers.list(tier, upgradeId, upgradeInfo);
        if (info.any()) tiers.list(tier, id, info);
    }
    if (tiers.keys.empty()) return {};

    // The highest tier with an entry the player can obtain, after the tier above it.
    auto obtainable = [this](const ItemSourceEntry& entry) {
        const ItemSourceInfo& info = entry.second;
        std::string message;
        if (!info.inGlobalStore && !info.soldByNpcs && !info.recommended) return true;
        if (info.soldByNpcs) {
            // findSellerOffer falls back to the seller's last offer when none passes, so the buy
            // condition has to be judged again here.
            const NpcItem* offer = findSellerOffer(entry.first);
            if (offer && checkBuyCondition(*offer, message)) return true;
        }
        const NpcItem* storeOffer = findGlobalStoreItem(entry.first, false);
        return storeOffer && checkVisibleCondition(*storeOffer) && checkBuyCondition(*storeOffer, message);
    };
    // Walks from the highest key down. With tiers 10, 20 and 30, where 30 holds nothing obtainable
    // but 20 does, the answer is the entries of 30 followed by those of 20. If 30 itself
    // qualifies, it is returned alone.
    for (auto tier = tiers.keys.rbegin(); tier != tiers.keys.rend(); ++tier) {
        const std::vector<ItemSourceEntry>& own = tiers.at(*tier);
        bool found = false;
        for (const ItemSourceEntry& entry : own)
            if (obtainable(entry)) {
                found = true;
                break;
            }
        if (!found) continue;
        std::vector<ItemSourceEntry> answer;
        // In a reverse walk the previous position is the next higher key, which is the tier just
        // rejected.
        if (tier != tiers.keys.rbegin()) answer = tiers.at(*std::prev(tier));
        answer.insert(answer.end(), own.begin(), own.end());
        return answer;
    }
    // Nothing is obtainable in any tier: the lowest one is shown, and it may be empty.
    return tiers.at(*tiers.keys.begin());
}

std::vector<ItemSourceEntry> World::findBestEnchantItems(const std::string& enchantSlot,
                                                         int currentItemTplId) {
    const std::set<int> candidates = getItemTplsForEnchantSlot(enchantSlot);
    // With an unknown current item neither the level cap nor the trend test applies, and the
    // highest level with a source wins.
    const ItemTpl* current = getItemTpl(currentItemTplId);
    const int currentLevel = current ? tplInt(*current, ItemTplBase::kLevel) : 0;
    const int currentTrend = current ? tplInt(*current, ItemTplBase::kTrend) : 0;
    int best = 0;
    std::vector<ItemSourceEntry> result;
    for (const int id : candidates) {
        const ItemTpl* tpl = getItemTpl(id);
        if (!tpl) continue;
        const int level = tplInt(*tpl, ItemTplBase::kLevel);
        if (current) {
            if (level > currentLevel || level < best) continue;
            // Each trend bit of the current item must be in the candidate's mask. Trend 2 passes
            // mask 3, as 2 & ~3 is 0, but fails mask 1, as 2 & ~1 is 2.
            if ((currentTrend & ~tplInt(*tpl, ItemTplBase::kEnchantTrendMask)) != 0) continue;
        }
        ItemSourceInfo info;
        info.inGlobalStore = isInGlobalStore(id);
        info.soldByNpcs = !tpl->findSellingNpcs(true, false).empty();
        info.tradable = tpl->m_fields.getBool(ItemTplBase::kTradable);
        info.craftable = hasAvailableRecipe(*tpl);
        // Kept apart from info: a recommendation alone is enough to keep the candidate, but it is
        // not recorded in the returned sources.
        const bool recommended = findRecomendedItem(id) != nullptr;
        if (!info.any() && !recommended) continue;
        // Reached only by candidates with a source or a recommendation, so an unobtainable item
        // never raises the bar. Levels 10, 15, 12, 15 in id order leave the two of level 15.
        if (level > best) {
            best = level;
            result.clear();
            result.emplace_back(id, info);
        } else if (level == best) {
            result.emplace_back(id, info);
        }
    }
    return result;
}
