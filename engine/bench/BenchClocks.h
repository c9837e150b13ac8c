#pragma once
// Processor-time clocks for the frame benchmarks: the calling thread's own work, and the whole
// process's (the software rasteriser's threads included).

#include <time.h>

namespace qm::bench {

inline double secondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
inline double threadSeconds() { return secondsOf(CLOCK_THREAD_CPUTIME_ID); }
inline double processSeconds() { return secondsOf(CLOCK_PROCESS_CPUTIME_ID); }

}  // namespace qm::bench
