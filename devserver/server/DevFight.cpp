#include "devserver/server/DevFight.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/DevFightSteps.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Health.h"

namespace qm::devserver {

namespace fighttext {
const char* const kAlreadyInFight = "Вы уже в бою";
const char* const kNoOpponent = "Противник не найден";
const char* const kNotInFight = "Вы не в бою";
const char* const kNotYourTurn = "Сейчас не ваш ход";
const char* const kNoSuchSpell = "Нет такого заклинания";
const char* const kBadTarget = "Неверная цель";
const char* const kSpellNotReady = "Заклинание ещё не готово";
const char* const kNoMana = "Недостаточно маны";
const char* const kNoSuchTarget = "Нет такой цели";
const char* const kNobodyToObserve = "Наблюдать не за кем";
const char* const kNoGraphPoints = "Недоступно в этом бою";
const char* const kNoHealth = "Недостаточно здоровья для боя";
const char* const kTargetNoHealth = "Противник ещё не восстановил здоровье";
const char* const kBadGraphMove = devcontent::kBadGraphMoveText;
const char* const kNoDragon = "У вас нет дракона";
const char* const kBadAttack = devcontent::kBadAttackText;
const char* const kNoResurrection = devcontent::kNoResurrectText;
const char* const kNoSuchAssault = "Нападение не найдено";
const char* const kNoAssaultItem = "Нет предмета нападения";
}  // namespace fighttext

namespace {

using core::Amf;
using core::AmfKind;
namespace facts = devcontent;

Amf object() {
    return Amf(AmfKind::Array);
}

int percent(int value, int max) {
    return max > 0 ? std::clamp(value * 100 / max, 0, 100) : 0;
}

int stateWord(const DevFighter& f);

/// A fighter's entry of the fight's lists.
Amf fighterEntry(const DevFighter& f, const std::string& nick) {
    Amf entry = object();
    entry["id"] = f.id;
    entry["team"] = f.team;
    entry["nick"] = nick;
    entry["level"] = f.level;
    entry["hp"] = f.hp;
    entry["maxHp"] = f.maxHp;
    entry["mp"] = f.mp;
    entry["maxMp"] = f.maxMp;
    entry["state"] = stateWord(f);
    entry["dead"] = f.hp > 0 ? 0 : 1;
    entry["bot"] = f.botTplId != 0;
    entry["ready"] = f.ready;
    if (f.botTplId != 0) entry["botTplId"] = f.botTplId;
    if (!f.effects.empty()) {
        Amf effects = object();
        for (const DevEffect& effect : f.effects) {
            Amf e = object();
            e["id"] = effect.id;
            e["targetId"] = f.id;
            e["type"] = effect.type;
            if (effect.itemTplId != 0) e["itemTplId"] = effect.itemTplId;
            effects[std::to_string(effect.id)] = std::move(e);
        }
        entry["effects"] = std::move(effects);
    }
    if (f.stand != 0) entry["stand"] = f.stand;
    return entry;
}

Amf playerEntry(const Character& c) {
    Amf entry = fighterEntry(c.fight.player, c.nick);
    entry["kind"] = c.kind;
    entry["gender"] = c.gender;
    if (c.outward.isArray()) entry["outward"] = c.outward;
    // The worn items dress the fighter's body as they dress the paper doll.
    entry["parts"] = wornParts(c);
    return entry;
}

Amf botEntry(const DevFighter& bot) {
    return fighterEntry(bot, bot.title);
}

/// An opponent's entry: a bot's, or in a fight of two players the other player's with its looks.
Amf opponentEntry(const DevFight& f, const DevFighter& bot) {
    Amf entry = botEntry(bot);
    if (f.pvp && f.peerLook.isArray())
        for (const auto& [key, value] : f.peerLook.members()) entry[key] = value;
    return entry;
}

/// A fighter's state word: hit points in percent in bits 0-6, mana in bits 7-13.
int stateWord(const DevFighter& f) {
    return percent(f.hp, f.maxHp) | percent(f.mp, f.maxMp) << 7;
}

/// The spoils of a won pack fight, before its results: the drop goes into the bag, the worn
/// sword loses durability, the bear leaves its injury and its carcass; the results name them.
void packSpoils(CommandCall& call, Amf& results) {
    Character& c = call.character;
    Amf drop = object();
    // Given as every giver gives (the served "stacked" and stack bound decide); the results name
    // the units each item received.
    for (const facts::DropFacts& fact : facts::kPackDrop) {
        std::map<std::string, int> before;
        for (const auto& [id, item] : c.items.members())
            if (item.get("itemTplId").toInt() == fact.item.itemTplId) before[id] = itemUnitsIn(item, "bag");
        for (Amf& info : giveItemUnits(c, fact.item.itemTplId, fact.count, call.now)) {
            const std::string id = info.get("id").toString();
            const auto was = before.find(id);
            drop[id] = itemUnitsIn(c.items.get(id), "bag") - (was == before.end() ? 0 : was->second);
            call.events.push_back(std::move(info));
        }
    }
    results["dropItems"] = std::move(drop);

    Amf damaged = object();
    const std::string sword = itemHeldIn(c, facts::kStartKit[1], "slots");
    if (!sword.empty()) {
        Amf& item = c.items[sword];
        item["durability"] = std::max(0, item.get("durability").toInt() - facts::kPackSwordWear);
        damaged[sword] = facts::kPackSwordWear;
        Amf info = item;
        info["evt"] = "itemInfo";
        call.events.push_back(std::move(info));
    }
    results["damagedItems"] = std::move(damaged);

    int buffId = 1000;
    while (c.fightBuffs.hasKey(std::to_string(buffId))) ++buffId;
    Amf buff = object();
    buff["id"] = buffId;
    buff["itemTplId"] = facts::kBearInjuryItem.itemTplId;
    buff["createTime"] = call.now;
    buff["expireTime"] = call.now + 3600.0;
    buff["denyDrop"] = false;
    buff["injuryId"] = facts::kBearInjuryId;
    c.fightBuffs[std::to_string(buffId)] = buff;
    Amf added = buff;
    added["evt"] = "addBuff";
    call.events.push_back(std::move(added));
    Amf injury = object();
    injury["id"] = buffId;
    injury["injuryId"] = facts::kBearInjuryId;
    injury["itemTplId"] = facts::kBearInjuryItem.itemTplId;
    injury["createTime"] = call.now;
    injury["expireTime"] = call.now + 3600.0;
    injury["initNick"] = facts::packMember(facts::kPackBotTplBear)->title;
    injury["targetNick"] = c.nick;
    results["injuries"]["0"] = std::move(injury);

    c.carcasses.clear();
    c.carcasses[1] = facts::kPackBotTplBear;
    results["skinnerProducts"]["1"] = facts::kPackBotTplBear;
    results["toolItemId"] = itemHeldIn(c, facts::kSkinningKnife.itemTplId, "slots");
    call.changed = true;
}

/// The Тролль's fight goes on after the player's death: the dead player leaves its pair and waits
/// for an opponent ("oppWait") until it rises or flees.
void playerWaitsDead(CommandCall& call) {
    DevFight& f = call.character.fight;
    f.turnTeam = facts::kMonsterTeam;
    f.player.guarded = false;
    call.events.push_back(fightEvent("pairChange"));
    call.logLines.back() += ", " + std::to_string(f.player.id) + " waits dead";
}

/// The fight's fighter of the id on the team; null when there is none.
const DevFighter* fighterOn(const DevFight& f, int persId, int team) {
    if (f.player.id == persId && f.player.team == team) return &f.player;
    for (const DevFighter& bot : f.monsters)
        if (bot.id == persId && bot.team == team) return &bot;
    return nullptr;
}

}  // namespace

/// Fight ids: decimal texts from one counter of the running double, past the ids of the listed
/// fights, so that "fightList" and "attack" never name two fights by one id.
std::string nextFightId(SessionState& session) {
    for (;;) {
        const std::string id = std::to_string(++session.lastFightId);
        bool listed = false;
        for (const facts::AreaFightFact& fact : facts::kAreaFights) listed = listed || id == fact.id;
        if (!listed) return id;
    }
}

Amf monsterEntry(const DevFight& f) {
    return opponentEntry(f, f.monster());
}

Amf fightEvent(const char* name) {
    Amf e = object();
    e["evt"] = name;
    return e;
}

void announceOpponent(const DevFight& f, std::vector<Amf>& events) {
    Amf announced = monsterEntry(f);
    announced["evt"] = "oppNew";
    announced["persId"] = f.player.id;
    events.push_back(std::move(announced));
    Amf change = fightEvent("pairChange");
    change["oppId"] = f.monster().id;
    events.push_back(std::move(change));
}

/// The stances' attack ids offered for the player's turn: attack id -> stand.
Amf offeredStands() {
    Amf stands = object();
    for (const facts::StanceAttackFact& stance : facts::kStanceAttacks)
        stands[std::to_string(stance.attackId)] = stance.standId;
    return stands;
}

/// A spell's cast with its one damage; "death" when the target has no hit points left.
Amf castEvent(int casterId, const DevFighter& target, const facts::FightSpellFact& spell, int damageDone) {
    Amf cast = fightEvent("cast");
    cast["persId"] = casterId;
    cast["targetId"] = target.id;
    cast["itemTplId"] = spell.itemTplId;
    Amf damage = fightEvent("damage");
    damage["targetId"] = target.id;
    damage["hp"] = -damageDone;
    if (target.hp <= 0) damage["death"] = true;
    cast["events"] = Amf(AmfKind::Array);
    cast["events"].append(damage);
    return cast;
}

/// The bar spell the character may cast from the book: one of the further book spells, or the
/// spell of an item it wears; null otherwise.
const facts::BookSpellFact* barSpell(const Character& c, int itemTplId) {
    for (const facts::BookSpellFact& spell : facts::kMoreBookSpells)
        if (spell.itemTplId == itemTplId) return &spell;
    if (itemTplId != facts::kSpellItemSpell) return nullptr;
    for (const auto& [key, item] : c.items.members()) {
        (void)key;
        if (item.get("itemTplId").toInt() == facts::kSpellItemTpl && itemUnitsIn(item, "slots") > 0)
            return &facts::kSparkSpell;
    }
    return nullptr;
}

bool targetsMonster(int targetType) {
    return targetType == facts::kSpellTargetOpp || targetType == facts::kSpellTargetEnemy;
}

bool groupLocked(const DevFight& f, int groupId) {
    auto it = f.lockedGroups.find(groupId);
    return it != f.lockedGroups.end() && f.round < it->second;
}

/// The damage a blow at the fighter does: halved, once, after its defence stance.
int blowAt(DevFighter& target, int damage) {
    if (!target.guarded) return damage;
    target.guarded = false;
    return damage / 2;
}

/// The character's belt item of the key that is a fight potion with a unit on the belt; null
/// otherwise.
core::Amf* beltPotion(Character& c, const std::string& key) {
    if (key.empty() || !c.items.hasKey(key)) return nullptr;
    core::Amf& item = c.items[key];
    if (!facts::isFightPotion(item.get("itemTplId").toInt()) || itemUnitsIn(item, "belt") < 1) return nullptr;
    return &item;
}

/// The places of the belt items drunk in the fight, as the bag shows them after it.
std::vector<Amf> potionInfos(const Character& c, const std::set<std::string>& keys) {
    std::vector<Amf> out;
    for (const std::string& key : keys) {
        if (!c.items.hasKey(key)) continue;
        const Amf& item = c.items.get(key);
        Amf info = item;
        Amf places = object();
        if (item.get("place").isArray())
            for (const auto& [place, count] : item.get("place").members())
                if (count.toInt() > 0) places[place] = count.toInt();
        info["place"] = std::move(places);
        info["evt"] = "itemInfo";
        out.push_back(std::move(info));
    }
    return out;
}

/// Ends the fight with the winner: its finish and the player's results (the rewards with a win;
/// "finish" false when the player fled) go to the player, then the stored places of every potion
/// drunk; the fight is gone.
void finishFight(CommandCall& call, int winnerTeam, bool fled) {
    Character& c = call.character;
    DevFight& f = c.fight;
    const bool won = winnerTeam == facts::kPlayerTeam;
    Amf finish = fightEvent("fightFinish");
    finish["winnerTeam"] = winnerTeam;
    call.events.push_back(std::move(finish));
    // The fight leaves the health it ended with; it fills up from there. It comes with the finish,
    // ahead of the results' delay, so the portrait shows it once the fight screen closes.
    if (setHealth(c, f.player.hp, call.now)) call.changed = true;
    // Provisions in the auto-use set feed the character from the bag.
    if (feedFromAutoUse(c, call.now, call.events)) call.changed = true;
    call.events.push_back(healthInfoEvent(c, call.now));
    Amf results = fightEvent("fightResults");
    results["fightId"] = f.id;
    results["fightTitle"] = "Бой: " + f.monsterTitle;
    const int exp = f.exp;
    const int money = f.money;
    results["finish"] = !fled;
    results["areaId"] = f.areaId;
    results["winnerTeam"] = winnerTeam;
    results["team"] = facts::kPlayerTeam;
    results["dmg"] = f.playerDmg;
    results["killCnt"] = f.killed;
    if (won) {
        results["exp"] = exp;
        results["money"] = money;
        Amf eliminated = object();
        for (const DevFighter& bot : f.monsters)
            if (bot.hp == 0 && bot.botTplId != 0)
                eliminated[std::to_string(bot.botTplId)] =
                    eliminated.get(std::to_string(bot.botTplId)).toInt() + 1;
        results["eliminatedBots"] = std::move(eliminated);
        if (f.pack) packSpoils(call, results);
        c.exp += exp;
        c.gameMoney += money;
        call.changed = true;
    }
    call.events.push_back(std::move(results));
    if (won) {
        Amf info = fightEvent("userInfo");
        info["exp"] = c.exp;
        riseOnExperience(call.session, c, info);
        info["money"]["1"] = c.gameMoney;
        info["money"]["2"] = c.realMoney;
        call.events.push_back(std::move(info));
    }
    for (Amf& info : potionInfos(c, f.potionsUsed)) call.events.push_back(std::move(info));
    call.logLines.push_back("fight " + f.id + " finish winner " + std::to_string(winnerTeam));
    f = DevFight();
}

/// The first living bot other than the opponent, in the facts' order; -1 when none.
int nextLivingBot(const DevFight& f) {
    for (int index = 0; index < static_cast<int>(f.monsters.size()); ++index)
        if (index != f.opponent && f.monsters[index].hp > 0) return index;
    return -1;
}

/// The round ends: the player's mana, the waiting members' state words, the next round and the
/// player's turn; after the opponent's death the next member is announced and faced.
void nextRound(CommandCall& call) {
    DevFight& f = call.character.fight;
    const int regained = std::min(facts::kFightManaPerRound, f.player.maxMp - f.player.mp);
    if (regained > 0) {
        f.player.mp += regained;
        Amf mana = fightEvent("mana");
        mana["targetId"] = f.player.id;
        mana["mp"] = regained;
        call.events.push_back(std::move(mana));
    }
    Amf states = fightEvent("persListState");
    bool waiting = false;
    for (std::size_t i = 0; i < f.monsters.size(); ++i) {
        const DevFighter& bot = f.monsters[i];
        if (static_cast<int>(i) == f.opponent || bot.hp == 0) continue;
        states[std::to_string(bot.id)] = stateWord(bot);
        waiting = true;
    }
    if (waiting) call.events.push_back(std::move(states));
    f.round += 1;
    if (f.shieldEffectId != 0 && f.round >= f.shieldDropRound) {
        Amf drop = fightEvent("effDrop");
        drop["id"] = f.shieldEffectId;
        drop["targetId"] = f.player.id;
        call.events.push_back(std::move(drop));
        f.shieldEffectId = 0;
        f.shieldDropRound = 0;
    }
    Amf round = fightEvent("newRound");
    round["persId"] = f.player.id;
    round["round"] = f.round;
    call.events.push_back(std::move(round));
    Amf turn = fightEvent("attackNow");
    turn["persId"] = f.player.id;
    turn["remained"] = facts::kFightTurnSeconds;
    turn["hp"] = f.player.hp;
    turn["mp"] = f.player.mp;
    turn["nextStands"] = object();
    turn["nextStands"] = offeredStands();
    call.events.push_back(std::move(turn));
    if (f.monster().hp > 0) return;
    const int next = nextLivingBot(f);
    if (next < 0) return;
    // The stun lay on the dead member.
    f.monsterStunnedRound = 0;
    f.stunEffectId = 0;
    f.opponent = next;
    if (f.observedId == f.monster().id) f.observedId = 0;
    announceOpponent(f, call.events);
    call.logLines.back() += ", " + std::to_string(f.monster().id) + " steps in";
}

/// The opponent's turn after the player's: a stunned opponent does nothing and its stun is
/// dropped, else it bites (the player's death ends the fight with its win); then the next round
/// and the player's turn.
void monsterAnswers(CommandCall& call, std::string line) {
    DevFight& f = call.character.fight;
    if (f.monsterStunnedRound == f.round) {
        Amf drop = fightEvent("effDrop");
        drop["id"] = f.stunEffectId;
        drop["targetId"] = f.monster().id;
        call.events.push_back(std::move(drop));
        f.monsterStunnedRound = 0;
        f.stunEffectId = 0;
        line += ", " + std::to_string(f.monster().id) + " is stunned";
    } else {
        const facts::FightSpellFact& bite = *facts::kLoneMonster.spell;
        const int hit = std::min(std::max(0, f.player.hp), blowAt(f.player, f.monster().hit));
        f.player.hp -= hit;
        call.events.push_back(castEvent(f.monster().id, f.player, bite, hit));
        line += ", " + std::to_string(f.monster().id) + " bites " + std::to_string(f.player.id) + " for " +
                std::to_string(hit) + " (hp " + std::to_string(f.player.hp) + ")";
    }
    call.logLines.push_back(std::move(line));
    if (f.player.hp == 0 && f.troll) return playerWaitsDead(call);
    if (f.player.hp == 0) return finishFight(call, facts::kMonsterTeam, false);
    nextRound(call);
}

void setPackTutorialNamed(SessionState& session, bool on) { session.settings.packTutorialNamed = on; }

core::Amf fightStateEvent(const SessionState& session, const Character& c, double now) {
    const DevFight& f = c.fight;
    Amf state = fightEvent("fightState");
    state["id"] = f.id;
    state["title"] = "Бой: " + f.monsterTitle;
    state["areaId"] = f.areaId;
    state["level"] = f.monster().level;
    state["closed"] = false;
    state["pvp"] = f.pvp;
    if (f.assaultId != 0) state["assaultId"] = f.assaultId;
    Amf& list = state["persList"];
    list = object();
    list[std::to_string(f.player.id)] = playerEntry(c);
    for (const DevFighter& bot : f.monsters) list[std::to_string(bot.id)] = opponentEntry(f, bot);
    Amf self = playerEntry(c);
    Amf book = object();
    for (const facts::FightSpellFact& spell : facts::kBookSpells) {
        Amf source = object();
        source["srcType"] = facts::kSpellSrcBook;
        source["srcId"] = spell.itemTplId;
        source["itemTplId"] = spell.itemTplId;
        source["cnt"] = 0;
        book[std::to_string(spell.itemTplId)] = std::move(source);
    }
    for (const facts::BookSpellFact& spell : facts::kMoreBookSpells) {
        Amf source = object();
        source["srcType"] = facts::kSpellSrcBook;
        source["srcId"] = spell.itemTplId;
        source["itemTplId"] = spell.itemTplId;
        source["cnt"] = 0;
        book[std::to_string(spell.itemTplId)] = std::move(source);
    }
    // The belt's potions by item key, with their belt counts.
    Amf belt = object();
    for (const auto& [key, item] : c.items.members()) {
        const int units = itemUnitsIn(item, "belt");
        if (!facts::isFightPotion(item.get("itemTplId").toInt()) || units < 1) continue;
        Amf source = object();
        source["srcType"] = facts::kSpellSrcBelt;
        source["itemTplId"] = item.get("itemTplId").toInt();
        source["cnt"] = units;
        belt[key] = std::move(source);
    }
    self["spells"] = object();
    self["spells"][std::to_string(facts::kSpellSrcBook)] = std::move(book);
    if (!belt.members().empty()) self["spells"][std::to_string(facts::kSpellSrcBelt)] = std::move(belt);
    // The personal resurrection, until it is cast.
    if (!f.resurrected) {
        Amf resurrect = object();
        resurrect["srcType"] = facts::kSpellSrcPersonal;
        resurrect["srcId"] = facts::kResurrectSrcId;
        resurrect["itemTplId"] = facts::kResurrectItemTpl;
        resurrect["cnt"] = 0;
        self["spells"][std::to_string(facts::kSpellSrcPersonal)][std::to_string(facts::kResurrectSrcId)] =
            std::move(resurrect);
    }
    self["spellCosts"] = object();
    for (const facts::SpellCostFact& cost : facts::kSpellCosts)
        self["spellCosts"][std::to_string(cost.groupId)] = cost.factor;
    self["spellCd"] = object();
    for (const auto& [group, round] : f.lockedGroups) self["spellCd"][std::to_string(group)] = round;
    self["dmg"] = f.playerDmg;
    self["statKilledUsers"] = f.killed;
    self["nextStands"] = object();
    self["nextStands"] = offeredStands();
    self["round"] = f.round;
    Amf& pair = self["pairState"];
    pair = object();
    pair["active"] = f.turnTeam == f.player.team;
    // A fight of two players runs its turn clock: the time left of the turn.
    if (!f.pvp)
        pair["remained"] = facts::kFightTurnSeconds;
    else
        pair["remained"] = f.turnEnds > 0 && now > 0 ? std::max(0.0, f.turnEnds - now)
                                                     : serverClock().span(facts::kFightTurnSeconds);
    pair["opp"] = monsterEntry(f);
    if (f.observedId != 0)
        for (const DevFighter& bot : f.monsters)
            if (bot.id == f.observedId) pair["obs"] = botEntry(bot);
    if (f.graphPoint != 0) self["fightGraphPointId"] = f.graphPoint;
    state["persSelf"] = std::move(self);
    // The pack fight names its tutorial on runs that show the tutorials.
    if (f.pack && session.settings.packTutorialNamed) {
        state["vars"] = object();
        state["vars"][facts::kPackTutorialName] = 1;
    }
    return state;
}

void attackBot(CommandCall& call) {
    Character& c = call.character;
    if (c.fight.active()) return call.fail(fighttext::kAlreadyInFight);
    int serverId = 0;
    const bool whole = commandWholeNumber(call.msg.get("id"), serverId);
    const facts::RoamingBotFacts* bot = whole ? facts::loneMonster(serverId, c.areaId) : nullptr;
    const facts::RoamingBotFacts* member = whole ? facts::packBot(serverId, c.areaId) : nullptr;
    if (!bot && !member) return call.fail(fighttext::kNoOpponent);
    const int hp = healthAt(c, call.now);
    if (hp <= 0) return call.fail(fighttext::kNoHealth);

    DevFight f;
    f.id = nextFightId(call.session);
    f.areaId = c.areaId;
    f.started = call.now;
    f.monsterTitle = facts::botTplTitle((bot ? bot : member)->botTplId);
    f.round = 1;
    f.turnTeam = facts::kPlayerTeam;
    f.player = {c.uid,
                facts::kPlayerTeam,
                c.level,
                hp,
                facts::kFightPlayerHp,
                facts::kFightPlayerMp,
                facts::kFightPlayerMp,
                false,
                0,
                std::string(),
                0,
                {}};
    const facts::MonsterFightFacts attacked = facts::monsterFight(bot ? *bot : *member);
    f.exp = attacked.exp;
    f.money = attacked.money;
    if (bot) {
        f.monsters.push_back({serverId, facts::kMonsterTeam, attacked.level, attacked.hp, attacked.hp, 0, 0, true,
                              bot->botTplId, f.monsterTitle, attacked.hit, {}});
        if (attacked.kind == facts::MonsterFightKind::Troll) {
            // The Тролль: both fighters in their stance from the start.
            f.monsters.back().stand = facts::kTroll.stand;
            f.player.stand = facts::kStanceAttacks[0].standId;
            f.troll = true;
            f.graphPoint = facts::kTrollStartPoint;
        }
    } else {
        // The pack of the attacked member's location, in the pack's order.
        f.pack = true;
        for (const facts::PackMemberFacts& fact : facts::kPackMembers) {
            const facts::RoamingBotFacts& roaming = *facts::packRoamingBot(fact.botTplId, c.areaId);
            const facts::MonsterFightFacts values = facts::monsterFight(roaming);
            const int id = facts::kServerBotIdBase + roaming.id;
            if (id == serverId) f.opponent = static_cast<int>(f.monsters.size());
            DevFighter fighter{id, facts::kMonsterTeam, values.level, values.hp, values.hp, 0, 0, true,
                               fact.botTplId, fact.title, values.hit, {}};
            for (int e = 0; e < fact.effectCount; ++e)
                fighter.effects.push_back({++f.nextEffectId, fact.effects[e].itemTplId, fact.effects[e].type});
            f.monsters.push_back(std::move(fighter));
        }
    }
    c.fight = std::move(f);
    call.events.push_back(fightStateEvent(call.session, c));
    call.logLines.push_back("fight " + c.fight.id + " start " + std::to_string(c.uid) + " vs " +
                            std::to_string(serverId));
}

bool joinAreaFight(CommandCall& call, const std::string& fightId, int team, int assaultId) {
    Character& c = call.character;
    const facts::AreaFightFact* fact = nullptr;
    for (const facts::AreaFightFact& listed : facts::kAreaFights)
        if (fightId == listed.id && listed.areaId == c.areaId && !listed.closed) fact = &listed;
    if (!fact) return false;
    if (c.fight.active()) {
        call.fail(fighttext::kAlreadyInFight);
        return true;
    }
    if (team != 0 && team != 1 && team != 2) {
        call.fail(fighttext::kNoOpponent);
        return true;
    }
    const int hp = healthAt(c, call.now);
    if (hp <= 0) {
        call.fail(fighttext::kNoHealth);
        return true;
    }
    // An assault costs one of its items from the bag, as an assault on a player does.
    std::string assaultItem;
    if (assaultId != 0) {
        const facts::AssaultFacts* assault = facts::assaultFacts(assaultId);
        assaultItem = assault ? itemHeldIn(c, assault->itemTplId, "bag") : std::string();
        if (assaultItem.empty()) {
            call.fail(assault ? fighttext::kNoAssaultItem : fighttext::kNoSuchAssault);
            return true;
        }
    }
    // Joining without a side takes the side against the fight's monsters (the second when both
    // or neither have them).
    if (team == 0) {
        team = 2;
        for (int i = 0; i < fact->memberCount; ++i)
            if (fact->members[i].botTplId != 0 && fact->members[i].team == 2) team = 1;
        for (int i = 0; i < fact->memberCount; ++i)
            if (fact->members[i].botTplId != 0 && fact->members[i].team == 1) team = 2;
    }
    DevFight f;
    f.id = nextFightId(call.session);
    f.areaId = c.areaId;
    f.started = call.now;
    f.monsterTitle = fact->title;
    f.round = 1;
    f.turnTeam = facts::kPlayerTeam;
    f.assaultId = assaultId;
    f.player = {c.uid, facts::kPlayerTeam, c.level, hp, facts::kFightPlayerHp,
                facts::kFightPlayerMp, facts::kFightPlayerMp, false, 0, std::string(), 0, {}};
    // The other side's fighters, monsters and listed players alike, fight as the lone monster
    // does, one after another; the player's side keeps out of it.
    for (int i = 0; i < fact->memberCount; ++i) {
        const facts::AreaFightMember& m = fact->members[i];
        if (m.team == team) continue;
        const std::string title = m.botTplId != 0 ? facts::botTplTitle(m.botTplId) : std::string(m.nick);
        f.monsters.push_back({kListedFighterIdBase + m.id, facts::kMonsterTeam, m.level, facts::kLoneMonster.hp,
                              facts::kLoneMonster.hp, 0, 0, true, m.botTplId, title,
                              facts::kLoneMonster.spell->damage, {}});
    }
    if (f.monsters.empty()) {
        call.fail(fighttext::kNoOpponent);
        return true;
    }
    if (!assaultItem.empty()) {
        takeItemUnit(call, assaultItem, "bag");
        call.changed = true;
    }
    c.fight = std::move(f);
    call.events.push_back(fightStateEvent(call.session, c));
    call.logLines.push_back("fight " + c.fight.id + " joins listed " + fightId + " team " + std::to_string(team) +
                            " " + std::to_string(c.uid) + " vs " + std::to_string(c.fight.monsters.size()));
    return true;
}

void fightReady(CommandCall& call) {
    DevFight& f = call.character.fight;
    if (!f.active()) return call.fail(fighttext::kNotInFight);
    f.player.ready = true;
}

void fightSetTarget(CommandCall& call) {
    Character& c = call.character;
    const DevFight& f = c.fight;
    if (!f.active()) return call.fail(fighttext::kNotInFight);
    int persId = 0, team = 0;
    if (!commandWholeNumber(call.msg.get("persId"), persId) ||
        !commandWholeNumber(call.msg.get("team"), team) ||
        (team != facts::kPlayerTeam && team != facts::kMonsterTeam))
        return call.fail(fighttext::kNoSuchTarget);
    if (persId == 0) return;
    const DevFighter* fighter = fighterOn(f, persId, team);
    if (!fighter) return call.fail(fighttext::kNoSuchTarget);
    Amf target = fighter == &f.player ? playerEntry(c) : opponentEntry(f, *fighter);
    target["evt"] = "trgNew";
    target["persId"] = persId;
    target["team"] = team;
    call.events.push_back(std::move(target));
}

void fightSetObserve(CommandCall& call) {
    DevFight& f = call.character.fight;
    if (!f.active()) return call.fail(fighttext::kNotInFight);
    int persId = 0;
    if (!commandWholeNumber(call.msg.get("persId"), persId)) return call.fail(fighttext::kNobodyToObserve);
    if (persId == 0) {
        f.observedId = 0;
        call.replyFields["persId"] = 0;
        return;
    }
    // Only a living member that waits: not one's own opponent, nor a dead one.
    for (std::size_t i = 0; i < f.monsters.size(); ++i) {
        const DevFighter& bot = f.monsters[i];
        if (bot.id != persId || static_cast<int>(i) == f.opponent || bot.hp == 0) continue;
        f.observedId = persId;
        call.replyFields["persId"] = persId;
        Amf observed = botEntry(bot);
        observed["evt"] = "obsNew";
        call.events.push_back(std::move(observed));
        return;
    }
    call.fail(fighttext::kNobodyToObserve);
}

void fightChangePoint(CommandCall& call) {
    DevFight& f = call.character.fight;
    if (!f.active()) return call.fail(fighttext::kNotInFight);
    if (f.graphPoint == 0) return call.fail(fighttext::kNoGraphPoints);
    int linkId = 0;
    const facts::FightGraphLinkFacts* link =
        commandWholeNumber(call.msg.get("fightGraphLinkId"), linkId) ? facts::fightGraphLink(linkId) : nullptr;
    if (!link || link->fromId != f.graphPoint) return call.fail(fighttext::kBadGraphMove);
    f.graphPoint = link->toId;
    call.note = "point " + std::to_string(f.graphPoint);
}

void fightWithoutDragon(CommandCall& call) {
    if (!call.character.fight.active()) return call.fail(fighttext::kNotInFight);
    call.fail(fighttext::kNoDragon);
}

void fightUnbind(CommandCall& call) {
    if (!call.character.fight.active()) return call.fail(fighttext::kNotInFight);
    if (call.character.fight.pvp) {
        if (!peerCopy(call)) return dropOrphanFight(call);
        return finishPlayerFight(call, call.character.fight.monster().team, PlayerFightEnd::Flight);
    }
    finishFight(call, facts::kMonsterTeam, true);
}

}  // namespace qm::devserver
