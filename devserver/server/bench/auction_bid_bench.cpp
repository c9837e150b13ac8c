// The cost of one "auctionBid" as the server runs it (the handler on a draft, then the caller, the
// outbid character and the lot written) with the seeded lots (about 30, the fewest a house holds) and with 10,000. Prints the
// mean of each; times nothing as a test.

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/CommandCommit.h"
#include "devserver/server/GameCommands.h"

namespace {

using namespace qm::devserver;
using Clock = std::chrono::steady_clock;

constexpr double kNow = 1.7e9;

class Players : public PlayerDirectory {
public:
    std::map<int, const Character*> byUid;
    const Character* findByNick(const std::string& nick) const override {
        for (const auto& [uid, c] : byUid)
            if (c->nick == nick) return c;
        return nullptr;
    }
    bool isOnline(int) const override { return true; }
    const Character* findByUid(int uid) const override {
        auto it = byUid.find(uid);
        return it == byUid.end() ? nullptr : it->second;
    }
};

/// Runs the command as the server does; false when it fails.
bool run(const CommandTable& table, AccountStore& store, AuctionHouse& house, Players& players,
         SessionState& session, int uid, const core::Amf& msg) {
    // No clan state and no staff: the bids touch neither.
    static ClanStore clans;
    static const std::vector<std::string> none;
    static const std::vector<std::pair<std::string, std::string>> noAccess;
    Character draft = *store.character(uid);
    CommandCall call{draft, msg, kNow, session, {players, house, clans, none, noAccess, none}};
    house.beginChange();
    if (const CommandHandler* handler = table.find(msg.get("cmd").toString())) (*handler)(call);
    keepCommandChanges(call, uid, store, house);
    return call.ok;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/qm_bench_auction_bid_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return 1;
    const std::string root = made;
    CommandTable table;
    addGameCommands(table);
    int status = 0;
    for (int size : {1, 10000}) {
        const std::string dir = root + "/" + std::to_string(size);
        std::filesystem::create_directories(dir + "/accounts");
        std::filesystem::create_directories(dir + "/lots");
        AccountStore store;
        AuctionHouse house;
        std::string error;
        if (!store.load(dir + "/accounts", error) || !house.load(dir + "/lots", kNow, error)) {
            std::fprintf(stderr, "auction bid bench: %s\n", error.c_str());
            return 1;
        }
        Players players;
        store.beginChange();
        int uids[2] = {};
        for (int i = 0; i < 2; ++i) {
            Account& account = store.createAccount("bidder" + std::to_string(i) + "@example.ru", PasswordHash{});
            Character& c = store.createCharacter(account, "Ставящий" + std::to_string(i), 1, 1, kNow);
            c.gameMoney = 2000000000;
            players.byUid[c.uid] = &c;
            uids[i] = c.uid;
        }
        store.commitChange();
        // The house filled to the size in memory; the bid's lot is one of them.
        house.beginChange();
        int target = 0;
        for (int i = 0; target == 0 || static_cast<int>(house.lots().size()) < size; ++i) {
            AuctionLot& lot = house.addLot();
            lot.sellerNick = "Продавец";
            lot.itemTplId = i % 18 + 1;
            lot.startPrice = lot.price = 10;
            lot.end = kNow + 3600.0 * (1 + i % 47);
            if (target == 0) target = lot.id;
        }
        house.commitChange();
        const int runs = 50;
        int price = 10;
        SessionState session;
        const auto start = Clock::now();
        for (int i = 0; i < runs; ++i) {
            price = AuctionHouse::minBid(house.lots().at(target));
            core::Amf msg(core::AmfKind::Array);
            msg["cmd"] = "auctionBid";
            msg["lotId"] = target;
            msg["price"] = price;
            if (!run(table, store, house, players, session, uids[i % 2], msg)) status = 1;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / runs;
        std::printf("auctionBid with its save, %5zu lots in the house: %.2f ms (last bid %d)\n", house.lots().size(),
                    ms, price);
    }
    std::filesystem::remove_all(root);
    return status;
}
