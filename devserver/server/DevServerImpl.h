// The double's server object, shared by the files that define its parts: start-up and the data
// folder, sessions, the game protocol's dispatcher, timers, notices, the HTTP routes, payments.
// Private to devserver/server.
#pragma once

#include "devserver/server/DevServer.h"

#include "core/amf/Amf.h"
#include "devserver/net/FramedServer.h"
#include "devserver/net/HttpServer.h"
#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/BoundedLog.h"
#include "devserver/server/CapitalBattleground.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/SessionState.h"
#include "devserver/server/SupportEndpoint.h"
#include "devserver/server/Utf8Text.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <limits.h>
#include <stdlib.h>

namespace qm::devserver {

using namespace std::chrono_literals;

constexpr std::size_t kChannelFrames = 1000;
constexpr std::size_t kChannelBytes = 4 * 1024 * 1024;

inline double nowSeconds() {
    return serverClock().now();
}

inline std::string encode(const core::Amf& value) {
    const std::vector<std::uint8_t> bytes = value.encodeToVector();
    return std::string(bytes.begin(), bytes.end());
}

inline std::string realPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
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
    // The bounded log of the data folder ("devserver.log"), open once the folder is locked; the
    // log lines go to standard output too unless it is a regular file (a file would grow without
    // a bound).
    std::unique_ptr<BoundedLog> logFile;
    bool logToStdout = true;
    // The password-reset codes in place of e-mail ("outbox.log"), bounded.
    std::unique_ptr<BoundedLog> outbox;

