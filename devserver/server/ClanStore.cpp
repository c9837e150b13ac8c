/*
 * Holds the clans' members, roles, votes, treasury, exchange, ledgers and gifts in memory as Amf
 * trees and saves them together as one database row. One built-in clan has its own fields and
 * generated members, while founded clans live in a map keyed by clan id. The mutators change
 * memory and mark it dirty without writing. A change therefore runs between beginChange, which
 * takes a snapshot, and commitChange, which writes the row or restores the snapshot. A caller with
 * its own transaction uses writeChange, then endChange or undoChange.
 */
#include "devserver/server/ClanStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <ctime>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/HouseFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/DataFiles.h"
#include "devserver/server/StateDatabase.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {
const char* const kFileName = "clans.amf";
/// Set once the clan state is in the database; its row.
const char* const kClansImportedMeta = "clansImported";
// The whole clan state is this one row, so a save rewrites all of it, and load passes over rows
// with another id.
constexpr long long kClanStateRow = 1;
}

// Starts from the built-in defaults and lets the stored state replace them. With an empty data
// folder it stops there: no database is attached, and later changes stay in memory.
bool ClanStore::load(const std::string& dataDir, std::string& error) {
    m_db.reset();
    fromAmf(core::Amf());
    // This has to follow fromAmf, which reads the missing amounts of an empty record as zero.
    m_money = devcontent::kDevClanStartMoney;
    m_real = devcontent::kDevClanStartReal;
    // Durations that were set to a positive value before the load are kept.
    if (m_voteDuration <= 0) m_voteDuration = devcontent::kClanVoteDuration;
    if (m_dissolveDelay <= 0) m_dissolveDelay = devcontent::kClanDissolveDelay;
    if (dataDir.empty()) return true;
    m_db = StateDatabase::of(dataDir, error);
    if (!m_db) return false;
    core::Amf value;
    bool imported = false;
    if (!m_db->meta(kClansImportedMeta, value, imported)) {
        error = "cannot read " + m_db->path() + ": " + m_db->lastError();
        return false;
    }
    // "clans.amf" of an earlier version is read once into the database and moved aside.
    const std::string path = dataDir + "/" + kFileName;
    // Without an old file the defaults built above are what gets written, so the generated
    // members, roles and ledger are stored at the first start and not generated anew at the next.
    if (!imported) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0) {
            core::Amf r;
            if (!r.loadFromFile(path) || !r.isArray()) {
                error = "cannot read " + path;
                return false;
            }
            fromAmf(r);
        }
        bool ok = m_db->begin();
        // The state and the mark go in with one transaction. Were the mark stored alone, the next
        // load would skip the old file and lose its contents.
        ok = ok && m_db->put("clans", kClanStateRow, toAmf()) && m_db->putMeta(kClansImportedMeta, core::Amf(true));
        if (!ok) m_db->rollback();
        if (!ok || !m_db->commit()) {
            error = "cannot write the clan state into " + m_db->path() + ": " + m_db->lastError();
            return false;
        }
    } else {
        std::vector<std::pair<long long, core::Amf>> rows;
        if (!m_db->rows("clans", rows)) {
            error = "cannot read the clan state of " + m_db->path();
            return false;
        }
        for (const auto& [id, r] : rows)
            if (id == kClanStateRow) fromAmf(r);
    }
    // Runs only after the state is in the database. If the rename fails or the process stops
    // before it, the mark keeps the file from being read again, and the next load retries the
    // move.
    if (::access(path.c_str(), F_OK) == 0) std::rename(path.c_str(), (path + ".imported").c_str());
    return true;
}

// Gives the UTC month as one number, year times 100 plus month: March 2024 has tm_year 124 and
// tm_mon 2, which makes 202403.
int ClanStore::monthOf(double now) {
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return (tm.tm_year + 1900) * 100 + tm.tm_mon + 1;
}

// A count from another month reads as 0 here without being reset; addDeposit does the reset when
// the first deposit of a new month arrives.
int ClanStore::depositedIn(double now) const { return monthOf(now) == m_month ? m_deposited : 0; }

void ClanStore::addDeposit(int reals, double now) {
    const int month = monthOf(now);
    if (month != m_month) {
        m_month = month;
        m_deposited = 0;
    }
    m_deposited += reals;
    m_dirty = true;
}

// The counter is part of the saved state, so ids go on after a restart: "clan-1", then "clan-2".
// An undone change takes the counter back too.
std::string ClanStore::newItemId() {
    m_dirty = true;
    return "clan-" + std::to_string(m_nextItemId++);
}

// This record is both the saved row and the snapshot for undo. A field missing here, or not read
// back in fromAmf, would be lost at a restart and also when a change is undone.
core::Amf ClanStore::toAmf() const {
    core::Amf r(core::AmfKind::Array);
    r["money"] = m_money;
    r["real"] = m_real;
    r["items"] = m_items;
    r["month"] = m_month;
    r["deposited"] = m_deposited;
    r["nextItemId"] = m_nextItemId;
    r["applications"] = m_applications;
    r["members"] = m_members;
    r["founded"] = m_founded;
    r["nextClanId"] = m_nextClanId;
    r["ownRoles"] = m_ownRoles;
    r["madeUp"] = m_madeUp;
    r["votes"] = m_votes;
    r["own"] = m_own;
    r["ledgers"] = m_ledgers;
    r["exchange"] = m_exchange;
    r["gifts"] = m_gifts;
    return r;
}

