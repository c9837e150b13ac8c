// The commands of the server's fight, battleground and sea-fight events: the class, name, queues
// and flags each type gets with the fight model inactive and active, the types that make none, and
// how the made commands run when they arrive on the bus.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "modules/fight/commands/BattlegroundCmds.h"
#include "modules/fight/commands/CastCmd.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/DamageCmd.h"
#include "modules/fight/commands/FightStateCmds.h"
#include "modules/fight/commands/FighterListCmds.h"
#include "modules/fight/commands/PairChangeCmds.h"
#include "modules/fight/commands/ResourceCmds.h"
#include "modules/fight/commands/StandEffectCmds.h"
#include "modules/fight/commands/tests/CommandTestSupport.h"
#include "modules/sea/fight/SeaFightEventCmds.h"

namespace qm::test {
namespace {

using Names = std::list<std::string>;

/// What a made command answers.
struct Shape {
    // In order, since the lists are compared element by element. Their length is also the expected
    // number of pending starts.
    Names names;
    bool sync;
    bool urgent;
    bool valid;
    // Zero unless a row says otherwise; "cast" has 6.5 in both states and "pairChange" 8.5 only in
    // an active fight.
    float timeout = 0.f;
};

// No queue of its own. Such a command is not without a place when it is filed: the log shows it
// under "main", as with "bgInfo" below.
const Names kNone;
const Names kFight{"fight"};
const Names kFightPair1{"fight", "fpair1"};
const Names kFightPairs{"fight", "fpair1", "fpair2"};
const Names kPair1{"fpair1"};
// The two full states, "fightState" and "seaFightState", and "fightResults" take all five queues,
// so they wait for everything running and hold back everything behind them.
const Names kAll{"main", "fight", "seafight", "fpair1", "fpair2"};
const Names kSea{"seafight"};

/// The player's own fighter in the rows' events.
constexpr int kMe = 5;

class CommandFactory : public CommandsTest {
protected:
    // Only makes the command and does not file it, so the shape can be read before anything has
    // run. The result is null for a type that has no command.
    static std::shared_ptr<BaseCmd> make(int type, const core::Amf& data) {
        auto event = BaseEvent::create(data, type);
        // The pack holds the one event itself, as if it had arrived alone.
        auto pack = std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>(1, event);
        return manager()->createCommand(data.get("evt").toString(), event, pack);
    }
    static void expectShape(const BaseCmd& cmd, const Shape& want) {
        EXPECT_EQ(cmd.getQueueNames(), want.names);
        // One start is awaited for each queue: five for kAll, none for kNone.
        EXPECT_EQ(cmd.getPendingStarts(), static_cast<int>(want.names.size()));
        // The casts are needed because these three methods are not const; the command is only read
        // here.
        EXPECT_EQ(const_cast<BaseCmd&>(cmd).isSync(), want.sync);
        EXPECT_EQ(const_cast<BaseCmd&>(cmd).isUrgent(), want.urgent);
        EXPECT_EQ(const_cast<BaseCmd&>(cmd).isValid(), want.valid);
        EXPECT_FLOAT_EQ(cmd.getTimeout(), want.timeout);
    }
};

// Each event is made twice, without and with an active fight. Most fight commands become valid
// only in a fight, and some also change their queues or synchronism: "rage" adds "fpair1",
// "damage" turns asynchronous, "attackNow" moves from "fight" to "fpair1". The battleground and
// sea-fight rows are the same in both states, as those events do not depend on the fight.
TEST_F(CommandFactory, EachTypeMakesItsCommandWithTheQueuesAndFlagsOfItsClass) {
    const struct Row {
        int type;
        const char* evt;
        // The exact class is compared, so a derived or a base class would fail. Several events may
        // share one: "damage" and "heal" both make a DamageCmd, "attackWait" and "attackNow" a
        // FightModeCmd.
        std::type_index cls;
        // Here the fight model is off and the player's id is 0, which does not match the "persId"
        // of 5 in the events.
        Shape inactive;
        Shape active;  // with the player's own fighter kMe, the events' "persId"
    } rows[] = {
        {18, "fightState", typeid(FightStateCmd), {kAll, false, false, true}, {kAll, false, false, true}},
        {19,
         "dragonformChange",
         typeid(DragonformChangeCmd),
         {kFightPair1, true, false, false},
         {kFightPair1, true, false, true}},
        {20,
         "dragonformActionPoints",
         typeid(DragonformActionPointsCmd),
         {kFight, true, false, false},
         {kFight, true, false, true}},
        {21, "rage", typeid(RageCmd), {kFight, true, false, false}, {kFightPair1, true, false, true}},
        {22,
         "changeStand",
         typeid(ChangeStandCmd),
         {kFight, true, false, false},
         {kFight, true, false, true}},
        {23, "cast", typeid(CastCmd), {kFight, true, false, false, 6.5f}, {kFight, true, false, true, 6.5f}},
        {24, "damage", typeid(DamageCmd), {kFight, true, false, false}, {kFight, false, false, true}},
        {25,
         "fightFinish",
         typeid(FightFinishCmd),
         {kFight, true, false, false},
         {kFightPairs, true, false, true}},
        {26, "attackWait", typeid(FightModeCmd), {kFight, true, false, false}, {kFight, true, true, true}},
        {27, "attackNow", typeid(FightModeCmd), {kFight, true, false, false}, {kPair1, true, false, true}},
        {28, "mana", typeid(ManaCmd), {kFight, true, false, false}, {kFight, true, false, true}},
        {29, "oppNew", typeid(OppNewCmd), {kFight, true, false, false}, {kFight, true, false, true}},
        {30,
         "pairChange",
         typeid(PairChangeCmd),
         {kFight, true, false, false},
         {kFightPairs, false, false, true, 8.5f}},
        {34, "obsNew", typeid(ObsNewCmd), {kFight, true, false, false}, {kFight, true, false, true}},
        {35, "trgNew", typeid(TrgNewCmd), {kFight, true, true, false}, {kFight, true, true, true}},
        {36,
         "viewChange",
         typeid(ViewChangeCmd),
         {kFight, false, false, false},
         {kFight, false, false, true}},
        {37, "bgInfo", typeid(BgInfoCmd), {kNone, true, true, true}, {kNone, true, true, true}},
        {38, "bgFinish", typeid(BgFinishCmd), {kNone, true, true, true}, {kNone, true, true, true}},
        {39,
         "bgPhaseStarted",
         typeid(BgPhaseStartedCmd),
         {kNone, true, true, true},
         {kNone, true, true, true}},
        {41, "bgAddScore", typeid(BgAddScoreCmd), {kNone, true, true, true}, {kNone, true, true, true}},
        {42,
         "bgMemberUpdated",
         typeid(BgMemberUpdatedCmd),
         {kNone, true, true, true},
         {kNone, true, true, true}},
        {43, "bgAddAttr", typeid(BgAddAttrCmd), {kNone, true, true, true}, {kNone, true, true, true}},
        {44, "bgLeave", typeid(BgLeaveCmd), {kNone, true, true, true}, {kNone, true, true, true}},
        {45, "addAnim", typeid(AddAnimCmd), {kFight, true, false, false}, {kFight, true, false, true}},
        {47,
         "persListChange",
         typeid(PersListChangeCmd),
         {kFight, true, false, false},
         {kFight, true, false, true}},
        {48,
         "persListState",
         typeid(PersListStateCmd),
         {kFight, true, false, false},
         {kFight, true, false, true}},
        {49,
         "persList",
         typeid(PersListCmd),
         {kFightPairs, true, false, false},
         {kFightPairs, true, false, true}},
        {50,
         "persListRemove",
         typeid(PersUnboundCmd),
         {kNone, true, false, false},
         {kNone, true, false, true}},
        {51, "resurrect", typeid(ResurrectCmd), {kFight, false, false, false}, {kFight, false, false, true}},
        {53, "fightResults", typeid(FightResultsCmd), {kAll, true, false, true}, {kAll, true, false, true}},
        {54, "heal", typeid(DamageCmd), {kFight, true, false, false}, {kFight, false, false, true}},
        {60, "effAdd", typeid(EffAddCmd), {kFight, true, false, false}, {kFight, true, false, true}},
        {61, "effDrop", typeid(EffDropCmd), {kFight, true, false, false}, {kFight, true, false, true}},
        {62,
         "fightInfo",
         typeid(FightInfoCmd),
         {kFightPairs, false, false, false},
         {kFightPairs, false, false, true}},
        {65,
         "spellCost",
         typeid(SpellCostCmd),
         {kFightPair1, true, false, false},
         {kFightPair1, true, false, true}},
        {66, "newRound", typeid(NewRoundCmd), {kFight, true, true, false}, {kFight, true, true, true}},
        {67,
         "spellCountChange",
         typeid(SpellCountChangeCmd),
         {kFightPair1, true, false, false},
         {kFightPair1, true, false, true}},
        {150,
         "persDragonInfo",
         typeid(PersDragonInfoCmd),
         {kFight, true, true, false},
         {kFight, true, true, true}},
        {150, "dragon", typeid(PersDragonInfoCmd), {kFight, true, true, false}, {kFight, true, true, true}},
        {196,
         "seaFightState",
         typeid(SeaFightStateCmd),
         {kAll, false, false, true},
         {kAll, false, false, true}},
        {197,
         "seaFightNewRound",
         typeid(SeaFightNewRoundCmd),
         {kSea, false, false, true},
         {kSea, false, false, true}},
        {198,
         "seaFightRepaired",
         typeid(SeaFightRepairedCmd),
         {kNone, true, true, true},
         {kNone, true, true, true}},
        {199,
         "seaFightRecommendation",
         typeid(SeaFightRecommendationCmd),
         {kSea, false, false, true},
         {kSea, false, false, true}},
    };
    for (const bool active : {false, true}) {
        // Set before the commands are made, because the expected shape depends on the state of the
        // fight at that time.
        setFightActive(active);
        FightModel::getInstance()->setMyUserId(active ? kMe : 0);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.evt) + (active ? " active" : " inactive"));
            // One set of members serves all rows. The target, 9, differs from the player's 5, so
            // the events come from the player but are not aimed at the player.
            auto cmd = make(row.type, object({{"evt", row.evt}, {"persId", kMe}, {"targetId", 9}}));
            // An assertion, since the lines below dereference the command and a null one would end
            // the whole run.
            ASSERT_TRUE(cmd);
            const BaseCmd& made = *cmd;
            // typeid on a reference to a polymorphic object gives the class of the object itself,
            // here the one the factory chose, and not BaseCmd.
            EXPECT_TRUE(std::type_index(typeid(made)) == row.cls) << typeid(made).name();
            // The name comes from the event and not from the class: type 150 makes the same class
            // for "persDragonInfo" and "dragon", each under its own name.
            EXPECT_EQ(cmd->getName(), row.evt);
            EXPECT_TRUE(cmd->getEvent());
            expectShape(*cmd, active ? row.active : row.inactive);
        }
    }
}

