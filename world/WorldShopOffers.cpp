// NPC shop offers for the signed-in player: the visibility and buy conditions, the offers of an
// item at one NPC, at the others or anywhere, the global store's offer, an NPC's offer in real
// money, the offer of an ordinary seller, and the NPCs that sell an item template.

#include <string>
#include <vector>

#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// "settings" fields.
constexpr PropertyBag::Field kShopSettingsGlobalStoreNpc = 8;
// Holds a map of ints; findSellingNpcs compares its values, not its keys, with an item template's
// kKindId.
constexpr PropertyBag::Field kShopSettingsQuestItemId = 40;
// "npcs" fields.
constexpr PropertyBag::Field kShopNpcId = 0;
constexpr PropertyBag::Field kShopNpcShopDescr = 9;

/// A fresh evaluation context: the signed-in player as subject and target, no extra value.
ExpressionContext playerContext() {
    UserVO* user = World::getInstance()->getUserVO();
    return ExpressionContext(user, user, 0);
}

/// An empty condition passes; any other passes when it does not evaluate to 0.
bool conditionPasses(const ExpressionTree& condition, ExpressionContext& context) {
    return condition.kind == ExpressionTree::KindNone || condition.evaluate(context) != 0.0;
}

bool offerVisible(const NpcItem& offer, ExpressionContext& context) {
    return conditionPasses(offer.m_fields.getExpression(NpcItem::kCondVisible), context);
}

int globalStoreNpc(const World& world) {
    return world.getSettings().m_fields.getInt(kShopSettingsGlobalStoreNpc);
}

/// Of the visible offers: none, the single one, or the first paid in real money, else the first.
const NpcItem* chooseVisibleOffer(const World& world, const std::vector<const NpcItem*>& offers) {
    ExpressionContext context = playerContext();
    std::vector<const NpcItem*> visible;
    for (const NpcItem* offer : offers)
        if (offerVisible(*offer, context)) visible.push_back(offer);
    if (visible.empty()) return nullptr;
    // A sole visible offer is returned whatever its currency, so callers can't take the result to
    // be priced in real money.
    if (visible.size() == 1) return visible.front();
    const int realMoney = world.getEnumValue("moneyType", "real");
    for (const NpcItem* offer : visible)
        if (offer->m_fields.getInt(NpcItem::kMoneyType) == realMoney) return offer;
    return visible.front();
}

}  // namespace

bool World::checkVisibleCondition(const NpcItem& item) const {
    ExpressionContext context = playerContext();
    return offerVisible(item, context);
}

// The message is written only on failure; on success the caller's string keeps its old content. It
// is read from the same context the condition was evaluated in, so the two steps must share it.
bool World::checkBuyCondition(const NpcItem& item, std::string& message) const {
    ExpressionContext context = playerContext();
    if (conditionPasses(item.m_fields.getExpression(NpcItem::kCondBuy), context)) return true;
    message = context.getMessage();
    return false;
}

// A hidden offer fails before the buy condition is evaluated, so false may come back with the
// message untouched.
bool World::isNpcItemAvailable(const NpcItem& item, std::string& message) const {
    return checkVisibleCondition(item) && checkBuyCondition(item, message);
}

// A negative npcId keeps the offers of every NPC and makes exclude irrelevant. Otherwise exclude
// flips the match: with npcId 7, false keeps the offers of NPC 7 and true keeps those of all the
// others.
std::vector<const NpcItem*> World::findNpcItems(int itemTplId, int npcId, bool exclude) const {
    std::vector<const NpcItem*> offers;
    const auto keep = [&](const NpcItem& offer) {
        if (npcId < 0 || (offer.m_fields.getInt(NpcItem::kNpcId) == npcId) != exclude)
            offers.push_back(&offer);
    };
    // An empty index is taken as not built yet and leads to the table scan below, which gives the
    // same offers in the same order.
    if (!m_data.m_npcItemsByTpl.empty()) {
        // The index lists every offer of the table under its template, in table order.
        const auto indexed = m_data.m_npcItemsByTpl.find(itemTplId);
        if (indexed != m_data.m_npcItemsByTpl.end())
            for (const NpcItem* offer : indexed->second) keep(*offer);
        // Once the index is built, a template missing from it has no offers, so there is no need
        // to scan.
        return offers;
    }
    for (const auto& entry : m_data.npcItems)
        if (entry.second.m_fields.getInt(NpcItem::kItemTplId) == itemTplId) keep(entry.second);
    return offers;
}

