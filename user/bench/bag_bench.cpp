// Throughput of the bag's "itemInfo" intake: events applied per second to a 2,000-item bag.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/amf/Amf.h"
#include "protocol/events/AccountEvents.h"
#include "protocol/events/EventFactory.h"
#include "user/Bag.h"

using core::Amf;

namespace {

constexpr int kBagItems = 2000;

Amf itemObject(int n, int bag, int auction) {
    Amf place(core::AmfKind::Array);
    place["bag"] = Amf(bag);
    place["auction"] = Amf(auction);
    Amf item(core::AmfKind::Array);
    item["evt"] = Amf("itemInfo");
    item["id"] = Amf("item" + std::to_string(n));
    // Template ids repeat every 300 items: n = 301 gives 1001, the same as n = 1.
    item["itemTplId"] = Amf(1000 + n % 300);
    item["place"] = place;
    return item;
}

void BM_BagApplyItemInfo(benchmark::State& state) {
    Bag bag;
    for (int n = 0; n < kBagItems; ++n) bag.addItem(ItemData(itemObject(n, 3, 0)));
    std::vector<std::shared_ptr<ItemInfo>> events;
    // Ids step by 7 from item0 to item1785 (255 * 7), so the 256 events name different items, each
    // already added above with auction 0.
    for (int n = 0; n < 256; ++n)
        events.push_back(
            std::dynamic_pointer_cast<ItemInfo>(createServerEvent(itemObject(n * 7 % kBagItems, n % 5, 1))));
    std::size_t next = 0;
    EventParams out;
    for (auto _ : state) {
        bag.applyItemInfo(events[next], out);
        // After 256 iterations the same events come round again, so later rounds apply data their
        // items have already received.
        next = (next + 1) % events.size();
    }
    // One iteration applies one event, so the iteration count is the event count.
    state.counters["events_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BagApplyItemInfo);

}  // namespace

BENCHMARK_MAIN();
