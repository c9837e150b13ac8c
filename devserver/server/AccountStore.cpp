#include "devserver/server/AccountStore.h"

#include "core/utils/Format.h"
#include "devserver/server/Clock.h"
#include "devserver/server/Crypto.h"
#include "devserver/server/DataFiles.h"
#include "devserver/server/StateDatabase.h"
#include "devserver/server/Utf8Text.h"
#include "devserver/server/GameCommands.h"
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
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::devserver {

namespace {

double storeNow() {
    return serverClock().now();
}

/// The fashions of a character record; a record without them has the generated first pair.
void readFashions(Character& ch, const core::Amf& c) {
    if (!c.hasKey("fashionId") || !c.hasKey("fashionBgId")) {
        ch.fashionId = devcontent::kStartFashionId;
        ch.fashionBgId = devcontent::kStartFashionBgId;
        ch.fashionIds = {devcontent::kStartFashionId};
        ch.fashionBgIds = {devcontent::kStartFashionBgId};
        return;
    }
    ch.fashionId = c.get("fashionId").toInt();
    ch.fashionBgId = c.get("fashionBgId").toInt();
    ch.fashionIds.clear();
    ch.fashionBgIds.clear();
    for (const auto& id : c.get("fashionIds").elements()) ch.fashionIds.push_back(id.toInt());
    for (const auto& id : c.get("fashionBgIds").elements()) ch.fashionBgIds.push_back(id.toInt());
}

void writeFashions(core::Amf& r, const Character& c) {
    r["fashionId"] = c.fashionId;
    r["fashionBgId"] = c.fashionBgId;
    std::vector<core::Amf> owned, ownedBgs;
    for (int id : c.fashionIds) owned.emplace_back(id);
    for (int id : c.fashionBgIds) ownedBgs.emplace_back(id);
    r["fashionIds"] = core::Amf(owned);
    r["fashionBgIds"] = core::Amf(ownedBgs);
}

core::Amf tokenToAmf(const Token& t) {
    core::Amf r(core::AmfKind::Array);
    r["owner"] = t.owner;
    r["expires"] = t.expires;
    r["wrongTries"] = t.wrongTries;
    return r;
}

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
    core::Amf& uids = r["uids"];
    uids.setKind(core::AmfKind::Array);
    for (int uid : a.uids) uids.append(core::Amf(uid));
    if (a.createTime != 0) r["createTime"] = a.createTime;
    return r;
}

/// The recipes a new character knows, neither creating nor cooling down.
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
    ch.honor = c.get("honor").toInt();
    if (c.get("playerFight").isArray()) ch.playerFight = c.get("playerFight");
    ch.gameMoney = c.get("gameMoney").toInt();
    ch.realMoney = c.get("realMoney").toInt();
    ch.areaId = c.get("areaId").toInt();
    ch.items = c.get("items");
    if (!ch.items.isArray()) ch.items.setKind(core::AmfKind::Array);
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
    ch.entered = c.hasKey("entered") ? c.get("entered").toBool() : true;
    ch.createTime = c.hasKey("createTime") ? c.get("createTime").toDouble() : storeNow();
    ch.agilT0 = c.get("agilT0").toDouble();
    ch.agilT1 = c.get("agilT1").toDouble();
    ch.hpT0 = c.get("hpT0").toDouble();
    ch.hpT1 = c.get("hpT1").toDouble();
    for (const auto& [k, v] : c.get("autoUseItemTpls").members()) ch.autoUseItemTpls[k] = v.toInt();
    for (const auto& [k, v] : c.get("npcItemGroups").members())
        ch.npcItemGroups[std::atoi(k.c_str())] = v.toInt();
    for (const auto& [k, v] : c.get("farmPoints").members())
        if (v.isArray()) ch.farmPoints[k] = v;
    if (c.get("recipes").isArray()) {
        for (const auto& [k, v] : c.get("recipes").members())
            if (v.isArray()) ch.recipes[k] = v;
    } else {
        startRecipes(ch);
    }
    if (c.get("outward").isArray()) ch.outward = c.get("outward");
    readFashions(ch, c);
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
        for (const auto& [k, v] : c.get("buffs").members())
            if (v.isArray()) ch.buffs[k] = v;
    } else {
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
    ch.nextPresetId = std::max(1, c.get("nextPresetId").toInt());
    if (c.get("dragon").isArray()) ch.dragon = c.get("dragon");
    if (c.get("dock").isArray()) ch.dock = c.get("dock");
    // Files of older versions keep no attributes or book: the character has the starting ones.
    if (c.get("attrs").isArray()) {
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
    ch.pendingBonus = c.get("pendingBonus").toString();
    ch.welcomeNoticed = c.get("welcomeNoticed").toBool();
    for (const auto& [k, v] : c.get("mentorAnswers").members())
        if (v.isArray()) ch.mentorAnswers[k] = v;
    ch.fairVisits = std::max(0, c.get("fairVisits").toInt());
    ch.fairEnded = c.get("fairEnded").toBool();
    ch.instantKillTime = std::max(0.0, c.get("instantKillTime").toDouble());
    ch.activeFarmProf = std::max(0, c.get("activeFarmProf").toInt());
    ch.profChangeCount = std::max(0, c.get("profChangeCnt").toInt());
    return ch;
}

core::Amf characterAmf(const Character& c) {
    core::Amf r(core::AmfKind::Array);
    r["uid"] = c.uid;
    r["accountId"] = c.accountId;
    r["nick"] = c.nick;
    r["kind"] = c.kind;
    r["gender"] = c.gender;
    r["level"] = c.level;
    r["exp"] = c.exp;
    if (c.rank != 0) r["rank"] = c.rank;
    if (c.honor != 0) r["honor"] = c.honor;
    if (c.playerFight.isArray()) r["playerFight"] = c.playerFight;
    r["gameMoney"] = c.gameMoney;
    r["realMoney"] = c.realMoney;
    r["areaId"] = c.areaId;
    r["items"] = c.items;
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
    if (!c.pendingBonus.empty()) r["pendingBonus"] = c.pendingBonus;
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

/// The accounts and characters of an earlier version's files, checked before any is read in: every
/// account's "uids" a list, no account id or uid claimed twice, every character among its
/// account's uids, no nick held twice (in any letter case, as that version compared them).
class LegacyCheck {
public:
    /// One account record of the file; false (with the reason, naming the file) when malformed.
    bool account(const std::string& path, const core::Amf& a, std::string& error) {
        const int id = a.isArray() ? a.get("id").toInt() : 0;
        if (id < 1) return fail(error, path, "an account record without an id");
        const core::Amf& uids = a.get("uids");
        if (!uids.isArray() || !uids.members().empty())
            return fail(error, path, "\"uids\" of account " + std::to_string(id) + " is not a list");
        if (!m_accountFiles.emplace(id, path).second)
            return fail(error, path, "account " + std::to_string(id) + " is also in " + m_accountFiles[id]);
        for (const core::Amf& uid : uids.elements()) {
            const int n = uid.toInt();
            if (n < 1) return fail(error, path, "account " + std::to_string(id) + " lists a uid that is not a number");
            const auto [owner, added] = m_owners.emplace(n, Owner{id, path});
            if (!added)
                return fail(error, path, "uid " + std::to_string(n) + " is claimed by account " + std::to_string(id) +
                                             " and by account " + std::to_string(owner->second.account) + " in " +
                                             owner->second.path);
        }
        return true;
    }
    /// One character record of the file, of that account (0: of the account that lists it).
    bool character(const std::string& path, int accountId, const core::Amf& c, std::string& error) {
        const int uid = c.isArray() ? c.get("uid").toInt() : 0;
        const auto owner = m_owners.find(uid);
        if (owner != m_owners.end() && accountId == 0) accountId = owner->second.account;
        if (owner == m_owners.end() || owner->second.account != accountId)
            return fail(error, path, "character " + std::to_string(uid) + " is not among the uids of account " +
                                         std::to_string(accountId));
        if (!m_characters.insert(uid).second) return fail(error, path, "character " + std::to_string(uid) + " is there twice");
        const std::string nick = Utils::toUpper(c.get("nick").toString());
        const auto [holder, added] = m_nicks.emplace(nick, path);
        if (!added) return fail(error, path, "nick \"" + c.get("nick").toString() + "\" is held twice (also in " + holder->second + ")");
        return true;
    }

private:
    struct Owner {
        int account = 0;
        std::string path;
    };
    static bool fail(std::string& error, const std::string& path, const std::string& why) {
        error = "cannot import " + path + ": " + why + "; nothing was imported";
        return false;
    }
    std::map<int, std::string> m_accountFiles;
    std::map<int, Owner> m_owners;
    std::set<int> m_characters;
    std::map<std::string, std::string> m_nicks;
};

const char* const kTokenKeys[] = {"accountCookies", "userCookies", "resetCodes"};
/// Set once the files of an earlier version were read into the database.
const char* const kAccountsImportedMeta = "accountsImported";
const char* const kAccountsCountersMeta = "accountsCounters";

}  // namespace

void AccountStore::TokenTable::put(const std::string& digest, const Token& token) {
    byDigest[digest] = token;
    byAccount[token.account].insert(digest);
}

std::map<std::string, Token>::iterator AccountStore::TokenTable::erase(
    std::map<std::string, Token>::iterator it) {
    auto owned = byAccount.find(it->second.account);
    if (owned != byAccount.end()) {
        owned->second.erase(it->first);
        if (owned->second.empty()) byAccount.erase(owned);
    }
    return byDigest.erase(it);
}

core::Amf AccountStore::characterRecord(const Character& character) {
    return characterAmf(character);
}

Character AccountStore::characterFromRecord(const core::Amf& record) {
    return characterFromAmf(record);
}

std::string AccountStore::holdingsPrint(const Character& character) {
    core::Amf r = characterAmf(character);
    for (const char* unplayed : {"uid", "accountId", "nick", "loginTime", "entered", "createTime", "areaId", "agilT0",
                                 "agilT1", "hpT0", "hpT1", "customData", "tutorialSteps", "mode", "welcomeNoticed",
                                 "pendingNpcActionSeconds", "freshPrint"})
        r.erase(unplayed);
    const std::vector<std::uint8_t> bytes = r.encodeToVector();
    return sha256Hex(std::string(bytes.begin(), bytes.end()));
}

bool AccountStore::played(const Character& character) {
    // A new character has taken no tutorial step; the steps stay out of the print, so that the
    // prints of records made before they counted still hold.
    if (!character.tutorialSteps.empty()) return true;
    // A record of an earlier version has no print: as then, one that entered the game counts as played.
    if (character.freshPrint.empty()) return character.entered;
    return holdingsPrint(character) != character.freshPrint;
}

void AccountStore::addCharacter(const Character& c) {
    m_characters[c.uid] = c;
    m_nextUid = std::max(m_nextUid, c.uid + 1);
}

int AccountStore::accountOfUid(int uid) const {
    auto it = m_characters.find(uid);
    return it == m_characters.end() ? 0 : it->second.accountId;
}

bool AccountStore::readLegacy(const std::string& path, double now, std::string& error) {
    core::Amf root;
    if (!root.loadFromFile(path) || !root.isArray()) {
        error = "cannot read " + path;
        return false;
    }
    const int nextAccount = root.get("nextAccount").toInt();
    const int nextUid = root.get("nextUid").toInt();
    if (nextAccount < 1 || nextUid < 1) {
        error = "damaged counters in " + path;
        return false;
    }
    // Checked whole before anything is read in.
    LegacyCheck check;
    for (const auto& [key, a] : root.get("accounts").members())
        if (!check.account(path, a, error)) return false;
    for (const auto& [key, c] : root.get("characters").members())
        if (!check.character(path, c.get("accountId").toInt(), c, error)) return false;
    for (const auto& [key, a] : root.get("accounts").members()) {
        const Account account = accountFromAmf(a);
        if (account.id < 1) continue;
        m_accounts[account.id] = account;
    }
    for (const auto& [key, c] : root.get("characters").members()) addCharacter(characterFromAmf(c));
    m_nextAccount = std::max(m_nextAccount, nextAccount);
    m_nextUid = std::max(m_nextUid, nextUid);
    for (int kind = 0; kind < 3; ++kind)
        for (const auto& [digest, r] : root.get(kTokenKeys[kind]).members()) {
            Token t{r.get("owner").toInt(), r.get("expires").toDouble(), r.get("wrongTries").toInt(), 0};
            t.account = kind == kUserCookie ? accountOfUid(t.owner) : t.owner;
            if (t.expires > now && m_accounts.count(t.account)) m_tokens[kind].put(digest, t);
        }
    return true;
}

bool AccountStore::load(const std::string& dataDir, std::string& error) {
    m_db = StateDatabase::of(dataDir, error);
    if (!m_db) return false;
    m_accounts.clear();
    m_characters.clear();
    for (TokenTable& table : m_tokens) table = TokenTable{};
    m_nextAccount = 1;
    m_nextUid = 1001;
    const double now = storeNow();
    core::Amf imported;
    bool done = false;
    if (!m_db->meta(kAccountsImportedMeta, imported, done)) {
        error = "cannot read " + m_db->path() + ": " + m_db->lastError();
        return false;
    }
    if (!done) return importFiles(dataDir, now, error);
    moveAside(dataDir);
    std::vector<std::pair<long long, core::Amf>> accounts;
    std::vector<std::pair<long long, core::Amf>> characters;
    std::vector<long long> owners;
    if (!m_db->rows("accounts", accounts) || !m_db->characterRows(characters, owners)) {
        error = "cannot read the accounts of " + m_db->path();
        return false;
    }
    // The counters of an earlier version's single file; otherwise the ids follow the rows.
    core::Amf counters;
    bool counted = false;
    if (m_db->meta(kAccountsCountersMeta, counters, counted) && counted) {
        m_nextAccount = std::max(m_nextAccount, counters.get("nextAccount").toInt());
        m_nextUid = std::max(m_nextUid, counters.get("nextUid").toInt());
    }
    for (const auto& [id, root] : accounts)
        if (!readAccountRecord(root, now, error)) return false;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        Character ch = characterFromAmf(characters[i].second);
        ch.accountId = static_cast<int>(owners[i]);
        if (ch.uid != characters[i].first || !m_accounts.count(ch.accountId)) {
            error = "damaged character " + std::to_string(characters[i].first) + " in " + m_db->path();
            return false;
        }
        addCharacter(ch);
    }
    return true;
}

