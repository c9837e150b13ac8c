#pragma once
// The fights in progress that the double lists on its locations ("fightList"), and the fight the
// double itself fights with a lone monster. The generator writes the client tables they name
// ("fightIcons", "assaults", the bot templates, "fightConst", the spells' item templates and
// "spellGroups") from the same facts; the double builds its answers from them alone.

#include <iterator>
#include <string>

#include "devserver/content/WorldFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/DragonFacts.h"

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

/// The Тролль: a lone monster of the fight location whose blow takes 60 % of a new character's
/// health. The player's death does not end its fight: the dead player waits for an opponent
/// until it rises or flees.
struct TrollFacts {
    const char* title;
    int level;
    int hp;
    int hit;
    int stand;  // the stance it fights in
};
constexpr TrollFacts kTroll = {"Тролль", 2, 200, kMaxHp * 60 / 100, 1};

/// The generated bot templates' titles, ids from 1; larger worlds repeat them with the id. The
/// pack's templates have their own titles.
inline constexpr const char* kBotTitles[] = {"Болотный упырь", "Пепельный волк", "Каменный страж"};
inline std::string botTplTitle(int botTplId) {
    if (const PackMemberFacts* member = packMember(botTplId)) return member->title;
    if (botTplId == kTrollBotTplId) return kTroll.title;
    if (botTplId < 1) return std::string();
    const std::string title = kBotTitles[(botTplId - 1) % 3];
    return botTplId > 3 ? title + " " + std::to_string(botTplId) : title;
}

/// The index in kBotMovies of the movie a bot template shows on the locations: the generated
/// templates take the first three in turn, the pack's members theirs from kPackBotMovieFirst,
/// the Тролль the first.
constexpr int botTplMovie(int botTplId) {
    for (std::size_t i = 0; i < std::size(kPackMembers); ++i)
        if (kPackMembers[i].botTplId == botTplId) return kPackBotMovieFirst + static_cast<int>(i);
    if (botTplId == kTrollBotTplId || botTplId < 1) return 0;
    return (botTplId - 1) % 3;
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
    {"standType", "attack", 1},
    {"standType", "defend", 2},
    {"standType", "magic", 3},
    {"spellDragonPersonalId", "attack", 21},
    {"spellDragonPersonalId", "bite", 22},
    {"spellDragonPersonalId", "magic", 23},
};
constexpr int kSpellTargetAlly = 3;
constexpr int kSpellTargetEnemy = 4;

/// The stances ("stands"): id, title, "type" (a "standType" value) and bonus text.
struct StandFact {
    int id;
    const char* title;
    int type;
    const char* bonus;
};
inline constexpr StandFact kStands[] = {
    {1, "Атака", 1, "Урон +10%"}, {2, "Защита", 2, "Защита +10%"}, {3, "Магия", 3, "Сила заклинаний +10%"}};

/// The spell groups ("spellGroups").
struct SpellGroupFact {
    int id;
    const char* title;
};
constexpr int kStrikeSpellGroupId = 1;
constexpr int kStunSpellGroupId = 2;
constexpr int kPotionSpellGroupId = 3;
constexpr int kFireSpellGroupId = 4;
constexpr int kWardSpellGroupId = 5;
constexpr int kLifeSpellGroupId = 6;
inline constexpr SpellGroupFact kSpellGroups[] = {
    {kStrikeSpellGroupId, "Стихии"}, {kStunSpellGroupId, "Обереги"}, {kPotionSpellGroupId, "Зелья"},
    {kFireSpellGroupId, "Огонь"},     {kWardSpellGroupId, "Щиты"},    {kLifeSpellGroupId, "Жизнь"}};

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

/// The "spells" rows of the strike and the stun (after the generated rows 1-4): id, template,
/// "order"; both "orderInFight" 0, "rank" 1, "dmgType" physical.
struct SpellRowFact {
    int id;
    int itemTplId;
    int order;
};
inline constexpr SpellRowFact kStrikeStunSpellRows[] = {{5, kStrikeSpell.itemTplId, 1}, {6, kStunSpell.itemTplId, 2}};

