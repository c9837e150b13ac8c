// 200 ship rows of a dock whose ships all count down, updated for 600 frames of 1/60 s: most
// frames rewrite no timer (each row rewrites its label once per second of server time). Needs a
// display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "engine/bench/BenchGLWindow.h"
#include "game/sender/CommandSender.h"
#include "game/script/ScriptClient.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "records/AmfContainers.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// An AMF object with the given members.
core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf value(core::AmfKind::Array);
    for (const auto& member : members) value[member.first] = member.second;
    return value;
}

constexpr int kRows = 200;
constexpr int kFrames = 600;
constexpr float kFrame = 1.f / 60;

void storeDock() {
    World* world = World::getInstance();
    AmfLongMap<ShipTpl> tpls;
    tpls[1] = ShipTpl(object({{"id", 1}, {"title", "Шхуна"}, {"picture", "files/ships/1.png"}}));
    world->setShipTpls(std::move(tpls));
    CommandSender::getInstance()->update(1000.f);
    std::map<std::string, ShipVO> ships;
    for (int i = 0; i < kRows; ++i) {
        ShipVO& ship = ships["s" + std::to_string(i)];
        ship.setId("s" + std::to_string(i));
        ship.setShipTplId(1);
        ship.setState(1);
        ship.setStateFinish(getServerTime() + 3600.0 + i);
    }
    DockVO& dock = world->getUserVO()->getData().m_dock;
    dock.setId(1);
    dock.setShips(ships);
}

void BM_ShipRowsCountDown(benchmark::State& state) {
    storeDock();
    std::vector<std::shared_ptr<GUIShipItem>> rows;
    for (int i = 0; i < kRows; ++i) {
        auto row = std::make_shared<GUIShipItem>("s" + std::to_string(i), 600);
        row->init();
        rows.push_back(row);
    }
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            CommandSender::getInstance()->update(kFrame);
            for (const auto& row : rows) row->update(kFrame);
        }
    }
    state.counters["rows"] = kRows;
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_ShipRowsCountDown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::ModuleRun run;
    run.atlas = false;
    run.after = [] {
        World::getInstance()->getUserVO()->getData().m_dock.clear();
        Model::getInstance()->flush();
    };
    return qm::bench::runModuleBenchmarks(argc, argv, "shipyard rows bench", 1600, 900, run);
}
