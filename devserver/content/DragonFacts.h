#pragma once
// Facts of the player's dragon that the generator writes and the double hands out: the starting
// dragon's bot template, its health, the price of renaming it and the summon condition's reason.

#include <iterator>
#include <string>

namespace qm::devcontent {

/// The starting dragon's bot template ("botTpls"): its title is the dragon's default name and
/// its "avatar" a served picture (below).
constexpr int kStartDragonBotTplId = 7001;
constexpr const char* kStartDragonTitle = "Огненный дракончик";
constexpr int kStartDragonLevel = 1;
/// The starting dragon's "maxHp"; the double sends it at full health.
constexpr int kStartDragonMaxHp = 120;
/// The avatar's colour; every avatar is a square of its kind's colour, kDragonAvatarSide pixels,
/// with a kDragonAvatarCorner square of the corner colour at one corner, outside the circle the
/// client's mask keeps of it (at 1.5 times, a third of its side about its centre).
constexpr unsigned char kStartDragonAvatarRgb[3] = {214, 88, 36};
constexpr int kDragonAvatarSide = 96;
constexpr int kDragonAvatarCorner = 22;
constexpr unsigned char kDragonAvatarCornerRgb[3] = {250, 250, 250};
/// The path of a dragon template's avatar.
inline std::string dragonAvatarPath(int botTplId) { return "images/dragons/" + std::to_string(botTplId) + ".png"; }

/// "dragonSettings" field 1: the reals a rename costs after the first, free naming.
constexpr int kDragonRenamePrice = 3;
/// The dragon's name, in UTF-16 code units.
constexpr int kDragonNickMinUnits = 3;
constexpr int kDragonNickMaxUnits = 20;

/// "dragonSettings" "summonCond": a character without a dragon cannot summon it, with this
/// reason.
constexpr const char* kNoDragonSummonText = "У вас нет дракона";

/// The dragon's fighter body, a served file ("fightSwfMobile" of its template): the fight actions
/// and "idle" over one body part of this colour.
inline std::string dragonBodyPath(int botTplId) { return "fighters/dragon_" + std::to_string(botTplId) + ".tar"; }
constexpr unsigned char kStartDragonBodyRgb[3] = {120, 200, 60};
/// The dragon template's "skills": two stat codes of "skills" (and its "maxHp", above).
struct DragonSkillFacts {
    const char* code;
    int value;
};
constexpr DragonSkillFacts kStartDragonSkills[] = {{"Сила", 14}, {"Защита", 6}};
/// The dragon's six paper-doll slots: the "enum" "dragonSlotMask" values, each the "dragonMask"
/// of a "slots" row of its own (id kDragonSlotRowBase + the mask), titled as the hero slot of the
/// same place.
constexpr int kDragonSlotRowBase = 1000;
struct DragonSlotFacts {
    const char* name;
    int mask;
    const char* heroSlot;
};
constexpr DragonSlotFacts kDragonSlots[] = {{"neck", 1, "neck"},     {"brace", 2, "brace"},
                                            {"amulet", 4, "amulet"}, {"head", 8, "head"},
                                            {"accessory", 16, "accessory"}, {"hand", 32, "rightHand"}};

/// The dragon choice: the dragon group of "botTpls" ("dragonSettings" "groupId"), and its
/// first-rank (level 1) templates, one per element ("dmgType" 1-3) and gender (2 female,
/// 1 male); the first is the starting dragon. Each has its avatar and body colour.
constexpr int kDragonGroupId = 40;
constexpr int kDragonFemale = 2;
constexpr int kDragonMale = 1;
struct DragonKindFacts {
    int botTplId;
    int dmgType;
    int gender;
    const char* title;
    unsigned char rgb[3];
};
constexpr DragonKindFacts kDragonKinds[] = {
    {kStartDragonBotTplId, 1, kDragonFemale, kStartDragonTitle, {214, 88, 36}},
    {7002, 1, kDragonMale, "Огненный ящер", {170, 50, 20}},
    {7003, 2, kDragonFemale, "Водяная змейка", {40, 120, 210}},
    {7004, 2, kDragonMale, "Водяной змей", {20, 80, 160}},
    {7005, 3, kDragonFemale, "Каменная ящерка", {150, 130, 90}},
    {7006, 3, kDragonMale, "Каменный ящер", {110, 95, 60}},
};
/// The first rank ("dragonRanks" level 1, "firstLevel") and its choice item: one egg in the bag
/// is taken when a dragon is chosen; every new character starts with one.
constexpr int kDragonFirstRankId = 1;
constexpr int kDragonEggItemTpl = 90041;
constexpr const char* kDragonEggTitle = "Драконье яйцо";
/// "dragonSettings": the reals a change of kind costs, and the level a choice needs.
constexpr int kDragonChangePrice = 50;
constexpr int kDragonMinUserLevel = 1;
inline const DragonKindFacts* dragonKind(int botTplId) {
    for (const DragonKindFacts& kind : kDragonKinds)
        if (kind.botTplId == botTplId) return &kind;
    return nullptr;
}


/// The dragon's higher ranks: each kind of the choice grows to levels 2 and 3, a template of its
/// own (same element and gender, the kind's avatar and body) whose skills rise by the rank's
/// step. A rank ("dragonRanks" id = level) needs the mastery total "exp" (the attribute
/// "dragonExp"), one rank item and "essences" units of the element's substance; the character's
/// level must reach the "levels" record of the dragon's new level.
struct DragonRankFacts {
    int level;
    int exp;
    int essences;
    int itemTplId;
    const char* itemTitle;
    int skillStep;  // added to each of the template's skills per level above the first
};
constexpr DragonRankFacts kDragonHigherRanks[] = {{2, 100, 2, 91120, "Печать второго ранга", 3},
                                                  {3, 250, 3, 91121, "Печать третьего ранга", 3}};
constexpr const DragonRankFacts* dragonHigherRank(int level) {
    for (const DragonRankFacts& rank : kDragonHigherRanks)
        if (rank.level == level) return &rank;
    return nullptr;
}
/// The template of a kind (a first-rank template) at a level: 91101.. for level 2, 91111.. for 3.
constexpr int kDragonRankTplBase = 91101;
constexpr int dragonTplAt(int kindIndex, int level) {
    return level == kStartDragonLevel ? kDragonKinds[kindIndex].botTplId : kDragonRankTplBase + (level - 2) * 10 + kindIndex;
}
/// A dragon template of the facts: its kind's index and level; false for none.
inline bool dragonTplFacts(int botTplId, int& kindIndex, int& level) {
    for (int k = 0; k < static_cast<int>(std::size(kDragonKinds)); ++k)
        for (int l = kStartDragonLevel; l <= kDragonHigherRanks[std::size(kDragonHigherRanks) - 1].level; ++l)
            if (dragonTplAt(k, l) == botTplId) {
                kindIndex = k;
                level = l;
                return true;
            }
    return false;
}
/// The skill of a template at a level (the first-rank values plus the steps).
inline int dragonSkillAt(int baseValue, int level) {
    int value = baseValue;
    for (const DragonRankFacts& rank : kDragonHigherRanks)
        if (rank.level <= level) value += rank.skillStep;
    return value;
}
/// The element substances ("dmgTypes" "substanceItemTplId") by element 1-3.
struct DragonSubstanceFacts {
    int dmgType;
    int itemTplId;
    const char* title;
};
constexpr DragonSubstanceFacts kDragonSubstances[] = {
    {1, 91122, "Эссенция огня"}, {2, 91123, "Эссенция воды"}, {3, 91124, "Эссенция камня"}};
constexpr int dragonSubstanceTpl(int dmgType) {
    for (const DragonSubstanceFacts& s : kDragonSubstances)
        if (s.dmgType == dmgType) return s.itemTplId;
    return 0;
}
/// "dragonSettings" "upSkillItemId": the global store sells it at 2 game money; a unit bought
/// is one point of "dragonExp", not a bag item.
constexpr int kDragonMasteryItemTpl = 91125;
constexpr const char* kDragonMasteryItemTitle = "Свиток мастерства";
constexpr int kDragonMasteryPrice = 2;
constexpr const char* kDragonExpAttr = "dragonExp";
/// "dragonSettings" "dragonTalentItemTplId": the talent item, every talent's first cost.
constexpr int kDragonTalentItemTpl = 91126;
constexpr const char* kDragonTalentItemTitle = "Знак таланта";

/// The talent branches ("dragonTalentGroups"): one of element 1, one of element 2 and one for
/// every element; "order" 65537 sorts as 1 (its low 16 bits), before the others.
struct DragonTalentGroupFacts {
    int id;
    const char* title;
    int order;
    int dmgType;
};
constexpr DragonTalentGroupFacts kDragonTalentGroups[] = {
    {91130, "Пламя", 2, 1}, {91131, "Волна", 3, 2}, {91132, "Стойкость", 65537, 0}};
/// The talents ("dragonTalents"): three ranks per branch; "cost" the talent item and the
/// substance of the branch's element (element 1's for the element-free branch); "minLevel" the
/// condition ("cond" "level >= N"; 0: none). Its picture is an item template of its own.
struct DragonTalentFacts {
    int id;
    int groupId;
    int rank;
    int itemTplId;
    const char* title;
    int talentItems;
    int substanceTpl;
    int substances;
    int minLevel;
};
constexpr DragonTalentFacts kDragonTalents[] = {
    {91140, 91130, 1, 91150, "Искра", 1, 91122, 1, 0},
    {91141, 91130, 2, 91151, "Жар", 2, 91122, 2, 2},
    {91142, 91130, 3, 91152, "Пожар", 3, 91122, 3, 2},
    {91143, 91131, 1, 91153, "Брызги", 1, 91123, 1, 0},
    {91144, 91131, 2, 91154, "Прилив", 2, 91123, 2, 2},
    {91145, 91131, 3, 91155, "Цунами", 3, 91123, 3, 2},
    {91146, 91132, 1, 91156, "Чешуя", 1, 91122, 1, 0},
    {91147, 91132, 2, 91157, "Панцирь", 2, 91122, 2, 2},
    {91148, 91132, 3, 91158, "Твердыня", 3, 91122, 3, 2},
};
inline const DragonTalentFacts* dragonTalent(int id) {
    for (const DragonTalentFacts& t : kDragonTalents)
        if (t.id == id) return &t;
    return nullptr;
}
inline const DragonTalentGroupFacts* dragonTalentGroup(int id) {
    for (const DragonTalentGroupFacts& g : kDragonTalentGroups)
        if (g.id == id) return &g;
    return nullptr;
}
/// The starting kit's bag stacks: the talent item and element 1's substance for a first-rank
/// talent, and the second rank's item and essences for one upgrade (the second rank needs a
/// character of level 2).
struct DragonKitStack {
    int itemTplId;
    int count;
};
constexpr DragonKitStack kDragonKit[] = {
    {kDragonTalentItemTpl, 1}, {91122, 3}, {kDragonHigherRanks[0].itemTplId, 1}};
static_assert(kDragonTalents[6].substances + kDragonHigherRanks[0].essences == 3 &&
                  kDragonTalents[6].substanceTpl == 91122,
              "one element-free talent and one upgrade of element 1");
/// The dragon's talent item, substances, rank items and mastery scroll weigh nothing
/// ("noWeight"): they take no room of "bagSize".
constexpr bool dragonWeightlessTpl(int itemTplId) {
    if (itemTplId == kDragonTalentItemTpl || itemTplId == kDragonMasteryItemTpl) return true;
    for (const DragonRankFacts& rank : kDragonHigherRanks)
        if (rank.itemTplId == itemTplId) return true;
    return dragonSubstanceTpl(1) == itemTplId || dragonSubstanceTpl(2) == itemTplId ||
           dragonSubstanceTpl(3) == itemTplId;
}

}  // namespace qm::devcontent

