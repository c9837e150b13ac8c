// A character's health outside a fight: the pair the client reads, kept with the character, left
// by a fight's end at the health the fight ended with, filling up on the double's clock, and a
// fight refused to a character (or against a player) without health.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/HealthFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/DevFight.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Health.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

using core::Amf;
using core::AmfKind;
namespace facts = devcontent;

constexpr int kHealthMonsterId = facts::kServerBotIdBase + 4;  // a lone monster of the first location
constexpr double kNow = 1000.0;
constexpr int kMax = facts::kMaxHp;
constexpr double kFill = facts::kHealthFillSeconds;

/// What the client shows for the pair at the time (its reading of "hpT0" and "hpT1").
int shownHealth(double t0, double t1, double now) {
    if (t0 >= now) return 0;
    if (now > t1) return kMax;
    return static_cast<int>((now - t0) * kMax / (t1 - t0));
}

Amf healthCommand(const std::string& name, std::initializer_list<std::pair<const char*, Amf>> members = {}) {
    Amf msg(AmfKind::Array);
    msg["cmd"] = name;
    msg["seq"] = 3;
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

std::vector<std::string> healthEventNames(const CommandCall& call) {
    std::vector<std::string> names;
    for (const Amf& e : call.events) names.push_back(e.get("evt").toString());
    return names;
}

/// The clock back at its whole durations after each case.
class HealthTest : public ::testing::Test {
protected:
    void TearDown() override { serverClock().setScale(1); }
};

TEST_F(HealthTest, TheKeptHealthReadsAsTheClientReadsItAndFillsUpOnTheClock) {
    struct Case {
        int hp;
        int scale;
    };
    for (const Case& k : {Case{0, 1}, Case{1, 1}, Case{37, 1}, Case{99, 1}, Case{0, 20}, Case{60, 100}}) {
        SCOPED_TRACE(std::to_string(k.hp) + " at scale " + std::to_string(k.scale));
        ASSERT_TRUE(serverClock().setScale(k.scale));
        Character c;
        EXPECT_TRUE(setHealth(c, k.hp, kNow));
        const double fill = kFill / k.scale;
        EXPECT_EQ(healthAt(c, kNow), k.hp);
        EXPECT_EQ(shownHealth(c.hpT0, c.hpT1, kNow), k.hp);
        // A tenth of the fill time later, a tenth of the bar more; full once the rest has filled.
        const int later = std::min(kMax, k.hp + kMax / 10);
        EXPECT_EQ(healthAt(c, kNow + fill / 10), later);
        EXPECT_EQ(shownHealth(c.hpT0, c.hpT1, kNow + fill / 10), later);
        EXPECT_LT(healthAt(c, kNow + fill * (kMax - k.hp) / kMax - 1.0 / k.scale), kMax);
        EXPECT_EQ(healthAt(c, kNow + fill * (kMax - k.hp) / kMax + 1.0 / k.scale), kMax);
        // The userInfo carries the kept pair while it fills.
        const Amf info = healthInfoEvent(c, kNow);
        EXPECT_EQ(info.get("evt").toString(), "userInfo");
        EXPECT_DOUBLE_EQ(info.get("hpT0").toDouble(), c.hpT0);
        EXPECT_DOUBLE_EQ(info.get("hpT1").toDouble(), c.hpT1);
    }
    // Full health, and a pair that has filled, read as full; the event then says so with now.
    for (int hp : {kMax, kMax + 5}) {
        Character c;
        EXPECT_FALSE(setHealth(c, hp, kNow)) << "a new character is full already";
        EXPECT_EQ(healthAt(c, kNow), kMax);
        const Amf info = healthInfoEvent(c, kNow);
        EXPECT_EQ(shownHealth(info.get("hpT0").toDouble(), info.get("hpT1").toDouble(), kNow), kMax);
    }
    Character drained;
    setHealth(drained, -4, kNow);
    EXPECT_EQ(healthAt(drained, kNow), 0);
}

TEST_F(HealthTest, TheHealthIsKeptInTheCharactersRecordAndAnOlderRecordReadsFull) {
    Character c;
    c.uid = 7;
    c.nick = "Раненый";
    setHealth(c, 12, kNow);
    const Character back = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_DOUBLE_EQ(back.hpT0, c.hpT0);
    EXPECT_DOUBLE_EQ(back.hpT1, c.hpT1);
    EXPECT_EQ(healthAt(back, kNow), 12);

    Amf older = AccountStore::characterRecord(c);
    older.erase("hpT0");
    older.erase("hpT1");
    EXPECT_EQ(healthAt(AccountStore::characterFromRecord(older), kNow), kMax);
}

class FightHealth : public HealthTest {
protected:
    void SetUp() override {
        c.uid = 1001;
        c.nick = "Боец";
        c.areaId = facts::kStartAreaId;
        c.level = 1;
        c.gameMoney = 1000;
    }
    CommandCall run(const Amf& msg, double now = kNow) { return test::runGameCommand(c, msg, now); }
    CommandCall attack(double now = kNow) { return run(healthCommand("attackBot", {{"id", kHealthMonsterId}}), now); }
    /// The player passes until the monster has killed it.
    CommandCall loseByPassing() {
        for (;;) {
            CommandCall call = run(healthCommand("completeTurn"));
            if (!call.ok || !c.fight.active()) return call;
        }
    }
    Character c;
};

TEST_F(FightHealth, ALostFightLeavesNoHealthKeptUntilItFillsAndNoFightMeanwhile) {
    ASSERT_TRUE(attack().ok);
    const CommandCall end = loseByPassing();
    ASSERT_TRUE(end.ok) << end.error;
    // The health comes with the finish, ahead of the results and their delay.
    ASSERT_EQ(healthEventNames(end), (std::vector<std::string>{"cast", "fightFinish", "userInfo", "fightResults"}));
    EXPECT_EQ(end.events[1].get("winnerTeam").toInt(), facts::kMonsterTeam);
    const Amf& info = end.events[2];
    EXPECT_EQ(shownHealth(info.get("hpT0").toDouble(), info.get("hpT1").toDouble(), kNow), 0);
    EXPECT_TRUE(end.changed) << "stored with the command";
    const Character stored = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(healthAt(stored, kNow), 0);

    // Without health no fight starts, and the refusal changes nothing.
    const auto before = test::storedCharacter(c);
    const CommandCall refused = attack(kNow + 0.001);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "Недостаточно здоровья для боя");
    EXPECT_FALSE(c.fight.active());
    EXPECT_EQ(test::storedCharacter(c), before);

    // A quarter of the fill time later the fight starts with a quarter of the health.
    const double later = kNow + kFill / 4;
    const CommandCall again = attack(later);
    ASSERT_TRUE(again.ok) << again.error;
    const Amf& self = again.events[0].get("persList").get(std::to_string(c.uid));
    EXPECT_EQ(self.get("hp").toInt(), kMax / 4);
    EXPECT_EQ(self.get("maxHp").toInt(), kMax);
    EXPECT_EQ(c.fight.player.hp, kMax / 4);
}

