#pragma once
// Facts of the special effects, shared by the generator (which writes "vipBuffGroups",
// "buffItems", the effects' and their buffs' "itemTpls" and their pictures) and the double (whose
// "useItem" turns an effect of the bag into its buff for the effect's time). Plain constants only:
// the world facts include this file for the "effects" kit and the store's offers.

namespace qm::devcontent {

/// "vipBuffGroups": three categories listed by "order"; the last one holds no effect.
struct EffectGroupFacts {
    int id;
    int order;
    const char* title;
    const char* icon;  // "iconMobile", served
};
constexpr int kBattleEffectsGroupId = 1;
constexpr int kGuardEffectsGroupId = 2;
constexpr int kFeastEffectsGroupId = 3;
inline constexpr EffectGroupFacts kEffectGroups[] = {
    {kBattleEffectsGroupId, 2, "Боевые эффекты", "images/effects/1.png"},
    {kGuardEffectsGroupId, 1, "Защитные эффекты", "images/effects/2.png"},
    {kFeastEffectsGroupId, 3, "Праздничные эффекты", "images/effects/3.png"},
};

/// "buffItems": the effect's item template ("articleId"), the buff template it grants ("buffId")
/// and how long the buff runs; minLevel (0: none) becomes "condVisible" as the level test.
struct EffectFacts {
    int id;
    int groupId;
    int order;
    int itemTplId;
    int buffItemTplId;
    double seconds;
    int minLevel;
    bool tradable;
    const char* title;
    const char* buffTitle;
};
constexpr int kStaminaEffectItemTpl = 96510;  // in the "effects" kit, sold in coins
constexpr int kLuckEffectItemTpl = 96511;     // sold for fair tokens (a badge)
constexpr int kFuryEffectItemTpl = 96512;     // tradable: looked for at the auction
constexpr int kMasterEffectItemTpl = 96513;   // hidden below level 5
constexpr int kShadowEffectItemTpl = 96514;   // neither sold nor tradable
constexpr int kEffectMinLevel = 5;
inline constexpr EffectFacts kEffects[] = {
    {1, kGuardEffectsGroupId, 1, kStaminaEffectItemTpl, 96520, 1800.0, 0, false, "Эликсир стойкости",
     "Стойкость"},
    {2, kGuardEffectsGroupId, 2, kLuckEffectItemTpl, 96521, 3600.0, 0, false, "Эликсир удачи", "Удача"},
    {3, kBattleEffectsGroupId, 1, kFuryEffectItemTpl, 96522, 1200.0, 0, true, "Зелье ярости", "Ярость"},
    {4, kBattleEffectsGroupId, 1, kMasterEffectItemTpl, 96523, 2400.0, kEffectMinLevel, false, "Зелье мастера",
     "Мастерство"},
    {5, kBattleEffectsGroupId, 2, kShadowEffectItemTpl, 96524, 900.0, 0, false, "Зелье тени", "Тень"},
};
/// The global store's prices: the stamina effect in coins, the luck effect in fair tokens.
constexpr int kStaminaEffectPrice = 30;
constexpr int kLuckEffectPrice = 2;
/// The buff id the double keeps a used effect's buff under: one per effect, so a second use
/// renews its end time.
constexpr int effectBuffId(const EffectFacts& effect) {
    return 96500 + effect.id;
}

/// The effect whose item template this is, or null.
constexpr const EffectFacts* effectByItemTpl(int itemTplId) {
    for (const EffectFacts& effect : kEffects)
        if (effect.itemTplId == itemTplId) return &effect;
    return nullptr;
}

}  // namespace qm::devcontent
