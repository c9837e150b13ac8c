// The double's clan members, ranks and leader vote: "editClanRole", "removeClanRole",
// "removeClanMember", "startClanLeaderVoting" and "giveClanLeaderVote", each decided from the
// clan state (the sender's rank, the ranks, the members) with every refusal changing nothing, the
// events for the members online, the vote's end, and the state kept across a restart.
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
namespace clan_rank_tests {

using core::Amf;
namespace dc = devcontent;

// Builds a request the way a client sends it: an array holding "cmd" and then each given field.
// The fields are written after "cmd", so a field of that name would replace the command.
Amf command(const char* name, std::initializer_list<std::pair<const char*, Amf>> args) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(name);
    for (const auto& [key, value] : args) msg[key] = value;
    return msg;
}

// Encodes the whole tree, so one comparison covers every nested rank, title and access. The tests
// use it to show that a refusal left the ranks as they were.
std::vector<std::uint8_t> bytes(const Amf& value) { return value.encodeToVector(); }

// Starts from every access in dc::kClanAccesses set to false and then turns on the granted ones. A
// name that is not in that table would be added as an extra key, so callers must spell the names
// as the table does.
Amf tenAccesses(std::initializer_list<const char*> granted) {
    Amf map(core::AmfKind::Array);
    for (const dc::ClanAccessFacts& access : dc::kClanAccesses) map[access.name] = false;
    for (const char* name : granted) map[name] = true;
    return map;
}

using Players = test::TestPlayers;

// Gives each test a fresh store with three characters of the clan online: a leader, an officer and
// a plain member. Commands go through run() at one fixed time, and the checks then read the same
// store that the commands changed.
class ClanRankTest : public ::testing::Test {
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
    // The store is loaded before the characters are adopted into it. The keys of byUid must equal
    // the uids given to the characters below, because toOther() picks events by those numbers. The
    // map holds pointers, so a test sees the fixture's own characters change.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(clans.load("", error));
        players.byUid = {{2, &leader}, {3, &officer}, {4, &member}};
        for (Character* c : {&leader, &officer, &member}) clans.adopt(*c, now - 10);
    }
    // Passes the same time for each command, which lets the tests compare stored times exactly
    // instead of within a tolerance.
    CommandCall run(Character& c, const Amf& msg) { return test::runClanCommand(c, msg, now, clans, players); }
    /// The events a member other than the sender receives.
    static std::vector<std::string> toOther(const CommandCall& call, int uid) {
        // Keeps the events in the order they were sent, since several tests compare the whole
        // sequence. The result is empty when nothing was addressed to that uid.
        std::vector<std::string> out;
        for (const auto& [to, e] : call.othersEvents)
            if (to == uid) out.push_back(e.get("evt").toString());
        return out;
    }
    // Keeps the order in which membersOf() lists the members, and the tests depend on it: the
    // online characters come first, then the made-up members.
    std::vector<std::string> nicks() const {
        std::vector<std::string> out;
        for (const ClanMember& m : clans.membersOf(dc::kDevClanId, &players)) out.push_back(m.nick);
        return out;
    }
    // The result of the search is not checked here. For a nick that is not in the clan, the caller
    // gets the ClanMember as it was default-constructed, and the removal test reads its empty
    // clanId as "not a member".
    ClanMember find(const std::string& nick) const {
        ClanMember m;
        clans.findMember(dc::kDevClanId, nick, &players, nullptr, m);
        return m;
    }

    // A whole number of seconds, so sums such as now + 5 are exact in a double and can be compared
    // with EXPECT_EQ.
    double now = 1.0e6;
    ClanStore clans;
    Players players;
    Character leader = character(2, "Глава", "leader");
    Character officer = character(3, "Офицерша", "officer");
    Character member = character(4, "Рядовой", "member");
};

