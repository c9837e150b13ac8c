// The queue computations over records stored through the user model's events: level groups,
// counts, team ids, task progress, the players text and the reminder's order.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "modules/arena/QueueQueries.h"
#include "modules/arena/tests/ArenaTestSupport.h"

namespace qm::test {
namespace {

// Shared data for the tests. Template 1 has three level groups, 2 carries the "kind" flag, 3 has
// one group and owns teams 1 and 2, 4 is an instance template and 5 a dice one. Most expected
// numbers below rest on these rows, so changing one changes several tests.
class QueueQueries : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // In "levelGroups" the key is a group's lowest level and the value its highest. Level 25
        // falls in 21 to 30 and gives group 21; level 35 is above every range and gives -1.
        setTemplates({
            object({{"id", 1}, {"levelGroups", object({{"1", 10}, {"11", 20}, {"21", 30}})}}),
            object({{"id", 2}, {"levelGroups", object({{"1", 30}})}, {"kind", true}}),
            object({{"id", 3}, {"levelGroups", object({{"1", 30}})}}),
            object({{"id", 4}, {"instanceTplId", 7}}),
            object({{"id", 5}, {"diceTplId", 1}}),
        });
        // Each entry is team id, queue template id, name. Team 9 hangs on template 1.
        setTeams({{1, 3, "Красные"}, {2, 3, "Синие"}, {9, 1, "Чужие"}});
    }
};

TEST_F(QueueQueries, LevelGroups) {
    struct Case {
        int level;
        core::Amf queue;
        int group;
    };
    const Case cases[] = {
        {25, object({{"id", 50}, {"queueTplId", 1}}), 21},
        {35, object({{"id", 50}, {"queueTplId", 1}}), -1},
        {5, object({{"id", 50}, {"queueTplId", 1}}), 1},
        // Team counts under groups the template does not list: no group.
        {5, object({{"id", 50}, {"queueTplId", 1}, {"teamInfo", object({{"2", object({{"1", 4}})}})}}), -1},
        {15, object({{"id", 50}, {"queueTplId", 1}, {"teamInfo", object({{"11", object({{"1", 4}})}})}}), 11},
        // An instance queue without team counts: the player's level.
        {17, object({{"id", 50}, {"queueTplId", 4}}), 17},
        {5, object({{"id", 50}, {"queueTplId", 99}}), -1},
    };
    // The store is emptied before each case, so record 50 of the case before, with its template or
    // "teamInfo", cannot influence the next result.
    for (const Case& c : cases) {
        user()->getData().m_queues.clear();
        user()->getData().m_level = c.level;
        storeQueue(c.queue);
        EXPECT_EQ(getQueueLevelGroup(50), c.group) << c.level << " " << c.queue.get("queueTplId").toInt();
    }
    // Id 51 was never stored: an unknown queue has no level group either.
    EXPECT_EQ(getQueueLevelGroup(51), -1);
}

TEST_F(QueueQueries, PlayersCounts) {
    // Level 5 lies in group 1 of templates 1, 2 and 3, so the counts under "1" are the ones read
    // below.
    user()->getData().m_level = 5;
    storeQueue(object({{"id", 10}, {"queueTplId", 5}, {"info", object({{"playersCnt", 6}})}}));
    storeQueue(object({{"id", 11}, {"queueTplId", 3}, {"teamInfo", object({{"1", object({{"1", 7}, {"2", 4}})}})}}));
    storeQueue(object({{"id", 12}, {"queueTplId", 2}, {"kindInfo", object({{"1", object({{"1", 3}, {"2", 8}})}})}}));
    storeQueue(object({{"id", 13}, {"queueTplId", 1}, {"info", object({{"1", 9}, {"11", 2}})}}));
    // Only group 40 has counts here and template 1 does not list it, so the stored 5 must not
    // surface.
    storeQueue(object({{"id", 14}, {"queueTplId", 1}, {"teamInfo", object({{"40", object({{"1", 5}})}})}}));
    // Queue id, asked key, expected count. The key is a team id for queue 11 and a kind for queue
    // 12; queues 10 and 13 give the same count for different keys. Team 3 has no entry in queue 11
    // and counts 0.
    const std::tuple<int, int, int> cases[] = {
        {10, 0, 6}, {10, 3, 6},            // dice: "playersCnt" whatever asked
        {11, 1, 7}, {11, 2, 4}, {11, 3, 0},  // teams
        {12, kSadar, 3}, {12, kValor, 8},   // kinds
        {13, 0, 9}, {13, 5, 9},            // plain: the group's count
        {14, 1, 0},                        // no level group: nothing counted
        {15, 0, 0},                        // no record
    };
    for (const auto& [queue, key, count] : cases) EXPECT_EQ(getQueuePlayersCount(queue, key), count) << queue << "/" << key;
}

