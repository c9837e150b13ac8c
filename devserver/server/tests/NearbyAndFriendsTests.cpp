// The double over framed TCP with several players: who stands in the location ("chatUsers",
// "chatUsersDiff") as players enter, walk and leave, and friends asked, accepted, told of each
// other's coming and going, and cleared.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace {

using Ids = std::set<std::string>;

core::Amf withNick(const std::string& nick) {
    core::Amf args(core::AmfKind::Array);
    args["nick"] = nick;
    return args;
}

class NearbyAndFriends : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start({})) << server.stderrText(); }
    void TearDown() override {
        if (server.running()) EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
    /// The next "chatUsersDiff" the peer is sent.
    static core::Amf nextDiff(PeerPlayer& peer) {
        const auto diff = peer.waitFor("chatUsersDiff");
        EXPECT_TRUE(diff);
        peer.clearEvents();
        return diff ? *diff : core::Amf();
    }
    DevServerProcess server;
};

TEST_F(NearbyAndFriends, TheLocationFollowsItsPlayersAndFriendsFollowEachOther) {
    PeerPlayer a(server), b(server), c(server);
    ASSERT_TRUE(a.signUp("na@example.org", "Аня"));
    ASSERT_TRUE(b.signUp("nb@example.org", "Борис"));
    ASSERT_TRUE(c.signUp("nc@example.org", "Вера"));

    // Entering: the location's players come with the lying items, the character itself included.
    ASSERT_TRUE(a.enter());
    auto users = a.waitFor("chatUsers");
    ASSERT_TRUE(users);
    EXPECT_EQ(memberNames(users->get("users")), Ids{std::to_string(a.uid())});
    const core::Amf own = users->get("users").get(std::to_string(a.uid()));
    EXPECT_EQ(own.get("nick").toString(), "Аня");
    EXPECT_EQ(own.get("areaId").toInt(), 1);
    EXPECT_TRUE(own.get("online").toBool());
    ASSERT_TRUE(a.waitFor("friendList"));
    EXPECT_TRUE(a.waitFor("friendList")->get("friends").members().empty());
    a.clearEvents();

    ASSERT_TRUE(b.enter());
    users = b.waitFor("chatUsers");
    ASSERT_TRUE(users);
    EXPECT_EQ(memberNames(users->get("users")), (Ids{std::to_string(a.uid()), std::to_string(b.uid())}));
    core::Amf diff = nextDiff(a);
    EXPECT_EQ(memberNames(diff.get("usersIn")), Ids{std::to_string(b.uid())});
    EXPECT_EQ(diff.get("usersIn").get(std::to_string(b.uid())).get("nick").toString(), "Борис");
    EXPECT_TRUE(diff.get("usersOut").members().empty());

    // A third one comes and walks away: both hear it come, then go.
    ASSERT_TRUE(c.enter());
    EXPECT_EQ(memberNames(nextDiff(a).get("usersIn")), Ids{std::to_string(c.uid())});
    EXPECT_EQ(memberNames(nextDiff(b).get("usersIn")), Ids{std::to_string(c.uid())});
    ASSERT_TRUE(c.walk(1));
    users = c.waitFor("chatUsers", 10s, [&](const core::Amf& e) { return e.get("users").members().size() == 1; });
    ASSERT_TRUE(users) << "the next location holds only the walker";
    diff = nextDiff(a);
    EXPECT_TRUE(diff.get("usersIn").members().empty());
    EXPECT_EQ(memberNames(diff.get("usersOut")), Ids{std::to_string(c.uid())});
    EXPECT_EQ(diff.get("usersOut").get(std::to_string(c.uid())).toInt(), c.uid());
    nextDiff(b);

    // Friends: refusals first, then a request accepted by the other.
    const std::pair<const char*, const char*> refusals[] = {
        {"Аня", "Нельзя добавить в друзья себя"}, {"Никто", "Игрок не в сети"}, {"", "Неверный ник"}};
    for (const auto& [nick, error] : refusals) {
        const auto r = a.call("sendFriendRequest", withNick(nick));
        ASSERT_TRUE(r) << nick;
        EXPECT_FALSE(r->get("status").toBool()) << nick;
        EXPECT_EQ(r->get("error").toString(), error);
    }
    auto r = b.call("acceptFriendRequest", withNick("Аня"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->get("error").toString(), "Заявка в друзья не найдена");
    r = a.call("sendFriendRequest", withNick("Борис"));
    ASSERT_TRUE(r && r->get("status").toBool()) << (r ? r->dump() : "");
    auto request = b.waitFor("friendRequest");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->get("nick").toString(), "Аня");
    r = b.call("acceptFriendRequest", withNick("Аня"));
    ASSERT_TRUE(r && r->get("status").toBool()) << (r ? r->dump() : "");
    auto info = b.waitFor("friendInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->get("nick").toString(), "Аня");
    info = a.waitFor("friendInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->get("nick").toString(), "Борис");
    r = a.call("sendFriendRequest", withNick("Борис"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->get("error").toString(), "Игрок уже в списке друзей");
    a.clearEvents();

    // Leaving: the location hears it and so does the friend; coming back brings the friend list.
    b.disconnect();
    ASSERT_TRUE(a.waitFor("friendOffline"));
    EXPECT_EQ(a.waitFor("friendOffline")->get("nick").toString(), "Борис");
    diff = *a.waitFor("chatUsersDiff");
    EXPECT_EQ(memberNames(diff.get("usersOut")), Ids{std::to_string(b.uid())});
    a.clearEvents();
    ASSERT_TRUE(b.enterAgain()) << b.lastError().dump();
    ASSERT_TRUE(a.waitFor("friendOnline"));
    auto list = b.waitFor("friendList");
    ASSERT_TRUE(list);
    EXPECT_EQ(memberNames(list->get("friends")), Ids{std::to_string(a.uid())});
    EXPECT_TRUE(list->get("friends").get(std::to_string(a.uid())).get("online").toBool());

    // Clearing: the list empties for the one who cleared it; the other is told and keeps none,
    // also after the double's restart.
    r = a.call("removeAllFriends");
    ASSERT_TRUE(r && r->get("status").toBool());
    list = a.waitFor("friendList");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->get("friends").members().empty());
    auto removed = b.waitFor("friendRemoved");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->get("nick").toString(), "Аня");
    ASSERT_TRUE(b.enterAgain());
    list = b.waitFor("friendList");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->get("friends").members().empty());
}

}  // namespace
}  // namespace qm::test
