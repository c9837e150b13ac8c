/*
 * Fills the account store's memory from the state database at load and writes one account's rows
 * back on save. While the database has no import mark, load takes the accounts from an earlier
 * version's files instead: LegacyCheck passes over their records first, then they go into memory,
 * then into the database in one transaction together with the mark, and last the files are moved
 * aside. Later loads read the id counters, then the account rows with their tokens, then the
 * character rows, which need their accounts present. Saving and importing share the record
 * conversions, and the look-up index is rebuilt once the rows are in.
 */
#include "devserver/server/AccountStore.h"

#include "core/utils/Format.h"
#include "devserver/server/AccountRecords.h"
#include "devserver/server/DataFiles.h"
#include "devserver/server/StateDatabase.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::devserver {

namespace {

/// The accounts and characters of an earlier version's files, checked before any is read in: every
/// account's "uids" a list, no account id or uid claimed twice, every character among its
/// account's uids, no nick held twice (in any letter case, as that version compared them).
class LegacyCheck {
public:
    /// One account record of the file; false (with the reason, naming the file) when malformed.
    bool account(const std::string& path, const core::Amf& a, std::string& error) {
        // A record that is not an array gets id 0, so it falls to the same refusal as one without
        // an id.
        const int id = a.isArray() ? a.get("id").toInt() : 0;
        if (id < 1) return fail(error, path, "an account record without an id");
        const core::Amf& uids = a.get("uids");
        // A plain list has elements and no keyed members; a keyed table here would leave its uids
        // unseen by the loop below, so it is refused.
        if (!uids.isArray() || !uids.members().empty())
            return fail(error, path, "\"uids\" of account " + std::to_string(id) + " is not a list");
        // A refused emplace leaves the first path in place, so the message names the file that
        // claimed the id first.
        if (!m_accountFiles.emplace(id, path).second)
            return fail(error, path, "account " + std::to_string(id) + " is also in " + m_accountFiles[id]);
        for (const core::Amf& uid : uids.elements()) {
            const int n = uid.toInt();
            if (n < 1) return fail(error, path, "account " + std::to_string(id) + " lists a uid that is not a number");
            // The uid is refused even when the same account lists it twice, since the first entry
            // already owns it.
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
        // With accountId 0, a character 1001 that account 7 lists is taken as account 7's. Had its
        // record named account 8, the comparison below would refuse it. Uids below 1 never enter
        // m_owners, so a missing uid is refused there as well.
        if (owner != m_owners.end() && accountId == 0) accountId = owner->second.account;
        if (owner == m_owners.end() || owner->second.account != accountId)
            return fail(error, path, "character " + std::to_string(uid) + " is not among the uids of account " +
                                         std::to_string(accountId));
        if (!m_characters.insert(uid).second) return fail(error, path, "character " + std::to_string(uid) + " is there twice");
        // The nick is compared in upper case, so "Anna" and "ANNA" collide, while the message
        // shows it as written.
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
    // Returns false in every case, so a check can set the reason and leave in one statement.
    static bool fail(std::string& error, const std::string& path, const std::string& why) {
        error = "cannot import " + path + ": " + why + "; nothing was imported";
        return false;
    }
    std::map<int, std::string> m_accountFiles;
    // Filled by account() and read by character(): every account of the import must be checked
    // before the first character, or a character would seem to belong to nobody.
    std::map<int, Owner> m_owners;
    std::set<int> m_characters;
    std::map<std::string, std::string> m_nicks;
};

// Indexed by TokenKind, like m_tokens: the order here must stay that of the enum, or cookies would
// be read as reset codes.
const char* const kTokenKeys[] = {"accountCookies", "userCookies", "resetCodes"};
/// Set once the files of an earlier version were read into the database.
const char* const kAccountsImportedMeta = "accountsImported";
// The next account id and next uid as they stood after the import.
const char* const kAccountsCountersMeta = "accountsCounters";

}  // namespace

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
    // The larger value wins, so a counter already raised in memory is not lowered.
    m_nextAccount = std::max(m_nextAccount, nextAccount);
    m_nextUid = std::max(m_nextUid, nextUid);
    for (int kind = 0; kind < 3; ++kind)
        for (const auto& [digest, r] : root.get(kTokenKeys[kind]).members()) {
            // These tokens carry no account id and no tag. The account is filled in on the next
            // line: for a user cookie the owner is a uid and has to be mapped to its account, for
            // the other kinds the owner is the account.
            Token t{r.get("owner").toInt(), r.get("expires").toDouble(), r.get("wrongTries").toInt(), 0, {}};
            t.account = kind == kUserCookie ? accountOfUid(t.owner) : t.owner;
            // Tokens are taken in after the accounts, because one whose account is not in the
            // store is dropped, as is an expired one.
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
    // A failed read is told apart from an absent mark: only the absent mark leads to an import.
    if (!m_db->meta(kAccountsImportedMeta, imported, done)) {
        error = "cannot read " + m_db->path() + ": " + m_db->lastError();
        return false;
    }
    if (!done) {
        const bool ok = importFiles(dataDir, now, error);
        rebuildIndex();
        return ok;
    }
    // The mark is committed before the files are moved, so a stop between the two leaves them in
    // place; this finishes the move at the next load.
    moveAside(dataDir);
    // The counters of an earlier version's single file; otherwise the ids follow the rows.
    core::Amf counters;
    bool counted = false;
    // The counters keep ids from being given out again when the newest accounts are gone: with
    // nextAccount 50 stored and 12 the highest row, the next account is 50, not 13.
    if (m_db->meta(kAccountsCountersMeta, counters, counted) && counted) {
        m_nextAccount = std::max(m_nextAccount, counters.get("nextAccount").toInt());
        m_nextUid = std::max(m_nextUid, counters.get("nextUid").toInt());
    }
    // Row by row: a record is read into the store and let go before the next, so the load holds
    // no more than the store does.
    bool read = true;
    const bool rows = m_db->eachRow("accounts", [&](long long, core::Amf&& root) {
        // After the first bad record the rest are skipped, so the error keeps the reason of that
        // first one.
        read = read && readAccountRecord(root, now, error);
    });
    if (!rows || !read) {
        if (read) error = "cannot read the accounts of " + m_db->path();
        return false;
    }
    long long damaged = 0;
    const bool characterRows = m_db->eachCharacter([&](long long uid, long long accountId, core::Amf&& record) {
        if (damaged) return;
        Character ch = characterFromAmf(record);
        // Frees the source record before the character is stored, so the two are not held longer
        // than needed.
        record = core::Amf();
        // The row's account id replaces the one inside the record.
        ch.accountId = static_cast<int>(accountId);
        // The record must agree with its row's uid, and its account must already be loaded. The
        // first uid that fails is remembered and ends the reading of further rows.
        if (ch.uid != uid || !m_accounts.count(ch.accountId)) {
            damaged = uid;
            return;
        }
        // Copied first, because ch is moved from in the emplace and the uid is still needed after
        // it.
        const int at = ch.uid;
        m_characters.emplace(at, std::move(ch));
        // Starting from 1001, a character 1500 raises the next uid to 1501, and a lower uid read
        // later leaves it there.
        m_nextUid = std::max(m_nextUid, at + 1);
    });
    if (!characterRows) {
        error = "cannot read the accounts of " + m_db->path();
        return false;
    }
    if (damaged) {
        error = "damaged character " + std::to_string(damaged) + " in " + m_db->path();
        return false;
    }
    // What the load let go goes back to the system.
    malloc_trim(0);
    rebuildIndex();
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
        // Sorted as text ("10.amf" before "2.amf"), so the same folder reports the same first
        // error whatever order it is listed in.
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
    // A second pass, since the owners of the uids are complete only when every file's account has
    // been checked.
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
            // The account of the file holds, whatever the character's own record says.
            ch.accountId = root.get("account").get("id").toInt();
            addCharacter(ch);
        }
    }
    const std::string legacy = dataDir + "/accounts.amf";
    struct stat st;
    if (::stat(legacy.c_str(), &st) == 0) {
        // Accounts in both places are refused rather than merged.
        if (!m_accounts.empty()) {
            error = "both " + legacy + " and " + folder + " hold accounts";
            return false;
        }
        if (!readLegacy(legacy, now, error)) return false;
    }
    // The accounts, the counters and the mark go in one transaction: either all are there, or the
    // next load finds no mark and imports again. saveAccount's own begin and commit run inside
    // this one.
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
    // Only after the commit: until then the files are the only lasting copy of the accounts.
    moveAside(dataDir);
    return true;
}