TEST_F(FightHealth, AWonOrFledFightLeavesTheHealthItEndedWith) {
    // Three strikes kill the lone monster; its two bites in between cost the player 20.
    ASSERT_TRUE(attack().ok);
    const Amf strike =
        healthCommand("castSpell", {{"srcType", facts::kSpellSrcBook}, {"srcId", 9001}, {"targetId", kHealthMonsterId}});
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(run(strike).ok);
    const CommandCall last = run(strike);
    ASSERT_TRUE(last.ok) << last.error;
    ASSERT_FALSE(c.fight.active());
    const int left = kMax - 2 * facts::kLoneMonster.spell->damage;
    EXPECT_EQ(healthAt(c, kNow), left);
    const std::vector<std::string> names = healthEventNames(last);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[names.size() - 1], "userInfo") << "the rewards' info stays after the results";
    const auto finish = std::find(names.begin(), names.end(), "fightFinish");
    ASSERT_NE(finish, names.end());
    EXPECT_EQ(*(finish + 1), "userInfo");

    // The next fight starts where this one left; fleeing after a bite keeps the bite.
    ASSERT_TRUE(attack().ok);
    EXPECT_EQ(c.fight.player.hp, left);
    ASSERT_TRUE(run(healthCommand("completeTurn")).ok);
    const CommandCall fled = run(healthCommand("fightUnbind"));
    ASSERT_TRUE(fled.ok) << fled.error;
    EXPECT_TRUE(fled.changed);
    EXPECT_EQ(healthAt(c, kNow), left - facts::kLoneMonster.spell->damage);
}

TEST_F(FightHealth, APlayerFightNeedsHealthOnBothSidesAndLeavesEachItsOwn) {
    test::CharacterWorld world({"Первый", "Второй"});
    for (auto& [uid, ch] : world.characters) ch.level = facts::kMinAttackLevel;
    Character& first = world.characters[1];
    Character& second = world.characters[2];

    setHealth(second, 0, kNow);
    EXPECT_EQ(world.run(1, "attackUser", {{"nick", Amf("Второй")}}, kNow).error,
              "Противник ещё не восстановил здоровье");
    setHealth(second, kMax, kNow);
    setHealth(first, 0, kNow);
    EXPECT_EQ(world.run(1, "attackUser", {{"nick", Amf("Второй")}}, kNow).error, "Недостаточно здоровья для боя");
    EXPECT_FALSE(first.fight.active());
    EXPECT_FALSE(second.fight.active());

    // Both start with the health they have; the first flees, each keeps its own.
    setHealth(first, 70, kNow);
    setHealth(second, 40, kNow);
    const CommandCall started = world.run(1, "attackUser", {{"nick", Amf("Второй")}}, kNow);
    ASSERT_TRUE(started.ok) << started.error;
    for (const auto& [uid, change] : started.othersChanges) change(world.characters[uid]);
    EXPECT_EQ(first.fight.player.hp, 70);
    EXPECT_EQ(first.fight.monster().hp, 40);
    EXPECT_EQ(second.fight.player.hp, 40);
    const CommandCall fled = world.run(1, "fightUnbind", {}, kNow + 1);
    ASSERT_TRUE(fled.ok) << fled.error;
    for (const auto& [uid, change] : fled.othersChanges) change(world.characters[uid]);
    EXPECT_FALSE(first.fight.active());
    EXPECT_FALSE(second.fight.active());
    EXPECT_EQ(healthAt(first, kNow + 1), 70);
    EXPECT_EQ(healthAt(second, kNow + 1), 40);
    // The other player hears its own health with its finish.
    std::vector<std::string> heard = test::eventsHeardBy(fled, 2);
    ASSERT_EQ(heard, (std::vector<std::string>{"fightFinish", "userInfo", "fightResults"}));
    for (const auto& [to, e] : fled.othersEvents)
        if (to == 2 && e.get("evt").toString() == "userInfo")
            EXPECT_EQ(shownHealth(e.get("hpT0").toDouble(), e.get("hpT1").toDouble(), kNow + 1), 40);
}

}  // namespace
}  // namespace qm::devserver