/// The spells of the fighters' spells bar: the new character's four further book spells and the
/// spell its worn sword grants. Each template carries a served "pictureSpell"; a book spell also
/// its "spells" row (`spellRowId`, 0 for the item's spell). A spell at "opp" or "enemy" hits the
/// monster for `damage`, one at "self" or "ally" lands on the player: `heal` hit points (not above
/// the maximum), or an effect of the spell's own template for `effectRounds` rounds. Its group
/// locks for `groupRounds` rounds; `level` is the level it needs.
struct BookSpellFact {
    int itemTplId;
    const char* title;
    int targetType;
    bool finishTurn;
    int mana;
    int groupId;
    int groupRounds;
    int orderInFight;
    int order;
    int rank;
    int level;
    int damage;
    int heal;
    int effectRounds;
    int spellRowId;
};
constexpr BookSpellFact kFireArrowSpell = {9101, "Огненная стрела", kSpellTargetOpp, true, 10, kFireSpellGroupId, 2,
                                           1, 1, 3, 1, 12, 0, 0, 7};
constexpr BookSpellFact kShieldSpell = {9102, "Щит", kSpellTargetSelf, false, 8, kWardSpellGroupId, 3,
                                        1, 2, 1, 1, 0, 0, 3, 8};
constexpr BookSpellFact kHealingSpell = {9103, "Исцеление", kSpellTargetAlly, false, 12, kLifeSpellGroupId, 1,
                                         2, 1, 1, 1, 0, 15, 0, 9};
constexpr BookSpellFact kCurseSpell = {9104, "Проклятие", kSpellTargetEnemy, true, 20, kLifeSpellGroupId, 1,
                                       1, 3, 1, 5, 0, 0, 0, 10};
constexpr BookSpellFact kSparkSpell = {9105, "Искра", kSpellTargetOpp, false, 5, kWardSpellGroupId, 1,
                                       0, 0, 0, 1, 4, 0, 0, 0};
/// The book spells "persSelf" lists beside the strike and the stun.
inline constexpr BookSpellFact kMoreBookSpells[] = {kFireArrowSpell, kShieldSpell, kHealingSpell, kCurseSpell};
inline constexpr BookSpellFact kBarSpells[] = {kFireArrowSpell, kShieldSpell, kHealingSpell, kCurseSpell,
                                               kSparkSpell};
/// The worn item template that grants a spell ("spells" {"0": its template}): the kit's sword.
constexpr int kSpellItemTpl = 1;
constexpr int kSpellItemSpell = kSparkSpell.itemTplId;
/// The new character's fighter's mana cost factors by spell group ("spellCosts"): the fire arrow
/// costs 10 x 1.06 = 10.6, taken as 11.
struct SpellCostFact {
    int groupId;
    double factor;
};
inline constexpr SpellCostFact kSpellCosts[] = {{kFireSpellGroupId, 1.06}};
inline double spellCostFactor(int groupId) {
    for (const SpellCostFact& cost : kSpellCosts)
        if (cost.groupId == groupId) return cost.factor;
    return 1.0;
}
/// The mana a spell takes: its cost times its group's factor, rounded half up.
inline int spellManaTaken(int mana, int groupId) {
    return static_cast<int>(mana * spellCostFactor(groupId) + 0.5);
}
/// The served picture of a spell template's "pictureSpell".
inline std::string spellPicturePath(int itemTplId) {
    return "files/spells/" + std::to_string(itemTplId) + ".png";
}
/// The template ids kept for the bar's spells: a larger world's repeated templates skip them.
constexpr int kBarSpellTplFirst = 9101;
constexpr int kBarSpellTplLast = 9110;
constexpr bool inBarSpellTplBlock(int itemTplId) {
    return itemTplId >= kBarSpellTplFirst && itemTplId <= kBarSpellTplLast;
}
static_assert(inBarSpellTplBlock(kFireArrowSpell.itemTplId) && inBarSpellTplBlock(kSparkSpell.itemTplId),
              "the bar's spells lie in their block");
/// The refusal of a spell above the character's level.
constexpr const char* kLevelTooLowText = "Недостаточный уровень";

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

/// The person's stances: the attack ids the double offers every turn ("nextStands"), each of a
/// "stands" record. A stance hits the opponent for `damage` at the cost of `mana`, puts the player
/// in its stand and ends the turn; the defence also halves the opponent's next blow.
struct StanceAttackFact {
    int attackId;
    int standId;
    int damage;
    int mana;
};
constexpr int kSpellSrcPersonal = 2;
constexpr int kDefendStandId = 2;
inline constexpr StanceAttackFact kStanceAttacks[] = {
    {101, 1, 10, 0}, {102, kDefendStandId, 4, 0}, {103, 3, 14, 5}};
