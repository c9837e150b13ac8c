// The NPC shop offers of an item and their conditions, evaluated for the signed-in player.
#include <list>
#include <string>
#include <vector>

#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {
// NpcItem fields.
constexpr PropertyBag::Field kOfferMoneyTypeField = 4;
constexpr PropertyBag::Field kOfferCondVisibleField = 7;
constexpr PropertyBag::Field kOfferCondBuyField = 8;
// Settings fields.
constexpr PropertyBag::Field kShopSettingsGlobalStoreNpc = 8;
constexpr PropertyBag::Field kShopSettingsQuestItemId = 40;
// Npc fields.
constexpr PropertyBag::Field kShopNpcId = 0;
constexpr PropertyBag::Field kShopNpcShopDescr = 9;

const ExpressionTree* offerCondition(const NpcItem& offer, PropertyBag::Field field) {
    auto it = offer.m_fields.find(field);
    if (it == offer.m_fields.end()) return nullptr;
    const ExpressionTree* tree = boost::any_cast<ExpressionTree>(&it->second);
    return tree && tree->kind != ExpressionTree::KindNone ? tree : nullptr;
}

bool offerVisible(const NpcItem& offer, ExpressionContext& context) {
    const ExpressionTree* condition = offerCondition(offer, kOfferCondVisibleField);
    return !condition || condition->evaluate(context) != 0.0;
}

int globalStoreNpcId(const World& world) {
    return world.getSettings().m_fields.getInt(kShopSettingsGlobalStoreNpc);
}
}  // namespace

bool World::checkVisibleCondition(const NpcItem& offer) {
    UserVO* user = getUserVO();
    ExpressionContext context(user, user, 0);
    return offerVisible(offer, context);
}

bool World::checkBuyCondition(const NpcItem& offer, std::string& message) {
    UserVO* user = getUserVO();
    ExpressionContext context(user, user, 0);
    const ExpressionTree* condition = offerCondition(offer, kOfferCondBuyField);
    if (!condition || condition->evaluate(context) != 0.0) return true;
    message = context.getMessage();
    return false;
}

std::vector<const NpcItem*> World::findNpcItems(int itemTplId, int npcId, bool exclude) const {
    std::vector<const NpcItem*> offers;
    for (const auto& entry : getNpcItems()) {
        const PropertyBag& fields = entry.second.m_fields;
        if (fields.getInt(NpcItem::kItemTplId) != itemTplId) continue;
        if (npcId >= 0 && (fields.getInt(NpcItem::kNpcId) == npcId) == exclude) continue;
        offers.push_back(&entry.second);
    }
    return offers;
}

bool World::isInGlobalStore(int itemTplId) {
    for (const NpcItem* offer : findNpcItems(itemTplId, globalStoreNpcId(*this), false))
        if (checkVisibleCondition(*offer)) return true;
    return false;
}

const NpcItem* World::findGlobalStoreItem(int itemTplId, bool checkVisibility) {
    const std::vector<const NpcItem*> offers = findNpcItems(itemTplId, globalStoreNpcId(*this), false);
    if ((!checkVisibility && !offers.empty()) || offers.size() == 1) return offers.front();
    UserVO* user = getUserVO();
    ExpressionContext context(user, user, 0);
    std::vector<const NpcItem*> visible;
    for (const NpcItem* offer : offers)
        if (offerVisible(*offer, context)) visible.push_back(offer);
    if (visible.empty()) return nullptr;
    const int real = getEnumValue("moneyType", "real");
    for (const NpcItem* offer : visible)
        if (offer->m_fields.getInt(kOfferMoneyTypeField) == real) return offer;
    return visible.front();
}

const NpcItem* World::findSellerOffer(int itemTplId) {
    const ItemTpl* tpl = getItemTpl(itemTplId);
    if (!tpl) return nullptr;
    const std::list<const Npc*> sellers = tpl->findSellingNpcs(true, false);
    if (sellers.empty()) return nullptr;
    const std::vector<const NpcItem*> offers =
        findNpcItems(itemTplId, sellers.front()->m_fields.getInt(kShopNpcId), false);
    for (const NpcItem* offer : offers) {
        std::string message;
        if (checkVisibleCondition(*offer) && checkBuyCondition(*offer, message)) return offer;
    }
    return offers.empty() ? nullptr : offers.back();
}

std::list<const Npc*> ItemTpl::findSellingNpcs(bool requireShop, bool excludeGlobalStore) const {
    std::list<const Npc*> npcs;
    World* world = World::getInstance();
    const PropertyBag& settings = world->getSettings().m_fields;
    const int kind = m_fields.getInt(kKindId);
    for (const auto& questKind : settings.get<AmfLongMap<int>>(kShopSettingsQuestItemId))
        if (questKind.second == kind) return npcs;
    std::vector<const NpcItem*> offers = world->findNpcItems(m_fields.getInt(kId), -1, false);
    if (const int pack = m_fields.getInt(kPackItemTplId)) {
        const std::vector<const NpcItem*> packOffers = world->findNpcItems(pack, -1, false);
        offers.insert(offers.end(), packOffers.begin(), packOffers.end());
    }
    const int globalStore = settings.getInt(kShopSettingsGlobalStoreNpc);
    for (const NpcItem* offer : offers) {
        const Npc* npc = world->getNpc(offer->m_fields.getInt(NpcItem::kNpcId));
        if (!npc) continue;
        const int npcId = npc->m_fields.getInt(kShopNpcId);
        if (excludeGlobalStore && npcId == globalStore) continue;
        if (requireShop && npc->m_fields.getString(kShopNpcShopDescr).empty() && npcId != globalStore)
            continue;
        npcs.push_back(npc);
    }
    return npcs;
}
