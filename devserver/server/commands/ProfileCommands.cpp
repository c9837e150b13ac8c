// "getUserPubData": the public record of any character of the store, looked up by its nick;
// "getUserFullPubData": its public data with the items it wears, its gifts, medals,
// achievements and clan (the generated auction sellers and the other made-up players the world
// shows by name answer from their facts); "dropGift":
// throws away a gift the character holds, unless its template forbids it; "gift": sends a gift
// of the catalogue to another character or to a clan, for its price.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/GiftFacts.h"

#include "devserver/content/ProfileFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Utf8Text.h"
#include "devserver/content/AuctionFacts.h"
#include "devserver/content/MountFacts.h"

namespace qm::devserver {
namespace {

const char* const kProfileNoPlayer = "Игрок не найден";
const char* const kBadNick = "Неверный ник";
const char* const kGiftNotFound = "Подарок не найден";
const char* const kGiftDenyDrop = "Этот подарок нельзя выкинуть";
const char* const kGiftBadArguments = "Неверные параметры подарка";
const char* const kGiftUnavailable = "Подарок недоступен";
const char* const kGiftToSelf = "Отправлять подарок себе нельзя";
const char* const kGiftNoClan = "Клан не найден";
const char* const kGiftNoAnonym = "Подарок нельзя отправить анонимно";
const char* const kGiftNoteTooLong = "Слишком длинная подпись";
const char* const kGiftNoMoney = "Недостаточно денег";
const char* const kGiftsFull = "У получателя слишком много подарков";
constexpr std::size_t kMaxNickBytes = 32;
/// The running gifts one character or clan may hold: free gifts must not grow a record without end.
constexpr int kMaxHeldGifts = 100;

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
        else
            found = call.players.findByNick(wanted);
    }
    if (!found) call.fail(kProfileNoPlayer);
    return found;
}

core::Amf idMap(const int* ids, int count, double now, bool achievements) {
    core::Amf map(core::AmfKind::Array);
    for (int i = 0; i < count && ids[i] != 0; ++i) {
        const std::string key = std::to_string(ids[i]);
        if (achievements) {
            core::Amf& entry = map[key];
            entry["id"] = ids[i];
            entry["time"] = now - 86400.0 * (i + 1);
            entry["score"] = 5;
        } else {
            map[key] = 1;
        }
    }
    return map;
}

core::Amf listedClanRecord(int clanId) {
    for (const devcontent::ListedClanFacts& clan : devcontent::kListedClans) {
        if (clan.id != clanId) continue;
        core::Amf record(core::AmfKind::Array);
        record["id"] = clan.id;
        record["title"] = clan.title;
        record["level"] = clan.level;
        record["kind"] = clan.kind;
        record["emblemId"] = clan.emblemId;
        record["icon"] = devcontent::clanEmblemIconPath(clan.emblemId);
        return record;
    }
    return core::Amf();
}

/// The public record of a made-up player of the facts: who it is, offline on the first location,
/// the generated class and the four stats grown with the level (a level-1 player has a new
/// character's), registered a month ago and last seen an hour ago.
core::Amf madeUpProfile(int id, const char* nick, int level, int kind, int gender, double now) {
    core::Amf record(core::AmfKind::Array);
    record["id"] = id;
    record["nick"] = nick;
    record["level"] = level;
    record["kind"] = kind;
    record["gender"] = gender;
    record["rank"] = 0;
    record["rank2"] = 0;
    record["online"] = false;
    record["areaId"] = devcontent::kStartAreaId;
    record["trend"] = devcontent::kStartTrend;
    core::Amf& skills = record["skills"];
    skills.setKind(core::AmfKind::Array);
    for (const devcontent::StatAttrFacts& stat : devcontent::kStatAttrs) skills[stat.code] = stat.value + level - 1;
    record["registerTime"] = now - 86400.0 * 30;
    record["lastLoginTime"] = now - 3600.0;
    return record;
}

