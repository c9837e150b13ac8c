// The double's share bonus: paid once from the facts and refused afterwards, the announcement of a
// pending bonus, the bonus kept in the account file, and the run's option.
#include <gtest/gtest.h>

#include <string>

#include "devserver/content/BonusFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Options.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

// Every call gets this same moment, so a paid call and a refused one differ by the character's
// state and not by the clock.
constexpr double kBonusNow = 300000.0;

// The type is taken as a raw value, not as text, so that a test can also send an undefined value
// or a number in its place.
core::Amf getBonus(const core::Amf& type) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("getBonus");
    msg["type"] = type;
    return msg;
}

// One code is pending and the character starts with 100 game money and 7 real money, so the test
// can see that the bonus touches only the first of the two.
TEST(BonusCommands, TheBonusIsPaidOnceAndRefusedAfterwards) {
    Character c;
    c.gameMoney = 100;
    c.realMoney = 7;
    c.pendingBonuses = {"killedBots"};
    // The amount is read from the facts, so the expected sums follow the table. The check for null
    // has to stop the test, since the pointer is read further down.
    const devcontent::ShareBonusFacts* bonus = devcontent::findShareBonus("killedBots");
    ASSERT_NE(bonus, nullptr);

    // Another type, a missing or non-text type: refused, nothing changes.
    for (const core::Amf& wrong : {core::Amf(std::string("killedUsers")), core::Amf(), core::Amf(5)}) {
        const auto before = test::storedCharacter(c);
        // "killedUsers" is a type the facts know, but it is not pending here, so being in the
        // table alone does not get it paid.
        const CommandCall refused = test::runGameCommand(c, getBonus(wrong), kBonusNow);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, "Награда не найдена");
        EXPECT_FALSE(refused.changed);
        EXPECT_EQ(test::storedCharacter(c), before);
    }

    const CommandCall paid = test::runGameCommand(c, getBonus(std::string("killedBots")), kBonusNow);
    ASSERT_TRUE(paid.ok) << paid.error;
    EXPECT_TRUE(paid.changed);
    EXPECT_EQ(c.gameMoney, 100 + bonus->money);
    EXPECT_EQ(c.realMoney, 7);
    EXPECT_TRUE(c.pendingBonuses.empty());
    // The count must stop the test when it is wrong, because the next lines read the first event.
    ASSERT_EQ(paid.events.size(), 1u);
    EXPECT_EQ(paid.events[0].get("evt").toString(), "userInfo");
    // The event carries the new balance under "1", not the amount added.
    EXPECT_EQ(paid.events[0].get("money").get("1").toInt(), 100 + bonus->money);

    // The snapshot is taken again after the payment, so the repeated call is measured against the
    // paid state.
    const auto after = test::storedCharacter(c);
    const CommandCall again = test::runGameCommand(c, getBonus(std::string("killedBots")), kBonusNow);
    EXPECT_FALSE(again.ok);
    // A bonus already paid gets the same answer as one never pending: payment took its code off
    // the list.
    EXPECT_EQ(again.error, "Награда не найдена");
    EXPECT_EQ(c.gameMoney, 100 + bonus->money);
    EXPECT_EQ(test::storedCharacter(c), after);
}

// Two pending: each is paid once, the other stays pending.
TEST(BonusCommands, EachOfTwoPendingBonusesIsPaidOnce) {
    Character c;
    c.gameMoney = 100;
    // The second code is claimed first below, so a payment that simply took the front of the list
    // would fail.
    c.pendingBonuses = {"killedBots", "killedUsers"};
    const int users = devcontent::findShareBonus("killedUsers")->money;
    const int bots = devcontent::findShareBonus("killedBots")->money;

    ASSERT_TRUE(test::runGameCommand(c, getBonus(std::string("killedUsers")), kBonusNow).ok);
    EXPECT_EQ(c.gameMoney, 100 + users);
    // Only the claimed code leaves the list.
    EXPECT_EQ(c.pendingBonuses, std::vector<std::string>{"killedBots"});
    // The repeat is refused although another bonus is still pending, so a list that is not empty
    // is not enough.
    EXPECT_EQ(test::runGameCommand(c, getBonus(std::string("killedUsers")), kBonusNow).error, "Награда не найдена");
    ASSERT_TRUE(test::runGameCommand(c, getBonus(std::string("killedBots")), kBonusNow).ok);
    EXPECT_EQ(c.gameMoney, 100 + users + bots);
    EXPECT_TRUE(c.pendingBonuses.empty());
}

