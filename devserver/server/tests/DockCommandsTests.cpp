// The clan dock of --dock: the new character's ships with their states and finish times, the
// "dockInfo" of every entry (a passed finish sent as idle) and the dock kept in the account file.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "devserver/content/DockFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Options.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/TestCertificates.h"

using namespace std::chrono_literals;

namespace qm::devserver {
namespace {

// Creates characters with and without the dock option and checks the dock that reaches the account
// file, the event and the client. The first test works on the store directly: one store writes the
// account, a second loads it, and dockInfoEvent is asked for the same character at several times.
// The times count from this creation moment, so ship finishes can be checked without waiting. The
// last test starts a real server process and enters the game twice.
constexpr double kDockNow = 1.7e9;

struct DockShipRow {
    const char* id;
    const char* title;
    int tpl;
    int state;
    double finish;  // after the creation; 0: none
};
// The two running finishes differ, 600 and 3600 seconds, so a moment between them shows one ship
// idle and the other still busy.
const DockShipRow kDockShipRows[] = {
    {"s1", "Чайка", 1, 0, 0.0},
    {"s2", "Буревестник", 2, 1, 3600.0},
    {"s3", "Альбатрос", 1, 3, 600.0},
    {"s4", "Кайра", 1, 0, 0.0},
};

TEST(DockOption, NewCharactersOwnTheDockAndKeepItInTheirFile) {
    qm::test::TempDir dir;
    std::string error;
    int uid = 0;
    int plainUid = 0;
    int accountId = 0;
    {
        // The inner scope destroys this store before the next one loads, so the checks below see
        // only what saveAccount wrote.
        AccountStore store;
        ASSERT_TRUE(store.load(dir.path(), error)) << error;
        Account& account = store.createAccount("dock@example.ru", PasswordHash{});
        accountId = account.id;
        plainUid = store.createCharacter(account, "Пеший", 1, 1, kDockNow).uid;
        // Switched on between the two creations: the option acts on characters made after it, and
        // the earlier one on the same account stays without a dock.
        store.setNewDock(true);
        uid = store.createCharacter(*store.accountById(accountId), "Шкипер", 1, 1, kDockNow).uid;
        ASSERT_TRUE(store.saveAccount(accountId));
    }
    AccountStore store;
    ASSERT_TRUE(store.load(dir.path(), error)) << error;
    ASSERT_NE(store.character(uid), nullptr);
    EXPECT_FALSE(store.character(plainUid)->dock.isArray()) << "made before the option: no dock";
    const Character& c = *store.character(uid);
    ASSERT_TRUE(c.dock.isArray());

    // One second after the creation no finish has passed, so the states are the stored ones.
    const core::Amf info = dockInfoEvent(c, kDockNow + 1);
    EXPECT_EQ(info.get("evt").toString(), "dockInfo");
    EXPECT_EQ(info.get("id").toInt(), devcontent::kDockId);
    EXPECT_EQ(info.get("dockTplId").toInt(), devcontent::kDockTplId);
    EXPECT_EQ(info.get("state").toInt(), 0);
    EXPECT_EQ(info.get("ships").members().size(), std::size(kDockShipRows));
    for (const DockShipRow& row : kDockShipRows) {
        SCOPED_TRACE(row.id);
        const core::Amf& ship = info.get("ships").get(row.id);
        EXPECT_EQ(ship.get("id").toString(), row.id);
        EXPECT_EQ(ship.get("title").toString(), row.title);
        EXPECT_EQ(ship.get("shipTplId").toInt(), row.tpl);
        EXPECT_EQ(ship.get("state").toInt(), row.state);
        // The finish is sent as an absolute time: s2 gives kDockNow + 3600. A ship with no finish
        // sends 0, not the creation time.
        EXPECT_EQ(ship.get("stateFinish").toDouble(), row.finish > 0 ? kDockNow + row.finish : 0.0);
    }
    EXPECT_EQ(info.get("ships").get("s1").get("holderFullness").toInt(), 40);
    EXPECT_EQ(info.get("ships").get("s4").get("areaTplId").toInt(), devcontent::kStartAreaId);
    EXPECT_EQ(info.get("ships").get("s4").get("captain").toString(), "");
    EXPECT_EQ(info.get("ships").get("s1").get("captain").toString(), "Шкипер");

    // A passed finish goes out idle; the stored dock stays as it was.
    const core::Amf later = dockInfoEvent(c, kDockNow + 601);
    EXPECT_EQ(later.get("ships").get("s3").get("state").toInt(), 0);
    EXPECT_EQ(later.get("ships").get("s3").get("stateFinish").toDouble(), 0.0);
    // At 601 seconds s2 still has 2999 to go, so each ship is judged by its own finish.
    EXPECT_EQ(later.get("ships").get("s2").get("state").toInt(), 1);
    // The exact second of the finish already counts as passed.
    const core::Amf last = dockInfoEvent(c, kDockNow + 3600);
    EXPECT_EQ(last.get("ships").get("s2").get("state").toInt(), 0);
    // The idle state is worked out for the event only, so the same character can be asked about an
    // earlier time again.
    EXPECT_EQ(c.dock.get("ships").get("s2").get("state").toInt(), 1);
}

TEST(DockOption, TheOptionIsOffByDefaultAndTakesNoValue) {
    std::string error;
    Options defaults;
    ASSERT_TRUE(parseOptions({"--data=/tmp/x"}, defaults, error)) << error;
    EXPECT_FALSE(defaults.dock);
    Options set;
    ASSERT_TRUE(parseOptions({"--data=/tmp/x", "--dock"}, set, error)) << error;
    EXPECT_TRUE(set.dock);
    // A switch with a value is an error, not a silent "on".
    Options refused;
    EXPECT_FALSE(parseOptions({"--data=/tmp/x", "--dock=1"}, refused, error));
}

}  // namespace
}  // namespace qm::devserver

TEST(DockOption, EveryEntryBringsTheDockOnlyWithTheOption) {
    for (bool option : {true, false}) {
        SCOPED_TRACE(option ? "with --dock" : "without");
        qm::test::DevServerProcess server;
        std::vector<std::string> args;
        if (option) args.push_back("--dock");
        ASSERT_TRUE(server.start(args)) << server.stderrText();
        qm::test::PeerPlayer peer(server);
        ASSERT_TRUE(peer.signUp("dock@example.ru", "Шкипер", 1, "secret77"));
        // The second pass enters again with the same player, since the dock must come with each
        // entry and not just the first.
        for (int entry = 0; entry < 2; ++entry) {
            ASSERT_TRUE(entry == 0 ? peer.enter() : peer.enterAgain()) << entry;
            // The wait matters without the option too: a dock that arrived late would otherwise be
            // missed and the zero count prove nothing.
            peer.poll(300ms);
            const std::vector<core::Amf> docks = peer.events("dockInfo");
            // Exactly one per entry, so a dock sent twice fails as well.
            ASSERT_EQ(docks.size(), option ? 1u : 0u) << entry;
            if (option) EXPECT_EQ(docks[0].get("ships").members().size(), 4u);
        }
        peer.disconnect();
        EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
}
