// The running events of --events (the fair counting arrivals in its area, the hunt) and the clan
// war of --clan_war, as the double sends them.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "devserver/content/ClanFacts.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/tests/DevServerTestSupport.h"

using namespace std::chrono_literals;
namespace dc = qm::devcontent;

namespace {

/// The events map of the first "eventsInfo" collected.
core::Amf eventsInfoOf(qm::test::PeerPlayer& peer) {
    // Without the event in 5 s the result is an empty Amf instead of a crash, and the caller's own
    // checks then fail.
    auto info = peer.waitFor("eventsInfo", 5s);
    return info ? info->get("events") : core::Amf();
}

// Follows a link as the client does. A call without a reply gives an empty Amf, so the tests
// assert "status" before they wait for the events of the arrival.
core::Amf walk(qm::test::PeerPlayer& peer, int linkId) {
    core::Amf args(core::AmfKind::Array);
    args["id"] = linkId;
    auto reply = peer.call("processLink", args);
    return reply ? *reply : core::Amf();
}

}  // namespace

TEST(RunningEvents, EntrySendsThePadsEventsOnlyWithTheOption) {
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option ? "--events" : "no option");
        // Each pass has a server process of its own, which is why the same address can sign up in
        // both.
        qm::test::DevServerProcess server;
        std::vector<std::string> args;
        if (option) args.push_back("--events");
        ASSERT_TRUE(server.start(args)) << server.stderrText();
        qm::test::PeerPlayer peer(server);
        ASSERT_TRUE(peer.signUp("fair@example.ru", "Гость", 1, "secret77"));
        ASSERT_TRUE(peer.enter());
        const core::Amf events = eventsInfoOf(peer);
        ASSERT_TRUE(events.isArray());
        EXPECT_TRUE(events.find(std::to_string(dc::kCatacombEventId)));
        // Together with the check above, a size of 1 proves that the catacomb stands alone. With
        // the option the fair and the hunt make it 3.
        EXPECT_EQ(events.members().size(), option ? 3u : 1u);
        if (option) {
            const core::Amf& fair = events.get(std::to_string(dc::kFairEventId));
            EXPECT_TRUE(fair.get("active").toBool());
            // Signing up and entering do not count as an arrival.
            EXPECT_EQ(fair.get("attrs").get("visits").toInt(), 0);
            const core::Amf& hunt = events.get(std::to_string(dc::kHuntEventId));
            EXPECT_EQ(hunt.get("attrs").get("wolves").toInt(), dc::kHuntWolves);
            EXPECT_LT(hunt.get("finishTime").toDouble(), fair.get("finishTime").toDouble()) << "the hunt ends first";
        }
        // No war without --clan_war.
        peer.poll(300ms);
        EXPECT_TRUE(peer.events("clanWarDeclared").empty());
        peer.disconnect();
        EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
}

