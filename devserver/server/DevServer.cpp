/*
 * Brings the local game server up and down, and holds the small services its request handlers
 * share: the log, the stop flag and the held static requests. start() works strictly in order:
 * folder and lock, log, certificates, content, stores and settings, then the two listeners and
 * last the timer threads; the first failure fills the error text and ends it. stop() goes the
 * other way, waking waiters first, then stopping servers, joining threads and clearing sessions
 * before it checkpoints the database. The stop and hold flags share stopMutex and stopCond, while
 * the session maps are guarded by the separate mutex called state. DevServer itself only forwards
 * to Impl.
 */
#include "devserver/server/DevServerImpl.h"

#include "devserver/net/Certificates.h"
#include "devserver/server/DataFiles.h"
#include "devserver/server/LastingMemory.h"
#include "devserver/server/StateDatabase.h"
#include "devserver/server/Utf8Text.h"

#include <cerrno>
#include <iostream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::devserver {

namespace {

// In bytes, so 1,048,576; the HTTP body limit set in start() has the same size.
constexpr uint32_t kMaxFrame = 1024 * 1024;
// Per port. A slow or silent connection costs a little memory and no thread; when they are all
// taken, the oldest one still opening makes room for a newcomer.
constexpr std::size_t kMaxConnections = 2048;
constexpr auto kTcpIdle = 120s;
constexpr auto kHttpIdle = 120s;
// Deadlines that keep slow and silent clients from holding the connection slots.
constexpr std::chrono::milliseconds kHandshakeTime = 5s;
constexpr std::chrono::milliseconds kRequestLineTime = 5s;
constexpr std::chrono::milliseconds kHeaderBlockTime = 10s;
constexpr std::chrono::milliseconds kKeepAliveTime = 30s;
constexpr std::chrono::milliseconds kFirstFrameTime = 5s;
constexpr std::chrono::milliseconds kTransferGrace = 5s;
// At this rate a full 1 MiB body takes 64 seconds, which stays below both 120-second idle limits.
constexpr std::size_t kMinBytesPerSecond = 16 * 1024;
/// The longest log line in bytes; a longer one is cut and ends in "…".
constexpr std::size_t kMaxLogLine = 1024;
/// The file inside the data folder that one running double holds locked.
const char* const kLockFileName = "devserver.lock";
/// The log in the data folder: moved aside at Options::logBytes, with this many older files kept.
const char* const kLogFileName = "devserver.log";
// With the file being written, up to four log files can exist, so the log takes roughly four times
// Options::logBytes on disk.
constexpr int kKeptLogFiles = 3;
/// The password-reset codes sent in place of e-mail: moved aside at this size, the older one kept.
const char* const kOutboxFileName = "outbox.log";
constexpr long long kOutboxBytes = 1024 * 1024;
constexpr int kKeptOutboxFiles = 1;

// Makes the folder and any missing parents. A folder that already exists is accepted only if this
// process can read, write and enter it, and its mode is then left as it is. On failure the message
// is in error.
bool makeFolder(const std::string& path, std::string& error) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode) || ::access(path.c_str(), R_OK | W_OK | X_OK) != 0) {
            error = "unusable folder: " + path;
            return false;
        }
        return true;
    }
    // The search starts one character before the end, so a trailing slash is not taken for the
    // separator: both "/tmp/a/b" and "/tmp/a/b/" give the parent "/tmp/a". A path such as "/tmp"
    // finds its slash at 0 and has no parent to make.
    const std::size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0) {
        const std::string parent = path.substr(0, slash);
        // Recursion happens only when the parent's own parent is missing (ENOENT). Any other
        // failure here is passed over, because the mkdir of the folder itself then fails and
        // reports it.
        if (::stat(parent.c_str(), &st) != 0) {
            // Parents as `mkdir -p` makes them; only the folder itself is owner-only.
            if (::mkdir(parent.c_str(), 0755) != 0 && errno == ENOENT) {
                std::string ignored;
                if (!makeFolder(parent, ignored)) {
                    error = "cannot create folder: " + parent;
                    return false;
                }
            }
        }
    }
    // EEXIST is no error: something else may have made the folder after the stat above. The chmod
    // that follows sets the mode exactly, since mkdir's mode is reduced by the umask.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create folder: " + path;
        return false;
    }
    ::chmod(path.c_str(), 0700);
    return true;
}

}  // namespace