bool AccountStore::importFiles(const std::string& dataDir, double now, std::string& error) {
    // A data folder of an earlier version: "accounts/<id>.amf", or a single "accounts.amf" before
    // that. Read once into the database, then moved aside.
    // Every file is read and checked before any is taken in: a malformed one stops the import.
    const std::string folder = dataDir + "/accounts";
    std::vector<std::string> names;
    std::vector<std::pair<std::string, core::Amf>> files;  // path, record
    LegacyCheck check;
    if (listFolder(folder, names)) {
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (numberOfName(name) == 0) continue;
            const std::string path = folder + "/" + name;
            core::Amf root;
            if (!root.loadFromFile(path)) {
                error = "cannot read " + path + "; nothing was imported";
                return false;
            }
            if (!root.isArray() || !root.get("account").isArray()) {
                error = "cannot import " + path + ": no account record; nothing was imported";
                return false;
            }
            if (!check.account(path, root.get("account"), error)) return false;
            files.emplace_back(path, std::move(root));
        }
    }
    for (const auto& [path, root] : files)
        for (const auto& [key, c] : root.get("characters").members())
            if (!check.character(path, root.get("account").get("id").toInt(), c, error)) return false;
    for (const auto& [path, root] : files) {
        if (!readAccountRecord(root, now, error)) {
            error = "cannot import " + path + ": " + error;
            return false;
        }
        for (const auto& [key, c] : root.get("characters").members()) {
            Character ch = characterFromAmf(c);
            ch.accountId = root.get("account").get("id").toInt();
            addCharacter(ch);
        }
    }
    const std::string legacy = dataDir + "/accounts.amf";
    struct stat st;
    if (::stat(legacy.c_str(), &st) == 0) {
        if (!m_accounts.empty()) {
            error = "both " + legacy + " and " + folder + " hold accounts";
            return false;
        }
        if (!readLegacy(legacy, now, error)) return false;
    }
    bool ok = m_db->begin();
    for (const auto& [id, account] : m_accounts) ok = ok && saveAccount(id);
    core::Amf counters(core::AmfKind::Array);
    counters["nextAccount"] = m_nextAccount;
    counters["nextUid"] = m_nextUid;
    ok = ok && m_db->putMeta(kAccountsCountersMeta, counters) && m_db->putMeta(kAccountsImportedMeta, core::Amf(true));
    if (!ok) {
        m_db->rollback();
        error = "cannot write the accounts into " + m_db->path() + ": " + m_db->lastError();
        return false;
    }
    if (!m_db->commit()) {
        error = "cannot write the accounts into " + m_db->path() + ": " + m_db->lastError();
        return false;
    }
    moveAside(dataDir);
    return true;
}

