// The ancient capital's battleground: the teams the double forms from the players standing there,
// the record each member gets ("bgInfo" with its own team only, so the other team's players fill
// the location's figure slots), and the records kept current as players come, walk away and leave.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "devserver/content/CapitalFacts.h"
#include "devserver/server/CapitalBattleground.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;
using qm::devserver::CapitalRoster;
using Ids = std::set<std::string>;

TEST(CapitalRoster, TeamsFillTheSmallerSideAndKeepAMembersTeam) {
    struct Step {
        char what;  // 'j' join, 'l' leave
        int uid;
        int team;  // the team given or left (0: none)
    };
    const Step steps[] = {
        {'j', 10, 1}, {'j', 11, 2}, {'j', 12, 1}, {'j', 10, 1},  // a member joining again keeps its team
        {'j', 13, 2}, {'l', 10, 1}, {'l', 10, 0},                // the second leave finds nobody
        {'j', 14, 1},                                            // team 1 is the smaller now
        {'l', 11, 2}, {'l', 13, 2}, {'j', 15, 2}, {'j', 10, 2},  // and then team 2, twice over
    };
    CapitalRoster roster;
    for (const Step& s : steps) {
        const int got = s.what == 'j' ? roster.join(s.uid) : roster.leave(s.uid);
        EXPECT_EQ(got, s.team) << s.what << " " << s.uid;
    }
    EXPECT_EQ(roster.members(1), (std::vector<int>{12, 14}));
    EXPECT_EQ(roster.members(2), (std::vector<int>{10, 15}));
    EXPECT_EQ(roster.teamOf(11), 0);

    // A member's record: the capital's template and phase, its team, that team's members only.
    const core::Amf info = capitalBgInfo(roster, 14, [](int uid) {
        core::Amf record(core::AmfKind::Array);
        if (uid == 12) return core::Amf();  // a member whose character is gone is left out
        record["id"] = uid;
        record["nick"] = "n" + std::to_string(uid);
        return record;
    });
    EXPECT_EQ(info.get("evt").toString(), "bgInfo");
    EXPECT_EQ(info.get("tplId").toInt(), dc::kCapitalBgTplId);
    EXPECT_EQ(info.get("phaseId").toInt(), dc::kCapitalBgPhaseId);
    EXPECT_EQ(info.get("team").toInt(), 1);
    EXPECT_EQ(memberNames(info.get("users")), Ids{"14"});
    EXPECT_EQ(info.get("users").get("14").get("nick").toString(), "n14");
    EXPECT_EQ(info.get("users").get("14").get("team").toInt(), 1);
}

class CapitalOnTheWire : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start({})) << server.stderrText(); }
    void TearDown() override {
        if (server.running()) EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
    /// Signs the peer up, enters it in the first location and walks it to the capital; the
    /// "bgInfo" it got there.
    core::Amf toCapital(PeerPlayer& peer, const std::string& nick) {
        EXPECT_TRUE(peer.signUp(nick + "@capital.example.org", nick));
        EXPECT_TRUE(peer.enter());
        EXPECT_TRUE(peer.waitFor("chatUsers")) << "the first location's players";
        peer.clearEvents();
        EXPECT_TRUE(peer.walk(dc::capitalLinkId(dc::kAreaCount)));
        const auto info = peer.waitFor("bgInfo");
        EXPECT_TRUE(info) << nick;
        return info ? *info : core::Amf();
    }
    static std::string id(const PeerPlayer& p) { return std::to_string(p.uid()); }
    /// The next "bgInfo" the peer is sent (collected events forgotten).
    static core::Amf nextInfo(PeerPlayer& peer) {
        const auto info = peer.waitFor("bgInfo");
        EXPECT_TRUE(info);
        return info ? *info : core::Amf();
    }
    DevServerProcess server;
};