TEST(BonusCommands, ThePendingBonusesAreAnnouncedAndKeptInTheAccountFile) {
    Character c;
    c.pendingBonuses = {"killedUsers", "killedBots"};
    // One event comes for each pending code, in the list's order, which lets the loop compare them
    // by index.
    const std::vector<core::Amf> events = bonusInfoEvents(c);
    ASSERT_EQ(events.size(), 2u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].get("evt").toString(), "bonusInfo");
        EXPECT_EQ(events[i].get("type").toString(), c.pendingBonuses[i]);
        // The kind itself is compared, so the member must be present and false; an event without
        // it would not pass.
        EXPECT_EQ(events[i].get("noMoney").getKind(), core::AmfKind::False);
    }
    EXPECT_TRUE(bonusInfoEvents(Character()).empty());

    for (const std::vector<std::string>& pending :
         {std::vector<std::string>{"killedUsers"}, std::vector<std::string>{"killedUsers", "killedBots"}}) {
        Character kept;
        kept.pendingBonuses = pending;
        // The round trip goes through the record in memory. One code and two are both tried, as a
        // single code also has an older form, read below.
        EXPECT_EQ(AccountStore::characterFromRecord(AccountStore::characterRecord(kept)).pendingBonuses, pending);
    }
    // An older file's one code reads as it was written.
    core::Amf older = AccountStore::characterRecord(Character());
    // Here the member is plain text, and it must come back as a list of one.
    older["pendingBonus"] = std::string("killedBots");
    EXPECT_EQ(AccountStore::characterFromRecord(older).pendingBonuses, std::vector<std::string>{"killedBots"});
    const Character none = AccountStore::characterFromRecord(AccountStore::characterRecord(Character()));
    EXPECT_TRUE(none.pendingBonuses.empty());
    // With nothing pending the member is left out of the record altogether, not written empty.
    EXPECT_FALSE(AccountStore::characterRecord(Character()).hasKey("pendingBonus"));
}

TEST(BonusOption, TakesTheTwoBonusTypesEachOnce) {
    std::string error;
    for (const char* type : {"killedBots", "killedUsers"}) {
        // The options are new on each pass because repeated "--bonus" arguments add up in the
        // list.
        Options options;
        ASSERT_TRUE(parseOptions({"--data=/tmp/x", std::string("--bonus=") + type}, options, error)) << error;
        EXPECT_EQ(options.bonuses, std::vector<std::string>{type});
    }
    Options both;
    ASSERT_TRUE(parseOptions({"--data=/tmp/x", "--bonus=killedUsers", "--bonus=killedBots"}, both, error)) << error;
    // The order of the arguments is kept. The extra parentheses keep the macro from splitting the
    // braced list at its comma.
    EXPECT_EQ(both.bonuses, (std::vector<std::string>{"killedUsers", "killedBots"}));
    EXPECT_TRUE(Options().bonuses.empty()) << "off by default";
    // These are an empty value, a wrong letter case, an unknown type, no value at all, and a valid
    // type given twice.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--bonus="}, {"--bonus=killedbots"}, {"--bonus=gold"}, {"--bonus"},
          {"--bonus=killedBots", "--bonus=killedBots"}}) {
        SCOPED_TRACE(bad.back());
        // The data argument is the one accepted above, so the refusal comes from the bonus
        // arguments.
        std::vector<std::string> args{"--data=/tmp/x"};
        args.insert(args.end(), bad.begin(), bad.end());
        Options refused;
        EXPECT_FALSE(parseOptions(args, refused, error));
    }
    EXPECT_NE(std::string(usage()).find("[--bonus=killedBots|killedUsers]..."), std::string::npos);
}

}  // namespace
}  // namespace qm::devserver