TEST(RunningEvents, ArrivalsInTheFairsAreaCountUpToItsEndAndSurviveARestart) {
    qm::test::DevServerProcess server;
    ASSERT_TRUE(server.start({"--events"})) << server.stderrText();
    qm::test::PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("visits@example.ru", "Путник", 1, "secret77"));
    ASSERT_TRUE(peer.enter());
    // The result is not needed: this waits until the entry has sent its events, so that the first
    // walk starts after them.
    eventsInfoOf(peer);
    const int toFair = dc::freeWalkLinkId(dc::kAreaCount);  // area 1 -> 2, free of vigour
    const int back = 2;                                      // area 2 -> 1
    struct Arrival {
        int visits;  // 0: the fair ends
    };
    // The first two arrivals send the count, 1 and then 2. The third sends no number to check but
    // the end of the fair.
    const Arrival arrivals[] = {{1}, {2}, {0}};
    for (std::size_t i = 0; i < std::size(arrivals); ++i) {
        SCOPED_TRACE("arrival " + std::to_string(i + 1));
        // Old events must go first, or waitFor could return the update of the arrival before.
        peer.clearEvents();
        ASSERT_TRUE(walk(peer, toFair).get("status").toBool());
        auto updated = peer.waitFor("eventUpdated", 5s);
        ASSERT_TRUE(updated);
        EXPECT_EQ(updated->get("id").toInt(), dc::kFairEventId);
        if (arrivals[i].visits == 0) {
            EXPECT_FALSE(updated->get("active").toBool());
            // A missing "active" would read as false too, so the key itself must be there.
            EXPECT_TRUE(updated->find("active"));
        } else {
            EXPECT_EQ(updated->get("attrs").get("visits").toInt(), arrivals[i].visits);
        }
        // Done after the first arrival, so that a count of 1 has to survive and the next arrival
        // must make it 2. The character also keeps its area, since the walk back from area 2 still
        // works.
        if (i == 0) {
            // A restart keeps the count.
            peer.disconnect();
            EXPECT_EQ(server.stop(), 0);
            ASSERT_TRUE(server.start({"--events"})) << server.stderrText();
            // The peer has to be given the restarted server before it can enter again.
            peer.useServer(server);
            ASSERT_TRUE(peer.enterAgain());
            EXPECT_EQ(eventsInfoOf(peer).get(std::to_string(dc::kFairEventId)).get("attrs").get("visits").toInt(), 1);
        }
        peer.clearEvents();
        ASSERT_TRUE(walk(peer, back).get("status").toBool());
        // The way back is an arrival in area 1, which must send no update, so a short wait stands
        // in for an event that never comes.
        peer.poll(200ms);
        EXPECT_TRUE(peer.events("eventUpdated").empty()) << "only arrivals in the fair's area count";
    }
    // Ended for the character: later entries list only the catacomb and the hunt.
    peer.clearEvents();
    ASSERT_TRUE(peer.enterAgain());
    // The events were cleared before this entry, so this is the new list and not one from an
    // earlier entry.
    const core::Amf events = eventsInfoOf(peer);
    EXPECT_FALSE(events.find(std::to_string(dc::kFairEventId)));
    EXPECT_TRUE(events.find(std::to_string(dc::kHuntEventId)));
    peer.disconnect();
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

TEST(RunningEvents, TheClanWarIsDeclaredOrStartedAfterTheFullRecord) {
    for (const char* war : {"declared", "started"}) {
        SCOPED_TRACE(war);
        qm::test::DevServerProcess server;
        // The war is tried with a character in a clan, which the role option provides.
        ASSERT_TRUE(server.start({"--clan_role=member", std::string("--clan_war=") + war})) << server.stderrText();
        qm::test::PeerPlayer peer(server);
        ASSERT_TRUE(peer.signUp("war@example.ru", "Воин", 1, "secret77"));
        ASSERT_TRUE(peer.enter());
        // Both values send the declaration: a started war is declared first.
        auto declared = peer.waitFor("clanWarDeclared", 5s);
        ASSERT_TRUE(declared);
        EXPECT_GT(declared->get("clanWarStartTime").toDouble(), 0);
        // Gives the start of the war time to arrive, or to prove absent when the war is only
        // declared.
        peer.poll(300ms);
        const auto started = peer.events("clanWarStarted");
        // The loop variable is a plain pointer, so it is made a string to compare the text and not
        // the address.
        if (std::string(war) == "declared") {
            EXPECT_TRUE(started.empty());
        } else {
            ASSERT_EQ(started.size(), 1u);
            const core::Amf& enemy = started[0].get("oppClan");
            EXPECT_EQ(enemy.get("title").toString(), dc::kWarEnemyTitle);
            EXPECT_EQ(enemy.get("score").toInt(), dc::kWarEnemyScore);
            EXPECT_EQ(enemy.get("level").toInt(), dc::kWarEnemyLevel);
        }
        peer.disconnect();
        EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
    // A bad value is refused at start.
    qm::test::DevServerProcess refused;
    // The start itself must fail, so there is no server to stop afterwards.
    EXPECT_FALSE(refused.start({"--clan_war=maybe"}));
}
