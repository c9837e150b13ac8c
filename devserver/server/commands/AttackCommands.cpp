// Attacks: on another player ("attackUser", "assault"), the clan attack on a member of the clan
// at war ("clanAssault", for a clan standard) and the instant kill of a lone monster for money
// ("instantKill"). Every check is made from the double's facts and the characters' own state.

#include <string>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/DevFight.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Health.h"

namespace qm::devserver {
namespace {

namespace facts = devcontent;

const char* const kPlayerNotFound = "Игрок не найден";
const char* const kNotYourself = "Нельзя напасть на себя";
const char* const kOtherArea = "Игрок в другой локации";
const char* const kNoAssaultsHere = "Нападения в этой локации запрещены";
const char* const kTargetInFight = "Игрок уже в бою";
const char* const kAttackLevel = "Нападение доступно с 4 уровня";
const char* const kNoSuchAssault = "Нападение не найдено";
const char* const kNoAssaultItem = "Нет предмета нападения";
const char* const kNoClan = "Клан не найден";
const char* const kNotAtWar = "Ваши кланы не воюют";
const char* const kNoStandard = "Нет кланового штандарта";
const char* const kNoMonster = "Монстр не найден";
const char* const kNoInstantKill = "Этого монстра нельзя убить сразу";
const char* const kTooEarly = "Ещё рано";
const char* const kNoMoney = "Недостаточно денег";

static_assert(facts::kMinAttackLevel == 4, "the refusal names the level");

/// The online target of an attack on a player named by the command's "nick", after the checks
/// every such attack makes; null (the call refused) when one fails.
const Character* attackTarget(CommandCall& call) {
    const Character& c = call.character;
    if (c.fight.active()) {
        call.fail(fighttext::kAlreadyInFight);
        return nullptr;
    }
    const core::Amf& nick = call.msg.get("nick");
    const Character* target =
        nick.isString() && !nick.toString().empty() ? call.players.findByNick(nick.toString()) : nullptr;
    if (!target || !call.players.isOnline(target->uid)) {
        call.fail(kPlayerNotFound);
        return nullptr;
    }
    const char* refusal = nullptr;
    if (target->uid == c.uid)
        refusal = kNotYourself;
    else if (target->areaId != c.areaId)
        refusal = kOtherArea;
    else if (c.areaId == facts::kNoAssaultsAreaId)
        refusal = kNoAssaultsHere;
    else if (target->fight.active())
        refusal = kTargetInFight;
    else if (c.level < facts::kMinAttackLevel)
        refusal = kAttackLevel;
    else if (healthAt(c, call.now) <= 0)
        refusal = fighttext::kNoHealth;
    else if (healthAt(*target, call.now) <= 0)
        refusal = fighttext::kTargetNoHealth;
    if (refusal) {
        call.fail(refusal);
        return nullptr;
    }
    return target;
}

/// "attackUser" {"nick"}: a fight of the two players.
void attackUser(CommandCall& call) {
    const Character* target = attackTarget(call);
    if (!target) return;
    call.note = "nick " + target->nick;
    startPlayerFight(call, *target, 0);
}

/// "assault": without arguments the usable assaults; with {"nick", "assaultId"} a fight of the
/// two players for one item of the assault.
/// An open, unrestricted entry of the assaults list.
void addAssaultEntry(core::Amf& list, int id) {
    core::Amf entry(core::AmfKind::Array);
    entry["assaultId"] = id;
    entry["status"] = true;
    entry["restricted"] = false;
    list[std::to_string(id)] = std::move(entry);
}

void assault(CommandCall& call) {
    if (!call.msg.hasKey("nick") && !call.msg.hasKey("assaultId")) {
        core::Amf list(core::AmfKind::Array);
        for (const facts::AssaultFacts& a : facts::kAssaults) addAssaultEntry(list, a.id);
        call.replyFields["assaults"] = std::move(list);
        return;
    }
    const Character* target = attackTarget(call);
    if (!target) return;
    int assaultId = 0;
    const facts::AssaultFacts* facts =
        commandWholeNumber(call.msg.get("assaultId"), assaultId) ? facts::assaultFacts(assaultId) : nullptr;
    if (!facts) return call.fail(kNoSuchAssault);
    const std::string itemId = itemHeldIn(call.character, facts->itemTplId, "bag");
    if (itemId.empty()) return call.fail(kNoAssaultItem);
    call.note = "nick " + target->nick + " assault " + std::to_string(assaultId);
    takeItemUnit(call, itemId, "bag");
    call.changed = true;
    startPlayerFight(call, *target, assaultId);
}

/// "clanAssault": without arguments the clan attacks the caller's side may use while the war
/// runs (none otherwise); with {"nick", "assaultId"} a fight with a member of the other side for
/// one standard of the attack.
void clanAssault(CommandCall& call) {
    const int side = warSideOf(call, call.character);
    if (!call.msg.hasKey("nick") && !call.msg.hasKey("assaultId")) {
        core::Amf list(core::AmfKind::Array);
        if (side != 0 && clanWarRunning(call))
            for (const facts::ClanAssaultFacts& a : facts::kClanAssaults) addAssaultEntry(list, a.id);
        call.replyFields["assaults"] = std::move(list);
        return;
    }
    if (side == 0) return call.fail(kNoClan);
    const Character* target = attackTarget(call);
    if (!target) return;
    const int targetSide = warSideOf(call, *target);
    if (!clanWarRunning(call) || targetSide == 0 || targetSide == side) return call.fail(kNotAtWar);
    int assaultId = 0;
    const facts::ClanAssaultFacts* facts = commandWholeNumber(call.msg.get("assaultId"), assaultId)
                                               ? facts::clanAssaultFacts(assaultId)
                                               : nullptr;
    if (!facts) return call.fail(kNoSuchAssault);
    const std::string itemId = itemHeldIn(call.character, facts->itemTplId, "bag");
    if (itemId.empty()) return call.fail(kNoStandard);
    call.note = "nick " + target->nick + " clan assault " + std::to_string(assaultId);
    takeItemUnit(call, itemId, "bag");
    call.changed = true;
    startPlayerFight(call, *target, assaultId);
    call.logLines.push_back("clanAssault " + std::to_string(call.character.uid) + " of clan " + std::to_string(side) +
                            " on " + std::to_string(target->uid) + " of clan " + std::to_string(targetSide));
}

/// "instantKill" {"botTplId"}: the lone monster of that template on the character's location
/// killed at once for the price of its level; the lone monster's rewards.
void instantKill(CommandCall& call) {
    Character& c = call.character;
    if (c.fight.active()) return call.fail(fighttext::kAlreadyInFight);
    int botTplId = 0;
    const facts::RoamingBotFacts* bot =
        commandWholeNumber(call.msg.get("botTplId"), botTplId) ? facts::loneMonsterOfTpl(botTplId, c.areaId) : nullptr;
    if (!bot) return call.fail(kNoMonster);
    const facts::MonsterFightFacts monster = facts::monsterFight(*bot);
    const auto maxLevel = c.attrs.find(facts::kInstantKillMaxLevelAttr);
    const int level = monster.level;
    if (botTplId != facts::kInstantKillBotTpl || maxLevel == c.attrs.end() || level > maxLevel->second ||
        level > facts::kInstantKillPriceLevels)
        return call.fail(kNoInstantKill);
    if (c.instantKillTime > 0 && call.now < c.instantKillTime + facts::kInstantKillCooldown)
        return call.fail(kTooEarly);
    if (c.gameMoney < facts::kInstantKillPrice) return call.fail(kNoMoney);
    c.gameMoney += monster.money - facts::kInstantKillPrice;
    c.exp += monster.exp;
    c.instantKillTime = call.now;
    call.changed = true;
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["money"]["1"] = c.gameMoney;
    info["money"]["2"] = c.realMoney;
    info["exp"] = c.exp;
    riseOnExperience(call.session, c, info);
    info["instantKillTime"] = c.instantKillTime;
    call.events.push_back(std::move(info));
    call.logLines.push_back("instantKill " + std::to_string(c.uid) + " " + std::to_string(botTplId));
}

}  // namespace

void addAttackCommands(CommandTable& table) {
    table.add("attackUser", attackUser);
    table.add("assault", assault);
    table.add("clanAssault", clanAssault);
    table.add("instantKill", instantKill);
}

}  // namespace qm::devserver
