// Quest tasks and goals: goal targets, progress rules, the first goal, the target goal, task
// records from the server, task triggers, queues and dialog records.

#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "protocol/events/Replies.h"
#include "protocol/events/WorldEvents.h"
#include "user/UserFarmPointVO.h"
#include "user/tests/UserTablesFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// The fixture for the user's task data. Templates go into the World tables through storeTasks and
// storeGoals, while the player's records are parsed from event objects by the same factory that
// builds server events. Results are then read from three places: the user object, the bus events
// caught by the recorder and the commands collected in sent.
class TaskTest : public qm::test::UserTablesFixture {
protected:
    // The base fixture is set up before the recorder is made, and TearDown goes the other way, so
    // the recorder exists only while the base state does. Only the event ids listed here are asked
    // for, so a test that needs another event must add it to the list.
    void SetUp() override {
        UserTablesFixture::SetUp();
        recorder = std::make_unique<qm::test::BusRecorder>(std::initializer_list<int>{
            BusEvent::kTaskChanged, BusEvent::kTutorialRequest, BusEvent::kTasksChanged});
    }
    void TearDown() override {
        recorder.reset();
        UserTablesFixture::TearDown();
    }

    // One task template. A queueId of 0 puts the task outside the queues, which decides whether
    // reaching its goals sends "finishTask".
    struct TaskRow {
        int id;
        bool autoStartFollow;
        int queueId;
    };
    // Builds a complete table and hands it over in one go, so a second call replaces the earlier
    // templates instead of adding to them. Two rows with the same id leave only the later one.
    void storeTasks(std::initializer_list<TaskRow> rows) {
        AmfLongMap<Task> tasks;
        for (const TaskRow& row : rows)
            tasks[row.id] = Task(
                object({{"id", row.id}, {"autoStartFollow", row.autoStartFollow}, {"queueId", row.queueId}}));
        store(&World::setTasks, std::move(tasks));
    }
    /// "taskGoals" records: id, task id and the other members given.
    void storeGoals(std::initializer_list<std::tuple<int, int, Amf>> rows) {
        AmfLongMap<TaskGoal> goals;
        for (const auto& [id, taskId, members] : rows) {
            // The row is const inside an initializer list, so the members are copied before the
            // ids are written. The ids go in last and win over any "id" or "taskId" among the
            // members.
            Amf source = members;
            source["id"] = Amf(id);
            source["taskId"] = Amf(taskId);
            goals[id] = TaskGoal(source);
        }
        store(&World::setTaskGoals, std::move(goals));
    }

    /// The task record of a "taskInfo" event object.
    static PropertyBag taskRecord(std::initializer_list<std::pair<std::string, Amf>> members) {
        Amf event = object(members);
        // The factory picks the event class by "evt"; a different value would make the cast below
        // give null.
        event["evt"] = Amf("taskInfo");
        auto parsed = std::dynamic_pointer_cast<TaskInfo>(createServerEvent(event));
        // EXPECT is used because the ASSERT macros need a function returning void. The test
        // therefore goes on after a failed parse, with an empty record.
        EXPECT_TRUE(parsed);
        return parsed ? parsed->getTask() : PropertyBag();
    }
    /// The goal record of a "taskGoalInfo" event object.
    static PropertyBag goalRecord(std::initializer_list<std::pair<std::string, Amf>> members) {
        Amf event = object(members);
        event["evt"] = Amf("taskGoalInfo");
        auto parsed = std::dynamic_pointer_cast<TaskGoalInfo>(createServerEvent(event));
        EXPECT_TRUE(parsed);
        return parsed ? parsed->getGoal().m_fields : PropertyBag();
    }
    // Makes the "goals" member of a task record, keyed by the goal id as decimal text. The key and
    // the "taskGoalId" inside the entry are given separately, so callers must keep them equal.
    static Amf goals(std::initializer_list<std::pair<int, Amf>> entries) {
        Amf map = object({});
        for (const auto& entry : entries) map[std::to_string(entry.first)] = entry.second;
        return map;
    }
    // Writes "count" and "reached" even when they are 0 and false. A test about an absent field
    // has to build its record by hand, because absent and false are not handled alike for every
    // field.
    static Amf goal(int id, int count, bool reached) {
        return object({{"taskGoalId", id}, {"count", count}, {"reached", reached}});
    }
    // Returns the task ids in the order the events were recorded, with repeats kept, so tests can
    // check both the order and the number of posts. Tests that post through the user object call
    // flush() first.
    std::vector<int> changedTasks() const {
        std::vector<int> ids;
        for (const auto& params : recorder->of(BusEvent::kTaskChanged))
            ids.push_back(boost::any_cast<int>(params.at("taskId")));
        return ids;
    }
    // Copies the matching commands in sending order. The list in sent grows through the whole
    // test, so clear it before a step whose commands are to be counted alone.
    std::vector<core::Amf> sentWith(const std::string& cmd) const {
        std::vector<core::Amf> out;
        for (const auto& command : sent)
            if (command.get("cmd").toString() == cmd) out.push_back(command);
        return out;
    }
    /// The values of the "targetTaskGoalId" settings sent.
    std::vector<int> storedTargets() const {
        std::vector<int> out;
        for (const auto& command : sentWith("storeCustomData")) {
            // Any other stored setting fails here, so calling this helper also checks that the
            // target is the only custom data the test has stored.
            EXPECT_EQ(command.get("key").toString(), "targetTaskGoalId");
            out.push_back(storedValue(command).toInt());
        }
        return out;
    }

    std::unique_ptr<qm::test::BusRecorder> recorder;
};

// ---- targets ----

