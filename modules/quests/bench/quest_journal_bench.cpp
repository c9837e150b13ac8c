// The followed-task strip rebuilt with 50 tasks, with fresh entries and with the kept ones
// (microseconds per rebuild); the journal's list filled with 200 tasks (milliseconds per fill);
// a frame of 200 journal tiles counting down and 200 icons with an expiry (microseconds per
// frame). Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with
// LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/quests/GUIQuestIcon.h"
#include "modules/quests/GUIQuestsWindow.h"
#include "modules/quests/GUITaskList.h"
#include "records/AmfContainers.h"
#include "records/QuestRecords.h"
#include "tests/support/TestAtlas.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;

core::Amf journalBenchObject(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// The player's tasks 1..count of type 1, levels 1..9; every third one finished and waiting
/// (assign time ahead) and every fifth with an expiry ahead when `timed`.
void giveBenchTasks(int count, bool timed) {
    World* world = World::getInstance();
    AmfLongMap<Task> tasks;
    for (int id = 1; id <= count; ++id)
        tasks[id] = Task(journalBenchObject(
            {{"id", id}, {"title", "Задание"}, {"type", 1}, {"level", 1 + id % 9}, {"npc", 1}}));
    world->setTasks(std::move(tasks));
    AmfLongMap<TaskType> types;
    types[1] = TaskType(journalBenchObject({{"id", 1}, {"title", "Поручение"}, {"color", "Gold"}}));
    world->setTaskTypes(std::move(types));
    UserVO::Data& data = world->getUserVO()->getData();
    data.m_tasks.clear();
    for (int id = 1; id <= count; ++id) {
        TaskVO& task = data.m_tasks[id];
        task.setTaskId(id);
        task.setTemplate(world->getTask(id));
        task.setNew(id % 4 == 0);
        task.setFinish(id % 7 == 0);
        if (timed && id % 3 == 0) {
            task.setFinished(true);
            task.setAssignTime(1e9);
        }
        if (timed && id % 5 == 0) task.setExpireTime(1e9);
    }
}

void clearBenchTasks() {
    World::getInstance()->getUserVO()->getData().m_tasks.clear();
    World::getInstance()->setTasks(AmfLongMap<Task>());
    World::getInstance()->setTaskTypes(AmfLongMap<TaskType>());
}

void BM_TaskListRebuild(benchmark::State& state) {
    giveBenchTasks(50, false);
    auto list = std::make_shared<GUITaskList>();
    list->init();
    list->open();
    list->rebuild(false);
    const bool keep = state.range(0) != 0;
    for (auto _ : state) list->rebuild(keep);
    state.counters["entries"] = list->getItemCount();
    list->close();
    clearBenchTasks();
}
BENCHMARK(BM_TaskListRebuild)->Arg(0)->Arg(1)->ArgNames({"keep"})->Unit(benchmark::kMicrosecond);

void BM_QuestsFrameFill(benchmark::State& state) {
    giveBenchTasks(200, true);
    auto frame = std::make_shared<GUIQuestsFrame>(1000, 600);
    frame->init();
    for (auto _ : state) frame->fill(1);
    state.counters["rows"] = frame->getList()->getItemCount();
    clearBenchTasks();
}
BENCHMARK(BM_QuestsFrameFill)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CountdownFrame(benchmark::State& state) {
    giveBenchTasks(200, true);
    auto frame = std::make_shared<GUIQuestsFrame>(1000, 600);
    frame->init();
    frame->fill(1);
    std::vector<std::shared_ptr<GUIQuestIcon>> icons;
    for (int id = 1; id <= 200; ++id) {
        auto icon = std::make_shared<GUIQuestIcon>(id);
        icon->init();
        icons.push_back(icon);
    }
    for (auto _ : state) {
        frame->update(1.f / 30);
        for (const auto& icon : icons) icon->update(1.f / 30);
    }
    clearBenchTasks();
}
BENCHMARK(BM_CountdownFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "quest journal bench", kWidth, kHeight, qm::bench::Screen::kMain, qm::bench::enterWorldState);
}
