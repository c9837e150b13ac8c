/*
 * Turns tokens, accounts and characters into keyed Amf records, and accounts and characters back
 * into structs. The reader and writer of a type agree by the spelling of their keys alone, so a
 * key changed on one side must change on the other. A character's record also serves as a
 * fingerprint: holdingsPrint hashes it without the keys that do not show play, and played compares
 * that hash with the one stored when the character was created. What characterAmf writes therefore
 * also decides whether a character counts as played.
 */
#include "devserver/server/AccountRecords.h"

#include "devserver/server/Clock.h"
#include "devserver/server/Crypto.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/MountFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/AppearanceFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/LevelFacts.h"
#include "devserver/content/TutorialFacts.h"

#include <algorithm>
#include <vector>

namespace qm::devserver {

double storeNow() {
    return serverClock().now();
}

namespace {

/// The fashions of a character record; a record without them has the generated first pair.
void readFashions(Character& ch, const core::Amf& c) {
    // Both keys must be there: a record with just one of them is treated as having none, so the
    // worn pair and the two owned lists come from the same source.
    if (!c.hasKey("fashionId") || !c.hasKey("fashionBgId")) {
        ch.fashionId = devcontent::kStartFashionId;
        ch.fashionBgId = devcontent::kStartFashionBgId;
        ch.fashionIds = {devcontent::kStartFashionId};
        ch.fashionBgIds = {devcontent::kStartFashionBgId};
        return;
    }
    ch.fashionId = c.get("fashionId").toInt();
    ch.fashionBgId = c.get("fashionBgId").toInt();
    // The lists are emptied first, so the character owns exactly what the record names.
    ch.fashionIds.clear();
    ch.fashionBgIds.clear();
    for (const auto& id : c.get("fashionIds").elements()) ch.fashionIds.push_back(id.toInt());
    for (const auto& id : c.get("fashionBgIds").elements()) ch.fashionBgIds.push_back(id.toInt());
}

// Writes all four keys for every character, so the fallback in readFashions applies just to
// records that lack a worn id.
void writeFashions(core::Amf& r, const Character& c) {
    r["fashionId"] = c.fashionId;
    r["fashionBgId"] = c.fashionBgId;
    std::vector<core::Amf> owned, ownedBgs;
    for (int id : c.fashionIds) owned.emplace_back(id);
    for (int id : c.fashionBgIds) ownedBgs.emplace_back(id);
    r["fashionIds"] = core::Amf(owned);
    r["fashionBgIds"] = core::Amf(ownedBgs);
}

}  // namespace

// The digest that a token is filed under is not among these fields, so whoever stores the record
// must keep the digest beside it.
core::Amf tokenToAmf(const Token& t) {
    core::Amf r(core::AmfKind::Array);
    r["owner"] = t.owner;
    r["expires"] = t.expires;
    r["wrongTries"] = t.wrongTries;
    if (!t.tag.empty()) r["tag"] = t.tag;
    return r;
}

// Takes the values as they stand and checks nothing. The order of the uids is kept, and createTime
// may be absent, because accountAmf leaves out a zero.
Account accountFromAmf(const core::Amf& a) {
    Account account;
    account.id = a.get("id").toInt();
    account.email = a.get("email").toString();
    account.salt = a.get("salt").toString();
    account.hash = a.get("hash").toString();
    account.iterations = a.get("iterations").toInt();
    for (const auto& uid : a.get("uids").elements()) account.uids.push_back(uid.toInt());
    account.createTime = a.get("createTime").toDouble();
    return account;
}

core::Amf accountAmf(const Account& a) {
    core::Amf r(core::AmfKind::Array);
    r["id"] = a.id;
    r["email"] = a.email;
    r["salt"] = a.salt;
    r["hash"] = a.hash;
    r["iterations"] = a.iterations;
    // The node is made an array before the loop, so an account without characters still writes an
    // empty list.
    core::Amf& uids = r["uids"];
    uids.setKind(core::AmfKind::Array);
    for (int uid : a.uids) uids.append(core::Amf(uid));
    if (a.createTime != 0) r["createTime"] = a.createTime;
    return r;
}

// Serves both createCharacter and records that hold no recipe array. It adds to what the character
// has: other recipes stay, while a starting recipe already present goes back to zero progress and
// cooldown.
void startRecipes(Character& c) {
    for (const devcontent::RecipeFacts& recipe : devcontent::kRecipes) {
        if (!recipe.learned) continue;
        core::Amf& record = c.recipes[std::to_string(recipe.id)];
        record.setKind(core::AmfKind::Array);
        record["id"] = recipe.id;
        record["process"] = 0.0;
        record["cooldown"] = 0.0;
    }
}

// Rebuilds a character from its record, starting from a default Character. A missing part is
// handled in one of three ways: read straight from the record, left at the struct's default when
// the value is not an array, or filled from the content tables. A new field needs one of these
// chosen on purpose, since stored records will not have its key.
Character characterFromAmf(const core::Amf& c) {
    Character ch;
    ch.uid = c.get("uid").toInt();
    ch.accountId = c.get("accountId").toInt();
    ch.nick = c.get("nick").toString();
    ch.kind = c.get("kind").toInt();
    ch.gender = c.get("gender").toInt();
    ch.level = c.get("level").toInt();
    ch.exp = c.get("exp").toInt();
    ch.rank = c.get("rank").toInt();
    ch.rank2 = c.get("rank2").toInt();
    ch.honor = c.get("honor").toInt();
    // A value of another kind is not copied. The field then keeps its default, and characterAmf
    // makes the same isArray test before it writes the key.
    if (c.get("playerFight").isArray()) ch.playerFight = c.get("playerFight");
    ch.gameMoney = c.get("gameMoney").toInt();
    ch.realMoney = c.get("realMoney").toInt();
    ch.areaId = c.get("areaId").toInt();
    ch.items = c.get("items");
    // The items are an array from here on, whatever the record held, so later code can add entries
    // by id.
    if (!ch.items.isArray()) ch.items.setKind(core::AmfKind::Array);
    // Task and goal ids are stored as decimal text, because record keys are strings. A key that is
    // no number becomes 0 through atoi and would land on task 0.
    for (const auto& [k, v] : c.get("tasks").members()) {
        CharacterTask& task = ch.tasks[std::atoi(k.c_str())];
        task.assignTime = v.get("assignTime").toDouble();
        for (const auto& [goal, count] : v.get("goals").members()) task.goalCounts[std::atoi(goal.c_str())] = count.toInt();
        task.finished = v.get("finished").toBool();
        task.finishTime = v.get("finishTime").toDouble();
    }
    // Files of older versions keep one open quest.
    if (!c.hasKey("tasks") && c.get("activeQuest").toInt() > 0) ch.tasks[c.get("activeQuest").toInt()];
    for (const auto& [k, v] : c.get("customData").members()) ch.customData[k] = v.toString();
    if (c.get("mode").isArray()) ch.mode = c.get("mode");
    if (c.get("loan").isArray()) ch.loan = c.get("loan");
    if (c.get("moneyBonus").isArray()) ch.moneyBonus = c.get("moneyBonus");
    if (c.get("dailyBonus").isArray()) ch.dailyBonus = c.get("dailyBonus");
    if (c.get("onlineBonus").isArray()) ch.onlineBonus = c.get("onlineBonus");
    ch.pendingNpcActionSeconds = c.get("pendingNpcActionSeconds").toInt();
    for (const core::Amf& step : c.get("tutorialSteps").elements())
        if (step.isString()) ch.tutorialSteps.insert(step.toString());
    ch.loginTime = c.get("loginTime").toDouble();
    // A record without this key counts as entered; if it has no freshPrint either, played answers
    // true for it.
    ch.entered = c.hasKey("entered") ? c.get("entered").toBool() : true;
    // Without a stored time the moment of loading is taken, so the value settles once the
    // character is saved.
    ch.createTime = c.hasKey("createTime") ? c.get("createTime").toDouble() : storeNow();
    ch.agilT0 = c.get("agilT0").toDouble();
    ch.agilT1 = c.get("agilT1").toDouble();
    ch.hpT0 = c.get("hpT0").toDouble();
    ch.hpT1 = c.get("hpT1").toDouble();
    for (const auto& [k, v] : c.get("autoUseItemTpls").members()) ch.autoUseItemTpls[k] = v.toInt();
    for (const auto& [k, v] : c.get("npcItemGroups").members())
        ch.npcItemGroups[std::atoi(k.c_str())] = v.toInt();
    // Entries that are not arrays are dropped here and so disappear from the record at the next
    // save. The other keyed groups below that test isArray for each entry do the same.
    for (const auto& [k, v] : c.get("farmPoints").members())
        if (v.isArray()) ch.farmPoints[k] = v;
    // An array that is there but empty stays empty; the starting recipes are given just when no
    // array is stored.
    if (c.get("recipes").isArray()) {
        for (const auto& [k, v] : c.get("recipes").members())
            if (v.isArray()) ch.recipes[k] = v;
    } else {
        startRecipes(ch);
    }
    if (c.get("outward").isArray()) ch.outward = c.get("outward");
    readFashions(ch, c);
    // The print is carried over as stored and not computed again. Taken from the loaded state, it
    // would match by definition and played could not see a difference.
    ch.freshPrint = c.get("freshPrint").toString();
    ch.bagSize = c.get("bagSize").toInt();
    ch.bagBoostEnd = c.get("bagBoostEnd").toDouble();
    const core::Amf& friends = c.get("friends");
    for (int i = 0; friends.isArray() && i < friends.size(); ++i) ch.friends.push_back(friends.get(i).toInt());
    ch.trend = c.hasKey("trend") ? c.get("trend").toInt() : devcontent::kStartTrend;
    ch.dragonformAttr = c.get("dragonformAttr").toInt();
    const core::Amf& mounts = c.get("mounts");
    for (int i = 0; mounts.isArray() && i < mounts.size(); ++i) ch.mounts.push_back(mounts.get(i).toInt());
    // Files of older versions keep no buffs: the character has the starting buff.
    if (c.hasKey("buffs")) {
        // The test above is for the key, not for entries: an empty list means that the buffs are
        // gone, and the starting one does not come back on loading.
        for (const auto& [k, v] : c.get("buffs").members())
            if (v.isArray()) ch.buffs[k] = v;
    } else {
        // Builds the same four fields as createCharacter does for this buff, so the two places
        // have to be changed together.
        core::Amf& buff = ch.buffs[std::to_string(devcontent::kStartBuffId)];
        buff["id"] = devcontent::kStartBuffId;
        buff["itemTplId"] = devcontent::kStartBuffItemTpl;
        buff["denyDrop"] = false;
        buff["injuryId"] = 0;
    }
    for (const auto& [k, v] : c.get("gifts").members())
        if (v.isArray()) ch.gifts[k] = v;
    for (const auto& [k, v] : c.get("punishments").members())
        if (v.isArray()) ch.punishments[k] = v;
    if (c.get("nextPunishmentId").toInt() > 0) ch.nextPunishmentId = c.get("nextPunishmentId").toInt();
    if (c.get("gagUntil").toDouble() > 0) ch.gagUntil = c.get("gagUntil").toDouble();
    for (const auto& [k, v] : c.get("itemPresets").members())
        if (v.isArray()) ch.itemPresets[k] = v;
    // Preset numbers start at 1: a stored 0 or a negative number is raised to 1.
    ch.nextPresetId = std::max(1, c.get("nextPresetId").toInt());
    if (c.get("dragon").isArray()) ch.dragon = c.get("dragon");
    if (c.get("dock").isArray()) ch.dock = c.get("dock");
    // Files of older versions keep no attributes or book: the character has the starting ones.
    if (c.get("attrs").isArray()) {
        // A stored set is taken whole and not merged with the starting attributes, so an attribute
        // added to the content tables does not reach characters that already have a set.
        for (const auto& [k, v] : c.get("attrs").members()) ch.attrs[k] = v.toInt();
    } else {
        for (const devcontent::StartAttrFacts& attr : devcontent::kStartAttrs) ch.attrs[attr.name] = attr.value;
    }
    if (c.get("achievements").isArray())
        for (const auto& [k, v] : c.get("achievements").members()) ch.achievements[std::atoi(k.c_str())] = v.toDouble();
    if (c.get("book").isArray()) {
        const core::Amf& book = c.get("book");
        for (int i = 0; i < book.size(); ++i) ch.book.push_back(book.get(i).toInt());
    } else {
        ch.book.assign(std::begin(devcontent::kStartBook), std::end(devcontent::kStartBook));
    }
    for (const auto& [k, v] : c.get("houses").members())
        if (v.isArray()) ch.houses[k] = v;
    ch.clanRole = c.get("clanRole").isString() ? c.get("clanRole").toString() : std::string();
    // The codes, a comma between two (an older file holds one).
    const std::string pending = c.get("pendingBonus").toString();
    for (std::size_t from = 0; from < pending.size();) {
        // The last code has no comma after it: find gives npos, which min cuts to the length of
        // the text. For "a,,b" the ends are 1, 2 and 4, so "a" is taken, the empty piece is
        // skipped and "b" is taken; from is then 5 and the loop ends.
        const std::size_t comma = std::min(pending.find(',', from), pending.size());
        if (comma > from) ch.pendingBonuses.push_back(pending.substr(from, comma - from));
        from = comma + 1;
    }
    ch.welcomeNoticed = c.get("welcomeNoticed").toBool();
    for (const auto& [k, v] : c.get("mentorAnswers").members())
        if (v.isArray()) ch.mentorAnswers[k] = v;
    // Negative values in the record are raised to zero, here and for the counters and the time
    // below.
    ch.fairVisits = std::max(0, c.get("fairVisits").toInt());
    ch.fairEnded = c.get("fairEnded").toBool();
    ch.instantKillTime = std::max(0.0, c.get("instantKillTime").toDouble());
    ch.activeFarmProf = std::max(0, c.get("activeFarmProf").toInt());
    // The key is spelled differently from the field; characterAmf writes the same short form.
    ch.profChangeCount = std::max(0, c.get("profChangeCnt").toInt());
    return ch;
}

// Builds the record that is stored and also hashed. A key written for every character enters every
// print: adding one makes stored freshPrint values differ for characters nobody has played, unless
// holdingsPrint erases it. Writing a new field just when it differs from its default avoids that.
core::Amf characterAmf(const Character& c) {
    core::Amf r(core::AmfKind::Array);
    r["uid"] = c.uid;
    r["accountId"] = c.accountId;
    r["nick"] = c.nick;
    r["kind"] = c.kind;
    r["gender"] = c.gender;
    r["level"] = c.level;
    r["exp"] = c.exp;
    // Zeros are left out, and the reader asks for these keys without a hasKey test, so it counts
    // on a missing key reading as zero.
    if (c.rank != 0) r["rank"] = c.rank;
    if (c.rank2 != 0) r["rank2"] = c.rank2;
    if (c.honor != 0) r["honor"] = c.honor;
    if (c.playerFight.isArray()) r["playerFight"] = c.playerFight;
    r["gameMoney"] = c.gameMoney;
    r["realMoney"] = c.realMoney;
    r["areaId"] = c.areaId;
    r["items"] = c.items;
    // This reference into the record is used up before the next key is added to r, and the nested
    // ones below follow the same order. Nothing here depends on a reference outliving a later
    // insertion.
    core::Amf& tasks = r["tasks"];
    tasks.setKind(core::AmfKind::Array);
    for (const auto& [id, task] : c.tasks) {
        core::Amf& kept = tasks[std::to_string(id)];
        kept["assignTime"] = task.assignTime;
        core::Amf& goals = kept["goals"];
        goals.setKind(core::AmfKind::Array);
        for (const auto& [goal, count] : task.goalCounts) goals[std::to_string(goal)] = count;
        kept["finished"] = task.finished;
        kept["finishTime"] = task.finishTime;
    }
    core::Amf& custom = r["customData"];
    custom.setKind(core::AmfKind::Array);
    for (const auto& [k, v] : c.customData) custom[k] = v;
    if (c.mode.isArray()) r["mode"] = c.mode;
    if (c.loan.isArray()) r["loan"] = c.loan;
    if (c.moneyBonus.isArray()) r["moneyBonus"] = c.moneyBonus;
    if (c.dailyBonus.isArray()) r["dailyBonus"] = c.dailyBonus;
    if (c.onlineBonus.isArray()) r["onlineBonus"] = c.onlineBonus;
    if (c.pendingNpcActionSeconds > 0) r["pendingNpcActionSeconds"] = c.pendingNpcActionSeconds;
    if (!c.tutorialSteps.empty()) {
        core::Amf& steps = r["tutorialSteps"];
        steps.setKind(core::AmfKind::Array);
        for (const std::string& step : c.tutorialSteps) steps.append(core::Amf(step));
    }
    r["loginTime"] = c.loginTime;
    r["entered"] = c.entered;
    r["createTime"] = c.createTime;
    r["agilT0"] = c.agilT0;
    r["agilT1"] = c.agilT1;
    r["hpT0"] = c.hpT0;
    r["hpT1"] = c.hpT1;
    r["autoUseItemTpls"] = c.autoUseItemTpls;
    core::Amf& groups = r["npcItemGroups"];
    groups.setKind(core::AmfKind::Array);
    for (const auto& [group, count] : c.npcItemGroups) groups[std::to_string(group)] = count;
    r["farmPoints"] = c.farmPoints;
    r["recipes"] = c.recipes;
    if (c.outward.isArray()) r["outward"] = c.outward;
    writeFashions(r, c);
    r["bagSize"] = c.bagSize;
    r["bagBoostEnd"] = c.bagBoostEnd;
    if (!c.friends.empty()) {
        core::Amf& friends = r["friends"];
        friends.setKind(core::AmfKind::Array);
        for (int uid : c.friends) friends.append(core::Amf(uid));
    }
    r["buffs"] = c.buffs;
    r["gifts"] = c.gifts;
    r["punishments"] = c.punishments;
    // Set after the copy, so the key holds an array even when the character's own value was not
    // one.
    r["punishments"].setKind(core::AmfKind::Array);
    r["nextPunishmentId"] = c.nextPunishmentId;
    r["gagUntil"] = c.gagUntil;
    r["itemPresets"] = c.itemPresets;
    r["nextPresetId"] = c.nextPresetId;
    if (c.dragon.isArray()) r["dragon"] = c.dragon;
    if (c.dock.isArray()) r["dock"] = c.dock;
    core::Amf& attrs = r["attrs"];
    attrs.setKind(core::AmfKind::Array);
    for (const auto& [name, value] : c.attrs) attrs[name] = value;
    core::Amf& achievements = r["achievements"];
    achievements.setKind(core::AmfKind::Array);
    for (const auto& [id, time] : c.achievements) achievements[std::to_string(id)] = time;
    core::Amf& book = r["book"];
    book.setKind(core::AmfKind::Array);
    for (int id : c.book) book.append(core::Amf(id));
    r["houses"] = c.houses;
    if (!c.clanRole.empty()) r["clanRole"] = c.clanRole;
    if (!c.pendingBonuses.empty()) {
        std::string pending;
        // Joins the codes as the reader splits them: "a" and "b" become "a,b". A code must not
        // contain a comma, or it would come back as two.
        for (const std::string& code : c.pendingBonuses) pending += (pending.empty() ? "" : ",") + code;
        r["pendingBonus"] = pending;
    }
    if (c.welcomeNoticed) r["welcomeNoticed"] = true;
    if (!c.freshPrint.empty()) r["freshPrint"] = c.freshPrint;
    if (!c.mentorAnswers.members().empty()) r["mentorAnswers"] = c.mentorAnswers;
    r["trend"] = c.trend;
    r["dragonformAttr"] = c.dragonformAttr;
    core::Amf& mounts = r["mounts"];
    mounts.setKind(core::AmfKind::Array);
    for (int id : c.mounts) mounts.append(core::Amf(id));
    if (c.fairVisits > 0) r["fairVisits"] = c.fairVisits;
    if (c.fairEnded) r["fairEnded"] = true;
    if (c.instantKillTime > 0) r["instantKillTime"] = c.instantKillTime;
    if (c.activeFarmProf != 0) r["activeFarmProf"] = c.activeFarmProf;
    if (c.profChangeCount != 0) r["profChangeCnt"] = c.profChangeCount;
    return r;
}

core::Amf AccountStore::characterRecord(const Character& character) {
    return characterAmf(character);
}

Character AccountStore::characterFromRecord(const core::Amf& record) {
    return characterFromAmf(record);
}

// Gives the SHA-256 of the character's encoded record after the keys below are erased. Item ids
// contain the uid, so a print can be compared just with another print of the same character.
std::string AccountStore::holdingsPrint(const Character& character) {
    core::Amf r = characterAmf(character);
    // These keys identify the character or can change without any gain or loss. freshPrint has to
    // be among them: it is still empty when the first print is taken and filled afterwards, so
    // leaving it in would make each later print differ.
    for (const char* unplayed : {"uid", "accountId", "nick", "loginTime", "entered", "createTime", "areaId", "agilT0",
                                 "agilT1", "hpT0", "hpT1", "customData", "tutorialSteps", "mode", "welcomeNoticed",
                                 "pendingNpcActionSeconds", "freshPrint"})
        r.erase(unplayed);
    // The hash covers encoded bytes, so a value counts as changed when its encoding changes, even
    // if it means the same.
    const std::vector<std::uint8_t> bytes = r.encodeToVector();
    return sha256Hex(std::string(bytes.begin(), bytes.end()));
}

// Compares the state now with the state at creation, not the steps between. A character who spent
// 10 of the game money has another print and counts as played; one whose holdings are back to
// exactly the starting ones does not, as long as no tutorial step was taken.
bool AccountStore::played(const Character& character) {
    // A new character has taken no tutorial step; the steps stay out of the print, so that the
    // prints of records made before they counted still hold.
    if (!character.tutorialSteps.empty()) return true;
    // A record of an earlier version has no print: as then, one that entered the game counts as played.
    if (character.freshPrint.empty()) return character.entered;
    return holdingsPrint(character) != character.freshPrint;
}

}  // namespace qm::devserver
