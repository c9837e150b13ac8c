// The player's fight requests: their envelopes, the spell a cast names, what a cast announces
// at once and gives back on a fault, what replies change (round, cooldowns, counts, targets,
// observing, readiness, the dragon), their order in "foremost" and their validity.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/tests/FightRequestFixture.h"
#include "modules/sea/fight/SeaFightRequests.h"

namespace qm::test {
namespace {

using core::Amf;
using core::AmfKind;

// The envelopes in member (key) order.
TEST_F(FightRequestTest, EveryBuilderMakesItsEnvelopeWithIntegersAsIntegers) {
    // The dumps pin down which optional members are sent: an ammo of 0 is left out of the
    // recommendation but kept when setting the fire. The source id of a cast keeps the form it was
    // given, a number or a string.
    const struct {
        std::shared_ptr<ServCmd> request;
        const char* dump;
    } rows[] = {
        {CastSpellCmd::create(1, 12, 20), R"({"cmd":"castSpell","srcId":12,"srcType":1,"targetId":20})"},
        {CastSpellCmd::create(5, "p1", 10), R"({"cmd":"castSpell","srcId":"p1","srcType":5,"targetId":10})"},
        {CompleteTurnCmd::create(), R"({"cmd":"completeTurn"})"},
        {FightChangePointCmd::create(4), R"({"cmd":"fightChangePoint","fightGraphLinkId":4})"},
        {FightReadyCmd::create(), R"({"cmd":"fightReady"})"},
        {FightSetObserveCmd::create(7), R"({"cmd":"fightSetObserve","persId":7})"},
        {FightSetTargetCmd::create(20, 2), R"({"cmd":"fightSetTarget","persId":20,"team":2})"},
        {FightSwitchToDragonCmd::create(), R"({"cmd":"fightSwitchToDragon"})"},
        {FightUnbindCmd::create(), R"({"cmd":"fightUnbind"})"},
        {SummonDragonCmd::create(), R"({"cmd":"summonDragon"})"},
        {SeaFightRecommendCmd::create(3, 2, 0), R"({"cmd":"seaFightRecommend","id":3,"part":2})"},
        {SeaFightRecommendCmd::create(3, 2, 5), R"({"ammo":5,"cmd":"seaFightRecommend","id":3,"part":2})"},
        {SeaFightRepairCmd::create(6), R"({"cmd":"seaFightRepair","hole":6})"},
        {SeaFightSetFireCmd::create(1, 0), R"({"ammo":0,"cmd":"seaFightSetFire","part":1})"},
        {SeaFightSetShieldCmd::create(2), R"({"cmd":"seaFightSetShield","part":2})"},
        {SeaFightSetTurnCmd::create(-1), R"({"cmd":"seaFightSetTurn","way":-1})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dump);
        const Amf& envelope = row.request->getRequest();
        // The text is built by hand, with strings in quotes and everything else printed through
        // toInt().
        std::string json = "{";
        bool first = true;
        for (const auto& [key, value] : envelope.members()) {
            json += (first ? "\"" : ",\"") + key + "\":";
            json += value.isString() ? "\"" + value.toString() + "\"" : std::to_string(value.toInt());
            // The text alone could not tell an integer from another number, since both would print
            // as 4, so the kind is checked separately.
            if (!value.isString()) EXPECT_EQ(value.getKind(), AmfKind::Integer) << key;
            first = false;
        }
        EXPECT_EQ(json + "}", row.dump);
        // The name of the request must equal its "cmd" member, because the log lines and the
        // envelope filters in the cases below go by that name.
        EXPECT_EQ(row.request->getName(), envelope.get("cmd").toString());
        EXPECT_EQ(row.request->getTimeout(), 0.f) << "a request never times out";
    }
}

// The source type decides how the source id is read: as a template id for the book, as an item key
// for the bag, as a key into the fighter's own spells for the personal source. An id that leads
// nowhere gives template 0.
TEST_F(FightRequestTest, ACastNamesItsSpellByTheBookIdTheBagItemThePersonalSourceOrTheDirectSource) {
    duel();
    addItem("p1", kPotion, {{"bag", 2}});
    FightUserVO::Spells spells;
    // Spells are kept by source type and then by id, so the personal source "-1" leads to the
    // heal, while "-2" is not entered and gives 0.
    spells[kPersonal]["-1"].setItemTplId(kHeal);
    me->setSpells(spells);
    // The dragonform row passes this template id itself as its source id.
    me->setDirectSpellId(kDragonSpell);
    const struct {
        const char* what;
        std::shared_ptr<CastSpellCmd> cast;
        int itemTplId;
    } rows[] = {
        {"book id", CastSpellCmd::create(kBook, std::string("12"), kMonster), kStrike},
        {"book id as a number", CastSpellCmd::create(kBook, kStrike, kMonster), kStrike},
        {"bag item key", CastSpellCmd::create(kBag, "p1", kMe), kPotion},
        {"unknown key", CastSpellCmd::create(kBag, "zz", kMe), 0},
        {"personal source", CastSpellCmd::create(kPersonal, std::string("-1"), kMe), kHeal},
        {"unknown personal source", CastSpellCmd::create(kPersonal, std::string("-2"), kMe), 0},
        {"direct dragonform source", CastSpellCmd::create(kDragonform, kDragonSpell, kMonster), kDragonSpell},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.cast->getItemTplId(), row.itemTplId);
    }
    // Outside a fight nothing is worked out.
    setFightActive(false);
    // The same cast named template 12 above, so the 0 comes from the fight being inactive.
    EXPECT_EQ(CastSpellCmd::create(kBook, kStrike, kMonster)->getItemTplId(), 0);
}

// Making the cast is what takes the turn, before anything is filed or sent. A fault must therefore
// undo it, or the player would be left without a turn for a spell that was not cast.
TEST_F(FightRequestTest, ATurnEndingCastTakesTheTurnAtOnceAndAFaultGivesItBackWithThirtySevenAndFiftyTwo) {
    duel();
    me->setActive(1);
    ModelEvents events(kRequestEvents);
    // Making it sets the active flag from 1 to 0 and announces the items once.
    auto cast = CastSpellCmd::create(kBook, kStrike, kMonster);
    EXPECT_EQ(me->getActive(), 0);
    EXPECT_EQ(events.ids, std::vector<int>{BusEvent::kFightItemStatus});
    EXPECT_TRUE(sent.empty()) << "made, not filed";
    cast->setForemost(true);
    manager()->addCommand(cast, CommandQueues::foremost);
    ASSERT_EQ(sent.size(), 1u);
    // Drops the announcement from making the cast, so that the list below holds just what the
    // fault dispatches.
    events.ids.clear();
    reply(*cast, object({{"status", false}, {"error", "Заклинание ещё не готово"}}));
    EXPECT_TRUE(cast->isFinished());
    EXPECT_EQ(me->getActive(), 1);
    // The mode is announced before the items, and the comparison fixes that order.
    EXPECT_EQ(events.ids, (std::vector<int>{BusEvent::kFightOwnModeSet, BusEvent::kFightItemStatus}));
    EXPECT_EQ(lines("FAULT: "), std::vector<std::string>{"FAULT: castSpell -seq=" + std::to_string(cast->getSeq())});
    EXPECT_EQ(records("FAULT: ")[0]->getCategory(), 10);
    // The strike belongs to group 1, and a refused cast must not start that group's cooldown.
    EXPECT_EQ(FightModel::getInstance()->getSpellGroupCooldown(1), 0);

    // A cast the sender refuses fails at once the same way.
    sinkResult = [](const Amf&) { return -1; };
    events.ids.clear();
    // The list was cleared before this cast was made, so it starts with the item status from
    // making it, followed by the two events that give the turn back. No reply is posted: the
    // sender's -1 finishes the command while it is being added.
    auto refused = CastSpellCmd::create(kBook, kStrike, kMonster);
    manager()->addCommand(refused, CommandQueues::foremost);
    EXPECT_TRUE(refused->isFinished());
    EXPECT_EQ(me->getActive(), 1);
    EXPECT_EQ(events.ids, (std::vector<int>{BusEvent::kFightItemStatus, BusEvent::kFightOwnModeSet,
                                            BusEvent::kFightItemStatus}));
}

// The heal's template does not end the turn, so making the cast leaves the active flag alone and
// records the spell in the fight model instead.
TEST_F(FightRequestTest, AnotherSpellShowsItsCastAgainstTheTargetUntilAFault) {
    duel();
    FightModel* fight = FightModel::getInstance();
    auto atMonster = CastSpellCmd::create(kBook, kHeal, kMonster);
    EXPECT_EQ(fight->getCastItemTplId(), kHeal);
    EXPECT_EQ(me->getActive(), 0) << "untouched";
    manager()->addCommand(atMonster, CommandQueues::foremost);
    reply(*atMonster, object({{"status", false}}));
    // The fault clears the recorded spell; left in place, it would still pass for a cast under
    // way.
    EXPECT_EQ(fight->getCastItemTplId(), 0);
    // The fault has just left 0 here, so another value is put in first to show that making the
    // next cast clears it.
    fight->setCastItemTplId(77);
    CastSpellCmd::create(kBook, kHeal, kMe);
    EXPECT_EQ(fight->getCastItemTplId(), 0) << "aimed at the own fighter";
}

// The rows share one item, and its belt count runs on from row to row, so their order matters.
TEST_F(FightRequestTest, ASuccessfulCastStoresTheRoundRaisesItsGroupsAndTakesTheCountFromItsPlace) {
    duel();
    FightModel* fight = FightModel::getInstance();
    addItem("p1", kPotion, {{"belt", 3}, {"bag", 4}});
    const struct {
        // The reply's cnt is a change, not a new total. From 3, -1 gives 2; 2 with INT_MAX would
        // overflow and is held at INT_MAX; adding INT_MIN to that gives exactly -1. An absent or
        // zero cnt changes nothing and refreshes no bag view.
        const char* what;
        Amf cnt;  // undefined: absent
        int belt;
        int refreshes;
    } rows[] = {
        {"no cnt", Amf(), 3, 0},
        {"cnt 0", Amf(0), 3, 0},
        {"cnt -1", Amf(-1), 2, 1},
        {"a hostile count", Amf(INT_MAX), INT_MAX, 1},
        {"and back down", Amf(INT_MIN), -1, 1},
    };
    // The round rises by one per row, from 4 to 8, so a value left over from the row before would
    // not pass.
    int round = 4;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const int refreshes = fight->getBagViewRefreshes();
        auto cast = CastSpellCmd::create(kBelt, "p1", kMe);
        manager()->addCommand(cast, CommandQueues::foremost);
        Amf answer = object({{"status", true}, {"round", round}});
        // An undefined value stands for a reply without the member, which is a different case from
        // a cnt of 0.
        if (!row.cnt.isUndefined()) answer["cnt"] = row.cnt;
        reply(*cast, answer);
        ASSERT_TRUE(cast->isFinished());
        EXPECT_EQ(me->getRound(), round);
        // The potion blocks its group 3 for one round, so a cast in round 4 sets the cooldown to
        // 5.
        EXPECT_EQ(fight->getSpellGroupCooldown(3), round + 1);
        EXPECT_EQ(placeCount("p1", "belt"), row.belt);
        // The cast came from the belt, so the bag keeps its 4. This also shows that the item still
        // exists, since placeCount() returns -1 for a missing item as well as for the last row's
        // count.
        EXPECT_EQ(placeCount("p1", "bag"), 4);
        // The refresh counter of the model runs on, so the row compares the difference.
        EXPECT_EQ(fight->getBagViewRefreshes() - refreshes, row.refreshes);
        EXPECT_EQ(me->getActiveBeltSrcType(), kBelt);
        // The distance of the row from the start of the table is its index, so the first row
        // expects 1 use and the fifth 5. A use is counted even when the reply changes no count.
        EXPECT_EQ(me->getSpellUsedCount(kPotion), static_cast<int>(&row - rows) + 1);
        ++round;
    }
    EXPECT_EQ(lines(">> RESULT: castSpell -seq").size(), 5u);
    EXPECT_EQ(records(">> RESULT: castSpell -seq")[0]->getCategory(), 9);
}

TEST_F(FightRequestTest, TwoCastsInForemostGoOneAfterTheOthersReplyWhileATargetGoesAtOnce) {
    duel();
    std::vector<std::shared_ptr<CastSpellCmd>> casts;
    for (int i = 0; i < 2; ++i) {
        casts.push_back(CastSpellCmd::create(kBook, kStrike, kMonster));
        // Both casts go into the same queue, and the second must not be sent before the first has
        // its reply.
        casts.back()->setForemost(true);
        manager()->addCommand(casts.back(), CommandQueues::foremost);
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(casts[0]->isStarted());
    EXPECT_FALSE(casts[1]->isStarted());
    // The reply is posted and flushed within this call, so the second cast is already sent when it
    // returns.
    reply(*casts[0], object({{"status", true}}));
    ASSERT_EQ(sentOf("castSpell").size(), 2u) << "the first reply released the second";
    EXPECT_TRUE(casts[0]->isFinished());
    reply(*casts[1], object({{"status", true}}));
    EXPECT_TRUE(casts[1]->isFinished());

    // A target request is urgent: it goes at once while "main" waits.
    manager()->addCommand(TestCmd::make("waits"), CommandQueues::main);
    // The selection files its own request; it becomes the third envelope after the two casts
    // although "main" is held by a waiting command.
    FightModel::getInstance()->selectTarget(monster);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].get("cmd").toString(), "fightSetTarget");
    EXPECT_EQ(sent[2].get("persId").toInt(), kMonster);
    EXPECT_EQ(sent[2].get("team").toInt(), 2);
    EXPECT_TRUE(sent[2].get("urgent").toBool());
}

