#include "core/process/TeardownTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace Utils {

void traceTeardown(const char* step) {
    const char* path = std::getenv(kTeardownTraceVariable);
    if (!path || !*path || !step) return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::string line(step);
    line += '\n';
    // One write per line, so steps of one run never interleave.
    const ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;
    ::close(fd);
}

}  // namespace Utils
