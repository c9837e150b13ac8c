// What an account and a character cost the double, and what the account requests cost against the
// store's size. At each size (player accounts, a character on each up to the characters' bound):
// the heap, the resident size and the store (state.db with its log, checkpointed) that an account
// with its cookie and a character with its cookie add while the store is built live, and the same
// of the store loaded from its folder by a fresh process (this program again, with --load=DIR),
// with the load's time and the first nick look-up after it; then "createAccount", "login" and
// "createUser" through the account endpoint: the time of each (the password's hashing, which runs
// without the state lock, printed apart) and the account and character records each visited.
// Each size runs in a process of its own. Prints the figures; times nothing as a test.
//
//     bench_account_cost_bench [--accounts=N]... [--characters=N]   (default: 0, 20000, 86400; 20000)

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/StateDatabase.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Form = std::vector<std::pair<std::string, std::string>>;
using qm::devserver::AccountEndpoint;
using qm::devserver::AccountStore;

/// The heap in use, in bytes (the allocator's own count, mapped blocks included).
double heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

/// The resident size, in bytes.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double msSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

/// The store's files on disk, in bytes, after the log was emptied into the database.
double storeBytes(AccountStore& store, const std::string& dir) {
    if (!store.database()->checkpoint()) {
        std::fprintf(stderr, "account cost bench: the checkpoint failed\n");
        std::exit(1);
    }
    double bytes = 0;
    for (const char* name : {"state.db", "state.db-wal"}) {
        std::error_code error;
        const auto size = std::filesystem::file_size(dir + "/" + name, error);
        if (!error) bytes += static_cast<double>(size);
    }
    return bytes;
}

void commitOrExit(AccountStore& store) {
    if (!store.commitChange()) {
        std::fprintf(stderr, "account cost bench: a commit failed\n");
        std::exit(1);
    }
}

/// --load=DIR: loads the store of the folder and prints "<heap> <resident> <load ms> <first nick
/// look-up ms>", what the load added in this fresh process.
int loadOnly(const std::string& dir) {
    const double heap0 = heapBytes();
    const double resident0 = residentBytes();
    const auto begin = Clock::now();
    AccountStore store;
    std::string error;
    if (!store.load(dir, error)) {
        std::fprintf(stderr, "account cost bench: %s\n", error.c_str());
        return 1;
    }
    const double loadMs = msSince(begin);
    const auto first = Clock::now();
    const bool taken = store.nickTaken("Новичок");
    const double firstMs = msSince(first);
    std::printf("%.0f %.0f %.1f %.3f\n", heapBytes() - heap0, residentBytes() - resident0, loadMs, firstMs);
    return taken ? 1 : 0;
}

