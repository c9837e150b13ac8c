// The dice table of the double: the seat through the table's link, the rolls, the refusals and
// the end with the fund shared, by a settable clock and seeded faces.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "devserver/content/MiniGameFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver::test {
namespace {

namespace dc = devcontent;

// Seats one character at the dice table, rolls for him and ends the game, checking money, events
// and refusals at each step. Commands go through runGameCommand with the fixture's character and
// its clock, while the end of the game is asked for directly with finishDueDiceGame. The game is
// reached through the test session and not through the character, so a scenario that needs an
// empty table restarts the session first. A seat must come before any roll, and the stake leaves
// the character's money at the seat.
class DiceCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded faces make a run repeatable. The tests still name no face, they compare scores
        // with the sums of what was rolled.
        setDiceSeed(test::testSession(), 7);
        c.uid = 5;
        c.nick = "Игрок";
        c.areaId = dc::kStartAreaId;
        c.gameMoney = 500;
    }
    CommandCall seat() {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = "processLink";
        msg["seq"] = 1;
        // The link id is computed from the area count, so the test follows when areas are added.
        msg["id"] = dc::diceTableLinkId(dc::kAreaCount);
        return runGameCommand(c, msg, now);
    }
    CommandCall roll() {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = "makeDiceRoll";
        msg["seq"] = 2;
        return runGameCommand(c, msg, now);
    }
    // Keeps the order of the events, so one comparison checks both which events were sent and
    // their sequence.
    static std::vector<std::string> kinds(const CommandCall& call) {
        std::vector<std::string> out;
        for (const core::Amf& e : call.events) out.push_back(e.get("evt").toString());
        return out;
    }

    Character c;
    double now = 1000;
};

TEST_F(DiceCommandsTest, TheTableSeatsOncePerGameAndOnlyWithTheStake) {
    struct Case {
        const char* what;
        int money;
        bool playing;
        const char* error;
    };
    // The first row is one coin short of the stake. The second can pay, so only the running game
    // can refuse it.
    for (const Case& k : {Case{"without the stake", dc::kDiceStake - 1, false, "Недостаточно денег"},
                          Case{"during a game", 500, true, "Вы уже играете"}}) {
        test::restartTestSession();
        c.gameMoney = 500;
        if (k.playing) ASSERT_TRUE(seat().ok);
        // Set after the first seat, which has already taken a stake, so the money check below
        // starts from a known sum.
        c.gameMoney = k.money;
        const CommandCall call = seat();
        EXPECT_FALSE(call.ok) << k.what << " " << call.note;
        EXPECT_EQ(call.error, k.error) << k.what;
        EXPECT_EQ(c.gameMoney, k.money) << k.what;
        EXPECT_TRUE(call.events.empty()) << k.what;
    }

    // Ends the game left by the "during a game" row, which would refuse this seat too.
    test::restartTestSession();
    c.gameMoney = 500;
    const CommandCall call = seat();
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.gameMoney, 500 - dc::kDiceStake);
    ASSERT_EQ(kinds(call), (std::vector<std::string>{"userInfo", "diceInfo"}));
    const core::Amf& info = call.events[1];
    EXPECT_EQ(info.get("tplId").toInt(), dc::kDiceTplId);
    // The fund holds three stakes, one for each player, though the character pays only his own.
    EXPECT_EQ(info.get("fund").toInt(), 3 * dc::kDiceStake);
    EXPECT_DOUBLE_EQ(info.get("started").toDouble(), now);
    EXPECT_EQ(info.get("players").members().size(), 3u);
    // The players are keyed by uid, here the 5 of SetUp. The member is present while a game runs
    // and gone from the final record.
    EXPECT_TRUE(info.get("players").get("5").hasKey("nextRollDices"));
    EXPECT_EQ(info.get("players").get("95901").get("nick").toString(), "");
    EXPECT_EQ(info.get("players").get("95902").get("nick").toString(), "Боцман");
}

