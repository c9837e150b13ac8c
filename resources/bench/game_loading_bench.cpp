// A whole game load of the static data: the configuration, the settings and all 184 tables
// (about 50,000 generated records) from a local HTTP server on 127.0.0.1, then again from the file
// cache. Prints the wall time of each run and the peak resident memory; times nothing as a test.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <atomic>
#include <filesystem>
#include <map>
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
#include "base/PlatformFiles.h"
#include "core/utils/Hooks.h"
#include "world/World.h"

namespace {

/// Serves fixed files over plain HTTP, one request per connection, on 127.0.0.1.
class FileServer {
public:
    explicit FileServer(std::map<std::string, std::string> files) : m_files(std::move(files)) {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        listen(m_socket, 64);
        m_thread = std::thread([this] { run(); });
    }
    ~FileServer() {
        m_stop = true;
        shutdown(m_socket, SHUT_RDWR);
        close(m_socket);
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    int requests() const { return m_requests; }

private:
    void run() {
        while (!m_stop) {
            const int client = accept(m_socket, nullptr, nullptr);
            if (client < 0) continue;
            std::thread([this, client] { answer(client); }).detach();
        }
    }
    void answer(int client) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        ++m_requests;
        const std::size_t begin = request.find(' ') + 1;
        std::string path = request.substr(begin, request.find(' ', begin) - begin);
        path = path.substr(0, path.find('?'));
        const auto it = m_files.find(path);
        const std::string body = it == m_files.end() ? std::string() : it->second;
        const std::string reply =
            std::string(it == m_files.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
            "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        for (std::size_t sent = 0; sent < reply.size();) {
            const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        close(client);
    }

    std::map<std::string, std::string> m_files;
    int m_socket = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

std::string encode(const core::Amf& value) {
    const std::vector<std::uint8_t> bytes = value.encodeToVector();
    return std::string(bytes.begin(), bytes.end());
}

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
    char pattern[] = "/tmp/qm_bench_loading_XXXXXX";
    const std::string root = mkdtemp(pattern);
    const std::string cacheRoot = root + "/";
    std::filesystem::create_directories(cacheRoot + "cache");
    Utils::setCacheRootFunction([cacheRoot] { return cacheRoot; });
    Platform::setResourcePath(root + "/resources");
    Varnok::Network::NetworkManager::getInstance();

    std::map<std::string, std::string> files;
    core::Amf config;
    config["settings"]["pathAmfObjects"] = "data/";
    int seed = 0;
    for (const char* key : kKeys) {
        config["templates"][key]["mtime"] = 100;
        files[std::string("/data/") + key + ".amf"] = encode(table(++seed));
    }
    files["/Config.amf"] = encode(config);
    FileServer server(std::move(files));
    core::Amf reply;
    reply["game_domain"] = server.url();
    reply["info_domain"] = server.url();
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
    const int requests = server.requests();
    const double cached = runPhase();
    std::printf("game loading, %zu tables x %d records\n", sizeof(kKeys) / sizeof(kKeys[0]),
                kRecordsPerTable);
    std::printf("  from the server: %.3f s (%d requests)\n", download, requests);
    std::printf("  from the cache:  %.3f s (%d more requests)\n", cached, server.requests() - requests);
    std::printf("  peak resident memory: %ld KB\n", peakResidentKb());
    CommandSender::getInstance()->setSession(nullptr);
    std::filesystem::remove_all(root);
    return 0;
}
