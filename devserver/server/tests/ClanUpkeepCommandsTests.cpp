// The double's clan upkeep: the description's rights, length and encoding, the tax's level and
// money rules, dissolving and stopping it, the dissolution when due (a clan at war aside, across a
// restart), and the "hideClanInfo" mode with and without a coat of arms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/ClanFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/PeerPlayer.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace clan_upkeep_tests {

using core::Amf;
namespace dc = devcontent;

// The fields default to none, for commands such as "dissolveClan". The function has external
// linkage, so the named namespace keeps it apart from the helper with the same signature in the
// rank tests.
Amf command(const char* name, std::initializer_list<std::pair<const char*, Amf>> args = {}) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(name);
    for (const auto& [key, value] : args) msg[key] = value;
    return msg;
}

// Sets no clan role. The characters of these tests belong to a clan through the memberships
// written by found(), or through a clanRole that the test sets itself.
Character character(int uid, const char* nick, int money = 0) {
    Character c;
    c.uid = uid;
    c.nick = nick;
    c.kind = 1;
    c.gameMoney = money;
    return c;
}

// The id of the clan that found() creates. It must differ from dc::kDevClanId, because the last
// mode test looks at both clans side by side.
constexpr int kClan = 7;
constexpr double kNow = 100000.0;

// Sets up a founded clan with uid 1 as its leader and uid 2 as a plain member, while uid 3 stays
// outside. The store works on a real directory, so a test can open a second store on it to play a
// restart.
class ClanUpkeepTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(clans.load(dir.path(), error)) << error;
        found(1);
        players.byUid = {{1, &leader}, {2, &member}, {3, &outsider}};
    }
    // Writes the clan straight into the store instead of sending a founding command. The record
    // and both memberships sit between beginChange() and commitChange(), so they are saved
    // together.
    void found(int level) {
        clans.beginChange();
        Amf& clan = clans.founded()[std::to_string(kClan)];
        clan["id"] = kClan;
        clan["title"] = "Пепельный круг";
        clan["kind"] = 1;
        clan["level"] = level;
        clan["emblemId"] = 2;
        // Paid for one more day, 186400 with kNow at 100000. The tax test counts on this lying in
        // the future.
        clan["dissolveTime"] = kNow + 86400.0;
        clans.setMembership(1, {kClan, "", true, 0, ""});
        clans.setMembership(2, {kClan, "", false, 0, ""});
        ASSERT_TRUE(clans.commitChange());
    }
    CommandCall run(Character& c, const Amf& msg) { return test::runClanCommand(c, msg, kNow, clans, players); }
    // Returns a reference to the live record, so a caller that wants the earlier values must take
    // a copy first. The clan has to exist, as the pointer is followed without a check.
    const Amf& state() { return *clans.stateOf(kClan); }
    // Finds the first event of that name among those for the sender. The pointer leads into the
    // given call, so the call must be kept in a variable while it is used; nullptr means there was
    // no such event.
    static const Amf* eventOf(const CommandCall& call, const char* name) {
        for (const Amf& e : call.events)
            if (e.get("evt").toString() == name) return &e;
        return nullptr;
    }

    // Declared before the store, so the directory is made first and removed only after the store
    // is gone.
    qm::test::TempDir dir;
    ClanStore clans;
    test::TestPlayers players;
    Character leader = character(1, "Глава", 1000);
    Character member = character(2, "Ратник", 1000);
    Character outsider = character(3, "Странник", 1000);
};

