#include "devserver/server/DevFight.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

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
}  // namespace fighttext

namespace {

using core::Amf;
using core::AmfKind;
namespace facts = devcontent;

/// Fight ids: decimal texts from one counter of the running double.
std::string nextFightId() {
    static std::atomic<int> counter{0};
    return std::to_string(++counter);
}

Amf object() {
    return Amf(AmfKind::Array);
}

int percent(int value, int max) {
    return max > 0 ? std::clamp(value * 100 / max, 0, 100) : 0;
}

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
    // Hit points in percent in bits 0-6, mana in bits 7-13.
    entry["state"] = percent(f.hp, f.maxHp) | percent(f.mp, f.maxMp) << 7;
    entry["dead"] = f.hp > 0 ? 0 : 1;
    entry["bot"] = f.botTplId != 0;
    entry["ready"] = f.ready;
    if (f.botTplId != 0) entry["botTplId"] = f.botTplId;
    return entry;
}

Amf playerEntry(const Character& c) {
    Amf entry = fighterEntry(c.fight.player, c.nick);
    entry["kind"] = c.kind;
    entry["gender"] = c.gender;
    if (c.outward.isArray()) entry["outward"] = c.outward;
    return entry;
}

Amf monsterEntry(const DevFight& f) {
    return fighterEntry(f.monster, f.monsterTitle);
}

Amf event(const char* name) {
    Amf e = object();
    e["evt"] = name;
    return e;
}

/// A spell's cast with its one damage; "death" when the target has no hit points left.
Amf castEvent(int casterId, const DevFighter& target, const facts::FightSpellFact& spell) {
    Amf cast = event("cast");
    cast["persId"] = casterId;
    cast["targetId"] = target.id;
    cast["itemTplId"] = spell.itemTplId;
    Amf damage = event("damage");
    damage["targetId"] = target.id;
    damage["hp"] = -spell.damage;
    if (target.hp <= 0) damage["death"] = true;
    cast["events"] = Amf(AmfKind::Array);
    cast["events"].append(damage);
    return cast;
}

bool groupLocked(const DevFight& f, int groupId) {
    auto it = f.lockedGroups.find(groupId);
    return it != f.lockedGroups.end() && f.round < it->second;
}

/// Ends the fight with the winner: its finish and the player's results (the rewards with a win)
/// go to the player, the fight is gone.
void finishFight(CommandCall& call, int winnerTeam) {
    Character& c = call.character;
    DevFight& f = c.fight;
    const bool won = winnerTeam == facts::kPlayerTeam;
    Amf finish = event("fightFinish");
    finish["winnerTeam"] = winnerTeam;
    call.events.push_back(std::move(finish));
    Amf results = event("fightResults");
    results["fightId"] = f.id;
    results["fightTitle"] = "Бой: " + f.monsterTitle;
    results["finish"] = won;
    results["areaId"] = f.areaId;
    results["winnerTeam"] = winnerTeam;
    results["team"] = facts::kPlayerTeam;
    results["dmg"] = f.playerDmg;
    results["killCnt"] = f.killed;
    if (won) {
        results["exp"] = facts::kLoneMonster.exp;
        results["money"] = facts::kLoneMonster.money;
        Amf eliminated = object();
        eliminated[std::to_string(f.monster.botTplId)] = 1;
        results["eliminatedBots"] = std::move(eliminated);
        c.exp += facts::kLoneMonster.exp;
        c.gameMoney += facts::kLoneMonster.money;
        call.changed = true;
    }
    call.events.push_back(std::move(results));
    if (won) {
        Amf info = event("userInfo");
        info["exp"] = c.exp;
        info["money"]["1"] = c.gameMoney;
        info["money"]["2"] = c.realMoney;
        call.events.push_back(std::move(info));
    }
    call.logLines.push_back("fight " + f.id + " finish winner " + std::to_string(winnerTeam));
    f = DevFight();
}

}  // namespace

core::Amf fightStateEvent(const Character& c) {
    const DevFight& f = c.fight;
    Amf state = event("fightState");
    state["id"] = f.id;
    state["title"] = "Бой: " + f.monsterTitle;
    state["areaId"] = f.areaId;
    state["level"] = f.monster.level;
    state["closed"] = false;
    state["pvp"] = false;
    Amf& list = state["persList"];
    list = object();
    list[std::to_string(f.player.id)] = playerEntry(c);
    list[std::to_string(f.monster.id)] = monsterEntry(f);
    Amf self = playerEntry(c);
    Amf source = object();
    source["srcType"] = facts::kSpellSrcBook;
    source["srcId"] = facts::kStrikeSpell.itemTplId;
    source["itemTplId"] = facts::kStrikeSpell.itemTplId;
    source["cnt"] = 0;
    self["spells"] = object();
    self["spells"][std::to_string(facts::kSpellSrcBook)] = object();
    self["spells"][std::to_string(facts::kSpellSrcBook)][std::to_string(facts::kStrikeSpell.itemTplId)] =
        source;
    self["spellCd"] = object();
    for (const auto& [group, round] : f.lockedGroups) self["spellCd"][std::to_string(group)] = round;
    self["dmg"] = f.playerDmg;
    self["statKilledUsers"] = f.killed;
    self["nextStands"] = object();
    self["round"] = f.round;
    Amf& pair = self["pairState"];
    pair = object();
    pair["active"] = f.turnTeam == facts::kPlayerTeam;
    pair["remained"] = facts::kFightTurnSeconds;
    pair["opp"] = monsterEntry(f);
    state["persSelf"] = std::move(self);
    return state;
}

