// The fight model read from fight-state objects, the fighter record, the fighters of the fight
// with their counts, and the fighter's queries and expression answers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "data/SettingsRecords.h"
#include "game/sender/CommandSender.h"
#include "modules/fight/commands/FightStateCmds.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight/scene/CharPair.h"
#include "protocol/events/BaseEvent.h"
#include "records/BotTpl.h"
#include "records/MountRecords.h"
#include "tests/support/world/FightSeam.h"
#include "tests/support/world/StaticStoreFixture.h"

namespace qm::test {
namespace {

using Builder = FightStateBuilder;
using core::Amf;

constexpr int kPlayer = 10;
constexpr int kMonster = 20;
constexpr int kMonsterTpl = 300;
// SetUp stores this in the sea fight settings and the boarding case sends it as the player's
// fightGraphPointId, so the two ids match there and nowhere else.
constexpr int kBoardingGraphId = 77;

/// The events a dispatcher sent, with their parameters, in order.
class EventLog : public EventListener {
public:
    // Registers this one log on the source once per id. It can be called for several sources, and
    // their events then land in one list in order of arrival.
    void listen(EventDispatcher& source, std::initializer_list<int> ids) {
        for (int id : ids) source.addListener(id, this);
    }
    // The parameters are copied into the log, so a test can read them after the dispatch is over.
    // The sending dispatcher is not kept, so a log on two sources cannot tell them apart.
    void onEvent(int id, EventDispatcher*, const EventParams& params) override { events.emplace_back(id, params); }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& entry : events) out.push_back(entry.first);
        return out;
    }
    // Adds the result of the comparison, 0 or 1, for each logged event.
    int count(int id) const {
        int n = 0;
        for (const auto& entry : events) n += entry.first == id;
        return n;
    }
    // The value must have been stored as exactly an int, because boost::any_cast throws on another
    // type. A wrong index or a missing key throws from at(), so either one fails the test instead
    // of reading as 0.
    int intParam(std::size_t index, const char* key) const {
        return boost::any_cast<int>(events.at(index).second.at(key));
    }
    std::vector<std::pair<int, EventParams>> events;
};

// The model log hears only these ids, so a test that compares ids() checks order and absence
// within this set. An event that is not listed here can be sent without failing such a test.
const std::initializer_list<int> kModelEvents = {
    BusEvent::kFightAllyPresent,     BusEvent::kFightOwnModeSet,      BusEvent::kFightOppModeSet,
    BusEvent::kFightStatsChanged,    BusEvent::kFightTargetReplaced,  BusEvent::kFightTargetRead,
    BusEvent::kFighterAdded,         BusEvent::kFighterRemoved,       BusEvent::kFightDeadCountChanged,
    BusEvent::kFightStateReplacing,  BusEvent::kFightStateRead,       BusEvent::kFightItemStatus};

class FightModelTest : public StaticStoreFixture {
protected:
    // The model is a singleton, so it is cleared before the test as well as after it. Listening
    // comes last, which keeps events sent while clearing and storing out of the log.
    void SetUp() override {
        StaticStoreFixture::SetUp();
        clearModel();
        AmfLongMap<BotTpl> bots;
        bots[kMonsterTpl].m_fields.setInt(14, 2);                          // "gender"
        PropertyBag::readString(bots[kMonsterTpl].m_fields, Builder::object({{"s", "wolf.swf"}}), 6, "s");
        // The last check of the mount and team test, isInBotGroup(4), depends on this value.
        bots[kMonsterTpl].m_fields.setInt(25, 4);                          // "groupId"
        store(&World::setBotTpls, std::move(bots));
        SeaFightSettings sea;
        sea.m_fields.setInt(3, kBoardingGraphId);
        store(&World::setSeaFightSettings, std::move(sea));
        model->listen(*fight, kModelEvents);
    }
    void TearDown() override {
        clearModel();
        StaticStoreFixture::TearDown();
    }
    // reset() keeps the own id, the team and the finish info, so they are put back by hand here.
    // Without that, a team or id from one test would decide who counts as own fighter or ally in
    // the next.
    static void clearModel() {
        FightModel* f = FightModel::getInstance();
        f->reset();
        f->setMyUserId(0);
        f->setTeam(0);
        f->setFinishInfo(FightFinishVO());
        f->setSpellCd({});
        f->setNextStands({});
    }
    // Sets the clock through a server response that carries a time. Ends of turns are computed
    // from it, so a test that checks one calls this first.
    static void setServerTime(double time) { CommandSender::getInstance()->onResponse(Builder::object({{"time", time}})); }