constexpr const char* kBadAttackText = "Неверный приём";
/// A new character's personal resurrection: source type "personal", key "-1" (the
/// "spellPersonalId" "resurrect"), its item template at the character itself. Once per fight,
/// while the player is dead; the player rises with `kResurrectHpPercent` of its health.
constexpr int kResurrectSrcId = -1;
constexpr int kResurrectItemTpl = 9110;
constexpr const char* kResurrectTitle = "Воскрешение";
constexpr int kResurrectHpPercent = 30;
constexpr const char* kNoResurrectText = "Воскрешение недоступно";
static_assert(inBarSpellTplBlock(kResurrectItemTpl), "the resurrection lies in the bar spells' block");
/// The dragon settings' summon condition and its reason: devserver/content/DragonFacts.h.

/// The mana the player's fighter regains after each round, up to its maximum.
constexpr int kFightManaPerRound = 5;

/// A lone monster: every roaming bot outside the pack, the Тролль aside, fights with these values
/// and rewards, at the level of its template.
struct LoneMonsterFacts {
    int hp;
    int level;
    const FightSpellFact* spell;
    int exp;
    int money;
};
constexpr LoneMonsterFacts kLoneMonster = {60, 1, &kBiteSpell, 20, 15};
/// The level of a generated bot template (its "botTpls" "level").
constexpr int botTplLevel(int botTplId) { return (botTplId - 1) % 10 + 1; }

/// How the double fights a roaming bot: alone, as the Тролль, or as a member of the pack.
enum class MonsterFightKind { Lone, Troll, Pack };
/// The fight of a placed monster, read from the roaming bots' one table by the generator (the
/// template's level and health) and by the double (the fight's values and rewards) alike.
struct MonsterFightFacts {
    MonsterFightKind kind;
    int level;
    int hp;
    int hit;
    int exp;
    int money;
};
constexpr MonsterFightFacts monsterFight(const RoamingBotFacts& bot) {
    if (const PackMemberFacts* member = packMember(bot.botTplId))
        return {MonsterFightKind::Pack, kPackLevel, member->hp, member->hit, kPackExp, kPackMoney};
    if (bot.botTplId == kTrollBotTplId)
        return {MonsterFightKind::Troll, kTroll.level, kTroll.hp, kTroll.hit, kLoneMonster.exp, kLoneMonster.money};
    return {MonsterFightKind::Lone,  botTplLevel(bot.botTplId), kLoneMonster.hp, kLoneMonster.spell->damage,
            kLoneMonster.exp,        kLoneMonster.money};
}
/// Whether the double fights the roaming bot: its template is the pack's, the Тролль's or one of
/// the generated templates every world has (1 to kBotTitles' size).
constexpr bool fightable(const RoamingBotFacts& bot) {
    return packMember(bot.botTplId) != nullptr || bot.botTplId == kTrollBotTplId ||
           (bot.botTplId >= 1 && bot.botTplId <= static_cast<int>(std::size(kBotTitles)));
}
constexpr bool everyRoamingBotFightable() {
    for (const RoamingBotFacts& bot : kRoamingBots)
        if (!fightable(bot)) return false;
    return true;
}
static_assert(everyRoamingBotFightable(), "every monster placed on a location is one the double fights");
/// Whether a bot template roams some location (the generator gives it a fight body and health).
constexpr bool roams(int botTplId) {
    for (const RoamingBotFacts& bot : kRoamingBots)
        if (bot.botTplId == botTplId) return true;
    return false;
}
/// The roaming bot of the server id on the location; null when none stands there.
constexpr const RoamingBotFacts* roamingBot(int serverId, int areaId) {
    for (const RoamingBotFacts& bot : kRoamingBots)
        if (bot.areaId == areaId && kServerBotIdBase + bot.id == serverId) return &bot;
    return nullptr;
}
/// The roaming bot whose server id this is, when it is a lone monster of the location (the
/// Тролль included); null otherwise.
constexpr const RoamingBotFacts* loneMonster(int serverId, int areaId) {
    const RoamingBotFacts* bot = roamingBot(serverId, areaId);
    return bot && monsterFight(*bot).kind != MonsterFightKind::Pack ? bot : nullptr;
}
/// The roaming bot whose server id this is, when it is a pack member of the location; null
/// otherwise.
constexpr const RoamingBotFacts* packBot(int serverId, int areaId) {
    const RoamingBotFacts* bot = roamingBot(serverId, areaId);
    return bot && monsterFight(*bot).kind == MonsterFightKind::Pack ? bot : nullptr;
}
/// The pack member's roaming bot of the location; null when there is none.
constexpr const RoamingBotFacts* packRoamingBot(int botTplId, int areaId = kFightAreaId) {
    for (const RoamingBotFacts& bot : kRoamingBots)
        if (bot.areaId == areaId && bot.botTplId == botTplId) return &bot;
    return nullptr;
}
/// Whether every member of the pack roams the location (a bool: a found element's address
/// compared with null would draw a warning in every unit that includes this).
constexpr bool wholePackRoams(int areaId) {
    for (const PackMemberFacts& member : kPackMembers) {
        bool found = false;
        for (const RoamingBotFacts& bot : kRoamingBots) found = found || (bot.areaId == areaId && bot.botTplId == member.botTplId);
        if (!found) return false;
    }
    return true;
}
/// A pack roams a location whole or not at all: the double fights a pack member together with
/// the rest of its pack on the same location.
constexpr bool everyPackWhole() {
    for (const RoamingBotFacts& bot : kRoamingBots)
        if (packMember(bot.botTplId) && !wholePackRoams(bot.areaId)) return false;
    return true;
}
static_assert(wholePackRoams(kFightAreaId) && everyPackWhole(), "every pack member roams with its whole pack");

