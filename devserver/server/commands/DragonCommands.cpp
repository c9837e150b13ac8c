// The character's dragon: "dragonRename" {"nick"} names it, free the first time and afterwards for
// the rename price in reals. The name is checked as text (valid UTF-8, 3 to 20 UTF-16 units);
// every refusal changes nothing. The price is the generator's fact, never the client's.
// "dragonLevelUp" {"botTplId"} chooses the first dragon with an egg from the bag, and with a dragon
// raises it to its next template. "dragonLearnTalent" {"talentId"} and "dragonResetTalentGroup"
// {"groupId"} learn and forget the talent branches. Costs and conditions are the facts'.
#include <string>
#include <vector>

#include "devserver/content/DragonFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Utf8Text.h"

namespace qm::devserver {
namespace {

const char* const kDragonNone = "Дракона нет";
const char* const kDragonBadNick = "Неверное имя дракона";
const char* const kDragonNoMoney = "Недостаточно реалов";

/// The UTF-16 units of the text; -1 when it is not valid UTF-8.
long utf16Units(const std::string& text) {
    std::vector<char32_t> chars;
    if (!decodeUtf8(text, chars)) return -1;
    long units = 0;
    for (char32_t c : chars) units += c > 0xFFFF ? 2 : 1;
    return units;
}

void dragonRename(CommandCall& call) {
    Character& c = call.character;
    if (!c.dragon.isArray()) return call.fail(kDragonNone);
    const core::Amf& nickValue = call.msg.get("nick");
    if (!nickValue.isString()) return call.fail(kDragonBadNick);
    const std::string nick = nickValue.toString();
    // Twenty units take at most 80 bytes: longer text is refused before it is decoded.
    if (nick.size() > 4 * static_cast<std::size_t>(devcontent::kDragonNickMaxUnits)) return call.fail(kDragonBadNick);
    if (!isShownText(nick)) return call.fail(kDragonBadNick);
    const long units = utf16Units(nick);
    if (units < devcontent::kDragonNickMinUnits || units > devcontent::kDragonNickMaxUnits)
        return call.fail(kDragonBadNick);
    const bool paid = !c.dragon.get("nick").toString().empty();
    if (paid && c.realMoney < devcontent::kDragonRenamePrice) return call.fail(kDragonNoMoney);

    c.dragon["nick"] = nick;
    if (paid) c.realMoney -= devcontent::kDragonRenamePrice;
    call.changed = true;
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "dragonInfo";
    info["nick"] = nick;
    call.events.push_back(std::move(info));
    if (paid) {
        core::Amf money(core::AmfKind::Array);
        money["evt"] = "userInfo";
        money["money"]["1"] = c.gameMoney;
        money["money"]["2"] = c.realMoney;
        call.events.push_back(std::move(money));
    }
    call.note = paid ? "paid " + std::to_string(devcontent::kDragonRenamePrice) : std::string("free");
}

const char* const kDragonExists = "Дракон уже есть";
const char* const kDragonNoEgg = "Нет предмета для выбора дракона";
const char* const kDragonLowLevel = "Недостаточный уровень";
const char* const kDragonUnknown = "Нет такого дракона";

/// Units of a template in the bag over every stack.
int dragonBagUnits(const Character& c, int itemTplId) {
    int units = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
    return units;
}

/// Takes units of a template from the bag, stack by stack; the caller checked they are there.
void takeBagUnits(CommandCall& call, int itemTplId, int count) {
    while (count > 0) {
        std::string stack;
        for (const auto& [id, item] : call.character.items.members())
            if (item.get("itemTplId").toInt() == itemTplId && itemUnitsIn(item, "bag") > 0) {
                stack = id;
                break;
            }
        if (stack.empty()) return;
        takeItemUnit(call, stack, "bag");
        --count;
    }
}

const char* const kDragonNoRankItem = "Нет предмета для улучшения дракона";
const char* const kDragonNoExp = "Недостаточно мастерства";
const char* const kDragonNoEssences = "Недостаточно эссенций";

/// "dragonLevelUp" with a dragon: the template must be the dragon's next one (same kind, level
/// one higher), the character's level at least the new level, "dragonExp" at least the rank's
/// "exp", and one rank item and the rank's "essences" of the element's substance in the bag,
/// which are taken.
void dragonUpgrade(CommandCall& call, int botTplId) {
    Character& c = call.character;
    int kind = 0, level = 0, wantedKind = 0, wantedLevel = 0;
    if (!devcontent::dragonTplFacts(c.dragon.get("botTplId").toInt(), kind, level) ||
        !devcontent::dragonTplFacts(botTplId, wantedKind, wantedLevel) || wantedKind != kind ||
        wantedLevel != level + 1)
        return call.fail(kDragonUnknown);
    const devcontent::DragonRankFacts* rank = devcontent::dragonHigherRank(wantedLevel);
    if (!rank) return call.fail(kDragonUnknown);
    if (c.level < wantedLevel) return call.fail(kDragonLowLevel);
    const auto exp = c.attrs.find(devcontent::kDragonExpAttr);
    if ((exp == c.attrs.end() ? 0 : exp->second) < rank->exp) return call.fail(kDragonNoExp);
    if (dragonBagUnits(c, rank->itemTplId) < 1) return call.fail(kDragonNoRankItem);
    const int substance = devcontent::dragonSubstanceTpl(devcontent::kDragonKinds[kind].dmgType);
    if (rank->essences > 0 && (substance == 0 || dragonBagUnits(c, substance) < rank->essences))
        return call.fail(kDragonNoEssences);
    takeBagUnits(call, rank->itemTplId, 1);
    if (rank->essences > 0) takeBagUnits(call, substance, rank->essences);
    c.dragon["botTplId"] = botTplId;
    call.events.push_back(dragonInfoEvent(c, call.now));
    call.changed = true;
    call.note = "dragon level " + std::to_string(wantedLevel) + " " + std::to_string(botTplId);
}

/// "dragonLevelUp" {"botTplId"} without a dragon: the choice. The template must be a first-rank
/// kind of the facts, the character's level at least the settings' minimum and one egg in the
/// bag; the egg is taken and the dragon made (empty name, class 0, full health, the template's
/// skills, no talents or buffs); "dragonInfo" with the whole record follows.
void dragonLevelUp(CommandCall& call) {
    Character& c = call.character;
    int botTplId = 0;
    const bool whole = commandWholeNumber(call.msg.get("botTplId"), botTplId);
    if (c.dragon.get("botTplId").toInt() != 0) {
        if (!whole) return call.fail(kDragonUnknown);
        if (devcontent::dragonKind(botTplId)) return call.fail(kDragonExists);
        return dragonUpgrade(call, botTplId);
    }
    if (!whole || !devcontent::dragonKind(botTplId)) return call.fail(kDragonUnknown);
    if (c.level < devcontent::kDragonMinUserLevel) return call.fail(kDragonLowLevel);
    std::string egg;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == devcontent::kDragonEggItemTpl && itemUnitsIn(item, "bag") > 0) {
            egg = id;
            break;
        }
    if (egg.empty()) return call.fail(kDragonNoEgg);
    takeItemUnit(call, egg, "bag");
    c.dragon = core::Amf(core::AmfKind::Array);
    c.dragon["botTplId"] = botTplId;
    c.dragon["nick"] = std::string();
    call.events.push_back(dragonInfoEvent(c, call.now));
    call.changed = true;
    call.note = "dragon " + std::to_string(botTplId);
}

const char* const kTalentUnavailable = "Талант недоступен";
const char* const kTalentNoResources = "Недостаточно ресурсов";
const char* const kTalentNothingToReset = "Нечего сбрасывать";

/// The dragon's element; 0 for a template outside the facts.
int dragonElement(const Character& c) {
    int kind = 0, level = 0;
    return devcontent::dragonTplFacts(c.dragon.get("botTplId").toInt(), kind, level)
               ? devcontent::kDragonKinds[kind].dmgType
               : 0;
}

/// "dragonLearnTalent" {"talentId"}: a talent of a branch of the dragon's element (or of every
/// element), one rank above the branch's learned one (1 when none), its level condition met and
/// its cost in the bag, which is taken; the branch's entry becomes the talent.
void dragonLearnTalent(CommandCall& call) {
    Character& c = call.character;
    if (c.dragon.get("botTplId").toInt() == 0) return call.fail(kDragonNone);
    int talentId = 0;
    if (!commandWholeNumber(call.msg.get("talentId"), talentId)) return call.fail(kTalentUnavailable);
    const devcontent::DragonTalentFacts* talent = devcontent::dragonTalent(talentId);
    const devcontent::DragonTalentGroupFacts* group = talent ? devcontent::dragonTalentGroup(talent->groupId) : nullptr;
    if (!group || (group->dmgType != 0 && group->dmgType != dragonElement(c))) return call.fail(kTalentUnavailable);
    const std::string key = std::to_string(group->id);
    const int learnedId = c.dragon.get("talents").get(key).toInt();
    const devcontent::DragonTalentFacts* learned = learnedId ? devcontent::dragonTalent(learnedId) : nullptr;
    if (talent->rank != (learned ? learned->rank : 0) + 1) return call.fail(kTalentUnavailable);
    if (c.level < talent->minLevel) return call.fail(kTalentUnavailable);
    if (dragonBagUnits(c, devcontent::kDragonTalentItemTpl) < talent->talentItems ||
        dragonBagUnits(c, talent->substanceTpl) < talent->substances)
        return call.fail(kTalentNoResources);
    takeBagUnits(call, devcontent::kDragonTalentItemTpl, talent->talentItems);
    takeBagUnits(call, talent->substanceTpl, talent->substances);
    if (!c.dragon.get("talents").isArray()) c.dragon["talents"] = core::Amf(core::AmfKind::Array);
    c.dragon["talents"][key] = talentId;
    call.events.push_back(dragonInfoEvent(c, call.now));
    call.changed = true;
    call.note = "talent " + std::to_string(talentId);
}

/// "dragonResetTalentGroup" {"groupId"}: a learned branch loses its entry; nothing is given back.
void dragonResetTalentGroup(CommandCall& call) {
    Character& c = call.character;
    if (c.dragon.get("botTplId").toInt() == 0) return call.fail(kDragonNone);
    int groupId = 0;
    if (!commandWholeNumber(call.msg.get("groupId"), groupId)) return call.fail(kTalentNothingToReset);
    const std::string key = std::to_string(groupId);
    if (!c.dragon.get("talents").isArray() || c.dragon.get("talents").get(key).toInt() == 0)
        return call.fail(kTalentNothingToReset);
    c.dragon["talents"].erase(key);
    call.events.push_back(dragonInfoEvent(c, call.now));
    call.changed = true;
    call.note = "reset " + key;
}

}  // namespace