TEST_F(ClanRankTest, TheOwnClanHoldsItsMadeUpMembersAndRanks) {
    EXPECT_EQ(nicks(), (std::vector<std::string>{"Глава", "Офицерша", "Рядовой", "Ратибор", "Милава", "Бажен", "Ждан"}));
    // A character leads: "Ратибор" holds "member"; the leader holds no rank of its own.
    EXPECT_FALSE(find("Ратибор").membership.leader);
    EXPECT_EQ(find("Ратибор").membership.roleId, "member");
    EXPECT_EQ(find("Глава").membership.roleId, "");
    EXPECT_EQ(find("Милава").membership.roleId, "officer");
    const Amf roles = clans.rolesOf(dc::kDevClanId);
    EXPECT_EQ(roles.get("leader").get("title").toString(), "Старшина");
    EXPECT_EQ(roles.get("officer").get("title").toString(), "Офицер");
    // Later tests build on this pair: "rights" lets an officer edit ranks, while the missing
    // "guard" is what it cannot hand out.
    EXPECT_TRUE(roles.get("officer").get("permissions").get("rights").toBool());
    EXPECT_FALSE(roles.get("officer").get("permissions").get("guard").toBool());
    // The full record lists every member with the vote fields.
    const Amf record = clans.clanRecord(test::testSession(), member, now, &players);
    // Counted because the checks inside the loop would also pass on an empty list. The seven are
    // the three characters and the four made-up members.
    int listed = 0;
    for (const auto& [key, m] : record.get("members").members()) {
        ++listed;
        EXPECT_TRUE(m.hasKey("voteAuthority") && m.hasKey("clanEnterTime")) << m.get("nick").toString();
    }
    EXPECT_EQ(listed, 7);
    EXPECT_FALSE(record.get("leaderVoteStarted").toBool());
}

