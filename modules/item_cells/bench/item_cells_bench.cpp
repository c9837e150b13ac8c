// Costs of the item cell grid over a bag of 1,000 items: filterBag (fill and stable sort),
// showPage of a 10 x 6 grid, and 100 page turns; the page turns report the cells replaced after
// build (always 0: pages rebind the cells). With the installed GUI atlas. Needs a display: run
// under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/bench/BenchGLWindow.h"
#include "gui/bench/InstalledGuiAtlas.h"
#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "core/utils/Plist.h"
#include "data/AchievementToItemRecords.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kItems = 1000;
const char* const kCell = "static/data/gui/userInfo/cellBig.png";

// Builds a string-keyed record for the constructors below; it nests, as with an item's "place"
// counts.
core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf o(core::AmfKind::Array);
    for (const auto& m : members) o[m.first] = m.second;
    return o;
}

/// 50 templates of two kinds, qualities and trends, and a bag of 1,000 items spread over them.
void fillWorld() {
    World* world = World::getInstance();
    AmfLongMap<ItemTpl> tpls;
    // The remainders spread the attributes: template 5 gets kind 2, quality 2 and trend 1.
    for (int id = 1; id <= 50; ++id)
        tpls[id] = ItemTpl(object({{"id", id},
                                   {"title", "Предмет " + std::to_string(id)},
                                   {"picture", "test_white.png"},
                                   {"kindId", 1 + id % 2},
                                   {"quality", id % 3},
                                   {"trend", id % 4},
                                   {"weight", 1}}));
    world->setItemTpls(std::move(tpls));
    AmfLongMap<ItemKind> kinds;
    AmfLongMap<ItemSubType> subtypes;
    AmfLongMap<ItemType> types;
    for (int id = 1; id <= 2; ++id) {
        kinds[id] = ItemKind(object({{"id", id}, {"subtypeId", id}}));
        subtypes[id] = ItemSubType(object({{"id", id}, {"typeId", id}}));
        // The order runs against the ids, type 1 getting 2 and type 2 getting 1, so sorting by it
        // can't leave the items in id order.
        types[id] = ItemType(object({{"id", id}, {"order", 3 - id}}));
    }
    world->setItemKinds(std::move(kinds));
    world->setItemSubtypes(std::move(subtypes));
    world->setItemTypes(std::move(types));
    Bag& bag = world->getUserVO()->getBag();
    // The Bag belongs to the World singleton, so it is emptied first to keep the item count exact.
    bag.clear();
    for (int i = 0; i < kItems; ++i) {
        // Stacks run from 1 to 5 units, and every tenth item also has a unit at the auction. Item
        // 10 has 1 bag unit, 1 auction unit and template 11.
        core::Amf places = object({{"bag", 1 + i % 5}});
        if (i % 10 == 0) places["auction"] = 1;
        bag.addItem(ItemData(
            object({{"id", "it" + std::to_string(i)}, {"itemTplId", 1 + i % 50}, {"place", places}})));
    }
}

void BM_FilterBag(benchmark::State& state) {
    auto grid = GUIItemCells::create(kCell, 10, 6, "bag");
    for (auto _ : state) {
        grid->filterBag(-1, 0, {});
        // Consuming the page count keeps the compiler from dropping the result.
        benchmark::DoNotOptimize(grid->getPageCount());
    }
    // Reports how many entries the last filtering left, so timings can be compared for equal
    // amounts of work.
    state.counters["entries"] = static_cast<double>(grid->getItems().size());
}
BENCHMARK(BM_FilterBag)->Unit(benchmark::kMillisecond);

void BM_ShowPage(benchmark::State& state) {
    auto grid = GUIItemCells::create(kCell, 10, 6, "bag");
    // Filled before the timed loop, so only showPage() is measured.
    grid->filterBag(-1, 0, {});
    int page = 0;
    for (auto _ : state) {
        grid->showPage(page);
        // Wraps to the first page after the last, so that successive iterations show different
        // pages. The remainder needs a page count above zero.
        page = (page + 1) % grid->getPageCount();
    }
}
BENCHMARK(BM_ShowPage)->Unit(benchmark::kMillisecond);

void BM_HundredPageTurns(benchmark::State& state) {
    auto grid = GUIItemCells::create(kCell, 10, 6, "bag");
    grid->filterBag(-1, 0, {});
    // Raw addresses serve only for comparison afterwards and are never dereferenced. They are
    // taken after the first fill, so cells made by that fill don't count as replaced.
    std::vector<GUIWidget*> built;
    for (const auto& child : grid->getChildren()) built.push_back(child.get());
    // One iteration is all 100 turns, so the reported time is for the hundred, not for one.
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) grid->showPage(i % grid->getPageCount());
    // A changed number of children adds one, and each position with a different widget adds
    // another: the same count with two cells swapped out gives 2. The loop stops at the shorter
    // list.
    int replaced = static_cast<int>(built.size()) != grid->getChildCount() ? 1 : 0;
    for (int k = 0; k < grid->getChildCount() && k < static_cast<int>(built.size()); ++k)
        replaced += grid->getChildAt(k).get() != built[k] ? 1 : 0;
    state.counters["cellsCreatedAfterBuild"] = replaced;
}
BENCHMARK(BM_HundredPageTurns)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before the window and fonts are created; the final 1 replaces any value already in the
    // environment.
    setenv("LC_ALL", "ru_RU.UTF-8", 1);  // bitmap fonts
    // Comes before the atlas and the main window, which depend on it, and outlives both as the
    // earlier local.
    qm::bench::BenchGLWindow window("item cells bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    if (!qm::bench::loadInstalledGuiAtlas()) {
        std::fprintf(stderr, "the GUI atlas is missing\n");
        return 1;
    }
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    // The benchmarks read the World singleton, so it must be filled before they run.
    fillWorld();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    World::getInstance()->getUserVO()->getBag().clear();
    // World's reference is dropped first, so that the reset below can release the main window
    // while the GL window still exists.
    World::getInstance()->setMainGUI(nullptr);
    gui.reset();
    return 0;
}
