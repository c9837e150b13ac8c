/*
 * Gives names to the positions of values inside the static records, so that the book's code can
 * read them without bare numbers. Positions count within one kind of record, so the same number
 * recurs between groups, and a constant fits only records of its own group.
 */
#pragma once
// Field indices of the static records the spell book reads.

#include "core/props/PropertyBag.h"

namespace Gui {
namespace Book {
namespace Fields {

// "dmgTypes"
constexpr PropertyBag::Field kSchoolCode = 0;
constexpr PropertyBag::Field kSchoolTitle = 1;
constexpr PropertyBag::Field kSchoolTrends = 2;
constexpr PropertyBag::Field kSchoolAttr = 3;
constexpr PropertyBag::Field kSchoolColor = 4;
constexpr PropertyBag::Field kSchoolBigIcon = 7;
constexpr PropertyBag::Field kSchoolHidden = 10;
// "spells"
constexpr PropertyBag::Field kSpellId = 0;
constexpr PropertyBag::Field kSpellDmgType = 2;
// Spells with the same value here form one chain; buildSpellList also looks it up as a spell id.
constexpr PropertyBag::Field kSpellFirstSpellId = 3;
constexpr PropertyBag::Field kSpellItemTplId = 4;
constexpr PropertyBag::Field kSpellNextSpellId = 5;
constexpr PropertyBag::Field kSpellOrder = 6;
constexpr PropertyBag::Field kSpellRank = 7;
constexpr PropertyBag::Field kSpellDragonForm = 10;
// "spellRanks"
constexpr PropertyBag::Field kRankRank = 0;
// The mastery at which the rank starts; computeMastery sorts by it.
constexpr PropertyBag::Field kRankAttr = 1;
constexpr PropertyBag::Field kRankLevel = 2;
// "dragonformSettings"
constexpr PropertyBag::Field kDragonformAttr = 0;
// "urls"
constexpr PropertyBag::Field kUrlUrl = 3;
// "itemTpls"
constexpr PropertyBag::Field kItemTplTitle = 1;

}  // namespace Fields
}  // namespace Book
}  // namespace Gui