void AccountStore::moveAside(const std::string& dataDir) {
    for (const char* name : {"accounts", "accounts.amf"}) {
        const std::string path = dataDir + "/" + name;
        if (::access(path.c_str(), F_OK) == 0) std::rename(path.c_str(), (path + ".imported").c_str());
    }
}

bool AccountStore::readAccountRecord(const core::Amf& root, double now, std::string& error) {
    if (!root.isArray() || !root.get("account").isArray()) {
        error = "damaged account record";
        return false;
    }
    const Account account = accountFromAmf(root.get("account"));
    if (account.id < 1) {
        error = "damaged account record";
        return false;
    }
    m_accounts[account.id] = account;
    m_nextAccount = std::max(m_nextAccount, account.id + 1);
    for (int kind = 0; kind < 3; ++kind)
        for (const auto& [digest, r] : root.get(kTokenKeys[kind]).members()) {
            Token t{r.get("owner").toInt(), r.get("expires").toDouble(), r.get("wrongTries").toInt(), account.id};
            if (t.expires > now) m_tokens[kind].put(digest, t);
        }
    return true;
}

core::Amf AccountStore::accountToAmf(int accountId) const {
    const Account& account = m_accounts.at(accountId);
    core::Amf root(core::AmfKind::Array);
    root["account"] = accountAmf(account);
    core::Amf& characters = root["characters"];
    characters.setKind(core::AmfKind::Array);
    for (int uid : account.uids) {
        auto c = m_characters.find(uid);
        if (c != m_characters.end()) characters[std::to_string(uid)] = characterAmf(c->second);
    }
    for (int kind = 0; kind < 3; ++kind) {
        core::Amf& tokens = root[kTokenKeys[kind]];
        tokens.setKind(core::AmfKind::Array);
        auto owned = m_tokens[kind].byAccount.find(accountId);
        if (owned == m_tokens[kind].byAccount.end()) continue;
        for (const std::string& digest : owned->second)
            tokens[digest] = tokenToAmf(m_tokens[kind].byDigest.at(digest));
    }
    return root;
}