// A known name is not enough to get a command: the last row says "fightState" but has type 0, and
// nothing is made, since the type number decides.
TEST_F(CommandFactory, OtherTypesAndRepliesMakeNothing) {
    // With the fight active, a missing command cannot be put down to an inactive fight.
    setFightActive(true);
    const struct {
        int type;
        core::Amf data;
    } rows[] = {
        {33, object({{"evt", "oppWait"}})},
        {40, object({{"evt", "bgPhaseFinished"}})},
        {188, object({{"seq", 4}, {"status", true}})},
        {0, object({{"evt", "fightState"}})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        // Tried on both ways in: first directly at the factory, then through the bus, where
        // nothing may be filed or logged either.
        EXPECT_FALSE(make(row.type, row.data));
        // Cleared in each row, so the check for ">> EVENT" lines sees only what this post has
        // caused.
        log.events.clear();
        post(row.type, row.data);
        EXPECT_TRUE(manager()->getLive().empty());
        EXPECT_TRUE(lines(">> EVENT").empty());
    }
    // A null event gives a null command, even with a name that is otherwise known.
    EXPECT_FALSE(manager()->createCommand("fightState", nullptr, nullptr));
}

// The queue "fight" is busy and has a second command waiting when the target event arrives. The
// urgent command has to run without waiting for either of them, and without letting the waiting
// one through.
TEST_F(CommandFactory, AnUrgentTargetRunsAtOnceAheadOfTheFightQueue) {
    setFightActive(true);
    // The false argument makes a command that does not finish by itself, so it keeps the queue
    // until complete() is called.
    auto holder = TestCmd::make("holder", false);
    auto waiting = TestCmd::make("waiting");
    manager()->fileCommand(holder, CommandQueues::fight);
    manager()->fileCommand(waiting, CommandQueues::fight);
    post(35, object({{"evt", "trgNew"}, {"id", 3}, {"team", 2}}));
    // The urgent run must not free the queue: the holder is still unfinished, so the next command
    // stays where it is.
    EXPECT_EQ(waiting->runs, 0);
    holder->complete();
    // The lines come in the order of the starts. "trgNew" and the status command it brings along
    // stand before "waiting", which starts only once the holder is done.
    EXPECT_EQ(lines(">> EVENT: "),
              (std::vector<std::string>{">> EVENT: holder -async#[fight]", ">> EVENT: trgNew -urgent#[fight]",
                                        ">> EVENT: itemStatusDispatch -urgent#[main]",
                                        ">> EVENT: waiting -sync#[fight]"}));
}

// Shows on the bus what the table above says of the flags: with the fight model inactive,
// battleground and sea-fight commands are still valid and run.
TEST_F(CommandFactory, BattlegroundAndSeaFightEventsRunOutsideAFight) {
    setFightActive(false);
    post(37, object({{"evt", "bgInfo"}}));
    post(196, object({{"evt", "seaFightState"}}));
    // The counterexample: a damage command is not valid outside a fight, so it leaves neither an
    // event line nor a result.
    post(24, object({{"evt", "damage"}, {"targetId", 3}, {"hp", -4}}));
    EXPECT_EQ(
        lines(">> EVENT: "),
        (std::vector<std::string>{">> EVENT: bgInfo -urgent#[main]",
                                  ">> EVENT: seaFightState -async#[main,fight,seafight,fpair1,fpair2]"}));
    // Three events were posted but only two have a result; the third is the damage.
    EXPECT_EQ(lines(">> RESULT: ").size(), 2u);
}

// The last round waits for "main" on top of "seafight", so it starts only when both are free. A
// false or absent "lastRound" leaves it with "seafight" alone.
TEST_F(CommandFactory, TheLastSeaRoundAlsoHoldsTheMainQueue) {
    const struct {
        const char* what;
        core::Amf data;
        Names names;
    } rows[] = {
        {"last round", object({{"evt", "seaFightNewRound"}, {"lastRound", true}}), {"seafight", "main"}},
        {"another round", object({{"evt", "seaFightNewRound"}, {"lastRound", false}}), {"seafight"}},
        {"no lastRound", object({{"evt", "seaFightNewRound"}}), {"seafight"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The holder is never completed, so the one from the row before has to be cleared away or
        // it would still keep "main" busy.
        manager()->clear();
        auto holder = TestCmd::make("holder", false);
        // Takes "main" before the round is filed. The queue "seafight" stays free, so "main" is
        // the only thing that can hold the round back.
        manager()->fileCommand(holder, CommandQueues::main);
        auto round = make(197, row.data);
        ASSERT_TRUE(round);
        EXPECT_EQ(round->getQueueNames(), row.names);
        // With one queue name the round starts at once; with two it is still waiting for "main".
        manager()->applyEventFlags(round, core::Amf(), {});
        // Behind a busy "main", only a round that also waits there is held.
        EXPECT_EQ(round->isStarted(), row.names.size() == 1);
    }
}

}  // namespace
}  // namespace qm::test