TEST_F(TaskTest, HilightsBecomeTargetsByType) {
    // A hilights text and the number of targets it must give in each of the five lists.
    struct Case {
        const char* hilights;
        // bots, area links, farm seeds, farm items, interface targets
        std::size_t counts[5];
    };
    // The subtype buyInNonGlobalStore adds an area link of its own whatever the type is: with type
    // areaLink the result is 2 links, with type other it is 1. Type names are case sensitive, so
    // "Bot" gives nothing, and a single target is read even without its braces.
    const Case cases[] = {
        {"{type:bot,id:7}", {1, 0, 0, 0, 0}},
        {"{type:bot,id:1}{type:areaLink,id:5}{type:farmSeed,src:3}{type:farmTplId,src:4}{type:interface}",
         {1, 1, 1, 1, 1}},
        {"{type:areaLink,subType:buyInNonGlobalStore,npcAreaLinkId:15}", {0, 2, 0, 0, 0}},
        {"{type:other,subType:buyInNonGlobalStore,npcAreaLinkId:15}", {0, 1, 0, 0, 0}},
        {"{type:other,id:3}{type:Bot,id:4}", {0, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0}},
        {"type:bot,id:2", {1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The template has to be in the table before the goal is built, since the record carries
        // only the goal id and the targets come from the template.
        storeGoals({{1, 9, object({{"hilights", c.hilights}})}});
        const GoalVO built(goalRecord({{"taskGoalId", 1}}));
        const std::size_t counts[5] = {built.getBots().size(), built.getAreaLinks().size(),
                                       built.getFarmSeeds().size(), built.getFarmItems().size(),
                                       built.getInterfaceTargets().size()};
        EXPECT_TRUE(std::equal(counts, counts + 5, c.counts)) << c.hilights;
    }
}

// Covers how an id list is split and which source id each of the two links made from one shop
// entry gets.
TEST_F(TaskTest, TargetIdsAndTheShopLink) {
    storeGoals({{1, 9,
                 object({{"hilights",
                          "{type:bot,id:7}{type:bot, id: 7 / 8 }{type:bot,id:3/x//-2}"
                          "{type:areaLink,subType:buyInNonGlobalStore,npcAreaLinkId:15,src:4}"}})}});
    const GoalVO built(goalRecord({{"taskGoalId", 1}}));
    // ASSERT stops the test here, because indexing a shorter vector below would be undefined
    // behaviour.
    ASSERT_EQ(built.getBots().size(), 3u);
    EXPECT_EQ(built.getBots()[0].getId(), 7);
    EXPECT_EQ(built.getBots()[0].getIds(), std::vector<int>({7}));
    // A list such as "7 / 8" has no single id, so getId gives 0 and callers must use getIds.
    // Spaces around the numbers are dropped.
    EXPECT_EQ(built.getBots()[1].getId(), 0);
    EXPECT_EQ(built.getBots()[1].getIds(), std::vector<int>({7, 8}));
    // The text "3/x//-2" has four pieces, one of them empty, yet gives three ids with a single 0
    // between 3 and -2. Positions in getIds therefore need not match positions in the text.
    EXPECT_EQ(built.getBots()[2].getIds(), std::vector<int>({3, 0, -2}));

    ASSERT_EQ(built.getAreaLinks().size(), 2u);
    // The entry's own link comes first and keeps src 4; the link added for the shop comes second
    // and takes its src from npcAreaLinkId, 15. Both have the action "buy" although the text names
    // no action.
    const TargetObjectVO& plain = built.getAreaLinks()[0];
    EXPECT_EQ(plain.getType(), "areaLink");
    EXPECT_EQ(plain.getAction(), "buy");
    EXPECT_EQ(plain.getStatus(), "");
    EXPECT_EQ(plain.getSrc(), 4);
    const TargetObjectVO& shop = built.getAreaLinks()[1];
    EXPECT_EQ(shop.getType(), "areaLink");
    EXPECT_EQ(shop.getStatus(), "use");
    EXPECT_EQ(shop.getAction(), "buy");
    EXPECT_EQ(shop.getSrc(), 15);
}

// Checks the reading of single values, above all that malformed numbers become 0 and are not read
// in part.
TEST_F(TaskTest, TargetValues) {
    struct Case {
        const char* text;
        const char* action;
        int src;
        float iconX;
    };
    // Text between "[(" and ")]" is taken whole, so the comma and braces in "open{a},b" do not end
    // the value. Plain values are trimmed and a leading plus is accepted. A number with trailing
    // letters gives 0, not its leading digits, and 99999999999, too large for a 32-bit int, also
    // gives 0 where plain wrapping would give 1215752191. INF is read as infinity.
    const Case cases[] = {
        {"type:interface,action:[(open{a},b)],src:5,iconX:1.5", "open{a},b", 5, 1.5f},
        {"action: press ,src:+12,iconX:-2", "press", 12, -2.f},
        {"src:12abc,iconX:1.5x", "", 0, 0.f},
        {"src:99999999999,iconX:", "", 0, 0.f},
        {"src:-7,iconX:INF", "", -7, std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        TargetObjectVO target;
        target.parse(c.text);
        EXPECT_EQ(target.getAction(), c.action) << c.text;
        EXPECT_EQ(target.getSrc(), c.src) << c.text;
        EXPECT_EQ(target.getIconX(), c.iconX) << c.text;
    }
    // NaN compares unequal to everything, itself included, so it cannot be a row of the table
    // above, which uses EXPECT_EQ.
    TargetObjectVO nan;
    nan.parse("iconY:nan");
    EXPECT_TRUE(std::isnan(nan.getIconY()));
}

// The additional parameters follow the same value rules as targets: the bracketed caption keeps
// its comma and the code loses its surrounding spaces.
TEST_F(TaskTest, AdditionalParamsAndMissingTemplate) {
    storeGoals({{1, 9,
                 object({{"hilights", "{type:bot,id:1}"},
                         {"additionalParams", "action:openShop,caption:[(Buy, then sell)],code: c1 "}})}});
    const GoalVO built(goalRecord({{"taskGoalId", 1}}));
    EXPECT_EQ(built.getAdditionalInfo().getAction(), "openShop");
    EXPECT_EQ(built.getAdditionalInfo().getCaption(), "Buy, then sell");
    EXPECT_EQ(built.getAdditionalInfo().getCode(), "c1");

    // Goal 2 has no row in the table. It is still a usable object with the count from its record,
    // but getTemplate is null, so callers must check it before use.
    const GoalVO orphan(goalRecord({{"taskGoalId", 2}, {"count", 4}}));
    EXPECT_EQ(orphan.getTemplate(), nullptr);
    EXPECT_TRUE(orphan.getBots().empty());
    EXPECT_EQ(orphan.getCount(), 4);
    EXPECT_EQ(orphan.getAdditionalInfo().getAction(), "");
}

// ---- progress ----

TEST_F(TaskTest, GoalProgress) {
    // One record and the state expected right after it. The initializer list does not own its
    // elements, so a Step must not be kept beyond the array it is written in.
    struct Step {
        std::initializer_list<std::pair<std::string, Amf>> record;
        int count;
        bool reached;
        bool wasReached;
        bool progressed;
    };
    GoalVO built(goalRecord({{"taskGoalId", 1}, {"count", 2}}));
    EXPECT_TRUE(built.isProgressed());  // 0 -> 2
    // The rows build on each other, so their order matters. Progress means that the count rose or
    // the goal has just become reached: the third row counts with the count still at 3, while the
    // rise from 3 to 5 on a goal already reached does not. An absent "count" keeps the old 5, and
    // a fall from 5 to 1 is no progress. The wasReached column is the reached state before the
    // record.
    const Step steps[] = {
        {{{"taskGoalId", 1}, {"count", 3}}, 3, false, false, true},
        {{{"taskGoalId", 1}, {"count", 3}}, 3, false, false, false},
        {{{"taskGoalId", 1}, {"count", 3}, {"reached", true}}, 3, true, false, true},
        {{{"taskGoalId", 1}, {"count", 5}, {"reached", true}}, 5, true, true, false},
        {{{"taskGoalId", 1}}, 5, false, true, false},  // no "reached": unreached again
        {{{"taskGoalId", 1}, {"count", 1}}, 1, false, false, false},
    };
    int row = 0;
    for (const Step& step : steps) {
        built.update(goalRecord(step.record));
        EXPECT_EQ(built.getCount(), step.count) << row;
        EXPECT_EQ(built.isReached(), step.reached) << row;
        EXPECT_EQ(built.isWasReached(), step.wasReached) << row;
        EXPECT_EQ(built.isProgressed(), step.progressed) << row;
        ++row;
    }
}

// The player's records keep no pointer into a table the world stores again: a task, its goal and
// a farm point read their templates anew, by their ids, from the table stored last.
TEST_F(TaskTest, RecordsReadTheirTemplatesFromATableStoredAgain) {
    // The task, its goal and the farm point are all built on this first set of tables and are not
    // updated after the second set is stored, so whatever they return later comes from a fresh
    // lookup.
    storeTasks({{4, false, 1}});
    storeGoals({{1, 4, object({})}});
    AmfLongMap<FarmPoint> points;
    points[9] = FarmPoint(object({{"id", 9}, {"farmId", 1}}));
    store(&World::setFarmPoints, std::move(points));
    TaskVO task(taskRecord({{"taskId", 4}, {"goals", goals({{1, goal(1, 0, false)}})}}));
    const GoalVO& kept = task.getGoals().begin()->second;
    UserFarmPointVO point(9, std::string());
    ASSERT_TRUE(task.getTemplate() && kept.getTemplate() && point.getTemplate());

    storeTasks({{4, false, 2}});
    storeGoals({{1, 4, object({{"order", 3}})}});
    AmfLongMap<FarmPoint> again;
    again[9] = FarmPoint(object({{"id", 9}, {"farmId", 2}}));
    store(&World::setFarmPoints, std::move(again));
    World* world = World::getInstance();
    // The pointers are compared with what World returns now. A pointer remembered from the first
    // table would be left dangling once that table is replaced.
    EXPECT_EQ(task.getTemplate(), world->getTask(4));
    EXPECT_EQ(kept.getTemplate(), world->getTaskGoal(1));
    EXPECT_EQ(point.getTemplate(), world->getFarmPoint(9));
    ASSERT_TRUE(point.getTemplate());
    EXPECT_EQ(point.getTemplate()->m_fields.getInt(2), 2);  // "farmId" of the new table
}

TEST_F(TaskTest, TaskRecordsAndFlags) {
    // Follows one task through a series of records, so each block starts from the flags the block
    // before it left behind.
    TaskVO task(taskRecord({{"taskId", 4},
                            {"finish", true},
                            {"assignTime", 10.5},
                            {"goals", goals({{1, goal(1, 0, false)}, {2, goal(2, 0, false)}})}}));
    EXPECT_EQ(task.getTaskId(), 4);
    EXPECT_TRUE(task.isFinish());
    EXPECT_FALSE(task.isNew());
    EXPECT_EQ(task.getAssignTime(), 10.5);
    EXPECT_EQ(task.getGoals().size(), 2u);

    // Present fields only; a goal change that is not the followed one marks the goals updated;
    // the followed goal reached drops the follow.
    task.setFollowedGoalId(1);
    // Goal 1 is the followed goal and arrives reached, so the follow falls from 1 to 0 and the
    // updated mark stays 0. The second argument marks the task as new; the absent "finish" and
    // "assignTime" keep their values.
    task.update(taskRecord({{"taskId", 4}, {"goals", goals({{1, goal(1, 1, true)}})}}), true);
    EXPECT_TRUE(task.isFinish());
    EXPECT_EQ(task.getAssignTime(), 10.5);
    EXPECT_TRUE(task.isNew());
    EXPECT_EQ(task.getFollowedGoalId(), 0);
    EXPECT_EQ(task.getGoalsUpdated(), 0);
    // Goal 2 changes without being followed, which sets the mark. Goal 3 was not in the task
    // before and is added, while goal 1, absent from this record, stays, giving three goals.
    task.update(
        taskRecord({{"taskId", 4}, {"goals", goals({{2, goal(2, 1, false)}, {3, goal(3, 0, false)}})}}),
        false);
    EXPECT_EQ(task.getGoalsUpdated(), 1);
    EXPECT_EQ(task.getGoals().size(), 3u);

    // A finished record clears the flags, even as new.
    task.setFollowedGoalId(2);
    task.setFinishSeen(true);
    task.update(taskRecord({{"taskId", 4}, {"finished", true}}), true);
    EXPECT_TRUE(task.isFinished());
    EXPECT_FALSE(task.isNew());
    EXPECT_FALSE(task.isFinish());
    EXPECT_FALSE(task.isFinishSeen());
    EXPECT_EQ(task.getFollowedGoalId(), 0);
    EXPECT_EQ(task.getGoalsUpdated(), 0);
    // A record without "finished" opens it again.
    task.update(taskRecord({{"taskId", 4}}), false);
    EXPECT_FALSE(task.isFinished());

    // Goal records: the followed goal reached drops the follow, anything else marks an update.
    task.setFollowedGoalId(3);
    task.setGoalsUpdated(0);
    // Being followed is not enough to avoid the mark: goal 3 moves from 0 to 1 without being
    // reached, so the follow stays and the task counts as updated.
    task.updateGoal(goalRecord({{"taskGoalId", 3}, {"count", 1}}));
    EXPECT_EQ(task.getFollowedGoalId(), 3);
    EXPECT_EQ(task.getGoalsUpdated(), 1);
    // Reset by hand, so that the 0 checked after the next record shows that reaching the followed
    // goal sets no mark.
    task.setGoalsUpdated(0);
    task.updateGoal(goalRecord({{"taskGoalId", 3}, {"reached", true}}));
    EXPECT_EQ(task.getFollowedGoalId(), 0);
    EXPECT_EQ(task.getGoalsUpdated(), 0);
    // A goal the task has not seen is added by its record alone, even with no template stored, and
    // counts as an update.
    task.updateGoal(goalRecord({{"taskGoalId", 8}}));
    ASSERT_NE(task.findGoal(8), nullptr);
    EXPECT_EQ(task.getGoalsUpdated(), 1);
}

// The first goal is the open one with the lowest "order", and the smaller id wins a tie. The
// answer is 0 when no goal qualifies.
TEST_F(TaskTest, FirstGoal) {
    storeGoals({{1, 4, object({{"order", 5}, {"hilights", "{type:bot,id:1}"}})},
                {2, 4, object({{"order", 3}, {"hilights", "{type:bot,id:1}"}})},
                {3, 4, object({{"order", 3}, {"hilights", "{type:bot,id:1}"}})},
                {4, 4, object({{"order", 1}, {"hilights", ""}})},
                {5, 4, object({{"order", 1}, {"hilights", "{x}"}, {"notAvailableMobile", true}})},
                {6, 4, object({{"order", 9999999}, {"hilights", "{x}"}})}});
    struct Case {
        std::vector<std::pair<int, bool>> goals;  // id, reached
        int first;
    };
    // Goals 2 and 3 share order 3, so 2 is chosen until it is reached and then 3. Goal 5 has the
    // lower order 1 but is not available on mobile, so goal 1 with order 5 is taken. Goal 6 is not
    // chosen even with no rival, because of its order of 9999999, and goal 7 has no template.
    const Case cases[] = {
        {{{1, false}, {2, false}, {3, false}}, 2},
        {{{1, false}, {2, true}, {3, false}}, 3},
        {{{1, false}, {4, false}, {5, false}}, 1},
        {{{1, true}, {2, true}, {3, true}}, 0},
        {{{6, false}, {7, false}}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        Amf map = object({});
        // The map is keyed by text, so the goals' order in the record need not be numeric; the tie
        // must be settled by the numeric id.
        for (const auto& [id, reached] : c.goals) map[std::to_string(id)] = goal(id, 0, reached);
        const TaskVO task(taskRecord({{"taskId", 4}, {"goals", map}}));
        EXPECT_EQ(task.getFirstGoalId(), c.first);
    }
}

// The goal leads to its seed, the seed to a farm and a point type, and these two to the matching
// points.
TEST_F(TaskTest, NearestFarmPoint) {
    // Seed 3 of farm 2 grows on point type 4: points 10 (area 6), 11 (area 5, concurrent) and
    // 12 (area 5).
    AmfLongMap<FarmSeed> seeds;
    seeds[3] = FarmSeed(object({{"id", 3}, {"farmId", 2}, {"farmPointTypeId", 4}}));
    store(&World::setFarmSeeds, std::move(seeds));
    AmfLongMap<FarmPoint> points;
    points[10] = FarmPoint(object({{"id", 10}, {"areaId", 6}, {"farmId", 2}, {"farmPointTypeId", 4}}));
    points[11] = FarmPoint(
        object({{"id", 11}, {"areaId", 5}, {"farmId", 2}, {"farmPointTypeId", 4}, {"concurrent", 1}}));
    points[12] = FarmPoint(object({{"id", 12}, {"areaId", 5}, {"farmId", 2}, {"farmPointTypeId", 4}}));
    store(&World::setFarmPoints, std::move(points));
    storeGoals({{1, 9, object({{"hilights", "{type:farmSeed,src:3}"}})},
                {2, 9, object({{"hilights", "{type:bot,id:1}{type:areaLink,id:2}"}})},
                {3, 9, object({{"hilights", "{type:farmSeed,src:77}"}})}});

    const GoalVO seedGoal(goalRecord({{"taskGoalId", 1}}));
    // Points 11 and 12 both lie in area 5. The concurrent point 11 is passed over despite its
    // smaller id, so 12 is the answer.
    const FarmPoint* found = seedGoal.findNearestFarmPoint(5);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_fields.getInt(0), 12);
    // No route to area 6 from anywhere: nothing found outside the area.
    EXPECT_EQ(seedGoal.findNearestFarmPoint(8), nullptr);

    // Goal 2 has targets but no farm seed, and goal 3 names seed 77, which is not in the table.
    // Both give null, so callers must check the result.
    EXPECT_EQ(GoalVO(goalRecord({{"taskGoalId", 2}})).findNearestFarmPoint(5), nullptr);
    EXPECT_EQ(GoalVO(goalRecord({{"taskGoalId", 3}})).findNearestFarmPoint(5), nullptr);
}

// ---- the player's tasks ----

TEST_F(TaskTest, TargetGoal) {
    // With autoStartFollow off, adding these tasks leaves the target free, and the first call
    // below starts from no target.
    storeTasks({{1, false, 0}, {2, false, 0}});
    storeGoals({{11, 1, object({{"hilights", "{x}"}})},
                {21, 2, object({{"hilights", "{x}"}})},
                {22, 2, object({{"hilights", "{x}"}})}});
    user()->addTask(taskRecord({{"taskId", 1}, {"goals", goals({{11, goal(11, 0, false)}})}}));
    user()->addTask(taskRecord({{"taskId", 2}, {"goals", goals({{21, goal(21, 0, false)}})}}));
    flush();
    // Only the events are cleared, not sent. The single stored value 11 below therefore also shows
    // that adding the tasks stored no target.
    recorder->events.clear();

    // The second argument says whether the choice is also sent to the server as a custom setting.
    user()->setTargetTaskGoal(11, true);
    flush();
    EXPECT_EQ(changedTasks(), std::vector<int>({1}));
    EXPECT_EQ(storedTargets(), std::vector<int>({11}));
    EXPECT_EQ(user()->getTargetTaskGoalId(), 11);

    // The goal already targeted: nothing posted or stored.
    recorder->events.clear();
    sent.clear();
    user()->setTargetTaskGoal(11, true);
    flush();
    EXPECT_TRUE(changedTasks().empty());
    EXPECT_TRUE(sent.empty());

    // A goal of task 2 while task 1 holds one: 1 lets go first.
    user()->setTargetTaskGoal(21, true);
    flush();
    EXPECT_EQ(changedTasks(), std::vector<int>({1, 2}));
    // Only the final target is stored. Task 1 letting go posts an event but does not send a 0 in
    // between.
    EXPECT_EQ(storedTargets(), std::vector<int>({21}));
    EXPECT_EQ(user()->findTask(1)->getFollowedGoalId(), 0);
    EXPECT_EQ(user()->getTargetTaskGoalId(), 21);

    // Another goal of the same task, not stored.
    recorder->events.clear();
    sent.clear();
    user()->setTargetTaskGoal(22, false);
    flush();
    // The target moves from 21 to 22 inside task 2, so one event is enough, where a move between
    // tasks posts two.
    EXPECT_EQ(changedTasks(), std::vector<int>({2}));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(user()->getTargetTaskGoalId(), 22);

    // 0 clears the holder and stores 0.
    recorder->events.clear();
    user()->setTargetTaskGoal(0, true);
    flush();
    EXPECT_EQ(changedTasks(), std::vector<int>({2}));
    EXPECT_EQ(storedTargets(), std::vector<int>({0}));
    EXPECT_EQ(user()->getTargetTaskGoalId(), 0);
}

// A value that came from the server is applied without being sent back, which would only repeat
// what is already stored there.
TEST_F(TaskTest, StoredTargetComesBackWithoutBeingStoredAgain) {
    storeTasks({{1, false, 0}});
    storeGoals({{11, 1, object({{"hilights", "{x}"}})}});
    user()->addTask(taskRecord({{"taskId", 1}, {"goals", goals({{11, goal(11, 0, false)}})}}));
    sent.clear();
    // Custom data arrives as a base64 text of the encoded value, so the id is wrapped the same way
    // here.
    user()->applyCustomData("targetTaskGoalId", base64Of(Amf(11)));
    EXPECT_EQ(user()->getTargetTaskGoalId(), 11);
    EXPECT_TRUE(sent.empty());
}

TEST_F(TaskTest, AddTask) {
    storeTasks({{1, true, 0}, {2, false, 0}});
    storeGoals({{11, 1, object({{"order", 2}, {"hilights", "{x}"}})},
                {12, 1, object({{"order", 1}, {"hilights", "{x}"}})},
                {21, 2, object({{"hilights", "{x}"}})}});

    // A new task without "autoStartFollow" is new but not followed; read again as new while no
    // target is held, it takes the target.
    EXPECT_TRUE(user()->addTask(taskRecord({{"taskId", 2}, {"goals", goals({{21, goal(21, 0, false)}})}})));
    EXPECT_TRUE(user()->findTask(2)->isNew());
    EXPECT_EQ(user()->getTargetTaskGoalId(), 0);
    EXPECT_TRUE(sent.empty());
    // The record has no goals, so goal 21 from the first record is kept and can become the target.
    EXPECT_TRUE(user()->addTask(taskRecord({{"taskId", 2}})));
    EXPECT_TRUE(user()->findTask(2)->isNew());
    EXPECT_EQ(user()->getTargetTaskGoalId(), 21);
    sent.clear();
    flush();
    // Drops the events task 2 has caused so far, so the order checked below belongs to adding task
    // 1 alone.
    recorder->events.clear();

    // A new task that follows at start takes the target from task 2.
    EXPECT_TRUE(user()->addTask(
        taskRecord({{"taskId", 1}, {"goals", goals({{11, goal(11, 0, false)}, {12, goal(12, 0, false)}})}})));
    flush();
    const TaskVO* task = user()->findTask(1);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->isNew());
    // Goal 12 is followed although 11 has the smaller id, because its order of 1 comes before 2.
    EXPECT_EQ(task->getFollowedGoalId(), 12);
    // The old holder is announced before the new one, so a listener sees task 2 let go before task
    // 1 takes the target.
    EXPECT_EQ(changedTasks(), std::vector<int>({2, 1}));
    EXPECT_EQ(storedTargets(), std::vector<int>({12}));

    // Read again while a target is held: new again, the target stays.
    sent.clear();
    // The flag is cleared first; otherwise the check that the task is new again would pass without
    // the second record doing anything.
    user()->setTaskNew(2, false);
    EXPECT_TRUE(user()->addTask(taskRecord({{"taskId", 2}})));
    EXPECT_TRUE(user()->findTask(2)->isNew());
    EXPECT_EQ(user()->getTargetTaskGoalId(), 12);
    EXPECT_TRUE(sent.empty());
}

TEST_F(TaskTest, GoalRecordsAndTheFinishCheck) {
    // Only task 1 belongs to a queue. Task 3 has a goal template below but is not given to the
    // player.
    storeTasks({{1, false, 7}, {2, false, 0}});
    storeGoals({{11, 1, object({{"hilights", "{x}"}})},
                {12, 1, object({{"hilights", "{x}"}})},
                {21, 2, object({{"hilights", "{x}"}})},
                {31, 3, object({{"hilights", "{x}"}})}});
    user()->addTask(
        taskRecord({{"taskId", 1}, {"goals", goals({{11, goal(11, 0, false)}, {12, goal(12, 0, false)}})}}));
    user()->addTask(taskRecord({{"taskId", 2}, {"goals", goals({{21, goal(21, 0, false)}})}}));
    // Makes sure that no target is held, without storing that, because the automatic choice tested
    // below depends on it.
    user()->setTargetTaskGoal(0, false);
    sent.clear();

    // A goal of a task the player lacks, or without a template: nothing at all.
    user()->updateTaskGoal(goalRecord({{"taskGoalId", 31}, {"reached", true}}));
    // The owning task is found through the goal's template, so goal 99 leads to no task, while
    // goal 31 leads to task 3, which the player lacks.
    user()->updateTaskGoal(goalRecord({{"taskGoalId", 99}, {"reached", true}}));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(user()->getTargetTaskGoalId(), 0);

    // A goal of the queue task: the task takes it and, with no target held, its first open goal
    // becomes the target.
    user()->updateTaskGoal(goalRecord({{"taskGoalId", 11}, {"count", 1}, {"reached", true}}));
    EXPECT_TRUE(user()->findTaskGoal(11)->isReached());
    // Goal 11 has just been reached, so the first open goal is 12. As 12 is still open, no finish
    // is requested yet.
    EXPECT_EQ(user()->getTargetTaskGoalId(), 12);
    EXPECT_TRUE(sentWith("finishTask").empty());

    // Every goal reached: "finishTask" with the task id alone.
    user()->updateTaskGoal(goalRecord({{"taskGoalId", 12}, {"reached", true}}));
    const auto finished = sentWith("finishTask");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].get("taskId").toInt(), 1);
    // The optional members must be absent from the command, not sent as 0 or false.
    EXPECT_FALSE(finished[0].hasValue("awardId"));
    EXPECT_FALSE(finished[0].hasValue("additionalAwardId"));
    EXPECT_FALSE(finished[0].hasValue("sellItems"));

    // Not for a task outside the queues.
    sent.clear();
    // Goal 21 is the only goal of task 2, so all its goals are now reached; the queueId of 0 alone
    // keeps the request from being sent.
    user()->updateTaskGoal(goalRecord({{"taskGoalId", 21}, {"reached", true}}));
    EXPECT_TRUE(sentWith("finishTask").empty());
}

