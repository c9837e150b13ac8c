#pragma once
// Facts of the enchantments ("меты"), shared by the generator (which writes "enchantSlots", the
// enchantments' "itemTpls", their kind, recipe and offers) and the double. Plain constants only.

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
/// The crafted ruby's recipe at the smith, and its and the locked ruby's global-store prices;
/// the locked one's offer asks for this level ("condBuy").
constexpr int kRubyRecipeId = 96540;
constexpr int kCraftedRubyPrice = 45;
constexpr int kLockedRubyPrice = 60;
constexpr int kLockedRubyMinLevel = 50;

}  // namespace qm::devcontent
