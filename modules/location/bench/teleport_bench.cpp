// Opening the teleport dialog on the large generated world (400 locations and their links, from
// the facts the content generator writes them from): the dialog's build, the cheapest route's
// search from the location farthest along the ring and the pay text. Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/props/PropertyBag.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/location/bench/GeneratedAreaLinks.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "tests/support/GeneratedWorldFacts.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/world/PictureReads.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

namespace dc = qm::devcontent;

constexpr int kWidth = 1120;
constexpr int kHeight = 720;
constexpr int kLargeAreas = 400;

core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// The large world's locations (title and map picture) and links, and the teleport settings.
void storeLargeWorld() {
    World* world = World::getInstance();
    AmfLongMap<Area> areas;
    for (int id = 1; id <= kLargeAreas; ++id)
        areas[id] = Area(object({{"id", id},
                                 {"title", "Область " + std::to_string(id)},
                                 {"pictureMapMobile", dc::areaPicturePath(id)}}));
    world->setAreas(std::move(areas));
    qm::bench::storeGeneratedAreaLinks(kLargeAreas);
    world->setSettings(Settings(
        object({{"minTeleportLevel", dc::kMinTeleportLevel}, {"teleportItemTplId", dc::kTeleportItemTpl}})));
}

void BM_OpenTeleportDialogOnTheLargeWorld(benchmark::State& state) {
    storeLargeWorld();
    World* world = World::getInstance();
    UserVO::Data& d = world->getUserVO()->getData();
    d.m_kind = 1;
    d.m_level = 10;
    // The location farthest along the ring from the first.
    d.m_areaId = kLargeAreas / 2 + 1;
    auto gui = world->getMainGUI();
    auto dialog = gui->getTeleportDialog();
    if (!dialog) {
        state.SkipWithError("no teleport dialog");
        return;
    }
    for (auto _ : state) {
        gui->openTeleportDialog(dc::kStartAreaId, 0, PropertyBag());
        benchmark::DoNotOptimize(dialog->getCost());
        state.PauseTiming();
        dialog->close();
        state.ResumeTiming();
    }
    if (dialog->getCost() != dc::kAreaLinkCost * (kLargeAreas / 2)) state.SkipWithError("wrong route cost");
    state.counters["areas"] = kLargeAreas;
    state.counters["route_links"] = static_cast<double>(dialog->getRoute().size());
}
BENCHMARK(BM_OpenTeleportDialogOnTheLargeWorld)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.before = [] {
        // The location pictures are not read (the recorder over the world's services): only the
        // dialog and the route are measured.
        World::getInstance();
        qm::test::recordPictureReads([](const std::string&) {});
    };
    run.screen = qm::bench::Screen::kMain;
    run.setUp = qm::bench::rebuildScreen;
    run.after = [] { qm::test::recordPictureReads(nullptr); };
    return qm::bench::runModuleBenchmarks(argc, argv, "teleport bench", kWidth, kHeight, run);
}