TEST_F(TaskTest, TaskFlagSetters) {
    storeTasks({{1, false, 0}});
    // A task just added is already new, which is why setting it new again below changes nothing.
    user()->addTask(taskRecord({{"taskId", 1}}));
    flush();
    recorder->events.clear();

    user()->setTaskViewed(1, true);
    user()->setTaskViewed(1, true);  // no change
    user()->setTaskNew(1, true);     // no change
    user()->setTaskNew(1, false);
    user()->setTaskNew(5, true);  // unknown task
    user()->setTaskUpdated(1, 1);
    user()->setTaskUpdated(1, 1);
    flush();
    // Seven calls give two events. The first carries the id 0, which is no task here, so a
    // listener must not take every "taskId" as naming a task it can look up.
    EXPECT_EQ(changedTasks(), std::vector<int>({0, 1}));
    EXPECT_TRUE(user()->findTask(1)->isViewed());
    EXPECT_EQ(user()->findTask(1)->getGoalsUpdated(), 1);

    recorder->events.clear();
    user()->setTaskNew(1, true);
    // Marking the finish as seen also clears the new flag set one line earlier.
    user()->setTaskFinishSeen(1, true);
    flush();
    EXPECT_EQ(changedTasks(), std::vector<int>({1, 1}));
    EXPECT_TRUE(user()->findTask(1)->isFinishSeen());
    EXPECT_FALSE(user()->findTask(1)->isNew());
}

