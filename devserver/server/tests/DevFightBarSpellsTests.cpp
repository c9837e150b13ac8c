// The double's fight with the spells of the fighters' spells bar: each further book spell's mana
// (its group's cost factor rounded half up), damage, healing or effect and its group's lock, the
// spell of the worn sword (refused once the sword is taken off), the level a spell asks, and the
// fight state that lists them.

#include <gtest/gtest.h>

#include <algorithm>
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

// The sword's record key below repeats this number as text, so the two have to be changed
// together.
constexpr int kBarFighterUid = 1001;
constexpr int kBarMonsterId = facts::kServerBotIdBase + 4;  // roaming bot 4 of the first location
const char* const kSwordKey = "1001-sword";

// Takes the members as name and value pairs so a message can be written in one line. The fixed
// "seq" is the same in each message; no test here depends on it growing.
Amf barCommand(const std::string& name, std::initializer_list<std::pair<const char*, Amf>> members = {}) {
    Amf msg(AmfKind::Array);
    msg["cmd"] = name;
    msg["seq"] = 3;
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

// Sends the spell with the book as its source, also for the sword's spell. The target is passed in
// because the refusal rows aim spells at the wrong side on purpose.
Amf barCast(int tplId, int targetId) {
    return barCommand("castSpell", {{"srcType", facts::kSpellSrcBook}, {"srcId", tplId}, {"targetId", targetId}});
}

// Anything but an array gives an empty list, so a cast without nested events fails the comparison
// of names and does not stop the test run.
std::vector<std::string> barEventNames(const Amf& list) {
    std::vector<std::string> names;
    if (list.isArray())
        for (const Amf& e : list.elements()) names.push_back(e.get("evt").toString());
    return names;
}

// Holds one character whose fight lives inside it, so successive run calls carry the same fight on
// from command to command.
class DevFightBarSpells : public ::testing::Test {
public:
    // At level 1 the fighter is below what the curse asks. The worn sword is what lets the spark
    // be cast.
    void SetUp() override {
        c.uid = kBarFighterUid;
        c.nick = "Боец";
        c.areaId = facts::kStartAreaId;
        c.level = 1;
        c.kind = 1;
        c.gender = 2;
        c.items = Amf(AmfKind::Array);
        Amf& sword = c.items[kSwordKey];
        sword["id"] = kSwordKey;
        sword["itemTplId"] = facts::kSpellItemTpl;
        sword["slot"] = 2;
        // Where the sword lies is told by the key under "place": "slots" for worn, "bag" for taken
        // off. The refusal test switches between the two.
        sword["place"] = Amf(AmfKind::Array);
        sword["place"]["slots"] = 1;
    }
    CommandCall run(const Amf& msg) { return test::runGameCommand(c, msg, 100.0); }
    // Starts a fight from scratch and returns its first event, which is the fight state. EXPECT is
    // used since ASSERT needs a void function, so a failed attack gives back an empty value.
    Amf attack() {
        // Drops the fight left by the row before, so that hit points, mana, rounds and group locks
        // start anew.
        c.fight = DevFight();
        const CommandCall call = run(barCommand("attackBot", {{"id", kBarMonsterId}}));
        EXPECT_TRUE(call.ok) << call.error;
        return call.events.empty() ? Amf() : call.events[0];
    }

    Character c;
};

TEST_F(DevFightBarSpells, EachSpellTakesItsManaHitsOrHelpsAndLocksItsGroup) {
    // Healing has two rows for its ceiling: from 50 it gives its full 15 and reaches 65, from 90
    // it gives 10 and stops at 100. The monster begins with 60, so the fire arrow's 48 means 12
    // damage and the spark's 56 means 4.
    const struct {
        const facts::BookSpellFact& spell;
        int playerHpBefore;
        int mana;           // taken
        int monsterHp;      // after
        int playerHp;       // after (before the monster's answer)
        bool monsterAnswers;
        int lockedUntil;
    } rows[] = {
        {facts::kFireArrowSpell, 100, 11, 48, 100, true, 3},
        {facts::kShieldSpell, 100, 8, 60, 100, false, 4},
        {facts::kHealingSpell, 90, 12, 60, 100, false, 2},
        {facts::kHealingSpell, 50, 12, 60, 65, false, 2},
        {facts::kSparkSpell, 100, 5, 56, 100, false, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.spell.title) + " at " + std::to_string(row.playerHpBefore));
        // A new fight for each row; otherwise the group lock from one healing row would refuse the
        // next.
        attack();
        DevFight& f = c.fight;
        // Set after the attack, because starting the fight makes a new DevFight and would undo it.
        f.player.hp = row.playerHpBefore;
        // The spell's own target type decides both whom the row aims at and which nested event it
        // expects.
        const bool atMonster = row.spell.targetType == facts::kSpellTargetOpp;
        const CommandCall call = run(barCast(row.spell.itemTplId, atMonster ? kBarMonsterId : kBarFighterUid));
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_EQ(call.replyFields.get("round").toInt(), 1);
        ASSERT_FALSE(call.events.empty());
        const Amf& cast = call.events[0];
        EXPECT_EQ(cast.get("evt").toString(), "cast");
        EXPECT_EQ(cast.get("persId").toInt(), kBarFighterUid);
        EXPECT_EQ(cast.get("itemTplId").toInt(), row.spell.itemTplId);
        // Sent as a change, so it is negative: the fire arrow gives -11.
        EXPECT_EQ(cast.get("mp").toInt(), -row.mana);
        // A spell that ends the turn: the next round gives the round's mana back.
        EXPECT_EQ(f.player.mp, facts::kFightPlayerMp - row.mana +
                                   (row.monsterAnswers ? std::min(facts::kFightManaPerRound, row.mana) : 0));
        EXPECT_EQ(f.monster().hp, row.monsterHp);
        // The first round in which the group may be used again. A fire arrow cast in round 1 has 3
        // here, so round 2 is still locked.
        EXPECT_EQ(f.lockedGroups[row.spell.groupId], row.lockedUntil);
        const std::vector<std::string> nested = barEventNames(cast.get("events"));
        if (atMonster) {
            ASSERT_EQ(nested, std::vector<std::string>{"damage"});
            // The nested event gives the change in hit points, -12 for the fire arrow, while "dmg"
            // on the cast gives the same amount as a positive number.
            EXPECT_EQ(cast.get("events").elements()[0].get("hp").toInt(), -row.spell.damage);
            EXPECT_EQ(cast.get("dmg").toInt(), row.spell.damage);
        } else if (row.spell.heal > 0) {
            ASSERT_EQ(nested, std::vector<std::string>{"heal"});
            // Reports what was really gained and not the spell's full strength: 10 for the healing
            // at 90, 15 for the one at 50.
            EXPECT_EQ(cast.get("events").elements()[0].get("hp").toInt(), row.playerHp - row.playerHpBefore);
        } else {
            ASSERT_EQ(nested, std::vector<std::string>{"effAdd"});
            const Amf& effect = cast.get("events").elements()[0];
            EXPECT_EQ(effect.get("itemTplId").toInt(), row.spell.itemTplId);
            EXPECT_EQ(effect.get("targetId").toInt(), kBarFighterUid);
            // The effect is dropped in this round: cast in round 1 and lasting three rounds, the
            // shield goes in round 4.
            EXPECT_EQ(effect.get("dropRound").toInt(), 1 + row.spell.effectRounds);
        }
        // A spell that ends the turn brings the monster's whole answer in the same call, so the
        // player's hit points already include its hit and the round has moved on.
        if (row.monsterAnswers) {
            EXPECT_EQ(f.round, 2);
            EXPECT_EQ(f.player.hp, row.playerHp - facts::kLoneMonster.spell->damage);
            EXPECT_EQ(call.events.back().get("evt").toString(), "attackNow");
        } else {
            // With the turn kept, the cast is the single event: no answer from the monster and no
            // new round.
            EXPECT_EQ(call.events.size(), 1u) << "the player stays on turn";
            EXPECT_EQ(f.round, 1);
            EXPECT_EQ(f.turnTeam, facts::kPlayerTeam);
            EXPECT_EQ(f.player.hp, row.playerHp);
        }
        // The group stays locked until its round.
        if (!row.monsterAnswers) {
            // Tried while the fight is still in round 1, so the lock is sure to hold and no round
            // has to be passed first.
            const CommandCall again =
                run(barCast(row.spell.itemTplId, atMonster ? kBarMonsterId : kBarFighterUid));
            EXPECT_FALSE(again.ok);
            EXPECT_EQ(again.error, "Заклинание ещё не готово");
        }
    }
}

