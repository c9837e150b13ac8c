// The attack-user dialog's rebuild with 50 assaults over a bag of 2,000 items (milliseconds per
// rebuild): the options' cells look their items up in the bag.
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "records/AmfContainers.h"
#include "records/AreaRecords.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kAssaults = 50;
constexpr int kBagItems = 2000;

// Turns key/value pairs into one keyed record. Calls can be nested, as in the "place" member of a
// bag item, and a key given twice keeps the later value.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

std::shared_ptr<GUIAttackUserDialog> setUpDialog() {
    World* world = World::getInstance();
    AmfLongMap<Area> areas;
    // Slot 0 gets the same number as the table's key, and m_areaId below names it, so the player
    // stands in an area the world has.
    areas[1].m_fields.setInt(0, 1);
    world->setAreas(std::move(areas));
    UserVO::Data& data = world->getUserVO()->getData();
    data.m_areaId = 1;
    data.m_level = 10;
    AmfLongMap<Template::AssaultTpl> assaults;
    AmfLongMap<ItemTpl> items;
    AmfLongMap<Assault> offered;
    // One id ties the three tables together: assault 8 uses item template 1008, has order 8 % 7 =
    // 1 and level 8, and is offered under key 8. The modulo makes orders repeat, so the dialog
    // gets ties as well.
    for (int id = 1; id <= kAssaults; ++id) {
        assaults[id] = Template::AssaultTpl(object({{"id", id}, {"itemTplId", 1000 + id}, {"order", id % 7}}));
        items[1000 + id] = ItemTpl(object({{"id", 1000 + id}, {"title", "Свиток " + std::to_string(id)}, {"level", id % 15}}));
        offered[id] = Assault(object({{"assaultId", id}}));
    }
    world->setAssaults(std::move(assaults));
    world->setItemTpls(std::move(items));
    for (int i = 0; i < kBagItems; ++i) {
        core::Amf place(core::AmfKind::Array);
        place["bag"] = 1 + i % 3;
        // Templates cycle through 1000 to 1099 while the assaults use 1001 to 1050. Half of the
        // bag therefore matches an assault, 20 items for each, and the other half is ballast a
        // lookup has to get past.
        data.m_bag.addItem(ItemData(object({{"id", "i" + std::to_string(i)}, {"itemTplId", 1000 + i % (2 * kAssaults)},
                                             {"place", place}})));
    }
    auto dialog = std::make_shared<GUIAttackUserDialog>();
    dialog->init();
    world->getMainGUI()->addChild(dialog);
    dialog->setup(std::make_shared<BaseUser>(object({{"nick", "Сосед"}, {"level", 10}})), nullptr);
    // The reply carries the sequence number read from the dialog after setup(), so the post has to
    // come after it. The flush then runs before the dialog is handed over for timing.
    Model::getInstance()->post(BusEvent::kAssaults, {{"seq", dialog->getAssaultSeq()}, {"assaults", offered}});
    Model::getInstance()->flush();
    return dialog;
}

void BM_DialogRebuild(benchmark::State& state) {
    auto dialog = setUpDialog();
    for (auto _ : state) {
        dialog->rebuild();
        // Using the child count keeps the compiler from dropping the result of the rebuild.
        benchmark::DoNotOptimize(dialog->getOptions()->getChildCount());
    }
    // Read before the dialog leaves the main GUI; it reports how many options the last rebuild
    // left.
    state.counters["options"] = static_cast<double>(dialog->getOptions()->getChildCount());
    World::getInstance()->getMainGUI()->removeChild(dialog, true);
}
BENCHMARK(BM_DialogRebuild)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    // The bag belongs to the World singleton, not to the dialog, so removing the dialog leaves the
    // 2,000 items there until this hook clears them.
    run.after = [] { World::getInstance()->getUserVO()->getData().m_bag.clear(); };
    return qm::bench::runModuleBenchmarks(argc, argv, "attack dialog bench", kWidth, kHeight, run);
}
