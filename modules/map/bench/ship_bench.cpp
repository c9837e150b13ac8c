// Cost of one frame of the world map's ship layer: 100 ships of the dock, 60 of them sailing on 10
// routes of 20 curves each (the others idle at their routes' ends), every marker updated once per
// frame (microseconds per frame). Needs a display:
// run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <string>

#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/bench/BenchGLWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/ShipMarkers.h"
#include "records/AreaLink.h"
#include "records/Settings.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/world/PictureReads.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Builds a world in code (ship states, one map with its sea routes, links between areas, a full
// dock), puts the ship layer on it and times one update of the layer's children per benchmark
// iteration. The route number r ties the data together: the route's title, the two links that name
// it and the area ids of its ships are all derived from it. Time comes from a local clock that the
// loop steps, so the result does not depend on real time. main() has to store a MainGUI in the
// world before the benchmarks run, because the measured function attaches the layer to it.
constexpr int kShips = 100;
constexpr int kSailing = 60;
constexpr int kRoutes = 10;
constexpr int kCurves = 20;

core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

/// Ten routes of twenty curves, each curve with two controls; route r links areas 100 + 2r and
/// 101 + 2r.
std::string routeText() {
    std::string text = "{";
    for (int r = 0; r < kRoutes; ++r) {
        text += std::string(r ? "," : "") + "\"r" + std::to_string(r) + "\": {\"id\": " + std::to_string(r) +
                ", \"title\": \"route" + std::to_string(r) + "\", \"pathCollection\": [";
        for (int c = 0; c < kCurves; ++c) {
            // Curve c runs from x = 40c to 40c + 40, so the last one (c = 19) ends at 800; y goes
            // from 100 to 370 over the ten routes. With the controls 20 above and below, the
            // routes stay inside the 900 x 500 map.
            const int x = c * 40, y = 100 + r * 30;
            text += std::string(c ? "," : "") + "{\"startPoint\": {\"x\": " + std::to_string(x) + ", \"y\": " +
                    std::to_string(y) + "}, \"finishPoint\": {\"x\": " + std::to_string(x + 40) + ", \"y\": " +
                    std::to_string(y) + "}, \"curvePoints\": [{\"x\": " + std::to_string(x + 10) +
                    ", \"y\": " + std::to_string(y - 20) + "}, {\"x\": " + std::to_string(x + 30) +
                    ", \"y\": " + std::to_string(y + 20) + "}]}";
        }
        text += "]}";
    }
    return text + "}";
}

void BM_OneFrameOfTheShipLayer(benchmark::State& state) {
    World* world = World::getInstance();
    SeaportSettings seaport;
    AmfMap<int> states;
    // The ships below carry these numbers as their state: 3 for the sailing ones, 0 for the idle
    // ones.
    states["Idle"] = 0;
    states["Sailing"] = 3;
    seaport.m_fields[4] = states;
    world->setSeaportSettings(std::move(seaport));
    AmfLongMap<Map> maps;
    maps[1] = Map(object({{"id", 1}, {"width", 900}, {"height", 500}, {"seaRoutesJson", routeText()}}));
    world->setMaps(std::move(maps));
    AmfLongMap<AreaLink> links;
    // Two links per route, one for each direction: route 0 gets ids 1 and 2, route 9 gets 19 and
    // 20, so no id is used twice. The way back names the same route and sets reverseRoute.
    for (int r = 0; r < kRoutes; ++r) {
        const std::string title = "route" + std::to_string(r);
        links[2 * r + 1] = AreaLink(object({{"id", 2 * r + 1}, {"fromId", 100 + 2 * r}, {"toId", 101 + 2 * r}, {"shipRoute", title}}));
        links[2 * r + 2] = AreaLink(object({{"id", 2 * r + 2}, {"fromId", 101 + 2 * r}, {"toId", 100 + 2 * r}, {"shipRoute", title}, {"reverseRoute", true}}));
    }
    world->setAreaLinks(std::move(links));
    // A reference, so the ships are written into the user's own dock and have to be cleared at the
    // end.
    auto& ships = world->getUserVO()->getData().m_dock.getShips();
    for (int i = 0; i < kShips; ++i) {
        ShipVO ship;
        ship.setId("ship" + std::to_string(i));
        // Spreads the ships evenly: ships 0 to 59 sail, six on a route, and the other forty idle,
        // four to a route.
        const int r = i % kRoutes;
        ship.setPrevAreaTplId(100 + 2 * r);
        ship.setAreaTplId(101 + 2 * r);
        ship.setState(i < kSailing ? 3 : 0);
        ship.setStateStart(0.0);
        ship.setStateFinish(1000.0);
        ships[ship.getId()] = ship;
    }
    double now = 0.0;
    // The clock reads the local variable by reference, so it must be taken out again before this
    // function returns.
    GUIShipIcon::setClock([&now] { return now; });
    auto layer = GUIShipAnimation::create();
    world->getMainGUI()->addChild(layer);
    layer->setMap(1, 1.f);
    for (auto _ : state) {
        now += 1.0 / 60;
        // Starts the voyage over before the ships' finish time of 1000, so that the sailing ships
        // never arrive during the measurement.
        if (now > 999.0) now = 0.0;
        for (const auto& child : layer->getChildren()) child->update(1.f / 60);
    }
    state.counters["markers"] = static_cast<double>(layer->getChildCount());
    // The library may call this function several times to settle the iteration count, so what was
    // attached or stored is taken away again at the end of the call.
    world->getMainGUI()->removeChild(layer, true);
    GUIShipIcon::setClock(nullptr);
    ships.clear();
}
BENCHMARK(BM_OneFrameOfTheShipLayer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Declared before the GUI, so it is destroyed after it.
    qm::bench::BenchGLWindow window("ship bench", 1120, 720);
    if (!window.ok()) return 1;
    if (!qm::test::loadTestAtlas()) return 1;
    World::getInstance();  // its services beneath the recorder
    qm::test::recordPictureReads([](const std::string&) {});
    auto gui = MainGUI::create();
    World::getInstance()->setMainGUI(gui);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The world lets go of the GUI while the local pointer still holds it; the GUI itself goes at
    // the end of main().
    World::getInstance()->setMainGUI(nullptr);
    qm::test::recordPictureReads(nullptr);
    return 0;
}