// Rebuilds all the state toAmf writes. Entries that are not arrays are dropped, so the other
// methods can read members of an entry without checking its kind. Lists added with generated
// content are told apart by key: a missing key means generate it, while a present but empty list
// stays empty.
void ClanStore::fromAmf(const core::Amf& r) {
    m_money = r.get("money").toInt();
    m_real = r.get("real").toInt();
    m_items = core::Amf(core::AmfKind::Array);
    for (const auto& [id, item] : r.get("items").members())
        if (item.isArray()) m_items[id] = item;
    m_month = r.get("month").toInt();
    m_deposited = r.get("deposited").toInt();
    m_nextItemId = std::max(1, r.get("nextItemId").toInt());
    m_applications = core::Amf(core::AmfKind::Array);
    for (const auto& [clanId, uids] : r.get("applications").members())
        if (uids.isArray()) m_applications[clanId] = uids;
    m_members = core::Amf(core::AmfKind::Array);
    for (const auto& [uid, entry] : r.get("members").members())
        if (entry.isArray()) m_members[uid] = entry;
    m_own = r.get("own").isArray() ? r.get("own") : core::Amf(core::AmfKind::Array);
    m_exchange = core::Amf(core::AmfKind::Array);
    for (const auto& [id, exchange] : r.get("exchange").members())
        if (exchange.isArray()) m_exchange[id] = exchange;
    m_gifts = core::Amf(core::AmfKind::Array);
    for (const auto& [id, gifts] : r.get("gifts").members())
        if (gifts.isArray()) m_gifts[id] = gifts;
    m_founded = core::Amf(core::AmfKind::Array);
    for (const auto& [id, clan] : r.get("founded").members())
        if (clan.isArray()) m_founded[id] = clan;
    // Keeps founded clans' ids at or above the first founded id even when the record has no
    // counter.
    m_nextClanId = std::max(devcontent::kFirstFoundedClanId, r.get("nextClanId").toInt());
    m_ownRoles = core::Amf(core::AmfKind::Array);
    if (r.hasKey("ownRoles")) {
        for (const auto& [id, role] : r.get("ownRoles").members())
            if (role.isArray()) m_ownRoles[id] = role;
    } else {
        for (const devcontent::DevClanRankFacts& rank : devcontent::kDevClanRanks) {
            core::Amf& role = m_ownRoles[rank.id];
            role["id"] = rank.id;
            role["title"] = rank.title;
            core::Amf& permissions = role["permissions"];
            permissions.setKind(core::AmfKind::Array);
            // A "*" in first place grants the rank every access. Otherwise an access is granted
            // when its name is in the rank's list, and the refused ones are stored too, as false.
            const bool every = rank.granted[0] && std::string(rank.granted[0]) == "*";
            for (const devcontent::ClanAccessFacts& access : devcontent::kClanAccesses) {
                bool granted = every;
                for (const char* name : rank.granted)
                    if (name && std::string(name) == access.name) granted = true;
                permissions[access.name] = granted;
            }
        }
    }
    m_madeUp = core::Amf(core::AmfKind::Array);
    if (r.hasKey("madeUp")) {
        for (const auto& [nick, entry] : r.get("madeUp").members())
            if (entry.isArray()) m_madeUp[nick] = entry;
    } else {
        // All generated members get the same entry time, a fixed span before this load, in whole
        // seconds.
        const double joined = std::floor(serverClock().now()) - devcontent::kDevClanMembersJoinedAgo;
        for (const devcontent::DevClanMemberFacts& member : devcontent::kDevClanMembers) {
            core::Amf& entry = m_madeUp[member.nick];
            entry["level"] = member.level;
            entry["roleId"] = member.roleId;
            entry["leader"] = member.leader;
            entry["enterTime"] = joined;
            entry["vote"] = "";
            entry["removed"] = false;
        }
    }
    m_votes = core::Amf(core::AmfKind::Array);
    for (const auto& [id, vote] : r.get("votes").members())
        if (vote.isArray()) m_votes[id] = vote;
    m_ledgers = core::Amf(core::AmfKind::Array);
    if (r.hasKey("ledgers")) {
        for (const auto& [id, ledger] : r.get("ledgers").members())
            if (ledger.isArray()) m_ledgers[id] = ledger;
    } else {
        // The ledgers were emptied just above, so the generated records get ids from 1. A snapshot
        // carries the "ledgers" key, so an undo does not come through here.
        seedLedger(std::floor(serverClock().now()));
    }
}

