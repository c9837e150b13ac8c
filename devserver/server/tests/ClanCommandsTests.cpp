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

// Builds a command message in the shape the handlers read: an array value with the name under
// "cmd" and each argument beside it under its own key. The values are Amf, so a test can pass a
// number, a text or an empty value for the same field and probe how the command checks types.
Amf command(const char* name, std::initializer_list<std::pair<const char*, Amf>> args) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string(name);
    for (const auto& [key, value] : args) msg[key] = value;
    return msg;
}

// Makes a character of faction "kind". The tests play faction 1 against faction 2. A role such as
// "leader" puts the character into the double's own clan from the start, while the default leaves
// it without a clan.
Character character(int uid, const char* nick, int kind, const char* role = "") {
    Character c;
    c.uid = uid;
    c.nick = nick;
    c.kind = kind;
    c.clanRole = role;
    return c;
}

using Players = test::TestPlayers;

// Holds one store and three characters: a clanless applicant, the leader of the double's own clan
// and a character of the other faction. GoogleTest builds a new fixture for each test, so an
// application or clan made in one test never reaches the next.
class ClanCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // store that did not load.
        ASSERT_TRUE(clans.load("", error));
        // The table keeps plain pointers to the characters, so a character put in here must live
        // until the last command of the test has run.
        players.byUid = {{1, &applicant}, {2, &leader}, {3, &sadar}};
    }
    // Every command runs at the same moment, 1000.0. That is why the tests can compare entry and
    // dissolve times exactly, for example an enterTime of 1000.0.
    CommandCall run(Character& c, const Amf& msg) { return test::runClanCommand(c, msg, 1000.0, clans, players); }
    // Reads the applications the way a client gets them, from the reply to "getClanList" for this
    // character, and not from the store. A check through it therefore covers both the stored state
    // and the listing.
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
    // The "1u" is the double's own clan, which is not part of kListedClans but is listed along
    // with it.
    EXPECT_EQ(list.members().size(), 1u + std::size(dc::kListedClans));
    EXPECT_EQ(list.get("1").get("title").toString(), dc::kDevClanTitle);
    EXPECT_EQ(list.get("1").get("leader").get("nick").toString(), "Глава");
    // The own clan is counted as its roster lists it: the leader and the four made-up members.
    EXPECT_EQ(list.get("1").get("memberCnt").toInt(), 1 + static_cast<int>(std::size(dc::kDevClanMembers)));
    // The same count is taken from the roster, so the number in the list and the members a player
    // sees in the clan cannot drift apart.
    EXPECT_EQ(list.get("1").get("memberCnt").toInt(),
              static_cast<int>(clans.membersOf(dc::kDevClanId, &players, &applicant).size()));
    // Clan 4 belongs to faction 2. The application test depends on this for its refusal across
    // factions.
    EXPECT_EQ(list.get("4").get("title").toString(), "Сумеречный дозор");
    EXPECT_EQ(list.get("4").get("kind").toInt(), 2);
    EXPECT_EQ(list.get("2").get("leader").get("nick").toString(), "Горислав");
    EXPECT_TRUE(call.replyFields.get("clanExactions").members().empty());
}

// Each case breaks one rule, and after each one the applicant's list must still hold just the
// application made at the start.
TEST_F(ClanCommandsTest, ApplicationRefusalsChangeNothing) {
    struct Case {
        const char* name;
        Character* who;
        Amf clanId;
        const char* error;
    };
    // This application has two uses: it makes the "twice" case possible, and it gives the checks a
    // list that is not empty, so a refusal that wiped the applications would show as well as one
    // that added to them.
    ASSERT_TRUE(run(applicant, command("sendClanExaction", {{"clanId", 2}})).ok);
    // A clan id that is text gets the same answer as an unknown number. The "in a clan" case uses
    // clan 2, which is of the leader's own faction, so membership is the only reason left to
    // refuse.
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
    // With the application to clan 2 from above this makes five: 2, 3, 5, 6 and 1. Clan 4 is left
    // out because it is of the other faction.
    for (int id : {3, 5, 6, 1}) ASSERT_TRUE(run(applicant, command("sendClanExaction", {{"clanId", id}})).ok);
    Character late = character(9, "Поздний", 1);
    (void)late;
    EXPECT_EQ(applicationsOf(applicant).size(), 5u);
    // Every listed clan of the faction is applied to now: the sixth would be refused as a repeat.
    EXPECT_EQ(run(applicant, command("sendClanExaction", {{"clanId", 5}})).error, "Заявка уже подана");
}

