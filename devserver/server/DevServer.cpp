#include "devserver/server/DevServer.h"

#include <cstring>

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/BankFacts.h"
#include "devserver/content/BonusFacts.h"

#include "devserver/content/GiftFacts.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/server/SeaBattle.h"
#include "devserver/server/CapitalBattleground.h"
#include "devserver/content/CapitalFacts.h"

#include "core/amf/Amf.h"
#include "core/log/SecretMask.h"
#include "devserver/net/Certificates.h"
#include "devserver/net/FramedServer.h"
#include "devserver/net/ConnectionPool.h"
#include "devserver/net/HttpServer.h"
#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/CommandCommit.h"
#include "devserver/server/CommandGates.h"
#include "devserver/server/LastingMemory.h"
#include "devserver/server/DataFiles.h"
#include "devserver/server/StateDatabase.h"
#include "devserver/server/Crypto.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Health.h"
#include "devserver/server/SupportEndpoint.h"
#include "devserver/server/Utf8Text.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/QueueFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "protocol/script/CommandNames.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::devserver {

namespace {

using namespace std::chrono_literals;

constexpr uint32_t kMaxFrame = 1024 * 1024;
/// The player page the client opens for a nick (under the game path, yet no channel).
constexpr const char* kPlayerPagePath = "/game/user.php";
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
constexpr std::size_t kMinBytesPerSecond = 16 * 1024;
constexpr double kEntryKeyLifetime = 600;
constexpr std::size_t kEntryKeysPerCharacter = 4;
constexpr double kChannelLinger = 60;
constexpr std::size_t kChannelFrames = 1000;
constexpr std::size_t kChannelBytes = 4 * 1024 * 1024;
constexpr std::size_t kCustomKeyBytes = 64;
constexpr std::size_t kCustomValueBytes = 64 * 1024;
constexpr std::size_t kCustomKeys = 256;
/// The longest log line in bytes; a longer one is cut and ends in "…".
constexpr std::size_t kMaxLogLine = 1024;
/// The file inside the data folder that one running double holds locked.
const char* const kLockFileName = "devserver.lock";
const char* const kBadEntryKey = "Неверный или использованный ключ входа";
const char* const kBadCustomData = "Неверный ключ или значение";

double nowSeconds() {
    return serverClock().now();
}

std::string encode(const core::Amf& value) {
    const std::vector<std::uint8_t> bytes = value.encodeToVector();
    return std::string(bytes.begin(), bytes.end());
}

bool makeFolder(const std::string& path, std::string& error) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode) || ::access(path.c_str(), R_OK | W_OK | X_OK) != 0) {
            error = "unusable folder: " + path;
            return false;
        }
        return true;
    }
    const std::size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0) {
        const std::string parent = path.substr(0, slash);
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
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create folder: " + path;
        return false;
    }
    ::chmod(path.c_str(), 0700);
    return true;
}

std::string realPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

/// The whole regular file in one buffer, read in as few calls as its size allows; false when it
/// cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The size read now; a file that grows meanwhile is read to its end all the same.
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    bool ok = true;
    for (;;) {
        if (have == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, &out[have], out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(ok ? have : 0);
    return ok;
}

// ---- game sessions -----------------------------------------------------------------------

/// One game client: a TCP connection or an HTTPS channel.
struct Session {
    virtual ~Session() = default;
    /// Queues one message for the client; never blocks and never calls back into the server.
    virtual void deliver(const std::string& body) = 0;
    /// Ends the client after what was delivered.
    virtual void end() = 0;
    virtual std::string label() const = 0;
    int uid = 0;  // under the state lock
};

struct TcpSession : Session {
    explicit TcpSession(std::shared_ptr<servernet::FramedConnection> c) : conn(std::move(c)) {}
    void deliver(const std::string& body) override { conn->send(body); }
    void end() override { conn->close(); }
    std::string label() const override { return "tcp#" + std::to_string(conn->id()); }
    std::shared_ptr<servernet::FramedConnection> conn;
};

struct Channel : Session {
    explicit Channel(std::string i) : id(std::move(i)) {}
    std::string label() const override { return "channel " + id.substr(0, 6); }

    void deliver(const std::string& body) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (closed || closeWhenDrained) return;
        frames.push_back(servernet::frame(body));
        bytes += frames.back().size();
        if (frames.size() > kChannelFrames || bytes > kChannelBytes) {
            overflowed = true;
            closeNow();
        }
        cond.notify_all();
    }
    void end() override {
        std::lock_guard<std::mutex> lock(mutex);
        if (frames.empty())
            closeNow();
        else
            closeWhenDrained = true;
        cond.notify_all();
    }
    void closeNow() {
        closed = true;
        frames.clear();
        bytes = 0;
        cond.notify_all();
    }

    const std::string id;
    std::mutex mutex;
    std::condition_variable cond;
    std::deque<std::string> frames;
    std::size_t bytes = 0;
    bool closed = false;
    bool closeWhenDrained = false;
    bool overflowed = false;
    bool overflowLogged = false;
    bool used = false;  // a command or a poll arrived
    int activePolls = 0;
    unsigned pollTicket = 0;
    double lastUse = 0;
};

struct EntryKey {
    int uid = 0;
    double expires = 0;
    std::string channel;
};

/// What a command leads to, carried out (carryOut) as its state section lets the lock go.
struct Outcome {
    struct Delivery {
        std::shared_ptr<Session> to;
        std::string body;
    };
    std::vector<Delivery> deliveries;
    std::vector<std::shared_ptr<Session>> ended;
    std::string logLine;
    bool fault = false;                     // the client is ended for a protocol fault
    std::vector<std::string> moreLogLines;  // logged after logLine
};

}  // namespace

struct DevServer::Impl {
    ~Impl() {
        if (lockFd >= 0) ::close(lockFd);
    }

    Options options;
    int lockFd = -1;  // holds the data folder's lock while the double runs
    std::string caFile;
    std::string certFile;
    std::string keyFile;
    std::string contentRoot;  // real path, empty when the folder is missing
    double configStamp = 0;

    std::mutex logMutex;

    // The one state lock: store, entry keys, channels, sessions.
    std::mutex state;
    // Taken before the state lock is let go and held while an outcome is sent, so sessions get
    // their messages in the order of the state sections that made them. Taken after `state`
    // only; nothing holding it takes `state`.
    std::mutex deliveryOrder;
    AccountStore store;
    AuctionHouse auction;
    ClanStore clans;
    std::unique_ptr<AccountEndpoint> endpoint;
    std::map<std::string, EntryKey> entryKeys;  // by digest
    std::map<std::string, std::shared_ptr<Channel>> channels;
    std::map<int, std::weak_ptr<Session>> online;  // uid -> its session
    CapitalRoster capital;  // the characters online in the ancient capital, by team
    std::map<int, std::shared_ptr<TcpSession>> tcpSessions;
    // The store's characters and the online table as the command handlers read them (under the
    // state lock, like every handler).
    struct Directory : PlayerDirectory {
        Directory(const AccountStore& store, const std::map<int, std::weak_ptr<Session>>& online)
            : store(store), online(online) {}
        const Character* findByNick(const std::string& nick) const override {
            for (const auto& [uid, character] : store.characters())
                if (character.nick == nick) return &character;
            return nullptr;
        }
        const Character* findByUid(int uid) const override {
            const auto found = store.characters().find(uid);
            return found == store.characters().end() ? nullptr : &found->second;
        }
        bool isOnline(int uid) const override {
            const auto it = online.find(uid);
            return it != online.end() && !it->second.expired();
        }
        std::vector<OnlinePlayer> onlinePlayers() const override {
            std::vector<OnlinePlayer> out;
            for (const auto& [uid, session] : online) {
                if (session.expired()) continue;
                const auto found = store.characters().find(uid);
                if (found != store.characters().end())
                    out.push_back({uid, found->second.nick, found->second.areaId});
            }
            return out;
        }
        const AccountStore& store;
        const std::map<int, std::weak_ptr<Session>>& online;
    };
    Directory players{store, online};
    CommandTable commands = [] {
        CommandTable t;
        addGameCommands(t);
        return t;
    }();

    std::unique_ptr<servernet::HttpServer> http;
    std::unique_ptr<servernet::FramedServer> tcp;
    std::thread housekeeper;
    std::thread ripener;
    bool ripenWake = false;  // a point was sown: the ripening timer looks again (under stopMutex)
    std::mutex stopMutex;
    std::condition_variable stopCond;
    bool stopping = false;
    bool holdsReleased = false;  // --hold paths are answered from now on

    void log(const std::string& line) {
        const std::string bounded = line.size() <= kMaxLogLine ? line : printable(line, kMaxLogLine - 3);
        std::lock_guard<std::mutex> lock(logMutex);
        std::cout << bounded << '\n' << std::flush;
    }

    bool isStopping() {
        std::lock_guard<std::mutex> lock(stopMutex);
        return stopping;
    }

    // ---- start ---------------------------------------------------------------------------

    bool prepareCertificates(std::string& error) {
        const std::string dir = options.dataDir + "/ca";
        if (!makeFolder(dir, error)) return false;
        servernet::KeyPair ca{dir + "/ca.pem", dir + "/ca.key"};
        caFile = ca.certFile;
        certFile = dir + "/server.pem";
        keyFile = dir + "/server.key";
        try {
            struct stat st;
            bool newCa = false;
            if (::stat(ca.certFile.c_str(), &st) != 0 || ::stat(ca.keyFile.c_str(), &st) != 0 ||
                !servernet::certificateValidFor(ca.certFile, 0)) {
                ca = servernet::makeCa(dir, "ca", "Quillmoor Development CA", 3650);
                newCa = true;
            }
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

    void readStamps() {
        // The content generator keeps {path: {"hash", "stamp"}} in stamps.amf.
        if (contentRoot.empty()) return;
        core::Amf stamps;
        if (!stamps.loadFromFile(contentRoot + "/stamps.amf")) return;
        const core::Amf& config = stamps.get(options.lang + "/Config.amf");
        configStamp = config.isArray() ? config.get("stamp").toDouble() : config.toDouble();
    }

    /// Takes the data folder's lock: a second double on the same folder would overwrite this one's
    /// accounts.
    bool lockDataFolder(std::string& error) {
        const std::string path = options.dataDir + "/" + kLockFileName;
        lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd < 0) {
            error = "cannot open the lock file: " + path;
            return false;
        }
        if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            error = errno == EWOULDBLOCK
                        ? "the data folder " + options.dataDir + " is in use by another quillmoor-devserver"
                        : "cannot lock the data folder " + options.dataDir;
            ::close(lockFd);
            lockFd = -1;
            return false;
        }
        return true;
    }

    bool start(std::string& error) {
        if (!makeFolder(options.dataDir, error)) return false;
        // Judged before this run leaves its own marks (the lock file, "ca/").
        const std::string usedBy = earlierRunSign(options.dataDir);
        if (!lockDataFolder(error)) return false;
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
            Character* c = store.character(uid);
            if (c && returnOfferedUnits(*c) && !store.saveAccount(c->accountId)) {
                error = "cannot store the returned trade units of character " + std::to_string(uid);
                return false;
            }
        }
        if (!auction.load(options.dataDir, nowSeconds(), error)) return false;
        if (options.voteDuration > 0) clans.setVoteDuration(options.voteDuration);
        if (options.clanDissolveSeconds > 0) clans.setDissolveDelay(options.clanDissolveSeconds);
        setFarmAttackDelay(options.farmAttackSeconds);
        setGatherResults(options.gatherResults);
        setLevelUpExperience(options.levelUpExp);
        resetDiceGames();
        if (options.diceSeed >= 0) setDiceSeed(static_cast<unsigned>(options.diceSeed));
        if (!clans.load(options.dataDir, error)) return false;
        // Queue bids come back; stakes of dice games (which end with the server) go back.
        if (!attachLastingMemory(*store.database(), store, error)) return false;
        seedClanAlliance(clans, options.clanAlliance, nowSeconds());
        store.setNewBagSize(options.bagSize);
        store.setNewDragon(options.dragon);
        setPackTutorialNamed(options.tutorials);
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
        store.setNewBonus(options.bonus);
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
        settings.httpsPort = http->port();
        settings.tcpPort = tcp->port();
        settings.configStamp = configStamp;
        endpoint = std::make_unique<AccountEndpoint>(
            store, settings, [this](int uid) { return issueEntry(uid); },
            [this](const std::string& line) { return appendOutbox(line); });
        endpoint->setGuestInUse([this](const Account& guest, double now) { return guestInUse(guest, now); });