    /// The player against the monster: the player acts, 30 seconds left.
    static Builder duel() {
        Builder b;
        b.info("id", 555).info("title", "Бой").info("areaId", 3).info("level", 7);
        // The first three arguments are id, team and hp. The template id leads to the record
        // stored in SetUp, and the bot flag keeps the monster from being taken for a human.
        b.add(Builder::fighter(kMonster, 2, 60, 0, {{"botTplId", kMonsterTpl}, {"bot", 1}, {"level", 5}}));
        b.self(Builder::fighter(kPlayer, 1, 100, 50, {{"nick", "Дуэлянт"}}), kMonster, true, 30.0);
        return b;
    }
    // The time and the order together form the stamp that decides which of two values is newer.
    // Tests that leave them out get stamp 0, 0.
    static std::shared_ptr<BaseEvent> event(const Amf& object, int type, double time = 0.0, int order = 0) {
        auto e = BaseEvent::create(object, type);
        e->setTime(time);
        e->setIndex(order);
        return e;
    }
    // Builds a record without going through the fighters of the fight. A test that needs it
    // counted or found by id hands it to addUser itself.
    static std::shared_ptr<FightUserVO> record(const Amf& object, int type = 49) {
        return FightUserVO::create(event(object, type));
    }

    FightModel* fight = FightModel::getInstance();
    std::unique_ptr<EventLog> model = std::make_unique<EventLog>();
};

// ---- the model ----

TEST_F(FightModelTest, AFullStateBecomesTheModelWithItsFightersAndEvents) {
    setServerTime(1000.0);
    auto cmd = std::make_shared<FightStateCmd>("fightState", event(duel().build(), 18));
    cmd->execute();

    EXPECT_TRUE(fight->isInProgress());
    EXPECT_EQ(fight->getId(), "555");
    EXPECT_EQ(fight->getTitle(), "Бой");
    EXPECT_EQ(fight->getLevel(), 7);
    EXPECT_EQ(fight->getMyUserId(), kPlayer);
    EXPECT_EQ(fight->getTeam(), 1);
    EXPECT_EQ(fight->getFightMode(), 27);
    // Server time 1000 plus the 30 seconds left in the duel gives 1030. The model keeps the moment
    // the turn ends, not the seconds left.
    EXPECT_DOUBLE_EQ(fight->getRemainedUntil(), 1030.0);
    auto own = fight->getMyUser();
    ASSERT_TRUE(own);
    // Without a dragon, the own fighter and the player's fighter are the same record, not two
    // equal ones.
    EXPECT_EQ(own, fight->getPersUser());
    EXPECT_EQ(own->getActive(), 1);
    EXPECT_EQ(own->getHp(), 100);
    EXPECT_EQ(own->getHpPercent(), 100);
    auto opponent = fight->getMyOpponent();
    ASSERT_TRUE(opponent);
    EXPECT_EQ(opponent->getId(), kMonster);
    EXPECT_EQ(opponent, fight->getUsers().findUser(kMonster)) << "one record per fighter";
    EXPECT_TRUE(opponent->getBotTemplate());
    EXPECT_EQ(opponent->getGender(), 2);
    EXPECT_FALSE(opponent->isSkeleton());
    EXPECT_EQ(fight->getUsers().getTeamSize(1), 1);
    EXPECT_EQ(fight->getUsers().getTeamSize(2), 1);
    // The replacing event comes before the fighters are added and the read event closes the
    // sequence. The mode is 27 by now, yet no kFightOwnModeSet appears, so a full state sets the
    // mode without that event.
    EXPECT_EQ(model->ids(),
              (std::vector<int>{BusEvent::kFightStateReplacing, BusEvent::kFighterAdded, BusEvent::kFighterAdded,
                                BusEvent::kFightStatsChanged, BusEvent::kFightStateRead}));
}

TEST_F(FightModelTest, FightInfoReadsClosedAsMinusOneForTruth) {
    // A number such as 30 is not kept as a value: it counts as true and becomes -1. The text "0"
    // counts as false, like the number.
    const std::vector<std::pair<Amf, int>> cases = {
        {Amf(true), -1}, {Amf(30), -1}, {Amf(false), 0}, {Amf(0), 0}, {Amf("0"), 0}};
    for (const auto& [value, closed] : cases) {
        SCOPED_TRACE(value.dump());
        // 5 is neither of the possible results, so a read that left the property untouched would
        // show up in both the -1 and the 0 cases.
        fight->setClosed(5);
        fight->readFightInfo(Builder::object({{"closed", value}}));
        EXPECT_EQ(fight->getClosed(), closed);
    }
    fight->setLevel(4);
    fight->readFightInfo(Builder::object({{"title", "x"}}));
    EXPECT_EQ(fight->getLevel(), 4) << "absent keys leave their properties";
}