// Follows one application from sending to declining. Events for the caller are in "events", while
// "othersEvents" holds pairs of a receiver's uid and the event.
TEST_F(ClanCommandsTest, LeaderHearsTheApplicationAndDeclinesIt) {
    const CommandCall sent = run(applicant, command("sendClanExaction", {{"clanId", 1}}));
    ASSERT_TRUE(sent.ok);
    // Exactly one event is expected, because the leader is the only member of clan 1 online here.
    // A copy sent to the applicant would raise the count.
    ASSERT_EQ(sent.othersEvents.size(), 1u);
    EXPECT_EQ(sent.othersEvents[0].first, 2);
    EXPECT_EQ(sent.othersEvents[0].second.get("evt").toString(), "clanExaction");
    EXPECT_EQ(sent.othersEvents[0].second.get("nick").toString(), "Странник");

    // The applicant is no member of the clan and so may not decline, not even his own application.
    // The refusal must leave the application in place, or the leader's decline further down would
    // not find it.
    EXPECT_EQ(run(applicant, command("declineClanExaction", {{"clanId", 1}, {"nick", "Странник"}})).error,
              "Недостаточно прав");
    // "Садарец" is a character who is online but has not applied, so the nick resolves to somebody
    // and the missing application is the reason for the refusal.
    EXPECT_EQ(run(leader, command("declineClanExaction", {{"clanId", 1}, {"nick", "Садарец"}})).error,
              "Заявка не найдена");
    const CommandCall declined = run(leader, command("declineClanExaction", {{"clanId", 1}, {"nick", "Странник"}}));
    ASSERT_TRUE(declined.ok);
    ASSERT_FALSE(declined.othersEvents.empty());
    // The decline goes to uid 1, the applicant, and carries the clan's title, so the client can
    // name the clan that refused.
    EXPECT_EQ(declined.othersEvents[0].first, 1);
    EXPECT_EQ(declined.othersEvents[0].second.get("evt").toString(), "clanExactionDeclined");
    EXPECT_EQ(declined.othersEvents[0].second.get("clan").get("title").toString(), dc::kDevClanTitle);
    EXPECT_TRUE(applicationsOf(applicant).empty());
}

// A second store loaded from the same directory plays the restarted server. The test calls no save
// of its own, so the command must have written the application before it returned.
TEST_F(ClanCommandsTest, ApplicationsOutliveARestart) {
    qm::test::TempDir dir;
    std::string error;
    // Loading again points the fixture's store at the directory. It has to come before the
    // command, because what is changed earlier would not be written there.
    ASSERT_TRUE(clans.load(dir.path(), error)) << error;
    ASSERT_TRUE(run(applicant, command("sendClanExaction", {{"clanId", 3}})).ok);
    ClanStore again;
    ASSERT_TRUE(again.load(dir.path(), error)) << error;
    // Applications are kept by clan id and then by the applicant's uid, both as text keys: clan
    // "3", applicant "1".
    EXPECT_TRUE(again.applications().get("3").hasKey("1"));
}

// Makes a faction 1 character with what founding a clan costs: money and charters in the bag. With
// charters = 0 the item list is an empty array, and with 2 it holds "ch0" and "ch1", each stored
// under a key equal to its own id.
Character founder(int uid, const char* nick, int money, int charters) {
    Character c = character(uid, nick, 1);
    c.gameMoney = money;
    c.items = Amf(core::AmfKind::Array);
    for (int i = 0; i < charters; ++i) {
        Amf& item = c.items["ch" + std::to_string(i)];
        item["id"] = "ch" + std::to_string(i);
        item["itemTplId"] = dc::kClanCharterItemTpl;
        item["place"] = "bag";
    }
    return c;
}

