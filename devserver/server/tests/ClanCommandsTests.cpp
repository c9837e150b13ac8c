// The double's clan list and applications: "getClanList" lists the own and the generated clans
// with the caller's applications; "sendClanExaction" and "declineClanExaction" with every
// refusal changing nothing, the events for the clan's leader and the applicant, and the
// applications kept across a restart.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "devserver/content/ClanFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace clan_command_tests {

using core::Amf;
namespace dc = devcontent;

Amf command(const char* name, std::initializer_list<std::pair<const char*, Amf>> args) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(name);
    for (const auto& [key, value] : args) msg[key] = value;
    return msg;
}

Character character(int uid, const char* nick, int kind, const char* role = "") {
    Character c;
    c.uid = uid;
    c.nick = nick;
    c.kind = kind;
    c.clanRole = role;
    return c;
}

struct Players : PlayerDirectory {
    std::map<int, const Character*> byUid;
    const Character* findByNick(const std::string& nick) const override {
        for (const auto& [uid, c] : byUid)
            if (c->nick == nick) return c;
        return nullptr;
    }
    bool isOnline(int uid) const override { return byUid.count(uid) != 0; }
    std::vector<OnlinePlayer> onlinePlayers() const override {
        std::vector<OnlinePlayer> out;
        for (const auto& [uid, c] : byUid) out.push_back({uid, c->nick, 1});
        return out;
    }
    const Character* findByUid(int uid) const override {
        auto it = byUid.find(uid);
        return it == byUid.end() ? nullptr : it->second;
    }
};

class ClanCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(clans.load("", error));
        players.byUid = {{1, &applicant}, {2, &leader}, {3, &sadar}};
    }
    CommandCall run(Character& c, const Amf& msg) {
        CommandCall call{c, msg, 1000.0};
        call.clans = &clans;
        call.players = &players;
        clans.beginChange();
        const CommandHandler* handler = test::gameCommandTable().find(msg.get("cmd").toString());
        EXPECT_NE(handler, nullptr);
        if (handler) (*handler)(call);
        if (call.ok)
            clans.commitChange();
        else
            clans.undoChange();
        return call;
    }
    std::vector<int> applicationsOf(Character& c) {
        std::vector<int> out;
        const CommandCall call = run(c, command("getClanList", {}));
        for (const auto& [key, id] : call.replyFields.get("clanExactions").members()) out.push_back(id.toInt());
        return out;
    }

    ClanStore clans;
    Players players;
    Character applicant = character(1, "Странник", 1);
    Character leader = character(2, "Глава", 1, "leader");
    Character sadar = character(3, "Садарец", 2);
};

TEST_F(ClanCommandsTest, ListHoldsTheOwnAndTheGeneratedClans) {
    const CommandCall call = run(applicant, command("getClanList", {}));
    ASSERT_TRUE(call.ok);
    const Amf& list = call.replyFields.get("clans");
    EXPECT_EQ(list.members().size(), 1u + std::size(dc::kListedClans));
    EXPECT_EQ(list.get("1").get("title").toString(), dc::kDevClanTitle);
    EXPECT_EQ(list.get("1").get("leader").get("nick").toString(), "Глава");
    EXPECT_EQ(list.get("4").get("title").toString(), "Сумеречный дозор");
    EXPECT_EQ(list.get("4").get("kind").toInt(), 2);
    EXPECT_EQ(list.get("2").get("leader").get("nick").toString(), "Горислав");
    EXPECT_TRUE(call.replyFields.get("clanExactions").members().empty());
}

TEST_F(ClanCommandsTest, ApplicationRefusalsChangeNothing) {
    struct Case {
        const char* name;
        Character* who;
        Amf clanId;
        const char* error;
    };
    ASSERT_TRUE(run(applicant, command("sendClanExaction", {{"clanId", 2}})).ok);
    const std::vector<Case> cases = {
        {"unknown clan", &applicant, Amf(99), "Клан не найден"},
        {"no number", &applicant, Amf(std::string("x")), "Клан не найден"},
        {"other faction", &applicant, Amf(4), "Нельзя вступить в клан другой фракции"},
        {"twice", &applicant, Amf(2), "Заявка уже подана"},
        {"in a clan", &leader, Amf(2), "Вы уже состоите в клане"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandCall call = run(*c.who, command("sendClanExaction", {{"clanId", c.clanId}}));
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        EXPECT_EQ(applicationsOf(applicant), std::vector<int>{2});
    }
    for (int id : {3, 5, 6, 1}) ASSERT_TRUE(run(applicant, command("sendClanExaction", {{"clanId", id}})).ok);
    Character late = character(9, "Поздний", 1);
    (void)late;
    EXPECT_EQ(applicationsOf(applicant).size(), 5u);
    // Every listed clan of the faction is applied to now: the sixth would be refused as a repeat.
    EXPECT_EQ(run(applicant, command("sendClanExaction", {{"clanId", 5}})).error, "Заявка уже подана");
}

TEST_F(ClanCommandsTest, LeaderHearsTheApplicationAndDeclinesIt) {
    const CommandCall sent = run(applicant, command("sendClanExaction", {{"clanId", 1}}));
    ASSERT_TRUE(sent.ok);
    ASSERT_EQ(sent.othersEvents.size(), 1u);
    EXPECT_EQ(sent.othersEvents[0].first, 2);
    EXPECT_EQ(sent.othersEvents[0].second.get("evt").toString(), "clanExaction");
    EXPECT_EQ(sent.othersEvents[0].second.get("nick").toString(), "Странник");

    EXPECT_EQ(run(applicant, command("declineClanExaction", {{"clanId", 1}, {"nick", "Странник"}})).error,
              "Недостаточно прав");
    EXPECT_EQ(run(leader, command("declineClanExaction", {{"clanId", 1}, {"nick", "Садарец"}})).error,
              "Заявка не найдена");
    const CommandCall declined = run(leader, command("declineClanExaction", {{"clanId", 1}, {"nick", "Странник"}}));
    ASSERT_TRUE(declined.ok);
    ASSERT_FALSE(declined.othersEvents.empty());
    EXPECT_EQ(declined.othersEvents[0].first, 1);
    EXPECT_EQ(declined.othersEvents[0].second.get("evt").toString(), "clanExactionDeclined");
    EXPECT_EQ(declined.othersEvents[0].second.get("clan").get("title").toString(), dc::kDevClanTitle);
    EXPECT_TRUE(applicationsOf(applicant).empty());
}

TEST_F(ClanCommandsTest, ApplicationsOutliveARestart) {
    qm::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(clans.load(dir.path(), error)) << error;
    ASSERT_TRUE(run(applicant, command("sendClanExaction", {{"clanId", 3}})).ok);
    ClanStore again;
    ASSERT_TRUE(again.load(dir.path(), error)) << error;
    EXPECT_TRUE(again.applications().get("3").hasKey("1"));
}

}  // namespace clan_command_tests
}  // namespace qm::devserver
