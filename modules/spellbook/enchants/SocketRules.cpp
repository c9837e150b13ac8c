#include "modules/spellbook/enchants/SocketRules.h"

#include "records/ItemRecords.h"
#include "records/ItemTpl.h"

bool isSocketFree(const AmfMap<int>& sockets, const std::string& code) {
    auto it = sockets.find(code);
    return it == sockets.end() || it->second == 0;
}

int getSocketMeta(const AmfMap<int>& sockets, const std::string& code) {
    auto it = sockets.find(code);
    return it == sockets.end() ? 0 : it->second;
}

bool areMetaRequirementsMet(const AmfMap<int>& requirements) { return requirements.empty(); }

const AmfMap<int>& socketMapOf(const PropertyBag& bag, PropertyBag::Field field) {
    static const AmfMap<int> kEmpty;
    auto it = bag.find(field);
    const auto* map = it == bag.end() ? nullptr : core::fieldCast<AmfMap<int>>(&it->second);
    return map ? *map : kEmpty;
}

bool isDoubleHandWeapon(const ItemTpl* /*tpl*/) { return false; }

bool isEnchantSurvivalMode() { return false; }

MetaInsertion placePendingMeta(const ItemData& /*item*/, PropertyBag& /*pending*/, int /*metaTplId*/) {
    return {};
}

bool insertPendingMeta(const ItemData& item, PropertyBag& pending, int metaTplId) {
    return placePendingMeta(item, pending, metaTplId).needsRefresh();
}
