// Costs of the clan table over 5,000 clans: the title filter (a Cyrillic part, upper-cased as the
// search field gives it) and each of the three stable sorts (title, member count, leader).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "modules/clans/GUIClanListPage.h"

namespace {

constexpr int kClans = 5000;

core::Amf object(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf record(core::AmfKind::Array);
    for (const auto& member : members) record[member.first] = member.second;
    return record;
}

// The number at the end makes each title unique while the words repeat: i = 9 takes words 2 and 1,
// "Волки Речные 9". The member counts have only 30 values, so that sort meets many ties. The
// leaders' nicks are all different and out of order, since 7919 shares no factor with 5000: clan 1
// gets number 2919.
std::vector<ClanType> clans() {
    static const char* const kWords[] = {"Стражи", "Речные", "Волки", "Сумеречный", "Дозор", "Железный", "Круг"};
    std::vector<ClanType> out;
    for (int i = 1; i <= kClans; ++i) {
        const std::string title = std::string(kWords[i % 7]) + " " + kWords[(i / 7) % 7] + " " + std::to_string(i);
        out.emplace_back(object({{"id", i},
                                 {"title", title},
                                 {"kind", 1 + i % 2},
                                 {"level", 1 + i % 5},
                                 {"memberCnt", (i * 37) % 30},
                                 {"leader", object({{"nick", "Лидер" + std::to_string((i * 7919) % kClans)}})}}));
    }
    return out;
}

void BM_ApplyFilter(benchmark::State& state) {
    ClanListProvider provider(2000);
    provider.setClans(clans());
    // The word can be the first or the second of a title, which holds for 13 of every 49 clans in
    // a row.
    provider.setFilter("ВОЛКИ");
    for (auto _ : state) {
        provider.applyFilter();
        benchmark::DoNotOptimize(provider.getShownClans().size());
    }
    state.counters["shown"] = static_cast<double>(provider.getShownClans().size());
}
BENCHMARK(BM_ApplyFilter)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
    ClanListProvider provider(2000);
    provider.setClans(clans());
    provider.setSortMode(ClanListProvider::kByTitle);
    provider.applyFilter();
    provider.setSortMode(static_cast<int>(state.range(0)));
    // The untimed sort by title gives each round the same starting order; otherwise later rounds
    // would sort what the first had already put in order. For the title argument, the timed sort
    // therefore starts from the result of its own mode.
    for (auto _ : state) {
        // Each round sorts the same shown order again, as a click on the column does.
        state.PauseTiming();
        provider.setSortMode(ClanListProvider::kByTitle);
        provider.sort();
        provider.setSortMode(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        provider.sort();
    }
    state.SetLabel(state.range(0) == ClanListProvider::kByTitle     ? "title"
                   : state.range(0) == ClanListProvider::kByMembers ? "members"
                                                                    : "leader");
}
BENCHMARK(BM_Sort)
    ->Arg(ClanListProvider::kByTitle)
    ->Arg(ClanListProvider::kByMembers)
    ->Arg(ClanListProvider::kByLeader)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The provider is used on its own, with no screen to set up, so the library's main is enough.
BENCHMARK_MAIN();