core::Amf dragonInfoEvent(const Character& c, double now) {
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "dragonInfo";
    info["botTplId"] = c.dragon.get("botTplId").toInt();
    info["nick"] = c.dragon.get("nick").toString();
    info["trend"] = 0;
    // Full health: restored in the past.
    info["hpT0"] = now - 3600;
    info["hpT1"] = now - 60;
    // The template's skills (those of its level).
    int kind = 0, level = devcontent::kStartDragonLevel;
    devcontent::dragonTplFacts(c.dragon.get("botTplId").toInt(), kind, level);
    info["skills"]["maxHp"] = devcontent::kStartDragonMaxHp;
    for (const devcontent::DragonSkillFacts& skill : devcontent::kStartDragonSkills)
        info["skills"][skill.code] = devcontent::dragonSkillAt(skill.value, level);
    info["buffs"].setKind(core::AmfKind::Array);
    info["talents"].setKind(core::AmfKind::Array);
    if (c.dragon.get("talents").isArray())
        for (const auto& [group, talent] : c.dragon.get("talents").members()) info["talents"][group] = talent.toInt();
    return info;
}

void addDragonCommands(CommandTable& table) {
    table.add("dragonRename", dragonRename);
    table.add("dragonLevelUp", dragonLevelUp);
    table.add("dragonLearnTalent", dragonLearnTalent);
    table.add("dragonResetTalentGroup", dragonResetTalentGroup);
}

}  // namespace qm::devserver
