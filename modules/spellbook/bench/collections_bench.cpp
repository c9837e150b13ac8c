// The collections page over one type of 2,000 collections (three parts and an activator each)
// with a bag of 500 items and a stored filter of the type: the time of the filtered list's
// building, and the longest frame while a page of rows appears (one row per deferred action,
// frames of 1/60 s) (milliseconds, printed, not checked). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/spellbook/collections/CollectionsPage.h"
#include "modules/spellbook/collections/CollectionsWindow.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Times two costs of the collections page: rebuilding its filtered list, and the slowest single
// step while the rows of a newly shown page appear. fillWorld() sets up templates, collections, a
// bag and a stored filter by plain arithmetic, so each run works on the same data. Both benchmarks
// call it before they make the page, and they build the page outside the timed loop. main() passes
// the page's own size to the shared bench runner.
constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kCollections = 2000;
constexpr int kBagItems = 500;
constexpr int kPartTpls = 1000;  // parts 1..1000, rewards 5001..7000
// The reward of collection k has the id 5000 + k, well above the part ids, so the two ranges
// cannot collide.
constexpr int kRewardBase = 5000;

// Makes an Array-kind value with string keys, the form in which the records below are built. A
// repeated key would keep its last value.
core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// The window as the page sees it: no target, levels 1 to 100.
struct BenchWindow : Modules::Collections::Detail::WindowBase {
    // A member and not a temporary, because getTargetCollection() returns a reference to it.
    std::optional<int> target;
    void showTypeHeader(int, int, const std::string&, const std::string&) override {}
    const std::optional<int>& getTargetCollection() const override { return target; }
    Modules::Collections::LevelRange getLevelRange(int) const override { return {1, 100}; }
    void setLevelRange(int, Modules::Collections::LevelRange) override {}
};

// Runs once for each benchmark on the same World. The templates must be set before the bag is
// filled, since each item looks its template up there.
void fillWorld() {
    World* world = World::getInstance();
    AmfLongMap<ItemKind> kinds;
    kinds[1] = ItemKind(object({{"id", 1}, {"title", "Части"}}));
    world->setItemKinds(std::move(kinds));
    AmfLongMap<ItemTpl> tpls;
    auto tpl = [](int id, int quality, int level) {
        return ItemTpl(object({{"id", id},
                               {"title", "Предмет " + std::to_string(id)},
                               {"picture", "test_white.png"},
                               {"kindId", 1},
                               {"quality", quality},
                               {"level", level},
                               {"stacked", true}}));
    };
    for (int id = 1; id <= kPartTpls; ++id) tpls[id] = tpl(id, 1, 0);
    // Quality cycles through 1 to 5 and level through 0 to 59: k = 64 gives quality 5 and level 4.
    // The stored filter names the qualities 1 to 4, so a fifth of the rewards have one it does not
    // list.
    for (int k = 1; k <= kCollections; ++k) tpls[kRewardBase + k] = tpl(kRewardBase + k, 1 + k % 5, k % 60);
    world->setItemTpls(std::move(tpls));
    AmfLongMap<Template::Collection> collections;
    for (int k = 1; k <= kCollections; ++k) {
        // The remainder plus 1 keeps the ids within 1 to 1000. k = 1 asks for parts 2, 8 and 14; k
        // = 1000 asks for part 1 three times; and k and k + 1000 need the same parts.
        core::Amf items = object({{"0", 1 + k % kPartTpls}, {"1", 1 + (k * 7) % kPartTpls}, {"2", 1 + (k * 13) % kPartTpls}});
        core::Amf activators(core::AmfKind::Array);
        activators[std::to_string(1 + (k * 31) % kPartTpls)] = 2;
        collections[k] = Template::Collection(object({{"id", k},
                                                      {"title", "Коллекция " + std::to_string(k)},
                                                      {"collectionType", 1},
                                                      {"order", k % 10},
                                                      {"targetItem", kRewardBase + k},
                                                      {"impactDesc", "Свойство награды."},
                                                      {"items", items},
                                                      {"activators", activators}}));
    }
    world->setCollections(std::move(collections));
    UserVO* user = world->getUserVO();
    user->getData().m_level = 100;
    // Emptied first, or the second benchmark would add another 500 items to those of the first.
    user->getData().m_bag.clear();
    for (int i = 1; i <= kBagItems; ++i) {
        ItemData item;
        item.setId("b" + std::to_string(i));
        // Each fifth item is a reward: i = 5 gives 5005, the reward of collection 5, and 100 of
        // the 500 items are of this sort. The other 400 are parts with no repeats, as 3 and 1000
        // share no factor: i = 1 gives part 4.
        const int tplId = i % 5 == 0 ? kRewardBase + i : 1 + (i * 3) % kPartTpls;
        item.setItemTplId(tplId);
        item.setItemTpl(world->getItemTpl(tplId));
        item.setPlaceType(ItemPlaceType(object({{"bag", i % 4}, {"collections", i % 3}})));
        user->getBag().addItem(item);
    }
    // Every check of the filter runs: four qualities, not collected, available for collection.
    user->getData().m_collectionsFilterSettings =
        object({{"1", object({{"collectionTypeId", 1},
                              {"quality", core::Amf(std::vector<core::Amf>{1, 2, 3, 4})},
                              {"notCollectedIsChecked", false},
                              {"availableForCollectIsChecked", false}})}});
}