core::Amf AccountStore::accountRow(int accountId) const {
    core::Amf root = accountToAmf(accountId);
    root.erase("characters");
    return root;
}

bool AccountStore::saveAccount(int accountId) {
    if (!m_db) return false;
    const auto account = m_accounts.find(accountId);
    if (account == m_accounts.end()) return true;
    if (!m_db->begin()) return false;
    bool ok = m_db->put("accounts", accountId, accountRow(accountId));
    for (int uid : account->second.uids) {
        const auto c = m_characters.find(uid);
        if (ok && c != m_characters.end()) ok = m_db->putCharacter(uid, accountId, characterAmf(c->second));
    }
    if (!ok) {
        m_db->rollback();
        return false;
    }
    return m_db->commit();
}

// ---- one account action, all or nothing ----------------------------------------------------

void AccountStore::touch(int accountId) {
    if (m_change.open && !m_change.before.count(accountId)) m_change.before[accountId] = stateOf(accountId);
}

AccountStore::AccountState AccountStore::stateOf(int accountId) const {
    AccountState state;
    auto account = m_accounts.find(accountId);
    if (account == m_accounts.end()) return state;
    state.existed = true;
    state.account = account->second;
    for (int uid : state.account.uids) {
        auto c = m_characters.find(uid);
        if (c != m_characters.end()) state.characters.push_back(c->second);
    }
    for (int kind = 0; kind < 3; ++kind) {
        auto owned = m_tokens[kind].byAccount.find(accountId);
        if (owned == m_tokens[kind].byAccount.end()) continue;
        for (const std::string& digest : owned->second)
            state.tokens[kind][digest] = m_tokens[kind].byDigest.at(digest);
    }
    state.file = accountToAmf(accountId).encodeToVector();
    return state;
}

void AccountStore::restore(int accountId, const AccountState& state) {
    auto account = m_accounts.find(accountId);
    if (account != m_accounts.end())
        for (int uid : account->second.uids) {
            auto c = m_characters.find(uid);
            if (c != m_characters.end() && c->second.accountId == accountId) m_characters.erase(c);
        }
    for (int kind = 0; kind < 3; ++kind) {
        TokenTable& table = m_tokens[kind];
        auto owned = table.byAccount.find(accountId);
        if (owned != table.byAccount.end()) {
            const std::set<std::string> digests = owned->second;
            for (const std::string& digest : digests) table.erase(table.byDigest.find(digest));
        }
        for (const auto& [digest, token] : state.tokens[kind]) table.put(digest, token);
    }
    if (!state.existed) {
        m_accounts.erase(accountId);
        return;
    }
    m_accounts[accountId] = state.account;
    for (const Character& c : state.characters) m_characters[c.uid] = c;
}

void AccountStore::beginChange() {
    m_change = Change{};
    m_change.open = true;
    m_change.nextAccount = m_nextAccount;
    m_change.nextUid = m_nextUid;
}