// A name that is not there is passed over, so the call can be repeated at every load.
void AccountStore::moveAside(const std::string& dataDir) {
    for (const char* name : {"accounts", "accounts.amf"}) {
        const std::string path = dataDir + "/" + name;
        if (::access(path.c_str(), F_OK) == 0) std::rename(path.c_str(), (path + ".imported").c_str());
    }
}

// Takes in an account and its live tokens, from an imported file or a database row alike.
// Characters in the record are left to the caller.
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
    // Ids follow the records: account 12 makes the next one at least 13.
    m_nextAccount = std::max(m_nextAccount, account.id + 1);
    for (int kind = 0; kind < 3; ++kind)
        for (const auto& [digest, r] : root.get(kTokenKeys[kind]).members()) {
            const std::string tag = kind == kResetCode ? r.get("tag").toString() : std::string();
            Token t{r.get("owner").toInt(), r.get("expires").toDouble(), r.get("wrongTries").toInt(), account.id, tag};
            if (t.expires > now) m_tokens[kind].put(digest, t);
        }
    return true;
}

// The whole account as one record, characters and tokens included. The account must exist: at()
// throws for an unknown id.
core::Amf AccountStore::accountToAmf(int accountId) const {
    const Account& account = m_accounts.at(accountId);
    core::Amf root(core::AmfKind::Array);
    root["account"] = accountAmf(account);
    core::Amf& characters = root["characters"];
    // Set explicitly, so an account without characters still has an empty array here; the token
    // tables below do the same.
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
        // Every digest in byAccount must also be in byDigest, or at() throws; changes to a token
        // table have to keep the two in step.
        for (const std::string& digest : owned->second)
            tokens[digest] = tokenToAmf(m_tokens[kind].byDigest.at(digest));
    }
    return root;
}

// Characters are dropped from the record because each is kept in a row of its own.
core::Amf AccountStore::accountRow(int accountId) const {
    core::Amf root = accountToAmf(accountId);
    root.erase("characters");
    return root;
}

// Writes the account's row and one row for each listed uid that has a character in memory. It
// deletes no rows.
bool AccountStore::saveAccount(int accountId) {
    if (!m_db) return false;
    const auto account = m_accounts.find(accountId);
    // An account no longer in memory has nothing to write, which counts as success.
    if (account == m_accounts.end()) return true;
    if (!m_db->begin()) return false;
    bool ok = m_db->put("accounts", accountId, accountRow(accountId));
    for (int uid : account->second.uids) {
        const auto c = m_characters.find(uid);
        // Once one write fails the remaining ones are skipped and the whole save is rolled back.
        if (ok && c != m_characters.end()) ok = m_db->putCharacter(uid, accountId, characterAmf(c->second));
    }
    if (!ok) {
        m_db->rollback();
        return false;
    }
    return m_db->commit();
}

}  // namespace qm::devserver