// Only visibility counts here: an offer whose buy condition fails still puts the item in the
// store.
bool World::isInGlobalStore(int itemTplId) const {
    for (const NpcItem* offer : findNpcItems(itemTplId, globalStoreNpc(*this), false))
        if (checkVisibleCondition(*offer)) return true;
    return false;
}

const NpcItem* World::findGlobalStoreItem(int itemTplId, bool checkVisibility) const {
    const std::vector<const NpcItem*> offers = findNpcItems(itemTplId, globalStoreNpc(*this), false);
    // A sole offer is returned without evaluating its visibility, even when checkVisibility is
    // true; the flag makes a difference only from two offers up. With none, chooseVisibleOffer
    // returns null.
    if ((!checkVisibility && !offers.empty()) || offers.size() == 1) return offers.front();
    return chooseVisibleOffer(*this, offers);
}

// Works from the index alone, without the table scan of findNpcItems, so it returns null until
// indexNpcItems has run. Real money is a preference: if no visible offer uses it, the first
// visible one is returned.
const NpcItem* World::findRealMoneyNpcItem(int npcId, int itemTplId) const {
    const auto npc = m_data.m_npcItemIndex.find(npcId);
    if (npc == m_data.m_npcItemIndex.end()) return nullptr;
    const auto item = npc->second.find(itemTplId);
    if (item == npc->second.end()) return nullptr;
    return chooseVisibleOffer(*this, item->second);
}

const NpcItem* World::findSellerOffer(int itemTplId) const {
    const ItemTpl* tpl = getItemTpl(itemTplId);
    if (!tpl) return nullptr;
    // A shop is required, but the global store is allowed. Only the first NPC found is used below,
    // even if a later one has an offer that can be bought.
    const std::vector<const Npc*> sellers = tpl->findSellingNpcs(true, false);
    if (sellers.empty()) return nullptr;
    const std::vector<const NpcItem*> offers =
        findNpcItems(itemTplId, sellers.front()->m_fields.getInt(kShopNpcId), false);
    for (const NpcItem* offer : offers) {
        std::string discarded;
        if (checkVisibleCondition(*offer) && checkBuyCondition(*offer, discarded)) return offer;
    }
    // Falls back to the last offer when none passes both conditions, so a non-null result may be
    // hidden or not buyable. The result is null if the NPC sells only the pack and not the item
    // itself.
    return offers.empty() ? nullptr : offers.back();
}

// Lists one entry per offer, so an NPC may repeat: two offers of the item and one of its pack at
// the same NPC give it three times. Sellers of the item come before sellers of the pack.
std::vector<const Npc*> ItemTpl::findSellingNpcs(bool requireShop, bool excludeGlobalStore) const {
    std::vector<const Npc*> npcs;
    const World* world = World::getInstance();
    const PropertyBag& settings = world->getSettings().m_fields;
    const int kind = m_fields.getInt(kKindId);
    // A template whose kind is among these values is reported as having no sellers, whatever
    // offers exist.
    for (const auto& entry : settings.get<AmfLongMap<int>>(kShopSettingsQuestItemId))
        if (entry.second == kind) return npcs;

    std::vector<const NpcItem*> offers = world->findNpcItems(m_fields.getInt(kId), -1, false);
    // 0 means the item has no pack.
    if (const int pack = m_fields.getInt(kPackItemTplId)) {
        const std::vector<const NpcItem*> packOffers = world->findNpcItems(pack, -1, false);
        offers.insert(offers.end(), packOffers.begin(), packOffers.end());
    }
    const int globalStore = settings.getInt(kShopSettingsGlobalStoreNpc);
    for (const NpcItem* offer : offers) {
        const Npc* npc = world->getNpc(offer->m_fields.getInt(NpcItem::kNpcId));
        if (!npc) continue;
        const bool isGlobalStore = npc->m_fields.getInt(kShopNpcId) == globalStore;
        if (excludeGlobalStore && isGlobalStore) continue;
        // The global store passes even with an empty shop description; any other NPC needs one
        // when a shop is required.
        if (requireShop && !isGlobalStore && npc->m_fields.getString(kShopNpcShopDescr).empty()) continue;
        npcs.push_back(npc);
    }
    return npcs;
}
