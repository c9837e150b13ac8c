// Moderation: the staff punish a character by template ("setPunishment"), gag its chat ("setGag"),
// and the punished buy a punishment out ("punishmentBuyout"). Rights come from the run's options, prices from the
// moderation facts; the client's word decides neither. The senior staff list and lift punishments
// ("getPunishments", "unsetPunishment") and end gags ("unsetGag").

#include <string>

#include "devserver/content/ModerationFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

// Each handler checks the whole request first and refuses through call.fail with one of these
// texts; only after that does it change a character. A change to the caller is made directly on
// call.character and marked with call.changed, while a change to another character is queued in
// call.othersChanges as a function to run on that uid's record. Punishment changes also send the
// new list, which for another character is computed on a changed copy. hasStaffAccess guards the
// staff commands, and punishmentBuyout needs no right because it reaches only the caller's own
// record.
const char* const kModNoRights = "Недостаточно прав";
const char* const kModNoPlayer = "Игрок не найден";
const char* const kModBadTpl = "Неверный шаблон";
const char* const kModBadType = "Неверный тип наказания";
const char* const kModBadMoneyType = "Неверный тип валюты";
const char* const kModBadBuyout = "Неверная сумма выкупа";
const char* const kModNoReason = "Укажите причину";
const char* const kModNotFound = "Наказание не найдено";
const char* const kModNoBuyout = "Без права на выкуп";
const char* const kModNoMoney = "Недостаточно денег";
const char* const kModBadPeriod = "Неверный срок";
const char* const kModNotGagged = "Кляп не наложен";

// The event carries the full list and not the one entry that changed, so build it after the
// change, from a character that already has it.
core::Amf punishmentInfoEvent(const Character& c) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "punishmentInfo";
    evt["punishments"] = punishmentsOf(c);
    return evt;
}

// An absent key and a malformed number both give false, so the caller answers them with one
// refusal. When the key is absent, out keeps its value.
bool modWhole(const core::Amf& msg, const char* key, int& out) {
    return msg.hasKey(key) && commandWholeNumber(msg.get(key), out);
}