TEST_F(FightModelTest, RemainedIsServerTimeAndTheFightModeTakesTheElapsedTimeOff) {
    setServerTime(1000.0);
    fight->setRemained(5.5);
    EXPECT_DOUBLE_EQ(fight->getRemainedUntil(), 1005.5);

    FightSeam seam;
    auto own = seam.addMyFighter(kPlayer, 1);
    // Adding the fighter sends events of its own, which would otherwise stand in front of the ones
    // compared below.
    model->events.clear();
    // 20 seconds left, less the 4 already elapsed, from server time 1000 gives 1016. Mode 26 also
    // makes the own fighter inactive, and mode 27 below makes him active again.
    fight->applyFightMode(event(Builder::object({{"persId", kPlayer}, {"remained", 20.0}}), 26), 4.0, false);
    EXPECT_DOUBLE_EQ(fight->getRemainedUntil(), 1016.0);
    EXPECT_EQ(fight->getFightMode(), 26);
    EXPECT_EQ(own->getActive(), 0);
    fight->applyFightMode(event(Builder::object({{"persId", kPlayer}, {"remained", 20.0}}), 27), 0.0, true);
    EXPECT_EQ(own->getActive(), 1);
    // 99 is not the own id, so the mode goes to the opponent's side and the own mode stays as it
    // was.
    fight->applyFightMode(event(Builder::object({{"persId", 99}}), 27), 0.0, false);
    EXPECT_EQ(fight->getOppFightMode(), 27);
    EXPECT_EQ(fight->getFightMode(), 27);
    // The own mode is applied twice but kFightOwnModeSet is logged once; the second call passes
    // true as its last argument.
    EXPECT_EQ(model->ids(), (std::vector<int>{BusEvent::kFightOwnModeSet, BusEvent::kFightItemStatus,
                                              BusEvent::kFightItemStatus, BusEvent::kFightOppModeSet}));
}

TEST_F(FightModelTest, FightingAsTheDragonMakesTheDragonTheOwnFighter) {
    Builder b = duel();
    // The dragon is on team 2 while the player is on team 1, so the team check below shows that
    // the team is taken from the dragon too. The id has to match summonedDragonId in the next
    // statement.
    b.info("persDragon", Builder::fighter(30, 2, 40, 0, {{"dmg", 12}}));
    b.selfMember("summonedDragonId", 30);
    fight->readPersList(b.build());
    EXPECT_EQ(fight->getMyUserId(), 30);
    EXPECT_EQ(fight->getTeam(), 2);
    ASSERT_TRUE(fight->getMyUser());
    EXPECT_EQ(fight->getMyUser()->getId(), 30);
    EXPECT_EQ(fight->getMyUser()->getSummonedDragonId(), 30);
    // The player's own record stays reachable through getPersUser(), which is what lets a
    // resurrection switch back to it.
    EXPECT_EQ(fight->getPersUser()->getId(), kPlayer);
    EXPECT_EQ(fight->getDmg(), 12);

    // Resurrection ends the dragon's turn as own fighter: the own id goes from 30 back to 10, and
    // both getters return one record again.
    fight->onResurrect();
    EXPECT_EQ(fight->getMyUserId(), kPlayer);
    EXPECT_EQ(fight->getMyUser(), fight->getPersUser());
}

TEST_F(FightModelTest, ATargetOfPersIdZeroEmptiesOnlyItsSide) {
    fight->readPersList(duel().add(Builder::fighter(11, 1, 10, 0)).build());
    // Fighter 11 shares the player's team, so he becomes the ally target, while the monster of
    // team 2 becomes the enemy target. Both sides must be filled for the check that only one is
    // emptied.
    fight->readTarget(Builder::object({{"persId", 11}, {"id", 11}, {"team", 1}}), false);
    fight->readTarget(Builder::object({{"persId", kMonster}, {"id", kMonster}, {"team", 2}}), true);
    ASSERT_TRUE(fight->getAllyTarget());
    ASSERT_TRUE(fight->getEnemyTarget());
    model->events.clear();

    // persId 0 names no fighter and means that the target is gone.
    fight->readTarget(Builder::object({{"persId", 0}, {"team", 1}}), false);
    EXPECT_FALSE(fight->getAllyTarget());
    EXPECT_TRUE(fight->getEnemyTarget());
    ASSERT_EQ(model->ids(), std::vector<int>{BusEvent::kFightTargetReplaced});
    // The event carries the id of the target that was dropped, 11, not the 0 that arrived.
    // kFightTargetRead is not sent for an emptied side.
    EXPECT_EQ(model->intParam(0, "persId"), 11);
}

TEST_F(FightModelTest, QueueNamesFollowThePairsFirstMatchWinning) {
    const std::list<std::string> fallback = {"fight"};
    EXPECT_EQ(fight->getQueueNamesFor(kMonster, fallback), fallback) << "no fighter";
    fight->readPersList(duel().add(Builder::fighter(40, 1, 10, 0)).add(Builder::fighter(41, 2, 10, 0)).build());
    // The player and the monster are the first pair. Watching fighter 40, with 41 set as his
    // opponent, makes the second pair, so ids 10 and 20 get fpair1 and 41 gets fpair2.
    fight->setObserved(Builder::object({{"id", 40}}), true);
    fight->getObservedUser()->setOpponent(fight->getUsers().findUser(41));
    EXPECT_EQ(fight->getQueueNamesFor(kPlayer, fallback), std::list<std::string>{"fpair1"});
    EXPECT_EQ(fight->getQueueNamesFor(kMonster, fallback), std::list<std::string>{"fpair1"});
    EXPECT_EQ(fight->getQueueNamesFor(41, fallback), std::list<std::string>{"fpair2"});
    // The monster is now both the own opponent and the observed fighter. The own pair is looked at
    // first, so he stays in fpair1.
    fight->setObserved(Builder::object({{"id", kMonster}}), true);
    EXPECT_EQ(fight->getQueueNamesFor(kMonster, fallback), std::list<std::string>{"fpair1"}) << "in both pairs";
    EXPECT_EQ(fight->getQueueNamesFor(99, fallback), fallback);
}

