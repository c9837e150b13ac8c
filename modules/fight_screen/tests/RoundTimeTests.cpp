// The round timer's column: the countdown against the server's clock, its opacity, the closed
// notice, the damage and kills lines and the fight model's events it follows.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "gui/GUITimer.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/fight_screen/GUIRoundTime.h"
#include "modules/fight_screen/tests/FightScreenFixture.h"

namespace qm::test {
namespace {

// Fixture for the timer column. FightModel and CommandSender are reached through getInstance(), so
// what one test writes there is still there for the next.
class RoundTimeTest : public FightScreenTest {
protected:
    // Puts the closed flag, bg info, pvp flag and statistics back to zero or empty before the base
    // class tears down, so a pvp or closed fight left by one test cannot change the first state of
    // the next column.
    void TearDown() override {
        FightModel* fight = FightModel::getInstance();
        fight->setClosed(0);
        fight->setBgInfo(core::Amf());
        fight->setPvp(false);
        fight->setFightStats(0, 0);
        FightScreenTest::TearDown();
    }
    // Feeds the sender a response that holds nothing but "time", the way a server answer would set
    // the clock. The countdowns started afterwards are measured from this value.
    static void setServerTime(double time) {
        CommandSender::getInstance()->onResponse(object({{"time", time}}));
    }
    static std::string timerText(const GUIRoundTime& column) {
        return column.getRoundTimer()->getLabel()->getStoredText();
    }
};

TEST_F(RoundTimeTest, TheCountdownRunsFromTheServerClockToTheTurnsEnd) {
    auto column = GUIRoundTime::create();
    // Made invisible and stopped.
    EXPECT_EQ(column->getTurnLabel()->getOpacity(), 0);
    EXPECT_FALSE(column->getRoundTimer()->isRunning());
    EXPECT_EQ(column->getTurnLabel()->getStoredText(), "до конца хода");
    setServerTime(1000.0);
    struct Case {
        double end;
        const char* shown;
    };
    // With the clock at 1000, an end of 1075 leaves 75 seconds, shown as 01:15; 1009 leaves 9,
    // which checks the zero padding; the last leaves 3599, the longest time under an hour.
    const Case cases[] = {{1075.0, "01:15"}, {1009.0, "00:09"}, {1000.0 + 59 * 60 + 59, "59:59"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        column->startTimer(c.end, 1.f);
        EXPECT_EQ(timerText(*column), c.shown);
        EXPECT_TRUE(column->getRoundTimer()->isRunning());
        EXPECT_EQ(column->getTurnLabel()->getOpacity(), 255);
    }
    // Half opacity is 0.5 * 255 = 127.5, and the fraction is dropped.
    column->startTimer(1075.0, 0.5f);
    EXPECT_EQ(column->getTurnLabel()->getOpacity(), 127);
    // Counting down with the frames.
    for (int i = 0; i < 4; ++i) column->getRoundTimer()->update(0.5f);
    // Four frames of half a second take 2 seconds off the 75, which leaves 73.
    EXPECT_EQ(timerText(*column), "01:13");
    // Stopped where it is, and hidden.
    column->stopTimer();
    // A step this long would move a running countdown from 01:13 to 01:08, so the unchanged text
    // proves that frames no longer count.
    column->getRoundTimer()->update(5.f);
    EXPECT_EQ(timerText(*column), "01:13");
    EXPECT_FALSE(column->getRoundTimer()->isRunning());
    EXPECT_EQ(column->getTurnLabel()->getOpacity(), 0);
    column->setTimerOpacity(1.f);
    EXPECT_EQ(column->getTurnLabel()->getOpacity(), 255);
    column->setTimerOpacity(0.f);
    EXPECT_EQ(column->getTurnLabel()->getOpacity(), 0);

    // An end already past (or unreadable) reaches 00:00 on the next frame and stops.
    for (double end : {990.0, std::numeric_limits<double>::quiet_NaN()}) {
        // The clock still stands at 1000, so 990 is ten seconds gone. NaN fails every ordered
        // comparison, so it can slip past a plain "time is up" test; both ends must give the same
        // result.
        column->startTimer(end, 1.f);
        column->getRoundTimer()->update(1.f / 60);
        EXPECT_EQ(timerText(*column), "00:00");
        EXPECT_FALSE(column->getRoundTimer()->isRunning());
    }
}

TEST_F(RoundTimeTest, TheClosedNoticeAndTheKillsLineFollowTheFightInformation) {
    auto column = GUIRoundTime::create();
    FightModel* fight = FightModel::getInstance();
    struct Case {
        int closed;
        bool bg;
        bool pvp;
        bool notice;
    };
    // The notice needs closed to be -1 and the bg info to be empty; pvp has no say in it. The
    // kills line follows pvp alone.
    const Case cases[] = {
        {-1, false, false, true}, {-1, true, false, false}, {0, false, true, false}, {-1, false, true, true},
        {0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.closed) + (c.bg ? " bg" : "") + (c.pvp ? " pvp" : ""));
        fight->setClosed(c.closed);
        fight->setBgInfo(c.bg ? object({{"id", 3}}) : core::Amf());
        fight->setPvp(c.pvp);
        // Posted after all three values are set, so the column is checked against the whole case
        // and not a mix with the previous one.
        FightSeam::post(BusEvent::kFightInfoRead);
        EXPECT_EQ(column->getClosedFrame()->isVisible(), c.notice);
        EXPECT_EQ(column->getKillsView()->isVisible(), c.pvp);
        EXPECT_EQ(column->getClosedLabel()->getStoredText(), "бой закрыт");
    }
}

TEST_F(RoundTimeTest, TheCountersAreRewrittenFromTheModelKillsOnlyBetweenPlayers) {
    auto column = GUIRoundTime::create();
    FightModel* fight = FightModel::getInstance();
    fight->setFightStats(40, 2);  // dispatches 39
    EXPECT_EQ(column->getDamageView()->getText(), "Урон: {sys 40, 0xFDA00A}");
    EXPECT_FALSE(column->getKillsView()->isVisible());
    // The model already holds 2 kills, but without pvp the line is not written at all.
    EXPECT_EQ(column->getKillsView()->getText(), "");
    fight->setPvp(true);
    // Only the damage changes here, yet the kills line appears with the 2 stored earlier: a damage
    // change refreshes both lines from the model.
    fight->setDmg(55);
    EXPECT_EQ(column->getDamageView()->getText(), "Урон: {sys 55, 0xFDA00A}");
    EXPECT_TRUE(column->getKillsView()->isVisible());
    EXPECT_EQ(column->getKillsView()->getText(), "Убито: {sys 2, 0xFDA00A}");
    fight->setPvp(false);
    // With pvp off the new count is not written, so the hidden line keeps its old text.
    fight->setKilledUsers(3);
    EXPECT_FALSE(column->getKillsView()->isVisible());
    EXPECT_EQ(column->getKillsView()->getText(), "Убито: {sys 2, 0xFDA00A}");
    // Destroying the column has to take its listeners off the model, which lives on. The two
    // dispatches below would otherwise call into freed memory.
    column.reset();
    fight->setDmg(1);  // no dead listener (ASan)
    FightSeam::post(BusEvent::kFightInfoRead);
}

}  // namespace
}  // namespace qm::test
