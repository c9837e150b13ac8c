// The achievements window's search over 2,000 achievements spread over four subgroups, as the
// large world has them (microseconds per search); the info page listing 300 entries
// (milliseconds per listing); the groups' counts of a full refresh (microseconds). Needs a
// display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/quests/achievements/AchievementCell.h"
#include "modules/quests/achievements/AchievementGroups.h"
#include "modules/quests/achievements/AchievementInfo.h"
#include "modules/quests/achievements/GUIAchievementsWindow.h"
#include "records/AmfContainers.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;

// Builds the keyed record that the achievement, group and subgroup constructors take. A key given
// twice keeps its last value, since each pair is assigned in turn.
core::Amf achievementsBenchObject(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// Two groups with two subgroups each; `count` achievements over the subgroups (300 of them in
/// subgroup 10 when `crowded`), every third one received.
void setBenchTables(int count, bool crowded) {
    World* world = World::getInstance();
    AmfLongMap<AchievementsGroup> groups;
    for (int id : {1, 2})
        groups[id] = AchievementsGroup(achievementsBenchObject({{"id", id}, {"title", "Группа"}, {"order", id}}));
    world->setAchievementsGroups(std::move(groups));
    AmfLongMap<AchievementsSubGroup> subgroups;
    // The tens digit names the group: 10 / 10 and 11 / 10 give 1, 20 / 10 and 21 / 10 give 2.
    for (int id : {10, 11, 20, 21})
        subgroups[id] = AchievementsSubGroup(
            achievementsBenchObject({{"id", id}, {"title", "Подгруппа"}, {"groupId", id / 10}, {"order", id}}));
    world->setAchievementsSubGroups(std::move(subgroups));
    AmfLongMap<Achievement> achievements;
    UserVO::Data& data = world->getUserVO()->getData();
    // The received marks belong to the user, not to the achievements table, so marks of an earlier
    // benchmark would stay if they were not cleared here.
    data.m_achievements.clear();
    const int subs[] = {10, 11, 20, 21};
    for (int k = 0; k < count; ++k) {
        const int id = 1000 + k;
        // Spread evenly, 2000 entries give 500 per subgroup. When crowded, k 0 to 299 go to
        // subgroup 10 and the rest rotate over the other three: k = 300 gives subs[1] = 11, 301
        // gives 20, 302 gives 21.
        const int sub = !crowded ? subs[k % 4] : k < 300 ? 10 : subs[1 + k % 3];
        achievements[id] = Achievement(achievementsBenchObject(
            {{"id", id},
             {"title", "Подвиг " + std::to_string(k + 1)},
             {"description", "Совершите подвиг номер " + std::to_string(k + 1) + "."},
             {"subGroupId", sub},
             {"order", k},
             {"score", 1 + k % 10}}));
        // Having the id in the map is what marks it received. In the crowded table this makes 100
        // of the 300 entries of subgroup 10 received, so the page has both kinds to sort.
        if (k % 3 == 0) data.m_achievements[id] = 1.0;
    }
    world->setAchievements(std::move(achievements));
}

void BM_Search(benchmark::State& state) {
    setBenchTables(2000, false);
    auto window = std::make_shared<GUIAchievementsWindow>();
    window->init();
    bool odd = false;
    for (auto _ : state) {
        // The two texts alternate so that no search repeats the text before it. Their mixed case
        // also puts the upper-casing into the measured work.
        window->setFilter(odd ? "подвиг 1" : "ПОДВИГ 2");
        odd = !odd;
    }
    // This is the result of the last search, so it depends on whether the number of iterations is
    // odd or even: 1111 title numbers start with 1, but 112 start with 2.
    state.counters["matches"] = static_cast<double>(Achievements::filteredAchievements().size());
    // Ends the search and delivers the events still queued by the loop, so that neither reaches
    // the next benchmark.
    window->setFilter("");
    Model::getInstance()->flush();
}
BENCHMARK(BM_Search)->Unit(benchmark::kMicrosecond);

void BM_ShowAchievements(benchmark::State& state) {
    setBenchTables(2000, true);
    auto info = std::make_shared<GUIAchievementInfo>();
    info->init();
    info->setSize(1000, 1200);
    info->build();
    // Dispatched before the loop, so the page already has its scope and the timing covers the
    // listing alone.
    Model::getInstance()->dispatch(BusEvent::kAchievementSelect, {{"groupId", 1}, {"subgroupId", 10}});
    for (auto _ : state) info->showAchievements();
    state.counters["entries"] = info->getList()->getItemCount();
}
BENCHMARK(BM_ShowAchievements)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GroupsRefresh(benchmark::State& state) {
    setBenchTables(2000, false);
    auto list = std::make_shared<GUIAchievementsGroupsList>();
    list->init();
    list->setSize(800, 1200);
    // The rows are built once, outside the timing. The loop only recounts them.
    list->fillGroups();
    for (auto _ : state)
        for (const auto& item : list->groupItems()) item->updateProgress();
}
BENCHMARK(BM_GroupsRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "achievements bench", kWidth, kHeight, qm::bench::Screen::kMain);
}