void DevServer::Impl::log(const std::string& line) {
    // The limit of 1021 leaves room for the closing "…", which is three bytes in UTF-8.
    const std::string bounded = line.size() <= kMaxLogLine ? line : printable(line, kMaxLogLine - 3);
    // One lock covers both outputs, so lines from different threads come in the same order on
    // stdout and in the file.
    std::lock_guard<std::mutex> lock(logMutex);
    if (logToStdout) std::cout << bounded << '\n' << std::flush;
    if (logFile) logFile->append(bounded);
}

bool DevServer::Impl::isStopping() {
    std::lock_guard<std::mutex> lock(stopMutex);
    return stopping;
}

bool DevServer::Impl::prepareCertificates(std::string& error) {
    const std::string dir = options.dataDir + "/ca";
    if (!makeFolder(dir, error)) return false;
    servernet::KeyPair ca{dir + "/ca.pem", dir + "/ca.key"};
    caFile = ca.certFile;
    certFile = dir + "/server.pem";
    keyFile = dir + "/server.key";
    try {
        struct stat st;
        bool newCa = false;
        // The key is needed as well as the certificate: without it no new server certificate could
        // be signed.
        if (::stat(ca.certFile.c_str(), &st) != 0 || ::stat(ca.keyFile.c_str(), &st) != 0 ||
            !servernet::certificateValidFor(ca.certFile, 0)) {
            ca = servernet::makeCa(dir, "ca", "Quillmoor Development CA", 3650);
            newCa = true;
        }
        // A new CA forces a new server certificate even if the old one has time left, because the
        // old one was signed by the replaced key and would not verify. Otherwise it is renewed
        // once it is no longer valid for another 30 days (2,592,000 seconds).
        if (newCa || ::stat(certFile.c_str(), &st) != 0 || ::stat(keyFile.c_str(), &st) != 0 ||
            !servernet::certificateValidFor(certFile, 30L * 86400)) {
            servernet::makeLeaf(dir, "server", ca, "127.0.0.1", "IP:127.0.0.1,DNS:localhost",
                                std::to_string(static_cast<long long>(nowSeconds())), 397);
        }
    } catch (const std::exception& e) {
        error = std::string("cannot make the certificates in ") + dir + ": " + e.what();
        return false;
    }
    return true;
}

// Needs contentRoot to be settled. With no content folder or no readable stamps file it returns
// early and configStamp keeps its earlier value.
void DevServer::Impl::readStamps() {
    // The content generator keeps {path: {"hash", "stamp"}} in stamps.amf.
    if (contentRoot.empty()) return;
    core::Amf stamps;
    if (!stamps.loadFromFile(contentRoot + "/stamps.amf")) return;
    const core::Amf& config = stamps.get(options.lang + "/Config.amf");
    // The entry may be a record with a "stamp" member or the bare number itself; both forms are
    // read.
    configStamp = config.isArray() ? config.get("stamp").toDouble() : config.toDouble();
}

// The lock belongs to the open descriptor, not to the file's existence, so lockFd stays open after
// success. The kernel drops the lock when the process ends, even by a crash, and a lock file left
// behind does not block the next run.
bool DevServer::Impl::lockDataFolder(std::string& error) {
    const std::string path = options.dataDir + "/" + kLockFileName;
    // O_CLOEXEC keeps a program started from this process from inheriting the descriptor and
    // holding the lock after the server is gone.
    lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) {
        error = "cannot open the lock file: " + path;
        return false;
    }
    // LOCK_NB makes a second server fail at once instead of waiting for the first to end.
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close(), which could overwrite it.
        error = errno == EWOULDBLOCK
                    ? "the data folder " + options.dataDir + " is in use by another quillmoor-devserver"
                    : "cannot lock the data folder " + options.dataDir;
        ::close(lockFd);
        lockFd = -1;
        return false;
    }
    return true;
}

