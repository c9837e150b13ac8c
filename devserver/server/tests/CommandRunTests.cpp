// The one way the double runs a game command (its dispatcher, timers and notices alike): the call
// carries every part of the server, and the character, the clan and the memory are kept together
// or put back together.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/ClanFacts.h"
#include "devserver/server/DevServerImpl.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace command_run_tests {

constexpr double kRunNow = 1.7e9;

class CommandRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.options.dataDir = folder.path();
        server.options.moderators = {"Смотритель"};
        server.options.access = {{"Страж", "guard"}};
        server.options.events = true;
        server.options.seaRole = "captain";
        server.options.clanWar = "started";
        server.options.warEnemies = {"Враг"};
        server.options.partyLoot = 3;
        std::string error;
        ASSERT_TRUE(server.store.load(folder.path(), error)) << error;
        ASSERT_TRUE(server.auction.load(folder.path(), kRunNow, error)) << error;
        ASSERT_TRUE(server.clans.load(folder.path(), error)) << error;
        server.store.beginChange();
        Character& c = server.store.createCharacter(server.store.createAccount("runner@example.ru", PasswordHash{}),
                                                    "Бегун", 1, 1, kRunNow);
        uid = c.uid;
        ASSERT_TRUE(server.store.commitChange());
    }

    Character& character() { return *server.store.character(uid); }
    std::string clanDescription() const {
        const core::Amf* own = server.clans.stateOf(devcontent::kDevClanId);
        return own ? own->get("description").toString() : std::string();
    }
    /// The description as the data folder keeps it, read by a store of its own.
    std::string storedClanDescription() const {
        ClanStore reread;
        std::string error;
        EXPECT_TRUE(reread.load(folder.path(), error)) << error;
        const core::Amf* own = reread.stateOf(devcontent::kDevClanId);
        return own ? own->get("description").toString() : std::string();
    }

    qm::test::TempDir folder;
    DevServer::Impl server;
    int uid = 0;
    const core::Amf msg = core::Amf(core::AmfKind::Array);
};

// The call of every run is the server's own: its players, lots, clans, staff, data folder and
// settings, never a part left empty.
TEST_F(CommandRunTest, EveryRunCarriesTheServersParts) {
    DevServer::Impl::CommandRun run(server, character(), msg, kRunNow);
    const CommandCall& call = run.call;
    EXPECT_EQ(&call.character, &run.draft);
    EXPECT_NE(&call.character, &character());
    EXPECT_EQ(call.character.nick, "Бегун");
    EXPECT_EQ(&call.session, &server.sessionState);
    EXPECT_EQ(&call.players, &server.players);
    EXPECT_EQ(&call.auction, &server.auction);
    EXPECT_EQ(&call.clans, &server.clans);
    EXPECT_EQ(&call.moderators, &server.options.moderators);
    EXPECT_EQ(&call.access, &server.options.access);
    EXPECT_EQ(&call.warEnemies, &server.options.warEnemies);
    EXPECT_EQ(call.dataDir, folder.path());
    EXPECT_TRUE(call.eventsRunning);
    EXPECT_EQ(call.seaRole, "captain");
    EXPECT_EQ(call.clanWar, "started");
    EXPECT_EQ(call.partyLootMode, 3);
    EXPECT_EQ(call.now, kRunNow);
}

// What a handler changes in the character, the clan and the memory is kept whole when the command
// succeeds, and put back whole when it is refused, when the store refuses it, or when the handler
// finds nothing to do.
TEST_F(CommandRunTest, TheCharacterTheClanAndTheMemoryAreKeptOrPutBackTogether) {
    enum class End { Succeeds, Refused, StoreRefuses, NothingToDo };
    const struct {
        const char* name;
        End end;
        bool kept;
    } cases[] = {
        {"succeeds", End::Succeeds, true},
        {"refused", End::Refused, false},
        {"the store refuses", End::StoreRefuses, false},
        {"nothing to do", End::NothingToDo, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const int moneyBefore = character().gameMoney;
        const std::string clanBefore = clanDescription();
        const std::string wanted = std::string("Описание: ") + tc.name;
        if (tc.end == End::StoreRefuses) server.clans.failNextSave();
        DevServer::Impl::CommandRun run(server, character(), msg, kRunNow);
        const bool ran = run.run([&](CommandCall& call) {
            call.character.gameMoney += 7;
            call.changed = true;
            (*call.clans.stateRef(devcontent::kDevClanId))["description"] = wanted;
            call.session.trades[uid] = TradeSide{uid + 1, 5, "", false};
            if (tc.end == End::Refused) call.fail("Нельзя");
            return tc.end != End::NothingToDo;
        });
        EXPECT_EQ(ran, tc.end != End::NothingToDo);
        EXPECT_EQ(run.call.ok, tc.end != End::Refused && tc.end != End::StoreRefuses);
        EXPECT_EQ(character().gameMoney, tc.kept ? moneyBefore + 7 : moneyBefore);
        EXPECT_EQ(clanDescription(), tc.kept ? wanted : clanBefore);
        EXPECT_EQ(storedClanDescription(), tc.kept ? wanted : clanBefore);
        EXPECT_EQ(server.sessionState.trades.count(uid), tc.kept ? 1u : 0u);
        server.sessionState.trades.clear();
    }
}

}  // namespace command_run_tests
}  // namespace qm::devserver