// Checks the rounding as plain arithmetic, and then in a fight at the two amounts of mana on
// either side of the price.
TEST_F(DevFightBarSpells, TheCostFactorRoundsAndTheDoubleAsksItsOwnPrice) {
    // 10.6 after the group's factor, rounded to 11. The shield's group has no factor in the fight
    // state, so its 8 needs no rounding.
    EXPECT_EQ(facts::spellManaTaken(facts::kFireArrowSpell.mana, facts::kFireArrowSpell.groupId), 11);
    EXPECT_EQ(facts::spellManaTaken(facts::kShieldSpell.mana, facts::kShieldSpell.groupId), 8);
    attack();
    c.fight.player.mp = 10;  // enough for 10.6 read as 10, not for 11
    const CommandCall call = run(barCast(facts::kFireArrowSpell.itemTplId, kBarMonsterId));
    EXPECT_FALSE(call.ok);
    EXPECT_EQ(call.error, "Недостаточно маны");
    // The refused cast left the fight as it was, so the same fight goes on, now with exactly the
    // price, which must be enough.
    c.fight.player.mp = 11;
    EXPECT_TRUE(run(barCast(facts::kFireArrowSpell.itemTplId, kBarMonsterId)).ok);
    EXPECT_EQ(c.fight.player.mp, facts::kFightManaPerRound);  // all 11 taken, the round's mana back
}