        http->start([this](servernet::HttpExchange& ex) { return onHttp(ex); },
                    [this](servernet::HttpFault f, const std::string& detail) {
                        log("fault http: " + std::string(servernet::faultName(f)) +
                            (detail.empty() ? "" : " (" + printable(detail) + ")"));
                    });
        tcp->start([this](const std::shared_ptr<servernet::FramedConnection>& c,
                          const std::string& body) { onFrame(c, body); },
                   [this](const std::shared_ptr<servernet::FramedConnection>& c) {
                       std::lock_guard<std::mutex> lock(state);
                       tcpSessions[c->id()] = std::make_shared<TcpSession>(c);
                   },
                   [this](const std::shared_ptr<servernet::FramedConnection>& c, servernet::FrameEnd end,
                          uint32_t length) { onTcpEnd(c, end, length); },
                   [this] { log("fault tcp: too many connections, closed at once"); });
        housekeeper = std::thread([this] { housekeeping(); });
        ripener = std::thread([this] { ripening(); });
        return true;
    }

    /// Blocks while the path is held (until releaseHolds or the stop).
    void waitWhileHeld(const std::string& rel) {
        std::unique_lock<std::mutex> lock(stopMutex);
        if (holdsReleased || options.holds.empty()) return;
        bool held = false;
        for (const std::string& hold : options.holds) held = held || hold == rel;
        if (!held) return;
        log("static " + rel + " held");
        stopCond.wait(lock, [this] { return holdsReleased || stopping; });
    }

    void releaseHolds() {
        std::lock_guard<std::mutex> lock(stopMutex);
        holdsReleased = true;
        stopCond.notify_all();
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(stopMutex);
            if (stopping) return;
            stopping = true;
            stopCond.notify_all();
        }
        // Wake held polls.
        std::vector<std::shared_ptr<Channel>> all;
        {
            std::lock_guard<std::mutex> lock(state);
            for (auto& [id, ch] : channels) all.push_back(ch);
        }
        for (auto& ch : all) {
            std::lock_guard<std::mutex> lock(ch->mutex);
            ch->closeNow();
        }
        if (http) http->stop();
        if (tcp) tcp->stop();
        if (housekeeper.joinable()) housekeeper.join();
        if (ripener.joinable()) ripener.join();
        std::lock_guard<std::mutex> lock(state);
        tcpSessions.clear();
        channels.clear();
        online.clear();
        if (store.database()) detachLastingMemory(*store.database());
    }

    /// A guest is kept while a character of it is online or holds something others or the game
    /// keep for it: a lot or auction history, a clan or a clan application, a queue bid, a dice
    /// stake, a trade, a heal offer, a party. A live entry key does not keep it: a flood's unused
    /// keys would. (Under the state lock.)
    bool guestInUse(const Account& guest, double) const {
        for (int uid : guest.uids) {
            const auto session = online.find(uid);
            if (session != online.end() && !session->second.expired()) return true;
        }
        return guestHoldsAnything(guest, store, auction, clans);
    }

    bool appendOutbox(const std::string& line) {
        const std::string path = options.dataDir + "/outbox.log";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string text = line + "\n";
        const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return ok;
    }

    /// Carries out a state section's outcome: its log lines, its messages, then the sessions it
    /// ends. The delivery lock is taken while the section still holds the state lock (when it
    /// does), so a later section's messages to a session cannot overtake these.
    void carryOut(std::unique_lock<std::mutex>& stateLock, const Outcome& out) {
        std::lock_guard<std::mutex> order(deliveryOrder);
        if (stateLock.owns_lock()) stateLock.unlock();
        if (!out.logLine.empty()) log(out.logLine);
        for (const std::string& line : out.moreLogLines) log(line);
        for (const auto& d : out.deliveries) d.to->deliver(d.body);
        for (const auto& e : out.ended) e->end();
    }

    // ---- entry keys and channels (under the state lock) ------------------------------------

    /// A new entry key and channel for the character; past kEntryKeysPerCharacter live keys its
    /// oldest goes, with its channel, so that asking again and again holds no more memory.
    std::pair<std::string, std::string> issueEntry(int uid) {
        std::vector<std::map<std::string, EntryKey>::iterator> own;
        for (auto it = entryKeys.begin(); it != entryKeys.end(); ++it)
            if (it->second.uid == uid) own.push_back(it);
        std::sort(own.begin(), own.end(), [](const auto& a, const auto& b) { return a->second.expires < b->second.expires; });
        for (std::size_t i = 0; i + kEntryKeysPerCharacter <= own.size(); ++i) dropEntryKey(own[i]);
        const std::string key = randomHex(16);
        std::string channel = randomHex(16);
        entryKeys[sha256Hex(key)] = EntryKey{uid, nowSeconds() + kEntryKeyLifetime, channel};
        channels[channel] = std::make_shared<Channel>(channel);
        return {key, channel};
    }

    /// Drops an entry key and its channel when nobody used that (a used one lives on its own).
    std::map<std::string, EntryKey>::iterator dropEntryKey(std::map<std::string, EntryKey>::iterator key) {
        const auto ch = channels.find(key->second.channel);
        if (ch != channels.end()) {
            std::lock_guard<std::mutex> l(ch->second->mutex);
            if (!ch->second->used) {
                ch->second->closeNow();
                channels.erase(ch);
            }
        }
        return entryKeys.erase(key);
    }

    void housekeeping() {
        std::unique_lock<std::mutex> stopLock(stopMutex);
        for (unsigned tick = 1; !stopping; ++tick) {
            stopCond.wait_for(stopLock, 1s);
            if (stopping) break;
            stopLock.unlock();
            expire();
#if defined(__GLIBC__)
            // What a flood left free in the heap goes back to the system.
            if (tick % 10 == 0) malloc_trim(0);
#endif
            stopLock.lock();
        }
    }

    // ---- farming ------------------------------------------------------------------------------

    /// One timer for every growing point: it sleeps until the earliest ripening time of the
    /// connected characters (a sowing wakes it), then ripens what is due, stores it and sends the
    /// points to their characters. A character away ripens when entering.
    void ripening() {
        std::unique_lock<std::mutex> stopLock(stopMutex);
        while (!stopping) {
            ripenWake = false;
            stopLock.unlock();
            const double next = ripenDue();
            stopLock.lock();
            if (stopping || ripenWake) continue;
            const double wait = next > 0 ? std::max(0.02, next - nowSeconds()) : 60.0;
            stopCond.wait_for(stopLock, std::chrono::duration<double>(wait),
                              [this] { return stopping || ripenWake; });
        }
    }

    /// Ripens the connected characters' due points; the earliest time still to come (0: none).
    double ripenDue() {
        const double now = nowSeconds();
        double earliest = 0;
        Outcome out;
        {
            std::unique_lock<std::mutex> lock(state);
            for (const auto& [uid, session] : online) {
                std::shared_ptr<Session> to = session.lock();
                Character* c = to ? store.character(uid) : nullptr;
                if (!c) continue;
                double next = 0;
                const core::Amf before = c->farmPoints;
                if (ripenFarmPoints(*c, now, next)) {
                    if (!store.saveAccount(c->accountId)) {
                        c->farmPoints = before;
                        log("farm ripening of " + std::to_string(uid) + " not stored");
                        continue;
                    }
                    core::Amf notice(core::AmfKind::Array);
                    notice["time"] = now;
                    notice["events"].append(farmPointsEvent(*c));
                    for (core::Amf& evt : farmPointChanges(*c, before)) notice["events"].append(std::move(evt));
                    out.deliveries.push_back({to, encode(notice)});
                    log("farm ripened for " + std::to_string(uid));
                }
                if (next > 0 && (earliest == 0 || next < earliest)) earliest = next;
                {
                    double challengeNext = 0;
                    const core::Amf unchallenged = c->farmPoints;
                    std::vector<core::Amf> challenges;
                    if (challengeFarmPoints(*c, now, challengeNext, challenges)) {
                        if (!store.saveAccount(c->accountId)) {
                            c->farmPoints = unchallenged;
                            log("farm challenge of " + std::to_string(uid) + " not stored");
                        } else {
                            core::Amf notice(core::AmfKind::Array);
                            notice["time"] = now;
                            for (core::Amf& evt : challenges) notice["events"].append(std::move(evt));
                            out.deliveries.push_back({to, encode(notice)});
                            log("farm point challenged for " + std::to_string(uid));
                        }
                    }
                    if (challengeNext > 0 && (earliest == 0 || challengeNext < earliest)) earliest = challengeNext;
                }
                finishDueCreations(*c, to, now, out, earliest);
                sendDueResults(*c, to, now, out, earliest);
                passDueTurn(*c, now, out, earliest);
                runSeaBattle(*c, to, now, out, earliest);
                sendDueFarmAttacks(*c, to, now, out, earliest);
                finishDueDockWork(*c, to, now, out, earliest);
                expireDueShipBuffs(*c, to, now, out, earliest);
                finishDueDiceGame(*c, to, now, out, earliest);
                advanceDueVoyages(*c, to, now, out, earliest);
            }
            finishDueVotes(now, out, earliest);
            finishDueDissolutions(now, out, earliest);
            carryOut(lock, out);
        }
        return earliest;
    }

    /// The character's creations whose time has come: results into the bag, stored, and their
    /// events sent; the earliest creation still running lowers `earliest`.
    void finishDueCreations(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                            double& earliest) {
        bool due = false;
        for (const auto& [key, record] : c.recipes.members()) {
            const double end = record.get("process").toDouble();
            if (end <= 0) continue;
            if (end <= now) due = true;
            else if (earliest == 0 || end < earliest) earliest = end;
        }
        if (!due) return;
        const Character before = c;
        std::vector<core::Amf> events;
        double next = 0;
        finishDueRecipes(c, now, next, events);
        if (!store.saveAccount(c.accountId)) {
            c = before;
            log("creation of " + std::to_string(c.uid) + " not stored");
            return;
        }
        core::Amf notice(core::AmfKind::Array);
        notice["time"] = now;
        for (auto& e : events) notice["events"].append(e);
        out.deliveries.push_back({to, encode(notice)});
        log("creation finished for " + std::to_string(c.uid));
    }

    /// The dock's building or upgrade once its finish has passed: stored, then its state events in
    /// one message.
    void finishDueDockWork(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                           double& earliest) {
        const double finish = dockWorkFinish(c.dock);
        if (finish <= 0) return;
        if (finish > now) {
            if (earliest == 0 || finish < earliest) earliest = finish;
            return;
        }
        const core::Amf before = c.dock;
        std::vector<core::Amf> events;
        if (!settleDockWork(c.dock, now, events)) return;
        if (!store.saveAccount(c.accountId)) {
            c.dock = before;
            log("dock work of " + std::to_string(c.uid) + " not stored");
            return;
        }
        core::Amf notice(core::AmfKind::Array);
        notice["time"] = now;
        for (auto& e : events) notice["events"].append(e);
        out.deliveries.push_back({to, encode(notice)});
        log("dock work finished for " + std::to_string(c.uid));
    }

    /// The dock ships' buffs once their ends have passed: stored, then one "dropShipBuff" each in
    /// one message.
    void expireDueShipBuffs(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                            double& earliest) {
        const double end = shipBuffsExpiry(c.dock);
        if (end <= 0) return;
        if (end > now) {
            if (earliest == 0 || end < earliest) earliest = end;
            return;
        }
        const core::Amf before = c.dock;
        std::vector<core::Amf> events;
        if (!expireShipBuffs(c.dock, now, events)) return;
        if (!store.saveAccount(c.accountId)) {
            c.dock = before;
            log("ship buffs of " + std::to_string(c.uid) + " not stored");
            return;
        }
        core::Amf notice(core::AmfKind::Array);
        notice["time"] = now;
        for (auto& e : events) notice["events"].append(e);
        out.deliveries.push_back({to, encode(notice)});
        log("ship buffs expired for " + std::to_string(c.uid));
        const double next = shipBuffsExpiry(c.dock);
        if (next > 0 && (earliest == 0 || next < earliest)) earliest = next;
    }

    /// The steps of the character's ship voyages that are due: stored, then their events in one
    /// message; the next step lowers `earliest`.
    void advanceDueVoyages(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                           double& earliest) {
        const core::Amf before = c.dock;
        std::vector<core::Amf> events;
        double next = 0;
        const bool changed = advanceShipVoyages(c, now, events, next);
        if (next > 0 && (earliest == 0 || next < earliest)) earliest = next;
        if (!changed) return;
        if (!store.saveAccount(c.accountId)) {
            c.dock = before;
            log("voyage of " + std::to_string(c.uid) + " not stored");
            return;
        }
        core::Amf notice(core::AmfKind::Array);
        notice["time"] = now;
        for (auto& e : events) notice["events"].append(e);
        out.deliveries.push_back({to, encode(notice)});
        log("voyage step for " + std::to_string(c.uid));
    }

    /// The character's dice game at its end time: the record and the winners' money, stored.
    void finishDueDiceGame(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                           double& earliest) {
        const double end = diceGameEnd(c.uid);
        if (end <= 0) return;
        if (end > now) {
            if (earliest == 0 || end < earliest) earliest = end;
            return;
        }
        const Character before = c;
        const std::function<void()> undoGames = diceStateSnapshot();
        std::vector<core::Amf> events;
        if (!qm::devserver::finishDueDiceGame(c, now, events)) return;
        // The winnings and the end of the stake's row are stored together, or the game runs on.
        if (!store.saveAccount(c.accountId)) {
            c = before;
            undoGames();
            log("dice game of " + std::to_string(c.uid) + " not stored");
            if (earliest == 0 || end < earliest) earliest = end;
            return;
        }
        core::Amf notice(core::AmfKind::Array);
        notice["time"] = now;
        for (auto& e : events) notice["events"].append(e);
        out.deliveries.push_back({to, encode(notice)});
        log("dice game finished for " + std::to_string(c.uid));
    }

    /// The raider's attacks on the character's points that are due, in one message.
    void sendDueFarmAttacks(const Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                            double& earliest) {
        std::vector<core::Amf> events;
        takeDueFarmAttacks(c, now, events, earliest);
        if (events.empty()) return;
        core::Amf notice(core::AmfKind::Array);
        notice["time"] = now;
        for (auto& e : events) notice["events"].append(e);
        out.deliveries.push_back({to, encode(notice)});
        for (const core::Amf& e : events)
            log("farm point " + std::to_string(e.get("id").toInt()) + " of " + std::to_string(c.uid) + " attacked");
    }

    /// The character's sea battle's due steps go to its session in one message; the award and
    /// the way back are stored together, or the battle's end waits and is tried again.
    void runSeaBattle(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out, double& earliest) {
        if (!c.seaBattle.active && c.seaBattle.spentAt <= 0) return;
        std::vector<core::Amf> events;
        std::vector<std::string> lines;
        const bool ending = c.seaBattle.active && c.seaBattle.resultsAt > 0 && c.seaBattle.resultsAt <= now;
        const Character before = ending ? c : Character();
        if (runDueSeaBattle(c, now, events, lines, earliest) && !store.saveAccount(c.accountId)) {
            for (const std::string& line : lines) log(line);
            lines.clear();
            log("sea battle's award and way back of " + std::to_string(c.uid) + " not stored");
            if (ending) {
                c = before;
                c.seaBattle.resultsAt = now + 5.0;
                if (earliest == 0 || c.seaBattle.resultsAt < earliest) earliest = c.seaBattle.resultsAt;
                return;
            }
        }
        // The spent shells leave the bag only with a stored save; else the bag stays and they
        // are taken again a little later.
        const core::Amf itemsBefore = c.items;
        const SeaBattle battleBefore = c.seaBattle;
        std::vector<core::Amf> shellEvents;
        if (takeSpentSeaShells(c, now, shellEvents, lines, earliest)) {
            if (store.saveAccount(c.accountId)) {
                for (auto& e : shellEvents) events.push_back(std::move(e));
            } else {
                c.items = itemsBefore;
                c.seaBattle.spentShells = battleBefore.spentShells;
                c.seaBattle.spentAt = now + 5.0;
                if (earliest == 0 || c.seaBattle.spentAt < earliest) earliest = c.seaBattle.spentAt;
                lines.push_back("sea battle's spent shells of " + std::to_string(c.uid) + " not stored");
            }
        }
        for (const std::string& line : lines) log(line);
        if (events.empty()) return;
        core::Amf notice(core::AmfKind::Array);
        notice["time"] = now;
        for (auto& e : events) notice["events"].append(std::move(e));
        out.deliveries.push_back({to, encode(notice)});
    }

    /// The character's fight of two players whose turn clock ran out: the fighter whose turn it
    /// was loses it (or, its other copy gone, the character leaves the fight), kept and heard as
    /// a command; the next turn's end lowers `earliest`.
    void passDueTurn(Character& c, double now, Outcome& out, double& earliest) {
        const DevFight& f = c.fight;
        if (!f.active() || !f.pvp || f.turnEnds <= 0) return;
        if (f.turnEnds > now) {
            if (earliest == 0 || f.turnEnds < earliest) earliest = f.turnEnds;
            return;
        }
        const std::string fightId = f.id;
        int uid = f.turnTeam == f.player.team ? c.uid : f.peerUid;
        const Character* onTurn = store.character(uid);
        if (!onTurn || onTurn->fight.id != fightId) uid = c.uid;
        Character draft = *store.character(uid);
        const core::Amf msg(core::AmfKind::Array);
        CommandCall call{draft, msg, now};
        call.players = &players;
        call.auction = &auction;
        const std::function<void()> undoMemory = commandMemorySnapshot();
        auction.beginChange();
        loseTurn(call);
        keepCommandChanges(call, uid, store, auction, undoMemory);
        if (!call.ok) {
            log("turn of " + std::to_string(uid) + " in fight " + fightId + " not passed: " + call.error);
            return;
        }
        for (const std::string& line : call.logLines) log(line);
        if (const Character* after = store.character(uid);
            after && after->fight.active() && after->fight.turnEnds > 0 &&
            (earliest == 0 || after->fight.turnEnds < earliest))
            earliest = after->fight.turnEnds;
        std::map<int, std::vector<core::Amf>> heard;
        for (auto& e : call.events) heard[uid].push_back(std::move(e));
        for (auto& [to, e] : call.othersEvents) heard[to].push_back(std::move(e));
        deliverEvents(heard, now, out);
    }

    /// Events for characters (uid -> events), each online one's in one message; the events from a
    /// fight's "fightResults" on wait for their time as the character's own.
    void deliverEvents(std::map<int, std::vector<core::Amf>>& heard, double now, Outcome& out) {
        for (auto& [uid, events] : heard) {
            if (Character* c = store.character(uid); c && holdFightResults(*c, events, now)) wakeRipener();
            if (events.empty()) continue;
            const auto it = online.find(uid);
            if (it == online.end()) continue;
            std::shared_ptr<Session> session = it->second.lock();
            if (!session) continue;
            core::Amf notice(core::AmfKind::Array);
            notice["time"] = now;
            for (auto& e : events) notice["events"].append(std::move(e));
            out.deliveries.push_back({session, encode(notice)});
        }
    }

    /// The character's fight results whose time has come go to its session, each fight's in one
    /// message; the earliest time still to come lowers `earliest`.
    void sendDueResults(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                        double& earliest) {
        for (auto it = c.pendingResults.begin(); it != c.pendingResults.end();) {
            if (it->due > now) {
                if (earliest == 0 || it->due < earliest) earliest = it->due;
                ++it;
                continue;
            }
            core::Amf notice(core::AmfKind::Array);
            notice["time"] = now;
            for (auto& e : it->events) notice["events"].append(e);
            out.deliveries.push_back({to, encode(notice)});
            log("fight " + it->fightId + " results sent");
            it = c.pendingResults.erase(it);
        }
    }

    /// Holds the events from a fight's "fightResults" on: they leave the results delay after the
    /// message that finishes the fight. True when something was held.
    bool holdFightResults(Character& c, std::vector<core::Amf>& events, double now) const {
        const auto first = std::find_if(events.begin(), events.end(), [](const core::Amf& e) {
            return e.get("evt").toString() == "fightResults";
        });
        if (first == events.end()) return false;
        DevFightResults held;
        held.fightId = first->get("fightId").toString();
        held.due = now + serverClock().span(options.resultsDelay);
        held.events.assign(std::make_move_iterator(first), std::make_move_iterator(events.end()));
        events.erase(first, events.end());
        c.pendingResults.push_back(std::move(held));
        return true;
    }

    void wakeRipener() {
        {
            std::lock_guard<std::mutex> lock(stopMutex);
            ripenWake = true;
        }
        stopCond.notify_all();
    }

    void expire() {
        Outcome gone;
        std::unique_lock<std::mutex> lock(state);
        expireUnderLock(gone);
        carryOut(lock, gone);
    }
    void expireUnderLock(Outcome& gone) {
        const double now = nowSeconds();
        if (const int dropped = expireGroupInvitations(now))
            log("group invitations expired: " + std::to_string(dropped));
        if (const int dropped = expireHealOffers(now)) log("heal offers expired: " + std::to_string(dropped));
        if (const int dropped = expireMentors(now)) log("mentors tickets and invitations expired: " + std::to_string(dropped));
        std::map<std::string, bool> liveKeyChannels;
        for (auto it = entryKeys.begin(); it != entryKeys.end();) {
            // A removed guest's keys go at once.
            if (it->second.expires <= now || !store.characters().count(it->second.uid)) {
                it = entryKeys.erase(it);
            } else {
                liveKeyChannels[it->second.channel] = true;
                ++it;
            }
        }
        for (auto it = channels.begin(); it != channels.end();) {
            Channel& ch = *it->second;
            bool drop;
            {
                std::lock_guard<std::mutex> l(ch.mutex);
                if (!ch.used)
                    drop = !liveKeyChannels.count(ch.id);
                else
                    drop = ch.closed || (ch.activePolls == 0 && now - ch.lastUse > kChannelLinger);
                if (drop) ch.closeNow();
            }
            if (drop) {
                if (ch.uid && online.count(ch.uid) && online[ch.uid].lock().get() == &ch) {
                    online.erase(ch.uid);
                    leftTheGame(gone, ch.uid, now);
                }
                it = channels.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ---- game protocol -----------------------------------------------------------------------

    static std::map<std::string, int> partsByTpl(const core::Amf& parts) {
        std::map<std::string, int> byTpl;
        for (const auto& [tpl, slot] : parts.members()) byTpl[tpl] = slot.toInt();
        return byTpl;
    }

    core::Amf userInfo(const Character& c, double now) {
        core::Amf info(core::AmfKind::Array);
        info["evt"] = "userInfo";
        info["userState"] = true;
        info["id"] = c.uid;
        info["nick"] = c.nick;
        info["level"] = c.level;
        if (c.instantKillTime > 0) info["instantKillTime"] = c.instantKillTime;
        info["exp"] = c.exp;
        info["rank"] = shownRank(c);
        info["honor"] = c.honor;
        info["kind"] = c.kind;
        info["trend"] = c.trend;
        info["gender"] = c.gender;
        info["areaId"] = c.areaId;
        core::Amf& money = info["money"];
        money["1"] = c.gameMoney;
        money["2"] = c.realMoney;
        info["items"] = c.items;
        info["parts"] = wornParts(c);
        for (const char* empty : {"attrs", "achievements"}) info[empty].setKind(core::AmfKind::Array);
        for (const auto& [name, value] : c.attrs) info["attrs"][name] = value;
        for (const auto& [id, time] : c.achievements) info["achievements"][std::to_string(id)] = time;
        const auto done = c.attrs.find(devcontent::kQuestsDoneAttr);
        info["attrs"][devcontent::kQuestsDoneAttr] = done == c.attrs.end() ? 0 : done->second;
        // The learned spells, by position.
        core::Amf& book = info["book"];
        book.setKind(core::AmfKind::Array);
        for (std::size_t i = 0; i < c.book.size(); ++i) book[std::to_string(i)] = c.book[i];
        info["attrs"]["bagSize"] = bagSizeAt(c, now);
        info["attrs"]["agilCostMult"] = devcontent::kVigourCostMult;
        if (c.dragonformAttr != 0) info["attrs"][devcontent::kDragonformAttr] = c.dragonformAttr;
        info["mounts"].setKind(core::AmfKind::Array);
        for (int mountId : c.mounts) info["mounts"].append(core::Amf(mountId));
        for (const devcontent::StatAttrFacts& stat : devcontent::kStatAttrs) info["attrs"][stat.code] = stat.value;
        info["skills"]["maxAgil"] = devcontent::kMaxVigour;
        info["skills"][devcontent::kMaxInstAgilSkill] = devcontent::kMaxInstAgil;
        info["skills"]["injuryHealMult"] = devcontent::kStartInjuryHealMult;
        // The vigour as kept; never spent: restored in the past, full.
        info["agilT0"] = c.agilT1 > 0 ? c.agilT0 : now - 3600;
        info["agilT1"] = c.agilT1 > 0 ? c.agilT1 : now - 60;
        info["areaLinks"] = areaLinkSet(c.areaId, &c);
        // The kept buffs (the starting one unless removed), each an hour from entering.
        info["buffs"].setKind(core::AmfKind::Array);
        for (const auto& [key, kept] : c.buffs.members()) {
            core::Amf buff = kept;
            // A buff kept with its own times (an injury) keeps them, and is gone once run out.
            if (kept.hasKey("expireTime")) {
                if (kept.get("expireTime").toDouble() <= now) continue;
            } else {
                buff["createTime"] = now;
                buff["expireTime"] = now + devcontent::kStartBuffSeconds;
            }
            info["buffs"][key] = std::move(buff);
        }
        for (const auto& [key, fightBuff] : c.fightBuffs.members()) info["buffs"][key] = fightBuff;
        // The equipment presets as kept.
        info["itemPresets"] = c.itemPresets;
        info["itemPresets"].setKind(core::AmfKind::Array);
        // The gifts the character holds.
        info["gifts"] = c.gifts;
        info["gifts"].setKind(core::AmfKind::Array);
        info["punishments"] = punishmentsOf(c);
        // The bank: the credit line's free part, the running credit and money bonus.
        info["maxLoan"] = bankFreeLoan(c);
        if (c.loan.isArray()) info["loan"] = c.loan;
        if (c.moneyBonus.isArray()) info["moneyBonus"] = c.moneyBonus;
        if (c.dailyBonus.isArray()) info["dailyBonus"] = c.dailyBonus;
        if (c.onlineBonus.isArray()) info["onlineBonus"] = c.onlineBonus;
        {
            std::vector<core::Amf> available;
            for (int tplId : devcontent::kAvailableGiftTpls) available.emplace_back(tplId);
            info["availableGifts"] = core::Amf(available);
        }
        info["houses"] = housesOf(c);
        if (clans.membershipOf(c).clanId != 0) {
            info["clan"] = clans.clanRecord(c, now, &players);
            if (clans.membershipOf(c).clanId == 1) addClanWarFields(info["clan"], options.clanWar, clans);
            addClanDiplomacyFields(info["clan"], clans, clans.membershipOf(c).clanId);
        }
        info["skills"]["beltSize"] = devcontent::kBeltSize;
        info["skills"]["moroksBeltSize"] = devcontent::kMoroksBeltSize;
        info["tasks"] = questUserTasks(c);
        info["queueList"] = queueListOf(c, now);
        core::Amf& custom = info["customData"];
        custom.setKind(core::AmfKind::Array);
        for (const auto& [k, v] : c.customData) custom[k] = v;
        if (c.mode.isArray()) info["mode"] = c.mode;
        info["autoUseItemTpls"] = c.autoUseItemTpls;
        core::Amf& groups = info["npcItemGroups"];
        groups.setKind(core::AmfKind::Array);
        for (const auto& [group, count] : c.npcItemGroups) groups[std::to_string(group)] = count;
        // Farming: the generated profession is active; the character's points as kept.
        info["activeFarmProf"] = activeFarmProfOf(c);
        info["profChangeCnt"] = c.profChangeCount;
        info["farmPoints"] = c.farmPoints;
        info["recipes"] = c.recipes;
        // The game events: running or starting later, "next" counted from now.
        core::Amf& calendar = info["calendar"];
        calendar = object();
        for (const devcontent::EventGroupFacts& group : devcontent::kEventGroups) {
            core::Amf& entry = calendar[std::to_string(group.id)];
            entry["id"] = group.id;
            entry["next"] = static_cast<int>(now) + group.startsIn;
            entry["inProgress"] = group.running;
            entry["areas"][std::to_string(group.areaId)] = group.areaId;
        }
        if (c.outward.isArray()) info["outward"] = c.outward;
        fashionInfo(info, c);
        info["maxHp"] = devcontent::kMaxHp;
        // The client reads the maximum among the skills.
        info["skills"]["maxHp"] = devcontent::kMaxHp;
        // The health the last fight left, filling up on the double's clock.
        addHealthFields(info, c, now);
        if (isStaffNick(&options.moderators, c.nick)) info["access"]["gameModerator"] = true;
        for (const char* flag : {"gameModerator", "gameSuperModerator", "guard", "superGuard"})
            if (hasStaffAccess(&options.moderators, &options.access, c.nick, flag)) info["access"][flag] = true;
        // A mentor's group (--mentor).
        if (core::Amf group = mentorsDataOf(c, &players); group.isArray()) info["mentors"] = group;
        return eventMessage(std::move(info), now);
    }

    /// With --welcome_notice, the character's first entry brings the welcome message, once: the flag
    /// is kept with the character (not sent when it cannot be kept).
    void sendWelcomeNotice(Outcome& out, const std::shared_ptr<Session>& self, Character& c, double now) {
        if (!options.welcomeNotice || c.welcomeNoticed) return;
        c.welcomeNoticed = true;
        if (!store.saveAccount(c.accountId)) {
            c.welcomeNoticed = false;
            return;
        }
        core::Amf evt(core::AmfKind::Array);
        evt["evt"] = "notification";
        evt["notificationId"] = devcontent::kWelcomeNoticeId;
        evt["description"] = devcontent::welcomeNoticeDescription();
        out.deliveries.push_back({self, encode(eventMessage(std::move(evt), now))});
        out.moreLogLines.push_back("notification " + std::to_string(devcontent::kWelcomeNoticeId) + " welcome (" +
                                   self->label() + ")");
    }

    /// The mentors' answers kept for the character while it was away, in one message once their
    /// leaving is stored (else they stay for the next entry).
    void sendMentorAnswers(Outcome& out, const std::shared_ptr<Session>& self, Character& c, double now) {
        if (c.mentorAnswers.members().empty()) return;
        const core::Amf kept = c.mentorAnswers;
        std::vector<core::Amf> lines = takeMentorAnswers(c);
        if (!store.saveAccount(c.accountId)) {
            c.mentorAnswers = kept;
            log("mentors' answers of " + std::to_string(c.uid) + " not stored; kept for the next entry");
            return;
        }
        core::Amf message(core::AmfKind::Array);
        message["time"] = now;
        for (core::Amf& line : lines) message["events"].append(std::move(line));
        out.deliveries.push_back({self, encode(message)});
        out.moreLogLines.push_back("mentors' answers " + std::to_string(lines.size()) + " delivered (" +
                                   self->label() + ")");
    }

    /// The roaming bots and the items lying on the location, each in a message of its own with its
    /// log line ("areaBots area 1 bots 3 (...)").
    /// The players standing there ("chatUsers") ride in the items' message.
    void sendAreaLists(Outcome& out, const std::shared_ptr<Session>& self, int areaId, double now) {
        std::pair<core::Amf, const char*> lists[] = {{areaBotsMessage(areaId, now), "bots"},
                                                     {areaItemsMessage(areaId, now), "items"}};
        lists[1].first["events"].append(nearbyEvent(areaId));
        // The points of other players on the location ride there too.
        lists[1].first["events"].append(areaFarmPointsEvent(areaId, now));
        // The statue of the location with its holders rides in the items' message too.
        const bool statue = areaId == devcontent::kStatueAreaId;
        if (statue) lists[1].first["events"].append(statuesEvent());
        for (const auto& [message, member] : lists) {
            out.deliveries.push_back({self, encode(message)});
            const core::Amf& evt = message.get("events").get(0);
            const core::Amf& list = evt.get(member);
            const auto count = std::distance(list.membersBegin(), list.membersEnd());
            out.moreLogLines.push_back(evt.get("evt").toString() + " area " + std::to_string(areaId) + " " +
                                       member + " " + std::to_string(count) + " (" + self->label() + ")");
        }
        if (statue) out.moreLogLines.push_back("statuesInfo area " + std::to_string(areaId) + " (" + self->label() + ")");
    }
    /// "statuesInfo": statue 1's history from the facts, keyed as they are.
    core::Amf statuesEvent() {
        core::Amf evt(core::AmfKind::Array);
        evt["evt"] = "statuesInfo";
        core::Amf& history = evt["statues"][std::to_string(devcontent::kStatueId)];
        for (const devcontent::StatueHolderFacts& holder : devcontent::kStatueHolders) {
            core::Amf& record = history[std::to_string(holder.key)];
            record["createTime"] = holder.createTime;
            record["viewId"] = devcontent::kStatueViewId;
            core::Amf& chat = record["chatData"];
            chat["nick"] = std::string(holder.nick);
            chat["level"] = holder.level;
            chat["kind"] = holder.kind;
        }
        return evt;
    }

    // ---- nearby players -----------------------------------------------------------------------

    /// The characters online in the location, by uid (sessions not ended).
    std::vector<std::pair<int, std::shared_ptr<Session>>> onlineIn(int areaId) {
        std::vector<std::pair<int, std::shared_ptr<Session>>> out;
        for (const auto& [uid, weak] : online) {
            auto session = weak.lock();
            const Character* c = session ? store.character(uid) : nullptr;
            if (c && c->areaId == areaId) out.emplace_back(uid, std::move(session));
        }
        return out;
    }
    /// "chatUsers": the public records of everybody online in the location (the character that
    /// is told included).
    core::Amf nearbyEvent(int areaId) {
        core::Amf evt(core::AmfKind::Array);
        evt["evt"] = "chatUsers";
        core::Amf& users = evt["users"];
        users.setKind(core::AmfKind::Array);
        for (const auto& [uid, session] : onlineIn(areaId)) users[std::to_string(uid)] = publicRecord(*store.character(uid), true);
        return evt;
    }
    /// "chatUsersDiff" to the others online in the location: the character came (its record in
    /// "usersIn") or went (its id in "usersOut").
    void sendNearbyChange(Outcome& out, const Character& who, int areaId, bool arrived, double now) {
        core::Amf evt(core::AmfKind::Array);
        evt["evt"] = "chatUsersDiff";
        evt["usersIn"].setKind(core::AmfKind::Array);
        evt["usersOut"].setKind(core::AmfKind::Array);
        if (arrived)
            evt["usersIn"][std::to_string(who.uid)] = publicRecord(who, true);
        else
            evt["usersOut"][std::to_string(who.uid)] = who.uid;
        const std::string body = encode(eventMessage(std::move(evt), now));
        for (const auto& [uid, session] : onlineIn(areaId))
            if (uid != who.uid) out.deliveries.push_back({session, body});
    }
    /// The character came to the ancient capital (arrived) or left it: it joins a team and gets
    /// its battleground record ahead of the location's lists, or it leaves and its record ends
    /// (self empty: its session is gone); the teammates standing there get their team's list anew.
    void capitalMoved(Outcome& out, const std::shared_ptr<Session>& self, const Character& who, bool arrived,
                      double now) {
        const int team = arrived ? capital.join(who.uid) : capital.leave(who.uid);
        if (team == 0) return;
        const auto recordOf = [this](int uid) {
            const Character* c = store.character(uid);
            return c ? publicRecord(*c, true) : core::Amf();
        };
        if (self)
            out.deliveries.push_back(
                {self, encode(eventMessage(arrived ? capitalBgInfo(capital, who.uid, recordOf) : capitalBgFinish(), now))});
        int told = 0;
        for (int mate : capital.members(team)) {
            if (mate == who.uid) continue;
            const auto it = online.find(mate);
            const auto session = it == online.end() ? nullptr : it->second.lock();
            if (!session) continue;
            out.deliveries.push_back({session, encode(eventMessage(capitalBgInfo(capital, mate, recordOf), now))});
            ++told;
        }
        out.moreLogLines.push_back(std::string("capital ") + (arrived ? "joined " : "left ") + std::to_string(who.uid) +
                                   " team " + std::to_string(team) + " members " +
                                   std::to_string(capital.members(team).size()) + " told " + std::to_string(told));
    }
    /// The character's running trade ends as a cancel ends it (its connection ended or another
    /// sign-in took it over): both sides' units back in their bags, stored all or nothing, and the
    /// partner hears it.
    void endTradeOf(Outcome& out, int uid, double now) {
        Character* c = store.character(uid);
        if (!c) return;
        Character draft = *c;
        const core::Amf msg(core::AmfKind::Array);
        CommandCall call{draft, msg, now};
        call.players = &players;
        call.auction = &auction;
        const std::function<void()> undoMemory = commandMemorySnapshot();
        auction.beginChange();
        if (!endTradeOnLeave(call)) {
            auction.undoChange();
            return;
        }
        keepCommandChanges(call, uid, store, auction, undoMemory);
        out.moreLogLines.push_back("trade of " + std::to_string(uid) + " " + printable(call.note) +
                                   (call.ok ? "" : " (not stored: " + call.error + ")"));
        std::map<int, core::Amf> notices;
        for (auto& [to, e] : call.othersEvents) {
            core::Amf& notice = notices[to];
            if (notice.isUndefined()) {
                notice = core::Amf(core::AmfKind::Array);
                notice["time"] = now;
            }
            notice["events"].append(e);
        }
        for (auto& [to, notice] : notices) {
            const auto it = online.find(to);
            if (it == online.end()) continue;
            if (auto session = it->second.lock()) out.deliveries.push_back({session, encode(notice)});
        }
    }
    /// The character's session ended (disconnect, expiry): the location hears it left.
    void leftTheGame(Outcome& out, int uid, double now) {
        const Character* c = store.character(uid);
        if (!c) return;
        endTradeOf(out, uid, now);
        sendNearbyChange(out, *c, c->areaId, false, now);
        if (c->areaId == devcontent::kCapitalAreaId) capitalMoved(out, nullptr, *c, false, now);
        onCharacterLeft(out, uid, now);
    }
    /// The character's friends online hear it came or went ("friendOnline" / "friendOffline").
    void tellFriends(Outcome& out, const Character& who, bool arrived, double now) {
        core::Amf evt(core::AmfKind::Array);
        evt["evt"] = arrived ? "friendOnline" : "friendOffline";
        evt["nick"] = who.nick;
        const std::string body = encode(eventMessage(std::move(evt), now));
        for (int uid : who.friends) {
            const auto it = online.find(uid);
            if (it == online.end()) continue;
            if (auto session = it->second.lock()) out.deliveries.push_back({session, body});
        }
    }
    /// What else follows a character leaving the game.
    void onCharacterLeft(Outcome& out, int uid, double now) {
        if (const Character* c = store.character(uid)) {
            tellFriends(out, *c, false, now);
            tellClan(out, *c, false, now);
            tellMentors(out, *c, false, now);
        }
    }
    /// The other mentors online hear a mentor came or went ("mentorsMemberOnline" / "...Offline").
    void tellMentors(Outcome& out, const Character& who, bool arrived, double now) {
        const std::vector<std::string> nicks = mentorsToTell(who);
        if (nicks.empty()) return;
        core::Amf evt(core::AmfKind::Array);
        evt["evt"] = arrived ? "mentorsMemberOnline" : "mentorsMemberOffline";
        evt["nick"] = who.nick;
        const std::string body = encode(eventMessage(std::move(evt), now));
        for (const std::string& nick : nicks) {
            const Character* c = players.findByNick(nick);
            const auto it = c ? online.find(c->uid) : online.end();
            if (it == online.end()) continue;
            if (auto session = it->second.lock()) out.deliveries.push_back({session, body});
        }
    }
    /// The character's clan members online hear it came or left.
    void tellClan(Outcome& out, const Character& who, bool arrived, double now) {
        const int clanId = clans.membershipOf(who).clanId;
        if (clanId == 0) return;
        core::Amf evt(core::AmfKind::Array);
        evt["evt"] = arrived ? "clanMemberOnline" : "clanMemberOffline";
        evt["nick"] = who.nick;
        evt["clanId"] = clanId;
        if (arrived) evt["areaId"] = who.areaId;
        const std::string body = encode(eventMessage(std::move(evt), now));
        for (int uid : clans.memberUids(clanId, &players, &who)) {
            if (uid == who.uid) continue;
            const auto it = online.find(uid);
            if (it == online.end()) continue;
            if (auto session = it->second.lock()) out.deliveries.push_back({session, body});
        }
    }

    /// Ends the clan leader votes whose time has come: the member with the most votes leads (the
    /// leader stays on a tie), the clan state is stored and the clan's members online hear the
    /// result. The earliest vote end still to come lowers `earliest`.
    void finishDueVotes(double now, Outcome& out, double& earliest) {
        double next = 0;
        for (int clanId : clans.votesDue(now, next)) {
            clans.beginChange();
            const std::vector<ClanMember> members = clans.membersOf(clanId, &players);
            const ClanMember* leader = nullptr;
            const ClanMember* best = nullptr;
            int bestShare = -1;
            for (const ClanMember& m : members) {
                if (m.membership.leader) leader = &m;
                const int share = ClanStore::voteAuthority(members, m.nick);
                if (share > bestShare) {
                    bestShare = share;
                    best = &m;
                }
            }
            if (leader && ClanStore::voteAuthority(members, leader->nick) >= bestShare) best = leader;
            for (const ClanMember& m : members) {
                ClanMembership changed = m.membership;
                changed.vote = "";
                if (best && &m == best) {
                    changed.leader = true;
                    changed.roleId = "";
                } else if (changed.leader) {
                    changed.leader = false;
                    changed.roleId = "member";
                }
                clans.setMemberState(m, changed);
            }
            ClanVote vote = clans.voteOf(clanId);
            vote.started = false;
            vote.endTime = now;
            clans.setVote(clanId, vote);
            if (!clans.commitChange()) {
                log("clan " + std::to_string(clanId) + " vote result not stored");
                continue;
            }
            const std::vector<ClanMember> after = clans.membersOf(clanId, &players);
            core::Amf result(core::AmfKind::Array);
            result["evt"] = "clanLeaderVoteResult";
            for (const ClanMember& m : after) {
                if (leader && m.nick == leader->nick) result["oldLeader"] = clans.memberRecordOf(m, after, &players);
                if (best && m.nick == best->nick) result["newLeader"] = clans.memberRecordOf(m, after, &players);
            }
            if (!result.hasKey("oldLeader")) result["oldLeader"] = result.get("newLeader");
            const std::string body = encode(eventMessage(std::move(result), now));
            for (const ClanMember& m : after) {
                if (m.uid == 0) continue;
                const auto it = online.find(m.uid);
                if (it == online.end()) continue;
                if (auto session = it->second.lock()) out.deliveries.push_back({session, body});
            }
            log("clan " + std::to_string(clanId) + " leader vote: " + (best ? best->nick : std::string("-")) + " leads");
        }
        if (next > 0 && (earliest == 0 || next < earliest)) earliest = next;
    }

    /// Dissolves the clans whose dissolution time has come and that are not at war (the own
    /// clan during --clan_war waits): the members leave and those online hear "clanDissolved".
    void finishDueDissolutions(double now, Outcome& out, double& earliest) {
        double next = 0;
        for (int clanId : clans.dissolutionsDue(now, next, !options.clanWar.empty())) {
            clans.beginChange();
            // The open exchange deposits go back to their members with the clan, all or nothing.
            std::vector<std::pair<Character*, Character>> refunded;  // each as it was
            const core::Amf deposits = clans.takeExchangeDeposits(clanId);
            for (const auto& [nick, deposit] : deposits.members()) {
                const Character* named = players.findByNick(nick);
                Character* c = named ? store.character(named->uid) : nullptr;
                const long long left = deposit.get("amount").toInt();
                if (!c || left <= 0 || clans.membershipOf(*c).clanId != clanId) continue;
                refunded.emplace_back(c, *c);
                int& purse = deposit.get("moneyType").toInt() == 2 ? c->realMoney : c->gameMoney;
                purse = static_cast<int>(std::min<long long>(INT_MAX, purse + left));
            }
            const std::vector<int> uids = clans.dissolve(clanId, &players);
            // The refunds and the clan in one transaction.
            StateDatabase& db = *store.database();
            bool saved = db.begin();
            for (auto& [c, before] : refunded)
                if (saved && !store.saveAccount(c->accountId)) saved = false;
            saved = saved && clans.writeChange();
            if (saved) {
                saved = db.commit();
            } else {
                db.rollback();
            }
            if (!saved) {
                clans.undoChange();
                for (auto& [c, before] : refunded) *c = before;
                log("clan " + std::to_string(clanId) + " dissolution not stored");
                continue;
            }
            clans.endChange();
            for (auto& [c, before] : refunded) tellPaidMoney(c->uid, *c, now, out);
            core::Amf evt(core::AmfKind::Array);
            evt["evt"] = "clanDissolved";
            const std::string body = encode(eventMessage(std::move(evt), now));
            for (int uid : uids) {
                const auto it = online.find(uid);
                if (it == online.end()) continue;
                if (auto session = it->second.lock()) out.deliveries.push_back({session, body});
            }
            log("clan " + std::to_string(clanId) + " dissolved");
        }
        if (next > 0 && (earliest == 0 || next < earliest)) earliest = next;
    }

    /// Handles one decoded message of a session; runs under the state lock.
    Outcome handle(const std::shared_ptr<Session>& self, const core::Amf& msg) {
        Outcome out;
        const double now = nowSeconds();
        const core::Amf* cmdValue = msg.isArray() ? msg.find("cmd") : nullptr;
        if (!cmdValue || !cmdValue->isString()) {
            out.fault = true;
            out.logLine = "fault " + self->label() + ": a message without a text \"cmd\"";
            return out;
        }
        const std::string cmd = cmdValue->toString();
        auto reply = [&](core::Amf r) {
            r["time"] = now;
            out.deliveries.push_back({self, encode(r)});
        };
        const core::Amf seq = msg.get("seq");
        auto status = [&](bool ok, const std::string& error = {}) {
            core::Amf r(core::AmfKind::Array);
            if (!seq.isUndefined()) r["seq"] = seq;
            r["status"] = ok;
            if (!ok) r["error"] = error;
            reply(r);
            out.logLine = "cmd " + printable(cmd) + " seq " +
                          (seq.isUndefined() ? std::string("-") : printable(seq.toString())) +
                          (ok ? " ok" : " error") + " (" + self->label() + ")";
        };
        // Known: a builder's command or one the table serves ("processQuest" has no builder). Any
        // other gets the refusal, and the channel goes on.
        if (cmd != "enter" && cmd != "ping" && !Varnok::Network::Logic::isCommandName(cmd) &&
            !commands.find(cmd)) {
            status(false, kUnsupportedCommand + printable(cmd));
            out.logLine += ": unknown command \"" + printable(cmd) + "\"";
            return out;
        }

        if (cmd == "ping") {
            core::Amf r(core::AmfKind::Array);
            reply(r);
            out.logLine = "cmd ping";
            return out;
        }
        if (cmd == "enter") {
            const int cid = msg.get("cid").toInt();
            auto key = entryKeys.find(sha256Hex(msg.get("key").toString()));
            Channel* asChannel = dynamic_cast<Channel*>(self.get());
            const bool ok = key != entryKeys.end() && key->second.uid == cid && key->second.expires > now &&
                            store.character(cid) && (!asChannel || asChannel->id == key->second.channel);
            if (!ok) {
                status(false, kBadEntryKey);
                out.ended.push_back(self);
                return out;
            }
            if (Character& first = *store.character(cid); !first.entered) {
                // Entered once, a guest is never removed to make room for new ones.
                first.entered = true;
                if (!store.saveAccount(first.accountId)) {
                    first.entered = false;
                    status(false, text::kStoreFailed);
                    return out;
                }
            }
            entryKeys.erase(key);
            if (auto older = online.count(cid) ? online[cid].lock() : nullptr; older && older != self) {
                core::Amf notice(core::AmfKind::Array);
                notice["time"] = now;
                core::Amf evt(core::AmfKind::Array);
                evt["evt"] = "newLogin";
                notice["events"].append(evt);
                out.deliveries.push_back({older, encode(notice)});
                out.ended.push_back(older);
                older->uid = 0;
                endTradeOf(out, cid, now);
            }
            self->uid = cid;
            online[cid] = self;
            {
                // Points that ripened while the character was away.
                Character& entering = *store.character(cid);
                const core::Amf before = entering.farmPoints;
                double next = 0;
                if (ripenFarmPoints(entering, now, next) && !store.saveAccount(entering.accountId))
                    entering.farmPoints = before;
                // Creations that ended while away: the results are in the bag the full
                // "userInfo" hands out.
                const core::Amf recipesBefore = entering.recipes;
                const core::Amf itemsBefore = entering.items;
                std::vector<core::Amf> ignored;
                if (finishDueRecipes(entering, now, next, ignored) && !store.saveAccount(entering.accountId)) {
                    entering.recipes = recipesBefore;
                    entering.items = itemsBefore;
                }
                // Voyage steps due while away: the dock the entry hands out is past them.
                const core::Amf dockBefore = entering.dock;
                double voyageNext = 0;
                if (advanceShipVoyages(entering, now, ignored, voyageNext) && !store.saveAccount(entering.accountId))
                    entering.dock = dockBefore;
                wakeRipener();
                // A character made with a clan role takes its place in the clan state.
                clans.beginChange();
                clans.adopt(entering, now);
                if (!clans.commitChange()) log("clan state of " + std::to_string(cid) + " not stored");
            }
            const Account* owner = store.accountById(store.character(cid)->accountId);
            if (options.guestExceeded && owner && owner->email.empty()) {
                // A guest whose trial time is over (field 3 of the enter reply).
                core::Amf r(core::AmfKind::Array);
                if (!seq.isUndefined()) r["seq"] = seq;
                r["status"] = true;
                r["guestExceeded"] = true;
                reply(r);
                out.logLine = "cmd enter seq " +
                              (seq.isUndefined() ? std::string("-") : printable(seq.toString())) +
                              " ok guestExceeded (" + self->label() + ")";
            } else {
                status(true);
            }
            {
                // The friends list rides behind the character's own record.
                core::Amf info = userInfo(*store.character(cid), now);
                info["events"].append(friendListEvent(*store.character(cid), &players));
                // A mentor's open questions follow the record.
                for (core::Amf& ticket : mentorsTicketEvents(*store.character(cid), now))
                    info["events"].append(std::move(ticket));
                // The dragon, when the character has one, follows its record.
                if (store.character(cid)->dragon.isArray())
                    info["events"].append(dragonInfoEvent(*store.character(cid), now));
                // The clan dock, when the character has one, follows its record.
                if (store.character(cid)->dock.isArray())
                    info["events"].append(dockInfoEvent(*store.character(cid), now));
                // The ships in sight follow the dock (--sea_sighting).
                if (options.seaSighting && store.character(cid)->dock.isArray())
                    info["events"].append(shipsDetectedEvent(*store.character(cid)));
                // A share bonus waiting to be collected is announced after the full record.
                if (!store.character(cid)->pendingBonus.empty())
                    info["events"].append(bonusInfoEvent(*store.character(cid)));
                // The NPC action of --npc_action starts after the first full record.
                if (store.character(cid)->pendingNpcActionSeconds > 0) {
                    info["events"].append(npcActionStartEvent(*store.character(cid), now));
                    out.moreLogLines.push_back("addAttr " + std::string(devcontent::kNpcActionFinishAttr) +
                                               " (NPC action " + std::to_string(devcontent::kNpcActionId) + ")");
                }
                out.deliveries.push_back({self, encode(info)});
            }
            sendWelcomeNotice(out, self, *store.character(cid), now);
            sendMentorAnswers(out, self, *store.character(cid), now);
            // In the ancient capital the battleground record comes ahead of the location's players.
            if (store.character(cid)->areaId == devcontent::kCapitalAreaId)
                capitalMoved(out, self, *store.character(cid), true, now);
            sendAreaLists(out, self, store.character(cid)->areaId, now);
            {
                // The catacomb event runs at every entry, its elite in its cell.
                core::Amf info = object();
                info["evt"] = "eventsInfo";
                core::Amf& event = info["events"][std::to_string(devcontent::kCatacombEventId)];
                event["id"] = devcontent::kCatacombEventId;
                event["active"] = true;
                event["finishTime"] = now + devcontent::kCatacombEventSeconds;
                event["attrs"]["eliteLocation"] = devcontent::kCatacombEliteLocation;
                // With --events the pad's running events come in the same list.
                if (options.events) addRunningEvents(info["events"], *store.character(cid), now);
                out.deliveries.push_back({self, encode(eventMessage(info, now))});
                out.moreLogLines.push_back("eventsInfo " + std::to_string(devcontent::kCatacombEventId) +
                                           " (catacomb, elite in cell " +
                                           std::to_string(devcontent::kCatacombEliteLocation) + ")" +
                                           (options.events ? " with the running events" : ""));
            }
            // A clan war of --clan_war: declared, and started, after the full record.
            if (!store.character(cid)->clanRole.empty())
                for (core::Amf& war : clanWarEvents(options.clanWar, now, clans)) {
                    // The started war carries the clan's alliance, which the user model replaces.
                    if (war.get("evt").toString() == "clanWarStarted")
                        war["alliance"] = clanAllianceMap(clans, clans.membershipOf(*store.character(cid)).clanId);
                    out.moreLogLines.push_back(war.get("evt").toString());
                    out.deliveries.push_back({self, encode(eventMessage(std::move(war), now))});
                }
            // The players standing there and the friends hear the character came.
            sendNearbyChange(out, *store.character(cid), store.character(cid)->areaId, true, now);
            tellFriends(out, *store.character(cid), true, now);
            tellClan(out, *store.character(cid), true, now);
            tellMentors(out, *store.character(cid), true, now);
            // A fight in progress comes back as it stands.
            if (const Character& entered = *store.character(cid); entered.fight.active())
                out.deliveries.push_back({self, encode(eventMessage(fightStateEvent(entered, now), now))});
            // Results that came due while the character was away, after all it is told on entry.
            {
                double unused = 0;
                sendDueResults(*store.character(cid), self, now, out, unused);
            }
            // A character entering on a sea location (--start_area) starts its battle there.
            if (Character& entered = *store.character(cid);
                devcontent::isSeaBattleArea(entered.areaId) && !entered.seaBattle.active) {
                std::vector<core::Amf> events;
                std::vector<std::string> lines;
                startSeaBattle(entered, options.seaRole, devcontent::kStartAreaId, now, events, lines);
                core::Amf notice(core::AmfKind::Array);
                notice["time"] = now;
                for (auto& e : events) notice["events"].append(std::move(e));
                out.deliveries.push_back({self, encode(notice)});
                for (const std::string& line : lines) out.moreLogLines.push_back(line);
                wakeRipener();
            }
            return out;
        }
        Character* c = self->uid ? store.character(self->uid) : nullptr;
        if (!c) {
            status(false, kUnsupportedCommand + cmd);
            return out;
        }
        // The gates the client shows, decided from the double's own state before any handler.
        if (std::string refusal = gateRefusal(cmd, gateStateOf(*c)); !refusal.empty()) {
            status(false, refusal);
            return out;
        }
        if (std::string refusal = fightActionRefusal(cmd, *c); !refusal.empty()) {
            status(false, refusal);
            return out;
        }
        if (cmd == "storeCustomData") {
            const std::string key = msg.get("key").toString();
            const core::Amf& val = msg.get("val");
            const bool fits = !key.empty() && key.size() <= kCustomKeyBytes && val.isString() &&
                              val.toString().size() <= kCustomValueBytes &&
                              (c->customData.count(key) || c->customData.size() < kCustomKeys);
            if (!fits) {
                status(false, kBadCustomData);
                return out;
            }
            // A change that cannot be saved is undone: the reply reports it and nothing stays.
            const std::map<std::string, std::string> before = c->customData;
            c->customData[key] = val.toString();
            // A new character's first entry (the client stores "veryFirstLogin" then, seeing no
            // custom data at all) also marks every generated tutorial seen, unless the run shows
            // them: from the next entry on nothing starts by itself.
            if (key == "veryFirstLogin" && !options.tutorials && !c->customData.count("tutorials"))
                c->customData["tutorials"] = allTutorialsDoneSetting();
            const bool saved = store.saveAccount(c->accountId);
            if (!saved) c->customData = before;
            status(saved, text::kStoreFailed);
            out.logLine += " key " + printable(key);
            return out;
        }
        if (cmd == "clearCustomData") {
            const std::map<std::string, std::string> before = c->customData;
            c->customData.erase("tutorials");
            const bool saved = store.saveAccount(c->accountId);
            if (!saved) c->customData = before;
            status(saved, text::kStoreFailed);
            return out;
        }
        if (const CommandHandler* handler = commands.find(cmd)) {
            // The handler works on a copy: a refusal or a failed save leaves the character as it
            // was and sends none of the command's events.
            Character draft = *c;
            const int areaBefore = c->areaId;
            const std::map<std::string, int> partsBefore = partsByTpl(wornParts(*c));
            CommandCall call{draft, msg, now};
            call.connection = self->label();
            // A credit past its due time is collected with the character's next command.
            if (settleDueLoan(draft, now, call.events)) call.changed = true;
            call.players = &players;
            call.auction = &auction;
            call.moderators = &options.moderators;
            call.access = &options.access;
            call.dataDir = options.dataDir;
            call.clans = &clans;
            call.eventsRunning = options.events;
            call.seaRole = options.seaRole;
            call.clanWar = options.clanWar;
            call.warEnemies = &options.warEnemies;
            call.partyLootMode = options.partyLoot;
            const std::function<void()> undoMemory = commandMemorySnapshot();
            auction.beginChange();
            clans.beginChange();
            (*handler)(call);
            if (call.ok && (cmd == "startFarming" || cmd == "startClanLeaderVoting" || cmd == "useRecipe" ||
                            cmd == "dissolveClan" || cmd == "startShipBuilding" || cmd == "startShipUpgrading" || cmd == "processLink" ||
                            cmd == "startShipRepairing" || cmd == "boardShip" ||
                            c->seaBattle.active || draft.seaBattle.active || draft.fight.pvp))
                wakeRipener();
            // The caller's draft, the other characters' changes, the lots, the clan and the state
            // kept in memory: all or nothing.
            keepCommandChanges(call, c->uid, store, auction, undoMemory);
            if (!call.ok) {
                call.events.clear();
                call.replyFields = core::Amf(core::AmfKind::Array);
            }
            const bool replyOk = call.ok && call.keptRefusal.empty();
            const std::string replyError = call.ok ? call.keptRefusal : call.error;
            status(replyOk, replyError);
            if (call.ok) {
                // A changed kit: the worn parts go ahead of the command's item events, which
                // redraw the figure.
                core::Amf parts = wornParts(*c);
                if (partsByTpl(parts) != partsBefore) {
                    core::Amf info(core::AmfKind::Array);
                    info["evt"] = "userInfo";
                    info["parts"] = std::move(parts);
                    call.events.insert(call.events.begin(), std::move(info));
                }
            }
            if (call.ok && !call.eventsBefore.empty()) {
                // Events the reply's receiver must already hold: ahead of the reply.
                core::Amf notice(core::AmfKind::Array);
                notice["time"] = now;
                for (auto& e : call.eventsBefore) notice["events"].append(e);
                out.deliveries.insert(out.deliveries.end() - 1, {self, encode(notice)});
            }
            if (!call.note.empty()) out.logLine += " " + printable(call.note);
            if (call.ok)
                for (const std::string& line : call.logLines) out.moreLogLines.push_back(line);
            if (!call.replyFields.isEmpty()) {
                core::Amf full = call.replyFields;
                if (!seq.isUndefined()) full["seq"] = seq;
                full["status"] = replyOk;
                if (!replyOk) full["error"] = replyError;
                full["time"] = now;
                out.deliveries.back().body = encode(full);
            }
            if (call.ok && holdFightResults(*c, call.events, now)) wakeRipener();
            if (!call.events.empty()) {
                core::Amf notice(core::AmfKind::Array);
                notice["time"] = now;
                for (auto& e : call.events) notice["events"].append(e);
                out.deliveries.push_back({self, encode(notice)});
            }
            if (call.ok && !call.othersEvents.empty()) {
                std::map<int, std::vector<core::Amf>> heard;
                for (auto& [uid, e] : call.othersEvents) heard[uid].push_back(std::move(e));
                deliverEvents(heard, now, out);
            }
            // A new location: its roaming bots and lying items follow its "userInfo".
            if (call.ok && c->areaId != areaBefore) {
                if (areaBefore == devcontent::kCapitalAreaId) capitalMoved(out, self, *c, false, now);
                if (c->areaId == devcontent::kCapitalAreaId) capitalMoved(out, self, *c, true, now);
                sendAreaLists(out, self, c->areaId, now);
                sendNearbyChange(out, *c, areaBefore, false, now);
                sendNearbyChange(out, *c, c->areaId, true, now);
            }
            return out;
        }
        status(false, kUnsupportedCommand + cmd);
        return out;
    }

    /// Decodes one message and handles it; delivers outside the state lock. True when the
    /// message was a protocol fault (the session is then ended).
    bool process(const std::shared_ptr<Session>& self, const std::string& body) {
        core::Amf msg;
        Outcome out;
        std::unique_lock<std::mutex> lock(state, std::defer_lock);
        if (msg.decode(body.data(), static_cast<int>(body.size())) <= 0) {
            out.fault = true;
            out.logLine = "fault " + self->label() + ": a message that is not AMF3 (" +
                          std::to_string(body.size()) + " bytes)";
        } else {
            lock.lock();
            out = handle(self, msg);
        }
        if (out.fault) out.ended.push_back(self);
        carryOut(lock, out);
        return out.fault;
    }

    void onFrame(const std::shared_ptr<servernet::FramedConnection>& c, const std::string& body) {
        std::shared_ptr<TcpSession> session;
        {
            std::lock_guard<std::mutex> lock(state);
            auto it = tcpSessions.find(c->id());
            if (it != tcpSessions.end()) session = it->second;
        }
        if (session) process(session, body);
    }

    void onTcpEnd(const std::shared_ptr<servernet::FramedConnection>& c, servernet::FrameEnd end,
                  uint32_t length) {
        Outcome out;
        {
            std::unique_lock<std::mutex> lock(state);
            auto it = tcpSessions.find(c->id());
            if (it != tcpSessions.end()) {
                const int uid = it->second->uid;
                if (uid && online.count(uid) && online[uid].lock() == it->second) {
                    online.erase(uid);
                    leftTheGame(out, uid, nowSeconds());
                }
                tcpSessions.erase(it);
            }
            carryOut(lock, out);
        }
        const std::string who = "tcp#" + std::to_string(c->id());
        switch (end) {
            case servernet::FrameEnd::FrameTooLong:
                log("fault " + who + ": frame length " + std::to_string(length) + " above the limit");
                break;
            case servernet::FrameEnd::PeerVanished:
                log("fault " + who + ": peer left mid-frame");
                break;
            case servernet::FrameEnd::IdleClosed:
                log("fault " + who + ": silent for 120 s, closed");
                break;
            case servernet::FrameEnd::TooSlow:
                log("fault " + who + ": " +
                    std::string(c->closedForDeadline() ? c->closedForDeadline() : "frame") +
                    " too slow, closed");
                break;
            case servernet::FrameEnd::Displaced:
                log("fault " + who + ": too many connections, closed before its first frame for a new one");
                break;
            default:
                break;
        }
    }

    // ---- HTTP --------------------------------------------------------------------------------

    bool finish(servernet::HttpExchange& ex, const servernet::HttpResponse& r, const std::string& shownTarget,
                bool keep = true) {
        log("http " + printable(ex.request().method) + " " + shownTarget + " " + std::to_string(r.status) +
            " " + std::to_string(r.body.size()));
        return ex.respond(r) && keep;
    }

    std::string shownTarget(const servernet::HttpRequest& req) const {
        return printable(Varnok::Log::maskFormText(req.target), 200);
    }

    bool onHttp(servernet::HttpExchange& ex) {
        const servernet::HttpRequest& req = ex.request();
        if (req.path == "/auth.php") return onAuth(ex);
        if (req.path == "/shared/data/crossshard.amf") {
            auto r = servernet::HttpResponse::bytes(encode(directory()), "application/x-amf");
            return finish(ex, r, shownTarget(req));
        }
        if (req.path == kPlayerPagePath && (req.method == "GET" || req.method == "HEAD")) return onSitePage(ex);
        if (req.path.rfind("/game/", 0) == 0) return onGame(ex);
        if (req.path == devcontent::kBankEwalletPath || req.path == devcontent::kBankWalletPath ||
            req.path == devcontent::kBankSmsPath)
            return onPayment(ex);
        if (req.path == devcontent::kBankMoneyPath) return onMoneyPayment(ex);
        if (req.path == kSupportReportRoute) {
            const SupportOutcome outcome = handleSupportReport(req, options.dataDir, options.supportStatus);
            log(outcome.logLine);
            return finish(ex, servernet::HttpResponse::text(outcome.status, outcome.body), shownTarget(req));
        }
        if (req.method == "GET" || req.method == "POST" || req.method == "HEAD") return onStatic(ex);
        return finish(ex, servernet::HttpResponse::errorPage(404), shownTarget(req));
    }

    /// A stand-in payment request comes only over GET from the loopback address, with --payments.
    bool paymentRequestAllowed(servernet::HttpExchange& ex) {
        boost::system::error_code ec;
        const auto peer = ex.connection() ? ex.connection()->socket.remote_endpoint(ec)
                                          : boost::asio::ip::tcp::endpoint();
        return options.payments && !ec && peer.address().is_loopback() && ex.request().method == "GET";
    }
    /// The request's one "uid" as a character id: 0 when it is missing, repeated or not a whole
    /// number of one to nine digits. The other fields go to `others` when given.
    static int paymentUid(const servernet::HttpRequest& req, std::vector<std::pair<std::string, std::string>>* others) {
        std::string uidText;
        int uidCount = 0;
        for (const auto& [k, v] : req.queryFields()) {
            if (k == "uid") {
                uidText = v;
                ++uidCount;
            } else if (others) {
                others->emplace_back(k, v);
            }
        }
        if (uidCount != 1 || uidText.empty() || uidText.size() > 9 ||
            uidText.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        return std::atoi(uidText.c_str());
    }
    /// Tells the character, when online, its money after a payment.
    void tellPaidMoney(int uid, const Character& c, double now, Outcome& out) {
        const auto it = online.find(uid);
        if (std::shared_ptr<Session> to = it != online.end() ? it->second.lock() : nullptr) {
            core::Amf notice(core::AmfKind::Array);
            notice["time"] = now;
            notice["events"].append(moneyInfoEvent(c));
            out.deliveries.push_back({to, encode(notice)});
        }
    }

    /// The stand-in payment page (--payments): a GET from the loopback address with a known
    /// "uid" credits the test payment plus the character's running bonus, saved and told to the
    /// online character. Anything else credits nothing.
    bool onPayment(servernet::HttpExchange& ex) {
        const servernet::HttpRequest& req = ex.request();
        if (!paymentRequestAllowed(ex)) return finish(ex, servernet::HttpResponse::errorPage(403), shownTarget(req));
        const int uid = paymentUid(req, nullptr);
        if (uid <= 0) return finish(ex, servernet::HttpResponse::errorPage(400), shownTarget(req));
        Outcome out;
        int credited = 0;
        {
            std::unique_lock<std::mutex> lock(state);
            Character* c = store.character(uid);
            if (!c) return finish(ex, servernet::HttpResponse::errorPage(400), shownTarget(req));
            const int before = c->realMoney;
            const double now = nowSeconds();
            credited = bankCredit(*c, now);
            if (!store.saveAccount(c->accountId)) {
                c->realMoney = before;
                log("payment " + req.path + " uid " + std::to_string(uid) + " not stored");
                return finish(ex, servernet::HttpResponse::errorPage(500), shownTarget(req));
            }
            log("payment " + req.path + " uid " + std::to_string(uid) + " credited " + std::to_string(credited));
            tellPaidMoney(uid, *c, now, out);
            carryOut(lock, out);
        }
        return finish(ex,
                      servernet::HttpResponse::text(200,
                                                    "<html><body>Оплата принята: " + std::to_string(credited) +
                                                        "</body></html>",
                                                    "text/html; charset=utf-8"),
                      shownTarget(req));
    }

    /// The stand-in "money" page of the payment systems (--payments): a GET from the loopback
    /// address with a known "uid" and a request the facts accept credits gold or reals (the link
    /// page, without "sum", only shows a page), saved and told to the online character.
    bool onMoneyPayment(servernet::HttpExchange& ex) {
        const servernet::HttpRequest& req = ex.request();
        if (!paymentRequestAllowed(ex)) return finish(ex, servernet::HttpResponse::errorPage(403), shownTarget(req));
        std::vector<std::pair<std::string, std::string>> fields;
        const int uid = paymentUid(req, &fields);
        if (uid <= 0) return finish(ex, servernet::HttpResponse::errorPage(400), shownTarget(req));
        BankMoneyRequest request;
        const std::string refusal = bankMoneyRequest(fields, request);
        if (!refusal.empty()) {
            log("payment " + req.path + " uid " + std::to_string(uid) + " refused: " + refusal);
            return finish(ex, servernet::HttpResponse::errorPage(400), shownTarget(req));
        }
        Outcome out;
        int coins = 0, reals = 0;
        {
            std::unique_lock<std::mutex> lock(state);
            Character* c = store.character(uid);
            if (!c) return finish(ex, servernet::HttpResponse::errorPage(400), shownTarget(req));
            if (request.link) {
                log("payment " + req.path + " uid " + std::to_string(uid) + " link page");
                return finish(ex,
                              servernet::HttpResponse::text(200, "<html><body>Продолжите оплату на сайте платёжной системы</body></html>",
                                                            "text/html; charset=utf-8"),
                              shownTarget(req));
            }
            const int beforeGame = c->gameMoney, beforeReal = c->realMoney;
            const double now = nowSeconds();
            bankCreditMoney(*c, request, now, coins, reals);
            if (!store.saveAccount(c->accountId)) {
                c->gameMoney = beforeGame;
                c->realMoney = beforeReal;
                log("payment " + req.path + " uid " + std::to_string(uid) + " not stored");
                return finish(ex, servernet::HttpResponse::errorPage(500), shownTarget(req));
            }
            log("payment " + req.path + " uid " + std::to_string(uid) + " payType " + std::to_string(request.payType) +
                " credited " + std::to_string(coins) + " coins " + std::to_string(reals) + " reals");
            tellPaidMoney(uid, *c, now, out);
            carryOut(lock, out);
        }
        return finish(ex,
                      servernet::HttpResponse::text(200,
                                                    "<html><body>Оплата принята: " + std::to_string(coins) + " монет, " +
                                                        std::to_string(reals) + " реалов</body></html>",
                                                    "text/html; charset=utf-8"),
                      shownTarget(req));
    }

    core::Amf directory() const {
        const std::string domain = "127.0.0.1:" + std::to_string(http->port());
        core::Amf shard(core::AmfKind::Array);
        shard["code"] = options.shardCode;
        shard["title"] = "Локальный сервер";
        shard["nick"] = "Local";
        shard["description"] = "Сервер разработки на 127.0.0.1";
        shard["game_domain"] = domain;
        shard["info_domain"] = domain;
        shard["langs"] = 31;
        core::Amf root(core::AmfKind::Array);
        for (const char* lang : {"en", "de", "ru", "ja", "ko"})
            root["shards"][lang][options.shardCode] = shard;
        root["shardForLang"]["*"] = options.shardCode;
        return root;
    }

    /// " cookies <name>,<name>" of a Cookie header (never the values); empty without cookies.
    static std::string cookieNames(const std::string& header) {
        std::string names;
        std::size_t at = 0;
        while (at < header.size()) {
            std::size_t end = header.find(';', at);
            if (end == std::string::npos) end = header.size();
            std::string pair = header.substr(at, end - at);
            const std::size_t first = pair.find_first_not_of(' ');
            pair = first == std::string::npos ? std::string() : pair.substr(first);
            const std::string name = pair.substr(0, pair.find('='));
            if (!name.empty()) names += (names.empty() ? "" : ",") + printable(name);
            at = end + 1;
        }
        return names.empty() ? std::string() : " cookies " + names;
    }

    bool onAuth(servernet::HttpExchange& ex) {
        const servernet::HttpRequest& req = ex.request();
        std::string action;
        for (const auto& [k, v] : req.queryFields())
            if (k == "action") action = v;
        const auto form = req.formFields();
        core::Amf reply;
        {
            std::unique_lock<std::mutex> lock(state);
            reply = endpoint->handle(action, form, req.header("cookie"), nowSeconds(), lock,
                                     ex.connection() ? ex.connection()->id() : 0);
        }
        log("auth " + printable(action) + " " + (reply.get("status").toBool() ? "ok" : "refused") + " form " +
            printable(Varnok::Log::maskFormText(req.body)) + cookieNames(req.header("cookie")));
        return finish(ex, servernet::HttpResponse::bytes(encode(reply), "application/x-amf"),
                      shownTarget(req));
    }

    bool onGame(servernet::HttpExchange& ex) {
        const servernet::HttpRequest& req = ex.request();
        const std::string id = req.path.substr(6);
        const std::string shown = "/game/" + printable(id.substr(0, 6)) + "…";
        std::shared_ptr<Channel> ch;
        {
            std::lock_guard<std::mutex> lock(state);
            auto it = channels.find(id);
            if (it != channels.end()) ch = it->second;
        }
        bool open = false;
        if (ch && req.method == "POST") {
            std::lock_guard<std::mutex> lock(ch->mutex);
            open = !ch->closed;
            if (open) {
                ch->used = true;
                ch->lastUse = nowSeconds();
            }
        }
        if (!open) return finish(ex, servernet::HttpResponse::errorPage(404), shown);
        if (req.body.size() == 1 && req.body[0] == '\0') return poll(ex, ch, shown);
        if (process(ch, req.body)) return finish(ex, servernet::HttpResponse::errorPage(400), shown, false);
        bool overflowed = false;
        {
            std::lock_guard<std::mutex> lock(ch->mutex);
            overflowed = ch->overflowed && !ch->overflowLogged;
            ch->overflowLogged = ch->overflowLogged || overflowed;
        }
        if (overflowed) log("fault " + ch->label() + ": more than 1000 frames or 4 MiB queued, closed");
        return finish(ex, servernet::HttpResponse::bytes(""), shown);
    }

    bool poll(servernet::HttpExchange& ex, const std::shared_ptr<Channel>& ch, const std::string& shown) {
        std::string body;
        {
            std::unique_lock<std::mutex> lock(ch->mutex);
            const unsigned ticket = ++ch->pollTicket;  // an older held poll answers empty
            ++ch->activePolls;
            ch->cond.notify_all();
            const auto until = std::chrono::steady_clock::now() +
                               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(options.pollHold));
            ch->cond.wait_until(lock, until, [&] {
                return !ch->frames.empty() || ch->closed || ch->pollTicket != ticket || ch->closeWhenDrained;
            });
            if (ch->pollTicket == ticket) {
                for (auto& f : ch->frames) body += f;
                ch->frames.clear();
                ch->bytes = 0;
                if (ch->closeWhenDrained) ch->closeNow();
            }
            --ch->activePolls;
            ch->lastUse = nowSeconds();
        }
        return finish(ex, servernet::HttpResponse::bytes(body), shown);
    }

    // Every language's "<lang>/data/" prefix serves the one shared copy of a table under "data/"
    // (a language's own file, its translation, wins).
    static std::string sharedTablePath(const std::string& rel) {
        for (const char* lang : devcontent::kLanguages) {
            const std::string prefix = std::string(lang) + "/data/";
            if (rel.compare(0, prefix.size(), prefix) == 0) return "data/" + rel.substr(prefix.size());
        }
        return rel;
    }

    /// The site's pages the world hands out (help, info, clan, event and forum pages, a fight's
    /// statistics): what the folder does not hold is a page of the site itself.
    static bool isSitePage(const std::string& path) {
        auto endsWith = [&](const char* tail) {
            const std::size_t n = std::strlen(tail);
            return path.size() > n && path.compare(path.size() - n, n, tail) == 0;
        };
        return path.rfind("/help/", 0) == 0 || endsWith(".html") || endsWith(".php");
    }

    /// A small page naming the address, so that a browser shows what the link leads to.
    bool onSitePage(servernet::HttpExchange& ex) {
        const servernet::HttpRequest& req = ex.request();
        std::string shown;
        for (const char ch : printable(servernet::percentDecode(req.path, false), 200)) {
            switch (ch) {
                case '<': shown += "&lt;"; break;
                case '>': shown += "&gt;"; break;
                case '&': shown += "&amp;"; break;
                case '"': shown += "&quot;"; break;
                default: shown += ch;
            }
        }
        const std::string body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quillmoor</title></head>"
                                 "<body><h1>Quillmoor</h1><p>Страница сайта игры на локальном сервере: " +
                                 shown + "</p></body></html>";
        return finish(ex, servernet::HttpResponse::text(200, body, "text/html; charset=utf-8"), shownTarget(req));
    }

    bool onStatic(servernet::HttpExchange& ex) {
        const servernet::HttpRequest& req = ex.request();
        const std::string shown = shownTarget(req);
        const std::string path = servernet::percentDecode(req.path, false);
        auto notFound = [&] { return finish(ex, servernet::HttpResponse::errorPage(404), shown); };
        if (contentRoot.empty() || path.size() < 2 || path[0] != '/') return notFound();
        const std::string rel = path.substr(1);
        waitWhileHeld(rel);
        if (rel[0] == '/' || rel.find("..") != std::string::npos || rel.find('\\') != std::string::npos ||
            rel.find('\0') != std::string::npos)
            return notFound();
        std::string resolved = realPath(contentRoot + "/" + rel);
        if (resolved.empty()) resolved = realPath(contentRoot + "/" + sharedTablePath(rel));
        struct stat st;
        if (resolved.rfind(contentRoot + "/", 0) != 0 || ::stat(resolved.c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode))
            return isSitePage(path) && req.method != "POST" ? onSitePage(ex) : notFound();
        std::string content;
        if (!readWholeFile(resolved, content)) return notFound();
        servernet::HttpResponse r = servernet::HttpResponse::file(req, content);
        const std::string type = rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".amf") == 0
                                     ? "application/x-amf"
                                 : rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".png") == 0 ? "image/png"
                                                                                                 : "";
        if (!type.empty())
            for (auto& h : r.headers)
                if (h.first == "Content-Type") h.second = type;
        return finish(ex, r, shown);
    }
};

DevServer::DevServer(Options options) : m_impl(std::make_shared<Impl>()) {
    m_impl->options = std::move(options);
    serverClock().setScale(m_impl->options.clockScale);
    serverClock().setPlaybackScale(m_impl->options.playbackScale);
    resetMentors(m_impl->options.mentors);
}

DevServer::~DevServer() {
    stop();
}

bool DevServer::start(std::string& error) {
    return m_impl->start(error);
}

void DevServer::printStartLines(std::ostream& out) const {
    const std::string p = std::to_string(httpsPort());
    out << "quillmoor-devserver: https 127.0.0.1:" << p << '\n'
        << "quillmoor-devserver: tcp 127.0.0.1:" << tcpPort() << '\n'
        << "quillmoor-devserver: ca " << caFile() << '\n'
        << "quillmoor-devserver: client --game_domain=127.0.0.1:" << p << " --ca_file=" << caFile() << '\n'
        << "quillmoor-devserver: ready" << std::endl;
}

void DevServer::stop() {
    m_impl->stop();
}

void DevServer::releaseHolds() {
    m_impl->releaseHolds();
}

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
