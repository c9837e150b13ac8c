#include "devserver/server/CommandCommit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/BoundedLog.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/StateDatabase.h"

namespace qm::devserver {

namespace {

void undoAll(CommandCall& call, AuctionHouse& auction, const std::function<void()>& undoMemory) {
    auction.undoChange();
    call.clans.undoChange();
    if (undoMemory) undoMemory();
}

/// A line appended: the file and its size before, for taking it back.
struct Appended {
    std::string path;
    off_t before = 0;
};

void takeBack(const std::vector<Appended>& appended) {
    for (auto it = appended.rbegin(); it != appended.rend(); ++it)
        // A line that cannot be taken back stays; the command is refused all the same.
        if (::truncate(it->path.c_str(), it->before) != 0) continue;
}

/// Appends the call's file lines; false (the lines before taken back, `why` the line's failure)
/// when one cannot be written.
bool appendLines(const CommandCall& call, std::vector<Appended>& appended, std::string& why) {
    for (const CommandCall::FileLine& line : call.fileLines) {
        bool ok = false;
        const int fd = ::open(line.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        struct stat now {};
        if (fd >= 0 && ::fstat(fd, &now) == 0) {
            const std::string text = line.text + "\n";
            ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            ok = ::fsync(fd) == 0 && ok;
            appended.push_back({line.path, now.st_size});
        }
        if (fd >= 0) ::close(fd);
        if (!ok) {
            takeBack(appended);
            appended.clear();
            why = line.failure.empty() ? std::string(text::kStoreFailed) : line.failure;
            return false;
        }
    }
    return true;
}

/// Once the call is kept: each of its bounded files at its bound or past it becomes "<path>.1", the
/// older one dropped. Done only after the commit, so that a refused command drops nothing; a file
/// that cannot be moved aside stays and is moved at a later line.
void rotateFullFiles(const CommandCall& call) {
    for (const CommandCall::FileLine& line : call.fileLines) {
        struct stat st {};
        if (line.rotateAt <= 0 || ::stat(line.path.c_str(), &st) != 0 || st.st_size < line.rotateAt) continue;
        BoundedLog::rotate(line.path, 1);
    }
}

void runKept(CommandCall& call) {
    for (const std::function<void()>& step : call.onKept) step();
}

}  // namespace

void keepUnstoredCall(CommandCall& call) {
    if (!call.ok) return;
    std::vector<Appended> appended;
    std::string why;
    if (!appendLines(call, appended, why)) return call.fail(why);
    rotateFullFiles(call);
    runKept(call);
}

void keepCommandChanges(CommandCall& call, int callerUid, AccountStore& store, AuctionHouse& auction,
                        const std::function<void()>& undoMemory) {
    if (!call.ok) return undoAll(call, auction, undoMemory);
    Character* caller = store.character(callerUid);
    if (!caller) {
        undoAll(call, auction, undoMemory);
        call.fail(text::kStoreFailed);
        return;
    }
    // The databases written (one in a server: the stores share their folder's), each in one
    // transaction.
    std::vector<StateDatabase*> databases;
    for (StateDatabase* db : {store.database().get(), auction.database().get(),
                              call.clans.database().get()})
        if (db && std::find(databases.begin(), databases.end(), db) == databases.end()) databases.push_back(db);
    std::size_t begun = 0;
    bool kept = true;
    for (StateDatabase* db : databases) {
        if (!db->begin()) {
            kept = false;
            break;
        }
        ++begun;
    }
    // Every character the command touches, as it was, put back in place on a failure (the store's
    // own undo would make its characters anew under the pointers the server holds).
    std::map<int, Character> before;
    before.emplace(callerUid, *caller);
    std::vector<int> accounts;
    auto note = [&accounts](int accountId) {
        if (std::find(accounts.begin(), accounts.end(), accountId) == accounts.end()) accounts.push_back(accountId);
    };
    *caller = call.character;
    if (call.changed) note(caller->accountId);
    for (auto& [uid, change] : call.othersChanges) {
        Character* other = store.character(uid);
        if (!other) continue;
        before.emplace(uid, *other);
        change(*other);
        note(other->accountId);
    }
    for (int accountId : accounts)
        if (kept && !store.saveAccount(accountId)) kept = false;
    if (kept && !auction.writeChange()) kept = false;
    if (kept && !call.clans.writeChange()) kept = false;
    // The files' lines once every row is written, taken back when the commit fails.
    std::string why = text::kStoreFailed;
    std::vector<Appended> appended;
    if (kept && !appendLines(call, appended, why)) kept = false;
    for (std::size_t i = 0; i < begun; ++i) {
        if (kept)
            kept = databases[i]->commit();
        else
            databases[i]->rollback();
    }
    if (kept) {
        auction.endChange();
        call.clans.endChange();
        rotateFullFiles(call);
        runKept(call);
        return;
    }
    takeBack(appended);
    for (auto& [uid, character] : before)
        if (Character* c = store.character(uid)) *c = std::move(character);
    undoAll(call, auction, undoMemory);
    call.fail(why);
    call.events.clear();
    call.eventsBefore.clear();
    call.othersEvents.clear();
    call.replyFields = core::Amf(core::AmfKind::Array);
}

}  // namespace qm::devserver