TEST_F(QueueQueries, TeamIdsAscendingOfTheTemplate) {
    // Given out of order, so an ascending result cannot come from the order of insertion. Team 4
    // belongs to template 1 and drops out. The call also replaces the fixture's teams: team 1 of
    // template 3 would otherwise be in the expected list.
    setTeams({{5, 3, "Е"}, {2, 3, "Б"}, {4, 1, "Г"}, {3, 3, "В"}});
    EXPECT_EQ(getQueueTeamIds(3), (std::vector<int>{2, 3, 5}));
    EXPECT_TRUE(getQueueTeamIds(8).empty());
}

TEST_F(QueueQueries, PlayersText) {
    storeQueue(object({{"id", 11}, {"queueTplId", 3}, {"teamInfo", object({{"1", object({{"1", 7}, {"2", 4}})}})}}));
    storeQueue(object({{"id", 12}, {"queueTplId", 2}, {"kindInfo", object({{"1", object({{"1", 3}, {"2", 8}})}})}}));
    storeQueue(object({{"id", 13}, {"queueTplId", 1}}));
    // Starts as true so that the false after the team queue proves the function writes the flag in
    // both cases.
    bool kindMode = true;
    EXPECT_EQ(getQueuePlayersText(11, 2, &kindMode), "4/7");
    EXPECT_FALSE(kindMode);
    EXPECT_EQ(getQueuePlayersText(12, 0, &kindMode), "3/8");
    EXPECT_TRUE(kindMode);
    // The player's own side comes first, so the same counts 3 and 8 turn round for the other kind.
    // The flag pointer may be left out.
    user()->getData().m_kind = kValor;
    EXPECT_EQ(getQueuePlayersText(12, 0), "8/3");
    EXPECT_EQ(getQueuePlayersText(13, 0), "");
    EXPECT_EQ(getQueuePlayersText(99, 0), "");
}

TEST_F(QueueQueries, TaskProgressTakesTheFirstActualTaskOfTheQueue) {
    addTask(30, 11, 4, 1, false, true);  // not actual
    addTask(31, 12, 3, 3);
    addTask(32, 11, 5, 2);
    addTask(33, 11, 2, 2);
    // Task 30 is passed over as not actual and 31 belongs to queue 12. Both 32 and 33 fit, and the
    // earlier one wins with its 5 goals and 2 reached.
    const QueueTaskProgress p = getQueueTaskProgress(11);
    // A fatal check, because the next line dereferences the task.
    ASSERT_NE(p.task, nullptr);
    EXPECT_EQ(p.task->getTaskId(), 32);
    EXPECT_EQ(p.goals, 5);
    EXPECT_EQ(p.reached, 2);
    EXPECT_EQ(getQueueTaskProgress(13).task, nullptr);
}

// Builds a joined record directly, without the model's events. A start of 0 or below means
// unscheduled.
UserQueue record(int id, double start, int priority) {
    UserQueue q;
    q.m_fields.setInt(UserQueue::kIdIndex, id);
    q.m_fields[UserQueue::kJoinedIndex] = true;
    q.m_fields[UserQueue::kStartTimeIndex] = start;
    q.m_fields.setInt(UserQueue::kStartPriorityIndex, priority);
    return q;
}