// Runs the refusals first, against the untouched ranks, and then the accepted edits, which build
// on each other. A request without "roleId" makes a rank, and one with it edits that rank.
TEST_F(ClanRankTest, EditClanRoleAcceptsAndRefuses) {
    // One snapshot serves all the refused cases, since none of them may change a rank. If one did,
    // the cases after it would fail the comparison as well.
    const Amf before = clans.rolesOf(dc::kDevClanId);
    struct Case {
        const char* what;
        Character* who;
        Amf msg;
        const char* error;
    };
    // All ten known accesses are present and valid, so the extra name is the one thing left to
    // refuse. The next map does the same with a number in place of a boolean.
    Amf unknown = tenAccesses({});
    unknown["treasure"] = true;
    Amf notBool = tenAccesses({});
    notBool["rights"] = 1;
    // The title with escapes is built with an explicit length of 9, because a plain literal would
    // end at the embedded zero byte and arrive as just "a". The officer's narrowing case asks for
    // less than the rank holds and is still refused: its own rank is closed to it in both
    // directions.
    const Case refused[] = {
        {"a member without rights", &member, command("editClanRole", {{"title", "Новое"}, {"permissions", tenAccesses({})}}), "Недостаточно прав"},
        {"an empty title", &leader, command("editClanRole", {{"title", ""}, {"permissions", tenAccesses({})}}), "Неверное название"},
        {"a title of 33", &leader, command("editClanRole", {{"title", std::string(33, 'a')}, {"permissions", tenAccesses({})}}), "Неверное название"},
        {"a title with a line break", &leader, command("editClanRole", {{"title", "Звание\nСистема"}, {"permissions", tenAccesses({})}}), "Неверное название"},
        {"a title with escapes", &leader, command("editClanRole", {{"title", std::string("a\0b\x1b[31mc", 9)}, {"permissions", tenAccesses({})}}), "Неверное название"},
        {"a taken title", &officer, command("editClanRole", {{"title", "Рядовой"}, {"permissions", tenAccesses({})}}), "Звание с таким названием уже есть"},
        {"an unknown access", &leader, command("editClanRole", {{"title", "Новое"}, {"permissions", unknown}}), "Неизвестное разрешение"},
        {"a number for a flag", &leader, command("editClanRole", {{"title", "Новое"}, {"permissions", notBool}}), "Неизвестное разрешение"},
        {"an unknown rank", &leader, command("editClanRole", {{"roleId", "r99"}, {"title", "Новое"}, {"permissions", tenAccesses({})}}), "Звание не найдено"},
        // An officer widens no rank past its own rights, and edits its own rank not at all.
        {"the officer widens its own rank", &officer, command("editClanRole", {{"roleId", "officer"}, {"title", "Офицер"}, {"permissions", tenAccesses({"rights", "diplom", "except", "accept", "chest_out_money", "chest_out_real"})}}), "Недостаточно прав"},
        {"the officer narrows its own rank", &officer, command("editClanRole", {{"roleId", "officer"}, {"title", "Офицер"}, {"permissions", tenAccesses({"rights"})}}), "Недостаточно прав"},
        {"the officer grants the coins to a rank", &officer, command("editClanRole", {{"roleId", "member"}, {"title", "Рядовой"}, {"permissions", tenAccesses({"chest_out_money"})}}), "Недостаточно прав"},
        {"the officer makes a rank with the crystals", &officer, command("editClanRole", {{"title", "Казначей"}, {"permissions", tenAccesses({"chest_out_real"})}}), "Недостаточно прав"},
    };
    for (const Case& c : refused) {
        const CommandCall call = run(*c.who, c.msg);
        EXPECT_FALSE(call.ok) << c.what;
        EXPECT_EQ(call.error, c.error) << c.what;
        EXPECT_TRUE(call.othersEvents.empty()) << c.what;
        EXPECT_EQ(bytes(clans.rolesOf(dc::kDevClanId)), bytes(before)) << c.what;
    }

    // A new rank: "r1", the missing accesses stored false, every member online told with the
    // granted accesses only.
    Amf partial(core::AmfKind::Array);
    partial["diplom"] = true;
    const CommandCall made = run(officer, command("editClanRole", {{"title", "Знаменосец"}, {"permissions", partial}}));
    ASSERT_TRUE(made.ok) << made.error;
    // The id is "r1" although several requests to make a rank were refused before, so a refusal
    // uses up no number.
    const Amf stored = clans.rolesOf(dc::kDevClanId).get("r1");
    EXPECT_EQ(stored.get("title").toString(), "Знаменосец");
    EXPECT_EQ(bytes(stored.get("permissions")), bytes(tenAccesses({"diplom"})));
    ASSERT_EQ(made.events.size(), 1u);
    EXPECT_EQ(made.events[0].get("evt").toString(), "clanRoleInfo");
    // The stored rank has ten entries with "diplom" true, while the event carries that single one.
    // A reader of the event has to take an absent access as not granted.
    EXPECT_EQ(made.events[0].get("permissions").members().size(), 1u);
    EXPECT_EQ(toOther(made, 2), std::vector<std::string>{"clanRoleInfo"});
    EXPECT_EQ(toOther(made, 4), std::vector<std::string>{"clanRoleInfo"});

    // Renaming keeps the id; its own title is no clash; a case-only difference is none either.
    ASSERT_TRUE(run(leader, command("editClanRole", {{"roleId", "r1"}, {"title", "Знаменосец"}, {"permissions", partial}})).ok);
    ASSERT_TRUE(run(leader, command("editClanRole", {{"roleId", "r1"}, {"title", "ЗНАМЕНОСЕЦ"}, {"permissions", partial}})).ok);
    EXPECT_EQ(clans.rolesOf(dc::kDevClanId).get("r1").get("title").toString(), "ЗНАМЕНОСЕЦ");
    // The leader grants what it likes; an officer may then rename that rank with the right kept,
    // or take it away, but not give it back.
    ASSERT_TRUE(run(leader, command("editClanRole", {{"roleId", "r1"}, {"title", "Знаменосец"}, {"permissions", tenAccesses({"diplom", "guard"})}})).ok);
    // Passes because the rank already holds "guard", so the officer adds nothing. The next call
    // takes it away, and the one after asks for it again: by then the rank holds only "diplom", so
    // "guard" would be a new grant of a right the officer lacks.
    ASSERT_TRUE(run(officer, command("editClanRole", {{"roleId", "r1"}, {"title", "Стяг"}, {"permissions", tenAccesses({"diplom", "guard"})}})).ok);
    ASSERT_TRUE(run(officer, command("editClanRole", {{"roleId", "r1"}, {"title", "Стяг"}, {"permissions", partial}})).ok);
    EXPECT_EQ(run(officer, command("editClanRole", {{"roleId", "r1"}, {"title", "Стяг"}, {"permissions", tenAccesses({"diplom", "guard"})}})).error, "Недостаточно прав");
    ASSERT_TRUE(run(leader, command("editClanRole", {{"roleId", "r1"}, {"title", "ЗНАМЕНОСЕЦ"}, {"permissions", partial}})).ok);
    // The leader, officer and member ranks plus "r1". The loop below adds ten more and so lands
    // exactly on the limit of 14.
    EXPECT_EQ(clans.rolesOf(dc::kDevClanId).members().size(), 4u);

    // At most 14 ranks of the clan's own.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(run(leader, command("editClanRole", {{"title", "Звание " + std::to_string(i)}, {"permissions", partial}})).ok);
    // The title is new and the accesses are valid, so the number of ranks is the only ground for
    // this refusal.
    const CommandCall full = run(leader, command("editClanRole", {{"title", "Лишнее"}, {"permissions", partial}}));
    EXPECT_EQ(full.error, "Слишком много званий");
    EXPECT_EQ(clans.rolesOf(dc::kDevClanId).members().size(), 14u);
}

