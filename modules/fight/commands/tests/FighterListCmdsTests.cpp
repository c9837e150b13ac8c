// The fighter list commands: packed state words, joins that make the fight PvP or bring a human
// ally, leaving and unbound fighters, coming back to life, the whole list and the dragon.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/FighterListCmds.h"
#include "modules/fight/commands/tests/FightRequestFixture.h"
#include "protocol/events/FightEvents.h"

namespace qm::test {
namespace {

using core::Amf;

// The events the recorders listen for. Several cases compare the recorded ids as a whole list, so
// an id added here can change what they have to expect.
const std::initializer_list<int> kListEvents = {
    BusEvent::kFightItemStatus,      BusEvent::kFightBecamePvp,    BusEvent::kFightAllyPresent,
    BusEvent::kFightObservedCleared, BusEvent::kFighterRemoved,    BusEvent::kFighterUnbound,
    BusEvent::kFightResurrected,     BusEvent::kFightUsersApplied, BusEvent::kFightUsersListRead,
    BusEvent::kFightOwnFighterInfo,  BusEvent::kFightObserveReset, BusEvent::kFighterAdded};

class FighterListCmdsTest : public FightRequestTest {
protected:
    // These fields live on the shared model, so a PvP mark or an observed fighter would otherwise
    // leak into the next case.
    void TearDown() override {
        FightModel* fight = FightModel::getInstance();
        fight->setObservedUser(nullptr);
        fight->setPvp(false);
        fight->setAllyPresent(false);
        fight->setTeam(0);
        FightRequestTest::TearDown();
    }
    /// The command of the event, filed as the manager files it.
    static std::shared_ptr<BaseCmd> file(int type, Amf data) {
        auto cmd =
            manager()->createCommand(data.get("evt").toString(), BaseEvent::create(data, type), nullptr);
        manager()->applyEventFlags(cmd, Amf(), {});
        return cmd;
    }
};

// A word packs two percentages of 7 bits each, hp in the low ones and mp above: 8250 = 64 x 128 +
// 58 gives mp 64 and hp 58, while 16384 has just bit 14 set and reads as 0 and 0. The dead flag
// changes when hp goes from more than 0 to 0 or back; from 0 to 0 it stays as it was.
TEST_F(FighterListCmdsTest, StateWordsReachUntrackedFightersWithTheDeadFlagRulesAndTrackedOnesRefresh) {
    duel();
    // Neither the player nor its opponent, so a state word may write to it; for the monster the
    // command just refreshes the item status.
    auto other = seam->addFighter(17, 50, 100, 0, 100);
    other->setTeam(2);
    const struct {
        const char* what;
        int fighter;
        int hpBefore;
        int deadBefore;
        const char* word;
        int hp, mp, dead;
        bool refresh;
    } rows[] = {
        {"64 x 128 + 58", 17, 50, 0, "8250", 58, 64, 0, false},
        {"to nothing: dead", 17, 1, 0, "0", 0, 0, 1, false},
        {"back from nothing: alive", 17, 0, 1, "5", 5, 0, 0, false},
        {"still nothing: the flag stays", 17, 0, 0, "0", 0, 0, 0, false},
        {"bits above 13 are masked", 17, 50, 0, "16384", 0, 0, 1, false},
        {"a word that is no number counts as 0", 17, 1, 0, "lots", 0, 0, 1, false},
        {"the player's opponent keeps its values", kMonster, 60, 0, "8250", 60, 0, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto user = FightModel::getInstance()->getUsers().findUser(row.fighter);
        user->setHpPercent(row.hpBefore);
        user->setMpPercent(0);
        if (user->isDead() != row.deadBefore) user->setDead(row.deadBefore);
        if (row.fighter == kMonster) user->setHpPercent(60);
        ModelEvents events(kListEvents);
        int changes = 0;
        struct Counter : EventListener {
            int* n;
            void onEvent(int, EventDispatcher*, const EventParams&) override { ++*n; }
        } counter;
        counter.n = &changes;
        // Attached after the setup above, whose own changes would otherwise be counted.
        user->addListener(BusEvent::kFighterChanged, &counter);
        Amf data = object(
            {{"evt", "persListState"}, {std::to_string(row.fighter).c_str(), Amf(std::string(row.word))}});
        auto cmd = file(PersListState::kType, data);
        EXPECT_TRUE(cmd->isFinished());
        EXPECT_EQ(user->getHpPercent(), row.fighter == kMonster ? 60 : row.hp);
        if (row.fighter != kMonster) EXPECT_EQ(user->getMpPercent(), row.mp);
        EXPECT_EQ(user->isDead(), row.dead);
        EXPECT_EQ(changes >= 1, row.fighter != kMonster) << "40 from the record";
        EXPECT_EQ(std::count(events.ids.begin(), events.ids.end(), BusEvent::kFightItemStatus),
                  row.refresh ? 1 : 0);
        // The counter lives on this iteration's stack while the fighter lives on, so leaving it
        // registered would give the next notice a dangling pointer.
        user->removeListener(BusEvent::kFighterChanged, &counter);
    }
}

// Enemy or ally follows from the joining fighter's team against the model's, set to 1 here. Bot 30
// does not make the fight PvP; 31 does and 33 brings the ally, while 32 and 34 find that already
// done and must not send the events again.
TEST_F(FighterListCmdsTest, AHumanEnemyMakesTheFightPvpOnceAndAHumanAllyIsAnnouncedOnce) {
    duel();
    FightModel::getInstance()->setTeam(1);
    ModelEvents events(kListEvents);
    const auto join = [&](int id, int team, bool bot) {
        Amf data = object({{"evt", "persListChange"}, {"id", id}, {"team", team}, {"bot", bot}});
        return file(PersListChange::kType, data);
    };
    join(30, 2, true);  // a bot enemy
    join(31, 2, false);
    join(32, 2, false);
    join(33, 1, false);
    join(34, 1, false);
    join(kMe, 2, false);  // the player's own record changes only through its own events
    EXPECT_TRUE(FightModel::getInstance()->isPvp());
    EXPECT_TRUE(FightModel::getInstance()->isAllyPresent());
    EXPECT_EQ(std::count(events.ids.begin(), events.ids.end(), BusEvent::kFightBecamePvp), 1);
    EXPECT_EQ(std::count(events.ids.begin(), events.ids.end(), BusEvent::kFightAllyPresent), 1);
    EXPECT_EQ(me->getTeam(), 1);
    for (int id : {30, 31, 32, 33, 34}) FightModel::getInstance()->getUsers().removeUser(id);
}

// The queue follows from who leaves: pair 2 for the observed fighter, main for one outside both
// pairs. "delete" decides whether the record goes; kFighterUnbound is sent in either case, even
// for an id the list does not hold.
TEST_F(FighterListCmdsTest, ALeavingObservedFighterIsClearedFirstThenRemovedAndOthersGoToMain) {
    duel();
    auto watched = seam->addFighter(40, 50, 50, 0, 0);
    watched->setTeam(2);
    auto stranger = seam->addFighter(41, 50, 50, 0, 0);
    stranger->setTeam(2);
    FightModel::getInstance()->setObservedUser(watched);
    ModelEvents events(kListEvents);
    auto gone =
        file(PersListRemove::kType, object({{"evt", "persListRemove"}, {"id", 40}, {"delete", true}}));
    EXPECT_EQ(gone->getQueueNames(), CommandQueues::pair2);
    EXPECT_TRUE(gone->isFinished());
    // The observed fighter is cleared before its record is removed, so listeners do not hear of
    // the removal while the model still observes that fighter.
    EXPECT_EQ(events.ids, (std::vector<int>{BusEvent::kFightObservedCleared, BusEvent::kFighterRemoved,
                                            BusEvent::kFighterUnbound}));
    EXPECT_FALSE(FightModel::getInstance()->getObservedUser());
    EXPECT_FALSE(FightModel::getInstance()->getUsers().findUser(40));

    // Outside both pairs: "main"; without "delete" the fighter stays, unbound.
    events.ids.clear();
    // The rest of the message is still read into the record that stays: the level becomes 8.
    auto unbound = file(PersListRemove::kType, object({{"evt", "persListRemove"}, {"id", 41}, {"level", 8}}));
    EXPECT_EQ(unbound->getQueueNames(), CommandQueues::main);
    EXPECT_TRUE(unbound->isFinished());
    EXPECT_EQ(stranger->isUnbound(), 1);
    EXPECT_EQ(stranger->getLevel(), 8);
    EXPECT_EQ(events.ids, std::vector<int>{BusEvent::kFighterUnbound});
    // A fighter the list does not hold: only 90.
    events.ids.clear();
    file(PersListRemove::kType, object({{"evt", "persListRemove"}, {"id", 99}, {"delete", true}}));
    EXPECT_EQ(events.ids, std::vector<int>{BusEvent::kFighterUnbound});
}

// Coming back to life does more than fill in hp: it clears the dead flag, makes the person ready
// and takes the role of own fighter back from the dragon.
TEST_F(FighterListCmdsTest, TheResurrectedPersonIsTheOwnFighterAgainAndAZeroMaximumGivesNoPercent) {
    duel();
    FightModel* fight = FightModel::getInstance();
    // The player fights as its dragon; its person lies dead.
    auto dragon = seam->addFighter(11, 80, 80, 0, 0);
    dragon->setTeam(1);
    // The id and the fighter are set separately, and the command has to switch both back to the
    // person.
    fight->setMyUserId(11);
    fight->setMyUser(dragon);
    me->setDead(1);
    ModelEvents events(kListEvents);
    // The message has no "mp", and the person comes back with 0 of it.
    auto cmd = file(Resurrect::kType, object({{"evt", "resurrect"}, {"targetId", kMe}, {"hp", 33}}));
    EXPECT_FALSE(cmd->isSync());
    EXPECT_TRUE(cmd->isFinished());
    EXPECT_EQ(me->getHp(), 33);
    EXPECT_EQ(me->getHpPercent(), 33);
    EXPECT_EQ(me->getMp(), 0);
    EXPECT_EQ(me->isDead(), 0);
    EXPECT_TRUE(me->isReady());
    EXPECT_EQ(fight->getMyUser(), me);
    EXPECT_EQ(fight->getMyUserId(), kMe);
    EXPECT_EQ(events.ids, (std::vector<int>{BusEvent::kFightItemStatus, BusEvent::kFightResurrected}));
    EXPECT_EQ(boost::any_cast<Amf>(events.last.at("amf")).get("targetId").toInt(), kMe);

    // A fighter whose maximum is 0: percent 0, no division; a very large hp stays in range.
    const struct {
        int maxHp;
        int hp;
        int percent;
    } rows[] = {{0, 20, 0}, {-5, 20, 0}, {3, 1, 34}, {1, INT_MAX, INT_MAX}};
    // The percentage is rounded up and capped: 1 of 3 is 33.3 and gives 34, and INT_MAX of 1 would
    // be a hundred times INT_MAX, past the range of int, so it ends at INT_MAX. Maximums of 0 and
    // -5 both give 0.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.maxHp);
        monster->setMaxHp(row.maxHp);
        file(Resurrect::kType, object({{"evt", "resurrect"}, {"targetId", kMonster}, {"hp", row.hp}}));
        EXPECT_EQ(monster->getHpPercent(), row.percent);
    }
    // Nobody of that id: only 84.
    events.ids.clear();
    file(Resurrect::kType, object({{"evt", "resurrect"}, {"targetId", 77}, {"hp", 5}}));
    EXPECT_EQ(events.ids, std::vector<int>{BusEvent::kFightResurrected});
}

TEST_F(FighterListCmdsTest, TheWholeListKeepsTheOwnRecordAndTheDragonBecomesTheOwnFighter) {
    duel();
    FightModel* fight = FightModel::getInstance();
    ModelEvents events(kListEvents);
    // Neither the player nor the monster is in this list: the first is kept because it is the own
    // fighter, the second is dropped.
    const Amf list =
        object({{"50", object({{"id", 50}, {"team", 2}})}, {"51", object({{"id", 51}, {"team", 2}})}});
    auto cmd =
        file(PersList::kType, object({{"evt", "persList"}, {"persList", list}, {"fightGraphPointId", 4}}));
    EXPECT_EQ(cmd->getQueueNames(), (std::list<std::string>{"fight", "fpair1", "fpair2"}));
    ASSERT_TRUE(cmd->isFinished());
    EXPECT_EQ(fight->getUsers().findUser(kMe), me) << "the same object";
    EXPECT_EQ(me->getFightGraphPointId(), 4);
    EXPECT_TRUE(fight->getUsers().findUser(50));
    EXPECT_FALSE(fight->getUsers().findUser(kMonster));
    // Just the end of the record is compared, since fighters put into the list may send events of
    // their own first.
    EXPECT_EQ(events.ids.back(), BusEvent::kFightUsersListRead);
    EXPECT_EQ(events.ids[events.ids.size() - 2], BusEvent::kFightUsersApplied);

    // Without the own fighter (a list before the state): the list alone, both events.
    fight->setMyUser(nullptr);
    events.ids.clear();
    // With no own fighter set there is nothing to carry over, so the player's record leaves the
    // list too. The test still holds it through me, and its point stays 4 instead of becoming 9.
    file(PersList::kType, object({{"evt", "persList"}, {"persList", list}, {"fightGraphPointId", 9}}));
    EXPECT_FALSE(fight->getUsers().findUser(kMe));
    EXPECT_EQ(me->getFightGraphPointId(), 4);
    EXPECT_EQ(events.ids.back(), BusEvent::kFightUsersListRead);

    // The dragon: the own fighter from now on, summoned by itself and switched to.
    events.ids.clear();
    auto dragon = file(PersDragonInfo::kType, object({{"evt", "persDragonInfo"}, {"id", 60}, {"team", 1}}));
    EXPECT_TRUE(dragon->isUrgent());
    ASSERT_TRUE(fight->getMyUser());
    EXPECT_EQ(fight->getMyUser()->getId(), 60);
    EXPECT_EQ(fight->getMyUser()->getSummonedDragonId(), 60);
    EXPECT_TRUE(fight->getMyUser()->isSwitchedToDragon());
    // end() - 2 is valid with two or more events; with fewer the whole list is compared, so the
    // check fails instead of reading out of range.
    EXPECT_EQ(events.ids.size() >= 2 ? std::vector<int>(events.ids.end() - 2, events.ids.end()) : events.ids,
              (std::vector<int>{BusEvent::kFightOwnFighterInfo, BusEvent::kFightObserveReset}));
    // The list and the dragon message put these fighters into the shared model.
    for (int id : {50, 51, 60}) fight->getUsers().removeUser(id);
}

}  // namespace
}  // namespace qm::test
