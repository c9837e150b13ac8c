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

constexpr double kBonusNow = 300000.0;

core::Amf getBonus(const core::Amf& type) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("getBonus");
    msg["type"] = type;
    return msg;
}

TEST(BonusCommands, TheBonusIsPaidOnceAndRefusedAfterwards) {
    Character c;
    c.gameMoney = 100;
    c.realMoney = 7;
    c.pendingBonus = "killedBots";
    const devcontent::ShareBonusFacts* bonus = devcontent::findShareBonus("killedBots");
    ASSERT_NE(bonus, nullptr);

    // Another type, a missing or non-text type: refused, nothing changes.
    for (const core::Amf& wrong : {core::Amf(std::string("killedUsers")), core::Amf(), core::Amf(5)}) {
        const auto before = test::storedCharacter(c);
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
    EXPECT_TRUE(c.pendingBonus.empty());
    ASSERT_EQ(paid.events.size(), 1u);
    EXPECT_EQ(paid.events[0].get("evt").toString(), "userInfo");
    EXPECT_EQ(paid.events[0].get("money").get("1").toInt(), 100 + bonus->money);

    const auto after = test::storedCharacter(c);
    const CommandCall again = test::runGameCommand(c, getBonus(std::string("killedBots")), kBonusNow);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.error, "Награда не найдена");
    EXPECT_EQ(c.gameMoney, 100 + bonus->money);
    EXPECT_EQ(test::storedCharacter(c), after);
}

TEST(BonusCommands, ThePendingBonusIsAnnouncedAndKeptInTheAccountFile) {
    Character c;
    c.pendingBonus = "killedUsers";
    const core::Amf evt = bonusInfoEvent(c);
    EXPECT_EQ(evt.get("evt").toString(), "bonusInfo");
    EXPECT_EQ(evt.get("type").toString(), "killedUsers");
    EXPECT_EQ(evt.get("noMoney").getKind(), core::AmfKind::False);

    const Character read = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(read.pendingBonus, "killedUsers");
    const Character none = AccountStore::characterFromRecord(AccountStore::characterRecord(Character()));
    EXPECT_TRUE(none.pendingBonus.empty());
    EXPECT_FALSE(AccountStore::characterRecord(Character()).hasKey("pendingBonus"));
}

TEST(BonusOption, TakesTheTwoBonusTypesOnly) {
    std::string error;
    for (const char* type : {"killedBots", "killedUsers"}) {
        Options options;
        ASSERT_TRUE(parseOptions({"--data=/tmp/x", std::string("--bonus=") + type}, options, error)) << error;
        EXPECT_EQ(options.bonus, type);
    }
    EXPECT_TRUE(Options().bonus.empty()) << "off by default";
    for (const char* bad : {"--bonus=", "--bonus=killedbots", "--bonus=gold", "--bonus"}) {
        SCOPED_TRACE(bad);
        Options refused;
        EXPECT_FALSE(parseOptions({"--data=/tmp/x", bad}, refused, error));
        EXPECT_TRUE(refused.bonus.empty());
    }
    EXPECT_NE(std::string(usage()).find("[--bonus=killedBots|killedUsers]"), std::string::npos);
}

}  // namespace
}  // namespace qm::devserver
