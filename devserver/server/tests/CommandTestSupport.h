#pragma once
// Runs one game command of the double through its command table, on a character held by the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/CommandCommit.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/SessionState.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver::test {

/// The players the double knows, online while listed: found by nick and by id.
struct TestPlayers : PlayerDirectory {
    std::map<int, const Character*> byUid;
    const Character* findByNick(const std::string& nick) const override {
        for (const auto& [uid, c] : byUid)
            if (c->nick == nick) return c;
        return nullptr;
    }
    bool isOnline(int uid) const override { return byUid.count(uid) != 0; }
    std::vector<OnlinePlayer> onlinePlayers() const override {
        std::vector<OnlinePlayer> out;
        for (const auto& [uid, c] : byUid) out.push_back({uid, c->nick, 1});
        return out;
    }
    const Character* findByUid(int uid) const override {
        auto it = byUid.find(uid);
        return it == byUid.end() ? nullptr : it->second;
    }
};

/// What a call of the running test refers to unless the test names its own: an empty
/// directory, lots and clans of its own (no database), no staff and no war enemies.
struct TestParts {
    TestPlayers players;
    AuctionHouse auction;
    ClanStore clans;
    std::vector<std::string> moderators;
    std::vector<std::pair<std::string, std::string>> access;
    std::vector<std::string> warEnemies;
};

/// The session states of the running test: the one its commands use now, and those it left
/// behind by starting afresh (kept to its end, as its earlier calls still name them).
struct TestSessions {
    const ::testing::TestInfo* test = nullptr;
    std::unique_ptr<SessionState> current;
    std::vector<std::unique_ptr<SessionState>> left;
    std::unique_ptr<TestParts> parts;
};
inline TestSessions& testSessions() {
    static TestSessions held;
    const ::testing::TestInfo* running = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!held.current || held.test != running) {
        held.test = running;
        held.current = std::make_unique<SessionState>();
        held.left.clear();
        held.parts = std::make_unique<TestParts>();
    }
    return held;
}

/// The double's session state of the running test: a fresh one for each test, as a double that
/// has just started holds (no trade, group, queue, offer, game, ticket, token or delivered line).
inline SessionState& testSession() {
    return *testSessions().current;
}

/// The running test goes on with a fresh session state, as after the double's restart.
inline SessionState& restartTestSession() {
    TestSessions& held = testSessions();
    held.left.push_back(std::move(held.current));
    held.current = std::make_unique<SessionState>();
    return *held.current;
}

/// The running test's own parts (TestParts), made afresh for each test.
inline TestParts& testParts() {
    return *testSessions().parts;
}

/// The parts a test names for a call (CommandParts); those it leaves null are the running test's.
struct CallParts {
    const PlayerDirectory* players = nullptr;
    AuctionHouse* auction = nullptr;
    ClanStore* clans = nullptr;
    const std::vector<std::string>* moderators = nullptr;
    const std::vector<std::pair<std::string, std::string>>* access = nullptr;
    const std::vector<std::string>* warEnemies = nullptr;
    CallParts& with(const PlayerDirectory* p) { return players = p, *this; }
    CallParts& with(AuctionHouse* a) { return auction = a, *this; }
    CallParts& with(ClanStore* c) { return clans = c, *this; }
    CallParts& withModerators(const std::vector<std::string>* m) { return moderators = m, *this; }
    CallParts& withAccess(const std::vector<std::pair<std::string, std::string>>* a) { return access = a, *this; }
    CallParts& withWarEnemies(const std::vector<std::string>* w) { return warEnemies = w, *this; }
};

