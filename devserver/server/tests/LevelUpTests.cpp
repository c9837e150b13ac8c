// The double's level rise with --level_up_exp: below the threshold nothing, at it the rise once
// with the award in the same "userInfo", the account file keeps the level, rank and title, and the
// option's values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/LevelFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Options.h"
#include "devserver/server/SessionState.h"

namespace qm::devserver {
namespace {

using core::Amf;
using core::AmfKind;

// Calls the rise rules directly on characters built in the test, with no server or client between.
// The threshold lives in the SessionState, so a test sets it first with setLevelUpExperience and
// then passes the same session to riseOnExperience, shownRank or shownRank2. A rise changes two
// things together, the character and the "userInfo" record handed in, and the tests compare both.
// GoogleTest builds a new fixture for each test, so a threshold set in one does not reach the
// next.
class LevelRise : public ::testing::Test {
protected:
    SessionState session;  // the double's memory, with its run's settings
};

TEST_F(LevelRise, TheCharacterRisesOnceWhenItsExperienceReachesTheThreshold) {
    struct Case {
        int threshold, level, exp;
        bool rises;
    };
    // The threshold is inclusive: with 20, an experience of 19 stays and 20 rises. The level
    // decides as well, so level 2 stays even at 45.
    const Case cases[] = {
        {20, 1, 19, false},  // below
        {20, 1, 20, true},   // at
        {20, 1, 45, true},   // past
        {20, 2, 45, false},  // risen already
        {0, 1, 500, false},  // off
    };
    for (const Case& test : cases) {
        // The cases share one session, so each pass sets its own threshold over the previous one.
        setLevelUpExperience(session, test.threshold);
        Character c;
        c.level = test.level;
        c.exp = test.exp;
        // Balances other than zero show that the award is added to the money held and does not
        // replace it.
        c.gameMoney = 1000;
        c.realMoney = 7;
        Amf info(AmfKind::Array);
        info["exp"] = c.exp;
        EXPECT_EQ(riseOnExperience(session, c, info), test.rises) << test.threshold << " " << test.level << " " << test.exp;
        if (test.rises) {
            EXPECT_EQ(c.level, devcontent::kRiseLevel);
            EXPECT_EQ(c.rank, devcontent::kRiseRank);
            EXPECT_EQ(c.rank2, devcontent::kRiseTitleId);
            EXPECT_EQ(c.gameMoney, 1000 + devcontent::kRiseLevelMoney);
            EXPECT_EQ(info.get("level").toInt(), devcontent::kRiseLevel);
            EXPECT_EQ(info.get("rank").toInt(), devcontent::kRiseRank);
            EXPECT_EQ(info.get("rank2").toInt(), devcontent::kRiseTitleId);
            // The record carries the new balances, not the amount awarded: "1" is the game money
            // after the award, "2" the real money, still 7.
            EXPECT_EQ(info.get("money").get("1").toInt(), 1000 + devcontent::kRiseLevelMoney);
            EXPECT_EQ(info.get("money").get("2").toInt(), 7);
            // A second look changes nothing.
            Amf again(AmfKind::Array);
            // The experience is still at or past the threshold here; only the raised level stops
            // the award from being paid again.
            EXPECT_FALSE(riseOnExperience(session, c, again));
            EXPECT_EQ(c.gameMoney, 1000 + devcontent::kRiseLevelMoney);
            EXPECT_FALSE(again.hasKey("level"));
        } else {
            EXPECT_EQ(c.level, test.level);
            EXPECT_EQ(c.rank, 0);
            EXPECT_EQ(c.rank2, 0);
            EXPECT_EQ(c.gameMoney, 1000);
            EXPECT_FALSE(info.hasKey("level"));
            EXPECT_FALSE(info.hasKey("money"));
        }
    }
}

TEST_F(LevelRise, WithTheRiseOnACharacterWithoutARankOrTitleShowsTheFirst) {
    Character none;
    Character risen;
    risen.rank = devcontent::kRiseRank;
    risen.rank2 = devcontent::kRiseTitleId;
    // What is shown is worked out from the session and the character at each call, so the same
    // character gives 0 before the threshold is set and 1 after it.
    EXPECT_EQ(shownRank(session, none), 0);  // off: as it is
    EXPECT_EQ(shownRank2(session, none), 0);
    setLevelUpExperience(session, 20);
    EXPECT_EQ(shownRank(session, none), 1);
    EXPECT_EQ(shownRank2(session, none), 1);
    EXPECT_EQ(shownRank(session, risen), devcontent::kRiseRank);
    EXPECT_EQ(shownRank2(session, risen), devcontent::kRiseTitleId);
    EXPECT_EQ(none.rank, 0);  // nothing is stored
    EXPECT_EQ(none.rank2, 0);
}

TEST_F(LevelRise, TheAccountFileKeepsTheLevelRankAndTitle) {
    setLevelUpExperience(session, 20);
    Character c;
    c.exp = 20;
    Amf info(AmfKind::Array);
    ASSERT_TRUE(riseOnExperience(session, c, info));
    const Character read = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(read.level, devcontent::kRiseLevel);
    EXPECT_EQ(read.rank, devcontent::kRiseRank);
    EXPECT_EQ(read.rank2, devcontent::kRiseTitleId);
    // An older file without a rank or title reads as none.
    Amf record = AccountStore::characterRecord(Character{});
    // A rank or title of 0 is left out of the record, so a default character's record has the same
    // shape as an older one.
    EXPECT_FALSE(record.hasKey("rank"));
    EXPECT_FALSE(record.hasKey("rank2"));
    EXPECT_EQ(AccountStore::characterFromRecord(record).rank, 0);
    EXPECT_EQ(AccountStore::characterFromRecord(record).rank2, 0);
}

TEST(LevelRiseOption, TheThresholdIsAPositiveNumber) {
    Options options;
    std::string error;
    ASSERT_TRUE(parseOptions({"--data=/tmp/x"}, options, error)) << error;
    EXPECT_EQ(options.levelUpExp, 0);
    ASSERT_TRUE(parseOptions({"--data=/tmp/x", "--level_up_exp=20"}, options, error)) << error;
    EXPECT_EQ(options.levelUpExp, 20);
    // Zero is refused although it is the field's default: the rise is turned off by leaving the
    // option out.
    for (const char* bad : {"--level_up_exp=0", "--level_up_exp=-5", "--level_up_exp=x", "--level_up_exp="}) {
        Options refused;
        EXPECT_FALSE(parseOptions({"--data=/tmp/x", bad}, refused, error)) << bad;
    }
}

}  // namespace
}  // namespace qm::devserver
