#include "devserver/server/CommandCommit.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/StateDatabase.h"

namespace qm::devserver {

namespace {

void undoAll(CommandCall& call, AuctionHouse& auction, const std::function<void()>& undoMemory) {
    auction.undoChange();
    if (call.clans) call.clans->undoChange();
    if (undoMemory) undoMemory();
}

}  // namespace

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
                              call.clans ? call.clans->database().get() : nullptr})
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
    if (kept && call.clans && !call.clans->writeChange()) kept = false;
    for (std::size_t i = 0; i < begun; ++i) {
        if (kept)
            kept = databases[i]->commit();
        else
            databases[i]->rollback();
    }
    if (kept) {
        auction.endChange();
        if (call.clans) call.clans->endChange();
        return;
    }
    for (auto& [uid, character] : before)
        if (Character* c = store.character(uid)) *c = std::move(character);
    undoAll(call, auction, undoMemory);
    call.fail(text::kStoreFailed);
    call.events.clear();
    call.eventsBefore.clear();
    call.othersEvents.clear();
    call.replyFields = core::Amf(core::AmfKind::Array);
}

}  // namespace qm::devserver
