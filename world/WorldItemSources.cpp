// Where an item template can be obtained: the global store's first offer, recipes the player may
// use, and the sources summed up for the best-gear listings.
#include <string>
#include <vector>

#include "records/ItemTpl.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {
constexpr PropertyBag::Field kSourceSettingsGlobalStoreNpc = 8;
constexpr PropertyBag::Field kSourceSettingsInterKindClan = 9;
constexpr PropertyBag::Field kSourceOfferHidden = 10;
constexpr PropertyBag::Field kSourceRecipeHideMissing = 16;
}  // namespace

bool World::isBuyableInGlobalStore(int itemTplId) {
    const int globalStore = getSettings().m_fields.getInt(kSourceSettingsGlobalStoreNpc);
    // Only the first offer counts; when it fails a check, later offers of the same item are not
    // tried.
    const std::vector<const NpcItem*> offers = findNpcItems(itemTplId, globalStore, false);
    if (offers.empty()) return false;
    const NpcItem& first = *offers.front();
    // The buy check needs somewhere to put its message; only the yes or no is used here.
    std::string message;
    return checkVisibleCondition(first) && checkBuyCondition(first, message) &&
           !first.m_fields.getBool(kSourceOfferHidden);
}

bool World::hasAvailableRecipe(const ItemTpl& tpl) {
    const int clanId = getUserVO()->getClan()->getId();
    // The test for 0 keeps a player whose clan id is 0 from counting as a member when the setting
    // is 0 too.
    const bool interKindMember =
        clanId != 0 && clanId == getSettings().m_fields.getInt(kSourceSettingsInterKindClan);
    // One usable recipe is enough. A recipe with the flag set counts only for a member of the
    // configured clan; one without it counts for everyone.
    for (const Recipe* recipe : findRecipeByItemTpl(tpl.m_fields.getInt(ItemTplBase::kId)))
        if (!recipe->m_fields.getBool(kSourceRecipeHideMissing) || interKindMember) return true;
    return false;
}

ItemSourceInfo World::getItemSourceInfo(int itemTplId) {
    ItemSourceInfo info;
    info.inGlobalStore = isInGlobalStore(itemTplId);
    const ItemTpl* tpl = getItemTpl(itemTplId);
    // For an unknown template only the store flag has been filled in; the other fields keep their
    // initial values.
    if (!tpl) return info;
    info.soldByNpcs = !tpl->findSellingNpcs(false, true).empty();
    info.recommended = findRecomendedItem(itemTplId) != nullptr;
    info.tradable = tpl->m_fields.getBool(ItemTplBase::kTradable);
    info.craftable = hasAvailableRecipe(*tpl);
    return info;
}
