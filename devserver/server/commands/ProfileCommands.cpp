// "getUserPubData": the public record of any character of the store, looked up by its nick;
// "getUserFullPubData": its public data with the items it wears; "dropGift": throws away a gift
// the character holds.
#include <string>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

const char* const kPlayerNotFound = "Игрок не найден";
const char* const kBadNick = "Неверный ник";
const char* const kGiftNotFound = "Подарок не найден";
constexpr std::size_t kMaxNickBytes = 32;

/// The character the call's "nick" names; null after refusing the call.
const Character* findNamed(CommandCall& call) {
    const core::Amf& nick = call.msg.get("nick");
    if (!nick.isString()) {
        call.fail(kBadNick);
        return nullptr;
    }
    const std::string wanted = nick.toString();
    const Character* found = nullptr;
    if (!wanted.empty()) {
        if (wanted == call.character.nick)
            found = &call.character;
        else if (call.players)
            found = call.players->findByNick(wanted);
    }
    if (!found) call.fail(kPlayerNotFound);
    return found;
}

}  // namespace

core::Amf publicRecord(const Character& character, bool online) {
    core::Amf record(core::AmfKind::Array);
    record["id"] = character.uid;
    record["nick"] = character.nick;
    record["level"] = character.level;
    record["kind"] = character.kind;
    record["gender"] = character.gender;
    record["rank"] = 0;
    record["rank2"] = 0;
    record["online"] = online;
    record["areaId"] = character.areaId;
    if (const DevGroup* party = characterGroup(character.uid, false)) record["partyId"] = party->id;
    if (const DevGroup* raid = characterGroup(character.uid, true)) record["raidId"] = raid->id;
    if (character.fight.active()) {
        core::Amf& fight = record["fight"];
        fight["fightId"] = character.fight.id;
        fight["assaultId"] = 0;  // the double starts no assaults
    }
    return record;
}

void addProfileCommands(CommandTable& table) {
    // "dropGift" {"id"}: the gift leaves the character; the event "dropGift" {"id"} follows.
    table.add("dropGift", [](CommandCall& call) {
        Character& c = call.character;
        int id = 0;
        if (!commandWholeNumber(call.msg.get("id"), id)) return call.fail(kGiftNotFound);
        const std::string key = std::to_string(id);
        if (!c.gifts.get(key).isArray()) return call.fail(kGiftNotFound);
        c.gifts.erase(key);
        core::Amf dropped(core::AmfKind::Array);
        dropped["evt"] = "dropGift";
        dropped["id"] = id;
        call.events.push_back(std::move(dropped));
        call.changed = true;
        call.note = "gift " + key;
    });
    table.add("getUserPubData", [](CommandCall& call) {
        const Character* found = findNamed(call);
        if (!found) return;
        const bool online = found == &call.character || (call.players && call.players->isOnline(found->uid));
        call.replyFields = publicRecord(*found, online);
    });
    table.add("getUserFullPubData", [](CommandCall& call) {
        // A nick longer than any the double gives out names nobody.
        const core::Amf& asked = call.msg.get("nick");
        if (asked.isString() && asked.toString().size() > kMaxNickBytes) return call.fail(kPlayerNotFound);
        const Character* found = findNamed(call);
        if (!found) return;
        const bool online = found == &call.character || (call.players && call.players->isOnline(found->uid));
        core::Amf record(core::AmfKind::Array);
        record["nick"] = found->nick;
        record["level"] = found->level;
        record["kind"] = found->kind;
        record["gender"] = found->gender;
        record["rank"] = 0;
        record["rank2"] = 0;
        record["online"] = online;
        record["areaId"] = found->areaId;
        record["trend"] = devcontent::kStartTrend;
        record["registerTime"] = found->registerTime;
        record["lastLoginTime"] = found->loginTime;
        core::Amf& skills = record["skills"];
        skills.setKind(core::AmfKind::Array);
        for (const devcontent::StatAttrFacts& stat : devcontent::kStatAttrs) skills[stat.code] = stat.value;
        if (!found->outward.isUndefined()) record["outward"] = found->outward;
        record["buffs"] = found->buffs;
        // Its dragon as "dragonInfo" carries it; {"botTplId": 0} without one.
        core::Amf& dragon = record["dragon"];
        if (found->dragon.get("botTplId").toInt() != 0) {
            dragon = dragonInfoEvent(*found, call.now);
            dragon.erase("evt");
        } else {
            dragon = core::Amf(core::AmfKind::Array);
            dragon["botTplId"] = 0;
        }
        core::Amf& items = record["items"];
        items = core::Amf(core::AmfKind::Array);
        // Only what it wears, as stored.
        for (auto it = found->items.membersBegin(); it != found->items.membersEnd(); ++it)
            if (it->second.get("slot").toInt() != 0) items[it->first] = it->second;
        call.replyFields = record;
    });
}

}  // namespace qm::devserver
