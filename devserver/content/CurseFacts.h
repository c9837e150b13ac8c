#pragma once
// Facts of the curses, shared by the generator (which writes "curses", the scrolls', machinoid's
// and buffs' "itemTpls", their kinds and settings "mechanoidKinds") and the double (which casts
// a curse only from a template of these facts). Plain constants only: the world facts include
// this file for the "curse" kit.

namespace qm::devcontent {

/// The item kinds: the curse scrolls' and the machinoids' (the one kind listed in settings 90).
constexpr int kCurseScrollKindId = 96210;
constexpr int kMachinoidKindId = 96211;
constexpr const char* kCurseScrollKindTitle = "Свиток порчи";
constexpr const char* kMachinoidKindTitle = "Машинойд";

/// The templates: two scrolls, one machinoid, and the buff each one puts on its target.
constexpr int kWeaknessScrollItemTpl = 96220;
constexpr int kSlownessScrollItemTpl = 96221;
constexpr int kMachinoidItemTpl = 96222;
constexpr int kWeaknessBuffItemTpl = 96230;
constexpr int kSlownessBuffItemTpl = 96231;
constexpr int kMachinoidBuffItemTpl = 96232;

/// How long a cast curse runs on its target.
constexpr double kCurseSeconds = 600.0;

/// "curses": the record id, the item template cast, its "order" (lower on the left), the buff
/// template the target gets and the item's and buff's titles.
struct CurseFacts {
    int id;
    int itemTplId;
    int order;
    int buffItemTplId;
    int kindId;
    const char* title;
    const char* buffTitle;
};
constexpr int kWeaknessCurseId = 1;
constexpr int kSlownessCurseId = 2;
constexpr int kMachinoidCurseId = 3;
inline constexpr CurseFacts kCurses[] = {
    {kWeaknessCurseId, kWeaknessScrollItemTpl, 2, kWeaknessBuffItemTpl, kCurseScrollKindId, "Свиток слабости",
     "Порча слабости"},
    {kSlownessCurseId, kSlownessScrollItemTpl, 1, kSlownessBuffItemTpl, kCurseScrollKindId, "Свиток медлительности",
     "Порча медлительности"},
    {kMachinoidCurseId, kMachinoidItemTpl, 1, kMachinoidBuffItemTpl, kMachinoidKindId, "Машинойд-ищейка",
     "Преследование машинойда"},
};

/// The curse cast by this item template, or null.
constexpr const CurseFacts* curseByItemTpl(int itemTplId) {
    for (const CurseFacts& curse : kCurses)
        if (curse.itemTplId == itemTplId) return &curse;
    return nullptr;
}

}  // namespace qm::devcontent