// A stored entry wins over the character's own clanRole, even when its clan id is 0. Only a
// character without an entry falls back to clanRole, which places it in the built-in clan with an
// entry time of 0.
ClanMembership ClanStore::membershipOf(const Character& c) const {
    const std::string key = std::to_string(c.uid);
    if (m_members.hasKey(key)) {
        const core::Amf& entry = m_members.get(key);
        return {entry.get("clanId").toInt(), entry.get("roleId").toString(), entry.get("leader").toBool(),
                entry.get("enterTime").toDouble(), entry.get("vote").toString()};
    }
    if (c.clanRole.empty()) return {};
    return {devcontent::kDevClanId, c.clanRole, c.clanRole == "leader", 0, ""};
}

// Leaving a clan is stored as an entry with clan id 0. Erasing the entry instead would let
// membershipOf fall back to clanRole and put the character back into the built-in clan.
void ClanStore::setMembership(int uid, const ClanMembership& membership) {
    core::Amf& entry = m_members[std::to_string(uid)];
    entry["clanId"] = membership.clanId;
    entry["roleId"] = membership.roleId;
    entry["leader"] = membership.leader;
    entry["enterTime"] = membership.enterTime;
    entry["vote"] = membership.vote;
    m_dirty = true;
}

int ClanStore::newClanId() {
    m_dirty = true;
    return m_nextClanId++;
}

// Returns a copy, so changes to it are not kept; rolesRef gives access to the stored roles. An
// unknown clan has an empty array.
core::Amf ClanStore::rolesOf(int clanId) const {
    core::Amf roles(core::AmfKind::Array);
    if (clanId == devcontent::kDevClanId) return m_ownRoles;
    const core::Amf& clan = m_founded.get(std::to_string(clanId));
    for (const auto& [id, role] : clan.get("roles").members()) roles[id] = role;
    return roles;
}