void AccountStore::undoChange() {
    if (!m_change.open) return;
    for (const auto& [id, state] : m_change.before) restore(id, state);
    m_nextAccount = m_change.nextAccount;
    m_nextUid = m_change.nextUid;
    m_change = Change{};
}

bool AccountStore::commitChange() {
    if (!m_change.open) return true;
    bool ok = m_db && m_db->begin();
    if (ok) {
        for (const auto& [id, state] : m_change.before) {
            if (!m_accounts.count(id)) {
                // Removed in the change: its characters' rows, then its own.
                if (!state.existed) continue;
                for (const Character& c : state.characters) ok = ok && m_db->erase("characters", c.uid);
                ok = ok && m_db->erase("accounts", id);
                if (!ok) break;
                continue;
            }
            if (state.existed && accountToAmf(id).encodeToVector() == state.file) continue;
            if (!saveAccount(id)) {
                ok = false;
                break;
            }
        }
        if (ok)
            ok = m_db->commit();
        else
            m_db->rollback();
    }
    if (ok) {
        m_change = Change{};
        return true;
    }
    undoChange();
    return false;
}

PasswordHash AccountStore::hashPassword(const std::string& password) {
    PasswordHash h;
    h.salt = randomHex(16);
    h.iterations = kIterations;
    h.hash = pbkdf2Hex(password, fromHex(h.salt), h.iterations);
    return h;
}

bool AccountStore::matches(const PasswordHash& stored, const std::string& password) {
    if (stored.hash.empty() || stored.iterations <= 0) return false;
    return constantTimeEqual(pbkdf2Hex(password, fromHex(stored.salt), stored.iterations), stored.hash);
}

Account& AccountStore::createAccount(const std::string& email, const PasswordHash& password) {
    touch(m_nextAccount);
    Account& a = m_accounts[m_nextAccount];
    a.id = m_nextAccount++;
    a.email = email;
    setPassword(a, password);
    return a;
}

void AccountStore::setPassword(Account& account, const PasswordHash& password) {
    account.salt = password.salt;
    account.hash = password.hash;
    account.iterations = password.iterations;
}

PasswordHash AccountStore::passwordOf(const Account& account) {
    return PasswordHash{account.salt, account.hash, account.iterations};
}