TEST_F(QueueQueries, ReminderOrderRules) {
    EXPECT_TRUE(remindsBefore(record(1, 50, 3), record(2, 50, 1)));    // equal starts: higher priority
    EXPECT_FALSE(remindsBefore(record(1, 50, 1), record(2, 50, 3)));
    EXPECT_TRUE(remindsBefore(record(1, 40, 0), record(2, 50, 9)));    // earlier start first
    EXPECT_TRUE(remindsBefore(record(1, 90, 0), record(2, 0, 9)));     // scheduled before unscheduled
    EXPECT_FALSE(remindsBefore(record(1, 0, 9), record(2, 90, 0)));
    EXPECT_TRUE(remindsBefore(record(1, -5, 4), record(2, 0, 2)));     // unscheduled: priority

    // Queue 8 has the earliest start but is not joined, so it is left out. Queue 4 comes last
    // despite priority 9, as it has no start.
    auto& queues = user()->getData().m_queues;
    queues[4] = record(4, 0, 9);
    queues[5] = record(5, 70, 1);
    queues[6] = record(6, 60, 1);
    queues[7] = record(7, 60, 1);
    queues[8] = record(8, 20, 5);
    queues[8].m_fields[UserQueue::kJoinedIndex] = false;
    std::vector<int> ids;
    for (const UserQueue* q : getRemindedQueues()) ids.push_back(q->getId());
    EXPECT_EQ(ids, (std::vector<int>{6, 7, 5, 4}));  // equal records keep the ascending id
}

// Checks the comparison over random small sets, since std::stable_sort is undefined for one that
// is not a strict weak ordering. Comparing by priority whenever one side is unscheduled would
// fail: (start 10, priority 0) precedes (20, 2), that precedes (0, 1), and that precedes (10, 0)
// again.
TEST_F(QueueQueries, ReminderOrderIsAStrictWeakOrdering) {
    std::mt19937 random(163);
    // Narrow ranges make ties frequent. Starts run from -20 to 40 in tens, so three of the seven
    // values are unscheduled. At most four records keep the indices inside the 6 by 6 table.
    std::uniform_int_distribution<int> start(-2, 4), priority(0, 3), size(2, 4);
    for (int round = 0; round < 10000; ++round) {
        std::vector<UserQueue> set;
        const int n = size(random);
        for (int i = 0; i < n; ++i) set.push_back(record(i + 1, start(random) * 10.0, priority(random)));
        auto less = [](const UserQueue& a, const UserQueue& b) { return remindsBefore(a, b); };
        // The comparison once per pair, then the properties over the table.
        bool lt[6][6];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) lt[i][j] = less(set[i], set[j]);
        // Two records are equivalent when neither precedes the other; this relation has to be
        // transitive as well.
        auto eq = [&](int i, int j) { return !lt[i][j] && !lt[j][i]; };
        for (int a = 0; a < n; ++a) {
            ASSERT_FALSE(lt[a][a]);
            for (int b = 0; b < n; ++b)
                for (int c = 0; c < n; ++c) {
                    if (lt[a][b] && lt[b][c]) ASSERT_TRUE(lt[a][c]);
                    if (eq(a, b) && eq(b, c)) ASSERT_TRUE(eq(a, c));
                }
        }
        std::vector<UserQueue> sorted = set;
        std::stable_sort(sorted.begin(), sorted.end(), less);
        // The first agrees with the rules wherever they decide: no other record is scheduled
        // earlier, nor scheduled when the first is not, nor at the same start with a higher priority.
        const UserQueue& first = sorted.front();
        for (const UserQueue& other : set) {
            const double f = first.getStartTime(), o = other.getStartTime();
            if (o > 0 && f > 0) ASSERT_LE(f, o);
            // One scheduled record anywhere in the set is enough to require that the first is
            // scheduled.
            if (o > 0) ASSERT_GT(f, 0);
            if (o == f) ASSERT_GE(first.getStartPriority(), other.getStartPriority());
        }
    }
}

}  // namespace
}  // namespace qm::test