// The id 1 matches the collectionType of the generated collections and the key of the stored
// filter. The static object outlives the pages made from it.
const Template::CollectionType& benchType() {
    static const Template::CollectionType type(object({{"id", 1}, {"title", "Древности"}}));
    return type;
}

void BM_CollectionsBuildList(benchmark::State& state) {
    fillWorld();
    BenchWindow window;
    auto page = std::make_shared<Modules::Collections::Page>(kWidth, kHeight, &window, benchType());
    page->init();
    for (auto _ : state) {
        page->buildList();
        // Uses the result, so the compiler cannot drop the work as having no effect.
        benchmark::DoNotOptimize(page->getCollections().size());
    }
    state.counters["collections"] = static_cast<double>(kCollections);
    // Read next to "collections", this shows how many entries passed the filter; a value near zero
    // would mean the timing says little.
    state.counters["listed"] = static_cast<double>(page->getCollections().size());
}
BENCHMARK(BM_CollectionsBuildList)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CollectionsLongestFrameWhileAPageAppears(benchmark::State& state) {
    fillWorld();
    BenchWindow window;
    auto page = std::make_shared<Modules::Collections::Page>(kWidth, kHeight, &window, benchType());
    page->init();
    // Done before the timed loop and paired with onPageHidden() at the end.
    page->onPageShown();
    double longest = 0, total = 0;
    unsigned pageNo = 0;
    int frames = 0;
    for (auto _ : state) {
        // Advanced before use, so the ten iterations show pages 1 to 10 and no call asks for the
        // page already on show.
        pageNo = (pageNo + 1) % 50;
        const auto start = std::chrono::steady_clock::now();
        page->showPage(pageNo);
        // The showPage() call counts as a candidate for the worst frame, as its work also happens
        // between two frames.
        double worst = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        frames = 0;
        // Steps until the queued rows are done. The limit of 600 steps, ten seconds of simulated
        // time, ends the loop if the queue never empties.
        while (page->getDeferredActionCount() > 0 && frames < 600) {
            const auto before = std::chrono::steady_clock::now();
            page->update(1.f / 60);
            worst = std::max(worst,
                             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
            ++frames;
        }
        // The maximum over the whole run, not a mean: one slow step in one iteration decides it.
        longest = std::max(longest, worst);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["longest_frame_ms"] = longest;
    // The mean for one page: showPage() plus all its update steps, without any wait between
    // frames.
    state.counters["page_ms"] = total / static_cast<double>(state.iterations());
    state.counters["rows_per_page"] = static_cast<double>(page->getRowsPerPage());
    // Set back to 0 in each iteration, so this is the step count of the last page only.
    state.counters["frames"] = frames;
    page->onPageHidden();
}
BENCHMARK(BM_CollectionsLongestFrameWhileAPageAppears)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "collections bench", kWidth, kHeight, qm::bench::Screen::kMain);
}
