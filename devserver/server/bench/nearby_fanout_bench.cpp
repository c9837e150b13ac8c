// The double's nearby changes against the crowd of a location: 200 characters stand in the
// starting location, then one more enters and leaves again five times; prints the mean time from
// its "enter" (or its disconnect) until every one of the 200 has its "chatUsersDiff". Runs the
// real server (bin/quillmoor-devserver) on 127.0.0.1; times nothing as a test.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/DevServerProcess.h"
#include "tests/support/PeerPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;
using qm::test::PeerPlayer;

constexpr int kCrowd = 200;
constexpr int kRounds = 5;

/// Sweeps the crowd until every member has a "chatUsersDiff" (each then forgets what it was
/// sent); false on a miss.
bool everyoneHeard(std::vector<std::unique_ptr<PeerPlayer>>& crowd) {
    const auto until = Clock::now() + std::chrono::seconds(30);
    std::size_t waiting = crowd.size();
    std::vector<bool> done(crowd.size(), false);
    while (waiting > 0) {
        if (Clock::now() > until) return false;
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            if (done[i]) continue;
            crowd[i]->poll();
            if (!crowd[i]->events("chatUsersDiff").empty()) {
                crowd[i]->clearEvents();
                done[i] = true;
                --waiting;
            }
        }
    }
    return true;
}

}  // namespace

int main() {
    qm::test::DevServerProcess server;
    if (!server.start()) {
        std::fprintf(stderr, "nearby fan-out bench: the server did not start\n%s\n", server.stderrText().c_str());
        return 1;
    }
    std::vector<std::unique_ptr<PeerPlayer>> crowd;
    for (int i = 0; i < kCrowd; ++i) {
        auto peer = std::make_unique<PeerPlayer>(server);
        if (!peer->signUp("crowd" + std::to_string(i) + "@example.org", "Зритель" + std::to_string(i)) ||
            !peer->enter()) {
            std::fprintf(stderr, "nearby fan-out bench: crowd member %d could not enter\n", i);
            return 1;
        }
        crowd.push_back(std::move(peer));
    }
    // What the crowd heard while it gathered is read and forgotten before the rounds.
    for (int sweep = 0; sweep < 2; ++sweep)
        for (auto& member : crowd) {
            member->poll(std::chrono::milliseconds(10));
            member->clearEvents();
        }

    PeerPlayer visitor(server);
    if (!visitor.signUp("visitor@example.org", "Гостья")) return 1;
    double arrive = 0, leave = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        if (!(round == 0 ? visitor.enter() : visitor.enterAgain())) return 1;
        if (!everyoneHeard(crowd)) {
            std::fprintf(stderr, "nearby fan-out bench: the arrival did not reach everybody\n");
            return 1;
        }
        arrive += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const auto gone = Clock::now();
        visitor.disconnect();
        if (!everyoneHeard(crowd)) {
            std::fprintf(stderr, "nearby fan-out bench: the departure did not reach everybody\n");
            return 1;
        }
        leave += std::chrono::duration<double, std::milli>(Clock::now() - gone).count();
    }
    std::printf("nearby fan-out to %d characters of one location: arrival %.2f ms, departure %.2f ms (mean of %d)\n",
                kCrowd, arrive / kRounds, leave / kRounds, kRounds);
    return server.stop() == 0 ? 0 : 1;
}