/// The events of one kind an online character gets from the call.
std::vector<Amf> eventsFor(const CommandCall& call, int uid, const char* evt) {
    std::vector<Amf> out;
    for (const auto& [to, event] : call.othersEvents)
        if (to == uid && event.get("evt").toString() == evt) out.push_back(event);
    return out;
}
// The counterpart of eventsFor for the caller, whose events come without a uid. An event that must
// reach both the caller and another member has to be looked up with both functions.
std::vector<Amf> ownEvents(const CommandCall& call, const char* evt) {
    std::vector<Amf> out;
    for (const Amf& event : call.events)
        if (event.get("evt").toString() == evt) out.push_back(event);
    return out;
}

/// A founded clan with its leader, a second member who applies and a third who stays outside.
class FoundedClanTest : public ClanCommandsTest {
protected:
    void SetUp() override {
        // The base must run first. It assigns the whole player table, so entries added before it
        // would be lost.
        ClanCommandsTest::SetUp();
        players.byUid[4] = &boss;
        players.byUid[5] = &joiner;
        players.byUid[6] = &outsider;
    }
    /// Founds "Лесное братство" with boss and takes joiner in.
    int foundAndTakeIn() {
        const CommandCall made = run(boss, command("createClan", {{"title", "Лесное братство"}, {"emblemId", 7}}));
        // The checks here are EXPECT and not ASSERT because the function returns a value, and
        // GoogleTest's ASSERT macros work only in functions returning void. A failure is recorded
        // and the test goes on.
        EXPECT_TRUE(made.ok) << made.error;
        // The id comes from the founder's membership, so the tests using this helper do not depend
        // on which number the store hands out.
        const int id = clans.membershipOf(boss).clanId;
        EXPECT_TRUE(run(joiner, command("sendClanExaction", {{"clanId", id}})).ok);
        const CommandCall taken = run(boss, command("acceptClanExaction", {{"clanId", id}, {"nick", "Новобранец"}}));
        EXPECT_TRUE(taken.ok) << taken.error;
        return id;
    }
    // 800 money and one charter pay for a single founding, since the charter is used up by it. A
    // test that needs a second founder makes another character.
    Character boss = founder(4, "Основатель", 800, 1);
    Character joiner = character(5, "Новобранец", 1);
    Character outsider = character(6, "Прохожий", 1);
};