/// A generated seller's full profile from its facts.
core::Amf sellerProfile(const devcontent::SellerProfileFact& fact, double now) {
    const devcontent::AuctionSeller& seller = devcontent::kAuctionSellers[fact.seller];
    core::Amf record = madeUpProfile(-(fact.seller + 1), seller.nick, seller.level, seller.kind, seller.gender, now);
    record["rank"] = fact.rank;
    record["rank2"] = fact.rank2;
    record["registerTime"] = now - 86400.0 * fact.daysRegistered;
    record["lastLoginTime"] = now - 3600.0 * fact.hoursSinceLogin;
    if (fact.botTplId != 0) record["botTplId"] = fact.botTplId;
    if (fact.clanId != 0) record["clan"] = listedClanRecord(fact.clanId);
    record["medals"] = idMap(fact.medals, 5, now, false);
    record["achievements"] = idMap(fact.achievements, 4, now, true);
    record["achievementsScore"] = fact.achievementsScore;
    core::Amf& gifts = record["gifts"];
    gifts = core::Amf(core::AmfKind::Array);
    for (int i = 0; i < 4 && fact.gifts[i].tplId != 0; ++i) {
        core::Amf& gift = gifts[std::to_string(i + 1)];
        gift["id"] = i + 1;
        gift["giftTplId"] = fact.gifts[i].tplId;
        gift["createTime"] = now - 3600.0 * (i + 1);
        gift["expireTime"] = 0.0;
        gift["author"] = fact.gifts[i].author;
        gift["note"] = fact.gifts[i].note;
    }
    if (fact.dragonNick) {
        // The whole dragon record, as a character's dragon is sent.
        Character owner;
        owner.dragon = core::Amf(core::AmfKind::Array);
        owner.dragon["botTplId"] = fact.dragonBotTplId;
        owner.dragon["nick"] = fact.dragonNick;
        core::Amf& dragon = record["dragon"];
        dragon = dragonInfoEvent(owner, now);
        dragon.erase("evt");
        dragon["trend"] = fact.dragonTrend;
    }
    // Some own mounts and one rides its first: its saddle buff runs an hour from now.
    record["buffs"] = core::Amf(core::AmfKind::Array);
    record["mounts"] = core::Amf(core::AmfKind::Array);
    for (const devcontent::SellerMountFact& mounts : devcontent::kSellerMounts) {
        if (mounts.seller != fact.seller) continue;
        for (int id : mounts.mountIds) record["mounts"].append(core::Amf(id));
        if (!mounts.saddled) continue;
        core::Amf& saddle = record["buffs"][std::to_string(devcontent::kStartSaddleBuffId)];
        saddle["id"] = devcontent::kStartSaddleBuffId;
        saddle["itemTplId"] = devcontent::findMount(mounts.mountIds[0])->saddleItemTplId;
        saddle["createTime"] = now;
        saddle["expireTime"] = now + devcontent::kStartBuffSeconds;
    }
    record["items"] = core::Amf(core::AmfKind::Array);
    return record;
}

/// The generated seller the call's "nick" names, unless a character of that nick exists.
const devcontent::SellerProfileFact* sellerAsked(const CommandCall& call) {
    const core::Amf& asked = call.msg.get("nick");
    if (!asked.isString() || asked.toString().size() > kMaxNickBytes) return nullptr;
    const std::string nick = asked.toString();
    if (nick == call.character.nick || (call.players.findByNick(nick))) return nullptr;
    return devcontent::findSellerProfile(nick.c_str());
}

/// The full profile of the made-up player the call's "nick" names, unless a character of that nick
/// exists: it holds no medal, achievement, gift, buff or mount and wears nothing. Undefined when
/// the nick names none.
core::Amf shownPlayerAsked(const CommandCall& call) {
    const core::Amf& asked = call.msg.get("nick");
    if (!asked.isString() || asked.toString().size() > kMaxNickBytes) return core::Amf();
    const std::string nick = asked.toString();
    if (nick == call.character.nick || (call.players.findByNick(nick))) return core::Amf();
    const devcontent::ShownPlayerFact* fact = devcontent::findShownPlayer(nick);
    if (!fact) return core::Amf();
    const int id = -(100 + static_cast<int>(fact - devcontent::kShownPlayers));
    core::Amf record = madeUpProfile(id, fact->nick, fact->level, fact->kind, 1, call.now);
    for (const char* key : {"medals", "achievements", "gifts", "buffs", "mounts", "items"})
        record[key] = core::Amf(core::AmfKind::Array);
    record["achievementsScore"] = 0;
    return record;
}

/// The clan of the clan facts that carries exactly that title; 0 when none.
int factClanId(const std::string& title) {
    if (title == devcontent::kDevClanTitle) return devcontent::kDevClanId;
    for (const devcontent::ListedClanFacts& clan : devcontent::kListedClans)
        if (title == clan.title) return clan.id;
    if (title == devcontent::kWarEnemyTitle) return devcontent::kWarEnemyClanId;
    return 0;
}

