// A whole game load of the static data against the development server on the large generated
// world (make_content --size=large, about 50,000 records): the configuration, the settings and all
// 184 tables over HTTPS from quillmoor-devserver on 127.0.0.1, then again from the file cache.
// Prints the generation time, the wall time of each run with the server's requests, then the
// parts of a start with a filled cache taken one after the other on this thread (file reads,
// decode, table readers, store setters replacing the stored tables, release of the decoded
// trees), and the peak resident memory. Then the same parts once in each of a number of fresh
// processes, table by table as a start runs them (a start from a filled cache: the files in the
// page cache, the process's memory touched for the first time), and a whole load from a copy of
// the filled cache in as many fresh processes, with their peak resident memory. Last it loads the
// world 50 times in a row, each time in a process of its own with a fresh cache, and prints how
// many loads ended. A load that does not end (a failed item waiting for a retry nobody gives)
// ends the benchmark with an error. Times nothing as a test.

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/any.hpp>
#include <boost/variant/get.hpp>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Hooks.h"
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
#include "world/World.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string selfPath() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string("./x");
}

std::string binDir() {
    const std::string self = selfPath();
    return self.substr(0, self.rfind('/'));
}

/// Runs a program with an argument vector (no shell) and waits; its exit code, -1 when it could
/// not run or a signal ended it.
int runProgram(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Runs a program with an argument vector (no shell), reads what it writes to its standard output
/// and waits; the output, empty when it could not run or did not end with exit code 0.
std::string runProgramOutput(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return {};
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string();
}

/// quillmoor-devserver as a child process: started with an argument vector, its start lines read
/// and its request log lines counted; stopped with SIGTERM.
class DevServer {
public:
    bool start(const std::vector<std::string>& options) {
        std::vector<std::string> argv = {binDir() + "/quillmoor-devserver"};
        argv.insert(argv.end(), options.begin(), options.end());
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return false;
        m_pid = fork();
        if (m_pid < 0) return false;
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            execv(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        m_reader = std::thread([this, fd = out[0]] { readLines(fd); });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cond.wait_for(lock, std::chrono::seconds(60), [this] { return m_ready || m_eof; });
        return m_ready && m_port > 0 && !m_caFile.empty();
    }
    int stop() {
        if (m_pid <= 0) return -1;
        kill(m_pid, SIGTERM);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
        m_pid = -1;
        if (m_reader.joinable()) m_reader.join();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~DevServer() { stop(); }

    int port() const { return m_port; }
    const std::string& caFile() const { return m_caFile; }
    /// Static file requests served so far.
    int requests() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    void readLines(int fd) {
        const std::string prefix = "quillmoor-devserver: ";
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof(buffer));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
                const std::string line = pending.substr(0, nl);
                std::lock_guard<std::mutex> lock(m_mutex);
                if (line.rfind(prefix + "https 127.0.0.1:", 0) == 0)
                    m_port = std::atoi(line.c_str() + prefix.size() + 16);
                else if (line.rfind(prefix + "ca ", 0) == 0)
                    m_caFile = line.substr(prefix.size() + 3);
                else if (line == prefix + "ready")
                    m_ready = true;
                else if (line.rfind("http GET ", 0) == 0 || line.rfind("http POST ", 0) == 0)
                    ++m_requests;
                m_cond.notify_all();
            }
        }
        close(fd);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_eof = true;
        m_cond.notify_all();
    }

    pid_t m_pid = -1;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_ready = false;
    bool m_eof = false;
    int m_port = 0;
    int m_requests = 0;
    std::string m_caFile;
};

