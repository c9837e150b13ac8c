// The item notifications that count on every frame: a list of 25 unique items (their lifetime
// line read from the bag once a second) and 25 expiring items (their countdown), updated frame by
// frame (milliseconds per frame, against the 16.7 ms a frame has at 60 frames a second); and the
// list's visibility pass when the 200th item comes in.
// Needs a display: run under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "engine/bench/BenchGLWindow.h"
#include "gui/NotificationFrames.h"
#include "modules/main_screen/bench/BenchProgram.h"
#include "modules/notifications/NotificationKinds.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "tests/support/TestAtlas.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

namespace N = Modules::Notifications;

constexpr int kEachKind = 25;
constexpr int kUniqueTpl = 501;

core::Amf benchObject(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

double benchNow = 1.7e9;

/// A unique template and 25 of its items in the bag, expiring in ten minutes.
void fillBag() {
    World* world = World::getInstance();
    AmfLongMap<ItemTpl> tpls;
    tpls[kUniqueTpl] = ItemTpl(benchObject({{"id", kUniqueTpl}, {"title", "Клинок"}, {"uniqueItem", true}}));
    world->setItemTpls(std::move(tpls));
    UserVO* user = world->getUserVO();
    if (!user) return;
    user->getBag().clear();
    for (int i = 0; i < kEachKind; ++i) {
        ItemData item(benchObject({{"id", "u" + std::to_string(i)},
                                   {"itemTplId", kUniqueTpl},
                                   {"place", benchObject({{"bag", 1}})},
                                   {"expireTime", benchNow + 600}}));
        user->getBag().addItem(item);
    }
}

std::shared_ptr<Gui::Notification::ItemsFrame> countingList() {
    auto list = std::make_shared<Gui::Notification::ItemsFrame>(kEachKind * 2);
    list->init();
    list->showRecent();
    for (int i = 0; i < kEachKind; ++i) {
        auto unique = std::make_shared<N::UniqueItem::ItemFrame>("u" + std::to_string(i));
        unique->init();
        list->addItem(unique);
        auto expiring = std::make_shared<N::ExpiredItem::ItemFrame>(kUniqueTpl, 3600.0);
        expiring->init();
        list->addItem(expiring);
    }
    return list;
}

void BM_CountingItemsPerFrame(benchmark::State& state) {
    Utils::setServerTimeFunction([] { return benchNow; });
    fillBag();
    auto list = countingList();
    for (auto _ : state) {
        benchNow += 1.0 / 60;
        const auto children = list->getChildren();
        for (const auto& child : children) child->update(1.f / 60);
        benchmark::DoNotOptimize(children.size());
    }
    state.counters["items"] = static_cast<double>(list->getChildren().size());
    Utils::setServerTimeFunction(nullptr);
}
BENCHMARK(BM_CountingItemsPerFrame)->Unit(benchmark::kMillisecond);

void BM_VisibilityPassAtThe200thItem(benchmark::State& state) {
    Utils::setServerTimeFunction([] { return benchNow; });
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_shared<Gui::Notification::ItemsFrame>(5);
        list->init();
        list->showRecent();
        for (int i = 0; i < 199; ++i) {
            auto item = std::make_shared<N::ExpiredItem::ItemFrame>(kUniqueTpl, 0.0);
            item->init();
            list->addItem(item);
        }
        auto last = std::make_shared<N::ExpiredItem::ItemFrame>(kUniqueTpl, 60.0);
        last->init();
        state.ResumeTiming();
        list->addItem(last);  // appends and runs the visibility pass
        benchmark::DoNotOptimize(list->getChildren().size());
    }
    Utils::setServerTimeFunction(nullptr);
}
BENCHMARK(BM_VisibilityPassAtThe200thItem)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::runModuleBenchmarks(argc, argv, "item kinds bench", 1120, 720, qm::bench::Screen::kNone);
}
