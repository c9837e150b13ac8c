#include "modules/store/StoreOfferOrder.h"

#include <string>

#include "records/ItemTpl.h"
#include "world/World.h"

bool compareStoreOffers(const NpcItem& a, const NpcItem& b) {
    World* world = World::getInstance();
    const ItemTpl* ta = world->getItemTpl(a.m_fields.getInt(NpcItem::kItemTplId));
    const ItemTpl* tb = world->getItemTpl(b.m_fields.getInt(NpcItem::kItemTplId));
    static const PropertyBag kNone;
    const PropertyBag& fa = ta ? ta->m_fields : kNone;
    const PropertyBag& fb = tb ? tb->m_fields : kNone;
    for (PropertyBag::Field field : {ItemTplBase::kQuality, ItemTplBase::kLevel, ItemTplBase::kTrend}) {
        const int x = fa.getInt(field);
        const int y = fb.getInt(field);
        if (x != y) return x > y;
    }
    const int real = world->getEnumValue("moneyType", "real");
    const bool realA = a.m_fields.getInt(NpcItem::kMoneyType) == real;
    const bool realB = b.m_fields.getInt(NpcItem::kMoneyType) == real;
    if (realA != realB) return realA;
    const int priceA = a.m_fields.getInt(NpcItem::kPrice);
    const int priceB = b.m_fields.getInt(NpcItem::kPrice);
    if (priceA != priceB) return priceA > priceB;
    const std::string titleA = fa.getString(ItemTplBase::kTitle);
    const std::string titleB = fb.getString(ItemTplBase::kTitle);
    if (titleA != titleB) return titleA.compare(titleB) < 0;
    return a.m_fields.getInt(NpcItem::kId) > b.m_fields.getInt(NpcItem::kId);
}
