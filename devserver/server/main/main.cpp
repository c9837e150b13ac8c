// quillmoor-devserver: the local game-server double on 127.0.0.1.

#include "devserver/server/DevServer.h"
#include "devserver/server/Options.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <pthread.h>

int main(int argc, char** argv) {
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
    std::cout << "quillmoor-devserver: stopping" << std::endl;
    server.stop();
    return 0;
}