Character& AccountStore::createCharacter(Account& account, const std::string& nick, int kind, int gender,
                                         double now) {
    touch(account.id);
    Character& c = m_characters[m_nextUid];
    c.uid = m_nextUid++;
    c.accountId = account.id;
    c.nick = nick;
    c.kind = kind;
    c.gender = gender;
    c.gameMoney = devcontent::kStartGameMoney;
    c.realMoney = m_newRealMoney;
    if (m_newDragon) {
        c.dragon.setKind(core::AmfKind::Array);
        c.dragon["botTplId"] = devcontent::kStartDragonBotTplId;
        c.dragon["nick"] = std::string();
    }
    c.clanRole = std::find(m_noClanNicks.begin(), m_noClanNicks.end(), nick) == m_noClanNicks.end()
                     ? m_newClanRole
                     : std::string();
    c.areaId = m_newStartArea != 0 ? m_newStartArea : devcontent::kStartAreaId;
    c.level = m_newStartLevel;
    c.exp = devcontent::levelExperience(m_newStartLevel);
    c.tasks[devcontent::kFirstQuestId].assignTime = storeNow();
    if (m_newBattleMaster) c.tasks[devcontent::kBattleMasterTaskId].assignTime = storeNow();
    if (m_newIntroTask) c.tasks[devcontent::kIntroTaskId].assignTime = storeNow();
    if (m_newDock) c.dock = startingDock(c.nick, now);
    for (const devcontent::StartAttrFacts& attr : devcontent::kStartAttrs) c.attrs[attr.name] = attr.value;
    for (const devcontent::CraftStartAttrFacts& attr : devcontent::kCraftStartAttrs) c.attrs[attr.name] = attr.value;
    c.attrs[devcontent::kInstantKillMaxLevelAttr] = devcontent::kInstantKillMaxLevel;
    for (const devcontent::FarmProfFacts& prof : devcontent::kFarmProfs)
        if (!prof.admin && prof.startValue != 0) c.attrs[prof.reputationAttr] = prof.startValue;
    c.book.assign(std::begin(devcontent::kStartBook), std::end(devcontent::kStartBook));
    startRecipes(c);
    // A new character wears the generated hair and helmet.
    c.outward.setKind(core::AmfKind::Array);
    core::Amf& looks = c.outward["looks"];
    looks.setKind(core::AmfKind::Array);
    for (const devcontent::LookFacts& look : devcontent::kStartLooks) looks.append(core::Amf(look.id));
    c.outward["hairColor"] = devcontent::kStartHairColor;
    c.outward["skinTint"] = devcontent::kStartSkinTintId;
    c.fashionId = devcontent::kStartFashionId;
    c.fashionBgId = devcontent::kStartFashionBgId;
    c.fashionIds = {devcontent::kStartFashionId};
    c.fashionBgIds = {devcontent::kStartFashionBgId};
    c.items.setKind(core::AmfKind::Array);
    int slot = 1;
    for (int tpl : devcontent::kStartKit) {
        const std::string id = std::to_string(c.uid) + "-" + std::to_string(slot);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = tpl;
        // The skinning knife is worn in the tool slot; the others in the slot of their position.
        item["slot"] = tpl == devcontent::kStartKit[2] ? devcontent::kSlotTool : slot;
        ++slot;
        item["place"] = "slots";
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(tpl);
    }
    // The belt's stacks; their ids sort before the bag's items of the same templates.
    for (const devcontent::BeltStack& stack : devcontent::kStartBelt) {
        const std::string id = std::to_string(c.uid) + "-a" + std::to_string(stack.itemTplId);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = stack.itemTplId;
        item["slot"] = 0;
        core::Amf place(core::AmfKind::Array);
        place["belt"] = stack.count;
        item["place"] = std::move(place);
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(stack.itemTplId);
    }
    const auto toBag = [&c, now](int tpl, int count) {
        const std::string id = std::to_string(c.uid) + "-b" + std::to_string(tpl);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = tpl;
        item["slot"] = 0;
        core::Amf place(core::AmfKind::Array);
        place["bag"] = count;
        item["place"] = std::move(place);
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(tpl);
        if (devcontent::bindsOnEquip(tpl)) item["bindOnEquip"] = true;
    };
    // One of each generated template in the bag (a stack of the morok item).
    for (int tpl = 1; tpl <= devcontent::kGeneratedItemTpls; ++tpl)
        toBag(tpl, tpl == devcontent::kMorokItemTpl ? devcontent::kMorokStartCount : 1);
    // The charged item is partly charged; the one with a lifetime runs out an hour from now.
    c.items[std::to_string(c.uid) + "-b" + std::to_string(devcontent::kChargedTpl)]["charge"] =
        devcontent::kStartCharge;
    c.items[std::to_string(c.uid) + "-b" + std::to_string(devcontent::kValidityTpl)]["expireTime"] =
        now + devcontent::kStartExpirySeconds;
    // The ring that binds when worn.
    toBag(devcontent::kBindOnEquipTpl, 1);
    // The disposal's templates: destructible, and neither sold nor dropped.
    toBag(devcontent::kDestructibleTpl, 1);
    toBag(devcontent::kNoDropTpl, 1);
    // The bag's weightless item and a worn-down wearable for the repair tab.
    toBag(devcontent::kNoWeightTpl, 1);
    c.items[std::to_string(c.uid) + "-b" + std::to_string(devcontent::kDamagedStartTpl)]["durability"] =
        devcontent::kDamagedStartDurability;
    // The starting buff, kept with the character so that a removed buff stays removed.
    core::Amf& buff = c.buffs[std::to_string(devcontent::kStartBuffId)];
    buff["id"] = devcontent::kStartBuffId;
    buff["itemTplId"] = devcontent::kStartBuffItemTpl;
    buff["denyDrop"] = false;
    buff["injuryId"] = 0;
    // The starting gifts: three charms (two from the village elder) and an anonymous keepsake.
    for (const devcontent::StartGiftFact& fact : devcontent::kStartGifts) {
        core::Amf& gift = c.gifts[std::to_string(fact.id)];
        gift["id"] = fact.id;
        gift["giftTplId"] = fact.tplId;
        gift["createTime"] = now - fact.age;
        gift["expireTime"] = 0.0;
        gift["author"] = fact.author;
        gift["note"] = fact.note;
    }
    // --injured: the bear's injury, running out a while after the character was made (its times
    // kept with it), and the healer's kit worn in the mechanism slot.
    if (m_newInjured) {
        core::Amf& injury = c.buffs[std::to_string(devcontent::kStartInjuryBuffId)];
        injury["id"] = devcontent::kStartInjuryBuffId;
        injury["itemTplId"] = devcontent::kBearInjuryItem.itemTplId;
        injury["createTime"] = now;
        injury["expireTime"] = now + devcontent::kStartInjurySeconds;
        injury["denyDrop"] = false;
        injury["injuryId"] = devcontent::kBearInjuryId;
        const std::string kit = std::to_string(c.uid) + "-h" + std::to_string(devcontent::kHealerKitItemTpl);
        core::Amf& item = c.items[kit];
        item["id"] = kit;
        item["itemTplId"] = devcontent::kHealerKitItemTpl;
        item["slot"] = devcontent::kSlotMech;
        item["place"] = "slots";
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(devcontent::kHealerKitItemTpl);
    }
    // The backpack's boost item, the farm's seeds, and the backpack's size.
    toBag(devcontent::kBagBoostItemTpl, 1);
    toBag(devcontent::kFarmSeedItemTpl, devcontent::kFarmSeedStartCount);
    // The egg a dragon is chosen with, unless the character starts with a dragon.
    if (!m_newDragon) toBag(devcontent::kDragonEggItemTpl, 1);
    // One talent learn and one dragon upgrade.
    for (const devcontent::DragonKitStack& stack : devcontent::kDragonKit) toBag(stack.itemTplId, stack.count);
    // The hunter's mark, running out a while after the character was made.
    toBag(devcontent::kMarkItemTpl, 1);
    c.items[std::to_string(c.uid) + "-b" + std::to_string(devcontent::kMarkItemTpl)]["expireTime"] =
        now + devcontent::kMarkItemLifetime;
    // The extra sets of this run, each stack joining one of its template (a set named twice gives
    // its units twice).
    for (const std::string& name : m_newKits)
        if (const devcontent::KitSet* set = devcontent::kitSet(name))
            for (const devcontent::KitStack& stack : set->stacks) {
                if (stack.itemTplId == 0) break;
                const std::string id = std::to_string(c.uid) + "-b" + std::to_string(stack.itemTplId);
                const int held = c.items.hasKey(id) ? c.items[id].get("place").get("bag").toInt() : 0;
                toBag(stack.itemTplId, held + stack.count);
            }
    for (const std::string& name : m_newKits)
        if (name == devcontent::kFarmingKitName)
            for (const devcontent::KitDurabilityFacts& fact : devcontent::kFarmingKitDurabilities)
                c.items[std::to_string(c.uid) + "-b" + std::to_string(fact.itemTplId)]["durability"] = fact.durability;
    // The class, the dragonform with its armour of the opposed trend, the two mounts: the first
    // saddled (its buff beside the starting one) with a saddle worn on it, the second's saddle
    // item in the bag.
    c.trend = devcontent::kStartTrend;
    c.dragonformAttr = 1;
    {
        const std::string id = std::to_string(c.uid) + "-d" + std::to_string(devcontent::kDragonformArmorTplId);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = devcontent::kDragonformArmorTplId;
        item["slot"] = devcontent::kDragonformSlots[0].mask;
        item["place"] = "dragonform";
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(devcontent::kDragonformArmorTplId);
    }
    for (int mountId : devcontent::kStartMountIds) c.mounts.push_back(mountId);
    {
        const devcontent::MountFact* saddled = devcontent::findMount(devcontent::kStartSaddledMountId);
        core::Amf& saddle = c.buffs[std::to_string(devcontent::kStartSaddleBuffId)];
        saddle["id"] = devcontent::kStartSaddleBuffId;
        saddle["itemTplId"] = saddled->saddleItemTplId;
        saddle["denyDrop"] = false;
        saddle["injuryId"] = 0;
        const std::string id = std::to_string(c.uid) + "-m" + std::to_string(devcontent::kMountSaddleItemTplId);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = devcontent::kMountSaddleItemTplId;
        item["slot"] = devcontent::kMountSlots[1].mask;
        core::Amf place(core::AmfKind::Array);
        place["mount_" + std::to_string(devcontent::kStartSaddledMountId)] = 1;
        item["place"] = std::move(place);
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(devcontent::kMountSaddleItemTplId);
        toBag(devcontent::findMount(devcontent::kStartMountIds[1])->saddleItemTplId, 1);
    }
    c.bagSize = m_newBagSize;
    // The extra sets never leave a new character overloaded: the bag grows to hold them.
    if (!m_newKits.empty()) {
        int cells = 0;
        for (const auto& entry : c.items.members())
            if (entry.second.get("place").get("bag").toInt() > 0) ++cells;
        const int size = c.bagSize > 0 ? c.bagSize : devcontent::kDefaultBagSize;
        if (cells > size) c.bagSize = cells;
    }
    c.pendingBonus = m_newBonus;
    if (m_newBonuses.dailyBonus) {
        c.dailyBonus = core::Amf(core::AmfKind::Array);
        c.dailyBonus["id"] = 0;
        c.dailyBonus["time"] = now - 1;
    }
    if (m_newBonuses.moneyBonusPercent > 0) {
        c.moneyBonus = core::Amf(core::AmfKind::Array);
        c.moneyBonus["bonus"] = m_newBonuses.moneyBonusPercent;
        c.moneyBonus["expireTime"] = now + m_newBonuses.moneyBonusSeconds;
        if (m_newBonuses.moneyBonusLimit >= 0) c.moneyBonus["limit"] = m_newBonuses.moneyBonusLimit;
    }
    if (m_newBonuses.onlineBonusSeconds > 0) {
        c.onlineBonus = core::Amf(core::AmfKind::Array);
        c.onlineBonus["time"] = now + m_newBonuses.onlineBonusSeconds;
        c.onlineBonus["id"] = 1;
    }
    c.pendingNpcActionSeconds = m_newBonuses.npcActionSeconds;
    c.loginTime = now;
    c.createTime = now;
    c.freshPrint = holdingsPrint(c);
    account.uids.push_back(c.uid);
    return c;
}

