// The double's battle queues: refusals change nothing, bids and raises take only the difference,
// a decline gives the bid back, places and bids of three bidders, and the other characters
// online hear the queue while the ones offline do not.

#include <gtest/gtest.h>

#include "devserver/content/QueueFacts.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver::test {
namespace {

using core::Amf;

// Each value keeps its own AMF kind, so 101, "101" and 101.5 reach the handler as a whole number,
// a text and a fraction. The refusal cases below depend on that difference.
Amf queueCommand(const std::string& name, std::initializer_list<std::pair<const char*, Amf>> members) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = name;
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

// With the defaults a player may join queues 101 to 104, and its 1000 coins cover a first bid of
// 500 with 500 left for a raise.
Character queuePlayer(int uid, int kind = 1, int level = 5, int money = 1000) {
    Character c;
    c.uid = uid;
    c.nick = "p" + std::to_string(uid);
    c.kind = kind;
    c.level = level;
    c.gameMoney = money;
    c.realMoney = 50;
    return c;
}

// The queues live in testSession(), not in the characters, so a join by one character shows in the
// view of another. A bid is paid out of the character's gameMoney, so it shows on both sides.
class QueueCommands : public ::testing::Test {
protected:
    CommandCall run(Character& c, const Amf& msg, double now = 1000) {
        return runGameCommand(c, msg, now);
    }
    // Calls the handler directly so that the call can carry the players online. The table's result
    // is dereferenced unchecked: "cmd" must name a command of the table.
    CommandCall runWith(Character& c, const Amf& msg, TestPlayers& online, double now = 1000) {
        CommandCall call = test::commandCall(c, msg, now, test::CallParts().with(&online));
        (*gameCommandTable().find(msg.get("cmd").toString()))(call);
        return call;
    }
    // The first event of that name, or null. The pointer leads into call.events, so the call must
    // outlive it and may not be a temporary.
    static const Amf* eventNamed(const CommandCall& call, const std::string& name) {
        for (const Amf& e : call.events)
            if (e.get("evt").toString() == name) return &e;
        return nullptr;
    }
    // Asks for all queues as this character and picks one. The key is the queue's own id, not the
    // template id that a join takes: template 103 is queue 13, 101 is 11, 106 is 16. "teamId",
    // "bid" and "place" are those of the asking character.
    Amf viewOf(Character& c, int queueId, double now = 1000) {
        CommandCall call = run(c, queueCommand("getQueuesInfo", {}), now);
        return call.replyFields.get("queueList").get(std::to_string(queueId));
    }
};

TEST_F(QueueCommands, RefusalsChangeNothing) {
    Character busy = queuePlayer(7);
    busy.fight.id = "fight-1";
    Character low = queuePlayer(8, 1, 60);
    Character joined = queuePlayer(9);
    ASSERT_TRUE(run(joined, queueCommand("queueJoin", {{"queueTplId", 101}})).ok);
    // The bid leaves 500 coins and raises the next minimum to 600. That is why 550 is refused
    // below as too small and 5000 as too much money.
    ASSERT_TRUE(run(joined, queueCommand("queueJoin", {{"queueTplId", 103}, {"bid", 500}})).ok);
    struct Case {
        Character* who;
        Amf msg;
        const char* error;
    };
    // A missing id, a text and a fraction get the same answer as an unknown template. A missing
    // team, team 3 and a text team also share one answer. For a decline, queue 12, which exists
    // but was not joined, and the unknown 99 both mean "not in the queue", while no id at all
    // means "not found".
    const Case cases[] = {
        {&joined, queueCommand("queueJoin", {}), "Очередь не найдена"},
        {&joined, queueCommand("queueJoin", {{"queueTplId", "101"}}), "Очередь не найдена"},
        {&joined, queueCommand("queueJoin", {{"queueTplId", 101.5}}), "Очередь не найдена"},
        {&joined, queueCommand("queueJoin", {{"queueTplId", 999}}), "Очередь не найдена"},
        {&busy, queueCommand("queueJoin", {{"queueTplId", 101}}), "Вы уже в бою"},
        {&joined, queueCommand("queueJoin", {{"queueTplId", 108}}), "Очередь недоступна"},
        {&low, queueCommand("queueJoin", {{"queueTplId", 101}}), "Ваш уровень не подходит"},
        {&joined, queueCommand("queueJoin", {{"queueTplId", 104}}), "Команда не найдена"},
        {&joined, queueCommand("queueJoin", {{"queueTplId", 104}, {"team", 3}}), "Команда не найдена"},
        {&joined, queueCommand("queueJoin", {{"queueTplId", 104}, {"team", "x"}}), "Команда не найдена"},
        {&joined, queueCommand("queueJoin", {{"queueTplId", 101}}), "Вы уже в очереди"},
        {&joined, queueCommand("queueJoin", {{"queueTplId", 103}, {"bid", 550}}), "Ставка слишком мала"},
        {&low, queueCommand("queueJoin", {{"queueTplId", 103}, {"bid", 400}}), "Ваш уровень не подходит"},
        {&joined, queueCommand("queueJoin", {{"queueTplId", 103}, {"bid", 5000}}), "Недостаточно денег"},
        {&joined, queueCommand("queueDecline", {{"id", 12}}), "Вы не в очереди"},
        {&joined, queueCommand("queueDecline", {{"id", 99}}), "Вы не в очереди"},
        {&joined, queueCommand("queueDecline", {}), "Очередь не найдена"},
    };
    const Amf before = viewOf(joined, 13);
    for (const Case& c : cases) {
        // Taken anew for each case, since the cases use different characters. Comparing the stored
        // form finds a changed field even when the handler leaves call.changed false.
        const auto stored = storedCharacter(*c.who);
        CommandCall call = run(*c.who, c.msg);
        EXPECT_FALSE(call.ok) << c.error;
        EXPECT_EQ(call.error, c.error);
        EXPECT_FALSE(call.changed) << c.error;
        EXPECT_TRUE(call.events.empty()) << c.error;
        EXPECT_TRUE(call.logLines.empty()) << c.error;
        EXPECT_EQ(storedCharacter(*c.who), stored) << c.error;
    }
    // The encoded bytes cover the whole view at once: bid, minimum, place and totals must all be
    // as they were before the refusals.
    EXPECT_EQ(viewOf(joined, 13).encodeToVector(), before.encodeToVector());
    EXPECT_EQ(viewOf(joined, 11).get("teamId").toInt(), 0);
    // A plain queue ignores a bid; the dice queue takes any level.
    Character other = queuePlayer(10);
    ASSERT_TRUE(run(other, queueCommand("queueJoin", {{"queueTplId", 102}, {"bid", 300}})).ok);
    EXPECT_EQ(other.gameMoney, 1000);
    EXPECT_TRUE(run(low, queueCommand("queueJoin", {{"queueTplId", 106}})).ok);
}

// The money goes 1000, 500, 300 and back to 1000: the bid of 500, the raise to 700 for 200 more,
// then the decline that returns all 700 and not just the last payment.
TEST_F(QueueCommands, BidsRaisesAndDecline) {
    Character a = queuePlayer(1);
    CommandCall join = run(a, queueCommand("queueJoin", {{"queueTplId", 103}, {"bid", 500}}));
    ASSERT_TRUE(join.ok) << join.error;
    EXPECT_TRUE(join.changed);
    EXPECT_EQ(a.gameMoney, 500);
    ASSERT_NE(eventNamed(join, "userInfo"), nullptr);
    EXPECT_EQ(eventNamed(join, "userInfo")->get("money").get("1").toInt(), 500);
    const Amf* updated = eventNamed(join, "queueUpdated");
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(updated->get("id").toInt(), 13);
    EXPECT_EQ(updated->get("bid").toInt(), 500);
    // The player's own bid plus the step of 100: 500 + 100.
    EXPECT_EQ(updated->get("minBid").toInt(), 600);
    EXPECT_EQ(updated->get("place").toInt(), 1);
    // The join is logged with the uid and the template id 103, and team 0 stands for no team
    // given. The decline further down is logged with the queue id 13 instead.
    EXPECT_EQ(join.logLines, (std::vector<std::string>{"queueJoin 1 103 team 0 bid 500"}));
    // A raise takes only the difference.
    ASSERT_TRUE(run(a, queueCommand("queueJoin", {{"queueTplId", 103}, {"bid", 700}})).ok);
    EXPECT_EQ(a.gameMoney, 300);
    EXPECT_EQ(viewOf(a, 13).get("bid").toInt(), 700);
    CommandCall leave = run(a, queueCommand("queueDecline", {{"id", 13}}));
    ASSERT_TRUE(leave.ok);
    EXPECT_EQ(a.gameMoney, 1000);
    ASSERT_NE(eventNamed(leave, "queueDeclined"), nullptr);
    EXPECT_EQ(eventNamed(leave, "queueDeclined")->get("id").toInt(), 13);
    EXPECT_EQ(leave.logLines, (std::vector<std::string>{"queueDecline 1 13"}));
    EXPECT_EQ(viewOf(a, 13).get("totalBid").toInt(), 0);
}

TEST_F(QueueCommands, PlacesAndBidsOfThreeBidders) {
    Character a = queuePlayer(1), b = queuePlayer(2), c = queuePlayer(3);
    ASSERT_TRUE(run(a, queueCommand("queueJoin", {{"queueTplId", 103}, {"bid", 600}})).ok);
    ASSERT_TRUE(run(b, queueCommand("queueJoin", {{"queueTplId", 103}, {"bid", 800}})).ok);
    EXPECT_EQ(viewOf(a, 13).get("stableBid").toInt(), 500);  // two bidders fit
    // A first bid may equal another bidder's: only the order of joining then separates the two.
    ASSERT_TRUE(run(c, queueCommand("queueJoin", {{"queueTplId", 103}, {"bid", 600}})).ok);
    EXPECT_EQ(viewOf(b, 13).get("place").toInt(), 1);
    EXPECT_EQ(viewOf(a, 13).get("place").toInt(), 2);  // the earlier of equal bids
    EXPECT_EQ(viewOf(c, 13).get("place").toInt(), 3);
    EXPECT_EQ(viewOf(c, 13).get("stableBid").toInt(), 700);  // the bid at place 2 plus the step
    // All three bids count, also the one at place 3: 600 + 800 + 600.
    EXPECT_EQ(viewOf(c, 13).get("totalBid").toInt(), 2000);
    Character d = queuePlayer(4);
    // Places start at 1, so 0 tells a character that it has no bid here.
    EXPECT_EQ(viewOf(d, 13).get("place").toInt(), 0);
}

TEST_F(QueueCommands, CountsTeamsKindsAndTheScheduledStart) {
    // Levels 5 and 15 fall into different level groups, which the views key by "1" and "11".
    Character a = queuePlayer(1, 1), b = queuePlayer(2, 2), c = queuePlayer(3, 1, 15);
    ASSERT_TRUE(run(a, queueCommand("queueJoin", {{"queueTplId", 104}, {"team", 2}})).ok);
    ASSERT_TRUE(run(b, queueCommand("queueJoin", {{"queueTplId", 104}, {"team", 1}})).ok);
    EXPECT_EQ(viewOf(a, 14).get("teamId").toInt(), 2);
    // The outer key is the level group and the inner one the team: a stands in team 2 and b in
    // team 1, both in group "1".
    EXPECT_EQ(viewOf(a, 14).get("teamInfo").get("1").get("2").toInt(), 1);
    EXPECT_EQ(viewOf(a, 14).get("teamInfo").get("1").get("1").toInt(), 1);
    ASSERT_TRUE(run(a, queueCommand("queueJoin", {{"queueTplId", 102}})).ok);
    ASSERT_TRUE(run(b, queueCommand("queueJoin", {{"queueTplId", 102}})).ok);
    // Here the inner key is the kind. The character c has not joined queue 12 and belongs to
    // another group, yet it sees the same counts.
    EXPECT_EQ(viewOf(c, 12).get("kindInfo").get("1").get("1").toInt(), 1);
    EXPECT_EQ(viewOf(c, 12).get("kindInfo").get("1").get("2").toInt(), 1);
    ASSERT_TRUE(run(a, queueCommand("queueJoin", {{"queueTplId", 101}}), 1000).ok);
    // The second join, ten seconds later, must not move the start: it is still counted from the
    // first join at 1000.
    ASSERT_TRUE(run(c, queueCommand("queueJoin", {{"queueTplId", 101}}), 1010).ok);
    const Amf duel = viewOf(a, 11, 1020);
    EXPECT_EQ(duel.get("startTime").toDouble(), 1000 + devcontent::kQueueStartLead);
    EXPECT_EQ(duel.get("info").get("1").toInt(), 1);
    EXPECT_EQ(duel.get("info").get("11").toInt(), 1);
    // A passed start moves on by the lead when read.
    EXPECT_EQ(viewOf(a, 11, 1070).get("startTime").toDouble(), 1000 + 2 * devcontent::kQueueStartLead);
    ASSERT_TRUE(run(c, queueCommand("queueJoin", {{"queueTplId", 106}})).ok);
    // This queue gives one count of players instead of counts by level group.
    EXPECT_EQ(viewOf(a, 16).get("info").get("playersCnt").toInt(), 1);
    // The queues the character stands in, for its user info.
    const Amf listed = queueListOf(test::testSession(), a, 1070);
    EXPECT_TRUE(listed.hasKey("11"));
    EXPECT_TRUE(listed.hasKey("12"));
    EXPECT_TRUE(listed.hasKey("14"));
    EXPECT_FALSE(listed.hasKey("16"));
}

TEST_F(QueueCommands, OthersOnlineHearTheQueue) {
    Character a = queuePlayer(1), b = queuePlayer(2), offline = queuePlayer(3);
    TestPlayers online;
    // The map holds plain pointers to the characters above. Uid 3 is left out, which is all that
    // makes it offline.
    online.byUid = {{1, &a}, {2, &b}};
    ASSERT_TRUE(run(offline, queueCommand("queueJoin", {{"queueTplId", 104}, {"team", 1}})).ok);
    CommandCall join = runWith(a, queueCommand("queueJoin", {{"queueTplId", 104}, {"team", 2}}), online);
    ASSERT_TRUE(join.ok);
    // One event only: the sender gets none here and uid 3, though it stands in this very queue, is
    // not online. The character b hears it without having joined.
    ASSERT_EQ(join.othersEvents.size(), 1u);
    EXPECT_EQ(join.othersEvents[0].first, 2);
    const Amf& heard = join.othersEvents[0].second;
    EXPECT_EQ(heard.get("evt").toString(), "queueInfo");
    EXPECT_EQ(heard.get("teamId").toInt(), 0);  // as the other sees it
    EXPECT_EQ(heard.get("teamInfo").get("1").get("2").toInt(), 1);
    CommandCall leave = runWith(a, queueCommand("queueDecline", {{"id", 14}}), online);
    ASSERT_EQ(leave.othersEvents.size(), 1u);
    // The leaver is gone from team 2 in the view sent to b, so the event is built after the queue
    // has changed.
    EXPECT_EQ(leave.othersEvents[0].second.get("teamInfo").get("1").get("2").toInt(), 0);
}

// The duel's pair at its start: the first two of one level group in join order, each online, out
// of a fight and with health; before the start, none.
TEST_F(QueueCommands, TheDuelPairsTheFirstTwoReadyPlayersOfALevelGroupAtItsStart) {
    struct Case {
        const char* name;
        std::vector<int> levels;  // join order, uids 1, 2, ...
        int away;                 // this uid is offline (0: none)
        int fighting;             // this uid is in a fight (0: none)
        double at;                // seconds after the first join
        // The uids of the pair in join order, or {0, 0} for no pair.
        std::pair<int, int> want;
    };
    const double lead = devcontent::kQueueStartLead;
    // Levels 5, 6 and 7 share a group and 15 has another. With {15, 5, 7} uid 1 finds no partner,
    // so 2 and 3 fight. With {5, 6, 7} and uid 2 in a fight, 1 and 3 are paired over its head.
    const Case cases[] = {
        {"two of one group", {5, 7}, 0, 0, lead, {1, 2}},
        {"before the start", {5, 7}, 0, 0, lead - 1, {0, 0}},
        {"one alone", {5}, 0, 0, lead, {0, 0}},
        {"other level groups", {5, 15}, 0, 0, lead, {0, 0}},
        {"the first of the group skipped", {15, 5, 7}, 0, 0, lead, {2, 3}},
        {"a player away keeps its place", {5, 6, 7}, 1, 0, lead, {2, 3}},
        {"a player in a fight keeps its place", {5, 6, 7}, 0, 2, lead, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session outlasts a case and the uids start at 1 again, so a queue left from the last
        // case would refuse the joins as already made.
        testSession().queues = Queues();
        std::vector<Character> players;
        for (std::size_t i = 0; i < c.levels.size(); ++i) players.push_back(queuePlayer(static_cast<int>(i) + 1, 1, c.levels[i]));
        // All join at the same second, so the order of the calls alone decides who is first. The
        // fight is set only afterwards, because a character in a fight may not join.
        for (Character& p : players) ASSERT_TRUE(run(p, queueCommand("queueJoin", {{"queueTplId", 101}}), 1000).ok);
        TestPlayers online;
        for (Character& p : players) {
            if (p.uid == c.fighting) p.fight.id = "fight-1";
            // These pointers lead into the vector, so it must not grow from here on.
            if (p.uid != c.away) online.byUid[p.uid] = &p;
        }
        // The players away are known to the directory only as offline characters.
        struct Directory : TestPlayers {
            std::vector<Character>* all = nullptr;
            // Finds each player of the case, online or not, while byUid holds only those online.
            // The pairing thus meets an absent player as a known character who is not online.
            const Character* findByUid(int uid) const override {
                for (const Character& p : *all)
                    if (p.uid == uid) return &p;
                return nullptr;
            }
        } directory;
        directory.byUid = online.byUid;
        directory.all = &players;
        EXPECT_EQ(dueDuelPair(testSession(), directory, 1000 + c.at), c.want);
    }
}

}  // namespace
}  // namespace qm::devserver::test