// The direct answers have three states: true, false, and no value when the task, the goal or its
// template is missing. The expression language has only numbers, so a missing answer becomes 0
// there.
TEST_F(TaskTest, ExpressionAnswers) {
    storeGoals({{11, 1, object({{"hilights", "{x}"}})}, {12, 1, object({})}, {31, 3, object({})}});
    user()->addTask(taskRecord({{"taskId", 1}, {"goals", goals({{11, goal(11, 1, true)}})}}));
    user()->addTask(taskRecord({{"taskId", 2}, {"finished", true}}));

    EXPECT_EQ(user()->getTaskFinished(1), std::optional<bool>(false));
    EXPECT_EQ(user()->getTaskFinished(2), std::optional<bool>(true));
    EXPECT_EQ(user()->getTaskFinished(3), std::nullopt);
    EXPECT_EQ(user()->getTaskGoalDone(11), std::optional<bool>(true));
    EXPECT_EQ(user()->getTaskGoalDone(12), std::nullopt);  // the task lacks the goal
    EXPECT_EQ(user()->getTaskGoalDone(31), std::nullopt);  // the player lacks the task
    EXPECT_EQ(user()->getTaskGoalDone(77), std::nullopt);  // no template

    // The same through the expression language.
    auto evaluate = [](const char* func, int id) {
        // The node has the shape of a parsed expression: the function name under "func" and its
        // first argument under "a.0".
        Amf node(core::AmfKind::Array);
        node["func"] = Amf(func);
        node["a.0"] = Amf(id);
        ExpressionContext context(user(), user());
        return ExpressionTree(node).evaluate(context);
    };
    EXPECT_EQ(evaluate("cond.taskAssigned", 1), 1);
    // Task 2 is held but finished, and a finished task does not count as assigned.
    EXPECT_EQ(evaluate("cond.taskAssigned", 2), 0);
    EXPECT_EQ(evaluate("cond.taskFinished", 2), 1);
    EXPECT_EQ(evaluate("cond.taskFinished", 3), 0);
    EXPECT_EQ(evaluate("cond.taskGoalInProgress", 11), 0);
    // The record leaves out "reached", which opens the goal again, so the same expression turns
    // from 0 to 1.
    user()->updateTaskGoal(goalRecord({{"taskGoalId", 11}, {"count", 1}}));
    EXPECT_EQ(evaluate("cond.taskGoalInProgress", 11), 1);
}

