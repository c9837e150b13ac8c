/*
 * Chooses the text that explains why an offer is restricted: an offer of the global store is
 * judged by evaluating its buy condition for the current player, any other offer by a text stored
 * in its record.
 */
#include "modules/inventory/NpcItemRestriction.h"

#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {
constexpr PropertyBag::Field kRestrictionGlobalStoreNpc = 8;  // "settings"
}  // namespace

std::string npcItemRestrictionText(const NpcItem& offer) {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    ExpressionContext context(user, user, 0);
    const PropertyBag& f = offer.m_fields;
    if (f.getInt(NpcItem::kNpcId) == world->getSettings().m_fields.getInt(kRestrictionGlobalStoreNpc)) {
        const ExpressionTree& condition = f.getExpression(NpcItem::kCondBuy);
        // The message is read from the same context the condition ran in, so evaluate must come
        // before getMessage.
        if (condition.kind == ExpressionTree::KindNone || condition.evaluate(context) != 0.0) return std::string();
        return context.getMessage();
    }
    return f.getString(NpcItem::kRestricted);
}
