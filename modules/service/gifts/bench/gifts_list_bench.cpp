// The gift list: one type of 500 gifts shown (milliseconds per showing: rows, cells, pictures
// scheduled) and the catalogue grouped and sorted over 5,000 templates (milliseconds per build).
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "data/AchievementToItemRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/GuiUnits.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/service/gifts/GUIGiftsList.h"
#include "records/AmfContainers.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/world/PictureReads.h"
#include "world/World.h"

namespace {

// Fills the shared World with a generated catalogue, then times two paths of GUIGiftsList: showing
// the cells of one type, and grouping and sorting the templates. Each benchmark stores its own
// catalogue before it makes a list, because the list is built from what World holds. The entry
// point runs both on the main screen, with a picture-read callback in place for the whole run.
constexpr int kWidth = 1120;
constexpr int kHeight = 720;

core::Amf object(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// `count` templates spread over `types` gift types, with mixed qualities, prices and titles.
void storeCatalogue(int count, int types) {
    World* world = World::getInstance();
    AmfLongMap<GiftType> giftTypes;
    for (int id = 1; id <= types; ++id)
        giftTypes[id] = GiftType(object({{"id", id}, {"title", "Тип " + std::to_string(id)}, {"order", id}}));
    world->setGiftTypes(std::move(giftTypes));
    AmfLongMap<GiftTpl> tpls;
    // The factor 7919 shares no divisor with 500 or 5000, so titles are distinct and out of id
    // order: with 500 templates id 1 gets 419 and id 2 gets 338. Types wrap into 1..types: of 20
    // types, id 19 goes to 20 and id 20 to 1.
    for (int id = 1; id <= count; ++id)
        tpls[id] = GiftTpl(object({{"id", id},
                                   {"title", "Подарок " + std::to_string((id * 7919) % count)},
                                   {"giftType", id % types + 1},
                                   {"quality", id % 5},
                                   {"price", (id * 31) % 200},
                                   {"moneyType", 1},
                                   {"validity", 86400},
                                   {"picture", "images/gifts/" + std::to_string(id) + ".png"}}));
    world->setGiftTpls(std::move(tpls));
}

void BM_ShowTypeOfFiveHundredGifts(benchmark::State& state) {
    storeCatalogue(500, 1);
    // Exactly two columns wide, so 500 gifts make 250 rows.
    auto list = std::make_shared<GUIGiftsList>(2 * Gui::Units::S(GUIGiftsList::kColumnWidth), 900);
    list->init();
    list->buildCatalogue();
    // The catalogue is built before the loop, so only showType is timed.
    for (auto _ : state) {
        list->showType(1);
        benchmark::DoNotOptimize(list->getCells().size());
    }
    state.counters["cells"] = static_cast<double>(list->getCells().size());
}
BENCHMARK(BM_ShowTypeOfFiveHundredGifts)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BuildCatalogueOfFiveThousandTemplates(benchmark::State& state) {
    storeCatalogue(5000, 20);
    std::size_t types = 0;
    for (auto _ : state) {
        // A list keeps its first build, so each pass needs a new one; making and destroying it is
        // timed too.
        GUIGiftsList list(1100, 900);
        list.buildCatalogue();
        types = list.getCatalogue().size();
        benchmark::DoNotOptimize(types);
    }
    // 5000 templates over 20 types give 250 each, so this reads 20.
    state.counters["types"] = static_cast<double>(types);
}
BENCHMARK(BM_BuildCatalogueOfFiveThousandTemplates)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.screen = qm::bench::Screen::kMain;
    run.setUp = [](MainGUI&) { qm::test::recordPictureReads([](const std::string&) {}); };
    run.after = [] { qm::test::recordPictureReads(nullptr); };
    return qm::bench::runModuleBenchmarks(argc, argv, "gifts list bench", kWidth, kHeight, run);
}