TEST_F(FightModelTest, ResetKeepsTheOwnIdTeamAndFinishAndClearsTheRest) {
    fight->readPersList(duel().build());
    FightFinishVO finish;
    finish.setWinnerTeam(2);
    fight->setFinishInfo(finish);
    fight->setAnimTimeCarry(0.25f);
    // The test keeps its own pointer to the pair. Its two characters therefore outlive the model's
    // reference, and their reset events can still be counted after reset().
    auto pair1 = std::make_shared<CharPair>();
    fight->setPairs(pair1, nullptr);
    EXPECT_EQ(fight->getPair1(), pair1);
    EventLog cleared;  // a clear is a reset that is not silent: it ends with 32
    cleared.listen(*pair1->getLeft(), {Char::kResetDoneEvent});
    cleared.listen(*pair1->getRight(), {Char::kResetDoneEvent});

    fight->reset();
    EXPECT_FALSE(fight->isInProgress());
    EXPECT_FALSE(fight->isActive());
    // The own id, the team and the finish info survive the reset although the fighter records are
    // gone, so getMyUserId() can return an id for which getMyUser() is empty.
    EXPECT_EQ(fight->getMyUserId(), kPlayer);
    EXPECT_EQ(fight->getTeam(), 1);
    EXPECT_EQ(fight->getFinishInfo().getWinnerTeam(), 2);
    EXPECT_EQ(fight->getAnimTimeCarry(), 0.f);
    EXPECT_TRUE(fight->getId().empty());
    EXPECT_FALSE(fight->getMyUser());
    EXPECT_EQ(fight->getUsers().count(), 0);
    EXPECT_EQ(cleared.count(Char::kResetDoneEvent), 2);
    EXPECT_FALSE(fight->getPair1());
}

TEST_F(FightModelTest, ResetFreesAFighterAndTheOpponentThatHoldEachOther) {
    fight->readPersList(duel().build());
    // Weak pointers are used so that the test itself does not keep the records alive. The lock()
    // results below are temporaries that end with their statement.
    std::weak_ptr<FightUserVO> own = fight->getMyUser();
    std::weak_ptr<FightUserVO> opponent = fight->getMyOpponent();
    // The duel already makes the monster the player's opponent; this adds the link back. Each
    // record now holds the other, and dropping the model's references would not free them unless
    // reset() also cuts a link.
    opponent.lock()->setOpponent(own.lock());
    ASSERT_FALSE(own.expired());
    fight->reset();
    EXPECT_TRUE(own.expired());
    EXPECT_TRUE(opponent.expired());
}

TEST_F(FightModelTest, TournamentRoundsCountFromOneUnlessAnyRound) {
    struct Case {
        int tournament, round;
        bool anyRound, expected;
    };
    // Round 0 of a tournament counts only when the caller accepts any round. Without a tournament
    // the answer is false even in round 3 and with anyRound set.
    for (const Case& c : std::vector<Case>{{1, 0, false, false}, {1, 1, false, true}, {1, 0, true, true},
                                           {0, 3, true, false}}) {
        SCOPED_TRACE(std::to_string(c.tournament) + "/" + std::to_string(c.round));
        fight->setVars(Builder::object({{"tournament", c.tournament}, {"round", c.round}}));
        EXPECT_EQ(fight->readTournament(c.anyRound), c.expected);
    }
}

TEST_F(FightModelTest, AHumanAllyOrTheBoardingGraphPointMarksTheAllyPresent) {
    struct Case {
        const char* what;
        Builder state;
        bool ally;
    };
    Builder human = duel();
    // No bot flag is given, so this teammate counts as human. The bot case differs from it only by
    // that flag, and the enemy case by the team.
    human.add(Builder::fighter(12, 1, 10, 0));
    Builder bot = duel();
    bot.add(Builder::fighter(13, 1, 10, 0, {{"bot", 1}}));
    Builder boarding = duel();
    boarding.selfMember("fightGraphPointId", kBoardingGraphId);
    Builder enemy = duel();
    enemy.add(Builder::fighter(14, 2, 10, 0));
    for (const Case& c : std::vector<Case>{{"human ally", human, true},
                                           {"bot ally", bot, false},
                                           {"boarding", boarding, true},
                                           {"enemy", enemy, false},
                                           {"no graph point, no boarding id", duel(), false}}) {
        SCOPED_TRACE(c.what);
        // With empty settings, neither the fighter nor the settings hold a graph point. Two
        // missing ids must not count as a match. The case stands last because the emptied settings
        // stay in place for whatever follows.
        if (std::string(c.what) == "no graph point, no boarding id") store(&World::setSeaFightSettings, SeaFightSettings());
        fight->reset();
        // Clearing the log after the reset leaves only what reading this state sends, so the count
        // is 1 or 0 per case.
        model->events.clear();
        fight->readPersList(c.state.build());
        EXPECT_EQ(fight->isAllyPresent(), c.ally);
        EXPECT_EQ(model->count(BusEvent::kFightAllyPresent), c.ally ? 1 : 0);
    }
}

