// The double's clan diplomacy: alliance requests (sent, declined at once by the declining clan,
// accepted, declined), leaving an alliance and its cooldown, readiness for war and the war
// history, each decided from the clan state and the sender's rank with every refusal changing
// nothing, the events for both clans' members online, and the alliance across a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/ClanFacts.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace clan_diplomacy_tests {

using core::Amf;
namespace dc = devcontent;

constexpr int kFarClanId = 7;  // a founded clan of the same faction with a leader online

// Builds the message from a name and its arguments. The surrounding namespace keeps it apart from
// the function of the same signature in the other test file, which would otherwise be a duplicate
// definition at link time.
Amf command(const char* name, std::initializer_list<std::pair<const char*, Amf>> args) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(name);
    for (const auto& [key, value] : args) msg[key] = value;
    return msg;
}

// Sets up two clans of one faction: the double's own, with a leader, an officer and a plain member
// online, and a founded one with its leader online. Both sides of a request can thus act and be
// heard.
class ClanDiplomacyTest : public ::testing::Test {
protected:
    static Character character(int uid, const char* nick, const char* role) {
        Character c;
        c.uid = uid;
        c.nick = nick;
        c.kind = 1;
        c.level = 7;
        c.clanRole = role;
        return c;
    }
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(clans.load("", error));
        prepare();
    }
    // Kept apart from SetUp because loading the store from a directory replaces its contents, and
    // the restart test then has to put the clans back.
    void prepare() {
        players.byUid = {{2, &leader}, {3, &officer}, {4, &member}, {5, &farLeader}};
        // The three characters enter the own clan through their roles, ten seconds before the
        // test's clock. farLeader has no such role and gets his membership set directly below.
        for (Character* c : {&leader, &officer, &member}) clans.adopt(*c, now - 10);
        Amf far(core::AmfKind::Array);
        far["id"] = kFarClanId;
        far["title"] = "Дальний дозор";
        far["kind"] = 1;
        far["level"] = 3;
        far["emblemId"] = 2;
        // The founded clan has no ranks at all, so whatever farLeader may do rests on his leader
        // flag alone.
        far["roles"] = Amf(core::AmfKind::Array);
        // The key has to be the text form of the "id" inside the record, since founded clans are
        // looked up by it.
        clans.founded()[std::to_string(kFarClanId)] = far;
        clans.setMembership(farLeader.uid, {kFarClanId, "", true, 0, ""});
    }
    // Uses the fixture's clock, so a test moves time by changing "now" between two calls. The last
    // argument sets the state of the clan's war; only the readiness test passes one.
    CommandCall run(Character& c, const Amf& msg, const std::string& war = "") {
        return test::runClanCommand(c, msg, now, clans, players, war);
    }
    /// The diplomacy fields of the clan's record, encoded (to compare before and after).
    std::vector<std::uint8_t> diplomacy(int clanId) const {
        Amf record(core::AmfKind::Array);
        addClanDiplomacyFields(record, clans, clanId);
        return record.encodeToVector();
    }
    Amf fields(int clanId) const {
        Amf record(core::AmfKind::Array);
        addClanDiplomacyFields(record, clans, clanId);
        return record;
    }
    // Returns just the event names in the order sent. Comparing the whole list then checks kind,
    // order and number in one step, and an event too many fails the test.
    static std::vector<std::string> toOther(const CommandCall& call, int uid) {
        std::vector<std::string> out;
        for (const auto& [to, e] : call.othersEvents)
            if (to == uid) out.push_back(e.get("evt").toString());
        return out;
    }
    static std::vector<std::string> own(const CommandCall& call) {
        std::vector<std::string> out;
        for (const Amf& e : call.events) out.push_back(e.get("evt").toString());
        return out;
    }
    // Gives the clan ids of a map of clan summaries, taken from the entries and not from their
    // keys.
    static std::vector<int> ids(const Amf& summaries) {
        std::vector<int> out;
        for (const auto& [key, s] : summaries.members()) out.push_back(s.get("id").toInt());
        return out;
    }
    Amf invite(int clanId) { return command("sendClanAllianceRequest", {{"clanId", clanId}}); }

    double now = 1.0e6;
    ClanStore clans;
    test::TestPlayers players;
    Character leader = character(2, "Глава", "leader");
    Character officer = character(3, "Офицерша", "officer");
    Character member = character(4, "Рядовой", "member");
    Character farLeader = character(5, "Дальний", "");
};