// ---- task triggers ----

TEST_F(TaskTest, NewTasksAreFollowedBySmallestId) {
    storeTasks({{3, true, 0}, {5, true, 0}, {2, false, 0}});
    storeGoals({{21, 2, object({{"hilights", "{x}"}})},
                {31, 3, object({{"hilights", "{x}"}})},
                {51, 5, object({{"hilights", "{x}"}})}});
    // A reference to the user's own map. The tasks are put in directly because addTask would
    // already choose a target and post events before the triggers are checked.
    auto& tasks = data().m_tasks;
    // The ids are inserted out of order, so the result cannot come from insertion order. Task 2
    // has the smallest id but no autoStartFollow, so task 3 is followed, and its goal is 3 * 10 +
    // 1 = 31.
    for (int id : {5, 3, 2}) {
        TaskVO task(
            taskRecord({{"taskId", id}, {"goals", goals({{id * 10 + 1, goal(id * 10 + 1, 0, false)}})}}));
        task.setNew(true);
        tasks[id] = task;
    }
    user()->checkTaskTriggers();
    flush();
    EXPECT_EQ(user()->getTargetTaskGoalId(), 31);
    EXPECT_EQ(changedTasks(), std::vector<int>({3}));
    // A target chosen by the trigger is not stored on the server, unlike one taken when a task is
    // added.
    EXPECT_TRUE(sent.empty());

    // A goal already targeted: nothing changes.
    recorder->events.clear();
    // The follow is moved by hand from task 3 to task 5. The target read back is then 51, so it
    // comes from the tasks themselves and not from a separately kept value.
    tasks[3].setFollowedGoalId(0);
    tasks[5].setFollowedGoalId(51);
    user()->checkTaskTriggers();
    flush();
    EXPECT_EQ(user()->getTargetTaskGoalId(), 51);
    EXPECT_TRUE(changedTasks().empty());
}

