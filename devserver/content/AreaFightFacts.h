#pragma once
// The fights in progress that the double lists on its locations ("fightList"), and the fight the
// double itself fights with a lone monster. The generator writes the client tables they name
// ("fightIcons", "assaults", the bot templates, "fightConst", the spells' item templates and
// "spellGroups") from the same facts; the double builds its answers from them alone.

#include <iterator>
#include <string>

#include "devserver/content/WorldFacts.h"

namespace qm::devcontent {

/// One member of a listed fight: a generated bot (botTplId not 0) or a made-up player.
struct AreaFightMember {
    int id;
    int botTplId;
    const char* nick;
    int level;
    int team;
};

/// One listed fight; "started" is this many seconds before the double started.
struct AreaFightFact {
    const char* id;
    const char* title;
    int areaId;
    double secondsBeforeStart;
    bool pvp;
    bool epic;
    bool closed;
    bool deathmatch;
    int assaultId;
    int iconId;
    const AreaFightMember* members;
    int memberCount;
};

constexpr int kFightIconId = 1;
constexpr const char* kFightIconPath = "static/data/gui/icons/area_fights/bigPvpIcon.png";
constexpr int kAssaultId = 1;
/// The item of the generated assault: the potion template.
constexpr int kAssaultItemTpl = 10;
/// The generated bot templates the fights' monsters use.
constexpr int kFightBotTplWolf = 1;
constexpr int kFightBotTplBear = 2;
/// The second location of the world, whose fights go as an AMF array.
constexpr int kSecondFightAreaId = 2;

inline constexpr AreaFightMember kBotFightMembers[] = {
    {1, kFightBotTplWolf, "", 3, 1}, {2, kFightBotTplWolf, "", 5, 1}, {3, kFightBotTplBear, "", 7, 1},
    {4, kFightBotTplBear, "", 4, 1}, {5, kFightBotTplWolf, "", 6, 1}, {6, 0, "Ратибор", 6, 2},
};
inline constexpr AreaFightMember kPlayerFightMembers[] = {
    {1, 0, "Светозар", 12, 1},
    {2, 0, "Милорада", 11, 2},
};
inline constexpr AreaFightMember kClosedFightMembers[] = {
    {1, 0, "Всеволод", 9, 1},
    {2, kFightBotTplBear, "", 10, 2},
};
inline constexpr AreaFightMember kAssaultFightMembers[] = {
    {1, 0, "Ярослава", 8, 1},
    {2, kFightBotTplWolf, "", 8, 2},
};
inline constexpr AreaFightMember kSecondAreaMembers[] = {
    {1, 0, "Добрыня", 15, 1},
    {2, kFightBotTplBear, "", 14, 2},
};

/// The first location's fights go under the keys "2" and "10" (an AMF object); the second's as
/// an AMF array.
inline constexpr AreaFightFact kAreaFights[] = {
    {"2", "Охота на волков", 1, 600.0, false, false, false, false, 0, 0, kBotFightMembers, 6},
    {"10", "Поединок у моста", 1, 120.0, true, true, false, false, 0, 0, kPlayerFightMembers, 2},
    {"11", "Бой насмерть", 1, 3725.0, false, false, true, true, 0, 0, kClosedFightMembers, 2},
    {"12", "Штурм логова", 1, 45.0, false, false, false, false, kAssaultId, kFightIconId,
     kAssaultFightMembers, 2},
    {"20", "Засада в роще", kSecondFightAreaId, 300.0, false, false, false, false, 0, 0, kSecondAreaMembers,
     2},
};

// ---- the bot templates ----
/// An effect a pack member carries from the start of the fight, for the whole fight: its
/// template (0: an effect without one) and its type word.
struct PackEffectFacts {
    int itemTplId;
    const char* type;
};
/// The effect template of the bear's skin: "Каменная кожа", with its picture.
constexpr int kStoneSkinItemTpl = 9120;
constexpr const char* kStoneSkinTitle = "Каменная кожа";
inline constexpr PackEffectFacts kBearEffects[] = {{kStoneSkinItemTpl, "stoneSkin"}, {0, "thickHide"}};

/// The pack: three bots of the fight location that the player fights one after another, in this
/// order after the attacked one; each its own bot template of level 1 and of the "kind" (the
/// faction value its name line is coloured by), biting for `hit`, with its starting effects.
struct PackMemberFacts {
    int botTplId;
    const char* title;
    int hp;
    int hit;
    int kind;
    const PackEffectFacts* effects = nullptr;
    int effectCount = 0;
};
constexpr int kPackLevel = 1;
inline constexpr PackMemberFacts kPackMembers[] = {
    {kPackBotTplWolf, "Серый волк", 50, 8, 1, nullptr, 0},
    {kPackBotTplSheWolf, "Волчица", 40, 6, 2, nullptr, 0},
    {kPackBotTplBear, "Медведь", 80, 12, 0, kBearEffects, static_cast<int>(std::size(kBearEffects))}};
/// The rewards of a won pack fight.
constexpr int kPackExp = 120;
constexpr int kPackMoney = 35;
/// The pack member of the template; null for another template.
constexpr const PackMemberFacts* packMember(int botTplId) {
    for (const PackMemberFacts& member : kPackMembers)
        if (member.botTplId == botTplId) return &member;
    return nullptr;
}

/// The generated bot templates' titles, ids from 1; larger worlds repeat them with the id. The
/// pack's templates have their own titles.
inline constexpr const char* kBotTitles[] = {"Болотный упырь", "Пепельный волк", "Каменный страж"};
inline std::string botTplTitle(int botTplId) {
    if (const PackMemberFacts* member = packMember(botTplId)) return member->title;
    if (botTplId < 1) return std::string();
    const std::string title = kBotTitles[(botTplId - 1) % 3];
    return botTplId > 3 ? title + " " + std::to_string(botTplId) : title;
}

// ---- the fight with a lone monster ----
/// The location whose roaming bots each fight the player alone.
constexpr int kFightAreaId = kStartAreaId;
/// The player's fight values: hit points (kMaxHp), mana and the time of a turn.
constexpr int kFightPlayerHp = kMaxHp;
constexpr int kFightPlayerMp = 50;
constexpr int kFightTurnSeconds = 30;
/// The team of the player and of the monster.
constexpr int kPlayerTeam = 1;
constexpr int kMonsterTeam = 2;

/// The "fightConst" table: named constants by group.
struct FightConstFact {
    const char* group;
    const char* key;
    int value;
};
constexpr int kSpellSrcBook = 1;
constexpr int kSpellSrcBelt = 5;
constexpr int kSpellTargetSelf = 1;
constexpr int kSpellTargetOpp = 2;
constexpr int kDmgTypePhysical = 1;
inline constexpr FightConstFact kFightConsts[] = {
    {"spellSrcType", "book", kSpellSrcBook},
    {"spellSrcType", "personal", 2},
    {"spellSrcType", "dragonform", 3},
    {"spellSrcType", "bag", 4},
    {"spellSrcType", "belt", kSpellSrcBelt},
    {"spellSrcType", "belt2", 6},
    {"spellSrcType", "moroksBelt", 7},
    {"spellTargetType", "self", kSpellTargetSelf},
    {"spellTargetType", "opp", kSpellTargetOpp},
    {"spellTargetType", "ally", 3},
    {"spellTargetType", "enemy", 4},
    {"spellPersonalId", "resurrect", -1},
    {"spellPersonalId", "dragonform", -2},
    {"dmgType", "physical", kDmgTypePhysical},
    {"dmgType", "magic", 2},
    {"dmgType", "life", 3},
};

/// The spell groups ("spellGroups").
struct SpellGroupFact {
    int id;
    const char* title;
};
constexpr int kStrikeSpellGroupId = 1;
constexpr int kStunSpellGroupId = 2;
constexpr int kPotionSpellGroupId = 3;
inline constexpr SpellGroupFact kSpellGroups[] = {
    {kStrikeSpellGroupId, "Стихии"}, {kStunSpellGroupId, "Обереги"}, {kPotionSpellGroupId, "Зелья"}};

/// A fight spell: an item template of the fight block. It hits the opponent for `damage` at the
/// cost of `mana`, locks its group for `groupRounds` rounds and ends the turn; `stuns`: the
/// target does nothing in its next turn.
struct FightSpellFact {
    int itemTplId;
    const char* title;
    int damage;
    int mana;
    int groupId;
    int groupRounds;
    bool stuns = false;
};
/// The item template ids kept for the fight's templates (its spells and its effects' templates): a
/// larger world's repeated templates skip them.
constexpr int kFightItemTplFirst = 9001;
constexpr int kFightItemTplLast = 9120;
constexpr bool inFightItemTplBlock(int itemTplId) {
    return itemTplId >= kFightItemTplFirst && itemTplId <= kFightItemTplLast;
}
/// The player's book spells (the strike and the stun) and the monster's bite.
constexpr FightSpellFact kStrikeSpell = {9001, "Удар", 25, 5, kStrikeSpellGroupId, 0};
constexpr FightSpellFact kStunSpell = {9002, "Оглушение", 5, 10, kStunSpellGroupId, 3, true};
constexpr FightSpellFact kBiteSpell = {9010, "Укус", 10, 0, kStrikeSpellGroupId, 0};
inline constexpr FightSpellFact kFightSpells[] = {kStrikeSpell, kStunSpell, kBiteSpell};
inline constexpr FightSpellFact kBookSpells[] = {kStrikeSpell, kStunSpell};
/// The effect type the stun puts on its target.
constexpr const char* kStunEffectType = "stuns";
/// The animation of both spells: the attack label, then the reaction label at once.
constexpr const char* kFightSpellAnim = "attack_1/#wound_1:0/";
static_assert(inFightItemTplBlock(kStrikeSpell.itemTplId) && inFightItemTplBlock(kStunSpell.itemTplId) &&
                  inFightItemTplBlock(kBiteSpell.itemTplId) && inFightItemTplBlock(kStoneSkinItemTpl),
              "the spells' and the effects' templates lie in the fight block");

/// The potions of the starting belt in a fight: cast from the belt at the player alone, each
/// heals `kPotionHeal` up to the maximum, locks its group for one round and ends the turn.
constexpr int kPotionHeal = 30;
constexpr int kPotionGroupRounds = 1;
constexpr bool isFightPotion(int itemTplId) {
    for (const BeltStack& stack : kStartBelt)
        if (stack.itemTplId == itemTplId) return true;
    return false;
}
static_assert(kFightItemTplFirst > kGeneratedItemTpls, "the fight block lies above the generated templates");

/// The damage types ("dmgTypes", keyed by "code"): their titles and the colour of their served
/// big icon ("images/dmg/<code>.png").
struct DmgTypeFacts {
    int id;
    const char* title;
    unsigned char r, g, b;
};
inline constexpr DmgTypeFacts kDmgTypes[] = {
    {kDmgTypePhysical, "Физический", 180, 150, 120}, {2, "Магический", 90, 110, 230}, {3, "Жизненный", 80, 200, 90}};
inline std::string dmgTypeIconPath(int id) {
    return "images/dmg/" + std::to_string(id) + ".png";
}
/// The lone monsters' bodies: drawn as skeletons with the default body, the male placeholder,
/// each template tinted in its own colour.
inline constexpr const char* kLoneMonsterTints[] = {"#FFB0B0", "#B0FFB0", "#B0B0FF"};

/// The mana the player's fighter regains after each round, up to its maximum.
constexpr int kFightManaPerRound = 5;

/// A lone monster: each roaming bot of the fight location outside the pack fights with these
/// values and rewards.
struct LoneMonsterFacts {
    int hp;
    int level;
    const FightSpellFact* spell;
    int exp;
    int money;
};
constexpr LoneMonsterFacts kLoneMonster = {60, 1, &kBiteSpell, 20, 15};
/// The roaming bot whose server id this is, when it is a lone monster of the location; null
/// otherwise.
constexpr const RoamingBotFacts* loneMonster(int serverId, int areaId) {
    if (areaId != kFightAreaId) return nullptr;
    for (const RoamingBotFacts& bot : kRoamingBots)
        if (bot.areaId == kFightAreaId && kServerBotIdBase + bot.id == serverId && !packMember(bot.botTplId))
            return &bot;
    return nullptr;
}
/// The roaming bot whose server id this is, when it is a pack member of the location; null
/// otherwise.
constexpr const RoamingBotFacts* packBot(int serverId, int areaId) {
    if (areaId != kFightAreaId) return nullptr;
    for (const RoamingBotFacts& bot : kRoamingBots)
        if (bot.areaId == kFightAreaId && kServerBotIdBase + bot.id == serverId && packMember(bot.botTplId))
            return &bot;
    return nullptr;
}
/// The pack member's roaming bot of the fight location; null when there is none.
constexpr const RoamingBotFacts* packRoamingBot(int botTplId) {
    for (const RoamingBotFacts& bot : kRoamingBots)
        if (bot.areaId == kFightAreaId && bot.botTplId == botTplId) return &bot;
    return nullptr;
}
static_assert(packRoamingBot(kPackBotTplWolf) && packRoamingBot(kPackBotTplSheWolf) &&
                  packRoamingBot(kPackBotTplBear),
              "every pack member roams the fight location");

}  // namespace qm::devcontent
