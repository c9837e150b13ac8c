// The double's share bonuses over framed TCP: each announced after the entry's record for
// characters made with --bonus, never without it, and paid once.

#include <gtest/gtest.h>

#include <string>

#include "devserver/content/BonusFacts.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace {

// Builds the arguments of a "getBonus" call; the tests pass "killedBots", "killedUsers" or
// "online" as the type.
core::Amf bonusArgs(const std::string& type) {
    core::Amf args(core::AmfKind::Array);
    args["type"] = type;
    return args;
}

TEST(DevServerBonus, ThePendingBonusesAreAnnouncedAfterEntryAndEachPaidOnce) {
    DevServerProcess server;
    ASSERT_TRUE(server.start({"--bonus=killedBots", "--bonus=killedUsers"})) << server.stderrText();
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("bonus@example.org", "Дарина"));
    ASSERT_TRUE(peer.enter());
    // The balance in the entry's record is the base of a running total, so it has to be read
    // before the first bonus is paid.
    int money = peer.userInfo().get("money").get("1").toInt();
    // Waits for the type given last on the command line: once it has come, the earlier
    // "killedBots" has come too, and the count below doesn't race the network.
    ASSERT_TRUE(peer.waitFor("bonusInfo", std::chrono::seconds(10),
                             [](const core::Amf& e) { return e.get("type").toString() == "killedUsers"; }));
    const auto infos = peer.events("bonusInfo");
    // Fatal on a mismatch, because the next lines index both elements.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].get("type").toString(), "killedBots");
    EXPECT_EQ(infos[1].get("type").toString(), "killedUsers");
    // Compares the stored kind, so a null or a number 0 fails here even where it would read as
    // false.
    for (const core::Amf& info : infos) EXPECT_EQ(info.get("noMoney").getKind(), core::AmfKind::False);

    // Claimed in the reverse of the announced order, so paying one can't depend on the other
    // having been paid first.
    for (const char* type : {"killedUsers", "killedBots"}) {
        SCOPED_TRACE(type);
        // Drops the records received so far; otherwise the wait for "userInfo" could be met by an
        // older one with the balance before this payment.
        peer.clearEvents();
        const auto paid = peer.call("getBonus", bonusArgs(type));
        ASSERT_TRUE(paid);
        EXPECT_TRUE(paid->get("status").toBool()) << paid->get("error").toString();
        const auto info = peer.waitFor("userInfo");
        ASSERT_TRUE(info);
        // The amount comes from the content table, not from a literal. From a start of M, the
        // first round expects M plus the "killedUsers" money, the second that sum plus the
        // "killedBots" money.
        money += devcontent::findShareBonus(type)->money;
        EXPECT_EQ(info->get("money").get("1").toInt(), money);

        // A repeated claim must be refused. If the first type were paid twice all the same, the
        // second round's exact balance would show it.
        const auto again = peer.call("getBonus", bonusArgs(type));
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->get("status").toBool());
        EXPECT_EQ(again->get("error").toString(), "Награда не найдена");
    }
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

TEST(DevServerBonus, NoBonusIsAnnouncedWithoutTheOption) {
    DevServerProcess server;
    ASSERT_TRUE(server.start({})) << server.stderrText();
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("nobonus@example.org", "Елисей"));
    ASSERT_TRUE(peer.enter());
    // Lets the messages after the entry start arriving before the short wait below, which can
    // prove absence only by running out.
    ASSERT_TRUE(peer.waitFor("friendList"));
    EXPECT_FALSE(peer.waitFor("bonusInfo", std::chrono::milliseconds(300)));
    // A bonus that was not announced can't be claimed by naming its type either.
    const auto refused = peer.call("getBonus", bonusArgs("killedBots"));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->get("status").toBool());
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

TEST(DevServerBonus, TheBonusOptionsFillTheFirstRecordAndStartTheAction) {
    DevServerProcess server;
    ASSERT_TRUE(server.start({"--daily_bonus", "--money_bonus=100,3600,500", "--online_bonus=60", "--npc_action=600"}))
        << server.stderrText();
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("daily@example.org", "Веселина"));
    ASSERT_TRUE(peer.enter());
    const core::Amf& info = peer.userInfo();
    // Takes the double's clock from the record itself, counting the daily bonus time as one second
    // behind it. A time of 999 gives now = 1000, so the money bonus of 3600 s should expire at
    // 4600, give or take 5 s.
    const double now = info.get("dailyBonus").get("time").toDouble() + 1;
    EXPECT_EQ(info.get("dailyBonus").get("id").toInt(), 0);
    EXPECT_EQ(info.get("moneyBonus").get("bonus").toInt(), 100);
    EXPECT_NEAR(info.get("moneyBonus").get("expireTime").toDouble(), now + 3600, 5);
    EXPECT_EQ(info.get("moneyBonus").get("limit").toInt(), 500);
    EXPECT_NEAR(info.get("onlineBonus").get("time").toDouble(), now + 60, 5);
    EXPECT_EQ(info.get("onlineBonus").get("id").toInt(), 1);
    const auto attr = peer.waitFor("addAttr");
    ASSERT_TRUE(attr);
    EXPECT_NEAR(attr->get(devcontent::kNpcActionFinishAttr).toDouble(), now + 600, 5);

    // The daily time already lies in the past, so the gift can be claimed at once, while the
    // online bonus still has about 60 s to run and is refused.
    const auto gift = peer.call("getDailyBonus");
    ASSERT_TRUE(gift);
    EXPECT_TRUE(gift->get("status").toBool()) << gift->get("error").toString();
    const auto early = peer.call("getBonus", bonusArgs("online"));
    ASSERT_TRUE(early);
    EXPECT_EQ(early->get("error").toString(), "Ещё рано");
    // The action starts once: entering again sends no "addAttr".
    peer.clearEvents();
    ASSERT_TRUE(peer.enterAgain());
    // Compared exactly, without the 5 s tolerance: an action started anew would carry a later
    // finish time.
    EXPECT_EQ(peer.userInfo().get("attrs").get(devcontent::kNpcActionFinishAttr).toDouble(),
              attr->get(devcontent::kNpcActionFinishAttr).toDouble());
    EXPECT_FALSE(peer.waitFor("addAttr", std::chrono::milliseconds(300)));
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

TEST(DevServerBonus, ABadBonusOptionStopsTheDoubleWithItsUsage) {
    DevServerProcess server;
    // One number is too few, since SECONDS is required and just LIMIT may be left out. The start
    // fails, so there is no process to stop at the end.
    EXPECT_FALSE(server.start({"--money_bonus=100"}));
    EXPECT_NE(server.stderrText().find("--money_bonus=PERCENT,SECONDS[,LIMIT]"), std::string::npos)
        << server.stderrText();
}

}  // namespace
}  // namespace qm::test