// ---- the fight screen ----
/// The fight graph of the Тролль's fight: its ways between the points ("fightGraphLinks"): id,
/// title, "order", from and to point, icon (a served picture). The player starts at point 1.
struct FightGraphLinkFacts {
    int id;
    const char* title;
    int order;
    int fromId;
    int toId;
    const char* icon;
};
inline constexpr FightGraphLinkFacts kFightGraphLinks[] = {
    {1, "К воротам", 1, 1, 2, "static/data/gui/fight/graph/gate.png"},
    {2, "На стену", 0, 1, 3, "static/data/gui/fight/graph/wall.png"},
    {3, "Назад", 0, 2, 1, "static/data/gui/fight/graph/back.png"},
};
constexpr int kTrollStartPoint = 1;
/// The link of the graph by id; null when there is none.
constexpr const FightGraphLinkFacts* fightGraphLink(int id) {
    for (const FightGraphLinkFacts& link : kFightGraphLinks)
        if (link.id == id) return &link;
    return nullptr;
}
constexpr const char* kBadGraphMoveText = "Туда нельзя перейти";
/// The fight results leave this long after the message that finished the fight.
constexpr double kFightResultsDelaySeconds = 3.0;
/// "fightSettings" "percentLowHpAlert": below this share of its health the player's arena blinks.
constexpr int kPercentLowHpAlert = 50;
/// The fight tutorial of the pack fight: a client tutorial named after the fight's "vars" key.
constexpr const char* kPackTutorialName = "wolfPack";
/// The fight music of the first location (a served tone); the second location names none.
constexpr const char* kFirstAreaFightMusic = "sounds/fight/forest.ogg";
/// The low-health overlay (installed): 736 x 420, translucent red.
constexpr const char* kLowHpAlertPath = "static/data/arena/lowHpAlert.png";
constexpr int kLowHpAlertWidth = 736;
constexpr int kLowHpAlertHeight = 420;

// ---- the pack fight's results ----
/// An item template of the results: id, title, price (0: not sold), stacked.
struct ResultItemFacts {
    int itemTplId;
    const char* title;
    int price;
    bool stacked;
    int kindId;  // "itemKinds" id (ItemFacts.h)
};
/// The won pack fight's drop, in the player's bag before the results: template and count.
struct DropFacts {
    ResultItemFacts item;
    int count;
};
inline constexpr DropFacts kPackDrop[] = {{{9131, "Волчья шкура", 20, true, kMaterialKindId}, 2},
                                          {{9132, "Клык", 0, false, kMaterialKindId}, 1}};
/// The bear's carcass: the farm bot of the pack's bear and the carcass item it shows.
constexpr int kBearFarmBotId = 1;
constexpr ResultItemFacts kBearCorpse = {9133, "Туша медведя", 0, false, kMaterialKindId};
/// What butchering the bear's carcass gives: two of the bear's skin.
constexpr ResultItemFacts kBearSkin = {9134, "Медвежья шкура", 30, true, kMaterialKindId};
constexpr int kBearSkinCount = 2;
/// The skinning knife, worn in the tool slot by new characters.
constexpr ResultItemFacts kSkinningKnife = {9135, "Нож свежевателя", 0, false, kToolKindId};
/// The injury the bear leaves: its buff item and "injuryId".
constexpr ResultItemFacts kBearInjuryItem = {9136, "Рваная рана", 0, false, kEffectKindId};
constexpr int kBearInjuryId = 7;
/// The worn sword (the kit's right hand) loses this much durability in a won pack fight.
constexpr int kPackSwordWear = 3;
/// The share of an item's price paid when award items are sold ("removeEnchantRefundRate").
constexpr double kRemoveEnchantRefundRate = 0.5;
/// The fight's web page, under the site address ("fightResultURI").
constexpr const char* kFightResultUri = "fight.php?id=%s";

