/*
 * Counts what the player owns of a collection's items and activators and derives from it whether
 * the collection is ready, how many sets could be reached and what the missing parts cost. A
 * refresh reads the items, then the activators, and then applies the purchase limits of store
 * groups, which need the counts of both. Whatever the store cannot supply lowers the maximum;
 * parts that can be bought without a limit leave it open. The cost and the purchase work on the
 * stored counts and look up the offers anew.
 */
#include "modules/spellbook/collections/CollectionBuyController.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

#include "modules/store/StoreFilter.h"
#include "records/AmfContainers.h"
#include "records/NpcShopRecords.h"
#include "user/Bag.h"
#include "user/Purchase.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kBuyCollectionActivators = 0;  // "activators": template id (decimal) -> count
constexpr PropertyBag::Field kBuyCollectionItems = 4;       // "items": key -> template id

int clampToInt(long long value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

/// A decimal template id; false for anything else.
bool parseTemplateKey(const std::string& key, int& value) {
    // The longest positive int has ten digits, so the length check keeps strtoll far from
    // overflow. Ten digits can still be too many: 9999999999 passes here and is turned down by the
    // range check.
    if (key.empty() || key.size() > 10) return false;
    char* end = nullptr;
    const long long parsed = std::strtoll(key.c_str(), &end, 10);
    if (*end != '\0' || parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

CollectionBuyController::CollectionBuyController(const Template::Collection& collection) : m_collection(collection) {
    refresh();
}

int CollectionBuyController::ownedCount(int itemTplId) {
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return 0;
    const ItemData* item = user->getBag().findByTemplate(itemTplId, std::string());
    if (!item) return 0;
    // The two places are not added up: 3 in the bag and 5 in the collections count as 3.
    const int inBag = item->getPlace("bag");
    return inBag > 0 ? inBag : item->getPlace("collections");
}

const NpcItem* CollectionBuyController::offerOf(int itemTplId) {
    return World::getInstance()->findGlobalStoreItem(itemTplId, true);
}

bool CollectionBuyController::canBuyNow(const NpcItem* offer) {
    // A part without an offer counts as one that cannot be bought now, so callers need no null
    // check.
    if (!offer) return false;
    return isNpcItemAvailable(*offer, offer->m_fields.getInt(NpcItem::kNpcId), 0, nullptr, 0, -1, nullptr, false, true);
}

// Keeps the smallest limit seen; the first call sets it, since an empty maximum means no limit.
void CollectionBuyController::lowerMaximum(long long value) {
    const int capped = clampToInt(value);
    if (!m_maxCollectable || capped < *m_maxCollectable) m_maxCollectable = capped;
}

void CollectionBuyController::refresh() {
    // The maps must be emptied first: the readers use emplace, which leaves an existing entry as
    // it is.
    m_ownedCounts.clear();
    m_requiredCounts.clear();
    m_completeSets = 0;
    m_ready = true;
    m_maxCollectable.reset();
    readItemParts();
    readActivatorParts();
    // A set, so a group shared by several parts is worked out once; group 0 means the offer
    // belongs to none.
    std::set<int> groups;
    for (const auto& [tpl, required] : m_requiredCounts)
        if (const NpcItem* offer = offerOf(tpl))
            if (const int group = offer->m_fields.getInt(NpcItem::kNpcItemGroupId); group != 0) groups.insert(group);
    UserVO* user = World::getInstance()->getUserVO();
    for (int group : groups) {
        // A negative answer stands for no limit, and a missing user is treated the same way.
        const int left = user ? user->getGroupPurchasesLeft(group) : -1;
        if (left >= 0) lowerMaximum(countCollectableWithGroupLimit(group, left));
    }
}

void CollectionBuyController::readItemParts() {
    bool any = false;
    int smallest = 0;
    for (const auto& [key, tpl] : m_collection.m_fields.getIntMap(kBuyCollectionItems)) {
        int owned = ownedCount(tpl);
        if (owned < 1) {
            owned = 0;
            m_ready = false;
        }
        // What cannot be bought caps the maximum at what is owned, as one set takes one of each
        // item.
        if (!canBuyNow(offerOf(tpl))) lowerMaximum(owned);
        m_ownedCounts.emplace(tpl, owned);
        m_requiredCounts.emplace(tpl, 1);
        smallest = any ? std::min(smallest, owned) : owned;
        any = true;
    }
    // The scarcest item decides, and activators have no say in it; without items the result is 0.
    m_completeSets = smallest;
}

void CollectionBuyController::readActivatorParts() {
    for (const auto& [key, required] : m_collection.m_fields.getIntMap(kBuyCollectionActivators)) {
        int tpl = 0;
        // An entry needing nothing (or an unreadable key) takes no part.
        if (required < 1 || !parseTemplateKey(key, tpl)) continue;
        const int owned = ownedCount(tpl);
        if (owned < required) m_ready = false;
        // Rounded down to whole sets: 7 owned with 3 required caps the maximum at 2.
        if (!canBuyNow(offerOf(tpl))) lowerMaximum(owned / required);
        m_ownedCounts.emplace(tpl, owned);
        m_requiredCounts.emplace(tpl, required);
    }
}

// Example with 4 purchases left: part A has 3 owned and needs 1, part B has 1 owned and needs 2.
// The search runs from 0 to 4. Two sets cost 0 + 3 and fit; three would need 5 of B alone and do
// not, so the result is 2.
int CollectionBuyController::countCollectableWithGroupLimit(int groupId, int left) const {
    struct Part {
        long long owned, required;
    };
    std::vector<Part> parts;
    for (const auto& [tpl, required] : m_requiredCounts) {
        const NpcItem* offer = offerOf(tpl);
        if (offer && offer->m_fields.getInt(NpcItem::kNpcItemGroupId) == groupId)
            parts.push_back({std::max(m_ownedCounts.at(tpl), 0), required});
    }
    if (parts.empty()) return 0;
    // Buying the scarcest part one set at a time reaches k sets exactly when the units missing
    // for k sets, the sum of max(0, k * required - owned), fit in what is left: the largest such k
    // is found by halving. Each set past the fewest owned costs at least one unit, so k lies
    // within [fewest, fewest + left].
    long long fewest = std::numeric_limits<long long>::max();
    for (const Part& part : parts) fewest = std::min(fewest, part.owned / part.required);
    const long long budget = std::max(left, 0);
    auto affordable = [&parts, budget](long long sets) {
        long long cost = 0;
        for (const Part& part : parts) {
            // One part alone beyond the budget (this also keeps the products small).
            if (sets > (part.owned + budget) / part.required) return false;
            if (sets * part.required > part.owned) cost += sets * part.required - part.owned;
            if (cost > budget) return false;
        }
        return true;
    };
    long long low = fewest;
    long long high = fewest + budget;
    while (low < high) {
        // Rounded up so the range always shrinks: with low 2 and high 3, rounding down would try 2
        // again and again.
        const long long middle = low + (high - low + 1) / 2;
        if (affordable(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return clampToInt(low);
}

// The template must be a key of the count maps, as at() throws otherwise; both callers take it
// from m_requiredCounts. With 7 owned and 3 required, two sets miss nothing and three miss 9 - 7 =
// 2.
long long CollectionBuyController::missingFor(int itemTplId, int count) const {
    const long long owned = m_ownedCounts.at(itemTplId);
    const long long required = m_requiredCounts.at(itemTplId);
    if (owned / required >= count) return 0;
    return static_cast<long long>(count) * required - owned;
}

void CollectionBuyController::getMissingPartsCost(int count, int& realTotal, int& gameTotal) const {
    realTotal = 0;
    gameTotal = 0;
    World* world = World::getInstance();
    const int real = world->getEnumValue("moneyType", "real");
    const int game = world->getEnumValue("moneyType", "game");
    long long realSum = 0;
    long long gameSum = 0;
    const long long limit = std::numeric_limits<int>::max();
    for (const auto& [tpl, required] : m_requiredCounts) {
        const long long missing = missingFor(tpl, count);
        if (missing <= 0) continue;
        const NpcItem* offer = offerOf(tpl);
        // A part the store does not offer adds nothing, so the totals cover only what can be
        // bought there.
        if (!offer) continue;
        const long long price = offer->m_fields.getInt(NpcItem::kPrice);
        const int moneyType = offer->m_fields.getInt(NpcItem::kMoneyType);
        // Each sum stops growing once past the int range (no overflow on any count).
        const long long cost = price > 0 && missing > (limit + 1) / price ? limit + 1 : price * missing;
        if (moneyType == real)
            realSum = std::min(realSum + cost, limit + 1);
        else if (moneyType == game)
            gameSum = std::min(gameSum + cost, limit + 1);
    }
    // A sum stopped at one past the largest int comes out as the largest int.
    realTotal = clampToInt(realSum);
    gameTotal = clampToInt(gameSum);
}

void CollectionBuyController::buyMissingParts(int count) const {
    std::vector<PurchaseLine> lines;
    for (const auto& [tpl, required] : m_requiredCounts) {
        const long long missing = missingFor(tpl, count);
        if (missing <= 0) continue;
        const NpcItem* offer = offerOf(tpl);
        if (!offer) continue;
        // Skips the same parts as the cost does, those with nothing missing or no offer, and then
        // sends the rest as one purchase.
        lines.push_back({offer, clampToInt(missing)});
    }
    if (lines.empty()) return;
    if (UserVO* user = World::getInstance()->getUserVO()) user->purchase(lines, std::string(), std::string());
}
