// The main of every test executable: runs the cases, then ends the threads that libraries keep
// running (the SWF loader, SDL's audio thread, the GL driver's workers) before exit, where the
// leak checker stops every thread and scans what each can reach.
//
// Libraries are never unloaded in a test process: the leak checker's scan crashed now and then on
// the thread-local storage of a library unloaded earlier (SDL unloads the GL driver with its last
// window), and what a driver leaves behind still names its library in the leak report.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

// Present only in the executables that link them.
extern "C" {
__attribute__((weak)) std::uint32_t SDL_WasInit(std::uint32_t flags);
__attribute__((weak)) void SDL_Quit(void);
}
namespace gameswf {
__attribute__((weak)) void shutdown_loader();
}
// MainThreadQueue::getInstance(), by its symbol: a static member cannot be declared weak without
// its class, which this file does not see.
extern "C" __attribute__((weak)) void* _ZN15MainThreadQueue11getInstanceEv();

extern "C" __attribute__((visibility("default"))) int dlclose(void*) {
    return 0;
}

namespace {

void stopLibraryThreads() {
    if (gameswf::shutdown_loader != nullptr) gameswf::shutdown_loader();
    if (SDL_WasInit != nullptr && SDL_Quit != nullptr && SDL_WasInit(0) != 0) SDL_Quit();
}

/// With QM_TEST_CPU_TIME set: the processor time of each case (all threads of the process), which
/// a busy machine stretches far less than the wall-clock time gtest prints.
class CpuTimePrinter : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { m_start = cpuMs(); }
    void OnTestEnd(const testing::TestInfo& info) override {
        std::printf("[ CPU      ] %s.%s (%ld ms)\n", info.test_suite_name(), info.name(), cpuMs() - m_start);
        std::fflush(stdout);
    }

private:
    static long cpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
    long m_start = 0;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The main-thread queue records the thread that first asks for it as the main one. The client
    // asks at start; a test process asks here, before any case, so that a network or loader thread
    // of whichever case runs first cannot take the place (it then ran main-thread work beside the
    // cases).
    if (_ZN15MainThreadQueue11getInstanceEv != nullptr) _ZN15MainThreadQueue11getInstanceEv();
    if (std::getenv("QM_TEST_CPU_TIME") != nullptr)
        testing::UnitTest::GetInstance()->listeners().Append(new CpuTimePrinter);
    const int result = RUN_ALL_TESTS();
    stopLibraryThreads();
    return result;
}