TEST_F(TaskTest, GoalScriptsAskForTutorials) {
    // Each script line ends with a closing brace. Goal 11 has two lines but only showTutorial asks
    // for a tutorial; goal 13 is reached and goal 21 belongs to a finished task, so neither asks.
    storeGoals({{11, 1, object({{"mobileClientData", "type:showTutorial,module:bag}type:other,module:x}"}})},
                {12, 1, object({{"mobileClientData", "type: showTutorial ,module: map }"}})},
                {13, 1, object({{"mobileClientData", "type:showTutorial,module:reached}"}})},
                {21, 2, object({{"mobileClientData", "type:showTutorial,module:finished}"}})}});
    user()->addTask(taskRecord(
        {{"taskId", 1},
         {"goals", goals({{11, goal(11, 0, false)}, {12, goal(12, 0, false)}, {13, goal(13, 0, true)}})}}));
    user()->addTask(
        taskRecord({{"taskId", 2}, {"finished", true}, {"goals", goals({{21, goal(21, 0, false)}})}}));
    flush();
    recorder->events.clear();

    user()->checkTaskTriggers();
    flush();
    const auto requests = recorder->of(BusEvent::kTutorialRequest);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(boost::any_cast<std::string>(requests[0].at("module")), "bag");
    EXPECT_EQ(boost::any_cast<std::string>(requests[0].at("line")), "type:showTutorial,module:bag");
    EXPECT_EQ(boost::any_cast<std::string>(requests[1].at("module")), "map");
    // The module name is trimmed, but the line is passed on with its spaces, without the closing
    // brace.
    EXPECT_EQ(boost::any_cast<std::string>(requests[1].at("line")), "type: showTutorial ,module: map ");
}