// ---- the record ----

TEST_F(FightModelTest, PercentsOfATrackedFighterAndOfOthers) {
    struct Case {
        int hp, maxHp;
        int expected;
    };
    fight->setMyUserId(kPlayer);
    // For the own fighter the percent comes from hp and maxHp. 1 of 1000 is 0.1% but shows as 1,
    // so a living fighter never reads 0; 999 of 1000 is cut to 99, so 100 means full. With maxHp 0
    // there is nothing to divide by, and the 33 from the state stays.
    for (const Case& c : std::vector<Case>{{0, 100, 0}, {1, 1000, 1}, {999, 1000, 99}, {5, 0, 33}}) {
        SCOPED_TRACE(std::to_string(c.hp) + "/" + std::to_string(c.maxHp));
        auto own = record(Builder::object({{"id", kPlayer}, {"state", 33}, {"hp", c.hp}, {"maxHp", c.maxHp}}));
        EXPECT_EQ(own->getHpPercent(), c.expected);
    }
    // The state packs two percents: the low seven bits are hp and the bits above them mp. Here
    // that is 33 and 20. Since id 5 is not tracked, 999 of 1000 does not replace the 33.
    auto other = record(Builder::object({{"id", 5}, {"state", 33 | (20 << 7)}, {"hp", 999}, {"maxHp", 1000}}));
    EXPECT_EQ(other->getHpPercent(), 33) << "an untracked fighter keeps the state's";
    EXPECT_EQ(other->getMpPercent(), 20);

    // 300 is 2 * 128 + 44, which gives hp 44 and mp 2.
    auto state = record(Builder::object({{"id", 6}, {"state", 300}}));
    EXPECT_EQ(state->getHpPercent(), 44);
    EXPECT_EQ(state->getMpPercent(), 2);
    EXPECT_EQ(state->isDead(), 0);
    // 256 is 2 * 128 + 0. The hp part is 0, and that alone makes the fighter dead, although the mp
    // part is 2.
    EXPECT_NE(record(Builder::object({{"id", 7}, {"state", 256}}))->isDead(), 0);
}

TEST_F(FightModelTest, StampedValuesKeepTheNewestWhateverTheArrivalOrder) {
    struct Arrival {
        int value;
        double time;
        int order;
    };
    struct Case {
        const char* what;
        std::vector<Arrival> arrivals;
        int expected;
    };
    // Time is compared first and the order only breaks ties: time 6 with order 0 beats time 5 with
    // order 9. When both are equal, the value that arrives last wins.
    const std::vector<Case> cases = {
        {"same time, order 3 then 2", {{30, 5.0, 3}, {20, 5.0, 2}}, 30},
        {"same time, order 2 then 3", {{20, 5.0, 2}, {30, 5.0, 3}}, 30},
        {"same time and order", {{20, 5.0, 2}, {30, 5.0, 2}}, 30},
        {"earlier time later", {{30, 6.0, 0}, {20, 5.0, 9}}, 30},
        {"later time later", {{20, 5.0, 9}, {30, 6.0, 0}}, 30},
    };
    for (const char* key : {"hp", "maxHp", "mp", "maxMp"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(key) + ": " + c.what);
            // A fresh record per case, because a stamp left from the previous case would reject
            // the values of the next one.
            auto fighter = record(Builder::object({{"id", 1}}));
            for (const Arrival& a : c.arrivals) fighter->update(event(Builder::object({{key, a.value}}), 28, a.time, a.order));
            const int value = std::string(key) == "hp"      ? fighter->getHp()
                              : std::string(key) == "maxHp" ? fighter->getMaxHp()
                              : std::string(key) == "mp"    ? fighter->getMp()
                                                            : fighter->getMaxMp();
            EXPECT_EQ(value, c.expected);
        }
    }
}

