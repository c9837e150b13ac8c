// The dress room's parts over a looks table of 500 looks in 10 groups (both genders, every look
// with a picture): the time of the looks list's build, and of one refresh of the preview with one
// changed look (milliseconds, printed, not checked). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/dressroom/GUILookContainer.h"
#include "modules/spellbook/dressroom/GUILooksList.h"
#include "records/AmfContainers.h"
#include "records/Settings.h"
#include "tests/support/TestAtlas.h"
#include "user/UserLooks.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kLooks = 500;
constexpr int kGroups = 10;

core::Amf benchObject(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

void fillLooks() {
    World* world = World::getInstance();
    AmfLongMap<LookGroup> groups;
    for (int g = 1; g <= kGroups; ++g)
        groups[g] = LookGroup(benchObject({{"id", g}, {"title", "Группа " + std::to_string(g)}, {"order", g}, {"layer", g}}));
    world->setLookGroups(std::move(groups));
    AmfLongMap<Look> looks;
    for (int id = 1; id <= kLooks; ++id)
        looks[id] = Look(benchObject({{"id", id},
                                      {"title", "Образ " + std::to_string(id)},
                                      {"picture", "test_white.png"},
                                      {"lookGroupId", 1 + id % kGroups},
                                      {"gender", 1 + id % 2},
                                      {"cost", id % 3 == 0 ? 0 : id},
                                      {"moneyType", 1 + id % 2},
                                      {"order", id % 7}}));
    world->setLooks(std::move(looks));
    AmfMap<AmfMap<int>> enums;
    enums["moneyType"]["game"] = 1;
    enums["moneyType"]["real"] = 2;
    enums["slotMask"]["head"] = 4;
    world->setEnum(std::move(enums));
    world->setSettings(Settings(benchObject({{"hairColorPrice", 10}, {"skinTintPrice", 15}})));
    auto& d = world->getUserVO()->getData();
    d.m_gender = 1;
    std::vector<core::Amf> worn;
    for (int g = 0; g < kGroups; ++g) worn.emplace_back(2 + 2 * g);
    core::Amf source = benchObject({{"hairColor", 0x102030}, {"skinTint", 1}});
    source["looks"] = core::Amf(worn);
    d.m_looks.readFromAmf(source);
    d.m_previewLooks.readFromAmf(source);
}

void BM_DressRoomBuildList(benchmark::State& state) {
    fillLooks();
    auto list = std::make_shared<GUILooksList>(kWidth * 2 / 3, kHeight - 100);
    list->init();
    for (auto _ : state) {
        list->build();
        benchmark::DoNotOptimize(list->getCells().size());
    }
    state.counters["looks"] = kLooks;
    state.counters["cells"] = static_cast<double>(list->getCells().size());
}
BENCHMARK(BM_DressRoomBuildList)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DressRoomRefreshPreview(benchmark::State& state) {
    fillLooks();
    auto preview = std::make_shared<GUILookContainer>(kHeight - 100);
    preview->init();
    World* world = World::getInstance();
    world->getUserVO()->getData().m_previewLooks.putOn(*world->getLook(100));
    for (auto _ : state) preview->refresh();
}
BENCHMARK(BM_DressRoomRefreshPreview)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::BenchGLWindow window("dress room bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    if (!qm::test::loadTestAtlas()) return 1;
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    World::getInstance()->setMainGUI(nullptr);
    return 0;
}
