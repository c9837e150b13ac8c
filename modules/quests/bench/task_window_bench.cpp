// The task window's automatic choice with 200 tasks and 50 "eventTasks" members while closed
// (microseconds per call), and the task content redrawn with 12 goals and two award lists
// (milliseconds per refresh). Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24"
// with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/quests/GUITaskContent.h"
#include "modules/quests/GUITaskWindow.h"
#include "records/AmfContainers.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "tests/support/TestAtlas.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;

// Turns a literal list into a keyed record. An empty list gives an empty array record.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// Drives the choice through the window's own update and never opens the window. The library may
// call this function several times with growing iteration counts, so it builds its data at the
// start and clears it at the end.
void BM_ShowTaskChoice(benchmark::State& state) {
    World* world = World::getInstance();
    AmfLongMap<Task> tasks;
    for (int id = 1; id <= 200; ++id) tasks[id] = Task(object({{"id", id}, {"title", "Задание"}, {"type", 1}}));
    // The table must be in the world before the player's tasks are made, since each takes its
    // template from it.
    world->setTasks(std::move(tasks));
    UserVO* user = world->getUserVO();
    UserVO::Data& data = user->getData();
    for (int id = 1; id <= 200; ++id) {
        TaskVO& task = data.m_tasks[id];
        task.setTaskId(id);
        task.setTemplate(world->getTask(id));
        task.setViewed(true);
    }
    // Keys are ids as decimal strings, "1" to "50", so the first 50 of the 200 tasks have a member
    // here and tasks 51 to 200 have none.
    for (int id = 1; id <= 50; ++id) data.m_eventTasks[std::to_string(id)] = core::Amf(1e12);
    auto window = std::dynamic_pointer_cast<GUITaskWindow>(world->getMainGUI()->findChildByName("taskWindow", false, false));
    if (!window) return state.SkipWithError("no task window");
    // A zero step passes no time to the window, so each iteration repeats the same work on the
    // same data.
    for (auto _ : state) window->update(0.f);
    data.m_tasks.clear();
    // Reset to an empty array, not to a null value, so it stays a keyed container for the next
    // run.
    data.m_eventTasks = core::Amf(core::AmfKind::Array);
    world->setTasks(AmfLongMap<Task>());
}
BENCHMARK(BM_ShowTaskChoice)->Unit(benchmark::kMicrosecond);

// Builds one task with its goals and both award descriptions, sets it once, then times only the
// repeated redraw.
void BM_TaskContentRefresh(benchmark::State& state) {
    World* world = World::getInstance();
    AmfLongMap<Task> tasks;
    // An award description is one key=value pair per line. In the item lists a count follows the
    // colon and is 1 when left out, so "3,4:2" means one of item 3 and two of item 4.
    tasks[1] = Task(object({{"id", 1}, {"title", "Задание"}, {"type", 1},
                            {"impactDescription", "exp=50\nmoney=120\nobligatedItems=1\nselectableItems=3,4:2"},
                            {"additionalImpactDescription", "money=40\nobligatedItems=2"}}));
    world->setTasks(std::move(tasks));
    AmfLongMap<TaskGoal> goals;
    core::Amf goalRecords = object({});
    for (int id = 1; id <= 12; ++id) {
        goals[id] = TaskGoal(object({{"id", id}, {"order", id}, {"taskId", 1}, {"description", "Цель задания"},
                                     {"goalCounterHint", 3}, {"goalHint", "Сделано"}, {"hilights", "x"}}));
        goalRecords[std::to_string(id)] = object({{"taskGoalId", id}, {"count", 1}});
    }
    // Stored before the player's goals are built, because getTaskGoal below reads from this table.
    world->setTaskGoals(std::move(goals));
    UserVO::Data& data = world->getUserVO()->getData();
    TaskVO& task = data.m_tasks[1];
    task.setTaskId(1);
    task.setTemplate(world->getTask(1));
    for (int id = 1; id <= 12; ++id) {
        GoalVO goal;
        goal.setTaskGoalId(id);
        goal.setTemplate(world->getTaskGoal(id));
        // The goals are copied, extended and set back, since a change to the copy alone would not
        // reach the task. Pass 12 copies 11 goals, but all of this lies outside the timed loop.
        auto copy = task.getGoals();
        copy[id] = goal;
        task.setGoals(copy);
    }
    auto content = std::make_shared<GUITaskContent>(1000);
    content->init();
    // Called once before timing, so the loop measures redrawing a task already set, not switching
    // to one.
    content->setTask(1, 600);
    for (auto _ : state) content->refresh();
    // A constant, not a count read from the content, so it has to be changed together with the
    // bounds of the two goal loops.
    state.counters["goals"] = 12;
    // The player's tasks go before the tables their templates were looked up in.
    data.m_tasks.clear();
    world->setTasks(AmfLongMap<Task>());
    world->setTaskGoals(AmfLongMap<TaskGoal>());
}
// Twenty refreshes are timed whatever each one costs, unlike the choice benchmark, where the
// library picks the count.
BENCHMARK(BM_TaskContentRefresh)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// The main screen is needed by the choice benchmark, which looks for "taskWindow" among the main
// GUI's children. The content benchmark creates its own widget.
int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "task window bench", kWidth, kHeight, qm::bench::Screen::kMain, qm::bench::enterWorldState);
}
