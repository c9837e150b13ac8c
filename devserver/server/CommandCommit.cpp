#include "devserver/server/CommandCommit.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

void keepCommandChanges(CommandCall& call, int callerUid, AccountStore& store, AuctionHouse& auction) {
    if (!call.ok) {
        auction.undoChange();
        if (call.clans) call.clans->undoChange();
        return;
    }
    Character* caller = store.character(callerUid);
    if (!caller) {
        auction.undoChange();
        if (call.clans) call.clans->undoChange();
        call.fail(text::kStoreFailed);
        return;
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
    std::vector<int> written;
    bool kept = true;
    for (int accountId : accounts) {
        if (!store.saveAccount(accountId)) {
            kept = false;
            break;
        }
        written.push_back(accountId);
    }
    if (!kept)
        auction.undoChange();
    else if (!auction.commitChange())
        kept = false;  // the house put its lots back itself
    // The clan goes last: it puts itself back when it cannot be written.
    if (call.clans) {
        if (!kept)
            call.clans->undoChange();
        else if (!call.clans->commitChange())
            kept = false;
    }
    if (!kept) {
        for (auto& [uid, character] : before)
            if (Character* c = store.character(uid)) *c = std::move(character);
        for (int accountId : written) store.saveAccount(accountId);
    }
    if (kept) return;
    call.fail(text::kStoreFailed);
    call.events.clear();
    call.eventsBefore.clear();
    call.othersEvents.clear();
    call.replyFields = core::Amf(core::AmfKind::Array);
}

}  // namespace qm::devserver