/// A call of the character's command on the running test's session state, with the parts the test
/// names and the running test's for the others. The call refers to the message and the parts: they
/// must outlive it.
inline CommandCall commandCall(Character& character, const core::Amf& msg, double now, const CallParts& own = {}) {
    TestParts& held = testParts();
    return CommandCall{character, msg, now, testSession(),
                       {own.players ? *own.players : held.players, own.auction ? *own.auction : held.auction,
                        own.clans ? *own.clans : held.clans, own.moderators ? *own.moderators : held.moderators,
                        own.access ? *own.access : held.access, own.warEnemies ? *own.warEnemies : held.warEnemies}};
}
CommandCall commandCall(Character& character, core::Amf&& msg, double now, const CallParts& own = {}) = delete;


/// Characters with the given nicks (uids 1, 2, ...), level 3 in area 1, all online unless taken
/// offline; `run` makes one of them send a command to the whole command table.
class CharacterWorld : public PlayerDirectory {
public:
    explicit CharacterWorld(const std::vector<std::string>& nicks) {
        for (std::size_t i = 0; i < nicks.size(); ++i) {
            const int uid = static_cast<int>(i) + 1;
            Character& c = characters[uid];
            c.uid = uid;
            c.nick = nicks[i];
            c.areaId = 1;
            c.level = 3;
            online[uid] = true;
        }
    }
    const Character* findByNick(const std::string& nick) const override {
        for (const auto& [uid, c] : characters)
            if (c.nick == nick) return &c;
        return nullptr;
    }
    const Character* findByUid(int uid) const override {
        const auto it = characters.find(uid);
        return it == characters.end() ? nullptr : &it->second;
    }
    bool isOnline(int uid) const override { return online.count(uid) && online.at(uid); }
    std::vector<OnlinePlayer> onlinePlayers() const override {
        std::vector<OnlinePlayer> out;
        for (const auto& [uid, c] : characters)
            if (isOnline(uid)) out.push_back({uid, c.nick, c.areaId});
        return out;
    }
    /// Runs the command of character `uid`; the call as the handler left it.
    CommandCall run(int uid, const std::string& cmd, const std::map<std::string, core::Amf>& args, double now);

    std::map<int, Character> characters;
    std::map<int, bool> online;
    std::deque<core::Amf> messages{};  // a deque: each call refers to its message
};

/// The names of the caller's own events of the call, in order.
inline std::vector<std::string> eventNames(const CommandCall& call) {
    std::vector<std::string> out;
    for (const core::Amf& e : call.events) out.push_back(e.get("evt").toString());
    return out;
}

/// The names of the events the call sends to `uid` (the caller's own events when it is the caller).
inline std::vector<std::string> eventsHeardBy(const CommandCall& call, int uid) {
    std::vector<std::string> out;
    if (uid == call.character.uid)
        for (const core::Amf& e : call.events) out.push_back(e.get("evt").toString());
    for (const auto& [to, e] : call.othersEvents)
        if (to == uid) out.push_back(e.get("evt").toString());
    return out;
}

/// The first event of the name the call sends to `uid` (the caller's own when it is the caller); null when none.
inline const core::Amf* eventTo(const CommandCall& call, int uid, const std::string& name) {
    if (uid == call.character.uid)
        for (const core::Amf& e : call.events)
            if (e.get("evt").toString() == name) return &e;
    for (const auto& [to, e] : call.othersEvents)
        if (to == uid && e.get("evt").toString() == name) return &e;
    return nullptr;
}

/// The table with every command group of the double.
inline const CommandTable& gameCommandTable() {
    static const CommandTable table = [] {
        CommandTable t;
        addGameCommands(t);
        return t;
    }();
    return table;
}

/// Runs the command named by the message's "cmd" on the character at the server time `now`; the
/// call as the handler left it, its file lines and kept steps done when it succeeded. A name the
/// table does not know fails the test.
inline CommandCall runGameCommand(Character& character, const core::Amf& msg, double now) {
    CommandCall call = commandCall(character, msg, now);
    const std::string name = msg.get("cmd").toString();
    const CommandHandler* handler = gameCommandTable().find(name);
    EXPECT_NE(handler, nullptr) << name;
    if (handler) (*handler)(call);
    keepUnstoredCall(call);
    return call;
}