TEST_F(ClanUpkeepTest, CommandsRefuseWithNothingChanged) {
    // One byte over the limit. The letter is ASCII, so characters and bytes count the same here;
    // Cyrillic text takes two bytes a letter in UTF-8.
    const std::string big(dc::kClanDescriptionMaxBytes + 1, 'a');
    // The bytes 0xff and 0xfe never occur in valid UTF-8. The text with escapes gives its length
    // of 9, or the string would stop at the zero byte and pass as "a".
    const struct Case {
        const char* name;
        Character* who;
        Amf msg;
        const char* error;
    } cases[] = {
        {"a member may not describe", &member, command("setClanDescription", {{"clanDescription", "Сбор"}}), "Недостаточно прав"},
        {"too long", &leader, command("setClanDescription", {{"clanDescription", big}}), "Слишком длинное описание"},
        {"invalid UTF-8", &leader, command("setClanDescription", {{"clanDescription", std::string("\xff\xfe")}}), "Неверное описание"},
        {"escapes", &leader, command("setClanDescription", {{"clanDescription", std::string("a\0b\x1b[31mc", 9)}}), "Неверное описание"},
        {"a carriage return", &leader, command("setClanDescription", {{"clanDescription", "Сбор\r\nСистема"}}), "Неверное описание"},
        {"not a text", &leader, command("setClanDescription", {{"clanDescription", 5}}), "Неверное описание"},
        {"outside a clan", &outsider, command("getClanDescription"), "Вы не состоите в клане"},
        {"a member may not dissolve", &member, command("dissolveClan"), "Недостаточно прав"},
        {"a member may not stop it", &member, command("undissolveClan"), "Недостаточно прав"},
        {"an unknown mode", &leader, command("setMode", {{"mode", "langs"}, {"toggle", true}}), "Неизвестный режим"},
        {"a toggle that is no boolean", &leader, command("setMode", {{"mode", "hideClanInfo"}, {"toggle", 1}}), "Неизвестный режим"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy on purpose: state() returns the live record, and a reference would compare it
        // with itself.
        const Amf before = state();
        const int money = c.who->gameMoney;
        const CommandCall call = run(*c.who, c.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        EXPECT_EQ(state().get("description").toString(), before.get("description").toString());
        EXPECT_EQ(state().get("removeTime").toDouble(), before.get("removeTime").toDouble());
        EXPECT_EQ(c.who->gameMoney, money);
        // The mode record is created by the first accepted "setMode", so it must still be absent
        // after each refusal.
        EXPECT_FALSE(c.who->mode.isArray());
    }
    // Comes after the loop because it does change the description. Together with the case one byte
    // longer, it pins the limit from both sides.
    const std::string most(dc::kClanDescriptionMaxBytes, 'a');
    EXPECT_TRUE(run(leader, command("setClanDescription", {{"clanDescription", most}})).ok) << "the limit itself passes";
}

// The markup and the Cyrillic letters must come back unchanged, neither escaped nor stripped. A
// plain member does the reading, since only writing needs the right.
TEST_F(ClanUpkeepTest, DescriptionIsStoredAndReadBack) {
    const CommandCall set = run(leader, command("setClanDescription", {{"clanDescription", "<b>Сбор</b> в полдень"}}));
    ASSERT_TRUE(set.ok) << set.error;
    EXPECT_EQ(set.replyFields.get("clanDescription").toString(), "<b>Сбор</b> в полдень");
    const CommandCall get = run(member, command("getClanDescription"));
    ASSERT_TRUE(get.ok);
    EXPECT_EQ(get.replyFields.get("clanDescription").toString(), "<b>Сбор</b> в полдень");
    ClanStore again;
    std::string error;
    ASSERT_TRUE(again.load(dir.path(), error));
    EXPECT_EQ(again.stateOf(kClan)->get("description").toString(), "<b>Сбор</b> в полдень");
}

TEST_F(ClanUpkeepTest, TaxTakesTheMoneyAndExtendsThePaidTime) {
    // One coin short. The error names the money and not the rights, so a plain member is allowed
    // to pay.
    member.gameMoney = dc::kClanTaxAmount - 1;
    CommandCall poor = run(member, command("payClanTax"));
    EXPECT_FALSE(poor.ok);
    EXPECT_EQ(poor.error, "Недостаточно денег");
    EXPECT_EQ(member.gameMoney, dc::kClanTaxAmount - 1);

    const CommandCall paid = run(leader, command("payClanTax"));
    ASSERT_TRUE(paid.ok) << paid.error;
    EXPECT_EQ(leader.gameMoney, 1000 - dc::kClanTaxAmount);
    // The new time counts from the later of now and the paid time. Here that is the paid time, so
    // paying early loses nothing of the day still left.
    EXPECT_EQ(state().get("dissolveTime").toDouble(), kNow + 86400.0 + dc::kClanTaxInterval) << "from the later time";
    ASSERT_TRUE(eventOf(paid, "userInfo"));
    EXPECT_EQ(eventOf(paid, "userInfo")->get("money").get("1").toInt(), 1000 - dc::kClanTaxAmount);
    ASSERT_TRUE(eventOf(paid, "clanInfo"));
    EXPECT_EQ(eventOf(paid, "clanInfo")->get("dissolveTime").toDouble(), state().get("dissolveTime").toDouble());
    // Only uid 2 is told: the payer has its own events, and the outsider is online but not in the
    // clan.
    ASSERT_EQ(paid.othersEvents.size(), 1u) << "the other member online hears it";
    EXPECT_EQ(paid.othersEvents[0].first, 2);

    clans.beginChange();
    // Five days overdue, 100000 - 432000 = -332000. Counting from there could leave the clan
    // overdue even after paying, so the time runs from kNow instead.
    clans.founded()[std::to_string(kClan)]["dissolveTime"] = kNow - 5 * 86400.0;
    clans.commitChange();
    ASSERT_TRUE(run(leader, command("payClanTax")).ok);
    EXPECT_EQ(state().get("dissolveTime").toDouble(), kNow + dc::kClanTaxInterval) << "overdue: from now";

    // The threshold level itself is already exempt. The same level also blocks "dissolveClan"
    // below, even for the leader.
    clans.founded()[std::to_string(kClan)]["level"] = dc::kClanMinUndissolveableLevel;
    const CommandCall free = run(leader, command("payClanTax"));
    EXPECT_FALSE(free.ok);
    EXPECT_EQ(free.error, "Клан освобождён от налога");
    const CommandCall keep = run(leader, command("dissolveClan"));
    EXPECT_FALSE(keep.ok);
    EXPECT_EQ(keep.error, "Клан нельзя расформировать");
}

TEST_F(ClanUpkeepTest, DissolutionRunsWhenDueAndStops) {
    // A three-second delay puts the removal at kNow + 3, and the checks step around that moment:
    // nothing is due at kNow + 2, and the clan is due at exactly kNow + 3.
    clans.setDissolveDelay(3);
    const CommandCall asked = run(leader, command("dissolveClan"));
    ASSERT_TRUE(asked.ok) << asked.error;
    EXPECT_EQ(state().get("removeTime").toDouble(), kNow + 3);
    ASSERT_TRUE(eventOf(asked, "clanInfo"));
    EXPECT_EQ(eventOf(asked, "clanInfo")->get("removeTime").toDouble(), kNow + 3);

    double earliest = 0;
    EXPECT_TRUE(clans.dissolutionsDue(kNow + 2, earliest).empty());
    EXPECT_EQ(earliest, kNow + 3);
    ASSERT_TRUE(run(leader, command("undissolveClan")).ok);
    EXPECT_TRUE(clans.dissolutionsDue(kNow + 10, earliest).empty()) << "stopped";

    ASSERT_TRUE(run(leader, command("dissolveClan")).ok);
    // A restart keeps the time; the next tick dissolves.
    ClanStore again;
    std::string error;
    ASSERT_TRUE(again.load(dir.path(), error));
    ASSERT_EQ(again.dissolutionsDue(kNow + 3, earliest), std::vector<int>{kClan});
    // dissolve() runs inside a change like any other edit of the store. It returns the uids that
    // were in the clan, which a caller could no longer look up afterwards.
    again.beginChange();
    const std::vector<int> left = again.dissolve(kClan, &players);
    ASSERT_TRUE(again.commitChange());
    EXPECT_EQ(left, (std::vector<int>{1, 2}));
    // Asked of the second store, because the first one was not part of the dissolution and still
    // holds the clan.
    EXPECT_EQ(again.membershipOf(leader).clanId, 0);
    EXPECT_EQ(again.membershipOf(member).clanId, 0);
    EXPECT_FALSE(again.isFounded(kClan)) << "the title is free again";
    EXPECT_TRUE(again.dissolutionsDue(kNow + 100, earliest).empty());
}

TEST_F(ClanUpkeepTest, TheOwnClanAtWarWaits) {
    Character own = character(4, "Старшина");
    // Nothing adopts this character by hand. Its clanRole is enough for the command to act on
    // dc::kDevClanId, as the due list below shows.
    own.clanRole = "leader";
    players.byUid[4] = &own;
    clans.setDissolveDelay(3);
    ASSERT_TRUE(run(own, command("dissolveClan")).ok);
    double earliest = 0;
    // Both calls use the same moment, two seconds past the removal time, and differ only in the
    // war flag. War holds the dissolution back without cancelling it, so the clan is due as soon
    // as the flag is false.
    EXPECT_TRUE(clans.dissolutionsDue(kNow + 5, earliest, true).empty()) << "at war it waits";
    EXPECT_EQ(clans.dissolutionsDue(kNow + 5, earliest, false), std::vector<int>{dc::kDevClanId});
}

// The command has two effects: it always notes the mode on the caller, and it sets the clan's own
// flag only for a clan with a coat of arms.
TEST_F(ClanUpkeepTest, HideClanInfoFollowsTheLeaderOnlyWithACoatOfArms) {
    const CommandCall plain = run(leader, command("setMode", {{"mode", "hideClanInfo"}, {"toggle", true}}));
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_TRUE(leader.mode.get("hideClanInfo").toBool()) << "the caller's mode record";
    EXPECT_FALSE(state().get("hideClanInfo").toBool()) << "a founded clan has no coat of arms";

    Character own = character(4, "Старшина");
    own.clanRole = "leader";
    players.byUid[4] = &own;
    ASSERT_TRUE(run(own, command("setMode", {{"mode", "hideClanInfo"}, {"toggle", true}})).ok);
    EXPECT_TRUE(clans.stateOf(dc::kDevClanId)->get("hideClanInfo").toBool());
    // Asked by someone outside both clans, to show that the flag reaches the public list and is
    // kept for each clan separately.
    const CommandCall list = run(outsider, command("getClanList"));
    EXPECT_TRUE(list.replyFields.get("clans").get(std::to_string(dc::kDevClanId)).get("hideClanInfo").toBool());
    EXPECT_FALSE(list.replyFields.get("clans").get(std::to_string(kClan)).get("hideClanInfo").toBool());
}

}  // namespace clan_upkeep_tests
}  // namespace qm::devserver

