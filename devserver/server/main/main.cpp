// quillmoor-devserver: the local game-server double on 127.0.0.1.

#include "devserver/server/DevServer.h"
#include "devserver/server/Options.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <pthread.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // The worker threads come and go with the work: without a bound each may get a heap arena of
    // its own, and the frames of a flood (up to 1 MiB each) would stay in them. A few arenas serve
    // every thread, and a block of 128 KiB or more always gets pages of its own, given back when
    // freed.
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // SIGTERM and SIGINT (stop) and SIGUSR1 (release the held requests) are taken by sigwait
    // below; every thread inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    qm::devserver::Options options;
    std::string error;
    if (!qm::devserver::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "quillmoor-devserver: " << error << '\n' << qm::devserver::usage() << std::endl;
        return 2;
    }
    qm::devserver::DevServer server(options);
    if (!server.start(error)) {
        std::cerr << "quillmoor-devserver: " << error << std::endl;
        return 2;
    }
    server.printStartLines(std::cout);
    int received = 0;
    while (sigwait(&signals, &received) == 0 && received == SIGUSR1) server.releaseHolds();
    server.printStopLine(std::cout);
    server.stop();
    return 0;
}
