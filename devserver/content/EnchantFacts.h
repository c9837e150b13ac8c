#pragma once
// Facts of the enchantments ("меты"), shared by the generator (which writes "enchantSlots", the
// enchantments' "itemTpls", their kind, recipe and offers) and the double. Plain constants only.

#include <string>
#include <string_view>

#include "devserver/content/ItemFacts.h"

namespace qm::devcontent {

/// "enchantSlots": the helmet's two enchant slots (group 1 "Гнёзда шлема").
struct EnchantSlotFacts {
    int id;
    const char* code;
    const char* title;
    int order;
};
inline constexpr EnchantSlotFacts kEnchantSlots[] = {
    {1, "ruby", "Рубин", 1},
    {2, "topaz", "Топаз", 2},
};

/// The enchantments' item kind.
constexpr int kEnchantKindId = 96501;
constexpr const char* kEnchantKindTitle = "Меты";

/// The enchantments: each fits one slot, for both classes ("enchantTrendMask" 3), up to the
/// helmet's level 4. On the ruby they tie pairwise on level, quality and slot so that the trend
/// and then the title decide their order.
struct EnchantFacts {
    int itemTplId;
    const char* slot;
    int level;
    int quality;
    int trend;
    bool tradable;
    const char* title;
};
constexpr int kCraftedRubyItemTpl = 96530;  // tradable, craftable and sold
constexpr int kLockedRubyItemTpl = 96531;   // sold only from a level no character reaches here
constexpr int kPlainRubyItemTpl = 96532;
constexpr int kTwinRubyItemTpl = 96533;
constexpr int kTopazItemTpl = 96534;
inline constexpr EnchantFacts kEnchants[] = {
    {kCraftedRubyItemTpl, "ruby", 4, 2, 2, true, "Рубин мастера"},
    {kLockedRubyItemTpl, "ruby", 4, 2, 1, false, "Рубин стража"},
    {kPlainRubyItemTpl, "ruby", 4, 1, 1, true, "Рубин ученика"},
    {kTwinRubyItemTpl, "ruby", 4, 1, 1, true, "Рубин странника"},
    {kTopazItemTpl, "topaz", 3, 1, 1, true, "Топаз искателя"},
};
/// The "price" of each of these enchantments' templates.
constexpr int kEnchantPrice = 15;
/// The crafted ruby's recipe at the smith, and its and the locked ruby's global-store prices;
/// the locked one's offer asks for this level ("condBuy").
constexpr int kRubyRecipeId = 96540;
constexpr int kCraftedRubyPrice = 45;
constexpr int kLockedRubyPrice = 60;
constexpr int kLockedRubyMinLevel = 50;

/// The socket group of the helmet and of the two-handed weapon ("enchantSlotGroups"): its slots
/// in key order are kEnchantSlots.
constexpr int kHelmetSlotGroupId = 1;
constexpr const char* kHelmetSlotGroupTitle = "Гнёзда шлема";
/// A socket's served pictures: "backPicture" and, drawn inside the enchant window's socket cell,
/// "backPictureBig".
inline std::string enchantSlotPicturePath(const char* code, bool big) {
    return std::string("images/enchantSlots/") + code + (big ? "_big.png" : ".png");
}

/// The socket metas of the enchant window (stacked, sold nowhere): the socket, the level, the
/// classes served ("enchantTrendMask"), the "price" (removing one costs it times
/// "removeEnchantRefundRate"), one stat of "skills" and one attribute the player needs
/// ("enchantAttrRequirements"; none when null).
struct SocketMetaFacts {
    int itemTplId;
    const char* slot;
    int level;
    int trendMask;
    int price;
    const char* title;
    const char* description;
    const char* skill;
    int skillValue;
    const char* requiredAttr;
    int requiredValue;
};
constexpr int kStrengthRubyItemTpl = 9160;
constexpr int kWisdomTopazItemTpl = 9161;
constexpr int kGreatRubyItemTpl = 9162;
constexpr int kAllTrendsMask = 3;
inline constexpr SocketMetaFacts kSocketMetas[] = {
    {kStrengthRubyItemTpl, "ruby", 1, kAllTrendsMask, 40, "Рубин силы", "Придаёт силы тому, кто носит предмет.",
     "strength", 5, nullptr, 0},
    {kWisdomTopazItemTpl, "topaz", 1, kAllTrendsMask, 60, "Топаз мудрости", "Обостряет чутьё владельца предмета.",
     "intuition", 4, "strength", 10},
    {kGreatRubyItemTpl, "ruby", 50, kAllTrendsMask, 200, "Великий рубин", "Камень для предметов великих героев.",
     "strength", 20, nullptr, 0},
};

/// What the double checks of a meta: its socket, level, class mask and price; known is false for
/// a template that is no meta.
struct MetaFacts {
    bool known;
    const char* slot;
    int level;
    int trendMask;
    int price;
};
constexpr MetaFacts metaFacts(int itemTplId) {
    for (const SocketMetaFacts& meta : kSocketMetas)
        if (meta.itemTplId == itemTplId) return {true, meta.slot, meta.level, meta.trendMask, meta.price};
    for (const EnchantFacts& enchant : kEnchants)
        if (enchant.itemTplId == itemTplId) return {true, enchant.slot, enchant.level, kAllTrendsMask, kEnchantPrice};
    return {false, "", 0, 0, 0};
}

/// The upgrades ("itemUpgrades"): record 1 turns the helmet into its "+1" form (one level higher,
/// the same sockets) for two pieces of ore and game money; record 2 is for administrators only.
constexpr int kUpgradedHelmetItemTpl = kUpgradedEnchantableTpl;
constexpr const char* kUpgradedTitleSuffix = " +1";
constexpr int kUpgradeOreItemTpl = 9171;
constexpr const char* kUpgradeOreTitle = "Железная руда";
struct ItemUpgradeFacts {
    int id;
    int itemTplId;
    int order;
    int toItemTplId;
    int price;
    int moneyType;  // 1 game money, 2 real
    bool admin;
    int ingredientTplId;  // 0: none
    int ingredientAmount;
};
constexpr int kHelmetUpgradeId = 1;
constexpr int kAdminHelmetUpgradeId = 2;
inline constexpr ItemUpgradeFacts kItemUpgrades[] = {
    {kHelmetUpgradeId, kEnchantableTpl, 1, kUpgradedHelmetItemTpl, 30, 1, false, kUpgradeOreItemTpl, 2},
    {kAdminHelmetUpgradeId, kEnchantableTpl, 2, kUpgradedHelmetItemTpl, 0, 1, true, 0, 0},
};
/// The ingredient records ("itemUpgradeIngredients") take their ids from here, one per upgrade
/// with an ingredient, in upgrade order.
constexpr int kFirstUpgradeIngredientId = 97300;
constexpr const ItemUpgradeFacts* findItemUpgrade(int id) {
    for (const ItemUpgradeFacts& upgrade : kItemUpgrades)
        if (upgrade.id == id) return &upgrade;
    return nullptr;
}

/// What the double checks of an item that takes metas: its socket group (0: none), level, class
/// ("trend") and whether it is a double-hand weapon (a second socket set).
struct SocketedItemFacts {
    int slotGroupId;
    int level;
    int trend;
    bool doubleHand;
};
constexpr SocketedItemFacts socketedItemFacts(int itemTplId) {
    if (itemTplId == kEnchantableTpl || itemTplId == kTwoHandedItemTpl) {
        const ItemSpec& spec = kItems[itemTplId - 1];
        return {kHelmetSlotGroupId, spec.level, itemTrend(spec), itemTplId == kTwoHandedItemTpl};
    }
    if (itemTplId == kUpgradedHelmetItemTpl) {
        const ItemSpec& spec = kItems[kEnchantableTpl - 1];
        return {kHelmetSlotGroupId, spec.level + 1, itemTrend(spec), false};
    }
    return {0, 0, 0, false};
}
/// The group's slot codes hold the code.
constexpr bool slotGroupHolds(int slotGroupId, std::string_view code) {
    if (slotGroupId != kHelmetSlotGroupId) return false;
    for (const EnchantSlotFacts& slot : kEnchantSlots)
        if (code == slot.code) return true;
    return false;
}

/// The extra set "enchant" of --kit (WorldFacts.h): two rubies of strength, a topaz, a great ruby
/// and two pieces of ore.
constexpr const char* kEnchantKitName = "enchant";

}  // namespace qm::devcontent
