// The clan attacks of the war of --clan_war: the standards listed only to a side of the running
// war, the refusals with nothing changed, a won attack adding the winner's clan score for the
// double's clan to hear, the war won at the winning score, the scores kept across a restart, and
// the enemy's clan in a public record.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver::test {
namespace {

namespace facts = devcontent;
constexpr double kAssaultNow = 1.7e9;
constexpr int kMember = 1;  // "Дружинник", of the double's clan
constexpr int kEnemy = 2;   // "Волчара", fighting for the enemy clan
constexpr int kOther = 3;   // "Странник", in no clan

/// Three online characters of level 5 in the fight location, the clan state in memory (or in a
/// folder), the war's mode and the enemy nicks; `run` runs a command as the server does, the
/// clan state kept when it succeeds and put back when it fails.
class ClanWarWorld : public CharacterWorld {
public:
    explicit ClanWarWorld(std::string war = "started", const std::string& dir = std::string())
        : CharacterWorld({"Дружинник", "Волчара", "Странник"}), war(std::move(war)) {
        for (auto& [uid, c] : characters) {
            c.areaId = facts::kFightAreaId;
            c.level = 5;
            c.items.setKind(core::AmfKind::Array);
        }
        characters[kMember].clanRole = "member";
        std::string error;
        EXPECT_TRUE(clans.load(dir, error)) << error;
    }
    CommandCall play(int uid, const std::string& cmd, const std::map<std::string, core::Amf>& args = {}) {
        core::Amf msg(core::AmfKind::Array);
        msg["cmd"] = cmd;
        for (const auto& [k, v] : args) msg[k] = v;
        messages.push_back(msg);
        CommandCall call = test::commandCall(characters[uid], messages.back(), kAssaultNow, test::CallParts().with(this).with(&clans).withWarEnemies(&enemies));
        call.clanWar = war;
        clans.beginChange();
        (*gameCommandTable().find(cmd))(call);
        if (call.ok) {
            EXPECT_TRUE(clans.commitChange());
            for (auto& [to, change] : call.othersChanges) change(characters[to]);
        } else {
            clans.undoChange();
        }
        return call;
    }
    void giveStandards(int uid, int count) {
        core::Amf& item = characters[uid].items["st"];
        item["id"] = "st";
        item["itemTplId"] = facts::kWarStandardItemTpl;
        item["place"]["bag"] = count;
    }
    CommandCall attack(int from, const char* nick, int assaultId = facts::kClanAssaultId) {
        return play(from, "clanAssault", {{"nick", core::Amf(nick)}, {"assaultId", core::Amf(assaultId)}});
    }
    /// The attacker's clan attack on the other, which the other flees: the attacker wins.
    CommandCall attackAndWin(int from, const char* nick, int fleeing) {
        const CommandCall start = attack(from, nick);
        EXPECT_TRUE(start.ok) << start.error;
        return play(fleeing, "fightUnbind");
    }

