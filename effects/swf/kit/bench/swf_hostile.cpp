// Hostile movies against the kit's bounds, each read once: frame scripts whose gotos call each
// other for ever (the constructor and three frames), a filled star polygon {1001/500} whose every
// edge crosses 998 others, and compressed movies of four and of fifteen 4096 x 4096 lossless
// bitmaps of zeros. Prints the time and the peak resident memory each took above what the process
// held before (Linux: the peak is reset through /proc/self/clear_refs).

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_avm2.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "effects/swf/kit/render_handler_ogles.h"
#include "effects/swf/kit/tests/HostileMovies.h"

namespace {

tu_file* noFile(const char*) {
    return nullptr;
}

/// A field of /proc/self/status in kB.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

/// Runs f once and reports its time and the peak resident growth it caused.
template <class F>
void measureOnce(benchmark::State& state, F&& f) {
    for (auto _ : state) {
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        const long before = statusKb("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        const std::string outcome = f();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["peak_MB"] = static_cast<double>(statusKb("VmHWM") - before) / 1024.0;
        state.SetLabel(outcome);
    }
}

class Kit {
public:
    Kit() {
        gameswf::register_file_opener_callback(noFile);
        gameswf::set_render_handler(&m_handler);
        gameswf::player::set_use_separate_thread(false);
    }
    ~Kit() {
        gameswf::player::set_use_separate_thread(true);
        gameswf::set_render_handler(nullptr);
        gameswf::register_file_opener_callback(nullptr);
    }

private:
    render_handler_ogles m_handler;
};

gameswf::smart_ptr<gameswf::movie_def_impl> read(const swftest::Bytes& movie) {
    return gameswf::load_movie_from_buffer(std::make_shared<gameswf::player>(), movie.data(), movie.size(),
                                           "hostile.swf");
}

void BM_FrameScriptsWhoseGotosCallEachOther(benchmark::State& state) {
    Kit kit;
    const swftest::Bytes movie = swftest::pingPongMovie();
    state.counters["movie_bytes"] = static_cast<double>(movie.size());
    measureOnce(state, [&] {
        auto m = read(movie);
        auto root = m->create_instance();
        gameswf::character* clip = root->get_root_movie()->get_character_at_depth(1);
        if (!clip || !m->instantiate_class(clip)) return std::string("no class");
        for (int i = 0; i < 3; ++i) root->advance(1.f / 24.f, true);
        const auto* s = clip->get_script_state();
        return std::string(s && s->halted ? "scripts stopped" : "scripts running");
    });
}
BENCHMARK(BM_FrameScriptsWhoseGotosCallEachOther)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SelfCrossingStar(benchmark::State& state) {
    Kit kit;
    const swftest::Bytes movie = swftest::starMovie(1001, 500);
    state.counters["movie_bytes"] = static_cast<double>(movie.size());
    measureOnce(state, [&] {
        auto m = read(movie);
        const auto* star = dynamic_cast<const gameswf::shape_character_def*>(m->get_character_def(1));
        if (!m->is_loaded() || !star) return std::string("movie failed");
        return std::string(star->m_mesh ? "star tessellated" : "star refused");
    });
}
BENCHMARK(BM_SelfCrossingStar)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ZeroBitmaps(benchmark::State& state) {
    Kit kit;
    const swftest::Bytes movie = swftest::zeroBitmapsMovie(static_cast<int>(state.range(0)));
    state.counters["movie_bytes"] = static_cast<double>(movie.size());
    measureOnce(state, [&] {
        auto m = read(movie);
        return std::string(m->is_loaded() ? "loaded" : "refused");
    });
}
BENCHMARK(BM_ZeroBitmaps)->Arg(4)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
