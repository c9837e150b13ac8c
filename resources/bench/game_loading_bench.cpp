// A whole game load of the static data: the configuration, the settings and all 184 tables
// (about 50,000 generated records) from the local HTTPS test server, then again from the file
// cache. Prints the wall time of each run and the peak resident memory; times nothing as a test.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "game/sender/CommandSender.h"
#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"
#include "protocol/session/SessionDescriptor.h"
#include "resources/AmfLoader.h"
#include "resources/CompareDataFilesLoader.h"
#include "resources/ConfigLoader.h"
#include "resources/EnterDataLookup.h"
#include "resources/LoadController.h"
#include "resources/ResourceManager.h"
#include "resources/SettingsLoader.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TempRoots.h"
#include "world/World.h"

namespace {

constexpr int kRecordsPerTable = 275;  // 184 tables: about 50,000 records

const char* const kKeys[] = {
#define QM_STATIC_TABLE(key, member, Suffix, Kind, Record, Name, Access, Store) key,
#include "world/StaticTables.def"
#undef QM_STATIC_TABLE
};

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

core::Amf table(int seed) {
    core::Amf value(core::AmfKind::Array);
    for (int id = 1; id <= kRecordsPerTable; ++id) {
        core::Amf& record = value[std::to_string(id)];
        record["id"] = id;
        record["title"] = "record " + std::to_string(seed * 1000 + id);
        record["level"] = id % 50;
        record["price"] = id * 1.5;
    }
    return value;
}

double runPhase() {
    const auto begin = std::chrono::steady_clock::now();
    LoadController controller;
    controller.start(
        {}, {std::make_shared<ConfigLoader>(),
             std::make_shared<SettingsLoader>(std::make_shared<CompareDataFilesLoader>(nullptr, nullptr)),
             std::make_shared<AmfLoader>()});
    while (!controller.isIdle()) {
        MainThreadQueue::getInstance()->drain();
        ResourceManager::getInstance()->update();
        Model::getInstance()->flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

}  // namespace

int main() {
    qm::test::TempRoots roots;
    qm::test::HttpTestServer server;
    Varnok::Network::NetworkManager::getInstance();
    Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());

    core::Amf config;
    config["settings"]["pathAmfObjects"] = "data/";
    int seed = 0;
    for (const char* key : kKeys) {
        config["templates"][key]["mtime"] = 100;
        server.addFile(std::string("/data/") + key + ".amf", qm::test::encodeAmf(table(++seed)));
    }
    server.addFile("/Config.amf", qm::test::encodeAmf(config));
    core::Amf reply;
    reply["game_domain"] = server.url("/");
    reply["info_domain"] = server.url("/");
    reply["config"] = "Config.amf?ux=1";
    CommandSender::getInstance()->setSession(SessionDescriptor::fromReply(reply));
    installEnterDataLookup();

    const double download = runPhase();
    // Let the cache writes finish before the second run.
    for (const char* key : kKeys)
        while (!ResourceManager::getInstance()->hasCachedFile(std::string("data/") + key + ".amf?ux=100",
                                                              true)) {
            MainThreadQueue::getInstance()->drain();
            ResourceManager::getInstance()->update();
            Model::getInstance()->flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    const std::size_t requests = server.requestCount();
    const double cached = runPhase();
    std::printf("game loading, %zu tables x %d records\n", sizeof(kKeys) / sizeof(kKeys[0]),
                kRecordsPerTable);
    std::printf("  from the server: %.3f s (%zu requests)\n", download, requests);
    std::printf("  from the cache:  %.3f s (%zu more requests)\n", cached, server.requestCount() - requests);
    std::printf("  peak resident memory: %ld KB\n", peakResidentKb());
    CommandSender::getInstance()->setSession(nullptr);
    return 0;
}
