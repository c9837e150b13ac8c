// The double's stances and the Тролль: every turn offers the three stances' attack ids; a stance
// hits the opponent, puts the player in its stand and ends the turn (the defence halving the next
// blow, the magic one taking mana); wrong ids, targets and turns are refused. Against the Тролль
// the player's death leaves it waiting in the fight; the one resurrection brings it back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/DevFight.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

using core::Amf;
using core::AmfKind;
namespace facts = devcontent;

constexpr int kStanceUid = 1001;
constexpr int kStanceMonsterId = facts::kServerBotIdBase + 4;  // a lone monster of the first location
constexpr int kTrollServerId = facts::kServerBotIdBase + 13;

Amf stanceMessage(const std::string& name, std::initializer_list<std::pair<const char*, Amf>> members = {}) {
    Amf msg(AmfKind::Array);
    msg["cmd"] = name;
    msg["seq"] = 3;
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

Amf stanceCast(int srcId, int targetId) {
    return stanceMessage("castSpell",
                         {{"srcType", facts::kSpellSrcPersonal}, {"srcId", srcId}, {"targetId", targetId}});
}

std::vector<std::string> stanceEvents(const std::vector<Amf>& events) {
    std::vector<std::string> out;
    for (const Amf& e : events) out.push_back(e.get("evt").toString());
    return out;
}

const Amf* stanceEvent(const std::vector<Amf>& events, const char* name) {
    for (const Amf& e : events)
        if (e.get("evt").toString() == name) return &e;
    return nullptr;
}

class DevFightStances : public ::testing::Test {
public:
    void SetUp() override {
        c.uid = kStanceUid;
        c.nick = "Боец";
        c.areaId = facts::kStartAreaId;
        c.level = 1;
        c.kind = 1;
        c.gender = 2;
        c.items = Amf(AmfKind::Array);
    }
    CommandCall run(const Amf& msg) { return test::runGameCommand(c, msg, 100.0); }
    Amf attack(int id) {
        c.fight = DevFight();
        const CommandCall call = run(stanceMessage("attackBot", {{"id", id}}));
        EXPECT_TRUE(call.ok) << call.error;
        return call.events.empty() ? Amf() : call.events[0];
    }

    Character c;
};

TEST_F(DevFightStances, EachStanceHitsTakesItsStandAndEndsTheTurnWithTheStancesOfferedAgain) {
    const int monsterHp = facts::kLoneMonster.hp, bite = facts::kLoneMonster.spell->damage;
    const struct {
        int attackId;
        int damage;
        int mana;
        int playerHp;  // after the monster's answer
    } rows[] = {
        {101, 10, 0, facts::kFightPlayerHp - bite},
        {102, 4, 0, facts::kFightPlayerHp - bite / 2},
        {103, 14, 5, facts::kFightPlayerHp - bite},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attackId);
        attack(kStanceMonsterId);
        const CommandCall call = run(stanceCast(row.attackId, kStanceMonsterId));
        ASSERT_TRUE(call.ok) << call.error;
        const DevFight& f = c.fight;
        EXPECT_EQ(f.monster().hp, monsterHp - row.damage);
        EXPECT_EQ(f.player.hp, row.playerHp);
        EXPECT_EQ(f.round, 2);
        const int stand = row.attackId - 100;
        EXPECT_EQ(f.player.stand, stand);
        const Amf* change = stanceEvent(call.events, "changeStand");
        ASSERT_TRUE(change);
        EXPECT_EQ(change->get("targetId").toInt(), kStanceUid);
        EXPECT_EQ(change->get("stand").toInt(), stand);
        const Amf* cast = stanceEvent(call.events, "cast");
        ASSERT_TRUE(cast);
        EXPECT_EQ(cast->get("persId").toInt(), kStanceUid);
        EXPECT_EQ(cast->get("events").elements()[0].get("hp").toInt(), -row.damage);
        EXPECT_EQ(cast->get("mp").toInt(), -row.mana);
        // The round's mana comes back after the mana the stance took.
        EXPECT_EQ(f.player.mp,
                  facts::kFightPlayerMp - row.mana + (row.mana > 0 ? facts::kFightManaPerRound : 0));
        const Amf& turn = call.events.back();
        EXPECT_EQ(turn.get("evt").toString(), "attackNow");
        for (const facts::StanceAttackFact& stance : facts::kStanceAttacks)
            EXPECT_EQ(turn.get("nextStands").get(std::to_string(stance.attackId)).toInt(), stance.standId);
    }
    // The defence halves only the next blow.
    attack(kStanceMonsterId);
    ASSERT_TRUE(run(stanceCast(102, kStanceMonsterId)).ok);
    ASSERT_TRUE(run(stanceCast(101, kStanceMonsterId)).ok);
    EXPECT_EQ(c.fight.player.hp, facts::kFightPlayerHp - bite / 2 - bite);
}