namespace qm::test {
namespace {

// A dissolved clan's open exchange deposits go back to the members who made them, kept in the
// account across a new entry, instead of going with the clan.
TEST(ClanDissolution, TheOpenExchangeDepositsGoBackToTheirMembers) {
    // Runs the real server process with a one-second dissolution delay, so its own timer does the
    // work that the tests above do by hand.
    DevServerProcess server;
    ASSERT_TRUE(server.start({"--clan_role=leader", "--clan_dissolve_seconds=1", "--real_money=500"}))
        << server.stderrText();
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("dissolution@example.org", "Казначея"));
    ASSERT_TRUE(peer.enter());
    ASSERT_EQ(peer.userInfo().get("money").get("2").toInt(), 500);
    // 2.00 reals up: the made-up member's coins meet 1.00, the rest stays open.
    core::Amf deposit(core::AmfKind::Array);
    deposit["real"] = 200;
    const auto put = peer.call("clanExchangeMoney", deposit);
    ASSERT_TRUE(put);
    ASSERT_TRUE(put->get("status").toBool()) << put->get("error").toString();
    const auto dissolving = peer.call("dissolveClan");
    ASSERT_TRUE(dissolving);
    ASSERT_TRUE(dissolving->get("status").toBool()) << dissolving->get("error").toString();
    ASSERT_TRUE(peer.waitFor("clanDissolved", std::chrono::seconds(15))) << server.stderrText();
    // Of the 500 at the start, the deposit takes 200 and leaves 300. The matched 100 is spent, the
    // open 100 comes back, and that makes 400. The filter accepts only a "userInfo" with that
    // balance.
    EXPECT_TRUE(peer.waitFor("userInfo", std::chrono::seconds(5),
                             [](const core::Amf& e) { return e.get("money").get("2").toInt() == 400; }));
    // A fresh entry reports the balance from the account, so this shows that the refund was stored
    // and not merely announced.
    ASSERT_TRUE(peer.enterAgain());
    EXPECT_EQ(peer.userInfo().get("money").get("2").toInt(), 400);
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

}  // namespace
}  // namespace qm::test
