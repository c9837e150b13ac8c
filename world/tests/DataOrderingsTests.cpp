// The orderings of achievement and task ids: by "order" / "level", then "id"; an id without a
// record compares false both ways and keeps its place in a stable list sort.
#include <gtest/gtest.h>

#include <list>
#include <utility>
#include <vector>

#include "world/DataOrderings.h"
#include "world/World.h"

namespace {

class DataOrderings : public ::testing::Test {
protected:
    void SetUp() override {
        AmfLongMap<Achievement> achievements;
        for (const auto& [id, order] : {std::pair{5, 2}, {3, 2}, {9, 1}}) {
            PropertyBag& achievement = achievements[id].m_fields;
            achievement.setInt(0, id);
            achievement.setInt(8, order);
        }
        AmfLongMap<Task> tasks;
        for (const auto& [id, level] : {std::pair{4, 3}, {2, 3}, {7, 1}}) {
            PropertyBag& task = tasks[id].m_fields;
            task.setInt(0, id);
            task.setInt(4, level);
        }
        World::getInstance()->setAchievements(std::move(achievements));
        World::getInstance()->setTasks(std::move(tasks));
    }
    void TearDown() override {
        World::getInstance()->setAchievements({});
        World::getInstance()->setTasks({});
    }
};

TEST_F(DataOrderings, ByTheFieldThenTheIdAndMissingRecordsNeverLess) {
    struct Row {
        bool (*less)(int, int);
        int a, b;
        bool want;
    };
    const Row rows[] = {
        {compareAchievementsByOrder, 9, 3, true},  // order 1 before 2
        {compareAchievementsByOrder, 3, 5, true},  // equal order: by id
        {compareAchievementsByOrder, 5, 3, false},
        {compareAchievementsByOrder, 3, 3, false},   // equal ids are not less
        {compareAchievementsByOrder, 3, 77, false},  // no record: false both ways
        {compareAchievementsByOrder, 77, 3, false},
        {compareTasksByLevel, 7, 2, true},
        {compareTasksByLevel, 2, 4, true},
        {compareTasksByLevel, 4, 2, false},
        {compareTasksByLevel, 2, 88, false},
        {compareTasksByLevel, 88, 2, false},
    };
    for (const Row& row : rows) EXPECT_EQ(row.less(row.a, row.b), row.want) << row.a << " < " << row.b;

    std::list<int> ids{5, 3, 9};
    ids.sort(compareAchievementsByOrder);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), (std::vector<int>{9, 3, 5}));
    std::list<int> tasks{4, 2, 7};
    tasks.sort(compareTasksByLevel);
    EXPECT_EQ(std::vector<int>(tasks.begin(), tasks.end()), (std::vector<int>{7, 2, 4}));
}

}  // namespace