TEST_F(ClanRankTest, RemovingARankTakesItFromItsHolders) {
    EXPECT_EQ(run(member, command("removeClanRole", {{"roleId", "officer"}})).error, "Недостаточно прав");
    EXPECT_EQ(run(leader, command("removeClanRole", {{"roleId", "nope"}})).error, "Звание не найдено");
    // Shows that the refused calls left the rank with its holder. Without this, the empty roleId
    // checked after the removal would prove little.
    EXPECT_EQ(find("Милава").membership.roleId, "officer");
    const CommandCall removed = run(leader, command("removeClanRole", {{"roleId", "officer"}}));
    ASSERT_TRUE(removed.ok) << removed.error;
    EXPECT_FALSE(clans.rolesOf(dc::kDevClanId).hasKey("officer"));
    // Both kinds of holder lose the rank, the made-up member here and the online character on the
    // next line, and both stay in the clan without one.
    EXPECT_EQ(find("Милава").membership.roleId, "");
    EXPECT_EQ(find("Офицерша").membership.roleId, "");
    // The removal, then one update per holder, to the sender and to every other member online.
    const std::vector<std::string> expected{"clanRoleRemoved", "clanMemberUpdated", "clanMemberUpdated"};
    std::vector<std::string> own;
    for (const Amf& e : removed.events) own.push_back(e.get("evt").toString());
    EXPECT_EQ(own, expected);
    EXPECT_EQ(toOther(removed, 4), expected);
    // The officer lost "rights" with the rank.
    EXPECT_EQ(run(officer, command("removeClanRole", {{"roleId", "member"}})).error, "Недостаточно прав");
}

// Removing somebody else needs the "except" access, leaving by one's own nick does not, and the
// leader can do neither to itself nor be removed by an officer.
TEST_F(ClanRankTest, RemovingMembersFollowsTheSendersRank) {
    struct Case {
        const char* what;
        Character* who;
        const char* nick;
        const char* error;
    };
    const Case refused[] = {
        {"the leader leaving", &leader, "Глава", "Лидер не может покинуть клан"},
        {"a member without except", &member, "Бажен", "Недостаточно прав"},
        {"the leader removed", &officer, "Глава", "Недостаточно прав"},
        {"an outsider", &officer, "Прохожий", "Игрок не состоит в клане"},
    };
    for (const Case& c : refused) {
        const CommandCall call = run(*c.who, command("removeClanMember", {{"nick", c.nick}}));
        EXPECT_EQ(call.error, c.error) << c.what;
        // The size is checked after each refusal, so a case that removed somebody is named by its
        // own message.
        EXPECT_EQ(nicks().size(), 7u) << c.what;
    }
    const CommandCall removed = run(officer, command("removeClanMember", {{"nick", "Бажен"}}));
    ASSERT_TRUE(removed.ok) << removed.error;
    EXPECT_EQ(toOther(removed, 2), std::vector<std::string>{"clanMemberRemoved"});
    EXPECT_EQ(nicks().size(), 6u);
    EXPECT_FALSE(find("Бажен").membership.clanId);
    // A member leaves by its own nick, and hears it itself.
    const CommandCall left = run(member, command("removeClanMember", {{"nick", "Рядовой"}}));
    ASSERT_TRUE(left.ok) << left.error;
    ASSERT_EQ(left.events.size(), 1u);
    EXPECT_EQ(left.events[0].get("nick").toString(), "Рядовой");
    EXPECT_EQ(clans.membershipOf(member).clanId, 0);
}