static_assert(kStartKit[2] == kSkinningKnife.itemTplId, "the kit's third item is the skinning knife");
static_assert(kBearSkin.itemTplId != kPackDrop[0].item.itemTplId, "the bear's skin is no wolf skin");

/// The result item template of that id; null for another.
constexpr const ResultItemFacts* resultItem(int itemTplId) {
    for (const DropFacts& drop : kPackDrop)
        if (drop.item.itemTplId == itemTplId) return &drop.item;
    for (const ResultItemFacts* item : {&kBearCorpse, &kBearSkin, &kSkinningKnife, &kBearInjuryItem})
        if (item->itemTplId == itemTplId) return item;
    return nullptr;
}

// ---- the attacks on players and the instant kill ----
/// The assaults ("assaults"): each tied to an item of which the attacker takes one. The first is
/// the listed fights' assault with the kit's potion; the ambush's item asks for level 30.
struct AssaultFacts {
    int id;
    const char* title;
    int itemTplId;
    int order;
};
constexpr int kAmbushItemTpl = 92400;
constexpr int kAmbushItemLevel = 30;
constexpr int kBackstabItemTpl = 92401;
constexpr int kBackstabItemPrice = 20;
constexpr int kBackstabAssaultId = 3;
inline constexpr AssaultFacts kAssaults[] = {
    {kAssaultId, "Вызов", kAssaultItemTpl, 2}, {2, "Засада", kAmbushItemTpl, 1}, {kBackstabAssaultId, "Удар в спину", kBackstabItemTpl, 2}};
static_assert(kShopOffers[kBackstabOfferId - 1].itemTplId == kBackstabItemTpl &&
                  kShopOffers[kBackstabOfferId - 1].price == kBackstabItemPrice,
              "the backstab item's offer");
constexpr const AssaultFacts* assaultFacts(int id) {
    for (const AssaultFacts& a : kAssaults)
        if (a.id == id) return &a;
    return nullptr;
}
/// The location where no player may attack another ("noAssaults").
constexpr int kNoAssaultsAreaId = kSecondFightAreaId;
/// The least level from which a character attacks another.
constexpr int kMinAttackLevel = 4;
/// What the winner of a fight of two players fought to a death gets: experience, money and
/// honour. The loser, and either side of a fight left by a flight, gets nothing.
struct PlayerFightAwardFacts {
    int exp;
    int money;
    int honor;
};
constexpr PlayerFightAwardFacts kPlayerFightWin = {30, 20, 5};
/// The lone monster that may be killed at once, its served avatar and the lone monsters' health.
constexpr int kInstantKillBotTpl = 2;
constexpr const char* kInstantKillBotAvatar = "images/monsters/2.png";
constexpr int kLoneMonsterMaxHp = kLoneMonster.hp;
/// The price of an instant kill for the lone monsters' levels 1 to 3, the wait after one, and a
/// new character's highest level of a monster killed at once (its attribute).
constexpr int kInstantKillPrice = 50;
constexpr int kInstantKillPriceLevels = 3;
constexpr int kInstantKillCooldown = 60;
constexpr const char* kInstantKillMaxLevelAttr = "instantKillMaxLevel";
constexpr int kInstantKillMaxLevel = 5;
/// The low-health question before a monster attack: up to this level, below this percent.
constexpr int kLowHpWarningLevelCap = 10;
constexpr int kLowHpWarningPercent = 30;
/// The spell the instant kill plays on the monster (the first trend's "spellItemTpls").
constexpr int kInstantKillSpellItemTpl = 9001;
/// The monster info page ("urls" "botInfo", relative to the site).
constexpr const char* kBotInfoUrl = "library/monsters/%s";
/// The lone monster of that template among the roaming bots of the location (the Тролль aside);
/// null when none.
constexpr const RoamingBotFacts* loneMonsterOfTpl(int botTplId, int areaId) {
    for (const RoamingBotFacts& bot : kRoamingBots)
        if (bot.areaId == areaId && bot.botTplId == botTplId && monsterFight(bot).kind == MonsterFightKind::Lone)
            return &bot;
    return nullptr;
}

}  // namespace qm::devcontent