/// Runs a game command against the clan store as one change of it: kept when the call succeeds,
/// undone when it fails (as the server does); `clanWar` is the server's --clan_war state.
inline CommandCall runClanCommand(Character& character, const core::Amf& msg, double now, ClanStore& clans,
                                  const PlayerDirectory& players, const std::string& clanWar = std::string()) {
    CommandCall call = commandCall(character, msg, now, CallParts().with(&clans).with(&players));
    call.clanWar = clanWar;
    clans.beginChange();
    const std::string name = msg.get("cmd").toString();
    const CommandHandler* handler = gameCommandTable().find(name);
    EXPECT_NE(handler, nullptr) << name;
    if (handler) (*handler)(call);
    keepUnstoredCall(call);
    if (call.ok)
        clans.commitChange();
    else
        clans.undoChange();
    return call;
}

/// A dock command as the server runs it, against the double's own clans (a leader holds
/// "shipwright"; loaded once, and only read by the dock's commands) and no other players.
inline CommandCall runDockCommand(Character& character, const core::Amf& msg, double now) {
    static ClanStore clans;
    static const bool loaded = [] {
        std::string error;
        return clans.load("", error);
    }();
    EXPECT_TRUE(loaded);
    static TestPlayers players;
    return runClanCommand(character, msg, now, clans, players);
}

/// The character as its account file keeps it, encoded: equal before and after a command that
/// changed nothing.
inline std::vector<std::uint8_t> storedCharacter(const Character& character) {
    return AccountStore::characterRecord(character).encodeToVector();
}

inline CommandCall CharacterWorld::run(int uid, const std::string& cmd, const std::map<std::string, core::Amf>& args,
                                       double now) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = cmd;
    for (const auto& [k, v] : args) msg[k] = v;
    messages.push_back(msg);
    CommandCall call = commandCall(characters[uid], messages.back(), now, CallParts().with(this));
    (*gameCommandTable().find(cmd))(call);
    keepUnstoredCall(call);
    return call;
}

/// A static table of the world the double serves, as the client downloads it.
inline core::Amf servedTable(const std::string& name) {
    core::Amf table;
    EXPECT_TRUE(table.loadFromFile(Platform::getExecutableFolder() + "/devserver/content/data/" + name + ".amf"))
        << name;
    return table;
}

/// A double's stores saved in folders of their own (accounts, lots, clans), for the cases of a
/// failed save: open() loads them and makes the clan member "Казначей" on the account `email`.
struct SavedClanStores {
    qm::test::TempDir accounts;
    qm::test::TempDir lots;
    AccountStore store;
    AuctionHouse auction;
    ClanStore clans;
    int uid = 0;

    void open(const std::string& email, double now) {
        std::string error;
        ASSERT_TRUE(store.load(accounts.path(), error)) << error;
        ASSERT_TRUE(auction.load(lots.path(), now, error)) << error;
        ASSERT_TRUE(clans.load(accounts.path(), error)) << error;
        store.beginChange();
        store.setNewClanRole("member");
        Account& account = store.createAccount(email, PasswordHash{});
        uid = store.createCharacter(account, "Казначей", 1, 1, now).uid;
        ASSERT_TRUE(store.commitChange());
    }
    /// The member's command as the server runs it, kept as the server keeps it; the clan's save
    /// fails when `failSave`.
    CommandCall run(const core::Amf& msg, double now, bool failSave) {
        Character draft = *store.character(uid);
        CommandCall call = commandCall(draft, msg, now, CallParts().with(&clans));
        auction.beginChange();
        clans.beginChange();
        if (failSave) clans.failNextSave();
        (*gameCommandTable().find(msg.get("cmd").toString()))(call);
        keepCommandChanges(call, uid, store, auction);
        return call;
    }
};

}  // namespace qm::devserver::test
