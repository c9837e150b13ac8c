// The character's dragon: "dragonRename" {"nick"} names it, free the first time and afterwards for
// the rename price in reals. The name is checked as text (valid UTF-8, 3 to 20 UTF-16 units);
// every refusal changes nothing. The price is the generator's fact, never the client's.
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

void addDragonCommands(CommandTable& table) { table.add("dragonRename", dragonRename); }

}  // namespace qm::devserver