TEST_F(ClanDiplomacyTest, InvitationsAreRefusedWithoutAChange) {
    struct Case {
        Character* who;
        Amf clanId;
        const char* error;
    };
    // The text "2" and the number 2.5 are refused although clan 2 exists, so an id is never
    // converted or rounded. The plain member asks for clan 2 as well, which the leader may invite,
    // so the missing right is the only obstacle.
    const Case cases[] = {
        {&leader, Amf("2"), "Клан не найден"},       // not a whole number
        {&leader, Amf(2.5), "Клан не найден"},
        {&leader, Amf(99), "Клан не найден"},        // no such clan
        {&member, Amf(2), "Недостаточно прав"},      // no "diplom"
        {&leader, Amf(dc::kDevClanId), "Приглашение невозможно"},  // the own clan
        {&leader, Amf(4), "Приглашение невозможно"},  // the other faction
        {&leader, Amf(3), "Приглашение невозможно"},  // below the alliance level
        {&leader, Amf(dc::kWarEnemyClanId), "Клан не найден"},
    };
    // The encoded record is compared after each case, so a change in any diplomacy field shows,
    // not just in the requests.
    const auto before = diplomacy(dc::kDevClanId);
    for (const Case& c : cases) {
        const CommandCall call = run(*c.who, command("sendClanAllianceRequest", {{"clanId", c.clanId}}));
        EXPECT_FALSE(call.ok) << c.clanId.toString();
        EXPECT_EQ(call.error, c.error) << c.clanId.toString();
        EXPECT_TRUE(call.events.empty() && call.othersEvents.empty());
        EXPECT_EQ(diplomacy(dc::kDevClanId), before);
    }
    // This character belongs to no clan, which is answered differently from a member who lacks the
    // right.
    Character outsider = character(9, "Чужак", "");
    const CommandCall none = run(outsider, invite(2));
    EXPECT_EQ(none.error, "Вы не состоите в клане");
}