Account* AccountStore::accountById(int id) {
    auto it = m_accounts.find(id);
    if (it == m_accounts.end()) return nullptr;
    touch(id);
    return &it->second;
}

Account* AccountStore::accountByEmail(const std::string& lowerEmail) {
    if (lowerEmail.empty()) return nullptr;
    for (auto& [id, a] : m_accounts)
        if (a.email == lowerEmail) {
            touch(id);
            return &a;
        }
    return nullptr;
}

Character* AccountStore::character(int uid) {
    auto it = m_characters.find(uid);
    if (it == m_characters.end()) return nullptr;
    touch(it->second.accountId);
    return &it->second;
}

std::size_t AccountStore::guestAccountCount() const {
    std::size_t guests = 0;
    for (const auto& [id, account] : m_accounts)
        if (account.email.empty()) ++guests;
    return guests;
}

bool AccountStore::nickTaken(const std::string& nick, int except) const {
    return characterReadingAs(nick, except) != nullptr;
}

void AccountStore::syncNickForms() const {
    auto forget = [this](int uid, const KnownNick& known) {
        for (const std::string& form : known.forms.skeletons) {
            const auto holders = m_uidsByNickForm.find(form);
            if (holders == m_uidsByNickForm.end()) continue;
            holders->second.erase(uid);
            if (holders->second.empty()) m_uidsByNickForm.erase(holders);
        }
    };
    // The forms of removed characters go once they are many.
    if (m_nickForms.size() > m_characters.size() + 64)
        for (auto it = m_nickForms.begin(); it != m_nickForms.end();) {
            if (m_characters.count(it->first)) {
                ++it;
                continue;
            }
            forget(it->first, it->second);
            it = m_nickForms.erase(it);
        }
    for (const auto& [uid, c] : m_characters) {
        auto known = m_nickForms.find(uid);
        if (known != m_nickForms.end() && known->second.nick == c.nick) continue;
        if (known != m_nickForms.end()) forget(uid, known->second);
        KnownNick made{c.nick, nickForms(c.nick)};
        for (const std::string& form : made.forms.skeletons) m_uidsByNickForm[form].insert(uid);
        m_nickForms.insert_or_assign(uid, std::move(made));
    }
}

