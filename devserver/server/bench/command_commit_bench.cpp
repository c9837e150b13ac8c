// The cost of keeping one command's changes: a command that changes two characters, a lot and the
// clan, committed as the double commits it (one database transaction, synchronous FULL) against the
// earlier way (each changed record its own file, written atomically and synced, one after the
// other). Prints commands per second of each on the benchmark's own data; times nothing as a test.

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/CommandCommit.h"
#include "devserver/server/DataFiles.h"
#include "devserver/server/GameCommands.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace qm::devserver;

/// A directory of no other characters.
struct NoPlayers : PlayerDirectory {
    const Character* findByNick(const std::string&) const override { return nullptr; }
    bool isOnline(int) const override { return false; }
};

constexpr double kNow = 1.7e9;
constexpr int kCommands = 300;

std::string makeFolder(const char* tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("qm-commit-") + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

double perSecond(int times, const std::function<bool(int)>& f) {
    const auto begin = Clock::now();
    for (int i = 0; i < times; ++i)
        if (!f(i)) {
            std::fprintf(stderr, "command commit bench: a commit failed\n");
            std::exit(1);
        }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return seconds > 0 ? times / seconds : 0;
}

}  // namespace

int main() {
    const std::string dbDir = makeFolder("db");
    const std::string fileDir = makeFolder("files");
    AccountStore store;
    AuctionHouse house;
    ClanStore clans;
    std::string error;
    if (!store.load(dbDir, error) || !house.load(dbDir, kNow, error) || !clans.load(dbDir, error)) {
        std::fprintf(stderr, "command commit bench: %s\n", error.c_str());
        return 1;
    }
    store.beginChange();
    const int payer = store.createCharacter(store.createAccount("payer@example.ru", PasswordHash{}), "Плательщик", 1, 1, kNow).uid;
    const int payee = store.createCharacter(store.createAccount("payee@example.ru", PasswordHash{}), "Получатель", 1, 1, kNow).uid;
    if (!store.commitChange()) return 1;
    const int lotId = house.lots().begin()->first;

    // The double's way: one transaction per command (no other characters, no staff).
    SessionState session;
    const NoPlayers nobody;
    const std::vector<std::string> none;
    const std::vector<std::pair<std::string, std::string>> noAccess;
    const double withDatabase = perSecond(kCommands, [&](int) {
        Character draft = *store.character(payer);
        const core::Amf msg(core::AmfKind::Array);
        CommandCall call{draft, msg, kNow, session, {nobody, house, clans, none, noAccess, none}};
        const std::function<void()> undoMemory = commandMemorySnapshot(session);
        house.beginChange();
        clans.beginChange();
        draft.gameMoney -= 1;
        call.changed = true;
        call.othersChanges.emplace_back(payee, [](Character& c) { c.gameMoney += 1; });
        house.lotForChange(lotId)->price += 1;
        clans.setMoney(clans.money() + 1);
        keepCommandChanges(call, payer, store, house, undoMemory);
        return call.ok;
    });

    // The earlier way: the same records, a synced file each.
    const std::string accounts = fileDir + "/accounts";
    const std::string lots = fileDir + "/auction";
    std::filesystem::create_directory(accounts);
    std::filesystem::create_directory(lots);
    core::Amf lot(core::AmfKind::Array);
    lot["id"] = lotId;
    lot["price"] = 0;
    core::Amf clan(core::AmfKind::Array);
    clan["money"] = 0;
    const double withFiles = perSecond(kCommands, [&](int i) {
        core::Amf first(core::AmfKind::Array);
        first["characters"][std::to_string(payer)] = AccountStore::characterRecord(*store.character(payer));
        core::Amf second(core::AmfKind::Array);
        second["characters"][std::to_string(payee)] = AccountStore::characterRecord(*store.character(payee));
        lot["price"] = i;
        clan["money"] = i;
        return writeDurably(accounts, "1.amf", first) && writeDurably(accounts, "2.amf", second) &&
               writeDurably(lots, std::to_string(lotId) + ".amf", lot) && writeDurably(fileDir, "clans.amf", clan);
    });

    std::printf("command commit (two characters, a lot, the clan), %d commands each:\n", kCommands);
    std::printf("  one database transaction: %8.1f commands/s\n", withDatabase);
    std::printf("  a synced file per record: %8.1f commands/s\n", withFiles);
    std::error_code ignored;
    std::filesystem::remove_all(dbDir, ignored);
    std::filesystem::remove_all(fileDir, ignored);
    return 0;
}