/// "setPunishment": the short form {"nick", "tplId"} from "guard" or "superGuard" (real-money
/// templates only with "superGuard"), the full form {"nick", "type", "moneyType", "buyout",
/// "reason", "tplId"} from "superGuard" only.
void setPunishment(CommandCall& call) {
    const std::string& actor = call.character.nick;
    // Kept in a variable because it decides twice more below: it opens the full form and the
    // templates priced in money type 2. "superGuard" alone is enough, without a "guard" entry
    // beside it.
    const bool super = hasStaffAccess(&call.moderators, &call.access, actor, "superGuard");
    if (!super && !hasStaffAccess(&call.moderators, &call.access, actor, "guard")) return call.fail(kModNoRights);
    const core::Amf& nick = call.msg.get("nick");
    int tplId = 0;
    if (!nick.isString() || !modWhole(call.msg, "tplId", tplId)) return call.fail(kModBadTpl);
    // One of the four keys is enough to select the full form. A message with just "reason" added
    // is therefore not treated as a template punishment: a "guard" is refused for rights, a
    // "superGuard" for the missing type.
    const bool full = call.msg.hasKey("type") || call.msg.hasKey("moneyType") || call.msg.hasKey("buyout") ||
                      call.msg.hasKey("reason");
    core::Amf record(core::AmfKind::Array);
    if (full) {
        if (!super) return call.fail(kModNoRights);
        int type = 0, moneyType = 0, buyout = 0;
        if (!modWhole(call.msg, "type", type) || !devcontent::findPunishmentType(type)) return call.fail(kModBadType);
        if (!modWhole(call.msg, "moneyType", moneyType) || (moneyType != 1 && moneyType != 2))
            return call.fail(kModBadMoneyType);
        // Zero is accepted and makes a punishment that cannot be bought out, since
        // punishmentBuyout wants at least 1.
        if (!modWhole(call.msg, "buyout", buyout) || buyout < 0 || buyout > devcontent::kMaxPunishmentBuyout)
            return call.fail(kModBadBuyout);
        const core::Amf& reason = call.msg.get("reason");
        if (!reason.isString() || reason.toString().empty()) return call.fail(kModNoReason);
        record["type"] = type;
        record["reason"] = reason.toString();
        record["buyout"] = buyout;
        record["moneyType"] = moneyType;
    } else {
        const devcontent::PunishmentTplFacts* tpl = devcontent::findPunishmentTpl(tplId);
        // A plain "guard" asking for a template in money type 2 gets the same refusal as for an
        // unknown template id.
        if (!tpl || (!super && tpl->moneyType == 2)) return call.fail(kModBadTpl);
        record["type"] = tpl->type;
        record["reason"] = tpl->reason;
        record["buyout"] = tpl->buyout;
        record["moneyType"] = tpl->moneyType;
    }
    const Character* target = call.players.findByNick(nick.toString());
    if (!target) return call.fail(kModNoPlayer);
    const int targetUid = target->uid;
    record["author"] = actor;
    record["time"] = call.now;
    call.note = std::to_string(call.character.uid) + " -> " + std::to_string(targetUid);
    // The function owns its copy of the record and is mutable because the id is filled in only
    // when it runs, from the counter of the character it runs on. With nextPunishmentId at 4, the
    // record gets id 4, is stored under "4", and the counter moves to 5, so key and id agree.
    auto punish = [record](Character& c) mutable {
        record["id"] = c.nextPunishmentId;
        c.punishments[std::to_string(c.nextPunishmentId++)] = record;
    };
    // The caller's own record is call.character, so punishing oneself takes effect at once and is
    // reported in call.events.
    if (targetUid == call.character.uid) {
        punish(call.character);
        call.changed = true;
        call.events.push_back(punishmentInfoEvent(call.character));
        return;
    }
    // The target's record as it will be stored, for its event.
    Character after = *target;
    // This run only serves the event. The queued function draws the id again from the record it is
    // applied to, so the event shows the stored id as long as the counter is the same both times.
    punish(after);
    call.othersChanges.emplace_back(targetUid, punish);
    call.othersEvents.emplace_back(targetUid, punishmentInfoEvent(after));
}

/// The online character the call's "nick" names; null when it is not a text or names nobody.
const Character* modTargetByNick(const CommandCall& call) {
    const core::Amf& nick = call.msg.get("nick");
    return nick.isString() ? call.players.findByNick(nick.toString()) : nullptr;
}

/// "setGag" {"nick", "period", "reason"} from "gameModerator" or "gameSuperModerator": the
/// character's chat lines are refused for one of the facts' periods, kept in its account file.
void setGag(CommandCall& call) {
    const std::string& actor = call.character.nick;
    // A nick on the moderators list passes the first test without an access entry; the second flag
    // has to be granted by an entry.
    if (!hasStaffAccess(&call.moderators, &call.access, actor, "gameModerator") &&
        !hasStaffAccess(&call.moderators, &call.access, actor, "gameSuperModerator"))
        return call.fail(kModNoRights);
    const Character* target = modTargetByNick(call);
    if (!target) return call.fail(kModNoPlayer);
    int period = 0;
    // Stays false when the period is missing, is not a whole number or equals none of the listed
    // lengths, so a value between two listed ones is refused and not rounded.
    bool known = false;
    if (modWhole(call.msg, "period", period))
        for (const devcontent::GagPeriodFacts& facts : devcontent::kGagPeriods) known = known || facts.seconds == period;
    if (!known) return call.fail(kModBadPeriod);
    const core::Amf& reason = call.msg.get("reason");
    // An empty text also gives npos here, so this one search refuses both empty and blank reasons.
    if (!reason.isString() || reason.toString().find_first_not_of(" \t\n") == std::string::npos)
        return call.fail(kModNoReason);
    const int targetUid = target->uid;
    // An absolute end time: at 1000 with a period of 600 the gag ends at 1600. It replaces a
    // running gag and is not added to it. Being computed now, the end does not shift if the queued
    // change is applied later.
    const double until = call.now + period;
    call.note = std::to_string(call.character.uid) + " -> " + std::to_string(targetUid) + " " + std::to_string(period);
    auto gag = [until](Character& c) { c.gagUntil = until; };
    if (targetUid == call.character.uid) {
        gag(call.character);
        call.changed = true;
        return;
    }
    call.othersChanges.emplace_back(targetUid, gag);
}

