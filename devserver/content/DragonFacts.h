#pragma once
// Facts of the player's dragon that the generator writes and the double hands out: the starting
// dragon's bot template, its health, the price of renaming it and the summon condition's reason.

#include <string>

namespace qm::devcontent {

/// The starting dragon's bot template ("botTpls"): its title is the dragon's default name and
/// its "avatar" a served picture, a disc of one colour.
constexpr int kStartDragonBotTplId = 7001;
constexpr const char* kStartDragonTitle = "Огненный дракончик";
constexpr int kStartDragonLevel = 1;
/// The starting dragon's "maxHp"; the double sends it at full health.
constexpr int kStartDragonMaxHp = 120;
/// The disc's colour of the avatar.
constexpr unsigned char kStartDragonAvatarRgb[3] = {214, 88, 36};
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
/// 1 male); the first is the starting dragon. Each has its avatar disc and body colour.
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
