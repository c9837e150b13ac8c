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

/// The fire school's mastery scroll: a unit bought from the global store raises "masteryFire" by
/// kFireMasteryCapacity ("upItemCapacity") instead of entering the bag. Its offer is school 1's
/// "growUpItem".
constexpr int kFireMasteryItemTpl = 9141;
constexpr const char* kFireMasteryTitle = "Свиток мастерства огня";
constexpr int kFireMasteryPrice = 5;
constexpr int kFireMasteryCapacity = 50;

/// The spell book's global-store offers: "npcItems" ids of their own beside kShopOffers'.
constexpr int kFireRuneOfferId = 220;
constexpr int kFireMasteryOfferId = 221;
constexpr int kClassOfferFirstId = 222;  // the class items' offers, one per class (222-224)

/// The classes the class selection offers ("trends" rows 1-3 of DragonFacts' kTrends grow by
/// these): card order, the class item bought (a template of that "trend", kClassItemPrice game
/// money at its offer), the main and secondary schools (0: none), the worn preview and texts.
constexpr int kClassItemPrice = 50;
struct ClassFacts {
    int trendId;
    int order;
    int itemTplId;
    int offerId;
    int mainSchool;
    int secondarySchool;
    int equipment[2];  // worn template ids of the starting kit (0: none)
    const char* shortDescription;
    const char* description;
};
inline constexpr ClassFacts kClasses[] = {
    {1, 1, 9150, kClassOfferFirstId, kDmgTypePhysical, 3, {kStartKit[0], kStartKit[1]}, "Мастер клинка и огня",
     "Воин идёт в бой первым: крепкая броня, тяжёлый клинок и заклинания огня."},
    {2, 2, 9151, kClassOfferFirstId + 1, 2, 3, {kStartKit[1], 0}, "Повелитель воды",
     "Чародей держит врага на расстоянии, призывая холод и волны."},
    {3, 3, 9152, kClassOfferFirstId + 2, 3, 0, {kStartKit[0], 0}, "Хранитель жизни",
     "Следопыт лечит союзников и знает тропы, скрытые от других."},
};
static_assert(std::size(kClasses) == std::size(kTrends), "one class per trend");
/// The served picture of a class's logo ("classLogo").
inline std::string classLogoPath(int trendId) {
    return "images/classes/logo_" + std::to_string(trendId) + ".png";
}
/// The class whose item this template is, or null.
constexpr const ClassFacts* classOfItem(int itemTplId) {
    for (const ClassFacts& c : kClasses)
        if (c.itemTplId == itemTplId) return &c;
    return nullptr;
}

/// The book's offers as shop offers by their ids (the global store's NPC, game money).
struct BookShopOffer {
    int id;
    ShopOffer offer;
};
inline constexpr BookShopOffer kBookShopOffers[] = {
    {kFireRuneOfferId, {kFireRuneItemTpl, kFireRunePrice, 1}},
    {kFireMasteryOfferId, {kFireMasteryItemTpl, kFireMasteryPrice, 1}},
    {kClassOfferFirstId, {kClasses[0].itemTplId, kClassItemPrice, 1}},
    {kClassOfferFirstId + 1, {kClasses[1].itemTplId, kClassItemPrice, 1}},
    {kClassOfferFirstId + 2, {kClasses[2].itemTplId, kClassItemPrice, 1}},
};
/// The book's offer of this id, or null.
constexpr const ShopOffer* bookShopOffer(int id) {
    for (const BookShopOffer& entry : kBookShopOffers)
        if (entry.id == id) return &entry.offer;
    return nullptr;
}
static_assert(kitSet("book") && kitSet("book")->stacks[0].itemTplId == kFireRuneItemTpl &&
                  kitSet("book")->stacks[0].count == 1,
              "the \"book\" kit set holds one fire rune");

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
inline constexpr StartAttrFacts kStartAttrs[] = {{"masteryFire", 50}, {"masteryLife", 0},
                                                 // the trade's item tax multiplier, in hundredths
                                                 {"tradeItemTaxMult", 100}};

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
