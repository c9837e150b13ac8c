// What an account and a character cost the double: the heap and the store (state.db with its log,
// checkpointed) that a player account with its cookie and a character with its cookie add, the
// heap of the nick forms the nick look-up keeps per character, and the time of one look-up of a
// new nick against every character, measured at two sizes of the store. Prints the figures; times
// nothing as a test.
//
//     bench_account_cost_bench [--accounts=N]...

#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "devserver/server/AccountStore.h"
#include "devserver/server/StateDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;
using qm::devserver::AccountStore;

/// The heap in use, in bytes (the allocator's own count, mapped blocks included).
double heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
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

/// One size: N accounts (each with an account cookie, as "createAccount" leaves it), then a
/// character on each (with its user cookie, as "createUser" leaves it), then a nick look-up.
int measure(const std::string& dir, int accounts) {
    std::filesystem::create_directories(dir);
    AccountStore store;
    std::string error;
    if (!store.load(dir, error)) {
        std::fprintf(stderr, "account cost bench: %s\n", error.c_str());
        return 1;
    }
    const qm::devserver::PasswordHash password = AccountStore::hashPassword("bench-pass-1");
    const double now = 1.7e9;
    constexpr int kBatch = 500;  // accounts a transaction

    const double heap0 = heapBytes();
    const double disk0 = storeBytes(store, dir);
    std::vector<int> ids;
    for (int i = 0; i < accounts; ++i) {
        if (i % kBatch == 0) store.beginChange();
        qm::devserver::Account& a = store.createAccount("player" + std::to_string(i) + "@example.ru", password);
        a.createTime = now;
        ids.push_back(a.id);
        store.issueAccountCookie(a.id, now);
        if (i % kBatch == kBatch - 1 || i + 1 == accounts) commitOrExit(store);
    }
    const double heap1 = heapBytes();
    const double disk1 = storeBytes(store, dir);
    for (int i = 0; i < accounts; ++i) {
        if (i % kBatch == 0) store.beginChange();
        qm::devserver::Account* a = store.accountById(ids[static_cast<std::size_t>(i)]);
        const qm::devserver::Character& c = store.createCharacter(*a, "Игрок" + std::to_string(i), 1, 1, now);
        store.issueUserCookie(c.uid, now);
        if (i % kBatch == kBatch - 1 || i + 1 == accounts) commitOrExit(store);
    }
    const double heap2 = heapBytes();
    const double disk2 = storeBytes(store, dir);
    // The first look-up makes the forms of every nick, the next ones only compare them.
    const auto first = Clock::now();
    const bool taken = store.nickTaken("Новичок");
    const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - first).count();
    const double heap3 = heapBytes();
    constexpr int kLookUps = 20;
    const auto begin = Clock::now();
    for (int i = 0; i < kLookUps; ++i) (void)store.nickTaken("Новичок" + std::to_string(i));
    const double lookUpMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count() / kLookUps;
    if (taken) std::fprintf(stderr, "account cost bench: a free nick counted as taken\n");

    const double n = accounts;
    std::printf("account cost, %6d accounts: account heap %.0f B, store %.0f B; character heap %.0f B, store %.0f B; "
                "nick forms heap %.0f B a character\n",
                accounts, (heap1 - heap0) / n, (disk1 - disk0) / n, (heap2 - heap1) / n, (disk2 - disk1) / n,
                (heap3 - heap2) / n);
    std::printf("account cost, %6d accounts: nick look-up %.2f ms (the first, making the forms, %.0f ms); "
                "store %.1f MB, heap %.1f MB\n",
                accounts, lookUpMs, firstMs, disk2 / 1e6, (heap3 - heap0) / 1e6);
    return taken ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--accounts=", 0) == 0) sizes.push_back(std::atoi(arg.c_str() + 11));
    }
    if (sizes.empty()) sizes = {2000, 20000};
    char pattern[] = "/tmp/qm_bench_cost_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return 1;
    const std::string root = made;
    int status = 0;
    for (int size : sizes)
        if (size > 0) status |= measure(root + "/store" + std::to_string(size), size);
    std::filesystem::remove_all(root);
    return status;
}