// Collects the uids with a stored entry for the clan. For the built-in clan it adds characters
// that belong by clanRole alone, which can be found only through the given character and the
// online list, so the result for that clan can vary with who is online.
std::vector<int> ClanStore::memberUids(int clanId, const PlayerDirectory* players, const Character* also) const {
    std::vector<int> out;
    for (const auto& [uid, entry] : m_members.members())
        if (entry.get("clanId").toInt() == clanId) out.push_back(std::stoi(uid));
    if (clanId == devcontent::kDevClanId) {
        // The entry check keeps out characters that have left or joined another clan; the search
        // keeps the given character from being listed twice when it is also online.
        auto seeded = [&](const Character& c) {
            if (!m_members.hasKey(std::to_string(c.uid)) && !c.clanRole.empty() &&
                std::find(out.begin(), out.end(), c.uid) == out.end())
                out.push_back(c.uid);
        };
        if (also) seeded(*also);
        if (players)
            for (const auto& online : players->onlinePlayers())
                if (const Character* other = players->findByUid(online.uid)) seeded(*other);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A leader may accept without any role. For others a missing role or permission reads as false.
bool ClanStore::mayAccept(const ClanMembership& membership) const {
    if (membership.clanId == 0) return false;
    if (membership.leader) return true;
    if (membership.roleId.empty()) return false;
    return rolesOf(membership.clanId).get(membership.roleId).get("permissions").get("accept").toBool();
}

// Builds the full record through the member list, which is needed for the vote share. A character
// that is not in the list, such as one without a clan, gets its public record with just the role
// and leader fields added.
core::Amf ClanStore::memberRecord(const SessionState& session, const Character& member,
                                  const PlayerDirectory* players) const {
    const ClanMembership membership = membershipOf(member);
    const std::vector<ClanMember> members = membersOf(membership.clanId, players, &member);
    for (const ClanMember& m : members)
        if (m.uid == member.uid) return memberRecordOf(session, m, members, players);
    core::Amf record = publicRecord(session, member, !players || players->isOnline(member.uid));
    record["clanRoleId"] = membership.roleId;
    record["leader"] = membership.leader;
    return record;
}

// Lists characters first, in uid order, then the generated members of the built-in clan. The
// entries are copies, and generated ones have uid 0, so a change has to go back through
// setMemberState.
std::vector<ClanMember> ClanStore::membersOf(int clanId, const PlayerDirectory* players, const Character* also) const {
    std::vector<ClanMember> out;
    if (clanId == 0) return out;
    bool characterLeads = false;
    for (int uid : memberUids(clanId, players, also)) {
        // The character passed in is preferred to the directory's, so it is found even when no
        // directory is given.
        const Character* c = also && also->uid == uid ? also : players ? players->findByUid(uid) : nullptr;
        ClanMember m;
        m.uid = uid;
        if (c) {
            m.nick = c->nick;
            m.level = c->level;
            m.kind = c->kind;
            m.membership = membershipOf(*c);
        } else {
            const core::Amf& entry = m_members.get(std::to_string(uid));
            m.membership = {clanId, entry.get("roleId").toString(), entry.get("leader").toBool(),
                            entry.get("enterTime").toDouble(), entry.get("vote").toString()};
        }
        m.character = c;
        // This is noted before the nick check, so a leader whose character is not at hand still
        // takes the lead from a generated member.
        if (m.membership.leader) characterLeads = true;
        // A member whose character is not at hand has no nick to show.
        if (!m.nick.empty()) out.push_back(std::move(m));
    }
    if (clanId != devcontent::kDevClanId) return out;
    for (const devcontent::DevClanMemberFacts& facts : devcontent::kDevClanMembers) {
        const core::Amf& entry = m_madeUp.get(facts.nick);
        if (!entry.isArray() || entry.get("removed").toBool()) continue;
        ClanMember m;
        m.nick = facts.nick;
        m.level = entry.get("level").toInt();
        m.kind = devcontent::kDevClanKind;
        m.membership = {clanId, entry.get("roleId").toString(), entry.get("leader").toBool(),
                        entry.get("enterTime").toDouble(), entry.get("vote").toString()};
        // Keeps the list to one kind of leader: once a character leads, a generated leader is
        // shown as an ordinary member. Only the returned copy changes here, while adopt writes the
        // same step into the state.
        if (m.membership.leader && characterLeads) {
            m.membership.leader = false;
            if (m.membership.roleId.empty()) m.membership.roleId = "member";
        }
        out.push_back(std::move(m));
    }
    return out;
}

// Matches the nick exactly within one clan. The output is left untouched when nothing is found,
// and an empty nick never matches.
bool ClanStore::findMember(int clanId, const std::string& nick, const PlayerDirectory* players, const Character* also,
                           ClanMember& out) const {
    if (nick.empty()) return false;
    for (ClanMember& m : membersOf(clanId, players, also))
        if (m.nick == nick) {
            out = std::move(m);
            return true;
        }
    return false;
}

// Writes a membership to where the member is kept: characters by uid in the member entries,
// generated members by nick in their own map.
void ClanStore::setMemberState(const ClanMember& member, const ClanMembership& membership) {
    if (member.uid != 0) return setMembership(member.uid, membership);
    core::Amf& entry = m_madeUp[member.nick];
    entry["level"] = member.level;
    entry["roleId"] = membership.roleId;
    entry["leader"] = membership.leader;
    entry["enterTime"] = membership.enterTime;
    entry["vote"] = membership.vote;
    // A generated member who leaves keeps its entry with this flag, which membersOf checks. The
    // removal is saved with the state, so it outlasts a restart.
    entry["removed"] = membership.clanId == 0;
    m_dirty = true;
}

void ClanStore::removeMember(const ClanMember& member) { setMemberState(member, ClanMembership{}); }

// Applies the rule of mayAccept to a named access: the leader has them all, and an unknown role or
// access name is refused.
bool ClanStore::hasPermission(const ClanMembership& membership, const std::string& access) const {
    if (membership.clanId == 0) return false;
    if (membership.leader) return true;
    if (membership.roleId.empty()) return false;
    return rolesOf(membership.clanId).get(membership.roleId).get("permissions").get(access).toBool();
}

// Hands out the stored roles for change and marks the state dirty in advance, since the later
// writes through the reference are not seen here. The id must be that of an existing clan, as the
// lookup adds an entry for a founded id it does not know.
core::Amf& ClanStore::rolesRef(int clanId) {
    m_dirty = true;
    if (clanId == devcontent::kDevClanId) return m_ownRoles;
    core::Amf& roles = m_founded[std::to_string(clanId)]["roles"];
    if (!roles.isArray()) roles.setKind(core::AmfKind::Array);
    return roles;
}

// The share of members voting for the nick, as a whole percentage rounded down: 1 vote among 3
// members gives 33. Generated members count in the total as well. The nick must not be empty,
// because members without a vote hold an empty one and would be counted for it.
int ClanStore::voteAuthority(const std::vector<ClanMember>& members, const std::string& nick) {
    if (members.empty()) return 0;
    int votes = 0;
    for (const ClanMember& m : members)
        if (m.membership.vote == nick) ++votes;
    return votes * 100 / static_cast<int>(members.size());
}

core::Amf ClanStore::memberRecordOf(const SessionState& session, const ClanMember& member,
                                    const std::vector<ClanMember>& members,
                                    const PlayerDirectory* players) const {
    core::Amf record(core::AmfKind::Array);
    if (member.character) {
        // Without a directory there is nothing to ask, so the character is reported as online.
        record = publicRecord(session, *member.character, !players || players->isOnline(member.uid));
    } else {
        record["nick"] = member.nick;
        record["level"] = member.level;
        record["kind"] = member.kind;
        record["online"] = false;
    }
    record["clanRoleId"] = member.membership.roleId;
    record["leader"] = member.membership.leader;
    record["clanEnterTime"] = member.membership.enterTime;
    record["voteAuthority"] = voteAuthority(members, member.nick);
    // The nick voted for is sent even when its holder has left the clan; the id and level follow
    // only if that member is still in the list. For a generated member the id is 0.
    if (!member.membership.vote.empty()) {
        core::Amf& vote = record["vote"];
        vote["nick"] = member.membership.vote;
        for (const ClanMember& m : members)
            if (m.nick == member.membership.vote) {
                vote["id"] = m.uid;
                vote["level"] = m.level;
            }
    }
    return record;
}

// A clan that has never voted reads as not started, with both times 0.
ClanVote ClanStore::voteOf(int clanId) const {
    const core::Amf& entry = m_votes.get(std::to_string(clanId));
    return {entry.get("started").toBool(), entry.get("startTime").toDouble(), entry.get("endTime").toDouble()};
}

void ClanStore::setVote(int clanId, const ClanVote& vote) {
    core::Amf& entry = m_votes[std::to_string(clanId)];
    entry["started"] = vote.started;
    entry["startTime"] = vote.startTime;
    entry["endTime"] = vote.endTime;
    m_dirty = true;
}

// Returns the clans whose vote has run out and, through earliest, when the next running one ends,
// 0 meaning none. With a duration of 100 and votes started at 50 and 80, a call at 160 returns the
// first (ended at 150) and sets earliest to 180.
std::vector<int> ClanStore::votesDue(double now, double& earliest) const {
    std::vector<int> due;
    earliest = 0;
    for (const auto& [id, entry] : m_votes.members()) {
        if (!entry.get("started").toBool()) continue;
        // The end is worked out from the start and the current duration; the stored endTime is not
        // used.
        const double end = entry.get("startTime").toDouble() + m_voteDuration;
        if (end <= now)
            due.push_back(std::stoi(id));
        else if (earliest == 0 || end < earliest)
            earliest = end;
    }
    return due;
}

// Turns a membership known only from clanRole into a stored entry, after which clanRole no longer
// counts for this character. Returns false, changing nothing, for a character without a clanRole
// or with an entry already.
bool ClanStore::adopt(const Character& c, double now) {
    if (c.clanRole.empty() || m_members.hasKey(std::to_string(c.uid))) return false;
    ClanMembership membership = membershipOf(c);
    membership.enterTime = now;
    // The leader shows as "Глава клана": it holds no rank of its own.
    if (membership.leader) membership.roleId = "";
    setMembership(c.uid, membership);
    // A character taking the lead replaces the generated leader for good. One without a rank
    // becomes "member", since a non-leader with an empty role has no permissions to look up.
    if (membership.leader)
        for (const auto& [nick, entry] : m_madeUp.members())
            if (entry.get("leader").toBool()) {
                core::Amf& changed = m_madeUp[nick];
                changed["leader"] = false;
                if (changed.get("roleId").toString().empty()) changed["roleId"] = "member";
            }
    return true;
}

// Takes a full copy of the state to compare with and to return to. A second call before the end
// replaces that copy, so changes made up to then could no longer be undone.
void ClanStore::beginChange() {
    m_before = toAmf();
    m_dirty = false;
}

// Rebuilds the trees from the snapshot, so references obtained earlier from rolesRef or stateRef
// must not be used afterwards. Without a snapshot it does nothing.
void ClanStore::undoChange() {
    if (m_before.isArray()) fromAmf(m_before);
    m_before = core::Amf();
}

// Puts the row into a transaction the caller has opened, and leaves the commit, the snapshot and
// the dirty mark to the caller.
bool ClanStore::writeChange() {
    // A one-time switch that makes the next write fail. It comes before the database check, so it
    // also works for a store kept in memory only.
    if (m_failNextSave) {
        m_failNextSave = false;
        return false;
    }
    if (!m_db) return true;
    const core::Amf now = toAmf();
    // The mark covers changes made through the mutators; comparing the encoded states also finds
    // those that set no mark. Without a snapshot there is nothing to compare with, so the row is
    // written.
    const bool changed = m_dirty || !m_before.isArray() || now.encodeToVector() != m_before.encodeToVector();
    return !changed || m_db->put("clans", kClanStateRow, now);
}

void ClanStore::endChange() {
    m_before = core::Amf();
    m_dirty = false;
}

// Writes the change in a transaction of its own. Whether opening it, writing or committing fails,
// memory goes back to the snapshot and the result is false. Without a database the change is
// simply kept, unless a failure was requested.
bool ClanStore::commitChange() {
    bool ok = !m_db || m_db->begin();
    if (ok) {
        const bool written = writeChange();
        if (m_db) {
            if (written)
                ok = m_db->commit();
            else
                m_db->rollback();
        }
        ok = ok && written;
    }
    // The undo has to come before endChange, which discards the snapshot.
    if (!ok) undoChange();
    endChange();
    return ok;
}

// Returns the stored exchange or, for a clan that has none, a starting one with the initial rate.
// The built-in clan's starting exchange also holds one deposit. Nothing is stored by asking; a
// caller keeps its changes with setExchange.
core::Amf ClanStore::exchangeOf(int clanId) const {
    const std::string key = std::to_string(clanId);
    if (m_exchange.hasKey(key)) return m_exchange.get(key);
    core::Amf exchange(core::AmfKind::Array);
    exchange["rate"] = devcontent::kClanStartExchangeRate;
    exchange["nextOrder"] = 1;
    core::Amf& deposits = exchange["deposits"];
    deposits.setKind(core::AmfKind::Array);
    if (clanId == devcontent::kDevClanId) {
        core::Amf& deposit = deposits[devcontent::kDevClanExchangeDepositor];
        deposit["moneyType"] = 1;
        deposit["amount"] = devcontent::kDevClanExchangeDeposit;
        deposit["myAmount"] = devcontent::kDevClanExchangeDeposit;
        deposit["order"] = 0;
        deposit["rate"] = devcontent::kClanStartExchangeRate;
    }
    return exchange;
}

void ClanStore::setExchange(int clanId, const core::Amf& exchange) {
    m_exchange[std::to_string(clanId)] = exchange;
    m_dirty = true;
}

// Hands over the deposits and removes the exchange, so a second call returns an empty array. It
// reads stored state only: the starting deposit that exchangeOf makes up is not included.
core::Amf ClanStore::takeExchangeDeposits(int clanId) {
    const std::string key = std::to_string(clanId);
    // This must be a copy, since the entry it comes from is erased below.
    core::Amf deposits = m_exchange.get(key).get("deposits");
    if (!deposits.isArray()) deposits = core::Amf(core::AmfKind::Array);
    if (m_exchange.hasKey(key)) {
        m_exchange.erase(key);
        m_dirty = true;
    }
    return deposits;
}

core::Amf ClanStore::exchangeRecordOf(int clanId, const std::string& nick) const {
    // Copied because exchangeOf returns a temporary that ends with this statement.
    const core::Amf deposit = exchangeOf(clanId).get("deposits").get(nick);
    core::Amf record(core::AmfKind::Array);
    record["moneyType"] = deposit.isArray() ? deposit.get("moneyType").toInt() : 1;
    record["amount"] = deposit.isArray() ? deposit.get("amount").toInt() : 0;
    record["myAmount"] = deposit.isArray() ? deposit.get("myAmount").toInt() : 0;
    return record;
}

// Builds the complete clan record as one member sees it: the shared data plus that member's own
// exchange deposit. The treasury, items, houses and reputation come from the built-in clan's data;
// a founded clan is sent with zero money and limits.
core::Amf ClanStore::clanRecord(const SessionState& session, const Character& member, double now,
                                const PlayerDirectory* players) const {
    const ClanMembership membership = membershipOf(member);
    core::Amf clan(core::AmfKind::Array);
    clan["id"] = membership.clanId;
    core::Amf& houses = clan["houses"];
    houses.setKind(core::AmfKind::Array);
    if (membership.clanId == devcontent::kDevClanId) {
        clan["title"] = devcontent::kDevClanTitle;
        clan["kind"] = devcontent::kDevClanKind;
        clan["level"] = devcontent::kDevClanLevel;
        clan["emblemId"] = 1;
        clan["money"]["1"] = m_money;
        clan["money"]["2"] = m_real;
        clan["items"] = m_items;
        for (int id : devcontent::kDevClanHouseIds) houses[std::to_string(id)]["size"] = 0;
        clan["limits"]["money"]["2"] = depositedIn(now);
        clan["fashionId"] = devcontent::kDevClanFashionId;
        // The clan reputation's value, read through the clan's attributes.
        clan["instanceAttrs"][devcontent::kClanReputationAttr] = devcontent::kDevClanReputationValue;
    } else {
        const core::Amf& founded = m_founded.get(std::to_string(membership.clanId));
        clan["title"] = founded.get("title");
        clan["kind"] = founded.get("kind").toInt();
        clan["level"] = founded.get("level").toInt();
        clan["emblemId"] = founded.get("emblemId").toInt();
        clan["money"]["1"] = 0;
        clan["money"]["2"] = 0;
        clan["limits"]["money"]["2"] = 0;
    }
    // Both kinds of clan keep these fields in their state. For a character without a clan there is
    // no state, and the fields are left out.
    if (const core::Amf* state = stateOf(membership.clanId)) {
        clan["dissolveTime"] = dissolveTimeOf(membership.clanId, now);
        clan["removeTime"] = state->get("removeTime").toDouble();
        clan["description"] = state->get("description").isString() ? state->get("description").toString() : "";
    }
    clan["items"].setKind(core::AmfKind::Array);
    clan["exchangeRate"] = exchangeOf(membership.clanId).get("rate").toInt();
    clan["moneyExchange"] = exchangeRecordOf(membership.clanId, member.nick);
    // The user model counts an access as granted when the rank's map names it: the granted ones.
    core::Amf& roles = clan["roles"];
    roles.setKind(core::AmfKind::Array);
    // Held in a local because the loop walks the inside of it, and a temporary would be gone
    // before the first step.
    const core::Amf stored = rolesOf(membership.clanId);
    for (const auto& [id, role] : stored.members()) {
        core::Amf shown = role;
        core::Amf granted(core::AmfKind::Array);
        for (const auto& [name, value] : role.get("permissions").members())
            if (value.toBool()) granted[name] = true;
        shown["permissions"] = granted;
        roles[id] = shown;
    }
    core::Amf& members = clan["members"];
    members.setKind(core::AmfKind::Array);
    const std::vector<ClanMember> all = membersOf(membership.clanId, players, &member);
    // Keyed by uid; the made-up members after every character.
    int madeUpKey = 1000000;
    for (const ClanMember& m : all)
        members[std::to_string(m.uid != 0 ? m.uid : madeUpKey++)] = memberRecordOf(session, m, all, players);
    // Makes sure the receiver finds itself in its own clan record, even when the member list left
    // it out.
    if (!members.hasKey(std::to_string(member.uid)))
        members[std::to_string(member.uid)] = memberRecord(session, member, players);
    const ClanVote vote = voteOf(membership.clanId);
    clan["leaderVoteStarted"] = vote.started;
    clan["leaderVoteStartTime"] = vote.startTime;
    return clan;
}

// Null means the clan does not exist. The built-in clan has a state at all times, possibly an
// empty one.
const core::Amf* ClanStore::stateOf(int clanId) const {
    if (clanId == devcontent::kDevClanId) return &m_own;
    const core::Amf* founded = m_founded.find(std::to_string(clanId));
    return founded && founded->isArray() ? founded : nullptr;
}

core::Amf* ClanStore::stateRef(int clanId) {
    // Checked first because the lookup with brackets below would otherwise create an entry for an
    // unknown id.
    if (!stateOf(clanId)) return nullptr;
    m_dirty = true;
    return clanId == devcontent::kDevClanId ? &m_own : &m_founded[std::to_string(clanId)];
}

// Without a stored time the answer is one tax interval from now, so it moves along with each call
// until a time is stored. An unknown clan gives 0.
double ClanStore::dissolveTimeOf(int clanId, double now) const {
    const core::Amf* state = stateOf(clanId);
    if (!state) return 0;
    if (state->hasKey("dissolveTime")) return state->get("dissolveTime").toDouble();
    return now + devcontent::kClanTaxInterval;
}

// Works like votesDue, on the removal times: clans whose time has come are returned, and earliest
// gets the next one, or 0. A removal time of 0 or less means that none is set.
std::vector<int> ClanStore::dissolutionsDue(double now, double& earliest, bool ownAtWar) const {
    std::vector<int> due;
    earliest = 0;
    auto consider = [&](int id, const core::Amf& state) {
        const double at = state.get("removeTime").toDouble();
        if (at <= 0) return;
        if (at <= now)
            due.push_back(id);
        else if (earliest == 0 || at < earliest)
            earliest = at;
    };
    // While at war the built-in clan is neither due nor counted in earliest, so a caller that
    // waits for earliest has to ask again once the war is over.
    if (!ownAtWar) consider(devcontent::kDevClanId, m_own);
    for (const auto& [id, clan] : m_founded.members()) consider(std::stoi(id), clan);
    return due;
}

// Takes the listed members out and clears the clan's applications, vote and state. The result
// holds the characters' uids only, as generated members have none. It changes memory alone, so it
// belongs inside a change.
std::vector<int> ClanStore::dissolve(int clanId, const PlayerDirectory* players) {
    std::vector<int> uids;
    // The list is a separate copy, so removing members does not disturb the loop.
    for (const ClanMember& m : membersOf(clanId, players)) {
        if (m.uid != 0) uids.push_back(m.uid);
        removeMember(m);
    }
    m_applications.erase(std::to_string(clanId));
    m_votes.erase(std::to_string(clanId));
    if (clanId == devcontent::kDevClanId)
        m_own = core::Amf(core::AmfKind::Array);
    else
        m_founded.erase(std::to_string(clanId));
    m_dirty = true;
    return uids;
}

// Carries the built-in clan's treasury and this month's deposits, without the rest of clanRecord.
core::Amf ClanStore::clanInfoEvent(double now) const {
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "clanInfo";
    event["money"]["1"] = m_money;
    event["money"]["2"] = m_real;
    event["limits"]["money"]["2"] = depositedIn(now);
    return event;
}

// ---- the ledger ----

core::Amf ClanStore::ledgerRecord(const Character& c, const char* act, int moneyType, int itemTplId, int amount,
                                  int areaId, int houseId, double now) {
    // The time is whatever the caller passes: seedLedger gives past times here, and expiry later
    // goes by this field.
    core::Amf r(core::AmfKind::Array);
    r["time"] = now;
    r["uid"] = c.uid;
    r["nick"] = c.nick;
    r["normNick"] = c.nick;
    r["registerLang"] = 1;
    r["actCode"] = devcontent::ledgerActCode(act);
    r["moneyType"] = moneyType;
    r["itemTplId"] = itemTplId;
    r["amount"] = amount;
    r["areaId"] = areaId;
    r["houseId"] = houseId;
    return r;
}

// Removes the records older than the kept number of days and tells whether there were any. A
// record exactly at the limit stays.
bool ClanStore::dropExpired(int clanId, double now) {
    const std::string key = std::to_string(clanId);
    // Keeps the lookups below from creating an empty ledger for a clan that has none.
    if (!m_ledgers.hasKey(key)) return false;
    const double oldest = now - devcontent::kClanLedgerExpirationDays * 86400.0;
    core::Amf& records = m_ledgers[key]["records"];
    // The ids are gathered first and erased afterwards, because erasing during the walk would
    // disturb it.
    std::vector<std::string> gone;
    for (const auto& [id, record] : records.members())
        if (record.get("time").toDouble() < oldest) gone.push_back(id);
    for (const std::string& id : gone) records.erase(id);
    if (!gone.empty()) m_dirty = true;
    return !gone.empty();
}

// Clears expired records, appends the new one under the next id, then enforces the bound on the
// count. The expiry check comes before the append, so a record that is already too old stays until
// the next call.
void ClanStore::addLedgerRecord(int clanId, const core::Amf& record, double now) {
    dropExpired(clanId, now);
    core::Amf& ledger = m_ledgers[std::to_string(clanId)];
    // The counter is stored with the ledger and only goes up, so the id of a dropped record is not
    // given out again.
    const int id = std::max(1, ledger.get("nextId").toInt());
    ledger["nextId"] = id + 1;
    core::Amf& records = ledger["records"];
    if (!records.isArray()) records = core::Amf(core::AmfKind::Array);
    records[std::to_string(id)] = record;
    // Chest and treasury moves cost a client little: the oldest records go past the bound.
    while (records.members().size() > kLedgerRecordsKept) {
        std::string oldest;
        long long oldestId = 0;
        for (const auto& [key, kept] : records.members()) {
            // Ids are compared as numbers because the keys are text, where "10" would sort before
            // "9".
            const long long n = std::atoll(key.c_str());
            if (oldest.empty() || n < oldestId) {
                oldest = key;
                oldestId = n;
            }
        }
        records.erase(oldest);
    }
    m_dirty = true;
}

// Reading also drops expired records, so this can change the state and mark it dirty. The result
// is a copy, empty for a clan without a ledger.
core::Amf ClanStore::ledgerOf(int clanId, double now) {
    dropExpired(clanId, now);
    const core::Amf& records = m_ledgers.get(std::to_string(clanId)).get("records");
    return records.isArray() ? records : core::Amf(core::AmfKind::Array);
}

int ClanStore::ledgerUidOf(const std::string& madeUpNick) {
    for (const devcontent::LedgerMemberFacts& member : devcontent::kLedgerMembers)
        if (madeUpNick == member.nick) return member.uid;
    return 0;
}

// Fills the built-in clan's ledger with generated records dated back from today. The special ones
// are added first and the daily ones from yesterday backwards, so ids do not follow the times
// here, and the bound on the count, which goes by id, would drop the special ones first.
void ClanStore::seedLedger(double now) {
    const double offset = devcontent::kServerTimezoneOffset;
    // The last midnight in the server's time zone, as a UTC time. With an offset of 10800 and now
    // at 250000, the sum 260800 rounds down to 259200, and taking the offset off gives 248400.
    // Rounding without the offset would give 172800, the UTC midnight.
    const double today = std::floor((now + offset) / 86400.0) * 86400.0 - offset;
    const auto add = [&](const devcontent::LedgerSeedFacts& seed, int daysAgo) {
        Character who;
        // Two negative values select a fixed uid and nick from outside the member table. Any other
        // value is used as an index into that table, so it must lie within it.
        if (seed.member == -1) {
            who.uid = devcontent::kLedgerRenamedUid;
            who.nick = devcontent::kLedgerOldNick;
        } else if (seed.member == -2) {
            who.uid = devcontent::kLedgerGoneUid;
            who.nick = devcontent::kLedgerGoneNick;
        } else {
            who.uid = devcontent::kLedgerMembers[seed.member].uid;
            who.nick = devcontent::kLedgerMembers[seed.member].nick;
        }
        const double time = today - daysAgo * 86400.0 + seed.hour * 3600.0 + seed.minute * 60.0;
        addLedgerRecord(devcontent::kDevClanId,
                        ledgerRecord(who, seed.act, seed.real ? devcontent::kLedgerRealMoney : devcontent::kLedgerGameMoney, seed.itemTplId,
                                     seed.amount, seed.areaId, seed.houseId, time),
                        now);
    };
    for (const devcontent::LedgerSeedFacts& seed : devcontent::kLedgerSpecialSeeds) add(seed, seed.daysAgo);
    constexpr int patternSize = static_cast<int>(std::size(devcontent::kLedgerSeedPattern));
    for (int day = 1; day <= devcontent::kLedgerSeedDays; ++day)
        for (int i = 0; i < devcontent::kLedgerSeedsPerDay; ++i)
            add(devcontent::kLedgerSeedPattern[(day + i * 2) % patternSize], day);
}

}  // namespace qm::devserver

namespace qm::devserver {

// Returns a copy, an empty array for a clan without gifts.
core::Amf ClanStore::giftsOf(int clanId) const {
    const core::Amf* gifts = m_gifts.find(std::to_string(clanId));
    return gifts && gifts->isArray() ? *gifts : core::Amf(core::AmfKind::Array);
}

// Stores the gift under a new id, which is also written into the gift itself, and returns that id.
int ClanStore::addGift(int clanId, core::Amf gift) {
    core::Amf& gifts = m_gifts[std::to_string(clanId)];
    if (!gifts.isArray()) gifts = core::Amf(core::AmfKind::Array);
    int id = 1;
    // One above the highest id present: gifts 2 and 5 give 6, and an empty list gives 1. No
    // counter is kept, so the id of a removed gift can come up again if it was the highest.
    for (const auto& [key, kept] : gifts.members()) id = std::max(id, std::atoi(key.c_str()) + 1);
    gift["id"] = id;
    gifts[std::to_string(id)] = std::move(gift);
    m_dirty = true;
    return id;
}

}  // namespace qm::devserver