// Follows one alliance through its whole life: request, acceptance, leaving and the wait before
// the next request. Each stage needs the state left by the one before.
TEST_F(ClanDiplomacyTest, AnAcceptedRequestAlliesBothClansAndBothHearIt) {
    // The officer ("diplom") invites the founded clan: both clans' members online hear it.
    const CommandCall sent = run(officer, invite(kFarClanId));
    ASSERT_TRUE(sent.ok) << sent.error;
    EXPECT_EQ(own(sent), (std::vector<std::string>{"clanAllianceRequest"}));
    EXPECT_EQ(toOther(sent, farLeader.uid), (std::vector<std::string>{"clanAllianceRequest"}));
    // The officer is the caller, so the leader of the same clan hears of it through the events for
    // others.
    EXPECT_EQ(toOther(sent, leader.uid), (std::vector<std::string>{"clanAllianceRequest"}));
    EXPECT_EQ(sent.events[0].get("from").get("id").toInt(), dc::kDevClanId);
    EXPECT_EQ(sent.events[0].get("to").get("title").toString(), "Дальний дозор");
    // One request is seen from two sides: under "my" for the clan that sent it and under "toMe"
    // for the clan that received it.
    EXPECT_EQ(ids(fields(dc::kDevClanId).get("clanAllianceRequests").get("my")), (std::vector<int>{kFarClanId}));
    EXPECT_EQ(ids(fields(kFarClanId).get("clanAllianceRequests").get("toMe")), (std::vector<int>{dc::kDevClanId}));
    // Pending either way: no second request from either side.
    EXPECT_EQ(run(leader, invite(kFarClanId)).error, "Приглашение невозможно");
    EXPECT_EQ(run(farLeader, invite(dc::kDevClanId)).error, "Приглашение невозможно");
    // Only the invited clan may answer.
    EXPECT_EQ(run(leader, command("acceptClanAllianceRequest", {{"clanId", kFarClanId}})).error,
              "Приглашение не найдено");

    const CommandCall accepted = run(farLeader, command("acceptClanAllianceRequest", {{"clanId", dc::kDevClanId}}));
    ASSERT_TRUE(accepted.ok) << accepted.error;
    const Amf ours = fields(dc::kDevClanId);
    const Amf theirs = fields(kFarClanId);
    EXPECT_FALSE(ours.get("clanAllianceId").toString().empty());
    // Both clans carry the same alliance id, and each one's "alliance" map lists the other but not
    // itself.
    EXPECT_EQ(ours.get("clanAllianceId").toString(), theirs.get("clanAllianceId").toString());
    EXPECT_EQ(ids(ours.get("alliance")), (std::vector<int>{kFarClanId}));
    EXPECT_EQ(ours.get("alliance").get(std::to_string(kFarClanId)).get("clanAllianceId").toString(),
              ours.get("clanAllianceId").toString());
    EXPECT_EQ(ids(theirs.get("alliance")), (std::vector<int>{dc::kDevClanId}));
    EXPECT_EQ(ours.get("clanAllianceEnterTime").toDouble(), now);
    // The acceptance uses the request up on both sides. If it stayed, it could be answered a
    // second time.
    EXPECT_TRUE(ids(ours.get("clanAllianceRequests").get("my")).empty());
    EXPECT_TRUE(ids(theirs.get("clanAllianceRequests").get("toMe")).empty());
    EXPECT_EQ(toOther(accepted, leader.uid), (std::vector<std::string>{"clanInfo"}));
    EXPECT_EQ(own(accepted), (std::vector<std::string>{"clanInfo"}));

    // In an alliance: no invitation; leaving tells the members and the ally.
    EXPECT_EQ(run(leader, invite(2)).error, "Приглашение невозможно");
    EXPECT_EQ(run(member, command("clanAllianceRemove", {})).error, "Недостаточно прав");
    const CommandCall left = run(leader, command("clanAllianceRemove", {}));
    ASSERT_TRUE(left.ok) << left.error;
    EXPECT_EQ(own(left), (std::vector<std::string>{"clanInfo"}));
    EXPECT_TRUE(left.events[0].get("alliance").members().empty());
    EXPECT_EQ(toOther(left, farLeader.uid), (std::vector<std::string>{"clanInfo"}));
    // An alliance of two ends when one leaves: the clan left behind has no alliance either.
    EXPECT_TRUE(fields(dc::kDevClanId).get("clanAllianceId").toString().empty());
    EXPECT_TRUE(fields(kFarClanId).get("clanAllianceId").toString().empty());
    // The entry time must outlast the alliance, because the cooldown below is counted from it and
    // not from the moment of leaving.
    EXPECT_EQ(fields(dc::kDevClanId).get("clanAllianceEnterTime").toDouble(), now) << "the entry time stays";
    EXPECT_EQ(run(leader, command("clanAllianceRemove", {})).error, "Клан не состоит в альянсе");

    // The cooldown counts from the entry: refused a second before it ends, allowed at its end.
    const double entered = now;
    // The limit is inclusive. At entry + cooldown - 1 the request is refused, and at exactly entry
    // + cooldown it passes.
    now = entered + dc::kClanAllianceEnterCooldown - 1;
    EXPECT_EQ(run(leader, invite(2)).error, "Приглашение невозможно");
    now = entered + dc::kClanAllianceEnterCooldown;
    EXPECT_TRUE(run(leader, invite(2)).ok);
}

