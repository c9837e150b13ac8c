// The main of every test executable: runs the cases, then ends the threads that libraries keep
// running (the SWF loader, SDL's audio thread, the GL driver's workers) before exit, where the
// leak checker stops every thread and now and then crashed on one of them. Libraries are pinned
// first, so that what a driver leaves behind still names its library in the leak report.

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

// Present only in the executables that link them.
extern "C" {
__attribute__((weak)) std::uint32_t SDL_WasInit(std::uint32_t flags);
__attribute__((weak)) void SDL_Quit(void);
}
namespace gameswf {
__attribute__((weak)) void shutdown_loader();
}

namespace {

int pinLibrary(dl_phdr_info* info, std::size_t, void*) {
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

void stopLibraryThreads() {
    dl_iterate_phdr(pinLibrary, nullptr);
    if (gameswf::shutdown_loader != nullptr) gameswf::shutdown_loader();
    if (SDL_WasInit != nullptr && SDL_Quit != nullptr && SDL_WasInit(0) != 0) SDL_Quit();
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    stopLibraryThreads();
    return result;
}
