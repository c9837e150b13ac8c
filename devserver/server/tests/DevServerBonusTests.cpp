// The double's share bonus over framed TCP: announced after the entry's record for characters made
// with --bonus, never without it, and paid once.

#include <gtest/gtest.h>

#include <string>

#include "devserver/content/BonusFacts.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace {

core::Amf bonusArgs(const std::string& type) {
    core::Amf args(core::AmfKind::Array);
    args["type"] = type;
    return args;
}

TEST(DevServerBonus, APendingBonusIsAnnouncedAfterEntryAndPaidOnce) {
    DevServerProcess server;
    ASSERT_TRUE(server.start({"--bonus=killedBots"})) << server.stderrText();
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("bonus@example.org", "Дарина"));
    ASSERT_TRUE(peer.enter());
    const int startMoney = peer.userInfo().get("money").get("1").toInt();
    const auto info = peer.waitFor("bonusInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->get("type").toString(), "killedBots");
    EXPECT_EQ(info->get("noMoney").getKind(), core::AmfKind::False);

    peer.clearEvents();
    const auto paid = peer.call("getBonus", bonusArgs("killedBots"));
    ASSERT_TRUE(paid);
    EXPECT_TRUE(paid->get("status").toBool()) << paid->get("error").toString();
    const auto money = peer.waitFor("userInfo");
    ASSERT_TRUE(money);
    EXPECT_EQ(money->get("money").get("1").toInt(),
              startMoney + devcontent::findShareBonus("killedBots")->money);

    const auto again = peer.call("getBonus", bonusArgs("killedBots"));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->get("status").toBool());
    EXPECT_EQ(again->get("error").toString(), "Награда не найдена");
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

TEST(DevServerBonus, NoBonusIsAnnouncedWithoutTheOption) {
    DevServerProcess server;
    ASSERT_TRUE(server.start({})) << server.stderrText();
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("nobonus@example.org", "Елисей"));
    ASSERT_TRUE(peer.enter());
    ASSERT_TRUE(peer.waitFor("friendList"));
    EXPECT_FALSE(peer.waitFor("bonusInfo", std::chrono::milliseconds(300)));
    const auto refused = peer.call("getBonus", bonusArgs("killedBots"));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->get("status").toBool());
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

}  // namespace
}  // namespace qm::test