TEST_F(FightModelTest, UpdatesOfFlagsFullDataAndTheMount) {
    auto fighter = record(Builder::object({{"id", 1}, {"invis", true}}));
    EXPECT_TRUE(fighter->isInvis());
    fighter->update(event(Builder::object({{"level", 3}}), 28));
    EXPECT_FALSE(fighter->isInvis()) << "an event without invis makes it visible";

    // Type 36 with hp is full data, and the record remembers its stamp, time 10 and order 4. From
    // then on acceptsUpdate() wants a strictly newer stamp: an equal one is refused, unlike for
    // the single values, where an equal stamp wins.
    fighter->update(event(Builder::object({{"hp", 5}}), 36, 10.0, 4));
    EXPECT_TRUE(fighter->isFullData());
    EXPECT_FALSE(fighter->acceptsUpdate(9.0, 9));
    EXPECT_FALSE(fighter->acceptsUpdate(10.0, 4));
    EXPECT_TRUE(fighter->acceptsUpdate(10.0, 5));
    // The same type without hp is only a view change. It takes the full data mark away, and with
    // it the barrier, so even the older time 9 is accepted again.
    fighter->update(event(Builder::object({{"level", 4}}), 36, 10.0, 4));
    EXPECT_FALSE(fighter->isFullData());
    EXPECT_TRUE(fighter->acceptsUpdate(9.0, 0));

    fighter->update(event(Builder::object({{"mount", Builder::object({{"id", 8}, {"hp", 50}})}}), 28));
    ASSERT_TRUE(fighter->getMount());
    EXPECT_EQ(fighter->getMount()->getHp(), 50);
    fighter->update(event(Builder::object({{"level", 5}}), 36));
    EXPECT_TRUE(fighter->getMount()) << "a view change without hp keeps the mount";
    // Only the presence of hp separates this event from the one before it. Full data describes the
    // whole fighter, so a mount it does not mention no longer exists.
    fighter->update(event(Builder::object({{"hp", 7}}), 36));
    EXPECT_FALSE(fighter->getMount()) << "full data without a mount drops it";
}

TEST_F(FightModelTest, APairStateNamingThePlayerAsOpponentSetsNone) {
    FightSeam seam;
    seam.addMyFighter(kPlayer, 1);
    // The player is in the fight, so it is the rule about his id that leaves the opponent empty,
    // not an unknown fighter. Id 6 in the same kind of object is taken below.
    auto fighter = record(Builder::object(
        {{"id", 5}, {"pairState", Builder::object({{"opp", Builder::object({{"id", kPlayer}})}})}}));
    EXPECT_FALSE(fighter->getOpponent());
    fighter->update(event(
        Builder::object({{"pairState", Builder::object({{"opp", Builder::object({{"id", 6}, {"team", 2}})}})}}), 28));
    ASSERT_TRUE(fighter->getOpponent());
    EXPECT_EQ(fighter->getOpponentId(), 6);
    fighter->clearOpponent();
    fight->getUsers().removeUser(6);
}

TEST_F(FightModelTest, DeathsAndUpdatesDispatchOnTheRecordOnce) {
    auto fighter = record(Builder::object({{"id", 1}, {"hp", 10}, {"maxHp", 10}}));
    EventLog log;
    log.listen(*fighter, {BusEvent::kFighterChanged, BusEvent::kFighterDeadChanged});
    fighter->setDead(1);
    // Setting the value it already has sends nothing, so the log holds one change and one death,
    // not two of each.
    fighter->setDead(1);
    EXPECT_EQ(log.ids(), (std::vector<int>{BusEvent::kFighterChanged, BusEvent::kFighterDeadChanged}));
    EXPECT_EQ(log.intParam(1, "persId"), 1);
    // Dying also brings hp from 10 down to 0.
    EXPECT_EQ(fighter->getHp(), 0);

    for (bool dead : {true, false}) {
        SCOPED_TRACE(dead);
        fighter->setDead(dead ? 1 : 0);
        // setDead() may have sent events of its own just before, so the log is emptied to leave
        // only those of the update. The update then sends one change and no death event, whether
        // the fighter is dead or alive.
        log.events.clear();
        fighter->update(event(Builder::object({{"level", 2}}), 28));
        EXPECT_EQ(log.ids(), std::vector<int>{BusEvent::kFighterChanged}) << "one 40 per update";
    }
}

TEST_F(FightModelTest, TheRecordAnswersExpressionsAboutLifeAndItsOpponent) {
    auto alive = record(Builder::object({{"id", 1}, {"hp", 10}}));
    auto dead = record(Builder::object({{"id", 2}, {"dead", 1}}));
    const ExpressionTree persAlive(Builder::object({{"func", "cond.persAlive"}}));
    const ExpressionTree activatorOpp(Builder::object({{"func", "cond.persActivatorOpp"}}));
    // The second argument is the fighter that persAlive asks about. The contexts get raw pointers,
    // so the records are held in locals for as long as the contexts are used.
    ExpressionContext onAlive(nullptr, alive.get());
    ExpressionContext onDead(nullptr, dead.get());
    EXPECT_EQ(persAlive.evaluate(onAlive), 1.0);
    EXPECT_EQ(persAlive.evaluate(onDead), 0.0);
    // The activator is the living fighter and the other one is the dead fighter. The answer turns
    // to 1 only once the activator's own opponent link points at the other.
    ExpressionContext opp(alive.get(), dead.get());
    EXPECT_EQ(activatorOpp.evaluate(opp), 0.0);
    alive->setOpponent(dead);
    EXPECT_EQ(activatorOpp.evaluate(opp), 1.0);
    alive->clearOpponent();
}