/// A template the character may send: known and not personal, or among the available gifts.
const devcontent::GiftTplFact* offeredGiftTpl(int tplId) {
    const devcontent::GiftTplFact* tpl = devcontent::findGiftTpl(tplId);
    if (!tpl || !tpl->personal) return tpl;
    const auto& available = devcontent::kAvailableGiftTpls;
    return std::find(std::begin(available), std::end(available), tplId) != std::end(available) ? tpl : nullptr;
}

bool giftExpired(const core::Amf& gift, double now) {
    const double expire = gift.get("expireTime").toDouble();
    return expire > 0 && expire <= now;
}

/// The gifts still running (no end, or an end to come).
int runningGifts(const core::Amf& gifts, double now) {
    int running = 0;
    for (const auto& [key, kept] : gifts.members())
        if (!giftExpired(kept, now)) ++running;
    return running;
}

/// The next free id among the gifts (keys "1", "2", ...).
int nextGiftId(const core::Amf& gifts) {
    int id = 1;
    for (const auto& [key, kept] : gifts.members()) id = std::max(id, std::atoi(key.c_str()) + 1);
    return id;
}

/// "gift" {"giftTplId", "nick", "note"?, "anonym"?}: decided from the gift facts and the store.
void sendGift(CommandCall& call, std::string& target) {
    const core::Amf& tplArg = call.msg.get("giftTplId");
    const core::Amf& nickArg = call.msg.get("nick");
    const core::Amf& noteArg = call.msg.get("note");
    const core::Amf& anonymArg = call.msg.get("anonym");
    int tplId = 0;
    if (!commandWholeNumber(tplArg, tplId) || !nickArg.isString() || !(noteArg.isUndefined() || noteArg.isString()) ||
        !(anonymArg.isUndefined() || anonymArg.kind == core::AmfKind::True ||
          anonymArg.kind == core::AmfKind::False))
        return call.fail(kGiftBadArguments);
    const std::string nick = nickArg.toString();
    const std::string note = noteArg.isString() ? noteArg.toString() : std::string();
    if (!isShownText(note, "\n")) return call.fail(kGiftBadArguments);
    if (!note.empty())
        if (const char* gagged = gagRefusal(call.character, call.now)) return call.fail(gagged);
    const bool anonym = anonymArg.kind == core::AmfKind::True;
    target = nick;
    const devcontent::GiftTplFact* tpl = offeredGiftTpl(tplId);
    if (!tpl) return call.fail(kGiftUnavailable);
    Character& c = call.character;
    if (nick.empty() || Utils::toUpper(nick) == Utils::toUpper(c.nick)) return call.fail(kGiftToSelf);
    int clanId = 0;
    const Character* recipient = nullptr;
    if (tpl->forClan) {
        clanId = factClanId(nick);
        if (clanId == 0) return call.fail(kGiftNoClan);
    } else {
        recipient = call.players.findByNick(nick);
        if (!recipient) return call.fail(kProfileNoPlayer);
    }
    if (anonym && tpl->denyAnonym) return call.fail(kGiftNoAnonym);
    if (note.size() > static_cast<std::size_t>(devcontent::kGiftNoteMaxBytes)) return call.fail(kGiftNoteTooLong);
    int& money = tpl->moneyType == 2 ? c.realMoney : c.gameMoney;
    if (money < tpl->price) return call.fail(kGiftNoMoney);
    if (runningGifts(tpl->forClan ? call.clans.giftsOf(clanId) : recipient->gifts, call.now) >= kMaxHeldGifts)
        return call.fail(kGiftsFull);

    core::Amf gift(core::AmfKind::Array);
    gift["giftTplId"] = tpl->id;
    gift["author"] = anonym ? std::string() : c.nick;
    gift["note"] = note;
    gift["createTime"] = call.now;
    gift["expireTime"] = call.now + tpl->validity;
    if (tpl->price != 0) {
        money -= tpl->price;
        call.events.push_back(moneyInfoEvent(c));
    }
    call.changed = true;
    if (tpl->forClan) {
        call.clans.addGift(clanId, std::move(gift));
        return;
    }
    gift["id"] = nextGiftId(recipient->gifts);
    const int uid = recipient->uid;
    // The gifts whose time is over leave the recipient's record as the new one comes.
    const double now = call.now;
    call.othersChanges.push_back({uid, [gift, now](Character& other) {
                                      std::vector<std::string> over;
                                      for (const auto& [key, kept] : other.gifts.members())
                                          if (giftExpired(kept, now)) over.push_back(key);
                                      for (const std::string& key : over) other.gifts.erase(key);
                                      other.gifts[std::to_string(gift.get("id").toInt())] = gift;
                                  }});
    core::Amf added = gift;
    added["evt"] = "addGift";
    call.othersEvents.push_back({uid, std::move(added)});
}

}  // namespace