const Character* AccountStore::characterReadingAs(const std::string& nick, int except) const {
    syncNickForms();
    int found = 0;
    for (const std::string& form : nickForms(nick).skeletons) {
        const auto holders = m_uidsByNickForm.find(form);
        if (holders == m_uidsByNickForm.end()) continue;
        for (int uid : holders->second) {
            // A removed character's forms may stay a while.
            if (uid == except || !m_characters.count(uid)) continue;
            if (found == 0 || uid < found) found = uid;
            break;
        }
    }
    return found ? &m_characters.at(found) : nullptr;
}

int AccountStore::liveOwner(TokenKind kind, const std::string& text, double now) {
    if (text.empty()) return 0;
    TokenTable& table = m_tokens[kind];
    auto it = table.byDigest.find(sha256Hex(text));
    if (it == table.byDigest.end()) return 0;
    if (it->second.expires <= now) {
        touch(it->second.account);
        table.erase(it);
        return 0;
    }
    return it->second.owner;
}

std::string AccountStore::issue(TokenKind kind, int owner, int account, double now, double expires) {
    touch(account);
    const std::string text = randomHex(32);
    m_tokens[kind].put(sha256Hex(text), Token{owner, expires, 0, account});
    keepNewest(m_tokens[kind], account, now);
    return text;
}

void AccountStore::keepNewest(TokenTable& table, int accountId, double now) {
    auto owned = table.byAccount.find(accountId);
    if (owned == table.byAccount.end()) return;
    std::vector<std::pair<double, std::string>> byAge;  // oldest first
    for (const std::string& digest : owned->second)
        byAge.emplace_back(table.byDigest.at(digest).expires, digest);
    std::sort(byAge.begin(), byAge.end());
    for (std::size_t i = 0; i < byAge.size(); ++i)
        if (byAge[i].first <= now || byAge.size() - i > kCookiesKept)
            table.erase(table.byDigest.find(byAge[i].second));
}

std::string AccountStore::issueAccountCookie(int accountId, double now) {
    return issue(kAccountCookie, accountId, accountId, now, now + kCookieLifetime);
}

std::string AccountStore::issueUserCookie(int uid, double now) {
    return issue(kUserCookie, uid, accountOfUid(uid), now, now + kCookieLifetime);
}

std::string AccountStore::issueResetCode(int accountId, double now) {
    touch(accountId);
    TokenTable& codes = m_tokens[kResetCode];
    for (auto it = codes.byDigest.begin(); it != codes.byDigest.end();)
        it = it->second.expires <= now ? codes.erase(it) : std::next(it);
    const std::string text = randomHex(8);
    codes.put(sha256Hex(text), Token{accountId, now + kResetCodeLifetime, 0, accountId});
    return text;
}

int AccountStore::accountOfCookie(const std::string& text, double now) {
    const int id = liveOwner(kAccountCookie, text, now);
    return m_accounts.count(id) ? id : 0;
}

int AccountStore::uidOfCookie(const std::string& text, double now) {
    const int uid = liveOwner(kUserCookie, text, now);
    return m_characters.count(uid) ? uid : 0;
}

int AccountStore::useResetCode(const std::string& text, double now) {
    TokenTable& codes = m_tokens[kResetCode];
    for (auto it = codes.byDigest.begin(); it != codes.byDigest.end();)
        it = it->second.expires <= now ? codes.erase(it) : std::next(it);
    auto it = text.empty() ? codes.byDigest.end() : codes.byDigest.find(sha256Hex(text));
    if (it != codes.byDigest.end()) {
        const int owner = it->second.owner;
        touch(it->second.account);
        codes.erase(it);
        return m_accounts.count(owner) ? owner : 0;
    }
    // A wrong code counts against every live one.
    for (auto t = codes.byDigest.begin(); t != codes.byDigest.end();) {
        touch(t->second.account);
        t = ++t->second.wrongTries >= kResetCodeTries ? codes.erase(t) : std::next(t);
    }
    return 0;
}

void AccountStore::endSessions(int accountId) {
    touch(accountId);
    for (int kind : {kAccountCookie, kUserCookie}) {
        TokenTable& table = m_tokens[kind];
        auto owned = table.byAccount.find(accountId);
        if (owned == table.byAccount.end()) continue;
        const std::set<std::string> digests = owned->second;
        for (const std::string& digest : digests) table.erase(table.byDigest.find(digest));
    }
}

void AccountStore::removeAccount(int accountId) {
    auto account = m_accounts.find(accountId);
    if (account == m_accounts.end()) return;
    touch(accountId);
    const std::vector<int> uids = account->second.uids;
    for (int uid : uids) {
        auto c = m_characters.find(uid);
        if (c == m_characters.end()) continue;
        for (int friendUid : c->second.friends) {
            Character* other = friendUid == uid ? nullptr : character(friendUid);
            if (other) other->friends.erase(std::remove(other->friends.begin(), other->friends.end(), uid),
                                            other->friends.end());
        }
    }
    for (int kind = 0; kind < 3; ++kind) {
        TokenTable& table = m_tokens[kind];
        auto owned = table.byAccount.find(accountId);
        if (owned == table.byAccount.end()) continue;
        const std::set<std::string> digests = owned->second;
        for (const std::string& digest : digests) table.erase(table.byDigest.find(digest));
    }
    for (int uid : uids) m_characters.erase(uid);
    m_accounts.erase(accountId);
}

}  // namespace qm::devserver
