#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

const char* const kNoAuction = "Аукцион недоступен";

/// "auctionQuery": the running lots matching the filter (the search, at most 50) or one of the
/// character's histories, in the order asked for. The double takes nothing from the client but
/// the filter.
void auctionQuery(CommandCall& call) {
    if (!call.auction) return call.fail(kNoAuction);
    AuctionQuery q;
    std::string error;
    if (!readAuctionQuery(call.msg, q, error)) return call.fail(error);
    bool overflow = false;
    call.auction->renewExpired(call.now);
    call.replyFields["lots"] = call.auction->query(q, call.character.nick, call.character.uid, call.now, overflow);
    call.replyFields["overflow"] = overflow;
    call.note = (q.mode.empty() ? std::string("search") : q.mode) + " " + std::to_string(call.replyFields["lots"].size()) +
                (overflow ? "+" : "");
}

}  // namespace

void addAuctionCommands(CommandTable& table) { table.add("auctionQuery", auctionQuery); }

}  // namespace qm::devserver