// Each step relies on the ones before it, so keep the order when adding one. A false return can
// leave some parts made and others not; stop() copes with that by testing each part before using
// it.
bool DevServer::Impl::start(std::string& error) {
    if (!makeFolder(options.dataDir, error)) return false;
    // Judged before this run leaves its own marks (the lock file, "ca/").
    const std::string usedBy = earlierRunSign(options.dataDir);
    // Taken before the log, certificates or store are opened, so two servers never write to the
    // same data folder.
    if (!lockDataFolder(error)) return false;
    const std::string logDir = options.logDir.empty() ? options.dataDir : options.logDir;
    if (!makeFolder(logDir, error)) return false;
    {
        struct stat out {};
        std::lock_guard<std::mutex> lock(logMutex);
        // Lines are echoed to a terminal or pipe but not to a stdout redirected into a regular
        // file, which would grow without the size limit the log file has. If fstat fails, the echo
        // stays on.
        logToStdout = ::fstat(STDOUT_FILENO, &out) != 0 || !S_ISREG(out.st_mode);
        logFile = std::make_unique<BoundedLog>(logDir + "/" + kLogFileName, options.logBytes, kKeptLogFiles);
    }
    outbox = std::make_unique<BoundedLog>(options.dataDir + "/" + kOutboxFileName, kOutboxBytes, kKeptOutboxFiles);
    // Asked only when the folder shows signs of an earlier run; in a fresh folder a missing
    // database is normal. This comes before store.load(), so a damaged store stops the start with
    // advice.
    if (const std::string damage = usedBy.empty() ? std::string() : StateDatabase::damageInUsedFolder(options.dataDir);
        !damage.empty()) {
        error = "the data folder " + options.dataDir + " was used before (it holds " + usedBy + ") but its " +
                StateDatabase::kFileName + " " + damage +
                ": the store is damaged. Put back a copy of it, or to start afresh delete the folder (or only " +
                StateDatabase::kFileName + " with its -wal and -shm files)";
        return false;
    }
    if (!prepareCertificates(error)) return false;
    contentRoot = realPath(options.contentDir);
    struct stat st;
    // A bad content folder is an error only if it was named explicitly. Otherwise contentRoot is
    // emptied and the server runs without content, and readStamps() then returns at once.
    if (contentRoot.empty() || ::stat(contentRoot.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (options.contentGiven) {
            error = "unusable content folder: " + options.contentDir;
            return false;
        }
        contentRoot.clear();
    }
    readStamps();
    if (!store.load(options.dataDir, error)) return false;
    // Units a crash left offered go back to their bags: a trade does not outlive the run.
    for (const auto& [uid, loaded] : store.characters()) {
        // The character is looked up again by id because the loop's own reference is const.
        Character* c = store.character(uid);
        // Nothing is saved for a character without offered units. A failed save ends the start, as
        // memory and the stored account would no longer agree.
        if (c && returnOfferedUnits(*c) && !store.saveAccount(c->accountId)) {
            error = "cannot store the returned trade units of character " + std::to_string(uid);
            return false;
        }
    }
    if (!auction.load(options.dataDir, nowSeconds(), error)) return false;
    // Zero or a negative value leaves the clan module's own duration in place; the dissolve delay
    // below works the same way.
    if (options.voteDuration > 0) clans.setVoteDuration(options.voteDuration);
    if (options.clanDissolveSeconds > 0) clans.setDissolveDelay(options.clanDissolveSeconds);
    setFarmAttackDelay(sessionState, options.farmAttackSeconds);
    setGatherResults(sessionState, options.gatherResults);
    setLevelUpExperience(sessionState, options.levelUpExp);
    // Zero is a usable seed here; only a negative option leaves the dice unseeded.
    if (options.diceSeed >= 0) setDiceSeed(sessionState, static_cast<unsigned>(options.diceSeed));
    if (!clans.load(options.dataDir, error)) return false;
    // Queue bids come back; stakes of dice games (which end with the server) go back.
    if (!attachLastingMemory(*store.database(), store, sessionState, error)) return false;
    seedClanAlliance(clans, options.clanAlliance, nowSeconds());
    // These settings are all in place before either listener starts, so no request can create a
    // character under half-applied options.
    store.setNewBagSize(options.bagSize);
    store.setNewDragon(options.dragon);
    setPackTutorialNamed(sessionState, options.tutorials);
    store.setNewClanRole(options.clanRole);
    store.setNoClanNicks(options.warEnemies);
    store.setNewStartArea(options.startArea);
    store.setNewStartLevel(options.startLevel);
    store.setNewBattleMaster(options.battleMaster);
    store.setNewIntroTask(options.tutorials);
    store.setNewDock(options.dock);
    store.setNewInjured(options.injured);
    store.setNewKits(options.kits);
    store.setNewRealMoney(options.realMoney);
    store.setNewShareBonuses(options.bonuses);
    {
        NewCharacterBonuses bonuses;
        bonuses.dailyBonus = options.dailyBonus;
        bonuses.moneyBonusPercent = options.moneyBonusPercent;
        bonuses.moneyBonusSeconds = options.moneyBonusSeconds;
        bonuses.moneyBonusLimit = options.moneyBonusLimit;
        bonuses.onlineBonusSeconds = options.onlineBonusSeconds;
        bonuses.npcActionSeconds = options.npcActionSeconds;
        store.setNewBonuses(bonuses);
    }
    // Both servers are constructed here but handle nothing until their start() calls below. A port
    // that cannot be had is reported by exception and becomes the error text.
    try {
        servernet::HttpServer::Options h;
        h.certFile = certFile;
        h.keyFile = keyFile;
        h.http.maxHeaderBytes = 16 * 1024;
        h.http.maxBodyBytes = 1024 * 1024;
        h.http.handshake = kHandshakeTime;
        h.http.requestLine = kRequestLineTime;
        h.http.headerBlock = kHeaderBlockTime;
        h.http.keepAlive = kKeepAliveTime;
        h.http.transferGrace = kTransferGrace;
        h.http.minBytesPerSecond = kMinBytesPerSecond;
        h.connections.maxConnections = kMaxConnections;
        h.connections.idleTimeout = kHttpIdle;
        // The cast keeps only the low 16 bits, so the option is expected to be within 0 to 65535
        // already.
        h.port = static_cast<uint16_t>(options.httpsPort);
        http = std::make_unique<servernet::HttpServer>(h);
        servernet::FramedServer::Options t;
        t.maxFrame = kMaxFrame;
        t.firstFrame = kFirstFrameTime;
        t.transferGrace = kTransferGrace;
        t.minBytesPerSecond = kMinBytesPerSecond;
        t.connections.maxConnections = kMaxConnections;
        t.connections.idleTimeout = kTcpIdle;
        t.port = static_cast<uint16_t>(options.tcpPort);
        tcp = std::make_unique<servernet::FramedServer>(t);
    } catch (const std::exception& e) {
        error = std::string("cannot listen: ") + e.what();
        return false;
    }
    EndpointSettings settings;
    settings.lang = options.lang;
    settings.shardCode = options.shardCode;
    // The ports are asked of the servers rather than copied from the options, which is why the
    // endpoint is made after them.
    settings.httpsPort = http->port();
    settings.tcpPort = tcp->port();
    settings.configStamp = configStamp;
    endpoint = std::make_unique<AccountEndpoint>(
        store, settings, [this](int uid) { return issueEntry(uid); },
        [this](const std::string& line) { return appendOutbox(line); });
    endpoint->setInUse([this](const Account& account, double now) { return accountInUse(account, now); });
    endpoint->setGuestAccountsBound(static_cast<std::size_t>(options.maxGuests));
    // The spans go through the server clock, whose scale the constructor has already set, so they
    // follow a sped-up or slowed clock.
    endpoint->setGraceSeconds(serverClock().span(AccountEndpoint::kGraceSeconds));
    endpoint->setResetWindowSeconds(serverClock().span(AccountEndpoint::kResetWindowSeconds));
    endpoint->setPlayerAccountsBound(static_cast<std::size_t>(options.maxAccounts));
    endpoint->setCharactersBound(static_cast<std::size_t>(options.maxCharacters));

    // Callbacks can come from other threads as soon as a server starts, so the endpoint must be
    // complete by now.
    http->start([this](servernet::HttpExchange& ex) { return onHttp(ex); },
                [this](servernet::HttpFault f, const std::string& detail) {
                    log("fault http: " + std::string(servernet::faultName(f)) +
                        (detail.empty() ? "" : " (" + printable(detail) + ")"));
                });
    tcp->start([this](const std::shared_ptr<servernet::FramedConnection>& c,
                      const std::string& body) { onFrame(c, body); },
               [this](const std::shared_ptr<servernet::FramedConnection>& c) {
                   // The session map is shared with other threads, so a new connection is entered
                   // under the state mutex, keyed by the connection's id.
                   std::lock_guard<std::mutex> lock(state);
                   tcpSessions[c->id()] = std::make_shared<TcpSession>(c);
               },
               [this](const std::shared_ptr<servernet::FramedConnection>& c, servernet::FrameEnd end,
                      uint32_t length) { onTcpEnd(c, end, length); },
               [this] { log("fault tcp: too many connections, closed at once"); });
    // Started last, when everything they might touch exists. After an earlier failure they are not
    // joinable, and stop() skips them.
    housekeeper = std::thread([this] { housekeeping(); });
    ripener = std::thread([this] { runTimer(); });
    return true;
}

// Blocks the calling thread if rel exactly equals one of the configured holds, until
// releaseHolds() or stop(). Other paths return at once.
void DevServer::Impl::waitWhileHeld(const std::string& rel) {
    std::unique_lock<std::mutex> lock(stopMutex);
    if (holdsReleased || options.holds.empty()) return;
    bool held = false;
    for (const std::string& hold : options.holds) held = held || hold == rel;
    if (!held) return;
    // Called with stopMutex held, so log() must never take stopMutex itself; the lock order is
    // stopMutex, then logMutex.
    log("static " + rel + " held");
    // The wait gives up the mutex while sleeping. The condition is tested first, so a request
    // arriving after stop() began does not sleep, and a spurious wake-up does not answer it early.
    stopCond.wait(lock, [this] { return holdsReleased || stopping; });
}

void DevServer::Impl::releaseHolds() {
    std::lock_guard<std::mutex> lock(stopMutex);
    // Set under the mutex that waiters test it with, so a request about to sleep cannot miss the
    // notification.
    holdsReleased = true;
    stopCond.notify_all();
}

void DevServer::Impl::stop() {
    {
        std::lock_guard<std::mutex> lock(stopMutex);
        // The flag is never reset, so a second call returns at once, even while the first is still
        // joining threads, and a stopped server cannot be started again usefully.
        if (stopping) return;
        stopping = true;
        stopCond.notify_all();
    }
    // Wake held polls.
    std::vector<std::shared_ptr<Channel>> all;
    {
        std::lock_guard<std::mutex> lock(state);
        // The channels are copied so that each one's own mutex is taken after state is released;
        // the two are never held together here.
        for (auto& [id, ch] : channels) all.push_back(ch);
    }
    for (auto& ch : all) {
        std::lock_guard<std::mutex> lock(ch->mutex);
        ch->closeNow();
    }
    if (http) http->stop();
    if (tcp) tcp->stop();
    // Joined without state held, so a thread waiting for that mutex can still finish.
    if (housekeeper.joinable()) housekeeper.join();
    if (ripener.joinable()) ripener.join();
    std::lock_guard<std::mutex> lock(state);
    tcpSessions.clear();
    channels.clear();
    online.clear();
    // There is no database if start() failed before the store was loaded.
    if (store.database()) {
        detachLastingMemory(*store.database());
        // A clean stop leaves the log empty: the whole store is in state.db.
        store.database()->checkpoint();
    }
}


// Touches no folder or port; that is left to start(). The options are read back from m_impl
// because the parameter has been moved from.
DevServer::DevServer(Options options) : m_impl(std::make_shared<Impl>()) {
    m_impl->options = std::move(options);
    serverClock().setScale(m_impl->options.clockScale);
    serverClock().setPlaybackScale(m_impl->options.playbackScale);
    startMentors(m_impl->sessionState, m_impl->options.mentors);
}

// Needed even if the caller forgot to stop: destroying a std::thread that is still joinable ends
// the whole process.
DevServer::~DevServer() {
    stop();
}

bool DevServer::start(std::string& error) {
    return m_impl->start(error);
}

// Call only after start() has succeeded: the log file is used without a test, and the ports would
// read 0 before the servers exist.
void DevServer::printStartLines(std::ostream& out) const {
    const std::string p = std::to_string(httpsPort());
    const std::string lines[] = {
        "quillmoor-devserver: https 127.0.0.1:" + p,
        "quillmoor-devserver: tcp 127.0.0.1:" + std::to_string(tcpPort()),
        "quillmoor-devserver: ca " + caFile(),
        "quillmoor-devserver: client --game_domain=127.0.0.1:" + p + " --ca_file=" + caFile(),
        "quillmoor-devserver: log " + m_impl->logFile->path(),
        "quillmoor-devserver: ready",
    };
    // The log file begins each run with them too.
    for (const std::string& line : lines) m_impl->logFile->append(line);
    // Written to out and the log separately instead of through log(), which could echo each line
    // to stdout a second time.
    for (const std::string& line : lines) out << line << '\n';
    // Flushed so that a program reading the output through a pipe sees "ready" without delay.
    out << std::flush;
}

void DevServer::printStopLine(std::ostream& out) const {
    const std::string line = "quillmoor-devserver: stopping";
    // Unlike the start lines, this also works when start() failed before making the log.
    if (m_impl->logFile) m_impl->logFile->append(line);
    out << line << std::endl;
}

void DevServer::stop() {
    m_impl->stop();
}

void DevServer::releaseHolds() {
    m_impl->releaseHolds();
}

// Returns 0 until start() has made the server; tcpPort() does the same.
int DevServer::httpsPort() const {
    return m_impl->http ? m_impl->http->port() : 0;
}

int DevServer::tcpPort() const {
    return m_impl->tcp ? m_impl->tcp->port() : 0;
}

std::string DevServer::caFile() const {
    return m_impl->caFile;
}

}  // namespace qm::devserver