void attackBot(CommandCall& call) {
    Character& c = call.character;
    if (c.fight.active()) return call.fail(fighttext::kAlreadyInFight);
    int serverId = 0;
    const facts::RoamingBotFacts* bot =
        commandWholeNumber(call.msg.get("id"), serverId) ? facts::loneMonster(serverId, c.areaId) : nullptr;
    if (!bot) return call.fail(fighttext::kNoOpponent);

    DevFight f;
    f.id = nextFightId();
    f.areaId = c.areaId;
    f.monsterTitle = facts::botTplTitle(bot->botTplId);
    f.round = 1;
    f.turnTeam = facts::kPlayerTeam;
    f.player = {c.uid,
                facts::kPlayerTeam,
                c.level,
                facts::kFightPlayerHp,
                facts::kFightPlayerHp,
                facts::kFightPlayerMp,
                facts::kFightPlayerMp,
                false,
                0};
    f.monster = {serverId,
                 facts::kMonsterTeam,
                 facts::kLoneMonster.level,
                 facts::kLoneMonster.hp,
                 facts::kLoneMonster.hp,
                 0,
                 0,
                 true,
                 bot->botTplId};
    c.fight = std::move(f);
    call.events.push_back(fightStateEvent(c));
    call.logLines.push_back("fight " + c.fight.id + " start " + std::to_string(c.uid) + " vs " +
                            std::to_string(serverId));
}

void fightReady(CommandCall& call) {
    DevFight& f = call.character.fight;
    if (!f.active()) return call.fail(fighttext::kNotInFight);
    f.player.ready = true;
}

void castSpell(CommandCall& call) {
    Character& c = call.character;
    DevFight& f = c.fight;
    if (!f.active()) return call.fail(fighttext::kNotInFight);
    if (f.turnTeam != facts::kPlayerTeam) return call.fail(fighttext::kNotYourTurn);
    int srcType = 0, srcId = 0, targetId = 0;
    const facts::FightSpellFact& spell = facts::kStrikeSpell;
    if (!commandWholeNumber(call.msg.get("srcType"), srcType) ||
        !commandWholeNumber(call.msg.get("srcId"), srcId) || srcType != facts::kSpellSrcBook ||
        srcId != spell.itemTplId)
        return call.fail(fighttext::kNoSuchSpell);
    if (!commandWholeNumber(call.msg.get("targetId"), targetId) || targetId != f.monster.id)
        return call.fail(fighttext::kBadTarget);
    if (groupLocked(f, spell.groupId)) return call.fail(fighttext::kSpellNotReady);
    if (f.player.mp < spell.mana) return call.fail(fighttext::kNoMana);

    const int round = f.round;
    call.replyFields["round"] = round;
    f.player.mp -= spell.mana;
    f.monster.hp = std::max(0, f.monster.hp - spell.damage);
    f.playerDmg += spell.damage;
    if (spell.groupRounds > 0) f.lockedGroups[spell.groupId] = round + spell.groupRounds;
    const bool killed = f.monster.hp == 0;
    if (killed) ++f.killed;
    Amf strike = castEvent(f.player.id, f.monster, spell);
    strike["mp"] = -spell.mana;
    strike["dmg"] = f.playerDmg;
    if (f.killed > 0) strike["statKilledUsers"] = f.killed;
    call.events.push_back(std::move(strike));
    std::string line = "fight " + f.id + " round " + std::to_string(round) + ": " +
                       std::to_string(f.player.id) + " strikes " + std::to_string(f.monster.id) + " for " +
                       std::to_string(spell.damage) + " (hp " + std::to_string(f.monster.hp) + ")";
    if (killed) {
        call.logLines.push_back(std::move(line));
        return finishFight(call, facts::kPlayerTeam);
    }

    // The monster's answer.
    const facts::FightSpellFact& bite = *facts::kLoneMonster.spell;
    f.player.hp = std::max(0, f.player.hp - bite.damage);
    call.events.push_back(castEvent(f.monster.id, f.player, bite));
    line += ", " + std::to_string(f.monster.id) + " bites " + std::to_string(f.player.id) + " for " +
            std::to_string(bite.damage) + " (hp " + std::to_string(f.player.hp) + ")";
    call.logLines.push_back(std::move(line));
    if (f.player.hp == 0) {
        // The player's turn does not come back; fleeing still ends the fight.
        f.turnTeam = facts::kMonsterTeam;
        return;
    }
    f.round = round + 1;
    Amf next = event("newRound");
    next["persId"] = f.player.id;
    next["round"] = f.round;
    call.events.push_back(std::move(next));
    Amf turn = event("attackNow");
    turn["persId"] = f.player.id;
    turn["remained"] = facts::kFightTurnSeconds;
    turn["hp"] = f.player.hp;
    turn["mp"] = f.player.mp;
    turn["nextStands"] = object();
    call.events.push_back(std::move(turn));
}

void fightUnbind(CommandCall& call) {
    if (!call.character.fight.active()) return call.fail(fighttext::kNotInFight);
    finishFight(call, facts::kMonsterTeam);
}

}  // namespace qm::devserver
