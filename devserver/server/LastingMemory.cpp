/*
 * Carries session memory over to database rows and back. Attaching reads the queue bids and dice
 * stakes, hands the bids to the session, refunds the stakes, and then registers a syncer that
 * compares current rows with those last kept and sends the differences. The same session state can
 * be copied and put back through a snapshot, or searched for a player's uid.
 */
#include "devserver/server/LastingMemory.h"

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/StateDatabase.h"

namespace qm::devserver {

namespace {

const char* const kSyncerName = "lastingMemory";
const char* const kQueueBids = "queueBid";
const char* const kDiceStakes = "diceStake";

using Rows = std::map<std::string, std::vector<std::uint8_t>>;

// Rows are compared as encoded bytes, so one vector comparison tells whether a row changed.
Rows encoded(const std::map<std::string, core::Amf>& rows) {
    Rows out;
    for (const auto& [key, r] : rows) out[key] = r.encodeToVector();
    return out;
}

/// The rows of one kind as stored, and as written by the transaction under way.
struct HeldKind {
    const char* kind;
    std::function<std::map<std::string, core::Amf>()> current;
    Rows stored;
    Rows pending;

    // Puts new or changed rows, then erases those that left memory. With stored {a, b} and current
    // {b changed, c}, it puts b and c and erases a. `stored` stays untouched until settled().
    bool write(StateDatabase& db) {
        const std::map<std::string, core::Amf> now = current();
        pending = encoded(now);
        for (const auto& [key, bytes] : pending) {
            const auto it = stored.find(key);
            if (it != stored.end() && it->second == bytes) continue;
            if (!db.putHeld(kind, key, now.at(key))) return false;
        }
        for (const auto& [key, bytes] : stored)
            if (!pending.count(key) && !db.eraseHeld(kind, key)) return false;
        return true;
    }
    // Unless the write was kept, `stored` remains the base for comparison, so the next write finds
    // the same differences again.
    void settled(bool kept) {
        if (kept) stored = std::move(pending);
        pending.clear();
    }
};

}  // namespace

std::function<void()> SessionState::snapshot() {
    SessionParts& parts = *this;
    auto kept = [&parts] {
        // All three mutexes are taken together, which avoids deadlock and gives one consistent
        // copy. The returned function holds a reference to the session, which must outlive it.
        std::scoped_lock lock(parts.tokens.mutex, parts.farmAttacks.mutex, parts.diceGames.mutex);
        return std::make_shared<const SessionParts>(parts);
    }();
    return [&parts, kept] {
        std::scoped_lock lock(parts.tokens.mutex, parts.farmAttacks.mutex, parts.diceGames.mutex);
        parts = *kept;
    };
}

std::function<void()> commandMemorySnapshot(SessionState& session) { return session.snapshot(); }

bool commandStateNames(const SessionState& session, int uid) {
    if (tradeStateNames(session, uid) || healStateNames(session, uid) ||
        characterGroup(session, uid, false) || characterGroup(session, uid, true))
        return true;
    // Stakes are keyed by the uid as text; bids carry it in a field, hence the scan below.
    if (diceStakeRows(session).count(std::to_string(uid))) return true;
    for (const auto& [key, bid] : queueBidRows(session))
        if (bid.get("uid").toInt() == uid) return true;
    return false;
}

bool attachLastingMemory(StateDatabase& db, AccountStore& store, SessionState& session, std::string& error) {
    std::map<std::string, core::Amf> bids;
    std::map<std::string, core::Amf> stakes;
    if (!db.held(kQueueBids, bids) || !db.held(kDiceStakes, stakes)) {
        error = "cannot read the held state of " + db.path() + ": " + db.lastError();
        return false;
    }
    restoreQueueBids(session, bids);
    if (!stakes.empty()) {
        bool ok = db.begin();
        for (const auto& [key, r] : stakes) {
            if (!ok) break;
            Character* c = store.character(r.get("uid").toInt());
            const long long stake = r.get("stake").toInt();
            // A row without a character or with no positive stake pays nothing but is still
            // erased.
            if (c && stake > 0) {
                // Added as long long and capped: 2147483600 plus 100 gives 2147483647 instead of
                // overflowing.
                c->gameMoney = static_cast<int>(std::min<long long>(INT_MAX, c->gameMoney + stake));
                ok = store.saveAccount(c->accountId);
            }
            ok = ok && db.eraseHeld(kDiceStakes, key);
        }
        if (!ok) db.rollback();
        if (!ok || !db.commit()) {
            error = "cannot return the dice stakes in " + db.path() + ": " + db.lastError();
            return false;
        }
    }
    // Shared, because both callbacks must work on the same `stored` and `pending`.
    auto kinds = std::make_shared<std::vector<HeldKind>>();
    // Bids start from the rows just read; stakes start empty, as theirs were erased above.
    kinds->push_back({kQueueBids, [&session] { return queueBidRows(session); }, encoded(bids), {}});
    kinds->push_back({kDiceStakes, [&session] { return diceStakeRows(session); }, {}, {}});
    StateDatabase::Syncer syncer;
    syncer.write = [kinds](StateDatabase& on) {
        for (HeldKind& kind : *kinds)
            if (!kind.write(on)) return false;
        return true;
    };
    syncer.settled = [kinds](bool kept) {
        for (HeldKind& kind : *kinds) kind.settled(kept);
    };
    db.addSyncer(kSyncerName, std::move(syncer));
    return true;
}

void detachLastingMemory(StateDatabase& db) { db.removeSyncer(kSyncerName); }

}  // namespace qm::devserver