/// "punishmentBuyout" {"id"}: the caller's own punishment with a buy-out, paid from its balance of
/// the punishment's currency; the money event, then the punishments without it.
void punishmentBuyout(CommandCall& call) {
    Character& c = call.character;
    int id = 0;
    if (!modWhole(call.msg, "id", id)) return call.fail(kModNotFound);
    const std::string key = std::to_string(id);
    if (!c.punishments.hasKey(key)) return call.fail(kModNotFound);
    const core::Amf& record = c.punishments.get(key);
    // record refers to the entry inside c.punishments, so price and currency are copied out before
    // the erase below ends that reference.
    const int buyout = record.get("buyout").toInt();
    if (buyout < 1) return call.fail(kModNoBuyout);
    const bool real = record.get("moneyType").toInt() == 2;
    // An exact balance is enough: 50 pays a buyout of 50 and leaves 0. The check keeps the
    // subtraction from taking the balance below zero.
    if ((real ? c.realMoney : c.gameMoney) < buyout) return call.fail(kModNoMoney);
    (real ? c.realMoney : c.gameMoney) -= buyout;
    c.punishments.erase(key);
    call.changed = true;
    call.note = std::to_string(id) + " " + std::to_string(buyout);
    // Both events are built after the payment and the erase, so they show the new balance and the
    // shortened list.
    call.events.push_back(moneyInfoEvent(c));
    call.events.push_back(punishmentInfoEvent(c));
}

/// The staff's view of a character's punishments: with their author and time.
core::Amf punishmentsForStaff(const Character& character) {
    // Starts from the character's own view, so the shared fields have one source. Both loops walk
    // the same punishments, so map[key] finds an existing entry and only adds to it.
    core::Amf map = punishmentsOf(character);
    for (const auto& [key, p] : character.punishments.members()) {
        core::Amf& out = map[key];
        // A record stored without an author or time is shown with an empty text and 0.
        out["author"] = p.hasKey("author") ? p.get("author").toString() : std::string();
        out["time"] = p.hasKey("time") ? p.get("time").toDouble() : 0.0;
    }
    return map;
}

/// "getPunishments" {"nick"} from "superGuard": the character's punishments by id.
void getPunishments(CommandCall& call) {
    if (!hasStaffAccess(&call.moderators, &call.access, call.character.nick, "superGuard"))
        return call.fail(kModNoRights);
    const Character* target = modTargetByNick(call);
    if (!target) return call.fail(kModNoPlayer);
    call.note = std::to_string(call.character.uid) + " -> " + std::to_string(target->uid);
    call.replyFields["punishments"] =
        punishmentsForStaff(target->uid == call.character.uid ? call.character : *target);
}

