#pragma once
// The double's auction house: its lots and each character's auction histories, one database row
// per lot and per character history (StateDatabase.h), so a save costs the same however many lots
// there are. A new database starts with the generated sellers' lots (or the "auction/" files of
// an earlier version); a generated lot whose end has passed is put up again. Not
// thread-safe: the server's one state lock guards it.

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/amf/Amf.h"

namespace qm::devserver {

struct Character;
class StateDatabase;

struct AuctionLot {
    int id = 0;
    int sellerUid = 0;  // 0: a generated seller
    std::string sellerNick;
    int sellerLevel = 0;
    int sellerKind = 0;
    std::string itemId;
    int itemTplId = 0;
    int count = 1;
    int durability = 0;
    double expireTime = 0;  // the item's end (server time); 0: none
    int startPrice = 0;
    int price = 0;   // the highest bid, or the start price without one
    int buyout = 0;  // 0: none
    double end = 0;  // server time
    int bidderUid = 0;
    std::string bidderNick;
    std::set<std::string> pastBidders;  // nicks that bid on it and were outbid
    std::string status;                 // "" while running; "normal", "buyout", "cancel"
    // The item record as the seller held it when the lot went up (undefined for a generated
    // seller): the buyer gets it whole.
    core::Amf item;
};

/// The filter of one "auctionQuery".
struct AuctionQuery {
    std::string mode;  // "", "myLots", "myBids", "myBuyings", "mySales"
    std::string title;
    int minLevel = 0;
    int maxLevel = 0;
    int kindId = 0;
    int categoryId = 0;
    std::set<int> qualities;
    std::set<int> trends;
    std::string order = "buyout";
};

class AuctionHouse {
public:
    /// The most lots a search sends.
    static constexpr std::size_t kSearchLimit = 50;
    static const char* const kHistoryModes[4];
    /// The least next bid: the start price without a bid, else the bid plus the larger of 1 and
    /// a twentieth.
    static int minBid(const AuctionLot& lot) {
        return lot.bidderNick.empty() ? lot.price : lot.price + std::max(1, lot.price / 20);
    }

    /// Reads the lots from the data folder's database (the first time: the "auction/" files of an
    /// earlier version, moved aside afterwards, or the generated lots); false (with a reason) when
    /// it cannot be read or written.
    bool load(const std::string& dataDir, double now, std::string& error);
    /// Generated lots whose end has passed run again for "auctionLotDuration"; each is saved, and
    /// one that cannot be saved stays as it was.
    void renewExpired(double now);

    /// The lots of the query as "auctionQuery" hands them out (an array in the query's order), for
    /// the caller; overflow: the search matched more than it sends.
    core::Amf query(const AuctionQuery& q, const std::string& callerNick, int callerUid, double now,
                    bool& overflow) const;

    // ---- changes, all or nothing ----
    /// Between beginChange and its end, every lot and history handed out for change is noted as it
    /// was. commitChange writes each noted one in one transaction; when it is refused nothing is
    /// written, memory is as before and the result is false. undoChange puts everything back.
    /// writeChange writes the noted rows into the database's open transaction, memory untouched;
    /// endChange then keeps the change (after that transaction committed).
    void beginChange();
    bool commitChange();
    void undoChange();
    bool writeChange();
    void endChange();
    bool inChange() const { return m_changing; }
    /// The database the lots are kept in (null before load: memory only).
    const std::shared_ptr<StateDatabase>& database() const { return m_db; }
    /// A lot for change; null when none.
    AuctionLot* lotForChange(int id);
    /// A new lot (the next id) for change.
    AuctionLot& addLot();
    /// A character's list of lot ids of a history mode, for change.
    std::vector<int>& historyForChange(int uid, const std::string& mode);
    /// The most entries one history list keeps: past it, its oldest finished lots leave it.
    static constexpr std::size_t kHistoryKept = 100;
    /// Adds the lot to the end of a character's history list (once), then bounds the list: its
    /// oldest finished lots leave it, and a finished lot no history lists any more leaves the
    /// house with its file.
    void addToHistory(int uid, const std::string& mode, int lotId);
    /// A finished lot that no history lists leaves the house (noted for the change).
    void dropUnlisted(int id);

    const std::map<int, AuctionLot>& lots() const { return m_lots; }
    /// Whether a lot (as its seller or bidder) or a history names the character.
    bool names(int uid) const;

private:
    bool saveLot(const AuctionLot& lot);
    bool saveHistory(int uid);
    core::Amf historyRecord(int uid) const;
    void readHistory(int uid, const core::Amf& record);
    bool importFiles(const std::string& folder, double now, std::string& error);
    void seed(double now);
    core::Amf lotRecord(const AuctionLot& lot, const std::string& callerNick, int callerUid, double now) const;

    std::shared_ptr<StateDatabase> m_db;
    std::map<int, AuctionLot> m_lots;
    std::map<int, std::map<std::string, std::vector<int>>> m_histories;
    int m_nextId = 1;
    bool m_changing = false;
    std::map<int, std::pair<bool, AuctionLot>> m_lotsBefore;  // id -> (existed, the lot as it was)
    std::map<int, std::map<std::string, std::vector<int>>> m_historiesBefore;
    std::set<int> m_historiesNoted;
    int m_nextIdBefore = 1;
};

/// The fee of a lot whose template price times count is the amount: max(1, the amount times a
/// rate falling from 6 % with the amount), in float.
int auctionFee(int amount);
/// What the seller of a lot gets for a sale at the amount: less the fee and the 1 % tax.
int auctionSellerCredit(int itemTplId, int count, int amount);
/// The least start price: the refund rate of the template's price times the count, times the
/// broken factor to the fourth for a broken item, truncated.
int auctionMinStartPrice(int itemTplId, int count, bool broken);
/// The template may go up for auction.
bool auctionTradable(int itemTplId);

/// Reads the filter of an "auctionQuery" command; false with a Russian reason for a bad one.
bool readAuctionQuery(const core::Amf& msg, AuctionQuery& q, std::string& error);

}  // namespace qm::devserver
