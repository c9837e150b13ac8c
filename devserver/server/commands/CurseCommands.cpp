// "curse": a curse scroll or a machinoid of the sender's bag is cast on another player. The double
// takes the curse from its own facts: the item's template names the curse, whose buff the target
// gets for the curse's time. A refusal changes nothing.

#include <string>

#include "devserver/content/CurseFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

const char* const kCurseNoItem = "Предмет не найден";
const char* const kCurseNotCurse = "Этот предмет нельзя применить";
const char* const kCurseNoPlayer = "Игрок не найден";
const char* const kCurseSelf = "Нельзя применить на себя";

/// The first buff id the character holds no buff under.
int freeCurseBuffId(const Character& c) {
    int id = 2000;
    while (c.buffs.hasKey(std::to_string(id)) || c.fightBuffs.hasKey(std::to_string(id))) ++id;
    return id;
}

void castCurse(CommandCall& call) {
    const core::Amf& idField = call.msg.get("id");
    const core::Amf& nickField = call.msg.get("nick");
    if (!idField.isString()) return call.fail(kCurseNoItem);
    if (!nickField.isString()) return call.fail(kCurseNoPlayer);
    Character& c = call.character;
    const std::string itemId = idField.toString();
    if (!c.items.hasKey(itemId) || itemUnitsIn(c.items.get(itemId), "bag") <= 0) return call.fail(kCurseNoItem);
    const devcontent::CurseFacts* curse = devcontent::curseByItemTpl(c.items.get(itemId).get("itemTplId").toInt());
    if (!curse) return call.fail(kCurseNotCurse);
    const std::string nick = nickField.toString();
    if (nick == c.nick) return call.fail(kCurseSelf);
    const Character* target = call.players.findByNick(nick);
    if (!target) return call.fail(kCurseNoPlayer);
    if (target->uid == c.uid) return call.fail(kCurseSelf);

    takeItemUnit(call, itemId, "bag");
    core::Amf buff(core::AmfKind::Array);
    buff["id"] = freeCurseBuffId(*target);
    buff["itemTplId"] = curse->buffItemTplId;
    buff["createTime"] = call.now;
    buff["expireTime"] = call.now + devcontent::kCurseSeconds;
    buff["denyDrop"] = true;
    buff["injuryId"] = 0;
    const std::string key = std::to_string(buff.get("id").toInt());
    call.othersChanges.push_back({target->uid, [key, buff](Character& other) { other.buffs[key] = buff; }});
    core::Amf added = buff;
    added["evt"] = "addBuff";
    call.othersEvents.push_back({target->uid, std::move(added)});
    call.changed = true;
    call.note = "curse " + std::to_string(curse->id) + " on " + target->nick;
}

}  // namespace

void addCurseCommands(CommandTable& table) { table.add("curse", castCurse); }

}  // namespace qm::devserver
