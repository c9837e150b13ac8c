// ActionScript 3 byte code in a movie: the parse of a movie with a 2 MB DoABC block of 5,000
// method bodies (every body walked for the mini-game record, one in 100 recorded), beside
// the parse of the same movie without the block.

#include <benchmark/benchmark.h>

#include <string>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_abc.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "tests/support/SwfWriter.h"

namespace {

constexpr int kBodies = 5000;

tu_file* noFile(const char*) {
    return nullptr;
}

/// About 400 bytes of code: calls with literal arguments, then returnvoid; one body in 100 first
/// stores into "game", so that its calls are recorded.
std::vector<swftest::AbcWriter::Ins> bodyCode(int i) {
    using Ins = swftest::AbcWriter::Ins;
    std::vector<Ins> code = {"getlocal_0", "pushscope"};
    if (i % 100 == 0)
        code.insert(code.end(), {"getlocal_0", {"pushstring", {"x"}}, {"initproperty", {"game"}}});
    for (int k = 0; k < 17; ++k) {
        code.insert(code.end(), {"getlocal_0",
                                 {"getproperty", {"game"}},
                                 {"pushstring", {"state_" + std::to_string((i + k) % 300)}},
                                 {"pushint", {i * 31 + k}},
                                 {"pushdouble", {k + 0.5}},
                                 {"pushbyte", {k}},
                                 {"callpropvoid", {"addState", 4}},
                                 {"debugline", {k}},
                                 "nop"});
    }
    code.push_back("returnvoid");
    return code;
}

swftest::Bytes makeMovie(bool withCode) {
    using namespace swftest;
    SwfWriter w(550, 400, 24);
    for (int s = 0; s < 200; ++s) w.rectShape(1 + s, 0, 0, 100 + s, 100);
    if (withCode) {
        AbcWriter abc;
        for (int i = 0; i < kBodies; ++i) abc.function("f" + std::to_string(i), bodyCode(i));
        w.doAbc(abc.finish(), "bench");
    }
    w.showFrame();
    return w.finish();
}

void parse(benchmark::State& state, bool withCode) {
    gameswf::register_file_opener_callback(noFile);
    gameswf::player::set_use_separate_thread(false);
    gameswf::player::set_use_definition_cache(false);
    const swftest::Bytes bytes = makeMovie(withCode);
    std::size_t recorded = 0;
    for (auto _ : state) {
        auto owner = std::make_shared<gameswf::player>();
        auto m = gameswf::load_movie_from_buffer(owner, bytes.data(), bytes.size(), "bench.swf");
        if (!m || !m->is_loaded() || (withCode && !m->get_abc())) state.SkipWithError("movie did not load");
        if (withCode && m->get_abc()) recorded = m->get_abc()->m_recorded_code.size();
        benchmark::DoNotOptimize(m);
    }
    state.counters["movie_bytes"] = static_cast<double>(bytes.size());
    state.counters["recorded_items"] = static_cast<double>(recorded);
    gameswf::player::set_use_definition_cache(true);
    gameswf::player::set_use_separate_thread(true);
    gameswf::register_file_opener_callback(nullptr);
}

void BM_ParseWith2MBDoAbc(benchmark::State& state) {
    parse(state, true);
}
BENCHMARK(BM_ParseWith2MBDoAbc)->Unit(benchmark::kMillisecond);

void BM_ParseSameMovieWithoutDoAbc(benchmark::State& state) {
    parse(state, false);
}
BENCHMARK(BM_ParseSameMovieWithoutDoAbc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