TEST_F(ClanRankTest, TheLeaderVoteRunsToItsEnd) {
    // Sets the vote to five seconds, which puts its end at exactly now + 5 for the checks at the
    // bottom. It has to come before the vote starts for those numbers to hold.
    clans.setVoteDuration(5);
    EXPECT_EQ(run(leader, command("startClanLeaderVoting", {})).error, "Голосование недоступно");
    EXPECT_EQ(run(member, command("giveClanLeaderVote", {{"nick", "Милава"}})).error, "Голос не принят");
    const CommandCall started = run(member, command("startClanLeaderVoting", {}));
    ASSERT_TRUE(started.ok) << started.error;
    EXPECT_EQ(toOther(started, 2), std::vector<std::string>{"clanLeaderVoteStarted"});
    EXPECT_EQ(started.events[0].get("leaderVoteStartTime").toDouble(), now);
    // A vote is already running, so a second start is turned down with the same text the leader
    // got.
    EXPECT_EQ(run(officer, command("startClanLeaderVoting", {})).error, "Голосование недоступно");

    // Tried before the sender has voted, so the refusal is about the candidate and not about a
    // second vote.
    EXPECT_EQ(run(member, command("giveClanLeaderVote", {{"nick", "Прохожий"}})).error, "Голос не принят");
    const CommandCall voted = run(member, command("giveClanLeaderVote", {{"nick", "Милава"}}));
    ASSERT_TRUE(voted.ok) << voted.error;
    // The first event carries the voter's choice, the second the candidate's new share of the
    // votes. The checks below read them by index, so their order matters.
    EXPECT_EQ(toOther(voted, 2), (std::vector<std::string>{"clanMemberInfo", "clanMemberUpdated"}));
    EXPECT_EQ(voted.events[0].get("vote").get("nick").toString(), "Милава");
    // One vote of seven members: 14%.
    EXPECT_EQ(voted.events[1].get("voteAuthority").toInt(), 100 / 7);
    EXPECT_EQ(run(member, command("giveClanLeaderVote", {{"nick", "Глава"}})).error, "Голос не принят");

    // Filled by votesDue() with the nearest end still ahead, so a caller knows when to ask again.
    // At now + 4 nothing is due and it reports now + 5; at exactly now + 5 the vote counts as
    // ended.
    double earliest = 0;
    EXPECT_TRUE(clans.votesDue(now + 4, earliest).empty());
    EXPECT_EQ(earliest, now + 5);
    EXPECT_EQ(clans.votesDue(now + 5, earliest), std::vector<int>{dc::kDevClanId});
}

TEST_F(ClanRankTest, RanksMembersAndVotesOutliveARestart) {
    qm::test::TempDir dir;
    std::string error;
    // Loads the fixture's store again, this time from a real directory, and adopts the characters
    // once more. From here on the changes go to disk, one of each kind: a rank, a removal, a
    // started vote and a cast vote.
    ASSERT_TRUE(clans.load(dir.path(), error)) << error;
    for (Character* c : {&leader, &officer, &member}) clans.adopt(*c, now - 10);
    ASSERT_TRUE(run(leader, command("editClanRole", {{"title", "Знаменосец"}, {"permissions", tenAccesses({"guard"})}})).ok);
    ASSERT_TRUE(run(leader, command("removeClanMember", {{"nick", "Ждан"}})).ok);
    ASSERT_TRUE(run(member, command("startClanLeaderVoting", {})).ok);
    ASSERT_TRUE(run(member, command("giveClanLeaderVote", {{"nick", "Милава"}})).ok);

    // A second store on the same directory stands for the restarted server. It shares no memory
    // with the first, so what it knows of the changes was read from disk.
    ClanStore again;
    ASSERT_TRUE(again.load(dir.path(), error)) << error;
    EXPECT_EQ(again.rolesOf(dc::kDevClanId).get("r1").get("title").toString(), "Знаменосец");
    EXPECT_TRUE(again.rolesOf(dc::kDevClanId).get("r1").get("permissions").get("guard").toBool());
    std::vector<std::string> kept;
    for (const ClanMember& m : again.membersOf(dc::kDevClanId, &players)) kept.push_back(m.nick);
    // "Ждан" is missing although it is one of the made-up members, so loading does not put the
    // starting list back over a stored removal.
    EXPECT_EQ(kept, (std::vector<std::string>{"Глава", "Офицерша", "Рядовой", "Ратибор", "Милава", "Бажен"}));
    EXPECT_TRUE(again.voteOf(dc::kDevClanId).started);
    EXPECT_EQ(again.membershipOf(member).vote, "Милава");
}

}  // namespace clan_rank_tests
}  // namespace qm::devserver