/// Runs this program again with the arguments (its standard output into `out` unless empty);
/// whether it ran and exited 0.
bool runSelf(const std::vector<std::string>& args, const std::string& out = {}) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::vector<char*> argv = {const_cast<char*>(self.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!out.empty())
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::fflush(stdout);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Loads the folder's store in a fresh process (--load=DIR) and reads its figures.
bool loadedFigures(const std::string& dir, double figures[4]) {
    const std::string out = dir + "/../load-figures.txt";
    if (!runSelf({"--load=" + dir}, out)) return false;
    std::ifstream in(out);
    return static_cast<bool>(in >> figures[0] >> figures[1] >> figures[2] >> figures[3]);
}

/// The account requests through the endpoint on the store: the mean time and records visited of
/// each of `times` calls of createAccount, login and createUser, and the mean time of one hashing.
void requests(AccountStore& store, int accounts) {
    std::mutex state;
    AccountEndpoint endpoint(
        store, qm::devserver::EndpointSettings{},
        [](int) { return std::make_pair(std::string("k"), std::string("c")); },
        [](const std::string&) { return true; });
    endpoint.setPlayerAccountsBound(std::numeric_limits<std::size_t>::max());
    endpoint.setAccountsPerWindow(std::numeric_limits<std::size_t>::max());
    endpoint.setCharactersBound(std::numeric_limits<std::size_t>::max());
    const double now = 1.7e9;
    auto call = [&](const std::string& action, const Form& form, const std::string& cookie) {
        std::unique_lock<std::mutex> lock(state);
        const core::Amf reply = endpoint.handle(action, form, cookie, now, lock);
        if (!reply.get("status").toBool()) {
            std::fprintf(stderr, "account cost bench: %s refused: %s\n", action.c_str(),
                         reply.get("error").toString().c_str());
            std::exit(1);
        }
        return reply;
    };
    auto visited = [&] { return static_cast<double>(AccountStore::recordsWalked() + store.indexVisits()); };
    constexpr int kTimes = 10;
    (void)store.nickTaken("Новичок");  // what the fill changed is indexed
    std::vector<std::string> cookies;
    double ms[3] = {0, 0, 0}, visits[3] = {0, 0, 0};
    for (int i = 0; i < kTimes; ++i) {
        const std::string email = "bench" + std::to_string(i) + "@example.ru";
        const Form form = {{"email", email}, {"password", "bench-pass-1"}};
        double v = visited();
        auto begin = Clock::now();
        cookies.push_back("account=" + call("createAccount", form, {}).get("setCookie[account]").toString());
        ms[0] += msSince(begin);
        visits[0] += visited() - v;
        v = visited();
        begin = Clock::now();
        call("login", form, {});
        ms[1] += msSince(begin);
        visits[1] += visited() - v;
    }
    for (int i = 0; i < kTimes; ++i) {
        const Form form = {{"nick", "Новичок" + std::to_string(i)}, {"kind", "1"}, {"gender", "1"}};
        const double v = visited();
        const auto begin = Clock::now();
        call("createUser", form, cookies[static_cast<std::size_t>(i)]);
        ms[2] += msSince(begin);
        visits[2] += visited() - v;
    }
    // The look-ups alone, refused before any hashing: a taken e-mail's sign-up, an unknown one's login.
    auto refusedMs = [&](const std::string& action, const Form& form) {
        const auto begin = Clock::now();
        for (int i = 0; i < kTimes * 10; ++i) {
            std::unique_lock<std::mutex> lock(state);
            if (endpoint.handle(action, form, {}, now, lock).get("status").toBool()) {
                std::fprintf(stderr, "account cost bench: %s was not refused\n", action.c_str());
                std::exit(1);
            }
        }
        return msSince(begin) * 1000 / (kTimes * 10);
    };
    const double takenUs =
        refusedMs("createAccount", {{"email", "bench0@example.ru"}, {"password", "bench-pass-1"}});
    const double unknownUs =
        refusedMs("login", {{"email", "nobody@example.ru"}, {"password", "bench-pass-1"}});
    const auto hashing = Clock::now();
    for (int i = 0; i < kTimes; ++i) (void)AccountStore::hashPassword("bench-pass-1");
    const double hashMs = msSince(hashing) / kTimes;
    std::printf(
        "account cost, %6d accounts: createAccount %.2f ms (%.0f records), login %.2f ms (%.0f records), "
        "createUser %.2f ms (%.0f records); a password's hashing %.2f ms; refused before hashing: "
        "createAccount of a taken e-mail %.1f us, login of an unknown one %.1f us\n",
        accounts, ms[0] / kTimes, visits[0] / kTimes, ms[1] / kTimes, visits[1] / kTimes, ms[2] / kTimes,
        visits[2] / kTimes, hashMs, takenUs, unknownUs);
}

/// One size: N accounts (each with an account cookie, as "createAccount" leaves it), then a
/// character on each up to `characterBound` (with its user cookie, as "createUser" leaves it).
int measure(const std::string& dir, int accounts, int characterBound) {
    std::filesystem::create_directories(dir);
    auto store = std::make_unique<AccountStore>();
    std::string error;
    if (!store->load(dir, error)) {
        std::fprintf(stderr, "account cost bench: %s\n", error.c_str());
        return 1;
    }
    const qm::devserver::PasswordHash password = AccountStore::hashPassword("bench-pass-1");
    const double now = 1.7e9;
    constexpr int kBatch = 500;  // accounts a transaction
    const int characters = std::min(accounts, characterBound);

    const double heap0 = heapBytes();
    const double resident0 = residentBytes();
    const double disk0 = storeBytes(*store, dir);
    std::vector<int> ids;
    for (int i = 0; i < accounts; ++i) {
        if (i % kBatch == 0) store->beginChange();
        qm::devserver::Account& a =
            store->createAccount("player" + std::to_string(i) + "@example.ru", password);
        a.createTime = now;
        ids.push_back(a.id);
        store->issueAccountCookie(a.id, now);
        if (i % kBatch == kBatch - 1 || i + 1 == accounts) commitOrExit(*store);
    }
    (void)store->nickTaken("Новичок");
    const double heap1 = heapBytes();
    const double resident1 = residentBytes();
    const double disk1 = storeBytes(*store, dir);
    for (int i = 0; i < characters; ++i) {
        if (i % kBatch == 0) store->beginChange();
        qm::devserver::Account* a = store->accountById(ids[static_cast<std::size_t>(i)]);
        const qm::devserver::Character& c =
            store->createCharacter(*a, "Игрок" + std::to_string(i), 1, 1, now);
        store->issueUserCookie(c.uid, now);
        if (i % kBatch == kBatch - 1 || i + 1 == characters) commitOrExit(*store);
    }
    (void)store->nickTaken("Новичок");
    const double heap2 = heapBytes();
    const double resident2 = residentBytes();
    const double disk2 = storeBytes(*store, dir);
    if (accounts > 0) {
        const double n = accounts, m = std::max(1, characters);
        std::printf(
            "account cost, %6d accounts: live: account heap %.0f B, resident %.0f B, store %.0f B; "
            "character heap %.0f B, resident %.0f B, store %.0f B; in all heap %.1f MB, resident %.1f MB, "
            "store %.1f MB\n",
            accounts, (heap1 - heap0) / n, (resident1 - resident0) / n, (disk1 - disk0) / n,
            (heap2 - heap1) / m, (resident2 - resident1) / m, (disk2 - disk1) / m, (heap2 - heap0) / 1e6,
            (resident2 - resident0) / 1e6, disk2 / 1e6);
    }
    requests(*store, accounts);
    store.reset();
    double loaded[4];
    if (!loadedFigures(dir, loaded)) {
        std::fprintf(stderr, "account cost bench: the load of %s failed\n", dir.c_str());
        return 1;
    }
    std::printf(
        "account cost, %6d accounts: loaded by a fresh process: heap %.1f MB, resident %.1f MB (built "
        "live: heap %.1f MB, resident %.1f MB), in %.0f ms; the first nick look-up after it %.2f ms\n",
        accounts, loaded[0] / 1e6, loaded[1] / 1e6, (heap2 - heap0) / 1e6, (resident2 - resident0) / 1e6,
        loaded[2], loaded[3]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    int characterBound = static_cast<int>(AccountEndpoint::kCharactersInAll);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--load=", 0) == 0) return loadOnly(arg.substr(7));
        if (arg.rfind("--accounts=", 0) == 0) sizes.push_back(std::atoi(arg.c_str() + 11));
        if (arg.rfind("--characters=", 0) == 0) characterBound = std::atoi(arg.c_str() + 13);
    }
    if (sizes.empty()) sizes = {0, 20000, static_cast<int>(AccountEndpoint::kPlayerAccounts)};
    // Each size in a fresh process of its own, so that one's freed memory is not the next one's.
    if (sizes.size() > 1) {
        int status = 0;
        for (int size : sizes)
            if (!runSelf(
                    {"--accounts=" + std::to_string(size), "--characters=" + std::to_string(characterBound)}))
                status = 1;
        return status;
    }
    char pattern[] = "/tmp/qm_bench_cost_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return 1;
    const std::string root = made;
    int status = 0;
    for (int size : sizes)
        if (size >= 0) status |= measure(root + "/store" + std::to_string(size), size, characterBound);
    std::filesystem::remove_all(root);
    return status;
}
