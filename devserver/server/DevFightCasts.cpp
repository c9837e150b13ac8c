// The player's casts in the double's fight: book and bar spells, belt potions, the stances' attacks
// and the resurrection, the passed turn, and what follows each step.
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

namespace {

using core::Amf;
using core::AmfKind;
namespace facts = devcontent;

/// What follows a player's step: in a fight of two players the other's copy and turn, else the
/// monster's answer (or, after a kill, the next member or the finish).
void afterStep(CommandCall& call, std::size_t first, std::string line, bool killed, bool endsTurn) {
    DevFight& f = call.character.fight;
    if (f.pvp) return afterPlayerStep(call, first, std::move(line), killed, endsTurn);
    if (killed) {
        call.logLines.push_back(std::move(line));
        // The next pack member steps in; the last bot's death ends the fight.
        if (nextLivingBot(f) >= 0) return nextRound(call);
        return finishFight(call, facts::kPlayerTeam, false);
    }
    // A spell that does not end the turn leaves the player on turn.
    if (!endsTurn) return call.logLines.push_back(std::move(line));
    monsterAnswers(call, std::move(line));
}

/// A blow of the player at its opponent for the damage (halved after the opponent's defence):
/// its hit points, the player's damage dealt and kills; the health the opponent lost, never more
/// than it had before the blow.
int strikeOpponent(DevFight& f, int damage) {
    DevFighter& opponent = f.monster();
    const int done = std::min(std::max(0, opponent.hp), blowAt(opponent, damage));
    opponent.hp -= done;
    f.playerDmg += done;
    if (opponent.hp == 0) ++f.killed;
    return done;
}

/// A spell of the spells bar, found for the character: checked in the order of every cast (target,
/// group, mana) after the level; its mana is its cost times its group's factor, rounded half up.
void castBarSpell(CommandCall& call, const facts::BookSpellFact& spell) {
    Character& c = call.character;
    DevFight& f = c.fight;
    if (c.level < spell.level) return call.fail(facts::kLevelTooLowText);
    const bool atMonster = targetsMonster(spell.targetType);
    int targetId = 0;
    if (!commandWholeNumber(call.msg.get("targetId"), targetId) ||
        targetId != (atMonster ? f.monster().id : f.player.id))
        return call.fail(fighttext::kBadTarget);
    if (groupLocked(f, spell.groupId)) return call.fail(fighttext::kSpellNotReady);
    const int mana = facts::spellManaTaken(spell.mana, spell.groupId);
    if (f.player.mp < mana) return call.fail(fighttext::kNoMana);

    const std::size_t first = call.events.size();
    const int round = f.round;
    call.replyFields["round"] = round;
    f.player.mp -= mana;
    if (spell.groupRounds > 0) f.lockedGroups[spell.groupId] = round + spell.groupRounds;
    std::string line = "fight " + f.id + " round " + std::to_string(round) + ": " + std::to_string(f.player.id) +
                       " casts " + std::to_string(spell.itemTplId);
    Amf cast = fightEvent("cast");
    cast["persId"] = f.player.id;
    cast["targetId"] = targetId;
    cast["itemTplId"] = spell.itemTplId;
    cast["events"] = Amf(AmfKind::Array);
    bool killed = false;
    if (atMonster) {
        const int done = strikeOpponent(f, spell.damage);
        killed = f.monster().hp == 0;
        Amf damage = fightEvent("damage");
        damage["targetId"] = f.monster().id;
        damage["hp"] = -done;
        if (killed) damage["death"] = true;
        cast["events"].append(std::move(damage));
        cast["dmg"] = f.playerDmg;
        if (f.killed > 0) cast["statKilledUsers"] = f.killed;
        line += " at " + std::to_string(f.monster().id) + " for " + std::to_string(done) + " (hp " +
                std::to_string(f.monster().hp) + ")";
    } else if (spell.heal > 0) {
        const int healed = std::min(spell.heal, f.player.maxHp - f.player.hp);
        f.player.hp += healed;
        Amf heal = fightEvent("heal");
        heal["targetId"] = f.player.id;
        heal["hp"] = healed;
        cast["events"].append(std::move(heal));
        line += " heals " + std::to_string(healed) + " (hp " + std::to_string(f.player.hp) + ")";
    } else if (spell.effectRounds > 0) {
        f.shieldEffectId = ++f.nextEffectId;
        f.shieldDropRound = round + spell.effectRounds;
        Amf effect = fightEvent("effAdd");
        effect["id"] = f.shieldEffectId;
        effect["targetId"] = f.player.id;
        effect["itemTplId"] = spell.itemTplId;
        effect["dropRound"] = f.shieldDropRound;
        cast["events"].append(std::move(effect));
        line += " puts " + std::to_string(spell.itemTplId) + " on until round " + std::to_string(f.shieldDropRound);
    }
    cast["mp"] = -mana;
    call.events.push_back(std::move(cast));
    afterStep(call, first, std::move(line), killed, spell.finishTurn);
}

/// The personal resurrection at the dead player: once per fight. The player rises with a share of
/// its health and without mana, faces its opponent again and its turn starts.
void resurrectPlayer(CommandCall& call) {
    DevFight& f = call.character.fight;
    int targetId = 0;
    if (f.resurrected || f.player.hp > 0 || !commandWholeNumber(call.msg.get("targetId"), targetId) ||
        targetId != f.player.id)
        return call.fail(fighttext::kNoResurrection);
    f.resurrected = true;
    f.player.hp = f.player.maxHp * facts::kResurrectHpPercent / 100;
    f.player.mp = 0;
    f.turnTeam = facts::kPlayerTeam;
    call.replyFields["round"] = f.round;
    Amf rise = fightEvent("resurrect");
    rise["targetId"] = f.player.id;
    rise["hp"] = f.player.hp;
    call.events.push_back(std::move(rise));
    announceOpponent(f, call.events);
    Amf turn = fightEvent("attackNow");
    turn["persId"] = f.player.id;
    turn["remained"] = facts::kFightTurnSeconds;
    turn["hp"] = f.player.hp;
    turn["mp"] = f.player.mp;
    turn["nextStands"] = offeredStands();
    call.events.push_back(std::move(turn));
    call.logLines.push_back("fight " + f.id + " round " + std::to_string(f.round) + ": " +
                            std::to_string(f.player.id) + " rises (hp " + std::to_string(f.player.hp) + ")");
}

/// A personal cast: the resurrection, or a stance's attack id offered for this turn at the
/// opponent. The stance puts the player in its stand, hits for its damage (the defence halves
/// the opponent's next blow) and ends the turn.
void castPersonal(CommandCall& call) {
    DevFight& f = call.character.fight;
    int srcId = 0;
    const bool whole = commandWholeNumber(call.msg.get("srcId"), srcId);
    if (whole && srcId == facts::kResurrectSrcId) return resurrectPlayer(call);
    if (f.turnTeam != f.player.team || f.player.hp == 0) return call.fail(fighttext::kNotYourTurn);
    const facts::StanceAttackFact* stance = nullptr;
    for (const facts::StanceAttackFact& offered : facts::kStanceAttacks)
        if (whole && offered.attackId == srcId) stance = &offered;
    int targetId = 0;
    if (!stance || !commandWholeNumber(call.msg.get("targetId"), targetId) || targetId != f.monster().id)
        return call.fail(fighttext::kBadAttack);
    if (f.player.mp < stance->mana) return call.fail(fighttext::kNoMana);

    const std::size_t first = call.events.size();
    const int round = f.round;
    call.replyFields["round"] = round;
    std::string line = "fight " + f.id + " round " + std::to_string(round) + ": " +
                       std::to_string(f.player.id) + " stance " + std::to_string(stance->attackId);
    if (f.player.stand != stance->standId) {
        f.player.stand = stance->standId;
        Amf stand = fightEvent("changeStand");
        stand["targetId"] = f.player.id;
        stand["stand"] = stance->standId;
        call.events.push_back(std::move(stand));
    }
    f.player.mp -= stance->mana;
    const int done = strikeOpponent(f, stance->damage);
    // The defence halves the opponent's next blow (set after its own blow, which it cannot halve).
    if (stance->standId == facts::kDefendStandId) f.player.guarded = true;
    DevFighter& opponent = f.monster();
    const bool killed = opponent.hp == 0;
    Amf strike = fightEvent("cast");
    strike["persId"] = f.player.id;
    strike["targetId"] = opponent.id;
    Amf damage = fightEvent("damage");
    damage["targetId"] = opponent.id;
    damage["hp"] = -done;
    if (killed) damage["death"] = true;
    strike["events"] = Amf(AmfKind::Array);
    strike["events"].append(std::move(damage));
    if (stance->mana > 0) strike["mp"] = -stance->mana;
    strike["dmg"] = f.playerDmg;
    if (f.killed > 0) strike["statKilledUsers"] = f.killed;
    call.events.push_back(std::move(strike));
    line += " at " + std::to_string(opponent.id) + " for " + std::to_string(done) + " (hp " +
            std::to_string(opponent.hp) + ")";
    afterStep(call, first, std::move(line), killed, true);
}

}  // namespace

