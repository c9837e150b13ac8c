// Preloaded (LD_PRELOAD) into the client by the frame-rate measurement: wraps SDL_RenderPresent,
// waits QM_FPS_PROBE_WARMUP seconds (default 2), then times the presented frames for
// QM_FPS_PROBE_SECONDS seconds (default 5) and writes the figures to the file named by
// QM_FPS_PROBE_REPORT. The client itself is not changed.

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Measures frame rate with a small state machine that takes one step per SDL_RenderPresent call,
// before the call is passed on to the real function. The first present starts the warm-up, the
// first one after it starts the timing, and the one that reaches the set duration writes the
// report. After that the probe only forwards calls.
struct SDL_Renderer;

namespace {

double readClock(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Unset, non-numeric, zero and negative values all give the fallback: "0" for the warm-up still
// means 2 seconds.
double settingOf(const char* name, double fallback) {
    const char* text = std::getenv(name);
    const double value = text != nullptr ? std::atof(text) : 0.0;
    return value > 0.0 ? value : fallback;
}

struct Probe {
    enum class Phase { Waiting, WarmingUp, Measuring, Done };
    Phase phase = Phase::Waiting;
    double warmup = settingOf("QM_FPS_PROBE_WARMUP", 2.0);
    double seconds = settingOf("QM_FPS_PROBE_SECONDS", 5.0);
    double firstPresent = 0.0;
    double start = 0.0;
    double processCpuStart = 0.0;
    double threadCpuStart = 0.0;
    std::vector<double> presents;

    void onPresent() {
        const double now = readClock(CLOCK_MONOTONIC);
        switch (phase) {
            case Phase::Waiting:
                firstPresent = now;
                phase = Phase::WarmingUp;
                break;
            case Phase::WarmingUp:
                if (now - firstPresent < warmup) break;
                phase = Phase::Measuring;
                start = now;
                processCpuStart = readClock(CLOCK_PROCESS_CPUTIME_ID);
                threadCpuStart = readClock(CLOCK_THREAD_CPUTIME_ID);
                // Room for 1000 frames a second, 5016 entries for the default 5 seconds, so the
                // vector does not reallocate during the timing below that rate.
                presents.reserve(static_cast<std::size_t>(seconds * 1000) + 16);
                // The present that opens the timing is the first time stamp, so n intervals need n
                // + 1 entries.
                presents.push_back(now);
                break;
            case Phase::Measuring:
                presents.push_back(now);
                if (now - start >= seconds) {
                    report(now);
                    phase = Phase::Done;
                }
                break;
            case Phase::Done:
                break;
        }
    }

    void report(double end) const {
        // Both CPU clocks are read before the sorting and writing, which keeps the report's own
        // cost out of the figures. The thread clock is that of the calling thread, so it fits only
        // if the timing began on the same thread.
        const double processCpu = readClock(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart;
        const double threadCpu = readClock(CLOCK_THREAD_CPUTIME_ID) - threadCpuStart;
        const std::size_t frames = presents.size() - 1;  // intervals between the timed presents
        std::vector<double> intervals;
        for (std::size_t i = 1; i < presents.size(); ++i) intervals.push_back(presents[i] - presents[i - 1]);
        std::sort(intervals.begin(), intervals.end());
        auto quantile = [&](double q) {
            // Takes the entry at the rounded-down index, without interpolation: with 4 intervals
            // the median is index 1 (0.5 * 3 = 1.5).
            return intervals.empty() ? 0.0 : intervals[static_cast<std::size_t>(q * (intervals.size() - 1))];
        };

        const char* path = std::getenv("QM_FPS_PROBE_REPORT");
        // Also guards the divisions by frames and intervals.back() below.
        if (path == nullptr || frames == 0) return;
        // Written under another name and renamed when complete, so whoever waits for the report
        // does not find it half written.
        const std::string partial = std::string(path) + ".part";
        FILE* file = std::fopen(partial.c_str(), "w");
        if (file == nullptr) return;
        const double elapsed = end - start;
        std::fprintf(file, "frames: %zu in %.3f s\n", frames, elapsed);
        std::fprintf(file, "frames per second: %.2f\n", static_cast<double>(frames) / elapsed);
        std::fprintf(file, "frame interval: median %.2f ms, 95th percentile %.2f ms, longest %.2f ms\n",
                     quantile(0.5) * 1e3, quantile(0.95) * 1e3, intervals.back() * 1e3);
        std::fprintf(file,
                     "CPU per frame: %.2f ms main thread, %.2f ms whole process (%.0f %% of one core)\n",
                     threadCpu / static_cast<double>(frames) * 1e3,
                     processCpu / static_cast<double>(frames) * 1e3, processCpu / elapsed * 100.0);
        std::fclose(file);
        std::rename(partial.c_str(), path);
    }
};

Probe probe;

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    // RTLD_NEXT finds the definition after this library's own; a plain lookup could return this
    // wrapper and recurse. The static makes it a single lookup.
    static const Present next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    probe.onPresent();
    if (next != nullptr) next(renderer);
}
