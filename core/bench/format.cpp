// Cost of the printf-style formatter on the texts the client formats most: numbers, colours
// and short messages with a few values.
#include <benchmark/benchmark.h>

#include <string>

#include "core/utils/Format.h"

namespace {

void BM_FormatInt(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Utils::intToString(++i));
}
BENCHMARK(BM_FormatInt);

void BM_FormatColour(benchmark::State& state) {
    unsigned v = 0x102030;
    for (auto _ : state) benchmark::DoNotOptimize(Utils::colorToString(++v, 2));
}
BENCHMARK(BM_FormatColour);

void BM_FormatMessage(benchmark::State& state) {
    const std::string name = "Путник";
    int i = 0;
    for (auto _ : state) {
        ++i;
        benchmark::DoNotOptimize(
            formatString("%s получил %i золота и %.2f опыта (%05d)", name, i, i * 0.25, i % 1000));
    }
}
BENCHMARK(BM_FormatMessage);

}  // namespace

BENCHMARK_MAIN();