TEST_F(DevFightStances, WrongIdsTargetsTurnsManaAndResurrectionsAreRefusedAndChangeNothing) {
    const struct {
        const char* what;
        Amf msg;
        const char* error;
    } rows[] = {
        {"an id not offered", stanceCast(104, kStanceMonsterId), "Неверный приём"},
        {"a book id as personal", stanceCast(facts::kStrikeSpell.itemTplId, kStanceMonsterId),
         "Неверный приём"},
        {"a text id",
         stanceMessage("castSpell", {{"srcType", 2}, {"srcId", "101"}, {"targetId", kStanceMonsterId}}),
         "Неверный приём"},
        {"at the player", stanceCast(101, kStanceUid), "Неверный приём"},
        {"without a target", stanceMessage("castSpell", {{"srcType", 2}, {"srcId", 101}}), "Неверный приём"},
        {"the resurrection of a living player", stanceCast(-1, kStanceUid), "Воскрешение недоступно"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        attack(kStanceMonsterId);
        const std::string state = fightStateEvent(test::testSession(), c).dump();
        const CommandCall call = run(row.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, row.error);
        EXPECT_TRUE(call.events.empty());
        EXPECT_EQ(fightStateEvent(test::testSession(), c).dump(), state);
    }
    attack(kStanceMonsterId);
    c.fight.player.mp = 4;
    CommandCall poor = run(stanceCast(103, kStanceMonsterId));
    EXPECT_FALSE(poor.ok);
    EXPECT_EQ(poor.error, "Недостаточно маны");
    c.fight.turnTeam = facts::kMonsterTeam;
    CommandCall late = run(stanceCast(101, kStanceMonsterId));
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.error, "Сейчас не ваш ход");
    c.fight = DevFight();
    CommandCall outside = run(stanceCast(101, kStanceMonsterId));
    EXPECT_FALSE(outside.ok);
    EXPECT_EQ(outside.error, "Вы не в бою");
}

TEST_F(DevFightStances, TheTrollsSecondBlowLeavesThePlayerWaitingDeadItRisesOnceAndThenFlees) {
    const Amf state = attack(kTrollServerId);
    EXPECT_EQ(state.get("persList").get(std::to_string(kTrollServerId)).get("nick").toString(), "Тролль");
    EXPECT_EQ(state.get("persList").get(std::to_string(kTrollServerId)).get("stand").toInt(),
              facts::kTroll.stand);
    EXPECT_EQ(state.get("persSelf").get("stand").toInt(), 1);
    const Amf& rise = state.get("persSelf").get("spells").get("2").get("-1");
    EXPECT_EQ(rise.get("srcId").toInt(), facts::kResurrectSrcId);
    EXPECT_EQ(rise.get("itemTplId").toInt(), facts::kResurrectItemTpl);

    ASSERT_TRUE(run(stanceCast(101, kTrollServerId)).ok);
    EXPECT_EQ(c.fight.player.hp, facts::kFightPlayerHp - facts::kTroll.hit);
    const CommandCall second = run(stanceCast(101, kTrollServerId));
    ASSERT_TRUE(second.ok) << second.error;
    // Dead, the player leaves its pair and the fight goes on.
    EXPECT_TRUE(c.fight.active());
    EXPECT_EQ(c.fight.player.hp, 0);
    EXPECT_EQ(stanceEvents(second.events), (std::vector<std::string>{"cast", "cast", "pairChange"}));
    EXPECT_FALSE(second.events.back().hasKey("oppId"));
    EXPECT_EQ(run(stanceCast(101, kTrollServerId)).error, "Сейчас не ваш ход");
    EXPECT_EQ(run(stanceMessage("completeTurn")).error, "Сейчас не ваш ход");
    EXPECT_EQ(run(stanceCast(-1, kTrollServerId)).error, "Воскрешение недоступно");

    const CommandCall risen = run(stanceCast(-1, kStanceUid));
    ASSERT_TRUE(risen.ok) << risen.error;
    EXPECT_EQ(stanceEvents(risen.events),
              (std::vector<std::string>{"resurrect", "oppNew", "pairChange", "attackNow"}));
    const int hp = facts::kFightPlayerHp * facts::kResurrectHpPercent / 100;
    EXPECT_EQ(risen.events[0].get("hp").toInt(), hp);
    EXPECT_EQ(risen.events[2].get("oppId").toInt(), kTrollServerId);
    EXPECT_EQ(c.fight.player.hp, hp);
    EXPECT_EQ(c.fight.turnTeam, facts::kPlayerTeam);
    // The next blow kills again; the resurrection is spent, the fight state no longer offers it.
    ASSERT_TRUE(run(stanceCast(101, kTrollServerId)).ok);
    EXPECT_EQ(c.fight.player.hp, 0);
    EXPECT_EQ(run(stanceCast(-1, kStanceUid)).error, "Воскрешение недоступно");
    EXPECT_FALSE(fightStateEvent(test::testSession(), c).get("persSelf").get("spells").get("2").hasKey("-1"));

    const CommandCall fled = run(stanceMessage("fightUnbind"));
    ASSERT_TRUE(fled.ok) << fled.error;
    EXPECT_EQ(stanceEvents(fled.events), (std::vector<std::string>{"fightFinish", "userInfo", "fightResults"}));
    EXPECT_EQ(fled.events[0].get("winnerTeam").toInt(), facts::kMonsterTeam);
    EXPECT_FALSE(c.fight.active());
}

TEST_F(DevFightStances, TheFirstMonstersBlowsStillEndTheFightWithThePlayersDeath) {
    attack(kStanceMonsterId);
    c.fight.player.hp = 5;
    const CommandCall call = run(stanceCast(101, kStanceMonsterId));
    ASSERT_TRUE(call.ok);
    EXPECT_FALSE(c.fight.active());
    EXPECT_EQ(stanceEvents(call.events).back(), "fightResults");
}

}  // namespace
}  // namespace qm::devserver