// The order shows in the two curse rows aimed at the player: at level 1 the answer is the level,
// at level 5 it is the target. So the level is looked at first.
TEST_F(DevFightBarSpells, RefusalsComeInTheirOrderAndChangeNothing) {
    const struct {
        const char* what;
        int level;
        bool swordWorn;
        Amf msg;
        const char* error;
    } rows[] = {
        {"the curse below its level", 1, true, barCast(facts::kCurseSpell.itemTplId, kBarMonsterId),
         "Недостаточный уровень"},
        {"the curse below its level at a bad target", 1, true, barCast(facts::kCurseSpell.itemTplId, kBarFighterUid),
         "Недостаточный уровень"},
        {"the curse at the player", 5, true, barCast(facts::kCurseSpell.itemTplId, kBarFighterUid), "Неверная цель"},
        {"the fire arrow at the player", 1, true, barCast(facts::kFireArrowSpell.itemTplId, kBarFighterUid),
         "Неверная цель"},
        {"the shield at the monster", 1, true, barCast(facts::kShieldSpell.itemTplId, kBarMonsterId),
         "Неверная цель"},
        {"the sword's spell with the sword taken off", 1, false, barCast(facts::kSparkSpell.itemTplId, kBarMonsterId),
         "Нет такого заклинания"},
        {"the sword's spell by a text id", 1, true,
         barCommand("castSpell", {{"srcType", facts::kSpellSrcBook}, {"srcId", "9105"}, {"targetId", kBarMonsterId}}),
         "Нет такого заклинания"},
        {"a spell of the block no one has", 1, true, barCast(9106, kBarMonsterId), "Нет такого заклинания"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        c.level = row.level;
        // Cleared first, so that the sword is either worn or in the bag and not in both places
        // after the rows have switched it.
        c.items[kSwordKey]["place"] = Amf(AmfKind::Array);
        c.items[kSwordKey]["place"][row.swordWorn ? "slots" : "bag"] = 1;
        // Started after the level and the sword are set, so the fight begins with the fighter the
        // row describes.
        attack();
        const std::vector<std::uint8_t> before = test::storedCharacter(c);
        // A second measure next to the stored character: the text of the state the client would be
        // sent, which shows hit points, mana and locks.
        const std::string state = fightStateEvent(test::testSession(), c).dump();
        const CommandCall call = run(row.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, row.error);
        EXPECT_TRUE(call.events.empty());
        EXPECT_FALSE(call.changed);
        EXPECT_TRUE(test::storedCharacter(c) == before);
        EXPECT_EQ(fightStateEvent(test::testSession(), c).dump(), state);
    }
    // At level 5 the curse is cast at the monster and ends the turn.
    c.level = 5;
    attack();
    const CommandCall call = run(barCast(facts::kCurseSpell.itemTplId, kBarMonsterId));
    ASSERT_TRUE(call.ok) << call.error;
    // The round's mana is added in full here, without the cap used in the first test. That holds
    // only while the curse costs at least as much as a round gives back.
    EXPECT_EQ(c.fight.player.mp, facts::kFightPlayerMp - facts::kCurseSpell.mana + facts::kFightManaPerRound);
    EXPECT_EQ(c.fight.round, 2);
}

// First reads the state from the start of a fight, then goes on with the same fight until the
// shield is gone.
TEST_F(DevFightBarSpells, TheFightStateListsTheBookWithItsCostsAndTheShieldWearsOff) {
    const Amf state = attack();
    const Amf& self = state.get("persSelf");
    // Spells are grouped by their source type, and the keys are the numbers written as text.
    const Amf& book = self.get("spells").get(std::to_string(facts::kSpellSrcBook));
    std::vector<std::string> keys;
    for (const auto& [key, source] : book.members()) {
        keys.push_back(key);
        // The key and the record name the same spell, so either can be used as the "srcId" of a
        // cast.
        EXPECT_EQ(source.get("itemTplId").toInt(), std::stoi(key));
        EXPECT_EQ(source.get("srcType").toInt(), facts::kSpellSrcBook);
    }
    // Compared as an ordered list, so a new book spell or another order fails here. 9105, used
    // above as the sword's spell, is not among the book's.
    EXPECT_EQ(keys, (std::vector<std::string>{"9001", "9002", "9101", "9102", "9103", "9104"}));
    // The factor itself is sent and not the finished price: 10.6 is 10 times 1.06, and the
    // rounding to 11 comes afterwards.
    EXPECT_DOUBLE_EQ(self.get("spellCosts").get("4").toDouble(), 1.06);
    // Only the group with a factor is listed; a group that is missing here pays its plain mana.
    EXPECT_EQ(self.get("spellCosts").members().size(), 1u);

    // The shield lasts three rounds: gone when the fourth begins.
    ASSERT_TRUE(run(barCast(facts::kShieldSpell.itemTplId, kBarFighterUid)).ok);
    // Each pass ends the player's turn and leads to the next round, so the third pass goes from
    // round 3 to 4. The drop has to come with that one and with neither of the first two, and the
    // player has to outlast three answers of the monster.
    for (int round = 1; round <= 3; ++round) {
        const CommandCall pass = run(barCommand("completeTurn"));
        ASSERT_TRUE(pass.ok) << pass.error;
        bool dropped = false;
        // Looks through the whole list, because the drop comes among the other events of the
        // round's change.
        for (const Amf& e : pass.events) dropped = dropped || e.get("evt").toString() == "effDrop";
        EXPECT_EQ(dropped, round == 3) << round;
    }
    EXPECT_EQ(c.fight.round, 4);
    // The group locks reach the client in the state.
    EXPECT_EQ(fightStateEvent(test::testSession(), c).get("persSelf").get("spellCd").get("5").toInt(), 4);
}

}  // namespace
}  // namespace qm::devserver
