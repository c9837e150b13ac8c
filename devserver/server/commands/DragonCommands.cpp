// The character's dragon: "dragonRename" {"nick"} names it, free the first time and afterwards for
// the rename price in reals. The name is checked as text (valid UTF-8, 3 to 20 UTF-16 units);
// every refusal changes nothing. The price is the generator's fact, never the client's.
// "dragonLevelUp" {"botTplId"} chooses the first dragon with an egg from the bag.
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

/// "dragonLevelUp" {"botTplId"} without a dragon: the choice. The template must be a first-rank
/// kind of the facts, the character's level at least the settings' minimum and one egg in the
/// bag; the egg is taken and the dragon made (empty name, class 0, full health, the template's
/// skills, no talents or buffs); "dragonInfo" with the whole record follows.
void dragonLevelUp(CommandCall& call) {
    Character& c = call.character;
    if (c.dragon.get("botTplId").toInt() != 0) return call.fail(kDragonExists);
    int botTplId = 0;
    if (!commandWholeNumber(call.msg.get("botTplId"), botTplId) || !devcontent::dragonKind(botTplId))
        return call.fail(kDragonUnknown);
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
    info["skills"]["maxHp"] = devcontent::kStartDragonMaxHp;
    for (const devcontent::DragonSkillFacts& skill : devcontent::kStartDragonSkills)
        info["skills"][skill.code] = skill.value;
    info["buffs"].setKind(core::AmfKind::Array);
    info["talents"].setKind(core::AmfKind::Array);
    return info;
}

void addDragonCommands(CommandTable& table) {
    table.add("dragonRename", dragonRename);
    table.add("dragonLevelUp", dragonLevelUp);
}

}  // namespace qm::devserver