// ---- the fighters of the fight ----

TEST_F(FightModelTest, UpdatingAFighterTwiceKeepsOneRecord) {
    FightUsers& users = fight->getUsers();
    auto first = users.updateUser(event(Builder::object({{"id", 3}, {"team", 1}}), 35));
    // The second event has no team and still finds the record by id. It is merged into that
    // record, so pointers held elsewhere stay valid and no second kFighterAdded is sent.
    auto second = users.updateUser(event(Builder::object({{"id", 3}, {"level", 9}}), 35));
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->getLevel(), 9);
    EXPECT_EQ(model->count(BusEvent::kFighterAdded), 1);

    EventLog log;
    log.listen(*first, {BusEvent::kFighterChanged});
    // Type 47 makes the record send two changes: the plain one from the update, then one marked
    // fullChange.
    users.updateUser(event(Builder::object({{"id", 3}}), 47));
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].second.count("fullChange"), 0u);
    EXPECT_TRUE(boost::any_cast<bool>(log.events[1].second.at("fullChange")));
}

TEST_F(FightModelTest, TeamAndDeadCountsFollowAddsReplacementsDeathsAndLists) {
    FightUsers& users = fight->getUsers();
    // clear() keeps the counts, so they may come in from earlier. A list recounts them, and an
    // empty one gives a known start of zero.
    users.readList(Amf(core::AmfKind::Array));
    auto a = users.addUser(record(Builder::object({{"id", 1}, {"team", 1}, {"dead", 1}})));
    users.addUser(record(Builder::object({{"id", 2}, {"team", 2}})));
    EXPECT_EQ(users.getDeadCount(1), 1);
    model->events.clear();
    // A new record with a known id replaces the old one: removal first, then addition. The team
    // stays at 1 instead of growing to 2, and the old record's death is taken off the count.
    users.addUser(record(Builder::object({{"id", 1}, {"team", 1}})));
    EXPECT_EQ(model->ids(), (std::vector<int>{BusEvent::kFighterRemoved, BusEvent::kFighterAdded}));
    EXPECT_EQ(users.getTeamSize(1), 1);
    EXPECT_EQ(users.getDeadCount(1), 0) << "the new record's counts only";

    auto b = users.findUser(2);
    model->events.clear();
    // The test changes only the record; the count follows because the fighters of the fight react
    // to its death event. It works in both directions, as setDead(0) below shows.
    b->setDead(1);
    EXPECT_EQ(users.getDeadCount(2), 1);
    EXPECT_EQ(model->count(BusEvent::kFightDeadCountChanged), 1);
    b->setDead(0);
    EXPECT_EQ(users.getDeadCount(2), 0);
    // Leaves one dead on team 2 before the list is read. The list has one dead as well, so a
    // recount gives 1, while adding to the old count would give 2.
    b->setDead(1);

    Amf list(core::AmfKind::Array);
    list["0"] = Builder::object({{"id", 5}, {"team", 2}});
    list["1"] = Builder::object({{"id", 6}, {"team", 2}, {"dead", 1}});
    // The key is not a decimal number, so fighter 7 is not read and team 1 ends up with size 0.
    list["x"] = Builder::object({{"id", 7}, {"team", 1}});
    users.readList(list);
    EXPECT_EQ(users.getTeamSize(2), 2);
    EXPECT_EQ(users.getDeadCount(2), 1) << "recounted from the list";
    EXPECT_EQ(users.getTeamSize(1), 0) << "a member without a decimal name is skipped";

    users.clear();
    EXPECT_EQ(users.getTeamSize(2), 2) << "clear keeps the counts";
    EXPECT_EQ(users.getDeadCount(2), 1);
    (void)a;
}

TEST_F(FightModelTest, TheOldRecordOfAnIdThatDiesAfterAListLeavesTheCountsAlone) {
    FightUsers& users = fight->getUsers();
    users.readList(Amf(core::AmfKind::Array));
    // The test holds on to this record while the list below puts a new one under the same id 5, so
    // two records of one fighter exist at once.
    auto old = users.updateUser(event(Builder::object({{"id", 5}, {"team", 2}}), 49));
    Amf list(core::AmfKind::Array);
    list["0"] = Builder::object({{"id", 5}, {"team", 2}});
    users.readList(list);
    ASSERT_NE(users.findUser(5), old);
    model->events.clear();
    // The replaced record still causes a kFightDeadCountChanged, but the count stays at 0 because
    // the record is no longer the one found under its id. The death of the current record then
    // brings it to 1.
    old->setDead(1);
    EXPECT_EQ(users.getDeadCount(2), 0);
    EXPECT_EQ(model->count(BusEvent::kFightDeadCountChanged), 1);
    users.findUser(5)->setDead(1);
    EXPECT_EQ(users.getDeadCount(2), 1);
}

