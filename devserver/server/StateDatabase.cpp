/*
 * Keeps the records of one data folder in an SQLite file with a write-ahead log, beside an 8-byte
 * file that counts commits. At the start the log is judged before SQLite can replay it, and the
 * count in the file is then compared with the one inside the database to decide whether the store
 * may be served. Row changes run through write(), which opens a transaction or joins the running
 * one, tracked by m_depth and m_failed. Only the outermost commit() runs the syncers, stores the
 * next count and ends the SQL transaction. Reads and writes share prepared statements cached by
 * their SQL text.
 */
#include "devserver/server/StateDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace qm::devserver {

namespace {

// How long SQLite keeps retrying a lock held by another connection before a call fails as busy: 5
// seconds.
constexpr int kBusyTimeoutMs = 5000;

// One transaction: a database that has tables has its meta row.
const char* const kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS accounts(id INTEGER PRIMARY KEY, record BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS characters(uid INTEGER PRIMARY KEY,"
    " account_id INTEGER NOT NULL REFERENCES accounts(id), record BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS characters_by_account ON characters(account_id);"
    "CREATE TABLE IF NOT EXISTS lots(id INTEGER PRIMARY KEY, record BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS histories(uid INTEGER PRIMARY KEY, record BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS clans(id INTEGER PRIMARY KEY, record BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS held(kind TEXT NOT NULL, key TEXT NOT NULL, record BLOB NOT NULL,"
    " PRIMARY KEY(kind, key));"
    // Written with the tables: a store always has a meta row (the AMF3 true).
    "INSERT OR IGNORE INTO meta(key, value) VALUES('created', X'03');"
    "COMMIT;";

/// The tables keyed by a number; a table name never comes from outside.
bool knownTable(const char* table) {
    // Table names are joined into the SQL text, since SQL cannot bind an identifier, so this list
    // is the gate for them. meta and held have text keys and are left out, which makes put() and
    // erase() refuse them.
    for (const char* t : {"accounts", "characters", "lots", "histories", "clans"})
        if (std::strcmp(t, table) == 0) return true;
    return false;
}

// Does not check the name: any other table gets "id", so callers ask knownTable() first.
std::string keyColumn(const char* table) {
    if (std::strcmp(table, "characters") == 0 || std::strcmp(table, "histories") == 0) return "uid";
    return "id";
}

// Guards registry(). A function-local static is built at its first use, so no start-up order
// between source files matters.
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
// Open databases by resolved folder path. The weak pointers do not keep a database open; an
// expired entry stays until of() replaces it.
std::map<std::string, std::weak_ptr<StateDatabase>>& registry() {
    static std::map<std::string, std::weak_ptr<StateDatabase>> open;
    return open;
}

// An empty vector may give a null data pointer, which SQLite binds as NULL and the NOT NULL
// columns refuse; the literal gives a blob of length 0 instead. SQLITE_TRANSIENT makes SQLite copy
// the bytes, so the vector need not outlive the call.
bool bindBlob(sqlite3_stmt* st, int index, const std::vector<std::uint8_t>& bytes) {
    return sqlite3_bind_blob(st, index, bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                             static_cast<int>(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// The decoder has to account for the whole blob: if it returns 9 for a blob of 10 bytes, the
// record is refused. A NULL or empty blob is refused too.
bool readBlob(sqlite3_stmt* st, int column, core::Amf& out) {
    const void* data = sqlite3_column_blob(st, column);
    const int size = sqlite3_column_bytes(st, column);
    if (!data || size <= 0) return false;
    out = core::Amf();
    return out.decode(static_cast<const std::uint8_t*>(data), size) == size;
}

/// Steps a prepared query to its end, handing each row with its record (read from the blob
/// column) to the row function. False on a query error or a record that does not decode.
bool eachRecord(sqlite3_stmt* st, int blobColumn, const std::function<void(sqlite3_stmt*, core::Amf&&)>& row) {
    int rc;
    // The row function runs while this statement is still being stepped. It must not run the same
    // SQL text through statement(), which would reset the cached statement under this loop.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        core::Amf record;
        if (!readBlob(st, blobColumn, record)) {
            // Without the reset the cached statement would stay active and keep its read
            // transaction open.
            sqlite3_reset(st);
            return false;
        }
        row(st, std::move(record));
    }
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

// Each byte is widened before the shift, as a byte of 0x80 or more shifted by 24 would not fit a
// signed int. The bytes 00 00 10 00 give 4096.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

/// SQLite's checksum of a write-ahead log: over 8-byte chunks of two 32-bit words in the byte
/// order the log's magic names, continuing from (s1, s2).
void walChecksum(bool bigEndianWords, const unsigned char* data, std::size_t size, std::uint32_t& s1,
                 std::uint32_t& s2) {
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        const std::uint32_t x0 = bigEndianWords ? bigEndian32(data + at)
                                                : std::uint32_t(data[at]) | (std::uint32_t(data[at + 1]) << 8) |
                                                      (std::uint32_t(data[at + 2]) << 16) |
                                                      (std::uint32_t(data[at + 3]) << 24);
        const std::uint32_t x1 = bigEndianWords ? bigEndian32(data + at + 4)
                                                : std::uint32_t(data[at + 4]) | (std::uint32_t(data[at + 5]) << 8) |
                                                      (std::uint32_t(data[at + 6]) << 16) |
                                                      (std::uint32_t(data[at + 7]) << 24);
        // The sums wrap at 32 bits, and the order matters: s2 uses the s1 just updated. From (0,
        // 0) the words 1, 2 give s1 = 1 and s2 = 3; the words 3, 4 then give s1 = 1 + 3 + 3 = 7
        // and s2 = 3 + 4 + 7 = 14.
        s1 += x0 + s2;
        s2 += x1 + s1;
    }
}

/// What the write-ahead log beside the database shows, read as the file stands (before SQLite
/// opens it and replays what it can). `damage` names a fault no crash leaves (a frame of the log
/// that does not check with later frames of the same log after it, a damaged header); `suspect`
/// a last frame that does not check, which a kill in the middle of a write also leaves.
struct LogCheck {
    std::string damage;
    std::string suspect;
};

// Checks the header, then walks the frames with one running checksum, so each frame vouches for
// those before it. If frame 4 fails and frame 5 has the log's salt, that is damage; if frame 4 is
// the last one, it is only suspect. Both texts stay empty for a log that is absent, empty or
// whole.
LogCheck checkLog(const std::string& walPath) {
    LogCheck out;
    const int fd = ::open(walPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return out;  // no log: nothing rests on one
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
    ::close(fd);
    // An empty log is normal: checkpoint() cuts the file to zero bytes.
    if (bytes.empty()) return out;
    if (bytes.size() < 32) {
        out.damage = "it is shorter than its header";
        return out;
    }
    const std::uint32_t magic = bigEndian32(bytes.data());
    std::uint32_t pageSize = bigEndian32(bytes.data() + 8);
    if (pageSize == 1) pageSize = 65536;
    std::uint32_t s1 = 0, s2 = 0;
    const bool bigEndianWords = magic == 0x377f0683;
    // The first 24 bytes are summed and compared with the two words stored after them. s1 and s2
    // are not cleared afterwards, because the checksum of the first frame continues from the
    // header's.
    if (magic == 0x377f0682 || magic == 0x377f0683) walChecksum(bigEndianWords, bytes.data(), 24, s1, s2);
    // The last page size test accepts powers of two only: 4096 & 4095 is 0, while 5000 & 4999 is
    // not.
    if ((magic != 0x377f0682 && magic != 0x377f0683) || bigEndian32(bytes.data() + 4) != 3007000 ||
        pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0 || s1 != bigEndian32(bytes.data() + 24) ||
        s2 != bigEndian32(bytes.data() + 28)) {
        out.damage = "its header is damaged";
        return out;
    }
    // Eight salt bytes that SQLite repeats in each frame header and changes when it restarts the
    // log from the top. They tell frames of this log from leftovers of an earlier one.
    const unsigned char* salt = bytes.data() + 16;
    // A frame is a 24-byte header and one page. With pages of 4096 bytes it takes 4120, so frame 1
    // starts at byte 32 and frame 2 at 4152.
    const std::size_t frameSize = 24 + static_cast<std::size_t>(pageSize);
    std::size_t bad = 0;  // the first frame that does not check (1-based), 0: none
    std::size_t frame = 0;
    std::size_t at = 32;
    for (; at + frameSize <= bytes.size(); at += frameSize) {
        ++frame;
        const unsigned char* h = bytes.data() + at;
        const bool ours = std::memcmp(h + 8, salt, 8) == 0;
        // After a bad frame the running sums are of no use, so later frames are judged by their
        // salt alone. One that matches shows that the log went on past the bad frame, which a
        // write cut off at the end does not explain.
        if (bad != 0) {
            if (ours) {
                out.damage = "frame " + std::to_string(bad) + " does not check and frame " + std::to_string(frame) +
                             " of the same log follows it";
                return out;
            }
            continue;
        }
        if (!ours) {
            bad = frame;  // the end of this log: frames of an earlier one may follow
            continue;
        }
        // The sum covers the first 8 bytes of the frame header and then the page. The 16 bytes
        // between them, the salt and the stored sums, are left out.
        walChecksum(bigEndianWords, h, 8, s1, s2);
        walChecksum(bigEndianWords, h + 24, pageSize, s1, s2);
        if (bigEndian32(h) == 0 || s1 != bigEndian32(h + 16) || s2 != bigEndian32(h + 20)) {
            bad = frame;
            // Worded as if this were the last frame. The loop goes on, and a later frame of the
            // same log sets damage, which openCount() looks at first.
            out.suspect = "its last frame " + std::to_string(frame) + " does not check";
        }
    }
    // Leftover bytes count only when all whole frames checked; after a foreign or bad frame the
    // tail says nothing about this log.
    if (bad == 0 && at < bytes.size()) out.suspect = "it ends within a frame";
    return out;
}

/// Copies the log as it stands to `keptPath` (made owner-only, never over an earlier copy); true
/// when the copy is there.
bool keepDamagedLog(const std::string& walPath, const std::string& keptPath) {
    struct stat st {};
    if (::lstat(keptPath.c_str(), &st) == 0) return true;
    const int in = ::open(walPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) return false;
    const int out = ::open(keptPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool ok = out >= 0;
    unsigned char chunk[65536];
    // A read error gives -1 and a short write gives less than was read; either one ends the copy
    // as failed.
    for (ssize_t got; ok && (got = ::read(in, chunk, sizeof chunk)) != 0;)
        ok = got > 0 && ::write(out, chunk, static_cast<std::size_t>(got)) == got;
    // Synced before success is reported, because the caller then lets SQLite change the original
    // log.
    ok = ok && ::fsync(out) == 0;
    ::close(in);
    if (out >= 0) ::close(out);
    // At the next start a partial copy would pass for a finished one in the lstat() test at the
    // top, so it is removed.
    if (!ok) ::unlink(keptPath.c_str());
    return ok;
}

}  // namespace

// Returns the one shared database of a folder, opening it if nobody holds it, or null with error
// set. The folder is resolved first, so that "data", "./data" and a link to it share one key and
// one connection.
std::shared_ptr<StateDatabase> StateDatabase::of(const std::string& dataDir, std::string& error) {
    char* resolved = ::realpath(dataDir.c_str(), nullptr);
    if (!resolved) {
        error = "cannot find the data folder " + dataDir;
        return nullptr;
    }
    const std::string folder = resolved;
    std::free(resolved);
    // Held across open() as well, so two threads asking for the same folder cannot both open it.
    std::lock_guard<std::mutex> lock(registryMutex());
    if (auto shared = registry()[folder].lock()) return shared;
    std::shared_ptr<StateDatabase> db(new StateDatabase(folder + "/" + kFileName));
    // A database that fails to open is never registered; its destructor closes whatever open() had
    // reached.
    if (!db->open(error)) return nullptr;
    registry()[folder] = db;
    return db;
}

StateDatabase::StateDatabase(std::string path) : m_path(std::move(path)) {}

// Statements go first: sqlite3_close() refuses a connection that still has unfinalized ones and
// would leave it open. This also cleans up after an open() that failed halfway.
StateDatabase::~StateDatabase() {
    for (auto& [sql, st] : m_statements) sqlite3_finalize(st);
    if (m_db) sqlite3_close(m_db);
    if (m_countFd >= 0) ::close(m_countFd);
}

// Looks at a folder that is expected to hold a store already and returns what is wrong as the end
// of a sentence, or an empty string when it has nothing to name. It uses a connection of its own
// and creates no file for a missing database.
std::string StateDatabase::damageInUsedFolder(const std::string& dataDir) {
    const std::string path = dataDir + "/" + kFileName;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};  // open() judges the rest
    // open() would take an empty file for a new database and fill it, so the loss has to be named
    // here.
    if (st.st_size == 0) return "is empty";
    sqlite3* db = nullptr;
    std::string damage;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // The write-ahead log stays as it is for the start to judge: no checkpoint at the close.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_stmt* st = nullptr;
        // A count of 0 means that the table is missing. If the query itself fails, damage stays
        // empty and the matter is left to open().
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'meta';",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0)
            damage = "has no meta table";
        sqlite3_finalize(st);
        st = nullptr;
        // SQLITE_DONE at the first step means no row at all. kSchema writes the tables and the
        // first meta row in one transaction, so a store made by it has one.
        if (damage.empty() && sqlite3_prepare_v2(db, "SELECT 1 FROM meta LIMIT 1;", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_DONE)
            damage = "has no meta row";
        sqlite3_finalize(st);
    }
    // A file SQLite cannot read at all is reported by open() as it is for any folder.
    sqlite3_close(db);
    return damage;
}

bool StateDatabase::open(std::string& error) {
    // Made owner-only before SQLite opens it; its journal files take the same mode. A link is
    // refused: another folder's double could hold the same file under its own lock.
    const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == ELOOP) {
        error = "the database " + m_path + " is a symbolic link; a data folder needs its own state.db";
        return false;
    }
    struct stat st;
    // The mode given to open() applies only to a file it creates; fchmod() narrows one that was
    // there before.
    if (fd < 0 || ::fstat(fd, &st) != 0 || ::fchmod(fd, 0600) != 0) {
        if (fd >= 0) ::close(fd);
        error = "cannot open the database " + m_path;
        return false;
    }
    ::close(fd);
    // The size was taken before SQLite writes anything, so a file created a moment ago has 0 bytes
    // and counts as new.
    const bool existed = st.st_size > 0;
    // Judged before SQLite replays the log up to its first bad frame; a damaged log an earlier start
    // refused is judged as it was found.
    LogCheck log = existed ? checkLog(m_path + "-wal") : LogCheck();
    // After a refusal the closing connection may move part of the log into the database, and the
    // next start would find nothing wrong with "-wal". Judging the kept copy keeps the refusal
    // standing until that copy is deleted or the counts agree.
    if (existed && log.damage.empty() && log.suspect.empty()) log = checkLog(m_path + kDamagedLogSuffix);
    // SQLite names the log after the path, so two names for one file would give it two separate
    // logs.
    if (st.st_nlink > 1) {
        error = "the database " + m_path + " has " + std::to_string(st.st_nlink) +
                " hard links; a data folder needs its own state.db (copy it instead of linking it)";
        return false;
    }
    if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        error = "cannot open the database " + m_path + ": " + lastError();
        return false;
    }
    // Set before the first statement, since switching the journal mode and creating the schema
    // already need locks.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(m_db, 1);
    // synchronous=FULL syncs the log at each commit, so a commit that returned survives a power
    // loss. Foreign keys are enforced per connection: with them on, a character needs an existing
    // account, and an account that still has characters cannot be erased. The schema runs at every
    // start and leaves existing tables and rows alone.
    if (!exec("PRAGMA journal_mode=WAL;") || !exec("PRAGMA synchronous=FULL;") ||
        !exec("PRAGMA foreign_keys=ON;") || !exec(kSchema)) {
        error = "cannot use the database " + m_path + ": " + lastError();
        return false;
    }
    bool logRefused = false;
    if (openCount(existed, log.damage, log.suspect, logRefused, error)) return true;
    // The damaged log as it was found stays beside the store, before SQLite, at the close, moves
    // what it can replay of it into the database.
    if (logRefused && !keepDamagedLog(m_path + "-wal", m_path + kDamagedLogSuffix)) {
        // With no copy made, the log itself is the only evidence, so the close must not checkpoint
        // it away.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return false;
}

// Compares the count file with the commits the database holds and, if the store may be served,
// leaves m_countFd open on an up-to-date file. With 5 commits in the database: a count of 5 is
// served even with a damaged log, 7 is refused, and 4 or a missing file is served unless the log
// shows damage.
bool StateDatabase::openCount(bool existed, const std::string& logDamage, const std::string& logSuspect,
                              bool& logRefused, std::string& error) {
    const std::string folder = m_path.substr(0, m_path.rfind('/'));
    const std::string countPath = folder + "/" + kCountFileName;
    core::Amf stored;
    bool found = false;
    if (!meta("commits", stored, found)) {
        error = "cannot read the database " + m_path + ": " + lastError();
        return false;
    }
    // The count is kept as a double, which is exact up to 2^53. A database without the row has no
    // counted commit yet and starts at 0.
    m_commits = found ? static_cast<long long>(stored.toDouble()) : 0;
    // Made only once the store is served: a refused start leaves no count file behind.
    m_countFd = ::open(countPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    // Only ENOENT means that the file is missing. Any other failure, such as a symbolic link in
    // its place, is an error below and is not treated as a fresh start.
    const bool countExisted = m_countFd >= 0 || errno != ENOENT;
    struct stat st {};
    if (countExisted && (m_countFd < 0 || ::fstat(m_countFd, &st) != 0)) {
        error = "cannot open " + countPath;
        return false;
    }
    unsigned char bytes[8] = {};
    const ssize_t got = countExisted ? ::pread(m_countFd, bytes, sizeof bytes, 0) : 0;
    unsigned long long value = 0;
    // Most significant byte first: a file ending in 01 2C after six zero bytes reads as 300. After
    // a short read the value is not used, because noCount is set.
    for (int i = 0; i < 8; ++i) value = (value << 8) | bytes[i];
    // What the count file says: a count of 8 bytes, or why it says none.
    std::string noCount;
    if (!countExisted)
        noCount = "is missing";
    else if (st.st_size < static_cast<off_t>(sizeof bytes) || got != static_cast<ssize_t>(sizeof bytes))
        noCount = "is short (" + std::to_string(st.st_size) + " bytes of 8)";
    else if (st.st_size > static_cast<off_t>(sizeof bytes))
        noCount = "is not a count file (" + std::to_string(st.st_size) + " bytes)";
    else if (value > static_cast<unsigned long long>(LLONG_MAX))
        noCount = "holds a negative number";
    // 0 stands for no count, so it never looks ahead of the database; the tests below ask noCount
    // for the reason.
    const long long counted = noCount.empty() ? static_cast<long long>(value) : 0;
    const std::string damaged = std::string(kFileName) + kDamagedLogSuffix;
    const std::string folderAdvice =
        "The log as it was found is kept as " + damaged + ". Put back a copy of the folder from before the damage (" +
        kFileName + " with its -wal file and " + kCountFileName + "), delete " + damaged + " and " + kCountFileName +
        " to serve the store up to the damage, or to start afresh delete the folder (or only " + kFileName +
        " with its -wal, -shm and " + kDamagedLogSuffix + " files)";
    // A new database (a folder started afresh with its count file left) starts the count anew.
    if (existed) {
        // Equal counts show that the database holds all the commits that were counted, so a fault
        // in the log has cost none of them.
        const bool vouched = noCount.empty() && counted == m_commits;
        // A bad last frame matters only if the count is ahead. A kill in mid-write leaves such a
        // frame, but that commit was never counted: count 8 and 8 commits held is served, count 9
        // and 8 held is refused.
        const std::string damage = !logDamage.empty() ? logDamage : counted > m_commits ? logSuspect : std::string();
        if (!damage.empty() && !vouched) {
            error = "the data folder " + folder + " cannot be served: its write-ahead log " + kFileName +
                    "-wal is damaged (" + damage + ") and its " + kCountFileName + " " +
                    (noCount.empty() ? "counts " + std::to_string(counted) + " commits where " + kFileName +
                                           " holds " + std::to_string(m_commits)
                                     : noCount) +
                    ", so the store may have lost committed changes. " + folderAdvice;
            // Tells open() to copy the log before the connection closes.
            logRefused = true;
            return false;
        }
        if (noCount.empty() && counted > m_commits) {
            error = "the data folder " + folder + " cannot be served: its " + kCountFileName + " counts " +
                    std::to_string(counted) + " commits but its " + kFileName + " holds " + std::to_string(m_commits) +
                    " and its write-ahead log shows no damage: the count is wrong (a count file of another "
                    "folder or copy) or the log was cut short or removed. Put back the folder's own " +
                    kCountFileName + " or a copy of the whole folder, delete " + kCountFileName +
                    " to serve the store as it is, or to start afresh delete the folder (or only " + kFileName +
                    " with its -wal and -shm files)";
            return false;
        }
        // A count file that holds no count cannot vouch for the log either: the log may have been
        // cut short or removed (the double never leaves one so: it makes it whole, see below).
        if (countExisted && !noCount.empty()) {
            error = "the data folder " + folder + " cannot be served: its " + kCountFileName + " " + noCount +
                    ", so nothing vouches for the " + std::to_string(m_commits) + " commits its " +
                    kFileName +
                    " holds: the count is wrong (a damaged count file or one of another folder or copy) "
                    "or the log was cut short or removed. Put back the folder's own " +
                    kCountFileName + " or a copy of the whole folder, delete " + kCountFileName +
                    " to serve the store as it is, or to start afresh delete the folder (or only " +
                    kFileName + " with its -wal and -shm files)";
            return false;
        }
    }
    // Same byte order as the read above. Writing it at each start also brings a count that lagged,
    // say 4 where the database holds 5, up to date, and sets that of a new database to its own.
    for (int i = 7; i >= 0; --i) bytes[7 - i] = static_cast<unsigned char>(m_commits >> (8 * i));
    if (m_countFd < 0) {
        // Made whole beside it and moved into place, so that a kill never leaves it short.
        const std::string made = countPath + ".new";
        // O_TRUNC clears what an interrupted start may have left under this name.
        m_countFd = ::open(made.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        // The bytes are synced before the rename, so the final name never points to a partly
        // written file. The descriptor follows the file and not its name, so commit() goes on
        // writing through it.
        if (m_countFd < 0 ||
            ::pwrite(m_countFd, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes) ||
            ::fsync(m_countFd) != 0 || ::rename(made.c_str(), countPath.c_str()) != 0) {
            error = "cannot write " + countPath;
            return false;
        }
        return true;
    }
    // The cut matters for a new database beside an old count file that is too long; for an
    // existing one any size but 8 was refused above.
    if (::pwrite(m_countFd, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes) ||
        ::ftruncate(m_countFd, sizeof bytes) != 0) {
        error = "cannot write " + countPath;
        return false;
    }
    return true;
}

// Moves the log into the database file and cuts it to zero bytes. Refused inside a transaction,
// whose own changes are not yet committed.
bool StateDatabase::checkpoint() {
    if (m_depth > 0) return false;
    int logged = 0, moved = 0;
    return sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logged, &moved) == SQLITE_OK;
}

std::string StateDatabase::lastError() const { return m_db ? sqlite3_errmsg(m_db) : "no database"; }

// The message is dropped; callers that report a failure read lastError() before running anything
// else.
bool StateDatabase::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// Returns a cached statement, reset and without bindings, or null if it cannot be prepared; a
// failure is not cached. The cache owns the statement, so callers must not finalize it, and two
// uses of the same text cannot overlap.
sqlite3_stmt* StateDatabase::statement(const std::string& sql) {
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        sqlite3_reset(it->second);
        // A reset alone keeps the old bindings, and a parameter left unbound would silently reuse
        // the value of the last call.
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return nullptr;
    m_statements[sql] = st;
    return st;
}

// Runs a write once and resets it at once, so that no cached statement stays active when the
// transaction ends.
bool StateDatabase::step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// ---- transactions ----------------------------------------------------------------------------

bool StateDatabase::begin() {
    // A nested begin() only counts; there are no savepoints, so an inner level cannot be undone on
    // its own.
    if (m_depth > 0) {
        ++m_depth;
        return true;
    }
    // IMMEDIATE takes the write lock here, so waiting for another writer happens before any change
    // and not in the middle.
    if (!exec("BEGIN IMMEDIATE;")) return false;
    m_depth = 1;
    m_failed = false;
    return true;
}

bool StateDatabase::commit() {
    if (m_depth == 0) return false;
    // An inner commit writes nothing to disk. It reports whether the transaction can still
    // succeed; the outermost one decides.
    if (m_depth > 1) {
        --m_depth;
        return !m_failed;
    }
    // The syncers write inside the transaction, before it ends, and so does the commit's count.
    bool ok = !m_failed;
    // m_depth is still 1, so the rows a syncer puts join this transaction through write(). After
    // the first failure the remaining syncers are not asked to write, but they are still told the
    // result below.
    for (auto& [name, syncer] : m_syncers)
        if (ok && syncer.write) ok = syncer.write(*this) && !m_failed;
    // The new count is part of the same transaction, so a rollback takes it back too. m_commits
    // itself moves only after COMMIT succeeds.
    if (ok) ok = putMeta("commits", core::Amf(static_cast<double>(m_commits + 1))) && !m_failed;
    m_depth = 0;
    if (ok) ok = exec("COMMIT;");
    if (ok) {
        // On disk once the commit is: the count follows it (the page cache keeps it across a kill).
        ++m_commits;
        // A kill between COMMIT and this write leaves the file one behind, say 41 where the
        // database holds 42, which openCount() accepts. In the other order the file could be
        // ahead, and the store would be refused.
        unsigned char bytes[8];
        for (int i = 7; i >= 0; --i) bytes[7 - i] = static_cast<unsigned char>(m_commits >> (8 * i));
        if (m_countFd >= 0 && ::pwrite(m_countFd, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
            ::close(m_countFd);
            m_countFd = -1;  // a count that cannot follow is given up: one left lower only checks less
        }
    }
    if (!ok) exec("ROLLBACK;");
    // A COMMIT that failed may leave the transaction open; nothing of it is kept.
    if (!sqlite3_get_autocommit(m_db)) exec("ROLLBACK;");
    m_failed = false;
    // Called with the transaction over and m_depth at 0, so a syncer learns the final result, not
    // an expected one.
    for (auto& [name, syncer] : m_syncers)
        if (syncer.settled) syncer.settled(ok);
    return ok;
}

// An inner rollback marks the whole transaction as failed: after begin, begin, rollback, the outer
// commit() returns false and undoes everything. Without a transaction it does nothing.
void StateDatabase::rollback() {
    if (m_depth == 0) return;
    m_failed = true;
    if (--m_depth > 0) return;
    exec("ROLLBACK;");
    m_failed = false;
    for (auto& [name, syncer] : m_syncers)
        if (syncer.settled) syncer.settled(false);
}

// A name holds one syncer; adding it again replaces the earlier one.
void StateDatabase::addSyncer(const std::string& name, Syncer syncer) { m_syncers[name] = std::move(syncer); }

void StateDatabase::removeSyncer(const std::string& name) { m_syncers.erase(name); }

// Runs the body in a transaction of its own or inside the running one. When it joins, a false from
// the body fails the entire outer transaction, and later writes return false without running their
// bodies.
bool StateDatabase::write(const std::function<bool()>& body) {
    if (m_depth > 0) {
        if (m_failed) return false;
        if (!body()) m_failed = true;
        return !m_failed;
    }
    if (!begin()) return false;
    if (!body()) {
        rollback();
        return false;
    }
    return commit();
}

// ---- rows ------------------------------------------------------------------------------------

bool StateDatabase::put(const char* table, long long key, const core::Amf& record) {
    // A character row also needs its account, so it has to go through putCharacter().
    if (!knownTable(table) || std::strcmp(table, "characters") == 0) return false;
    const std::vector<std::uint8_t> bytes = record.encodeToVector();
    return write([&] {
        // An existing key keeps its row and gets the new record. The table name is one of the
        // fixed names checked above; key and record are bound.
        sqlite3_stmt* st = statement(std::string("INSERT INTO ") + table + "(" + keyColumn(table) +
                                     ", record) VALUES(?1, ?2) ON CONFLICT(" + keyColumn(table) +
                                     ") DO UPDATE SET record = excluded.record;");
        return st && sqlite3_bind_int64(st, 1, key) == SQLITE_OK && bindBlob(st, 2, bytes) && step(st);
    });
}

// Also moves an existing character to accountId. The foreign key makes it fail if that account has
// no row yet, so the account is put first.
bool StateDatabase::putCharacter(long long uid, long long accountId, const core::Amf& record) {
    const std::vector<std::uint8_t> bytes = record.encodeToVector();
    return write([&] {
        sqlite3_stmt* st = statement(
            "INSERT INTO characters(uid, account_id, record) VALUES(?1, ?2, ?3) ON CONFLICT(uid) DO UPDATE SET "
            "account_id = excluded.account_id, record = excluded.record;");
        return st && sqlite3_bind_int64(st, 1, uid) == SQLITE_OK && sqlite3_bind_int64(st, 2, accountId) == SQLITE_OK &&
               bindBlob(st, 3, bytes) && step(st);
    });
}

// Erasing a key that is not there succeeds. Nothing cascades: a character's history is a separate
// row that stays.
bool StateDatabase::erase(const char* table, long long key) {
    if (!knownTable(table)) return false;
    return write([&] {
        sqlite3_stmt* st = statement(std::string("DELETE FROM ") + table + " WHERE " + keyColumn(table) + " = ?1;");
        return st && sqlite3_bind_int64(st, 1, key) == SQLITE_OK && step(st);
    });
}

// commit() itself calls this for the key "commits" and overwrites that row each time, so callers
// must not use that key for their own values.
bool StateDatabase::putMeta(const std::string& key, const core::Amf& value) {
    const std::vector<std::uint8_t> bytes = value.encodeToVector();
    return write([&] {
        sqlite3_stmt* st = statement(
            "INSERT INTO meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;");
        return st && sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
               bindBlob(st, 2, bytes) && step(st);
    });
}

// Kind and key together name the row, so the same key under two kinds gives two rows.
bool StateDatabase::putHeld(const std::string& kind, const std::string& key, const core::Amf& record) {
    const std::vector<std::uint8_t> bytes = record.encodeToVector();
    return write([&] {
        sqlite3_stmt* st = statement(
            "INSERT INTO held(kind, key, record) VALUES(?1, ?2, ?3) ON CONFLICT(kind, key) DO UPDATE SET "
            "record = excluded.record;");
        return st && sqlite3_bind_text(st, 1, kind.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
               sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && bindBlob(st, 3, bytes) &&
               step(st);
    });
}

bool StateDatabase::eraseHeld(const std::string& kind, const std::string& key) {
    return write([&] {
        sqlite3_stmt* st = statement("DELETE FROM held WHERE kind = ?1 AND key = ?2;");
        return st && sqlite3_bind_text(st, 1, kind.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
               sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && step(st);
    });
}

// Appends without clearing out first; on a failure the rows read so far stay in it.
bool StateDatabase::rows(const char* table, std::vector<std::pair<long long, core::Amf>>& out) {
    return eachRow(table, [&out](long long key, core::Amf&& record) { out.emplace_back(key, std::move(record)); });
}

// Rows come in ascending key order. An empty table is a success with no calls; a record that does
// not decode stops the walk with false after the earlier rows were handed over.
bool StateDatabase::eachRow(const char* table, const std::function<void(long long, core::Amf&&)>& row) {
    if (!knownTable(table)) return false;
    sqlite3_stmt* st =
        statement(std::string("SELECT ") + keyColumn(table) + ", record FROM " + table + " ORDER BY 1;");
    return st && eachRecord(st, 1, [&row](sqlite3_stmt* at, core::Amf&& record) {
               row(sqlite3_column_int64(at, 0), std::move(record));
           });
}

bool StateDatabase::eachCharacter(const std::function<void(long long, long long, core::Amf&&)>& row) {
    sqlite3_stmt* st = statement("SELECT uid, account_id, record FROM characters ORDER BY uid;");
    return st && eachRecord(st, 2, [&row](sqlite3_stmt* at, core::Amf&& record) {
               row(sqlite3_column_int64(at, 0), sqlite3_column_int64(at, 1), std::move(record));
           });
}

// True with found false means that there is no such key. False means that the query failed or the
// value did not decode, so callers can tell a missing value from an unreadable one.
bool StateDatabase::meta(const std::string& key, core::Amf& out, bool& found) {
    found = false;
    sqlite3_stmt* st = statement("SELECT value FROM meta WHERE key = ?1;");
    if (!st || sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK) return false;
    const int rc = sqlite3_step(st);
    bool ok = rc == SQLITE_DONE;
    // A row that does not decode sets both to false.
    if (rc == SQLITE_ROW) ok = found = readBlob(st, 0, out);
    sqlite3_reset(st);
    return ok;
}

// Adds to out: entries already there stay, unless a row has the same key.
bool StateDatabase::held(const std::string& kind, std::map<std::string, core::Amf>& out) {
    sqlite3_stmt* st = statement("SELECT key, record FROM held WHERE kind = ?1 ORDER BY key;");
    if (!st || sqlite3_bind_text(st, 1, kind.c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK) return false;
    return eachRecord(st, 1, [&out](sqlite3_stmt* row, core::Amf&& record) {
        const unsigned char* key = sqlite3_column_text(row, 0);
        out[key ? reinterpret_cast<const char*>(key) : ""] = std::move(record);
    });
}

// True only when the query ran and found no row. An unknown table or a failed query also gives
// false, so false does not prove that there are rows.
bool StateDatabase::isEmpty(const char* table) {
    if (!knownTable(table)) return false;
    sqlite3_stmt* st = statement(std::string("SELECT 1 FROM ") + table + " LIMIT 1;");
    if (!st) return false;
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

}  // namespace qm::devserver