    std::string war;
    std::vector<std::string> enemies{"Волчара"};
    ClanStore clans;
};

// Only a side of the started war is offered the standards.
TEST(ClanAssaultTest, TheStandardsAreListedToTheSidesOfTheRunningWar) {
    const struct {
        const char* name;
        std::string war;
        int uid;
        bool listed;
    } cases[] = {
        {"member, war started", "started", kMember, true},
        {"enemy, war started", "started", kEnemy, true},
        {"no clan", "started", kOther, false},
        {"war only declared", "declared", kMember, false},
        {"no war", "", kMember, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClanWarWorld w(c.war);
        const CommandCall list = w.play(c.uid, "clanAssault");
        ASSERT_TRUE(list.ok) << list.error;
        const core::Amf& assaults = list.replyFields.get("assaults");
        ASSERT_TRUE(assaults.isArray());
        EXPECT_EQ(assaults.members().size(), c.listed ? std::size(facts::kClanAssaults) : 0u);
        if (c.listed)
            EXPECT_EQ(assaults.get(std::to_string(facts::kClanAssaultId)).get("assaultId").toInt(), facts::kClanAssaultId);
    }
}

// Each refusal in its order, with neither character nor the clan state changed.
TEST(ClanAssaultTest, RefusalsChangeNothing) {
    const struct {
        const char* name;
        std::string war;
        std::function<void(ClanWarWorld&)> setUp;
        int from;
        const char* nick;
        int assaultId;
        const char* error;
    } cases[] = {
        {"no clan", "started", nullptr, kOther, "Волчара", facts::kClanAssaultId, "Клан не найден"},
        {"offline", "started", [](ClanWarWorld& w) { w.online[kEnemy] = false; }, kMember, "Волчара",
         facts::kClanAssaultId, "Игрок не найден"},
        {"other area", "started", [](ClanWarWorld& w) { w.characters[kEnemy].areaId = 2; }, kMember, "Волчара",
         facts::kClanAssaultId, "Игрок в другой локации"},
        {"target in no clan", "started", nullptr, kMember, "Странник", facts::kClanAssaultId, "Ваши кланы не воюют"},
        {"war only declared", "declared", nullptr, kMember, "Волчара", facts::kClanAssaultId, "Ваши кланы не воюют"},
        {"a player assault's id", "started", nullptr, kMember, "Волчара", facts::kBackstabAssaultId,
         "Нападение не найдено"},
        {"no standard", "started", [](ClanWarWorld& w) { w.giveStandards(kMember, 0); }, kMember, "Волчара",
         facts::kClanAssaultId, "Нет кланового штандарта"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClanWarWorld w(c.war);
        if (c.setUp) c.setUp(w);
        const auto before1 = storedCharacter(w.characters[c.from]);
        const auto before2 = storedCharacter(w.characters[kEnemy]);
        const CommandCall call = w.attack(c.from, c.nick, c.assaultId);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        EXPECT_TRUE(call.events.empty());
        EXPECT_TRUE(call.othersEvents.empty());
        EXPECT_EQ(storedCharacter(w.characters[c.from]), before1);
        EXPECT_EQ(storedCharacter(w.characters[kEnemy]), before2);
        EXPECT_FALSE(w.characters[c.from].fight.active());
        EXPECT_EQ(clanWarScore(w.clans, facts::kDevClanId), facts::kWarOwnScore);
    }
}

// The attack spends one standard and starts the fight of the two with its id; the defender's
// flight gives the attacker's clan its score, told to the double's clan and kept; the enemy's
// win counts for the enemy clan.
TEST(ClanAssaultTest, AWonAttackAddsTheWinnersScore) {
    ClanWarWorld w;
    w.giveStandards(kMember, 2);
    const CommandCall start = w.attack(kMember, "Волчара");
    ASSERT_TRUE(start.ok) << start.error;
    EXPECT_EQ(itemUnitsIn(w.characters[kMember].items.get("st"), "bag"), 1);
    const core::Amf* theirs = test::eventTo(start, kEnemy, "fightState");
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->get("assaultId").toInt(), facts::kClanAssaultId);
    EXPECT_TRUE(w.characters[kEnemy].fight.active());

    const CommandCall fled = w.play(kEnemy, "fightUnbind");
    ASSERT_TRUE(fled.ok) << fled.error;
    const int own = facts::kWarOwnScore + facts::kClanAssaultScore;
    EXPECT_EQ(clanWarScore(w.clans, facts::kDevClanId), own);
    EXPECT_EQ(clanWarScore(w.clans, facts::kWarEnemyClanId), facts::kWarEnemyScore);
    const core::Amf* told = test::eventTo(fled, kMember, "clanWarScoreUpdated");
    ASSERT_TRUE(told);
    EXPECT_EQ(told->get("score").get(std::to_string(facts::kDevClanId)).toInt(), own);
    EXPECT_EQ(told->get("score").get(std::to_string(facts::kWarEnemyClanId)).toInt(), facts::kWarEnemyScore);
    EXPECT_EQ(test::eventTo(fled, kEnemy, "clanWarScoreUpdated"), nullptr);  // the enemy side holds no clan record

    // The enemy attacks back and wins; a plain fight of the two adds nothing.
    w.giveStandards(kEnemy, 1);
    ASSERT_TRUE(w.attackAndWin(kEnemy, "Дружинник", kMember).ok);
    EXPECT_EQ(clanWarScore(w.clans, facts::kWarEnemyClanId), facts::kWarEnemyScore + facts::kClanAssaultScore);
    ASSERT_TRUE(w.play(kMember, "attackUser", {{"nick", core::Amf("Волчара")}}).ok);
    ASSERT_TRUE(w.play(kEnemy, "fightUnbind").ok);
    EXPECT_EQ(clanWarScore(w.clans, facts::kDevClanId), own);

    // The war's record at entry carries the kept scores.
    core::Amf clan(core::AmfKind::Array);
    addClanWarFields(clan, "started", w.clans);
    EXPECT_EQ(clan.get("score").toInt(), own);
    const std::vector<core::Amf> entry = clanWarEvents("started", kAssaultNow, w.clans);
    ASSERT_EQ(entry.size(), 2u);
    EXPECT_EQ(entry[1].get("oppClan").get("score").toInt(), facts::kWarEnemyScore + facts::kClanAssaultScore);
}

// The clan reaching the winning score wins the war: the double's clan hears it, attacks are
// refused and listed no more, and the entry brings no war.
TEST(ClanAssaultTest, TheWinningScoreEndsTheWar) {
    ClanWarWorld w;
    const int win = facts::warWinScore(std::max(facts::kDevClanLevel, facts::kWarEnemyLevel));
    ASSERT_GT(win, facts::kWarOwnScore);
    w.giveStandards(kMember, 20);
    int wins = 0;
    core::Amf finishedEvent;
    while (clanWarScore(w.clans, facts::kDevClanId) < win) {
        ASSERT_LT(wins, 20);
        const CommandCall fled = w.attackAndWin(kMember, "Волчара", kEnemy);
        ++wins;
        if (const core::Amf* e = test::eventTo(fled, kMember, "clanWarFinished")) finishedEvent = *e;
        if (clanWarScore(w.clans, facts::kDevClanId) < win) EXPECT_TRUE(finishedEvent.isUndefined()) << wins;
    }
    EXPECT_EQ(wins, (win - facts::kWarOwnScore + facts::kClanAssaultScore - 1) / facts::kClanAssaultScore);
    const core::Amf* finished = finishedEvent.isArray() ? &finishedEvent : nullptr;
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->get("winner").get("id").toInt(), facts::kDevClanId);
    EXPECT_EQ(finished->get("winner").get("title").toString(), facts::kDevClanTitle);
    EXPECT_EQ(finished->get("alliancer").toInt(), 0);
    EXPECT_EQ(clanWarWinner(w.clans), facts::kDevClanId);

    EXPECT_EQ(w.attack(kMember, "Волчара").error, "Ваши кланы не воюют");
    EXPECT_TRUE(w.play(kMember, "clanAssault").replyFields.get("assaults").members().empty());
    core::Amf clan(core::AmfKind::Array);
    addClanWarFields(clan, "started", w.clans);
    EXPECT_TRUE(clan.get("score").isUndefined());
    EXPECT_TRUE(clanWarEvents("started", kAssaultNow, w.clans).empty());
}

// The scores are kept in the clan state: a restart of the double on its folder finds them.
TEST(ClanAssaultTest, TheScoresOutliveARestart) {
    qm::test::TempDir dir;
    {
        ClanWarWorld w("started", dir.path());
        w.giveStandards(kMember, 1);
        ASSERT_TRUE(w.attackAndWin(kMember, "Волчара", kEnemy).ok);
    }
    ClanStore again;
    std::string error;
    ASSERT_TRUE(again.load(dir.path(), error)) << error;
    EXPECT_EQ(clanWarScore(again, facts::kDevClanId), facts::kWarOwnScore + facts::kClanAssaultScore);
}

// The public record names the clan a character fights for: the enemy's while the war is on.
TEST(ClanAssaultTest, ThePublicRecordNamesTheClan) {
    ClanWarWorld w;
    const CommandCall enemy = w.play(kMember, "getUserPubData", {{"nick", core::Amf("Волчара")}});
    ASSERT_TRUE(enemy.ok) << enemy.error;
    EXPECT_EQ(enemy.replyFields.get("clan").get("id").toInt(), facts::kWarEnemyClanId);
    EXPECT_EQ(enemy.replyFields.get("clan").get("title").toString(), facts::kWarEnemyTitle);
    const CommandCall member = w.play(kEnemy, "getUserPubData", {{"nick", core::Amf("Дружинник")}});
    EXPECT_EQ(member.replyFields.get("clan").get("title").toString(), facts::kDevClanTitle);
    EXPECT_FALSE(w.play(kMember, "getUserPubData", {{"nick", core::Amf("Странник")}}).replyFields.hasKey("clan"));
    ClanWarWorld peace("");
    EXPECT_FALSE(peace.play(kMember, "getUserPubData", {{"nick", core::Amf("Волчара")}}).replyFields.hasKey("clan"));
}

}  // namespace
}  // namespace qm::devserver::test