core::Amf publicRecord(const SessionState& session, const Character& character, bool online) {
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
    if (const DevGroup* party = characterGroup(session, character.uid, false)) record["partyId"] = party->id;
    if (const DevGroup* raid = characterGroup(session, character.uid, true)) record["raidId"] = raid->id;
    if (character.fight.active()) {
        core::Amf& fight = record["fight"];
        fight["fightId"] = character.fight.id;
        fight["assaultId"] = 0;  // the double starts no assaults
    }
    // The running injuries, which others may offer to heal.
    const double now = serverClock().now();
    core::Amf injuries = injuryBuffsOf(character, now);
    if (injuries.members().size() != 0) record["buffs"] = std::move(injuries);
    return record;
}

core::Amf wornParts(const Character& character) {
    core::Amf parts(core::AmfKind::Array);
    for (auto it = character.items.membersBegin(); it != character.items.membersEnd(); ++it) {
        const int slot = it->second.get("slot").toInt();
        const int tplId = it->second.get("itemTplId").toInt();
        if (slot != 0 && tplId != 0 && itemUnitsIn(it->second, "slots") > 0) parts[std::to_string(tplId)] = slot;
    }
    return parts;
}

void addProfileCommands(CommandTable& table) {
    // "dropGift" {"id"}: the gift leaves the character; the event "dropGift" {"id"} follows.
    table.add("dropGift", [](CommandCall& call) {
        Character& c = call.character;
        int id = 0;
        if (!commandWholeNumber(call.msg.get("id"), id)) return call.fail(kGiftNotFound);
        const std::string key = std::to_string(id);
        if (!c.gifts.get(key).isArray()) return call.fail(kGiftNotFound);
        const devcontent::GiftTplFact* tpl = devcontent::findGiftTpl(c.gifts.get(key).get("giftTplId").toInt());
        if (tpl && tpl->denyDrop) return call.fail(kGiftDenyDrop);
        c.gifts.erase(key);
        core::Amf dropped(core::AmfKind::Array);
        dropped["evt"] = "dropGift";
        dropped["id"] = id;
        call.events.push_back(std::move(dropped));
        call.changed = true;
        call.note = "gift " + key;
    });
    table.add("gift", [](CommandCall& call) {
        std::string target;
        sendGift(call, target);
        // The keys the command carried beside the template and the recipient.
        const char* with = call.msg.hasKey("note") && call.msg.hasKey("anonym")
                               ? " with note and anonym"
                               : call.msg.hasKey("note") ? " with note" : call.msg.hasKey("anonym") ? " with anonym" : "";
        call.note = "tpl " + std::to_string(call.msg.get("giftTplId").toInt()) + " to " + target + with +
                    (call.ok ? std::string(" ok") : " " + call.error);
    });
    table.add("getUserPubData", [](CommandCall& call) {
        if (const devcontent::SellerProfileFact* seller = sellerAsked(call)) {
            core::Amf record = sellerProfile(*seller, call.now);
            for (const char* key : {"gifts", "medals", "achievements", "achievementsScore", "registerTime",
                                    "lastLoginTime", "dragon", "buffs", "mounts", "items", "botTplId", "skills"})
                record.erase(key);
            call.replyFields = record;
            return;
        }
        if (core::Amf shown = shownPlayerAsked(call); shown.isArray()) {
            for (const char* key : {"gifts", "medals", "achievements", "achievementsScore", "registerTime",
                                    "lastLoginTime", "buffs", "mounts", "items", "skills"})
                shown.erase(key);
            call.replyFields = std::move(shown);
            return;
        }
        const Character* found = findNamed(call);
        if (!found) return;
        const bool online = found == &call.character || (call.players.isOnline(found->uid));
        call.replyFields = publicRecord(call.session, *found, online);
        // The clan it belongs to, which the attack dialog's clan attack looks at.
        core::Amf clan = publicClanOf(call, *found);
        if (clan.isArray()) call.replyFields["clan"] = std::move(clan);
    });
    table.add("getUserFullPubData", [](CommandCall& call) {
        // A nick longer than any the double gives out names nobody.
        const core::Amf& asked = call.msg.get("nick");
        if (asked.isString() && asked.toString().size() > kMaxNickBytes) return call.fail(kProfileNoPlayer);
        if (const devcontent::SellerProfileFact* seller = sellerAsked(call)) {
            call.replyFields = sellerProfile(*seller, call.now);
            return;
        }
        if (core::Amf shown = shownPlayerAsked(call); shown.isArray()) {
            call.replyFields = std::move(shown);
            return;
        }
        const Character* found = findNamed(call);
        if (!found) return;
        call.note = "of " + found->nick;
        const bool online = found == &call.character || (call.players.isOnline(found->uid));
        core::Amf record(core::AmfKind::Array);
        record["nick"] = found->nick;
        record["level"] = found->level;
        record["kind"] = found->kind;
        record["gender"] = found->gender;
        record["rank"] = 0;
        record["rank2"] = 0;
        record["online"] = online;
        record["areaId"] = found->areaId;
        record["trend"] = found->trend;
        record["lastLoginTime"] = found->loginTime;
        record["registerTime"] = found->createTime;
        record["gifts"] = found->gifts;
        record["gifts"].setKind(core::AmfKind::Array);
        record["medals"] = core::Amf(core::AmfKind::Array);
        {
            // A character has made its first steps.
            const int first[] = {1};
            record["achievements"] = idMap(first, 1, found->createTime, true);
            record["achievementsScore"] = 5;
        }
        if (!found->clanRole.empty()) {
            const core::Amf clan = call.clans.clanRecord(call.session, *found, call.now);
            core::Amf& own = record["clan"];
            for (const char* key : {"id", "title", "level", "kind", "emblemId", "icon"})
                if (!clan.get(key).isUndefined()) own[key] = clan.get(key);
            // Its kind, level and emblem (the "clanEmblems" record and its icon) as the clan list
            // gives them: the double's own clan from its facts, a founded one as stored.
            const core::Amf& founded = call.clans.founded().get(std::to_string(clan.get("id").toInt()));
            const bool ownClan = clan.get("id").toInt() == devcontent::kDevClanId || !founded.isArray();
            const int emblemId = ownClan ? 1 : founded.get("emblemId").toInt();
            if (own.get("kind").isUndefined()) own["kind"] = ownClan ? devcontent::kDevClanKind : founded.get("kind").toInt();
            if (own.get("level").isUndefined())
                own["level"] = ownClan ? devcontent::kDevClanLevel : founded.get("level").toInt();
            if (own.get("emblemId").isUndefined()) own["emblemId"] = emblemId;
            if (own.get("icon").isUndefined()) own["icon"] = devcontent::clanEmblemIconPath(own.get("emblemId").toInt());
        }
        core::Amf& skills = record["skills"];
        skills.setKind(core::AmfKind::Array);
        for (const devcontent::StatAttrFacts& stat : devcontent::kStatAttrs) skills[stat.code] = stat.value;
        if (!found->outward.isUndefined()) record["outward"] = found->outward;
        // The kept buffs (the saddle's among them), each an hour from the last entry, as the
        // player's own "userInfo" gives them; and the owned mounts.
        record["buffs"] = found->buffs;
        for (const auto& [key, kept] : found->buffs.members()) {
            record["buffs"][key]["createTime"] = found->loginTime;
            record["buffs"][key]["expireTime"] = found->loginTime + devcontent::kStartBuffSeconds;
        }
        record["mounts"].setKind(core::AmfKind::Array);
        for (int mountId : found->mounts) record["mounts"].append(core::Amf(mountId));
        // Its dragon as "dragonInfo" carries it; {"botTplId": 0} without one.
        core::Amf& dragon = record["dragon"];
        if (found->dragon.get("botTplId").toInt() != 0) {
            dragon = dragonInfoEvent(*found, call.now);
            dragon.erase("evt");
        } else {
            dragon = core::Amf(core::AmfKind::Array);
            dragon["botTplId"] = 0;
        }
        record["parts"] = wornParts(*found);
        core::Amf& items = record["items"];
        items = core::Amf(core::AmfKind::Array);
        // Only what it wears, as stored.
        for (auto it = found->items.membersBegin(); it != found->items.membersEnd(); ++it)
            if (it->second.get("slot").toInt() != 0) items[it->first] = it->second;
        call.replyFields = record;
    });
}

}  // namespace qm::devserver
