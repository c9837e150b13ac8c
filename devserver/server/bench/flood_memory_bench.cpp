// The double's memory under a mixed flood of a hostile local client: rounds of a fixed count of
// each kind (chat lines from 20 characters of 2 accounts, guests from new connections, garbage
// connections, 200 KB frames, wrong passwords, auction queries) while a plain player is served;
// prints the double's resident set after every round, then each second for a while after the
// flood. Runs the real server (bin/quillmoor-devserver) on 127.0.0.1; times nothing as a test.
//
//     bench_flood_memory_bench [--rounds=N] [--after=SECONDS]

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/net/FramedServer.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/PeerPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;
using qm::test::FramedClient;
using qm::test::PeerPlayer;

constexpr int kChatLines = 400;       // per round, spread over the chat characters
constexpr int kChatCharacters = 20;   // of two accounts
constexpr int kGuests = 150;          // each on a new connection
constexpr int kGarbageConnections = 2000;
constexpr int kBigFrames = 400;       // of 200 KB, each on a connection of its own
constexpr int kBigFrameBatch = 100;   // connections sending at once
constexpr int kWrongLogins = 20;
constexpr int kAuctionQueries = 400;

/// The resident set of the process in KiB (0 when unreadable).
long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

std::string authUrl(const qm::test::DevServerProcess& server, const std::string& action) {
    return server.baseUrl() + "/auth.php?action=" + action + "&output=amf";
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 10;
    int after = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0) rounds = std::stoi(arg.substr(9));
        if (arg.rfind("--after=", 0) == 0) after = std::stoi(arg.substr(8));
    }
    qm::test::DevServerProcess server;
    if (!server.start()) {
        std::fprintf(stderr, "flood memory bench: the server did not start\n%s\n", server.stderrText().c_str());
        return 1;
    }
    const auto begin = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - begin).count(); };
    std::printf("flood memory: start %.1f s rss %ld KiB\n", seconds(), residentKiB(server.pid()));

    // The plain player, and the chat flood's characters: ten for each of two accounts.
    PeerPlayer player(server);
    if (!player.signUp("plain@example.org", "Обычный") || !player.enter()) {
        std::fprintf(stderr, "flood memory bench: the plain player could not enter\n");
        return 1;
    }
    std::vector<std::unique_ptr<PeerPlayer>> talkers;
    for (int i = 0; i < kChatCharacters; ++i) {
        auto peer = std::make_unique<PeerPlayer>(server);
        if (!peer->signUp("talker" + std::to_string(i) + "@example.org", "Болтун" + std::to_string(i)) ||
            !peer->enter()) {
            std::fprintf(stderr, "flood memory bench: talker %d could not enter\n", i);
            return 1;
        }
        talkers.push_back(std::move(peer));
    }
    std::printf("flood memory: players in %.1f s rss %ld KiB\n", seconds(), residentKiB(server.pid()));

    const std::string bigFrame = qm::servernet::frameHeader(200 * 1024) + std::string(200 * 1024, '\x0c');
    double worstPlain = 0;
    for (int round = 1; round <= rounds; ++round) {
        for (int i = 0; i < kChatLines; ++i) {
            PeerPlayer& talker = *talkers[static_cast<std::size_t>(i % kChatCharacters)];
            core::Amf args(core::AmfKind::Array);
            args["msg"] = "флуд " + std::to_string(round) + "-" + std::to_string(i) + std::string(100, '!');
            args["channel"] = qm::devcontent::chatChannelFacts(std::string_view("area"))->channel;
            args["to"] = core::Amf(core::AmfKind::Array);
            args["cmd"] = "sendChatMessage";
            talker.send(args);
            if (i % kChatCharacters == kChatCharacters - 1)
                for (auto& t : talkers) t->poll();
        }
        for (auto& t : talkers) {
            t->poll(std::chrono::milliseconds(5));
            t->clearEvents();
        }
        for (int i = 0; i < kGuests; ++i)
            qm::test::request(authUrl(server, "createGuest"), server.caFile(), "kind=1&gender=1");
        for (int i = 0; i < kGarbageConnections; ++i) {
            FramedClient c(server.tcpPort());
            c.sendRaw(std::string("\xff\xff\xff\xffgarbage", 11));
        }
        // The large frames, a batch of connections at a time.
        for (int sent = 0; sent < kBigFrames; sent += kBigFrameBatch) {
            std::vector<std::unique_ptr<FramedClient>> batch;
            for (int i = 0; i < kBigFrameBatch; ++i) {
                batch.push_back(std::make_unique<FramedClient>(server.tcpPort()));
                batch.back()->sendRaw(bigFrame);
            }
            for (auto& c : batch) c->closedByPeer(std::chrono::seconds(2));
        }
        for (int i = 0; i < kWrongLogins; ++i)
            qm::test::request(authUrl(server, "login"), server.caFile(), "email=plain@example.org&password=wrong-one");
        for (int i = 0; i < kAuctionQueries; ++i) {
            core::Amf query(core::AmfKind::Array);
            query["search"] = "меч";
            player.call("auctionQuery", query);
        }
        player.clearEvents();
        // The plain player is still served.
        const auto asked = Clock::now();
        core::Amf ping(core::AmfKind::Array);
        ping["key"] = "k";
        ping["val"] = "v" + std::to_string(round);
        const auto answer = player.call("storeCustomData", ping);
        const double waited = std::chrono::duration<double>(Clock::now() - asked).count();
        if (waited > worstPlain) worstPlain = waited;
        std::printf("flood memory: round %d at %.1f s rss %ld KiB (plain player %s in %.3f s)\n", round, seconds(),
                    residentKiB(server.pid()), answer && answer->get("status").toBool() ? "answered" : "NOT answered",
                    waited);
        std::fflush(stdout);
    }
    for (int s = 1; s <= after; ++s) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::printf("flood memory: after the flood %d s rss %ld KiB\n", s, residentKiB(server.pid()));
    }
    std::printf("flood memory: %d rounds of %d chat lines, %d guests, %d garbage connections, %d 200 KB frames, "
                "%d wrong logins, %d auction queries; plain player's worst wait %.3f s\n",
                rounds, kChatLines, kGuests, kGarbageConnections, kBigFrames, kWrongLogins, kAuctionQueries, worstPlain);
    return server.stop() == 0 ? 0 : 1;
}