/// The process's peak resident memory in KB: its own high-water mark (a child's getrusage figure
/// starts from its parent's).
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double secondsSince(Clock::time_point begin) {
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

void pumpOnce() {
    MainThreadQueue::getInstance()->drain();
    ResourceManager::getInstance()->update();
    Model::getInstance()->flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

/// A load that has not ended by then has a failed item waiting for a retry nobody gives.
constexpr double kPhaseLimitSeconds = 120;

/// The seconds of one whole load; -1 when it did not end within the limit.
double runPhase() {
    const auto begin = Clock::now();
    LoadController controller;
    controller.start(
        {}, {std::make_shared<ConfigLoader>(),
             std::make_shared<SettingsLoader>(std::make_shared<CompareDataFilesLoader>(nullptr, nullptr)),
             std::make_shared<AmfLoader>()});
    while (!controller.isIdle()) {
        if (secondsSince(begin) > kPhaseLimitSeconds) return -1;
        pumpOnce();
    }
    return secondsSince(begin);
}

/// Leaves at once: a stalled transfer may still hold the network thread.
[[noreturn]] void leave(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

/// Ends the benchmark with an error when a load did not end.
void requireEnded(double seconds, const char* phase, DevServer& server, const std::string& root) {
    if (seconds >= 0) return;
    std::fprintf(stderr, "game loading: the load %s did not end within %.0f s (a load item failed)\n", phase,
                 kPhaseLimitSeconds);
    server.stop();
    std::filesystem::remove_all(root);
    leave(1);
}

/// Seconds spent in each part of a cached start of the static tables.
struct TableParts {
    std::size_t tables = 0;
    std::size_t bytes = 0;
    double read = 0;
    double decode = 0;
    double readers = 0;
    double release = 0;
    double setters = 0;
    /// Minor page faults while the table readers ran.
    long readerFaults = 0;
};

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

/// The static tables of the content folder loaded the way the table loading step loads them. Part
/// by part: every file read, then every file decoded, every table read into its container, the
/// decoded trees released, and the containers handed to the store's setters (which replace the
/// tables the load before stored). As a start (`asAStart`): each table in turn read, decoded, read
/// into its container and its tree released, as the resource worker does, the parts' times
/// summed; then the setters.
TableParts measureTableParts(const std::string& content, bool asAStart) {
    // Registers every table and queues its request (nothing runs the requests here).
    AmfLoader loader;
    loader.start();
    World::getInstance()->setHoldGameStart(false);
    struct Table {
        std::string url;
        const AmfLoaderBase::LoaderEntry* entry;
        std::vector<char> bytes;
        core::Amf tree;
        boost::any container;
    };
    std::vector<Table> tables;
    for (const auto& [url, entry] : loader.getEntries()) tables.push_back(Table{url, &entry, {}, {}, {}});

    TableParts parts;
    const auto readFile = [&](Table& table) {
        // ".../<key>.amf?ux=<stamp>"
        const std::string path = table.url.substr(0, table.url.find('?'));
        const std::string name = path.substr(path.rfind('/') + 1);
        std::ifstream in(content + "/data/" + name, std::ios::binary);
        table.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        parts.bytes += table.bytes.size();
    };
    const auto decode = [](Table& table) {
        if (!table.bytes.empty()) table.tree.decode(table.bytes.data(), static_cast<int>(table.bytes.size()));
    };
    const auto convert = [&](Table& table) {
        if (table.bytes.empty()) return;
        table.container =
            boost::get<ResourcesNeedData::Amf>(table.entry->needData).convert(std::move(table.tree));
        ++parts.tables;
    };
    const auto release = [](Table& table) { table.tree = core::Amf(); };

    if (asAStart) {
        for (Table& table : tables) {
            auto begin = Clock::now();
            readFile(table);
            parts.read += secondsSince(begin);
            begin = Clock::now();
            decode(table);
            parts.decode += secondsSince(begin);
            begin = Clock::now();
            const long faults = minorFaults();
            convert(table);
            parts.readers += secondsSince(begin);
            parts.readerFaults += minorFaults() - faults;
            begin = Clock::now();
            release(table);
            table.bytes = std::vector<char>();
            parts.release += secondsSince(begin);
        }
    } else {
        auto begin = Clock::now();
        for (Table& table : tables) readFile(table);
        parts.read = secondsSince(begin);
        begin = Clock::now();
        for (Table& table : tables) decode(table);
        parts.decode = secondsSince(begin);
        begin = Clock::now();
        const long faults = minorFaults();
        for (Table& table : tables) convert(table);
        parts.readers = secondsSince(begin);
        parts.readerFaults = minorFaults() - faults;
        begin = Clock::now();
        for (Table& table : tables) release(table);
        parts.release = secondsSince(begin);
    }
    const auto begin = Clock::now();
    for (Table& table : tables)
        if (!table.container.empty()) table.entry->apply(table.container, table.url);
    parts.setters = secondsSince(begin);
    return parts;
}

std::string stampText(const core::Amf& value) {
    return std::to_string(static_cast<long long>(value.toDouble()));
}

/// The client's services against the server: the cache root (ending in "/"), the resource
/// root, the trusted CA and the enter reply's members the load reads.
void setUpClient(const std::string& cacheRoot, const std::string& resourceRoot, const std::string& caFile,
                 int port, const std::string& lang, const std::string& configStamp) {
    Utils::setCacheRootFunction([cacheRoot] { return cacheRoot; });
    Platform::setResourcePath(resourceRoot);
    Varnok::Network::NetworkManager::getInstance();
    Varnok::Network::CurlClient::setCaFile(caFile);
    const std::string domain = "https://127.0.0.1:" + std::to_string(port) + "/";
    core::Amf reply;
    reply["game_domain"] = domain;
    reply["info_domain"] = domain;
    reply["lang"] = lang;
    reply["config"] = lang + "/Config.amf?ux=" + configStamp;
    CommandSender::getInstance()->setSession(SessionDescriptor::fromReply(reply));
    installEnterDataLookup();
}

/// One load in this process (a child) from the cache folder it is given, fresh or filled: exit
/// code 0 when it ended. With `report` it writes the load's seconds and the process's peak
/// resident memory in KB on one line.
int oneLoad(char** argv, bool report) {
    const std::string cacheRoot = argv[5];
    std::filesystem::create_directories(cacheRoot + "cache");
    setUpClient(cacheRoot, argv[4], argv[3], std::atoi(argv[2]), argv[6], argv[7]);
    const double seconds = runPhase();
    if (seconds < 0) leave(1);
    CommandSender::getInstance()->setSession(nullptr);
    if (report) std::printf("%.6f %ld\n", seconds, peakResidentKb());
    leave(0);
}

/// The parts of a cached start once in this fresh process (a child) on the content folder's
/// tables, the server configuration read from the content's file: one line of figures.
int tablePartsOnce(const std::string& content, const std::string& lang, const std::string& cacheRoot) {
    core::Amf config;
    if (!config.loadFromFile(content + "/" + lang + "/Config.amf")) leave(1);
    Utils::setCacheRootFunction([cacheRoot] { return cacheRoot; });
    World::getInstance()->setServerConfig(std::move(config));
    const TableParts parts = measureTableParts(content, true);
    std::printf("%zu %zu %.6f %.6f %.6f %.6f %.6f %ld %ld\n", parts.tables, parts.bytes, parts.read,
                parts.decode, parts.readers, parts.release, parts.setters, parts.readerFaults,
                peakResidentKb());
    leave(0);
}

/// The middle value (the upper one of an even count); 0 for none.
template <class T>
T median(std::vector<T> values) {
    if (values.empty()) return T();
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Processes of their own per figure: as many as it takes to see the spread of a busy machine.
constexpr int kFreshProcesses = 14;

constexpr int kLoadsInARow = 50;

}  // namespace

int main(int argc, char** argv) {
    // --one-load PORT CA RESOURCES CACHE_ROOT LANG CONFIG_STAMP (--cached-load: the same, reported)
    if (argc == 8 && std::string(argv[1]) == "--one-load") return oneLoad(argv, false);
    if (argc == 8 && std::string(argv[1]) == "--cached-load") return oneLoad(argv, true);
    // --table-parts CONTENT LANG CACHE_ROOT
    if (argc == 5 && std::string(argv[1]) == "--table-parts")
        return tablePartsOnce(argv[2], argv[3], argv[4]);
    const std::string lang = "ru";
    char pattern[] = "/tmp/qm_bench_loading_XXXXXX";
    const std::string root = mkdtemp(pattern);
    const std::string content = root + "/content";
    const std::string cacheRoot = root + "/";
    std::filesystem::create_directories(cacheRoot + "cache");

    // The large world, written the way the build writes the small one.
    const auto generating = Clock::now();
    if (runProgram({binDir() + "/make_content", "--size=large", "--resource_root=" + root + "/resources",
                    "--content=" + content}) != 0) {
        std::fprintf(stderr, "game loading: make_content --size=large failed\n");
        std::filesystem::remove_all(root);
        return 1;
    }
    const double generated = secondsSince(generating);
    core::Amf stamps;
    core::Amf config;
    if (!stamps.loadFromFile(content + "/stamps.amf") ||
        !config.loadFromFile(content + "/" + lang + "/Config.amf")) {
        std::fprintf(stderr, "game loading: the generated content is unreadable\n");
        std::filesystem::remove_all(root);
        return 1;
    }
    std::size_t records = 0;
    for (const auto& [key, stamp] : config.get("templates").members()) {
        (void)stamp;
        core::Amf table;
        if (key == "dataFiles" || !table.loadFromFile(content + "/data/" + key + ".amf")) continue;
        for (const auto& member : table.members()) records += member.second.isArray();
        for (const auto& element : table.elements()) records += element.isArray();
    }

    DevServer server;
    if (!server.start({"--data=" + root + "/data", "--content=" + content, "--lang=" + lang})) {
        std::fprintf(stderr, "game loading: quillmoor-devserver did not start\n");
        server.stop();
        std::filesystem::remove_all(root);
        return 1;
    }

    const std::string configStamp = stampText(stamps.get(lang + "/Config.amf").get("stamp"));
    setUpClient(cacheRoot, root + "/resources", server.caFile(), server.port(), lang, configStamp);

    const double download = runPhase();
    requireEnded(download, "from the server", server, root);
    // Let the cache writes finish before the second run.
    const std::string tablePrefix = config.get("settings").get("pathAmfObjects").toString();
    const auto writing = Clock::now();
    for (const auto& [key, entry] : config.get("templates").members()) {
        if (key == "dataFiles") continue;
        const std::string path = tablePrefix + key + ".amf?ux=" + stampText(entry.get("mtime"));
        while (!ResourceManager::getInstance()->hasCachedFile(path, true) && secondsSince(writing) < 60)
            pumpOnce();
    }
    const int requests = server.requests();
    const double cached = runPhase();
    requireEnded(cached, "from the cache", server, root);
    const int cachedRequests = server.requests() - requests;
    const long cachedPeakKb = peakResidentKb();
    // The best of several rounds: the machine is shared, and every part is short. The loads ran
    // their readers on the resource threads, whose heaps this thread does not reuse: its own heap
    // grows over the first rounds until the tables' memory circulates within it.
    constexpr int kRounds = 10;
    TableParts parts = measureTableParts(content, false);
    for (int round = 1; round < kRounds; ++round) {
        const TableParts next = measureTableParts(content, false);
        parts.read = std::min(parts.read, next.read);
        parts.decode = std::min(parts.decode, next.decode);
        parts.readers = std::min(parts.readers, next.readers);
        parts.release = std::min(parts.release, next.release);
        parts.setters = std::min(parts.setters, next.setters);
        parts.readerFaults = std::min(parts.readerFaults, next.readerFaults);
        for (const auto settled = Clock::now(); secondsSince(settled) < 0.1;) pumpOnce();
    }
    // Whatever the store handed to the resource worker is released before the figures are taken.
    const auto settling = Clock::now();
    while (secondsSince(settling) < 0.5) pumpOnce();

    std::printf(
        "game loading against quillmoor-devserver, %zu tables, %zu records (make_content "
        "--size=large, generated in %.1f s)\n",
        config.get("templates").members().size() - 1, records, generated);
    std::printf("  from the server: %.3f s (%d requests)\n", download, requests);
    std::printf("  from the cache:  %.3f s (%d more requests)\n", cached, cachedRequests);
    std::printf("  a cached start part by part, %zu tables, %.1f MB, on one thread (best of %d rounds):\n",
                parts.tables, parts.bytes / 1e6, kRounds);
    std::printf("    file reads:    %7.1f ms\n", parts.read * 1e3);
    std::printf("    decode:        %7.1f ms (%.0f MB/s)\n", parts.decode * 1e3,
                parts.bytes / 1e6 / parts.decode);
    std::printf("    table readers: %7.1f ms (%.1f times the decode, %ld minor page faults)\n",
                parts.readers * 1e3, parts.readers / parts.decode, parts.readerFaults);
    std::printf(
        "    release of the decoded trees: %.1f ms (what the readers, which release a tree as they read it, "
        "left)\n",
        parts.release * 1e3);
    std::printf("    store setters on a reload (main thread): %.1f ms (%.2f times the decode)\n",
                parts.setters * 1e3, parts.setters / parts.decode);
    std::printf(
        "  peak resident memory: %ld KB after the two loads, %ld KB after the parts (which hold every "
        "file, tree and table at once)\n",
        cachedPeakKb, peakResidentKb());
    std::fflush(stdout);

    // The same parts once in each of a number of fresh processes.
    std::vector<double> freshDecode, freshReaders, freshRatio, freshSetters;
    std::vector<long> freshFaults, freshPeakKb;
    for (int i = 0; i < kFreshProcesses; ++i) {
        const std::string scratch = root + "/parts" + std::to_string(i) + "/";
        std::filesystem::create_directories(scratch + "cache");
        const std::string line = runProgramOutput({selfPath(), "--table-parts", content, lang, scratch});
        std::filesystem::remove_all(scratch);
        std::size_t freshTables = 0, freshBytes = 0;
        double read = 0, decode = 0, readers = 0, release = 0, setters = 0;
        long faults = 0, peakKb = 0;
        if (std::sscanf(line.c_str(), "%zu %zu %lf %lf %lf %lf %lf %ld %ld", &freshTables, &freshBytes, &read,
                        &decode, &readers, &release, &setters, &faults, &peakKb) != 9 ||
            decode <= 0) {
            std::fprintf(stderr, "game loading: the parts in fresh process %d gave no figures\n", i + 1);
            continue;
        }
        freshDecode.push_back(decode);
        freshReaders.push_back(readers);
        freshRatio.push_back(readers / decode);
        freshSetters.push_back(setters);
        freshFaults.push_back(faults);
        freshPeakKb.push_back(peakKb);
    }
    if (!freshRatio.empty()) {
        const auto low = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
        const auto high = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
        std::printf(
            "  the same parts once in each of %zu fresh processes, table by table as a start runs them "
            "(median, lowest-highest):\n",
            freshRatio.size());
        std::printf("    decode:        %7.1f ms (%.1f-%.1f)\n", median(freshDecode) * 1e3,
                    low(freshDecode) * 1e3, high(freshDecode) * 1e3);
        std::printf(
            "    table readers: %7.1f ms (%.1f-%.1f), %.2f times the decode (%.2f-%.2f), %ld minor page "
            "faults\n",
            median(freshReaders) * 1e3, low(freshReaders) * 1e3, high(freshReaders) * 1e3, median(freshRatio),
            low(freshRatio), high(freshRatio), median(freshFaults));
        std::printf("    store setters on a first load: %.1f ms\n", median(freshSetters) * 1e3);
        std::printf("    peak resident memory: %ld KB (%ld-%ld)\n", median(freshPeakKb),
                    *std::min_element(freshPeakKb.begin(), freshPeakKb.end()),
                    *std::max_element(freshPeakKb.begin(), freshPeakKb.end()));
    }

    // Whole loads from a copy of the filled cache, each in a fresh process.
    std::vector<double> cachedSeconds;
    std::vector<long> cachedLoadPeakKb;
    for (int i = 0; i < kFreshProcesses; ++i) {
        const std::string copy = root + "/cached" + std::to_string(i) + "/";
        std::filesystem::create_directories(copy);
        std::filesystem::copy(cacheRoot + "cache", copy + "cache", std::filesystem::copy_options::recursive);
        const std::string line =
            runProgramOutput({selfPath(), "--cached-load", std::to_string(server.port()), server.caFile(),
                              root + "/resources", copy, lang, configStamp});
        std::filesystem::remove_all(copy);
        double seconds = 0;
        long peakKb = 0;
        if (std::sscanf(line.c_str(), "%lf %ld", &seconds, &peakKb) != 2) {
            std::fprintf(stderr, "game loading: the load from the cache in fresh process %d did not end\n",
                         i + 1);
            continue;
        }
        cachedSeconds.push_back(seconds);
        cachedLoadPeakKb.push_back(peakKb);
    }
    if (!cachedSeconds.empty())
        std::printf(
            "  a whole load from the filled cache in each of %zu fresh processes: %.3f s (%.3f-%.3f), peak "
            "resident memory %ld KB (%ld-%ld)\n",
            cachedSeconds.size(), median(cachedSeconds),
            *std::min_element(cachedSeconds.begin(), cachedSeconds.end()),
            *std::max_element(cachedSeconds.begin(), cachedSeconds.end()), median(cachedLoadPeakKb),
            *std::min_element(cachedLoadPeakKb.begin(), cachedLoadPeakKb.end()),
            *std::max_element(cachedLoadPeakKb.begin(), cachedLoadPeakKb.end()));
    std::fflush(stdout);
    CommandSender::getInstance()->setSession(nullptr);

    // Loads in a row, each from a fresh cache in a process of its own.
    int ended = 0;
    const auto looping = Clock::now();
    for (int i = 1; i <= kLoadsInARow; ++i) {
        const std::string loopCache = root + "/loop" + std::to_string(i) + "/";
        if (runProgram({selfPath(), "--one-load", std::to_string(server.port()), server.caFile(),
                        root + "/resources", loopCache, lang, configStamp}) == 0)
            ++ended;
        else
            std::fprintf(stderr, "game loading: load %d in a row did not end\n", i);
        std::filesystem::remove_all(loopCache);
    }
    std::printf("  %d loads in a row from a fresh cache: %d ended, %d did not (%.1f s)\n", kLoadsInARow,
                ended, kLoadsInARow - ended, secondsSince(looping));
    const int exitCode = server.stop();
    std::filesystem::remove_all(root);
    return exitCode == 0 && ended == kLoadsInARow ? 0 : 1;
}
