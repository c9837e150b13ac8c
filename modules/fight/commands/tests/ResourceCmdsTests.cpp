// The resource commands: mana under the fighter's stamp, rage and spell cost factors of the own
// fighter, and spell item counts of the bag with their spell sources and the held-item rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/ResourceCmds.h"
#include "modules/fight/commands/tests/FightRequestFixture.h"
#include "modules/fight/model/DragonformVO.h"
#include "protocol/events/FightEvents.h"

namespace qm::test {
namespace {

using core::Amf;

// The cases call `file` and then read the model at once, with no clock update in between, so a
// command under test has to be done as soon as it is filed. The events are built by hand and carry
// no pack.
class ResourceCmdsTest : public FightRequestTest {
protected:
    /// The command of the event at that server time and batch position, filed as the manager
    /// files it; replyTo names the request it answers.
    static std::shared_ptr<BaseCmd> file(int type, Amf data, double time = 0.0, int index = 0,
                                         const std::string& replyTo = std::string()) {
        auto event = BaseEvent::create(data, type);
        event->setTime(time);
        event->setIndex(index);
        event->m_replyTo = replyTo;
        // The factory picks the command by the "evt" text, while the type only goes into the
        // event, so each caller has to pass a name and a type that belong together. The flags
        // applied next are empty.
        auto cmd = manager()->createCommand(data.get("evt").toString(), event, nullptr);
        manager()->applyEventFlags(cmd, Amf(), {});
        return cmd;
    }
    static int itemStatusCount(const ModelEvents& events) {
        // Counts just the one id, so a recorder that listens to more events can be passed as well.
        return static_cast<int>(std::count(events.ids.begin(), events.ids.end(), BusEvent::kFightItemStatus));
    }
};

TEST_F(ResourceCmdsTest, ManaChangesUnderTheFightersStampAndTheOwnFighterRefreshesItsItems) {
    duel();
    const struct {
        const char* what;
        int target;
        Amf mp;  // undefined: no "mp"
        double time;
        int mpAfter;
        int refreshes;
    } rows[] = {
        {"newer than the stamp", kMonster, Amf(-15), 20.0, 25, 0},
        {"older than the stamp", kMonster, Amf(-15), 5.0, 40, 0},
        {"the own fighter", kMe, Amf(-15), 20.0, 25, 1},
        {"the own fighter without mp", kMe, Amf(), 20.0, 40, 1},
        {"a change past the int range", kMonster, Amf(INT_MAX), 20.0, INT_MAX, 0},
        {"a fighter the list lacks", 99, Amf(-15), 20.0, 40, 0},
    };
    // From a stamp at time 10 and 40 mp, a change of -15 at time 20 gives 25, while the same
    // change at time 5 is older and leaves 40. Adding INT_MAX to 40 would overflow an int, so
    // INT_MAX is expected.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Both fighters go back to the same start, so no row depends on the one before it.
        for (const auto& fighter : {me, monster}) {
            // The stamp of an earlier value at time 10.
            fighter->setMpStamped(40, 10.0, 0, true);
        }
        // Created after the stamping, so that whatever the reset raises is not counted as a
        // refresh of the command.
        ModelEvents events({BusEvent::kFightItemStatus});
        Amf data = object({{"evt", "mana"}, {"targetId", row.target}});
        // Without the member the mp stays at 40, yet the own fighter's items are still refreshed
        // once.
        if (!row.mp.isUndefined()) data["mp"] = row.mp;
        auto cmd = file(Mana::kType, data, row.time);
        EXPECT_TRUE(cmd->isFinished());
        // For target 99 the monster is read instead: its 40 shows that the change did not land on
        // it.
        const auto& fighter = row.target == kMe ? me : monster;
        EXPECT_EQ(fighter->getMp(), row.target == 99 ? 40 : row.mpAfter);
        EXPECT_EQ(itemStatusCount(events), row.refreshes);
    }
    // In the fighter's pair while the fight runs.
    auto queued = manager()->createCommand(
        "mana", BaseEvent::create(object({{"targetId", kMonster}}), Mana::kType), nullptr);
    // This command is created but not filed, as the queue names are known from its creation on.
    EXPECT_EQ(queued->getQueueNames(), CommandQueues::pair1);
}

TEST_F(ResourceCmdsTest, RageAndSpellCostsReachTheOwnFighterAndWithoutOneNothingChanges) {
    duel();
    FightModel* fight = FightModel::getInstance();
    // Rage is kept on the dragonform and not on the fighter, so one has to exist before the first
    // event.
    me->setDragonform(std::make_shared<DragonformVO>(Amf()));
    me->getDragonform()->setRage(10);
    file(Rage::kType, object({{"evt", "rage"}, {"rage", 7}}));
    EXPECT_EQ(me->getDragonform()->getRage(), 17);
    // The event carries a change and not a total: 10 + 7 gave 17, and 17 + INT_MAX has to stop at
    // INT_MAX instead of wrapping.
    file(Rage::kType, object({{"evt", "rage"}, {"rage", INT_MAX}}));
    EXPECT_EQ(me->getDragonform()->getRage(), INT_MAX) << "clamped";
    auto cost = file(SpellCost::kType, object({{"evt", "spellCost"}, {"groupId", 2}, {"k", 0.5}}));
    EXPECT_EQ(cost->getQueueNames(), (std::list<std::string>{"fight", "fpair1"}));
    // The factor is stored on the fighter by group, and the model's lookup for the same group has
    // to give the same value.
    EXPECT_DOUBLE_EQ(me->getSpellCosts().at(2), 0.5);
    EXPECT_DOUBLE_EQ(fight->getSpellGroupFactor(2), 0.5);

    // From here on there is no fighter to change, but the commands must still finish.
    fight->setMyUser(nullptr);
    EXPECT_TRUE(file(Rage::kType, object({{"evt", "rage"}, {"rage", 7}}))->isFinished());
    EXPECT_TRUE(
        file(SpellCost::kType, object({{"evt", "spellCost"}, {"groupId", 1}, {"k", 3.0}}))->isFinished());
    // Group 1 had no cost before, so 1.0 is the neutral factor and the 3.0 of the event was
    // dropped.
    EXPECT_DOUBLE_EQ(fight->getSpellGroupFactor(1), 1.0);
}

TEST_F(ResourceCmdsTest, SpellItemCountsFollowTheBagWithTheirSourcesAndAHeldItemChangesOnlyAsAReply) {
    duel();
    FightModel* fight = FightModel::getInstance();
    addItem("p1", kPotion, {{"belt", 2}, {"bag", 1}});
    fight->addSpellSourceKey("p1");
    // Wraps one count change; the time and index stay 0, so the rows differ only in template,
    // count, place and reply name.
    const auto change = [&](int tpl, int cnt, const char* place, const std::string& replyTo = std::string()) {
        return file(SpellCountChange::kType,
                    object({{"evt", "spellCountChange"}, {"itemTplId", tpl}, {"cnt", cnt}, {"place", place}}),
                    0.0, 0, replyTo);
    };
    // A template the bag lacks in that place: its source goes, the bag stays.
    const int refreshesBefore = fight->getBagViewRefreshes();
    // Two ways to miss: the scroll is not in the bag at all, and the potion is there but not in
    // the named place. The belt's 2 must survive both, since the rows below start from it.
    change(kScroll, -1, "belt");
    change(kPotion, -1, "moroksBelt");
    EXPECT_EQ(placeCount("p1", "belt"), 2);
    EXPECT_EQ(fight->getBagViewRefreshes(), refreshesBefore);

    const struct {
        const char* what;
        bool held;
        const char* replyTo;
        int cnt;
        int beltAfter;
        bool source;
        bool refreshed;
    } rows[] = {
        {"down to one", false, "", -1, 1, true, true},
        {"down to none: the source goes", false, "", -1, 0, false, true},
        {"up again: the source is back", false, "", 2, 2, true, true},
        {"a held item as a plain event keeps its count", true, "", -1, 2, true, false},
        {"a held item as the reply changes", true, "castSpell", -1, 1, true, true},
        {"a change past the int range is clamped", false, "", INT_MAX, INT_MAX, true, true},
    };
    // The rows share one bag and must run in this order: the belt goes 2, 1, 0, 2, stays 2 while
    // held, then 1, and last 1 + INT_MAX clamped to INT_MAX.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.held) {
            // The flag is set on a copy, which is then written back. It is set anew for each held
            // row because the command of the row before has cleared it.
            ItemData item = *user()->getBag().findItem("p1");
            item.setHeld(true);
            user()->getBag().updateItem(item);
        }
        // The counter keeps growing over the case, so each row compares with its own starting
        // value.
        const int refreshes = fight->getBagViewRefreshes();
        auto cmd = change(kPotion, row.cnt, "belt", row.replyTo);
        EXPECT_TRUE(cmd->isFinished());
        EXPECT_EQ(placeCount("p1", "belt"), row.beltAfter);
        // The item has to be found even when its belt count is 0, as the result is read through
        // without a null check.
        EXPECT_FALSE(user()->getBag().findItem("p1")->isHeld()) << "cleared either way";
        EXPECT_EQ(fight->hasSpellSourceKey("p1"), row.source);
        EXPECT_EQ(fight->getBagViewRefreshes() - refreshes, row.refreshed ? 1 : 0);
    }
}

}  // namespace
}  // namespace qm::test