    // The one state lock: store, session state, entry keys, channels, sessions.
    std::mutex state;
    // Taken before the state lock is let go and held while an outcome is sent, so sessions get
    // their messages in the order of the state sections that made them. Taken after `state`
    // only; nothing holding it takes `state`.
    std::mutex deliveryOrder;
    // Lasting across a restart (the data folder's database): the accounts and characters, the
    // lots, the clan state; the queue bids and dice stakes of `sessionState` as its held rows.
    AccountStore store;
    AuctionHouse auction;
    ClanStore clans;
    // Ending with the process (SessionState.h): the trades, groups, queues, offers, games,
    // tickets, tokens and deliveries every command gets through its call.
    SessionState sessionState;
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
        /// The character of that nick, else the one whose nick reads like it (nickForms).
        const Character* findByNick(const std::string& nick) const override {
            for (const auto& [uid, character] : store.characters())
                if (character.nick == nick) return &character;
            return store.characterReadingAs(nick);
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

    void log(const std::string& line);

    bool isStopping();

    // ---- start ---------------------------------------------------------------------------

    bool prepareCertificates(std::string& error);

    void readStamps();

    /// Takes the data folder's lock: a second double on the same folder would overwrite this one's
    /// accounts.
    bool lockDataFolder(std::string& error);

    bool start(std::string& error);

    /// Blocks while the path is held (until releaseHolds or the stop).
    void waitWhileHeld(const std::string& rel);

    void releaseHolds();
    /// Empties the store's write-ahead log into state.db (a failure is logged; the log keeps it).
    void checkpointStore();

    void stop();

    /// A guest is kept while a character of it is online or holds something others or the game
    /// keep for it: a lot or auction history, a clan or a clan application, a queue bid, a dice
    /// stake, a trade, a heal offer, a party. A live entry key does not keep it: a flood's unused
    /// keys would. (Under the state lock.)
    bool accountInUse(const Account& account, double) const;

    bool appendOutbox(const std::string& line);

    /// Carries out a state section's outcome: its log lines, its messages, then the sessions it
    /// ends. The delivery lock is taken while the section still holds the state lock (when it
    /// does), so a later section's messages to a session cannot overtake these.
    void carryOut(std::unique_lock<std::mutex>& stateLock, const Outcome& out);

    /// Stores the character's change; when the store refuses, `undo` puts the character back.
    /// True when stored. (Under the state lock.)
    bool storeOrUndo(const Character& c, const std::function<void()>& undo);
    /// The events to the session in one message {"time", "events"}.
    static void sendInOneMessage(Outcome& out, const std::shared_ptr<Session>& to,
                                 std::vector<core::Amf>& events, double now);

    // ---- entry keys and channels (under the state lock) ------------------------------------

    /// A new entry key and channel for the character; past kEntryKeysPerCharacter live keys its
    /// oldest goes, with its channel, so that asking again and again holds no more memory.
    std::pair<std::string, std::string> issueEntry(int uid);

    /// Drops an entry key and its channel when nobody used that (a used one lives on its own).
    std::map<std::string, EntryKey>::iterator dropEntryKey(std::map<std::string, EntryKey>::iterator key);

    void housekeeping();

    // ---- farming ------------------------------------------------------------------------------

    /// The one timer of the connected characters' timed steps: it sleeps until the earliest due
    /// time of its steps (a command that starts one wakes it), then runs the steps that are due.
    /// A character away ripens its points, finishes its creations and moves its voyages when
    /// entering.
    void runTimer();

    /// One step of the timer for a connected character: what is due at `now` is run, stored and
    /// sent to its session; its next due time still to come lowers `earliest`.
    using CharacterTimerStep = void (Impl::*)(Character& c, const std::shared_ptr<Session>& to, double now,
                                              Outcome& out, double& earliest);
    /// One step of the timer for the clans: what is due at `now`, stored and told.
    using ClanTimerStep = void (Impl::*)(double now, Outcome& out, double& earliest);

    /// Runs the timer's steps that are due: every connected character's, in the order of
    /// kCharacterTimerSteps (a farm ripening not stored leaves the character's other steps to the
    /// next run), then the clans'; the earliest due time still to come (0: none). A step the store
    /// refused waits for its retry, whatever wakes the timer before; once the store refused a step
    /// at this run, the steps after it wait for the next run.
    double runDueTimerSteps();

    /// The retry of each timer step the store refused, by the step ("<uid>:<step>", or "fight
    /// <id>" for a fight's turn, which both its fighters' steps run): when it comes again.
    std::map<std::string, double> timerStepRetries;
    /// The step the timer runs now (its key in timerStepRetries, made on a refusal), and whether
    /// the store refused a step at this run.
    int timerStepUid = 0;
    int timerStepIndex = 0;
    std::string timerStepFight;
    bool timerStepRefused = false;
    /// Whether the step of the key waits for its retry (`earliest` lowered to it).
    bool timerStepWaits(const std::string& key, double& earliest) const;
    /// The step running now was refused at `now`: it comes again kRefusedStepRetrySeconds later
    /// (shortened by the clock's scale), `earliest` lowered to it; the retry's time. A part of a
    /// step that keeps its own retry time (not `wholeStep`) leaves the rest of the step to run.
    double retryRefusedStep(double now, double& earliest, bool wholeStep = true);

    /// The character's garden points whose time has come ripen: stored, then the points and
    /// their changes in one message; the earliest ripening still to come lowers `earliest`. False
    /// when the ripening was not stored.
    bool ripenDueFarmPoints(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                            double& earliest);

    /// The challenges to the character's garden points that are due: stored, then sent in one
    /// message; the next one lowers `earliest`.
    void challengeDueFarmPoints(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                                double& earliest);

    /// A timer's step changed the character: stored, its events sent in one message and
    /// "<done> for <uid>" logged; or, the store refusing, `undo` puts the change back and
    /// "<what> of <uid> not stored" is logged and the step comes again a few seconds later
    /// (`earliest` lowered to it). True when stored.
    bool keepTimerStep(Character& c, const std::shared_ptr<Session>& to, double now,
                       std::vector<core::Amf>& events, const std::function<void()>& undo, const char* what,
                       const char* done, Outcome& out, double& earliest);

    /// The character's creations whose time has come: results into the bag, stored, and their
    /// events sent; the earliest creation still running lowers `earliest`.
    void finishDueCreations(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                            double& earliest);

    /// The dock's building or upgrade once its finish has passed: stored, then its state events in
    /// one message.
    void finishDueDockWork(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                           double& earliest);

    /// The dock ships' buffs once their ends have passed: stored, then one "dropShipBuff" each in
    /// one message.
    void expireDueShipBuffs(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                            double& earliest);

    /// The steps of the character's ship voyages that are due: stored, then their events in one
    /// message; the next step lowers `earliest`.
    void advanceDueVoyages(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                           double& earliest);

    /// The character's dice game at its end time: the record and the winners' money, stored.
    void finishDueDiceGame(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                           double& earliest);

    /// The raider's attacks on the character's points that are due, in one message.
    void sendDueFarmAttacks(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                            double& earliest);

    /// The character's sea battle's due steps go to its session in one message; the award and
    /// the way back are stored together, or the battle's end waits and is tried again.
    void runSeaBattle(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out, double& earliest);

    /// The character's fight of two players whose turn clock ran out: the fighter whose turn it
    /// was loses it (or, its other copy gone, the character leaves the fight), kept and heard as
    /// a command; the next turn's end lowers `earliest`.
    void passDueTurn(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out, double& earliest);

    /// Events for characters (uid -> events), each online one's in one message; the events from a
    /// fight's "fightResults" on wait for their time as the character's own.
    void deliverEvents(std::map<int, std::vector<core::Amf>>& heard, double now, Outcome& out);

    /// The character's fight results whose time has come go to its session, each fight's in one
    /// message; the earliest time still to come lowers `earliest`.
    void sendDueResults(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                        double& earliest);

    /// Holds the events from a fight's "fightResults" on: they leave the results delay after the
    /// message that finishes the fight. True when something was held.
    bool holdFightResults(Character& c, std::vector<core::Amf>& events, double now) const;

    void wakeRipener();

    void expire();
    void expireUnderLock(Outcome& gone);

    // ---- game protocol -----------------------------------------------------------------------

    core::Amf userInfo(const Character& c, double now);

    /// With --welcome_notice, the character's first entry brings the welcome message, once: the flag
    /// is kept with the character (not sent when it cannot be kept).
    void sendWelcomeNotice(Outcome& out, const std::shared_ptr<Session>& self, Character& c, double now);

    /// The mentors' answers kept for the character while it was away, in one message once their
    /// leaving is stored (else they stay for the next entry).
    void sendMentorAnswers(Outcome& out, const std::shared_ptr<Session>& self, Character& c, double now);

    /// The roaming bots and the items lying on the location, each in a message of its own with its
    /// log line ("areaBots area 1 bots 3 (...)").
    /// The players standing there ("chatUsers") ride in the items' message.
    void sendAreaLists(Outcome& out, const std::shared_ptr<Session>& self, int areaId, double now);
    /// "statuesInfo": statue 1's history from the facts, keyed as they are.
    core::Amf statuesEvent();

    // ---- nearby players -----------------------------------------------------------------------

    /// The characters online in the location, by uid (sessions not ended).
    std::vector<std::pair<int, std::shared_ptr<Session>>> onlineIn(int areaId);
    /// "chatUsers": the public records of everybody online in the location (the character that
    /// is told included).
    core::Amf nearbyEvent(int areaId);
    /// "chatUsersDiff" to the others online in the location: the character came (its record in
    /// "usersIn") or went (its id in "usersOut").
    void sendNearbyChange(Outcome& out, const Character& who, int areaId, bool arrived, double now);
    /// The character came to the ancient capital (arrived) or left it: it joins a team and gets
    /// its battleground record ahead of the location's lists, or it leaves and its record ends
    /// (self empty: its session is gone); the teammates standing there get their team's list anew.
    void capitalMoved(Outcome& out, const std::shared_ptr<Session>& self, const Character& who, bool arrived,
                      double now);
    /// The character's running trade ends as a cancel ends it (its connection ended or another
    /// sign-in took it over): both sides' units back in their bags, stored all or nothing, and the
    /// partner hears it.
    void endTradeOf(Outcome& out, int uid, double now);
    /// The character's session ended (disconnect, expiry): the location hears it left.
    void leftTheGame(Outcome& out, int uid, double now);
    /// The character's friends online hear it came or went ("friendOnline" / "friendOffline").
    void tellFriends(Outcome& out, const Character& who, bool arrived, double now);
    /// What else follows a character leaving the game.
    void onCharacterLeft(Outcome& out, int uid, double now);
    /// The other mentors online hear a mentor came or went ("mentorsMemberOnline" / "...Offline").
    void tellMentors(Outcome& out, const Character& who, bool arrived, double now);
    /// The character's clan members online hear it came or left.
    void tellClan(Outcome& out, const Character& who, bool arrived, double now);

    /// Ends the clan leader votes whose time has come: the member with the most votes leads (the
    /// leader stays on a tie), the clan state is stored and the clan's members online hear the
    /// result. The earliest vote end still to come lowers `earliest`.
    void finishDueVotes(double now, Outcome& out, double& earliest);

    /// Dissolves the clans whose dissolution time has come and that are not at war (the own
    /// clan during --clan_war waits): the members leave and those online hear "clanDissolved".
    void finishDueDissolutions(double now, Outcome& out, double& earliest);

    /// Starts the duels whose start has come: each pair of dueDuelPair leaves the queue and
    /// fights, stored and told; the duel's next start while two wait lowers `earliest`.
    void startDueDuels(double now, Outcome& out, double& earliest);

    /// One game command on a stored character, run the one way the dispatcher, the timers and the
    /// notices run it. Made, it holds a draft of the character and a call with every part a run has:
    /// the other players, the lots, the clans, the run's staff, data folder and settings. run()
    /// takes the memory's snapshot, begins the lots' and the clan's change, runs the handler on the
    /// draft and keeps the call's changes, the lots, the clan and the memory together or not at
    /// all. (Under the state lock.)
    struct CommandRun {
        CommandRun(Impl& server, const Character& c, const core::Amf& msg, double now);
        CommandRun(const CommandRun&) = delete;
        CommandRun& operator=(const CommandRun&) = delete;
        /// Runs the handler and keeps what it changed (keepCommandChanges: the call fails when the
        /// store refuses it). A handler that answers false found nothing to do: the lots, the clan
        /// and the memory are put back, nothing is stored, and run() answers false.
        bool run(const std::function<bool(CommandCall&)>& handler);

        Impl& server;
        const int uid;
        Character draft;
        CommandCall call;
    };

    /// Handles one decoded message of a session; runs under the state lock.
    Outcome handle(const std::shared_ptr<Session>& self, const core::Amf& msg);
    // One command as the dispatcher runs it: what came, from whom, and the outcome it builds.
    struct CommandTurn {
        CommandTurn(const std::shared_ptr<Session>& self, const core::Amf& msg, double now)
            : self(self), msg(msg), now(now) {}
        const std::shared_ptr<Session>& self;
        const core::Amf& msg;
        const double now;
        std::string cmd;
        core::Amf seq;
        Character* c = nullptr;  // the sender's character, for the commands behind its gates
        Outcome out;
        void reply(core::Amf r);
        void status(bool ok, const std::string& error = {});
    };
    // A command the double serves itself: its name, whether the sender's character and its gates
    // come first, and its handler. Adding one is one row of ownCommands(); the rest of the game's
    // commands are rows of `commands`.
    struct OwnCommand {
        const char* name;
        bool gated;
        void (Impl::*run)(CommandTurn& turn);
    };
    static const std::vector<OwnCommand>& ownCommands();
    void runPing(CommandTurn& turn);
    void runEnter(CommandTurn& turn);
    void storeCustomData(CommandTurn& turn);
    void clearCustomData(CommandTurn& turn);
    void runTableCommand(CommandTurn& turn, const CommandHandler* handler);

    /// Decodes one message and handles it; delivers outside the state lock. True when the
    /// message was a protocol fault (the session is then ended).
    bool process(const std::shared_ptr<Session>& self, const std::string& body);

    void onFrame(const std::shared_ptr<servernet::FramedConnection>& c, const std::string& body);

    void onTcpEnd(const std::shared_ptr<servernet::FramedConnection>& c, servernet::FrameEnd end,
                  uint32_t length);

    // ---- HTTP --------------------------------------------------------------------------------

    bool finish(servernet::HttpExchange& ex, const servernet::HttpResponse& r, const std::string& shownTarget,
                bool keep = true);

    std::string shownTarget(const servernet::HttpRequest& req) const;

    bool onHttp(servernet::HttpExchange& ex);

    /// A stand-in payment request comes only over GET from the loopback address, with --payments.
    bool paymentRequestAllowed(servernet::HttpExchange& ex);
    /// Tells the character, when online, its money after a payment.
    void tellPaidMoney(int uid, const Character& c, double now, Outcome& out);

    /// The stand-in payment page (--payments): a GET from the loopback address with a known
    /// "uid" credits the test payment plus the character's running bonus, saved and told to the
    /// online character. Anything else credits nothing.
    bool onPayment(servernet::HttpExchange& ex);

    /// The stand-in "money" page of the payment systems (--payments): a GET from the loopback
    /// address with a known "uid" and a request the facts accept credits gold or reals (the link
    /// page, without "sum", only shows a page), saved and told to the online character.
    bool onMoneyPayment(servernet::HttpExchange& ex);

    core::Amf directory() const;

    bool onAuth(servernet::HttpExchange& ex);

    bool onGame(servernet::HttpExchange& ex);

    bool poll(servernet::HttpExchange& ex, const std::shared_ptr<Channel>& ch, const std::string& shown);

    /// A small page naming the address, so that a browser shows what the link leads to.
    bool onSitePage(servernet::HttpExchange& ex);

    bool onStatic(servernet::HttpExchange& ex);
};

}  // namespace qm::devserver