// ---- queries ----

TEST_F(FightModelTest, PredicatesOfAnEmptyModelAndTheExpressionAnswers) {
    fight->setMyUserId(4);
    fight->setTeam(1);
    // This record is never added to the fight; it matches only by its id and team. The model has
    // no opponent, target or observed fighter, so the predicates that need one must answer false
    // without finding a record.
    auto me = record(Builder::object({{"id", 4}, {"team", 1}, {"clan", Builder::object()}}));
    EXPECT_TRUE(me->isMe());
    EXPECT_TRUE(me->isAlly());
    EXPECT_TRUE(me->isInMyPair());
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, bool>>{{"isMyDragon", me->isMyDragon()},
                                                   {"isMyOpponent", me->isMyOpponent()},
                                                   {"isObserved", me->isObserved()},
                                                   {"isObservedOpponent", me->isObservedOpponent()},
                                                   {"isPersUser", me->isPersUser()},
                                                   {"isTarget", me->isTarget()},
                                                   {"isClanMate", me->isClanMate()},
                                                   {"isInObservedPairOnly", me->isInObservedPairOnly()}})
        EXPECT_FALSE(value) << name;
    EXPECT_EQ(me->getOpponentId(), 0);
    EXPECT_EQ(me->getClanId(), 0);
    // One sum stands for five answers that should each be 0 on a record without clan data, money,
    // buffs or spells.
    EXPECT_EQ(me->isClanInWar() + me->getReal() + me->getMoney() + me->hasBuff(1) + me->getSpellCountBySource(1, 2), 0);
    EXPECT_EQ(me->getClan(), nullptr);
    EXPECT_FALSE(me->isEventActive());
    EXPECT_EQ(me->getData().name, "");
    me->setNick("Вася");
    EXPECT_EQ(me->getData().name, "Вася");
    EXPECT_EQ(me->getEnemyTeam(), 2);
}

TEST_F(FightModelTest, MountAndTeamAnswers) {
    AmfLongMap<MountTpl> mounts;
    mounts[8].setGroupId(3);
    store(&World::setMountTpls, std::move(mounts));
    struct Case {
        const char* what;
        int mountId;  // 0: no template
        bool dead;
        int group;
        int expected;
    };
    // Group 0 asks for any living mount and needs no template, so id 99, which is not in the
    // store, still gives 1. A given group is looked up in the template: 3 matches mount 8, and 99
    // can match none.
    for (const Case& c : std::vector<Case>{{"any living mount", 8, false, 0, 1},
                                           {"its group", 8, false, 3, 1},
                                           {"another group", 8, false, 4, 0},
                                           {"dead mount", 8, true, 0, 0},
                                           {"no template, 0", 99, false, 0, 1},
                                           {"no template, group", 99, false, 3, 0}}) {
        SCOPED_TRACE(c.what);
        auto rider = record(Builder::object(
            {{"id", 1}, {"mount", Builder::object({{"id", c.mountId}, {"dead", c.dead ? 1 : 0}, {"weapon", true}})}}));
        EXPECT_EQ(rider->hasActiveMount(c.group), c.expected);
        // The weapon answer depends on the mount being alive, not on its group or template, so it
        // is 1 even for id 99.
        EXPECT_EQ(rider->hasActiveMountWeapon(), c.dead ? 0 : 1);
    }

    FightSeam seam;
    seam.addFighter(Builder::fighter(1, 1, 10, 0, {{"botTplId", kMonsterTpl}}));
    seam.addFighter(Builder::fighter(2, 2, 10, 0, {{"botTplId", kMonsterTpl}, {"dead", 1}}));
    auto asker = record(Builder::object({{"id", 3}, {"team", 1}}));
    // The second argument picks the side seen from the asker, 0 for his own team and 1 for the
    // enemy's. The third, when 1, counts only the living. The dead monster on team 2 is therefore
    // found with (1, 0) but not with (1, 1).
    EXPECT_EQ(asker->hasBotTplInTeam(kMonsterTpl, 0, 1), 1);
    EXPECT_EQ(asker->hasBotTplInTeam(kMonsterTpl, 1, 1), 0) << "the enemy's is dead";
    EXPECT_EQ(asker->hasBotTplInTeam(kMonsterTpl, 1, 0), 1);
    EXPECT_EQ(asker->hasBotTplInTeam(kMonsterTpl + 1, 0, 0), 0);
    // The group is not in the fighter's data: it comes from his bot template, which SetUp gave
    // groupId 4.
    EXPECT_EQ(seam.addFighter(Builder::fighter(4, 2, 10, 0, {{"botTplId", kMonsterTpl}}))->isInBotGroup(4), 1);
}

}  // namespace
}  // namespace qm::test