// The same call has two meanings: for the current target it asks to drop it, for another fighter
// it asks to take it.
TEST_F(FightRequestTest, SelectingTheCurrentTargetDropsItAndAFaultNamesTheTeam) {
    duel();
    FightModel* fight = FightModel::getInstance();
    fight->setEnemyTarget(monster);
    fight->selectTarget(monster);
    ASSERT_EQ(sent.size(), 1u);
    // Person 0 stands for no target, while the team still says which side's target is dropped.
    EXPECT_EQ(sent[0].get("persId").toInt(), 0);
    EXPECT_EQ(sent[0].get("team").toInt(), 2);
    // Taking the first entry works because one request is waiting at a time here; the next one is
    // fetched the same way after this one has been answered.
    auto dropped = manager()->getWaitingRequests().begin()->second;
    reply(*dropped, object({{"status", true}}));
    EXPECT_EQ(fight->getEnemyTarget(), nullptr);

    // Listening starts after the drop was answered, so its events do not mix with those of the
    // refusal.
    ModelEvents events(kRequestEvents);
    // The target is empty by now, so this asks for the monster again instead of dropping it.
    fight->selectTarget(monster);
    auto refused = manager()->getWaitingRequests().begin()->second;
    reply(*refused, object({{"status", false}}));
    EXPECT_EQ(events.ids, std::vector<int>{BusEvent::kFightTargetRefused});
    // The cast throws unless the parameter was stored as exactly an int.
    EXPECT_EQ(boost::any_cast<int>(events.last.at("team")), 2);
    EXPECT_TRUE(refused->isFinished());

    // Nothing once the finish was announced, nor for no fighter.
    sent.clear();
    fight->selectTarget(nullptr);
    // The null fighter was tried while the fight still accepted targets, so the two calls test
    // separate conditions; one check covers both.
    seam->setFinishAnnounced(true);
    fight->selectTarget(monster);
    EXPECT_TRUE(sent.empty());
}