/// "unsetPunishment" {"nick", "id"} from "superGuard": the punishment leaves the character's
/// account file; the character gets what is left.
void unsetPunishment(CommandCall& call) {
    if (!hasStaffAccess(&call.moderators, &call.access, call.character.nick, "superGuard"))
        return call.fail(kModNoRights);
    const Character* target = modTargetByNick(call);
    if (!target) return call.fail(kModNoPlayer);
    int id = 0;
    if (!modWhole(call.msg, "id", id)) return call.fail(kModNotFound);
    const std::string key = std::to_string(id);
    const int targetUid = target->uid;
    if (targetUid == call.character.uid) {
        // Presence is tested on the same record that is about to change, so an unknown id is
        // refused before an event or a change is made.
        if (!call.character.punishments.hasKey(key)) return call.fail(kModNotFound);
        call.character.punishments.erase(key);
        call.changed = true;
        call.events.push_back(punishmentInfoEvent(call.character));
    } else {
        if (!target->punishments.hasKey(key)) return call.fail(kModNotFound);
        Character after = *target;
        after.punishments.erase(key);
        // The key is captured by value because the function outlives this call's local variables.
        call.othersChanges.emplace_back(targetUid, [key](Character& c) { c.punishments.erase(key); });
        call.othersEvents.emplace_back(targetUid, punishmentInfoEvent(after));
    }
    call.note = std::to_string(call.character.uid) + " -> " + std::to_string(targetUid) + " " + key;
}

/// "unsetGag" {"nick", "reason"} from "gameSuperModerator": a running gag ends.
void unsetGag(CommandCall& call) {
    // Narrower than setGag: "gameModerator" may impose a gag but not end one.
    if (!hasStaffAccess(&call.moderators, &call.access, call.character.nick, "gameSuperModerator"))
        return call.fail(kModNoRights);
    const Character* target = modTargetByNick(call);
    if (!target) return call.fail(kModNoPlayer);
    const Character& current = target->uid == call.character.uid ? call.character : *target;
    // A gag whose end has been reached counts as none, as does the 0 that ungag writes, so ending
    // the same gag twice is refused the second time.
    if (current.gagUntil <= call.now) return call.fail(kModNotGagged);
    const core::Amf& reason = call.msg.get("reason");
    if (!reason.isString() || reason.toString().find_first_not_of(" \t\n") == std::string::npos)
        return call.fail(kModNoReason);
    const int targetUid = target->uid;
    call.note = std::to_string(call.character.uid) + " -> " + std::to_string(targetUid);
    auto ungag = [](Character& c) { c.gagUntil = 0; };
    if (targetUid == call.character.uid) {
        ungag(call.character);
        call.changed = true;
        return;
    }
    call.othersChanges.emplace_back(targetUid, ungag);
}

}  // namespace

// Flags match exactly and none implies another, so a command open to two ranks must ask for both.
// The moderators list grants "gameModerator" only. An empty nick is turned away first, so it can
// never match an entry.
bool hasStaffAccess(const std::vector<std::string>* moderators,
                    const std::vector<std::pair<std::string, std::string>>* access, const std::string& nick,
                    const std::string& flag) {
    if (nick.empty()) return false;
    if (flag == "gameModerator" && isStaffNick(moderators, nick)) return true;
    if (!access) return false;
    for (const auto& [who, what] : *access)
        if (who == nick && what == flag) return true;
    return false;
}

// Copies chosen fields instead of the whole record, which keeps the author and time out of what
// the punished character receives; punishmentsForStaff adds them back.
core::Amf punishmentsOf(const Character& character) {
    core::Amf map(core::AmfKind::Array);
    for (const auto& [key, p] : character.punishments.members()) {
        core::Amf& out = map[key];
        out["id"] = p.get("id").toInt();
        out["type"] = p.get("type").toInt();
        out["reason"] = p.get("reason").toString();
        out["buyout"] = p.get("buyout").toInt();
        out["moneyType"] = p.get("moneyType").toInt();
    }
    return map;
}

void addModerationCommands(CommandTable& table) {
    table.add("setPunishment", setPunishment);
    table.add("setGag", setGag);
    table.add("punishmentBuyout", punishmentBuyout);
    table.add("getPunishments", getPunishments);
    table.add("unsetPunishment", unsetPunishment);
    table.add("unsetGag", unsetGag);
}

}  // namespace qm::devserver
