#pragma once
// Facts of the spell book that the generator writes and the double reads: the magic schools
// ("dmgTypes" rows 1-3), the school ranks ("spellRanks"), the spell chains of the book spells, the
// fire rune, the help addresses, and a new character's book and attributes.

#include <iterator>
#include <string>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/DragonFacts.h"

namespace qm::devcontent {

/// The class codes the schools serve ("trends" bit masks): the new characters' class and two more.
constexpr int kClassCodeStart = 1;
constexpr int kClassCodeSecond = 2;
constexpr int kClassCodeThird = 4;
static_assert(kClassCodeStart == kStartTrend, "new characters' class is the first school's");

/// A magic school: "dmgTypes" row `code` ("physical", "magic", "life" of "fightConst" "dmgType").
struct SchoolFacts {
    int code;
    const char* title;
    int trends;
    const char* attr;  // the character attribute holding the mastery
    const char* color;
    const char* classTitle;
};
inline constexpr SchoolFacts kSchools[] = {
    {kDmgTypePhysical, "Огонь", kClassCodeStart, "masteryFire", "#FF6600", "Воин"},
    {2, "Вода", kClassCodeSecond, "masteryWater", "#3366FF", "Маг"},
    {3, "Жизнь", kClassCodeStart | kClassCodeSecond | kClassCodeThird, "masteryLife", "#33AA33", "Жрец"},
};
/// The served picture of a school's class ("classIcon").
inline std::string schoolClassIconPath(int code) {
    return "images/classes/" + std::to_string(code) + ".png";
}

/// The school ranks: rank `rank` begins at `attr` mastery points and needs `level`.
struct SchoolRankFacts {
    int rank;
    int attr;
    int level;
};
inline constexpr SchoolRankFacts kSchoolRanks[] = {{1, 0, 1}, {2, 100, 1}, {3, 300, 3}};

/// The fire rune: stacked, sold by the global store, the price of the higher ranks.
constexpr int kFireRuneItemTpl = 9140;
constexpr const char* kFireRuneTitle = "Руна огня";
constexpr int kFireRunePrice = 3;

/// A "spells" row of a chain: its id, its item template (the same id for the higher ranks), the
/// school, the chain's first row, the next rank's row (0: none), the display order, the school
/// rank it needs and the fire runes it costs ("upgradeCost").
struct ChainSpellFacts {
    int id;
    int itemTplId;
    const char* title;
    int dmgType;
    int firstSpellId;
    int nextSpellId;
    int order;
    int rank;
    int runes;
};
constexpr int kShieldRank2Spell = 9112;
constexpr int kCurseRank3Spell = 9114;
constexpr int kMeteorSpell = 9106;
/// The higher ranks and the chain new characters have not started ("Метеор", first at rank 3).
inline constexpr ChainSpellFacts kHigherRankSpells[] = {
    {kShieldRank2Spell, kShieldRank2Spell, "Щит", kDmgTypePhysical, kShieldSpell.spellRowId, 0, kShieldSpell.order, 2, 1},
    {kCurseRank3Spell, kCurseRank3Spell, "Проклятие", kDmgTypePhysical, kCurseSpell.spellRowId, 0, kCurseSpell.order, 3,
     1},
    {kMeteorSpell, kMeteorSpell, "Метеор", kDmgTypePhysical, kMeteorSpell, 0, 4, 3, 2},
};
/// The book spells' school and next rank (their "spells" rows keep their own ids, rank and order).
struct BookChainFacts {
    int spellRowId;
    int dmgType;
    int nextSpellId;
};
inline constexpr BookChainFacts kBookChains[] = {
    {kFireArrowSpell.spellRowId, kDmgTypePhysical, 0},
    {kShieldSpell.spellRowId, kDmgTypePhysical, kShieldRank2Spell},
    {kHealingSpell.spellRowId, 3, 0},
    {kCurseSpell.spellRowId, kDmgTypePhysical, kCurseRank3Spell},
};
static_assert(kMeteorSpell >= kFightItemTplFirst && kCurseRank3Spell <= kFightItemTplLast,
              "the higher ranks' templates lie in the fight block");

/// A new character's learned spells ("book": "spells" row ids) and attributes.
inline constexpr int kStartBook[] = {kFireArrowSpell.spellRowId, kShieldSpell.spellRowId, kHealingSpell.spellRowId,
                                     kCurseSpell.spellRowId};
struct StartAttrFacts {
    const char* name;
    int value;
};
/// The schools' mastery attributes (the nephilim's attribute is the character's dragonform, kept
/// apart: DragonFacts.h).
inline constexpr StartAttrFacts kStartAttrs[] = {{"masteryFire", 50}, {"masteryLife", 0}};

/// The help addresses of the spell book (relative to the site).
struct BookUrlFacts {
    const char* code;
    const char* title;
    const char* url;
};
inline constexpr BookUrlFacts kBookUrls[] = {{"info_magic", "Магия", "/info/magic"},
                                             {"info_class", "Классы", "/info/class"},
                                             {"physical", "Огонь", "/info/magic/fire"}};

}  // namespace qm::devcontent