TEST_F(ClanDiplomacyTest, TheDecliningClanAnswersAtOnceAndADeclineDropsTheRequest) {
    const CommandCall call = run(leader, invite(dc::kAllianceDecliningClanId));
    ASSERT_TRUE(call.ok) << call.error;
    // Both events come from the same call, the request first and its refusal second, so the client
    // learns of the request before it is told that it is gone.
    EXPECT_EQ(own(call), (std::vector<std::string>{"clanAllianceRequest", "clanAllianceRequestDeclined"}));
    // In a refusal "from" is the clan that declines and "to" the one that had asked, so the
    // direction is the reverse of the request's.
    EXPECT_EQ(call.events[1].get("from").get("title").toString(), "Железный круг");
    EXPECT_EQ(call.events[1].get("to").get("id").toInt(), dc::kDevClanId);
    EXPECT_EQ(toOther(call, officer.uid),
              (std::vector<std::string>{"clanAllianceRequest", "clanAllianceRequestDeclined"}));
    EXPECT_TRUE(ids(fields(dc::kDevClanId).get("clanAllianceRequests").get("my")).empty()) << "the request went";
    EXPECT_TRUE(run(leader, invite(dc::kAllianceDecliningClanId)).ok) << "and may be sent again";

    // A received request declined: the requester hears it.
    ASSERT_TRUE(run(farLeader, invite(dc::kDevClanId)).ok);
    // Answering a request takes the same right as sending one.
    EXPECT_EQ(run(member, command("declineClanAllianceRequest", {{"clanId", kFarClanId}})).error, "Недостаточно прав");
    const CommandCall declined = run(leader, command("declineClanAllianceRequest", {{"clanId", kFarClanId}}));
    ASSERT_TRUE(declined.ok) << declined.error;
    EXPECT_EQ(toOther(declined, farLeader.uid), (std::vector<std::string>{"clanAllianceRequestDeclined"}));
    EXPECT_EQ(declined.events[0].get("from").get("id").toInt(), dc::kDevClanId);
    EXPECT_TRUE(ids(fields(dc::kDevClanId).get("clanAllianceRequests").get("toMe")).empty());
    EXPECT_TRUE(ids(fields(kFarClanId).get("clanAllianceRequests").get("my")).empty());
    // The request is gone after the first decline, so a second one finds nothing.
    EXPECT_EQ(run(leader, command("declineClanAllianceRequest", {{"clanId", kFarClanId}})).error,
              "Приглашение не найдено");
    // The id as text is refused as an unknown clan even though clan 7 exists. The type is checked
    // before any request is looked for, otherwise the answer would be that there is no invitation.
    EXPECT_EQ(run(leader, command("acceptClanAllianceRequest", {{"clanId", "7"}})).error, "Клан не найден");
}

TEST_F(ClanDiplomacyTest, ReadinessForWarIsSetAndWithdrawnByADiplomat) {
    struct Case {
        Character* who;
        Amf cancel;
        std::string war;
        const char* error;
    };
    // "cancel" has to be a real boolean: neither a null nor the number 1 is read as one. The last
    // two cases differ only in the state of the war, and both states block the command.
    const Case refused[] = {
        {&leader, Amf(core::AmfKind::Null), "", "Неверный параметр отказа"},
        {&leader, Amf(1), "", "Неверный параметр отказа"},
        {&member, Amf(false), "", "Недостаточно прав"},
        {&leader, Amf(false), "declared", "Клан уже воюет"},
        {&leader, Amf(false), "started", "Клан уже воюет"},
    };
    const auto before = diplomacy(dc::kDevClanId);
    for (const Case& c : refused) {
        const CommandCall call = run(*c.who, command("wantClanWar", {{"cancel", c.cancel}}), c.war);
        EXPECT_EQ(call.error, c.error) << c.war;
        EXPECT_TRUE(call.events.empty() && call.othersEvents.empty());
        EXPECT_EQ(diplomacy(dc::kDevClanId), before);
    }
    const CommandCall ready = run(officer, command("wantClanWar", {{"cancel", false}}));
    ASSERT_TRUE(ready.ok) << ready.error;
    // Readiness is stored as the time it was declared and not as a flag; withdrawing it puts the
    // value back to 0.
    EXPECT_EQ(ready.events.at(0).get("clanWarWanted").toDouble(), now);
    EXPECT_EQ(toOther(ready, leader.uid), (std::vector<std::string>{"clanInfo"}));
    EXPECT_EQ(fields(dc::kDevClanId).get("clanWarWanted").toDouble(), now);
    // The leader withdraws what the officer declared, so readiness belongs to the clan and not to
    // the person who set it.
    const CommandCall withdrawn = run(leader, command("wantClanWar", {{"cancel", true}}));
    ASSERT_TRUE(withdrawn.ok);
    EXPECT_EQ(fields(dc::kDevClanId).get("clanWarWanted").toDouble(), 0.0);
}

