#pragma once
// The double's lasting state: one SQLite database in the data folder ("state.db", owner-only, WAL
// journal, synchronous FULL, foreign keys on). Records stay AMF3 values, one row each: an account
// with its tokens, a character, a lot, a character's auction histories, the clan state, a queue
// bid. One command is one transaction; the stores that share a folder share one connection.
// Not thread-safe: the server's one state lock guards it.
//
// Every commit counts: the count is a meta row of the transaction and, once committed, the 8 bytes
// of "state.count" beside the database, which no damage to the write-ahead log can take back. A
// database holding fewer commits than that file counts lost committed transactions (SQLite stops
// replaying its log at the first bad frame) and is refused at the start rather than served as an
// older world. The log is also read as it stands before SQLite opens it: a frame that does not
// check with later frames of the same log after it, or a damaged header, is damage no crash
// leaves, refused unless the count file vouches for every commit (a count file missing, short or
// not one does not); the refused start keeps a copy of the log as found ("state.db-wal.damaged"),
// which later starts judge as well, until it is deleted. A count above the database's over an
// undamaged log is refused as a wrong count.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qm::devserver {

class StateDatabase {
public:
    /// The database file's name in the data folder, and its commit count's.
    static constexpr const char* kFileName = "state.db";
    static constexpr const char* kCountFileName = "state.count";
    /// Beside the database's name: the copy of a damaged write-ahead log a refused start keeps.
    static constexpr const char* kDamagedLogSuffix = "-wal.damaged";

    /// The open database of the folder, shared by every store of that folder in this process
    /// (created owner-only with its tables when missing); null with a reason when it cannot be used.
    /// Refused: a database file that is a symbolic link or has more than one hard link (a second
    /// folder's double would write the same file under its own lock).
    static std::shared_ptr<StateDatabase> of(const std::string& dataDir, std::string& error);
    /// For a folder an earlier run used: why its database file cannot be the store that run left
    /// (empty, or without meta rows); empty when the file is missing (a folder of an earlier
    /// version, or one whose database was deleted to start afresh) or looks like a store.
    static std::string damageInUsedFolder(const std::string& dataDir);
    ~StateDatabase();
    StateDatabase(const StateDatabase&) = delete;
    StateDatabase& operator=(const StateDatabase&) = delete;

    const std::string& path() const { return m_path; }

    // ---- transactions ----
    /// Opens a transaction, or joins the one open (only the outermost commit writes). False when
    /// the database refuses to begin one.
    bool begin();
    /// Ends the transaction begun last: the outermost writes every row put in it, after the
    /// syncers, or nothing when any step failed (rolled back). True when kept.
    bool commit();
    /// Gives up the transaction: the outermost rolls everything back, an inner one marks it failed.
    void rollback();
    bool inTransaction() const { return m_depth > 0; }
    /// The transactions committed over the database's life.
    long long commits() const { return m_commits; }
    /// Moves the write-ahead log's pages into the database and empties it (outside a transaction):
    /// the log stays short, so that little of the store rests on it. False when SQLite could not.
    bool checkpoint();

    // ---- rows (each inside the open transaction, or one of its own) ----
    /// Tables: "accounts" (id), "characters" (uid, its account), "lots" (id), "histories" (uid),
    /// "clans" (id), "meta" by text key and "held" (kind, key) for state the commands keep in memory.
    bool put(const char* table, long long key, const core::Amf& record);
    bool putCharacter(long long uid, long long accountId, const core::Amf& record);
    bool erase(const char* table, long long key);
    bool putMeta(const std::string& key, const core::Amf& value);
    bool putHeld(const std::string& kind, const std::string& key, const core::Amf& record);
    bool eraseHeld(const std::string& kind, const std::string& key);
    /// Every row of a table by key; false when it cannot be read (or a record is not AMF3).
    bool rows(const char* table, std::vector<std::pair<long long, core::Amf>>& out);
    bool meta(const std::string& key, core::Amf& out, bool& found);
    bool held(const std::string& kind, std::map<std::string, core::Amf>& out);
    /// Each row of a table by key, one at a time (so that a large table is never held whole).
    bool eachRow(const char* table, const std::function<void(long long key, core::Amf&& record)>& row);
    /// Each character's row (uid, account id, record), one at a time.
    bool eachCharacter(const std::function<void(long long uid, long long accountId, core::Amf&& record)>& row);
    /// Whether the table has no rows.
    bool isEmpty(const char* table);

    /// A step run inside every outermost transaction just before its commit (false fails it), and
    /// told afterwards whether the commit kept it: for in-memory state written as "held" rows.
    struct Syncer {
        std::function<bool(StateDatabase&)> write;
        std::function<void(bool kept)> settled;
    };
    void addSyncer(const std::string& name, Syncer syncer);
    void removeSyncer(const std::string& name);

    /// The last SQLite error message.
    std::string lastError() const;

private:
    explicit StateDatabase(std::string path);
    bool open(std::string& error);
    /// Reads the commit count of the database and of its count file. Refused (false, with a reason
    /// naming the folder): a store whose write-ahead log was damaged (`logDamage`, or `logSuspect`
    /// while the count says commits were lost) unless its count vouches for every commit, and a
    /// count above the database's over an undamaged log (a wrong count). `logRefused`: refused for
    /// the damaged log.
    bool openCount(bool existed, const std::string& logDamage, const std::string& logSuspect, bool& logRefused,
                   std::string& error);
    bool exec(const char* sql);
    sqlite3_stmt* statement(const std::string& sql);
    bool step(sqlite3_stmt* st);
    /// Runs one write: inside the open transaction (a failure marks it failed) or alone.
    bool write(const std::function<bool()>& body);

    std::string m_path;
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
    int m_depth = 0;
    bool m_failed = false;
    long long m_commits = 0;
    int m_countFd = -1;  // the count file, written after each commit
    std::map<std::string, Syncer> m_syncers;
};

}  // namespace qm::devserver