TEST_F(FightRequestTest, ObservingNobodyClearsTheObservedFighterAndTellsTheScreen) {
    duel();
    FightModel* fight = FightModel::getInstance();
    fight->setObservedUser(monster);
    ModelEvents events(kRequestEvents);
    // The row for person 5 must come first: it leaves the monster observed, and the row for 0 then
    // has something to clear.
    const struct {
        int persId;
        bool cleared;
    } rows[] = {{5, false}, {0, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.persId);
        events.ids.clear();
        auto observe = FightSetObserveCmd::create(row.persId);
        EXPECT_TRUE(observe->isUrgent());
        // No queue is named, so the request goes out through its urgent flag and does not wait
        // behind other commands.
        manager()->applyEventFlags(observe, object({{"urgent", true}}), {});
        reply(*observe, object({{"status", true}, {"persId", row.persId}}));
        EXPECT_EQ(fight->getObservedUser() == nullptr, row.cleared);
        // Person 0 gives two events in a fixed order, the clearing and then the reset; person 5
        // gives none.
        EXPECT_EQ(events.ids, row.cleared ? (std::vector<int>{BusEvent::kFightObservedCleared,
                                                              BusEvent::kFightObserveReset})
                                          : std::vector<int>{});
    }
}

// The confirmation is dispatched unless another event of the same message brings an opponent. A
// pair change without an oppId does not hold it back.
TEST_F(FightRequestTest, ReadinessDispatchesFortySevenUnlessItsMessageBringsAnOpponent) {
    duel(false);
    ModelEvents events(kRequestEvents);
    const struct {
        const char* what;
        std::vector<std::shared_ptr<BaseEvent>> pack;
        bool confirmed;
    } rows[] = {
        {"alone", {}, true},
        {"a pair change without an opponent", {BaseEvent::create(object({{"evt", "pairChange"}}), 30)}, true},
        {"a new opponent", {BaseEvent::create(object({{"evt", "pairChange"}, {"oppId", kMonster}}), 30)}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The previous row left the fighter ready, so the flag is reset to show that this reply
        // sets it again.
        me->setReady(false);
        events.ids.clear();
        auto ready = FightReadyCmd::create();
        EXPECT_EQ(ready->getQueueNames(), CommandQueues::pair1);
        manager()->addCommand(ready, CommandQueues::pair1);
        reply(*ready, object({{"status", true}}), row.pack);
        // Readiness is set in the third row too; the new opponent holds back the event, not the
        // state.
        EXPECT_TRUE(me->isReady());
        EXPECT_EQ(events.ids, row.confirmed ? std::vector<int>{BusEvent::kFightReadyConfirmed} : std::vector<int>{});
    }
    // Readiness is sent outside an active fight too; fleeing is skipped.
    setFightActive(false);
    sent.clear();
    manager()->addCommand(FightReadyCmd::create(), CommandQueues::pair1);
    manager()->addCommand(FightUnbindCmd::create(), CommandQueues::pair1);
    manager()->addCommand(CompleteTurnCmd::create(), CommandQueues::foremost);
    // Three requests were filed, but just the readiness reaches the sender while the fight is
    // inactive.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "fightReady");
}

TEST_F(FightRequestTest, ADragonSummonedMakesItsRecordAndAFaultSaysFifty) {
    duel();
    FightModel* fight = FightModel::getInstance();
    ModelEvents events(kRequestEvents);
    auto summon = SummonDragonCmd::create();
    manager()->applyEventFlags(summon, object({{"urgent", true}}), CommandQueues::fight);
    // The reply brings both the dragon's id and its full record: the id goes to the summoner and
    // the record becomes a fighter of its own.
    reply(*summon, object({{"status", true},
                           {"dragonPersId", 33},
                           {"dragon", object({{"id", 33}, {"team", 1}, {"hp", 300}, {"maxHp", 300}})}}));
    EXPECT_EQ(me->getSummonedDragonId(), 33);
    auto dragon = fight->getUsers().findUser(33);
    ASSERT_TRUE(dragon);
    EXPECT_EQ(dragon->getHp(), 300);
    EXPECT_EQ(events.ids, std::vector<int>{BusEvent::kFightDragonSummoned});

    events.ids.clear();
    auto failed = SummonDragonCmd::create();
    manager()->applyEventFlags(failed, object({{"urgent", true}}), CommandQueues::fight);
    reply(*failed, object({{"status", false}, {"error", "У вас нет дракона"}}));
    EXPECT_EQ(events.ids, std::vector<int>{BusEvent::kFightDragonSummonFailed});
    // The failed summon does not wipe the id of the dragon that is already there.
    EXPECT_EQ(me->getSummonedDragonId(), 33);

    // A turn not completed gives the turn back too.
    events.ids.clear();
    auto pass = CompleteTurnCmd::create();
    manager()->addCommand(pass, CommandQueues::foremost);
    reply(*pass, object({{"status", false}}));
    // Making this request dispatched none of the watched events, and its fault announces the mode
    // alone, without the item status that a failed cast adds.
    EXPECT_EQ(events.ids, std::vector<int>{BusEvent::kFightOwnModeSet});
}

// The reply carries a status and no point. The new point 9 comes from the link table, where link 4
// leads to it.
TEST_F(FightRequestTest, ChangingThePointWaitsForTheFightAndBothPairsAndMovesThePerson) {
    duel();
    FightModel* fight = FightModel::getInstance();
    fight->setObservedUser(monster);
    fight->setEnemyTarget(monster);
    auto move = FightChangePointCmd::create(4);
    // The move takes three queues at once, so it can start when the fight and both pairs are free.
    // All are idle here, and it is sent as soon as it is added.
    EXPECT_EQ(move->getQueueNames(), (std::list<std::string>{"fight", "fpair1", "fpair2"}));
    manager()->addCommand(move, move->getQueueNames());
    ASSERT_EQ(sent.size(), 1u);
    reply(*move, object({{"status", true}}));
    EXPECT_EQ(me->getFightGraphPointId(), 9);
    // Both the observed fighter and the target belong to the point that was left, so the move
    // drops them.
    EXPECT_EQ(fight->getObservedUser(), nullptr);
    EXPECT_EQ(fight->getEnemyTarget(), nullptr);

    // A link the table does not know leaves everything.
    fight->setEnemyTarget(monster);
    // Link 5 is not in the table, so even a successful reply gives no point to move to, and the
    // target set again above must survive.
    auto unknown = FightChangePointCmd::create(5);
    manager()->addCommand(unknown, unknown->getQueueNames());
    reply(*unknown, object({{"status", true}}));
    EXPECT_EQ(fight->getEnemyTarget(), monster);
}

}  // namespace
}  // namespace qm::test