// A member without special rights may read the history, but only of the own clan. Another existing
// clan is answered as if it did not exist, and so is the own id given as text.
TEST_F(ClanDiplomacyTest, TheWarHistoryIsTheOwnClansOnly) {
    EXPECT_EQ(run(member, command("getClanWarHistory", {{"clanId", kFarClanId}})).error, "Клан не найден");
    EXPECT_EQ(run(member, command("getClanWarHistory", {{"clanId", "1"}})).error, "Клан не найден");
    const CommandCall call = run(member, command("getClanWarHistory", {{"clanId", dc::kDevClanId}}));
    ASSERT_TRUE(call.ok) << call.error;
    const Amf& history = call.replyFields.get("history");
    ASSERT_EQ(history.members().size(), 3u);
    int capitulations = 0;
    for (const auto& [key, war] : history.members()) {
        // Each war must have ended after it began and before the test's clock, so the history
        // never holds one that is still running.
        EXPECT_LT(war.get("started").toDouble(), war.get("finished").toDouble());
        EXPECT_LT(war.get("finished").toDouble(), now);
        // An entry without "clanWarId" is counted as a capitulation. Exactly one of the three may
        // lack it.
        if (!war.hasKey("clanWarId")) {
            ++capitulations;
            EXPECT_EQ(war.get("oppClan").get("title").toString(), "Стражи перевала");
        }
    }
    EXPECT_EQ(capitulations, 1);
    EXPECT_EQ(history.get("1").get("clanWarId").toString(), "w-101");
    EXPECT_TRUE(history.get("1").get("winner").toBool());
    EXPECT_EQ(history.get("1").get("oppClan").get("title").toString(), "Сумеречный дозор");
}

TEST_F(ClanDiplomacyTest, TheStartingAllianceIsKeptAcrossARestart) {
    qm::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(clans.load(dir.path(), error)) << error;
    // The load has replaced what SetUp prepared, so the members and the founded clan are put in
    // again.
    prepare();
    ASSERT_TRUE(seedClanAlliance(clans, "member", now));
    // The alliance was seeded outside any command, so the test writes it to the directory itself.
    ASSERT_TRUE(clans.commitChange());
    Amf record = fields(dc::kDevClanId);
    EXPECT_EQ(record.get("clanAllianceId").toString(), dc::kDevAllianceId);
    EXPECT_EQ(ids(record.get("alliance")), (std::vector<int>{2, 6}));
    EXPECT_EQ(record.get("clanAllianceEnterTime").toDouble(), now - dc::kDevAllianceEnteredAgo);
    // The view is not the same from both sides: the own clan lists 2 and 6 as allies, while clan 2
    // lists one clan only.
    EXPECT_EQ(clanAllianceMap(clans, 2).members().size(), 1u) << "the listed ally sees the own clan";
    // Leaving before the restart is the point of the test: what is kept is a clan that has left
    // its alliance, which must not be taken for one that never had any.
    ASSERT_TRUE(run(leader, command("clanAllianceRemove", {})).ok);

    ClanStore again;
    ASSERT_TRUE(again.load(dir.path(), error)) << error;
    // Seeding again here would undo the leaving at each start and bring the alliance back.
    EXPECT_FALSE(seedClanAlliance(again, "member", now)) << "kept diplomacy is not seeded again";
    Amf kept(core::AmfKind::Array);
    addClanDiplomacyFields(kept, again, dc::kDevClanId);
    EXPECT_TRUE(kept.get("clanAllianceId").toString().empty());
    // The entry time survives the restart too, so the cooldown cannot be shortened by restarting.
    EXPECT_EQ(kept.get("clanAllianceEnterTime").toDouble(), now - dc::kDevAllianceEnteredAgo);

    // The "invited" variant gets a store of its own, because the one above already holds diplomacy
    // and would not be seeded.
    ClanStore invited;
    ASSERT_TRUE(invited.load("", error));
    ASSERT_TRUE(seedClanAlliance(invited, "invited", now));
    Amf pending(core::AmfKind::Array);
    addClanDiplomacyFields(pending, invited, dc::kDevClanId);
    EXPECT_EQ(ids(pending.get("clanAllianceRequests").get("toMe")), (std::vector<int>{dc::kDevAllianceInviter}));
}

}  // namespace clan_diplomacy_tests
}  // namespace qm::devserver
