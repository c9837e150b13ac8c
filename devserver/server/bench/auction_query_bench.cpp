// The auction house's cost against its size: "auctionQuery" over 10,000 lots (a title search,
// cut at 50, and a sorted history of 10,000 lots), the reply's encoding included, and the save of
// one changed lot with the 30 seeded lots and with 10,000. Prints the mean of each; times nothing as a test.

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "devserver/server/AuctionHouse.h"

namespace {

using Clock = std::chrono::steady_clock;
using qm::devserver::AuctionHouse;
using qm::devserver::AuctionLot;
using qm::devserver::AuctionQuery;

constexpr double kNow = 1.7e9;
constexpr int kBuyerUid = 5;

template <class F>
double meanMs(int runs, F&& f) {
    const auto start = Clock::now();
    for (int i = 0; i < runs; ++i) f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / runs;
}

/// Lots of the generated templates until the house holds `size`, each in the buyer's bids; kept
/// in memory only.
void fill(AuctionHouse& house, int size) {
    std::vector<int> seeded;
    for (const auto& entry : house.lots()) seeded.push_back(entry.first);
    for (int id : seeded) house.historyForChange(kBuyerUid, "myBids").push_back(id);
    int i = 0;
    while (static_cast<int>(house.lots().size()) < size) {
        AuctionLot& lot = house.addLot();
        lot.sellerNick = "Продавец";
        lot.itemTplId = i % 18 + 1;
        lot.price = 10 + i % 997;
        lot.buyout = i % 3 == 0 ? 0 : lot.price * 2;
        lot.end = kNow + 3600.0 * (1 + i % 47);
        house.historyForChange(kBuyerUid, "myBids").push_back(lot.id);
        ++i;
    }
}

}  // namespace

int main() {
    char pattern[] = "/tmp/qm_bench_auction_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return 1;
    const std::string root = made;
    int status = 0;
    for (int size : {30, 10000}) {
        const std::string dir = root + "/house" + std::to_string(size);
        std::filesystem::create_directories(dir);
        AuctionHouse house;
        std::string error;
        if (!house.load(dir, kNow, error)) {
            std::fprintf(stderr, "auction bench: %s\n", error.c_str());
            return 1;
        }
        fill(house, size);
        AuctionQuery search;
        search.title = "зелье";
        AuctionQuery history;
        history.mode = "myBids";
        history.order = "price";
        std::size_t bytes = 0;
        bool overflow = false;
        const double searchMs = meanMs(20, [&] {
            bytes = house.query(search, "Покупатель", kBuyerUid, kNow, overflow).encodeToVector().size();
        });
        const double historyMs = meanMs(5, [&] {
            bytes = house.query(history, "Покупатель", kBuyerUid, kNow, overflow).encodeToVector().size();
        });
        const int firstId = house.lots().begin()->first;
        const double saveMs = meanMs(20, [&] {
            house.beginChange();
            house.lotForChange(firstId)->price += 1;
            if (!house.commitChange()) status = 1;
        });
        std::printf("auction, %5d lots: title search %.2f ms, history of %d lots by price %.2f ms (%zu bytes), "
                    "one lot saved %.2f ms\n",
                    size, searchMs, size, historyMs, bytes, saveMs);
    }
    std::filesystem::remove_all(root);
    return status;
}