void castSpell(CommandCall& call) {
    Character& c = call.character;
    DevFight& f = c.fight;
    if (!f.active()) return call.fail(fighttext::kNotInFight);
    int personalType = 0;
    if (commandWholeNumber(call.msg.get("srcType"), personalType) && personalType == facts::kSpellSrcPersonal)
        return castPersonal(call);
    if (f.turnTeam != f.player.team) return call.fail(fighttext::kNotYourTurn);
    int srcType = 0, targetId = 0;
    const facts::FightSpellFact* spell = nullptr;
    std::string potionKey;
    core::Amf* potion = nullptr;
    const facts::BookSpellFact* bar = nullptr;
    if (commandWholeNumber(call.msg.get("srcType"), srcType) && srcType == facts::kSpellSrcBook) {
        // A book spell: its template id, a whole number.
        int srcId = 0;
        if (commandWholeNumber(call.msg.get("srcId"), srcId)) {
            for (const facts::FightSpellFact& book : facts::kBookSpells)
                if (book.itemTplId == srcId) spell = &book;
            if (!spell) bar = barSpell(c, srcId);
        }
        if (bar) return castBarSpell(call, *bar);
    } else if (srcType == facts::kSpellSrcBelt && call.msg.get("srcId").isString()) {
        // A belt potion: the key of the character's item.
        potionKey = call.msg.get("srcId").toString();
        potion = beltPotion(c, potionKey);
    }
    if (!spell && !potion) return call.fail(fighttext::kNoSuchSpell);
    const int wantedTarget = spell ? f.monster().id : f.player.id;
    if (!commandWholeNumber(call.msg.get("targetId"), targetId) || targetId != wantedTarget)
        return call.fail(fighttext::kBadTarget);
    const int groupId = spell ? spell->groupId : facts::kPotionSpellGroupId;
    if (groupLocked(f, groupId)) return call.fail(fighttext::kSpellNotReady);
    if (spell && f.player.mp < spell->mana) return call.fail(fighttext::kNoMana);

    const std::size_t first = call.events.size();
    const int round = f.round;
    call.replyFields["round"] = round;
    std::string line =
        "fight " + f.id + " round " + std::to_string(round) + ": " + std::to_string(f.player.id);
    if (potion) {
        const int tpl = potion->get("itemTplId").toInt();
        const int healed = std::min(facts::kPotionHeal, f.player.maxHp - f.player.hp);
        f.player.hp += healed;
        f.lockedGroups[groupId] = round + facts::kPotionGroupRounds;
        Amf places = (*potion)["place"];
        places["belt"] = places.get("belt").toInt() - 1;
        (*potion)["place"] = std::move(places);
        f.potionsUsed.insert(potionKey);
        call.changed = true;
        call.replyFields["cnt"] = -1;
        Amf drink = fightEvent("cast");
        drink["persId"] = f.player.id;
        drink["targetId"] = f.player.id;
        drink["itemTplId"] = tpl;
        Amf heal = fightEvent("heal");
        heal["targetId"] = f.player.id;
        heal["hp"] = healed;
        drink["events"] = Amf(AmfKind::Array);
        drink["events"].append(std::move(heal));
        call.events.push_back(std::move(drink));
        line += " drinks " + potionKey + " for " + std::to_string(healed) + " (hp " +
                std::to_string(f.player.hp) + ")";
        return afterStep(call, first, std::move(line), false, true);
    }

    f.player.mp -= spell->mana;
    const int done = strikeOpponent(f, spell->damage);
    if (spell->groupRounds > 0) f.lockedGroups[groupId] = round + spell->groupRounds;
    const bool killed = f.monster().hp == 0;
    Amf strike = castEvent(f.player.id, f.monster(), *spell, done);
    if (spell->stuns && !killed) {
        f.stunEffectId = ++f.nextEffectId;
        f.monsterStunnedRound = round;
        Amf stun = fightEvent("effAdd");
        stun["id"] = f.stunEffectId;
        stun["targetId"] = f.monster().id;
        stun["type"] = facts::kStunEffectType;
        stun["itemTplId"] = spell->itemTplId;
        stun["dropRound"] = round + 1;
        strike["events"].append(std::move(stun));
    }
    strike["mp"] = -spell->mana;
    strike["dmg"] = f.playerDmg;
    if (f.killed > 0) strike["statKilledUsers"] = f.killed;
    call.events.push_back(std::move(strike));
    line += (spell->stuns ? " stuns " : " strikes ") + std::to_string(f.monster().id) + " for " +
            std::to_string(done) + " (hp " + std::to_string(f.monster().hp) + ")";
    afterStep(call, first, std::move(line), killed, true);
}

void completeTurn(CommandCall& call) {
    DevFight& f = call.character.fight;
    if (!f.active()) return call.fail(fighttext::kNotInFight);
    if (f.turnTeam != f.player.team) return call.fail(fighttext::kNotYourTurn);
    call.replyFields["round"] = f.round;
    const std::string line = "fight " + f.id + " round " + std::to_string(f.round) + ": " +
                             std::to_string(f.player.id) + " passes";
    if (f.pvp) return afterPlayerStep(call, call.events.size(), line, false, true);
    monsterAnswers(call, line);
}

}  // namespace qm::devserver