TEST_F(TaskTest, UserInfoTasks) {
    // Tasks 1 and 2 are in a queue, so the finish check after loading applies to them; task 4
    // further down has no template at all.
    storeTasks({{1, false, 7}, {2, false, 7}, {3, false, 0}});
    storeGoals({{11, 1, object({})}, {21, 2, object({})}});
    const Amf active = object({{"1", object({{"taskId", 1}, {"goals", goals({{11, goal(11, 1, true)}})}})},
                               {"2", object({{"taskId", 2}, {"goals", goals({{21, goal(21, 0, false)}})}})},
                               {"3", object({{"taskId", 3}})}});
    // Task 3 is listed both as active and as finished, and must end up finished.
    const Amf finished = object({{"3", object({{"taskId", 3}})}, {"4", object({{"taskId", 4}})}});
    // Task 9 is there before the message and in neither list, so its absence afterwards shows that
    // the message replaces the tasks and does not merge them.
    data().m_tasks[9] = TaskVO(taskRecord({{"taskId", 9}}));
    postServerData(
        object({{"evt", "userInfo"}, {"tasks", object({{"active", active}, {"finished", finished}})}}));

    const auto& tasks = user()->getTasks();
    EXPECT_EQ(tasks.size(), 4u);
    EXPECT_EQ(tasks.count(9), 0u);
    EXPECT_FALSE(tasks.at(1).isFinished());
    EXPECT_TRUE(tasks.at(3).isFinished());
    EXPECT_TRUE(tasks.at(4).isFinished());
    const auto finishes = sentWith("finishTask");
    // Of the queue tasks only 1 has all its goals reached, since goal 21 of task 2 is still open.
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].get("taskId").toInt(), 1);
    // Loading the whole set posts one common event, however many tasks it holds.
    EXPECT_EQ(recorder->count(BusEvent::kTasksChanged), 1u);
}