namespace qm::devcontent {

/// "dragonformSettings": the attribute that makes the dragonform available (a new character
/// has it at 1), the dragonform slots (names to masks; the masks do not follow the name order)
/// and the weapon mask.
constexpr const char* kDragonformAttr = "dragonform";
struct DragonformSlotFact {
    const char* name;
    int mask;
    int slotId;  // its "slots" row ("dragonFormMask" the mask)
    const char* title;
};
inline constexpr DragonformSlotFact kDragonformSlots[] = {
    {"armor", 4, 9401, "Броня нефилима"},
    {"claw", 1, 9402, "Когти нефилима"},
    {"helm", 2, 9403, "Шлем нефилима"},
};
constexpr int kDragonformWeaponSlotMask = 1;
inline std::string dragonformSlotPicture(const char* name) {
    return std::string("static/data/gui/userInfo/dragonform_") + name + ".png";
}

/// The three trends in one "antiCode" cycle (1 -> 2 -> 3 -> 1), each with its prima skill and
/// the dragonform's bot templates (plain and weapon bodies).
struct TrendFact {
    int id;
    const char* title;
    int antiCode;
    const char* primaSkill;
    int dragonformBotTplId;
    int dragonformWeaponBotTplId;
};
inline constexpr TrendFact kTrends[] = {
    {1, "Воин", 2, "Сила", 7101, 7102},
    {2, "Чародей", 3, "Защита", 7103, 7104},
    {3, "Следопыт", 1, "Ловкость", 7105, 7106},
};
/// The worn dragonform armour: its template's trend opposes the character's (the starting trend's
/// "antiCode").
constexpr int kDragonformArmorTplId = 9411;
constexpr int kDragonformArmorTrend = 2;
inline std::string dragonformBodyPath(int botTplId) { return "bodies/dragonform/" + std::to_string(botTplId) + ".tar"; }

}  // namespace qm::devcontent