TEST_F(DiceCommandsTest, RollsAreRefusedOutsideAGameAndAfterTheTurnEnds) {
    CommandCall outside = roll();
    EXPECT_FALSE(outside.ok);
    EXPECT_EQ(outside.error, "Вы не играете в кости");

    ASSERT_TRUE(seat().ok);
    int rolls = 0;
    int score = 0;
    bool lost = false;
    // The loop ends at the first refused roll. The bound on rolls inside it makes a server that
    // never refuses fail instead of looping forever.
    while (true) {
        const CommandCall call = roll();
        if (!call.ok) break;
        ++rolls;
        ASSERT_GE(call.events.size(), 1u);
        const core::Amf& own = call.events.front();
        EXPECT_EQ(own.get("evt").toString(), "diceRollInfo");
        EXPECT_EQ(own.get("nick").toString(), "Игрок");
        int sum = 0;
        for (const auto& [key, face] : own.get("roll").members()) {
            EXPECT_GE(face.toInt(), 1);
            EXPECT_LE(face.toInt(), 6);
            sum += face.toInt();
        }
        // The score is cumulative: after 9, faces 4 and 3 must give 16.
        EXPECT_EQ(own.get("score").toInt(), score + sum);
        score = own.get("score").toInt();
        lost = own.get("looser").toBool();
        // Reaching the maximum exactly is no loss, only going past it is.
        EXPECT_EQ(lost, score > dc::kDiceMaxScore);
        ASSERT_LE(rolls, dc::kDiceRoundRolls);
    }
    EXPECT_TRUE(lost || score >= dc::kDiceMaxScore || rolls == dc::kDiceRoundRolls);
    // The game is over once everyone stopped: no further roll is taken.
    const CommandCall after = roll();
    EXPECT_FALSE(after.ok);
}

TEST_F(DiceCommandsTest, TheEndTimeSharesTheFundAmongTheBestScores) {
    ASSERT_TRUE(seat().ok);
    // Read after the stake was taken, so the last money check sees the prize alone.
    const int moneyAfterStake = c.gameMoney;
    std::vector<core::Amf> events;
    now += dc::kDiceDuration - 1;
    // One second before the end nothing is due, and the very second of the end already counts.
    EXPECT_FALSE(finishDueDiceGame(test::testSession(), c, now, events));
    now += 1;
    ASSERT_TRUE(finishDueDiceGame(test::testSession(), c, now, events));
    // The player never rolled; the bots played their game to its end before the record.
    const core::Amf* record = nullptr;
    std::set<std::string> botsRolled;
    for (const core::Amf& e : events) {
        if (e.get("evt").toString() == "diceRollInfo") {
            EXPECT_EQ(record, nullptr);
            botsRolled.insert(e.get("nick").toString());
        }
        if (e.get("evt").toString() == "diceInfo") record = &e;
    }
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(botsRolled.size(), static_cast<std::size_t>(dc::kDiceBotCount));
    EXPECT_GT(record->get("finished").toDouble(), 0);
    int prizes = 0;
    bool botStanding = false;
    for (const auto& [key, player] : record->get("players").members()) {
        EXPECT_FALSE(player.hasKey("nextRollDices")) << key;
        // Summed over the bots as well: the whole fund must be paid out, with no remainder lost
        // when it is shared.
        prizes += player.get("prize").toInt();
        if (player.get("bot").toBool()) {
            EXPECT_GT(player.get("score").toInt(), 0) << key;
            botStanding = botStanding || !player.get("looser").toBool();
        }
    }
    // The player's 0 wins only when both bots went past the maximum.
    const core::Amf& own = record->get("players").get(std::to_string(c.uid));
    // Any bot within the maximum has more than 0 and so beats the player.
    EXPECT_EQ(own.get("winner").toBool(), !botStanding);
    EXPECT_EQ(prizes, dc::kDiceFund);
    EXPECT_EQ(c.gameMoney, moneyAfterStake + own.get("prize").toInt());
    EXPECT_EQ(diceGameEnd(test::testSession(), c.uid), 0);
    EXPECT_FALSE(roll().ok);
}

}  // namespace
}  // namespace qm::devserver::test