TEST_F(CapitalOnTheWire, ArrivalsFormTwoTeamsAndEveryMemberKnowsOnlyItsOwn) {
    PeerPlayer a(server), b(server), c(server);
    core::Amf info = toCapital(a, "Ася");
    EXPECT_EQ(info.get("tplId").toInt(), dc::kCapitalBgTplId);
    EXPECT_EQ(info.get("phaseId").toInt(), dc::kCapitalBgPhaseId);
    EXPECT_EQ(info.get("team").toInt(), 1);
    EXPECT_EQ(memberNames(info.get("users")), Ids{id(a)});
    EXPECT_EQ(info.get("users").get(id(a)).get("nick").toString(), "Ася");
    a.clearEvents();

    info = toCapital(b, "Богдан");
    EXPECT_EQ(info.get("team").toInt(), 2);
    EXPECT_EQ(memberNames(info.get("users")), Ids{id(b)});
    // The record comes ahead of the location's lists (read up to the record, none is there yet),
    // whose players are both teams.
    EXPECT_TRUE(b.events("chatUsers").empty());
    const auto users = b.waitFor("chatUsers");
    ASSERT_TRUE(users);
    EXPECT_EQ(memberNames(users->get("users")), (Ids{id(a), id(b)}));
    // The other team's player hears of the arrival as a location player, not as a teammate (a
    // teammate's list would have come ahead of the location's change).
    ASSERT_TRUE(a.waitFor("chatUsersDiff"));
    EXPECT_TRUE(a.events("bgInfo").empty());
    a.clearEvents();

    // A third one makes team 1 two strong: its teammate gets the list anew, the other team nothing.
    b.clearEvents();
    info = toCapital(c, "Вера");
    EXPECT_EQ(info.get("team").toInt(), 1);
    EXPECT_EQ(memberNames(info.get("users")), (Ids{id(a), id(c)}));
    info = nextInfo(a);
    EXPECT_EQ(info.get("team").toInt(), 1);
    EXPECT_EQ(memberNames(info.get("users")), (Ids{id(a), id(c)}));
    ASSERT_TRUE(b.waitFor("chatUsersDiff"));
    EXPECT_TRUE(b.events("bgInfo").empty());

    // The figures' link holds no walk: clicking through to it changes nothing.
    EXPECT_TRUE(a.walk(dc::capitalFiguresLinkId(dc::kAreaCount)));
    a.clearEvents();
    c.clearEvents();

    // Walking away ends the walker's record and shrinks its team's list.
    ASSERT_TRUE(a.walk(dc::capitalBackLinkId(dc::kAreaCount)));
    ASSERT_TRUE(a.waitFor("bgFinish"));
    info = nextInfo(c);
    EXPECT_EQ(memberNames(info.get("users")), Ids{id(c)});
    c.clearEvents();

    // Leaving the game does the same for the ones still standing there; the next arrival joins
    // the side that is smaller then.
    // (A list of the walk above may still be on its way: the one that counts names B as gone.)
    b.disconnect();
    ASSERT_TRUE(c.waitFor("chatUsersDiff", 10s, [&](const core::Amf& e) { return e.get("usersOut").hasKey(id(b)); }));
    ASSERT_TRUE(server.waitForLine("capital left " + id(b) + " team 2 members 0 told 0"));
    c.clearEvents();
    a.clearEvents();
    ASSERT_TRUE(a.walk(dc::capitalLinkId(dc::kAreaCount)));
    info = nextInfo(a);
    EXPECT_EQ(info.get("team").toInt(), 2);
    EXPECT_EQ(memberNames(info.get("users")), Ids{id(a)});

    // Entering while standing in the capital brings the record again, on the smaller side.
    c.clearEvents();
    a.disconnect();
    ASSERT_TRUE(c.waitFor("chatUsersDiff", 10s, [&](const core::Amf& e) { return e.get("usersOut").hasKey(id(a)); }));
    EXPECT_TRUE(server.waitForLine("capital left " + id(a) + " team 2 members 0 told 0"));
    ASSERT_TRUE(a.enterAgain());
    info = nextInfo(a);
    EXPECT_EQ(info.get("team").toInt(), 2);
    EXPECT_EQ(memberNames(info.get("users")), Ids{id(a)});
}

}  // namespace
}  // namespace qm::test