TEST_F(FoundedClanTest, FoundingRefusalsChangeNothing) {
    // One coin below the price, with a charter in the bag, so money is the only thing missing. The
    // next character is the reverse: plenty of money and no charter.
    Character poor = founder(7, "Бедняк", dc::kClanRegisterPrice - 1, 1);
    Character paperless = founder(8, "Безбумажный", 5000, 0);
    players.byUid[7] = &poor;
    players.byUid[8] = &paperless;
    struct Case {
        const char* name;
        Character* who;
        Amf title;
        Amf emblem;
        const char* error;
    };
    // One letter over the limit of 25.
    const std::string tooLong(26, 'a');
    // The bytes 0xFF and 0xFE never occur in valid UTF-8, so this title cannot be decoded although
    // its length would be acceptable.
    const std::string bad = "Кл\xff\xfeан";
    // Several titles are chosen to trip a simpler check. "Абв" is 3 letters but 6 bytes, so
    // counting bytes would accept it. "стражи ПЕРЕВАЛА" matches the taken title only if Cyrillic
    // letters are folded, not just ASCII ones. The title with escapes is built with its length, 9,
    // because a plain literal would end at the zero byte after "a". The emblem cases tell apart an
    // unknown one, one that exists but is not free to choose, and none given.
    const std::vector<Case> cases = {
        {"in a clan", &leader, Amf("Новый клан"), Amf(1), "Вы уже состоите в клане"},
        {"short", &boss, Amf("Абв"), Amf(1), "Введите название клана (4-25 символов)"},
        {"long", &boss, Amf(tooLong), Amf(1), "Введите название клана (4-25 символов)"},
        {"not text", &boss, Amf(12345), Amf(1), "Введите название клана (4-25 символов)"},
        {"broken utf-8", &boss, Amf(bad), Amf(1), "Введите название клана (4-25 символов)"},
        {"a line break", &boss, Amf("Клан\r\nСистема"), Amf(1), "Введите название клана (4-25 символов)"},
        {"escapes", &boss, Amf(std::string("a\0b\x1b[31mc", 9)), Amf(1), "Введите название клана (4-25 символов)"},
        {"taken, other case", &boss, Amf("стражи ПЕРЕВАЛА"), Amf(1), "Клан с таким названием уже существует"},
        {"own clan's title", &boss, Amf(dc::kDevClanTitle), Amf(1), "Клан с таким названием уже существует"},
        {"unknown emblem", &boss, Amf("Новый клан"), Amf(99), "Эмблема не выбрана"},
        {"unique emblem", &boss, Amf("Новый клан"), Amf(9), "Эмблема не выбрана"},
        {"no emblem", &boss, Amf("Новый клан"), Amf(), "Эмблема не выбрана"},
        {"money short", &poor, Amf("Новый клан"), Amf(1), "Недостаточно денег для регистрации клана"},
        {"no charter", &paperless, Amf("Новый клан"), Amf(1), "Недостаточно документов"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Money and item count are taken before the call, so a refusal that had already charged
        // the price or used the charter would be caught.
        const int money = c.who->gameMoney;
        const std::size_t items = c.who->items.members().size();
        const CommandCall call = run(*c.who, command("createClan", {{"title", c.title}, {"emblemId", c.emblem}}));
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        EXPECT_EQ(c.who->gameMoney, money);
        EXPECT_EQ(c.who->items.members().size(), items);
        // No clan may exist after any refusal. This also keeps the cases independent, since a clan
        // founded by mistake would change what the later ones are refused for.
        EXPECT_TRUE(clans.founded().members().empty());
    }
    // 25 UTF-16 units pass even with a pair at the end; 26 do not.
    const std::string pair = "\xF0\x9F\x90\xBA";  // one code point, two units
    // 24 letters and the pair are 25 code points but 26 units, so a count of code points would let
    // this title through.
    EXPECT_EQ(run(boss, command("createClan", {{"title", std::string(24, 'b') + pair}, {"emblemId", 1}})).error,
              "Введите название клана (4-25 символов)");
    // 23 letters and the pair make 25 units, just at the limit. The success also shows that boss
    // still has the money and the charter after all the refusals before.
    EXPECT_TRUE(run(boss, command("createClan", {{"title", std::string(23, 'b') + pair}, {"emblemId", 1}})).ok);
}

TEST_F(FoundedClanTest, FoundingTakesThePriceAndTheCharterAndLeadsTheClan) {
    // An application to another clan is left open on purpose: founding must drop it, which is
    // checked below once boss leads a clan.
    ASSERT_TRUE(run(boss, command("sendClanExaction", {{"clanId", 2}})).ok);
    // Query-splitting characters are a title like any other at the double.
    const CommandCall call = run(boss, command("createClan", {{"title", "Мечи & Щиты"}, {"emblemId", 3}}));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(boss.gameMoney, 800 - dc::kClanRegisterPrice);
    EXPECT_TRUE(boss.items.members().empty());
    EXPECT_EQ(ownEvents(call, "itemDrop").size(), 1u);
    const std::vector<Amf> info = ownEvents(call, "userInfo");
    ASSERT_EQ(info.size(), 1u);
    // The client gets the new balance in the same "userInfo" event as the clan, and it must equal
    // what the character now holds.
    EXPECT_EQ(info[0].get("money").get("1").toInt(), 800 - dc::kClanRegisterPrice);
    const Amf& clan = info[0].get("clan");
    EXPECT_EQ(clan.get("id").toInt(), dc::kFirstFoundedClanId);
    EXPECT_EQ(clan.get("title").toString(), "Мечи & Щиты");
    // The term starts at the founding: the fixed clock of 1000.0 plus one tax interval.
    EXPECT_DOUBLE_EQ(clan.get("dissolveTime").toDouble(), 1000.0 + dc::kClanTaxInterval);
    // A new clan starts with ready ranks. Rank "1" may accept applicants and rank "2" may take
    // money from the chest; the later tests give these ranks by their ids.
    EXPECT_EQ(clan.get("roles").get("1").get("title").toString(), "Офицер");
    EXPECT_TRUE(clan.get("roles").get("1").get("permissions").get("accept").toBool());
    EXPECT_EQ(clan.get("roles").get("2").get("title").toString(), "Казначей");
    EXPECT_TRUE(clan.get("roles").get("2").get("permissions").get("chest_out_money").toBool());
    const Amf& me = clan.get("members").get("4");
    // Leading is a flag of its own and not a rank: the founder is leader while the rank id is
    // empty.
    EXPECT_TRUE(me.get("leader").toBool());
    EXPECT_EQ(me.get("clanRoleId").toString(), "");
    EXPECT_TRUE(applicationsOf(boss).empty());

    // A copy is taken because the command's result is a temporary that ends with this statement.
    // The clan is looked up by a character outside it, which shows that founded clans are listed
    // for everyone and not just their members.
    const Amf listed = run(outsider, command("getClanList", {})).replyFields.get("clans").get("7");
    EXPECT_EQ(listed.get("title").toString(), "Мечи & Щиты");
    EXPECT_EQ(listed.get("kind").toInt(), 1);
    EXPECT_EQ(listed.get("level").toInt(), 1);
    EXPECT_EQ(listed.get("emblemId").toInt(), 3);
    EXPECT_EQ(listed.get("memberCnt").toInt(), 1);
    EXPECT_EQ(listed.get("leader").get("nick").toString(), "Основатель");
    // The title is taken now, whatever its case.
    Character second = founder(9, "Второй", 800, 1);
    EXPECT_EQ(run(second, command("createClan", {{"title", "МЕЧИ & ЩИТЫ"}, {"emblemId", 3}})).error,
              "Клан с таким названием уже существует");
}

// Takes one applicant in through the leader and another through an officer, with the refusals in
// between run against applications that are really open.
TEST_F(FoundedClanTest, AcceptingTakesTheApplicantInAndTellsTheClan) {
    ASSERT_TRUE(run(boss, command("createClan", {{"title", "Лесное братство"}, {"emblemId", 7}})).ok);
    const int id = clans.membershipOf(boss).clanId;
    const CommandCall applied = run(joiner, command("sendClanExaction", {{"clanId", id}}));
    ASSERT_TRUE(applied.ok) << applied.error;
    EXPECT_EQ(eventsFor(applied, 4, "clanExaction").size(), 1u);
    // The second application gives the refusals a count of 2 to preserve. It also shows later that
    // acceptance clears all of the newcomer's applications, not just the one that was accepted.
    ASSERT_TRUE(run(joiner, command("sendClanExaction", {{"clanId", 3}})).ok);
    // This application stays open through the first half of the test and is the one the officer
    // accepts.
    ASSERT_TRUE(run(outsider, command("sendClanExaction", {{"clanId", id}})).ok);

    struct Case {
        const char* name;
        Character* who;
        Amf clanId;
        const char* nick;
        const char* error;
    };
    // The leader of another clan is refused like an outsider, since his rights end at his own
    // clan. An online player who has not applied and a nick nobody has get the same answer.
    const std::vector<Case> refusals = {
        {"not a member", &outsider, Amf(id), "Новобранец", "Недостаточно прав"},
        {"another clan's leader", &leader, Amf(id), "Новобранец", "Недостаточно прав"},
        {"unknown clan", &boss, Amf(99), "Новобранец", "Клан не найден"},
        {"no application", &boss, Amf(id), "Странник", "Заявка не найдена"},
        {"unknown nick", &boss, Amf(id), "Никто", "Заявка не найдена"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        const CommandCall call = run(*c.who, command("acceptClanExaction", {{"clanId", c.clanId}, {"nick", c.nick}}));
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        // A clanId of 0 means no clan.
        EXPECT_EQ(clans.membershipOf(joiner).clanId, 0);
        EXPECT_EQ(applicationsOf(joiner).size(), 2u);
    }

    const CommandCall taken = run(boss, command("acceptClanExaction", {{"clanId", id}, {"nick", "Новобранец"}}));
    ASSERT_TRUE(taken.ok) << taken.error;
    const ClanMembership joined = clans.membershipOf(joiner);
    EXPECT_EQ(joined.clanId, id);
    EXPECT_EQ(joined.roleId, "");
    EXPECT_FALSE(joined.leader);
    EXPECT_EQ(joined.enterTime, 1000.0) << "a newcomer's membership age starts at the acceptance";
    EXPECT_EQ(clans.membershipOf(boss).enterTime, 1000.0);
    EXPECT_TRUE(applicationsOf(joiner).empty());
    // The accepting leader is the caller, so his notice about the newcomer is among his own
    // events. The newcomer instead gets a full "userInfo" with the whole clan and both members.
    const std::vector<Amf> toLeader = ownEvents(taken, "clanMemberInfo");
    ASSERT_EQ(toLeader.size(), 1u);
    EXPECT_EQ(toLeader[0].get("nick").toString(), "Новобранец");
    EXPECT_EQ(toLeader[0].get("clanRoleId").toString(), "");
    const std::vector<Amf> toJoiner = eventsFor(taken, 5, "userInfo");
    ASSERT_EQ(toJoiner.size(), 1u);
    EXPECT_EQ(toJoiner[0].get("clan").get("id").toInt(), id);
    EXPECT_EQ(toJoiner[0].get("clan").get("members").members().size(), 2u);
    EXPECT_TRUE(toJoiner[0].get("clan").get("members").get("4").get("leader").toBool());

    // An officer accepts too; a second member online hears of the newcomer.
    ASSERT_TRUE(run(boss, command("changeUserClanRole", {{"nick", "Новобранец"}, {"roleId", "1"}})).ok);
    const CommandCall byOfficer =
        run(joiner, command("acceptClanExaction", {{"clanId", id}, {"nick", "Прохожий"}}));
    ASSERT_TRUE(byOfficer.ok) << byOfficer.error;
    // Now the officer is the caller, so the leader's notice arrives through the events for others.
    EXPECT_EQ(eventsFor(byOfficer, 4, "clanMemberInfo").size(), 1u);
    // Someone already in a clan is not taken in.
    ASSERT_TRUE(run(applicant, command("sendClanExaction", {{"clanId", id}})).ok);
    // The membership is set directly in the store, past the commands, which leaves the application
    // open. Accepting must therefore look at the applicant's membership again and not rely on the
    // check made when he applied.
    clans.setMembership(applicant.uid, {2, "", false, 0, ""});
    EXPECT_EQ(run(boss, command("acceptClanExaction", {{"clanId", id}, {"nick", "Странник"}})).error,
              "Игрок уже состоит в клане");
}

TEST_F(FoundedClanTest, AFullClanTakesNoOneIn) {
    ASSERT_TRUE(run(boss, command("createClan", {{"title", "Лесное братство"}, {"emblemId", 7}})).ok);
    const int id = clans.membershipOf(boss).clanId;
    ASSERT_TRUE(run(joiner, command("sendClanExaction", {{"clanId", id}})).ok);
    // Fills every place but one, and boss holds that one: limit - 1 added members and the leader
    // make the limit exactly. The uids begin at 100 to stay clear of the test's characters.
    for (int uid = 100; uid < 100 + dc::kClanMemberLimit - 1; ++uid) clans.setMembership(uid, {id, "", false, 0, ""});
    EXPECT_EQ(run(boss, command("acceptClanExaction", {{"clanId", id}, {"nick", "Новобранец"}})).error,
              "Клан заполнен");
    EXPECT_EQ(clans.membershipOf(joiner).clanId, 0);
}

TEST_F(FoundedClanTest, RanksAreTheLeadersToGive) {
    const int id = foundAndTakeIn();
    struct Case {
        const char* name;
        Character* who;
        const char* nick;
        Amf roleId;
        const char* error;
    };
    // Another clan's leader passes the rights check, because he leads a clan, and then fails on
    // the target, who is not in it. The number 1 is refused although the text "1" is a valid rank
    // id.
    const std::vector<Case> refusals = {
        {"a member", &joiner, "Основатель", Amf("1"), "Недостаточно прав"},
        {"no clan", &outsider, "Новобранец", Amf("1"), "Недостаточно прав"},
        {"another clan's leader", &leader, "Новобранец", Amf("1"), "Игрок не состоит в вашем клане"},
        {"not in the clan", &boss, "Прохожий", Amf("1"), "Игрок не состоит в вашем клане"},
        {"unknown rank", &boss, "Новобранец", Amf("9"), "Звание не найдено"},
        {"rank not text", &boss, "Новобранец", Amf(1), "Звание не найдено"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        const CommandCall call = run(*c.who, command("changeUserClanRole", {{"nick", c.nick}, {"roleId", c.roleId}}));
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        EXPECT_EQ(clans.membershipOf(joiner).roleId, "");
    }
    const CommandCall made = run(boss, command("changeUserClanRole", {{"nick", "Новобранец"}, {"roleId", "2"}}));
    ASSERT_TRUE(made.ok) << made.error;
    EXPECT_EQ(clans.membershipOf(joiner).roleId, "2");
    // The caller and the ranked member must each hear of the change exactly once and with the same
    // content; a player outside the clan hears nothing.
    for (const std::vector<Amf>& told : {ownEvents(made, "clanMemberUpdated"), eventsFor(made, 5, "clanMemberUpdated")}) {
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].get("nick").toString(), "Новобранец");
        EXPECT_EQ(told[0].get("clanId").toInt(), id);
        EXPECT_EQ(told[0].get("clanRoleId").toString(), "2");
    }
    EXPECT_TRUE(eventsFor(made, 6, "clanMemberUpdated").empty());
    // An empty rank id is valid and takes the rank away.
    ASSERT_TRUE(run(boss, command("changeUserClanRole", {{"nick", "Новобранец"}, {"roleId", ""}})).ok);
    EXPECT_EQ(clans.membershipOf(joiner).roleId, "");
    // The leader's own rank changes; the lead stays.
    ASSERT_TRUE(run(boss, command("changeUserClanRole", {{"nick", "Основатель"}, {"roleId", "1"}})).ok);
    EXPECT_TRUE(clans.membershipOf(boss).leader);
    EXPECT_EQ(clans.membershipOf(boss).roleId, "1");
}

// The refusals come first and must leave boss leading; only then is the lead passed and both sides
// are checked.
TEST_F(FoundedClanTest, TheLeadPassesToAnotherMember) {
    foundAndTakeIn();
    EXPECT_EQ(run(joiner, command("clanAssignNewLeader", {{"nick", "Основатель"}})).error, "Недостаточно прав");
    EXPECT_EQ(run(boss, command("clanAssignNewLeader", {{"nick", "Прохожий"}})).error,
              "Игрок не состоит в вашем клане");
    EXPECT_EQ(run(boss, command("clanAssignNewLeader", {{"nick", "Основатель"}})).error, "Вы уже глава клана");
    EXPECT_TRUE(clans.membershipOf(boss).leader);
    const CommandCall passed = run(boss, command("clanAssignNewLeader", {{"nick", "Новобранец"}}));
    ASSERT_TRUE(passed.ok) << passed.error;
    EXPECT_FALSE(clans.membershipOf(boss).leader);
    EXPECT_TRUE(clans.membershipOf(joiner).leader);
    const std::vector<Amf> told = eventsFor(passed, 5, "clanMemberInfo");
    // The order matters here: the old leader without the flag comes first, then the new one with
    // it. A client applying the events in turn never shows two leaders.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].get("nick").toString(), "Основатель");
    EXPECT_FALSE(told[0].get("leader").toBool());
    EXPECT_EQ(told[1].get("nick").toString(), "Новобранец");
    EXPECT_TRUE(told[1].get("leader").toBool());
    EXPECT_EQ(ownEvents(passed, "clanMemberInfo").size(), 2u);
    // The new leader gives ranks now, the old one no longer.
    EXPECT_EQ(run(boss, command("changeUserClanRole", {{"nick", "Новобранец"}, {"roleId", "1"}})).error,
              "Недостаточно прав");
    EXPECT_TRUE(run(joiner, command("changeUserClanRole", {{"nick", "Основатель"}, {"roleId", "1"}})).ok);
}

// Plays the rank, lead and acceptance commands on the clan that comes with the double, whose
// members start from the role on their character and not from a founding.
TEST_F(FoundedClanTest, TheDoublesOwnClanFollowsItsMembersToo) {
    // Its leader (made with a clan role) ranks a member, passes the lead, and the new leader
    // takes in an application.
    Character member = character(10, "Рядовой", 1, "member");
    players.byUid[10] = &member;
    ASSERT_TRUE(run(leader, command("changeUserClanRole", {{"nick", "Рядовой"}, {"roleId", ""}})).ok);
    EXPECT_EQ(clans.membershipOf(member).clanId, dc::kDevClanId);
    // Rank "1" exists in founded clans but not in this one, so ranks are looked up in the clan of
    // the player concerned.
    EXPECT_EQ(run(leader, command("changeUserClanRole", {{"nick", "Рядовой"}, {"roleId", "1"}})).error,
              "Звание не найдено");
    // The same command succeeds a few lines below, after the lead has passed, so the refusal here
    // pins down that the lead is what opens the treasury.
    EXPECT_EQ(run(member, command("moneyFromClan", {{"game", 10}, {"real", 0}})).error, "Недостаточно прав");
    ASSERT_TRUE(run(leader, command("clanAssignNewLeader", {{"nick", "Рядовой"}})).ok);
    // The treasury follows the lead: the new leader takes money out.
    const int treasury = clans.money();
    ASSERT_TRUE(run(member, command("moneyFromClan", {{"game", 10}, {"real", 0}})).ok);
    EXPECT_EQ(clans.money(), treasury - 10);
    // A founded clan's members have no share in the double's own treasury.
    ASSERT_TRUE(run(boss, command("createClan", {{"title", "Лесное братство"}, {"emblemId", 7}})).ok);
    // Compares the two errors instead of a fixed text: for this treasury a founded clan's leader
    // must be treated just like someone without a clan.
    EXPECT_EQ(run(boss, command("moneyToClan", {{"game", 10}, {"real", 0}})).error,
              run(outsider, command("moneyToClan", {{"game", 10}, {"real", 0}})).error);
    ASSERT_TRUE(run(applicant, command("sendClanExaction", {{"clanId", 1}})).ok);
    // The old leader keeps the rank that accepts.
    const CommandCall taken = run(leader, command("acceptClanExaction", {{"clanId", 1}, {"nick", "Странник"}}));
    EXPECT_TRUE(taken.ok) << taken.error;
    const Amf listed = run(outsider, command("getClanList", {})).replyFields.get("clans").get("1");
    EXPECT_EQ(listed.get("leader").get("nick").toString(), "Рядовой");
    // The three characters and the made-up members, as the roster lists them.
    EXPECT_EQ(listed.get("memberCnt").toInt(), 3 + static_cast<int>(std::size(dc::kDevClanMembers)));
}

// Leaves one of each kind of state behind, namely a clan, a leader, a ranked member and an open
// application, and reads them all back through a second store.
TEST_F(FoundedClanTest, ClansMembersAndRanksOutliveARestart) {
    qm::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(clans.load(dir.path(), error)) << error;
    const int id = foundAndTakeIn();
    ASSERT_TRUE(run(boss, command("changeUserClanRole", {{"nick", "Новобранец"}, {"roleId", "2"}})).ok);
    ASSERT_TRUE(run(outsider, command("sendClanExaction", {{"clanId", id}})).ok);
    ClanStore again;
    ASSERT_TRUE(again.load(dir.path(), error)) << error;
    EXPECT_EQ(again.founded().get(std::to_string(id)).get("title").toString(), "Лесное братство");
    EXPECT_TRUE(again.membershipOf(boss).leader);
    EXPECT_EQ(again.membershipOf(joiner).clanId, id);
    EXPECT_EQ(again.membershipOf(joiner).roleId, "2");
    EXPECT_TRUE(again.applications().get(std::to_string(id)).hasKey("6"));
    // The counter must continue after the kept clans. With a first founded clan of id 7 the next
    // is 8; starting over would give a new clan the id of an existing one.
    EXPECT_EQ(again.newClanId(), id + 1);
}

}  // namespace clan_command_tests
}  // namespace qm::devserver