// ---- queues and dialog records ----

TEST_F(TaskTest, Queues) {
    // The result tells whether the queue was already kept, so it is false for the first record and
    // true for the second. The last argument becomes the updated flag, field 1.
    EXPECT_FALSE(user()->updateQueue(
        QueueData(object(
            {{"id", 4}, {"teamId", 2}, {"startTime", 50.5}, {"bid", 9}, {"info", object({{"1", 3}})}})),
        false));
    const UserQueue* queue = user()->findQueue(4);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->m_fields.getInt(0), 4);
    EXPECT_FALSE(queue->m_fields.getBool(1));
    EXPECT_EQ(queue->m_fields.getInt(2), 2);
    EXPECT_EQ(queue->m_fields.getDouble(3), 50.5);
    EXPECT_EQ(queue->m_fields.getInt(8), 9);
    EXPECT_EQ(queue->getInfoById().at(1), 3);

    // Kept: present fields overwrite, the start time falls to 0, the info stays, updated is set.
    EXPECT_TRUE(user()->updateQueue(QueueData(object({{"id", 4}, {"place", 6}})), true));
    // The queue is looked up again after the update, so the checks do not rely on the earlier
    // pointer still being valid.
    queue = user()->findQueue(4);
    EXPECT_EQ(queue->m_fields.getInt(2), 2);
    EXPECT_EQ(queue->m_fields.getDouble(3), 0.0);
    EXPECT_EQ(queue->m_fields.getInt(7), 6);
    EXPECT_EQ(queue->m_fields.getInt(8), 9);
    EXPECT_TRUE(queue->m_fields.getBool(1));
    EXPECT_EQ(queue->getInfoById().at(1), 3);
}

TEST_F(TaskTest, DialogRecords) {
    Amf dialog = object({{"evt", "npcDialog"},
                         {"npcId", 8},
                         {"quests", object({{"1", object({{"questId", 1}})}})},
                         {"items", true}});
    user()->setNpcDialog(std::dynamic_pointer_cast<NpcDialog>(createServerEvent(dialog)));
    // A null dialog is ignored and the previous one stays, as the two checks below show.
    user()->setNpcDialog(nullptr);
    EXPECT_EQ(user()->getNpcDialog().getInt(0), 8);
    EXPECT_EQ(user()->getNpcDialog().get<AmfLongMap<QuestDescription>>(1).size(), 1u);

    // Replies are built by command name, here "processQuest", and cast to the type setQuestReply
    // takes.
    auto reply = [](std::initializer_list<std::pair<std::string, Amf>> members) {
        return std::dynamic_pointer_cast<ProcessQuestReply>(
            createReply("processQuest", qm::test::object(members)));
    };
    // Without quests the dialog keeps its own.
    user()->setQuestReply(reply({{"pointId", 3}, {"key", "k"}}));
    EXPECT_EQ(user()->getNpcConversation().getInt(0), 3);
    EXPECT_EQ(user()->getNpcDialog().get<AmfLongMap<QuestDescription>>(1).size(), 1u);

    user()->setQuestReply(
        reply({{"pointId", 4},
               {"quests", object({{"5", object({{"questId", 5}})}, {"6", object({{"questId", 6}})}})}}));
    EXPECT_EQ(user()->getNpcConversation().getInt(0), 4);
    const auto& quests = user()->getNpcDialog().get<AmfLongMap<QuestDescription>>(1);
    // Quests in a reply replace those of the dialog as a set: quest 1 is gone and 5 and 6 remain.
    // The npc id, 8, is untouched, since the reply changes only the quests and the conversation.
    EXPECT_EQ(quests.size(), 2u);
    EXPECT_EQ(quests.count(1), 0u);
    EXPECT_EQ(user()->getNpcDialog().getInt(0), 8);
}

}  // namespace
