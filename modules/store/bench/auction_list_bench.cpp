// Costs of the auction's lot list: a reply (bus 205) to the rows laid out, for a search of 50 lots
// and for histories of 1,000 and 10,000 lots (with the time a lot); and a frame (update and draw)
// of a list of 50, 1,000 and 10,000 lots, of which one view's rows are shown. Needs a display: run
// under xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "engine/gl/GLEntryPoints.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/bench/StoreBenchFixture.h"
#include "records/AuctionRecords.h"

namespace {

using namespace qm::bench::store;

void storeTemplates() {
    storeItemTpls(18, [](int id) {
        return record({{"id", id},
                       {"title", "Предмет " + std::to_string(id)},
                       {"picture", id % 2 ? "test_white.png" : "test_red.png"},
                       {"level", id % 7},
                       {"quality", 1}});
    });
}

/// A 205 of `count` lots as the user model posts it.
EventParams reply(int count) {
    core::Amf lots(core::AmfKind::Array);
    for (int i = 0; i < count; ++i) {
        core::Amf lot(core::AmfKind::Array);
        lot["id"] = i + 1;
        lot["user"]["nick"] = "Продавец" + std::to_string(i % 17);
        lot["item"]["id"] = "i" + std::to_string(i);
        lot["item"]["itemTplId"] = i % 18 + 1;
        lot["item"]["place"]["auction"] = i % 5 == 0 ? 1500 : 1 + i % 7;
        lot["price"] = 10 + i;
        lot["buyout"] = i % 3 ? 20 + i : 0;
        lot["time"] = static_cast<double>(i % 24);
        lots.append(lot);
    }
    return {{"seq", 1}, {"lots", AmfLongMap<Lot>(lots)}, {"overflow", false}};
}

void replyToRows(benchmark::State& state, int count, const std::string& mode) {
    const EventParams params = reply(count);
    auto page = std::make_shared<GUIAuctionBasePage>(cocos2d::CCSize(900.f, 600.f), mode);
    page->init();
    for (auto _ : state) {
        page->setPendingSeq(1);
        page->onEvent(BusEvent::kAuctionLots, nullptr, params);
        page->getLotList()->update(0.f);
        benchmark::DoNotOptimize(page->rowCount());
    }
    state.counters["lots"] = count;
    state.counters["rows"] = page->rowCount();
    // Seconds a lot.
    state.counters["per_lot"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SearchReplyOf50LotsToRows(benchmark::State& state) { replyToRows(state, 50, ""); }
BENCHMARK(BM_SearchReplyOf50LotsToRows)->Unit(benchmark::kMillisecond);

void BM_HistoryReplyOf1000LotsToRows(benchmark::State& state) { replyToRows(state, 1000, "myBids"); }
BENCHMARK(BM_HistoryReplyOf1000LotsToRows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HistoryReplyOf10000LotsToRows(benchmark::State& state) { replyToRows(state, 10000, "myBids"); }
BENCHMARK(BM_HistoryReplyOf10000LotsToRows)->Unit(benchmark::kMillisecond)->Iterations(2);

/// One frame of a page whose list holds `state.range(0)` lots.
void BM_FrameOfAListOfLots(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const EventParams params = reply(count);
    auto page = std::make_shared<GUIAuctionBasePage>(cocos2d::CCSize(900.f, 600.f), "");
    page->init();
    page->setPendingSeq(1);
    page->onEvent(BusEvent::kAuctionLots, nullptr, params);
    const auto frame = [&page] {
        page->updateTree(1.f / 60.f);
        glClear(GL_COLOR_BUFFER_BIT);
        page->visit();
        glFinish();
    };
    for (int i = 0; i < 3; ++i) frame();  // laid out and culled
    for (auto _ : state) frame();
    state.counters["rows"] = page->rowCount();
}
BENCHMARK(BM_FrameOfAListOfLots)->Arg(50)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv, "auction list bench", storeTemplates); }
