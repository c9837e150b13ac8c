/*
 * Each set function builds a whole table from short literals, as keyed records handed to the
 * record classes, and puts it into the World singleton in place of the previous table. giveTask
 * and receive instead add to the player's data and keep the entries already there. A test fills
 * the world's tables first and gives tasks afterwards, because giveTask looks its record up in the
 * task table. SetUp starts the recorder that selected() reads, and TearDown empties the tables
 * again, since the singleton and the static filter list outlive a single test.
 */
#pragma once
// The static tables of the achievement tests and the player's state: groups, subgroups,
// achievements and tasks built as constants, the received achievements, attributes, tasks and
// the administrator flag on the player's model; the selection bus recorded.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "modules/quests/achievements/AchievementCell.h"
#include "records/AmfContainers.h"
#include "engine/cache/GetParam.h"
#include "tests/support/TestAtlas.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {

/// One "achievements" record.
struct AchievementSpec {
    int id = 0;
    std::string title;
    int subGroupId = 0;
    int order = 0;
    int score = 0;
    std::string description = "";
    bool admin = false;
    int condVisible = -1;    // -1: none, else a constant
    int condAvailable = -1;  // -1: none, else a constant
    std::string progressAttr = "";
    int targetValue = 0;
    std::vector<int> tasks = {};
    std::vector<int> subs = {};
    bool chained = false;
    int prev = 0;
    std::string impact = "";
};

// The argument sits under the flat key "a.0", not in a nested list: constantExpression(1) gives
// func = "value.const" and a.0 = 1.
inline core::Amf constantExpression(int value) { return object({{"func", "value.const"}, {"a.0", value}}); }

// Each id is both key and value, so {3, 7} becomes "3" = 3 and "7" = 7. A repeated id collapses
// into one member, and an empty vector gives an empty array, not a null.
inline core::Amf idMap(const std::vector<int>& ids) {
    core::Amf map(core::AmfKind::Array);
    for (int id : ids) map[std::to_string(id)] = id;
    return map;
}

class AchievementsFixture : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        loadTestAtlas();
        // The list is static, so entries left by an earlier test in the same process would still
        // be in it.
        Achievements::filteredAchievements().clear();
        // Created last, so nothing published by the steps above can reach the recorder.
        selections = std::make_unique<BusRecorder>(
            std::initializer_list<int>{BusEvent::kAchievementSelect, BusEvent::kOpenModule});
    }
    void TearDown() override {
        // Released first, so the clearing below goes unrecorded and the recorder is gone before
        // the base fixture tears down.
        selections.reset();
        Achievements::filteredAchievements().clear();
        World* world = World::getInstance();
        world->setAchievements(AmfLongMap<Achievement>());
        world->setAchievementsGroups(AmfLongMap<AchievementsGroup>());
        world->setAchievementsSubGroups(AmfLongMap<AchievementsSubGroup>());
        world->setTasks(AmfLongMap<Task>());
        data().m_achievements.clear();
        data().m_attrs.clear();
        data().m_tasks.clear();
        user()->setAdmin(false);
        UserModelFixture::TearDown();
    }

    static void setGroups(std::initializer_list<std::tuple<int, const char*, int, bool>> groups) {
        // The table is filled locally and moved in whole: a second call drops the groups of the
        // first, and an id listed twice keeps its last entry.
        AmfLongMap<AchievementsGroup> table;
        for (const auto& [id, title, order, admin] : groups)
            table[id] = AchievementsGroup(object({{"id", id}, {"title", std::string(title)}, {"picture", ""},
                                                  {"order", order}, {"admin", admin}}));
        World::getInstance()->setAchievementsGroups(std::move(table));
    }
    /// (id, title, group, order, admin, fake)
    static void setSubGroups(std::initializer_list<std::tuple<int, const char*, int, int, bool, bool>> subgroups) {
        AmfLongMap<AchievementsSubGroup> table;
        for (const auto& [id, title, group, order, admin, fake] : subgroups)
            table[id] = AchievementsSubGroup(object({{"id", id}, {"title", std::string(title)}, {"groupId", group},
                                                     {"order", order}, {"admin", admin}, {"fake", fake}}));
        World::getInstance()->setAchievementsSubGroups(std::move(table));
    }
    static core::Amf achievementSource(const AchievementSpec& s) {
        core::Amf a = object({{"id", s.id},
                              {"title", s.title},
                              {"picture", "images/achievements/" + std::to_string(s.id) + ".png"},
                              {"description", s.description},
                              {"progressAttr", s.progressAttr},
                              {"targetValue", s.targetValue},
                              {"impactDescription", s.impact},
                              {"subGroupId", s.subGroupId},
                              {"order", s.order},
                              {"subAchievementsIds", idMap(s.subs)},
                              {"tasksIds", idMap(s.tasks)},
                              {"chained", s.chained},
                              {"score", s.score},
                              {"admin", s.admin},
                              {"prevAchievement", s.prev}});
        // The key is left out entirely for a negative value, while 0 is a real constant:
        // condVisible = 0 writes an expression with a.0 = 0, and -1 writes no condition at all.
        if (s.condVisible >= 0) a["condVisible"] = constantExpression(s.condVisible);
        if (s.condAvailable >= 0) a["condAvailable"] = constantExpression(s.condAvailable);
        return a;
    }
    static void setAchievements(const std::vector<AchievementSpec>& specs) {
        AmfLongMap<Achievement> table;
        for (const AchievementSpec& s : specs) table[s.id] = Achievement(achievementSource(s));
        World::getInstance()->setAchievements(std::move(table));
    }
    // The lookup result is dereferenced unchecked, so the id must be in the table last passed to
    // setAchievements.
    static PropertyBag recordOf(int id) { return World::getInstance()->getAchievement(id)->m_fields; }
    /// (id, title, level)
    static void setTasks(std::initializer_list<std::tuple<int, const char*, int>> tasks) {
        AmfLongMap<Task> table;
        for (const auto& [id, title, level] : tasks)
            table[id] = Task(object({{"id", id}, {"title", std::string(title)}, {"level", level}}));
        World::getInstance()->setTasks(std::move(table));
    }
    static void giveTask(int id, bool finished) {
        TaskVO task;
        task.setTaskId(id);
        // The template is looked up at this moment, so setTasks has to run before giveTask for the
        // record to be found.
        task.setTemplate(World::getInstance()->getTask(id));
        task.setFinished(finished);
        // Giving the same id again replaces the earlier entry, including its finished flag.
        data().m_tasks[id] = task;
    }
    static void receive(std::initializer_list<int> ids) {
        // The id is the key and every entry gets the same value 1.0, so receiving an id twice
        // leaves one entry.
        for (int id : ids) data().m_achievements[id] = 1.0;
    }
    // Narrows the recording to selections. Module openings are recorded too, but a test has to ask
    // the recorder for them itself.
    std::vector<EventParams> selected() const { return selections->of(BusEvent::kAchievementSelect); }

    // Holds an object only between SetUp and TearDown, so selected() must not be called outside
    // the test body.
    std::unique_ptr<BusRecorder> selections;
};

}  // namespace qm::test
