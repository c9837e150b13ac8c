#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {
namespace auction_commands {

const char* const kLotNotFound = "Лот не найден";
const char* const kNoMoney = "Недостаточно денег";
const char* const kBidTooLow = "Ставка слишком мала";
const char* const kBidAtBuyout = "Ставка не ниже цены выкупа";
const char* const kNotTradable = "Нельзя выставить этот предмет";
const char* const kPriceTooLow = "Цена ниже минимальной";
const char* const kTooManyLots = "Слишком много лотов";
const char* const kOwnLot = "Нельзя торговать своим лотом";
const char* const kBadArguments = "Неверные параметры";

/// The most running lots one character may have.
constexpr int kMaxRunningLots = 20;



/// The lot's units given to a character's bag as every giver gives them: a stacked template joins
/// the held stack; any other comes as the item the seller held (metas, sockets, enchantments, clan
/// mark, lifetime), as a trade hands it over. The item event that tells it.
core::Amf giveLotItem(Character& c, const AuctionLot& lot, double now) {
    core::Amf record = lot.item.isArray() ? lot.item : core::Amf(core::AmfKind::Array);
    record["durability"] = lot.durability;
    // The item's lifetime goes with it.
    if (lot.expireTime > 0) record["expireTime"] = lot.expireTime;
    std::vector<core::Amf> events = giveItemUnits(c, lot.itemTplId, lot.count, now, record);
    if (events.empty()) return core::Amf();
    core::Amf event = std::move(events.front());
    event["place"] = itemPlaceCounts(event);
    return event;
}

/// "userInfo" with both balances: a "money" without "2" reads as 0 reals at the client.
core::Amf moneyEvent(int game, int real) {
    core::Amf e(core::AmfKind::Array);
    e["evt"] = "userInfo";
    e["money"]["1"] = game;
    e["money"]["2"] = real;
    return e;
}

void addHistory(AuctionHouse& house, int uid, const char* mode, int lotId) { house.addToHistory(uid, mode, lotId); }

/// Money and items moved for one command: the caller's directly, the others' as changes stored
/// after the caller's, each with its money event.
class Settlement {
public:
    explicit Settlement(CommandCall& call) : m_call(call) {}

    void pay(int uid, int amount) {
        if (uid == 0 || amount == 0) return;
        if (uid == m_call.character.uid) {
            m_call.character.gameMoney += amount;
            m_call.changed = true;
            m_callerMoney = true;
            return;
        }
        m_money[uid] += amount;
    }
    /// The units of the lot leave the seller's "auction" place; back: they return to "bag".
    void releaseSellerUnits(const AuctionLot& lot, bool back) {
        if (lot.sellerUid == 0) return;
        const std::string to = back ? "bag" : "";
        if (lot.sellerUid == m_call.character.uid) {
            core::Amf e = moveUnits(m_call.character, lot.itemId, "auction", to, lot.count);
            if (!e.isEmpty()) m_call.events.push_back(std::move(e));
            m_call.changed = true;
            return;
        }
        const std::string itemId = lot.itemId;
        const int count = lot.count;
        m_call.othersChanges.emplace_back(lot.sellerUid, [itemId, count, to](Character& c) {
            moveUnits(c, itemId, "auction", to, count);
        });
    }
    void giveItem(int uid, const AuctionLot& lot) {
        if (uid == 0) return;
        if (uid == m_call.character.uid) {
            m_call.events.push_back(giveLotItem(m_call.character, lot, m_call.now));
            m_call.changed = true;
            return;
        }
        const AuctionLot copy = lot;
        const double now = m_call.now;
        m_call.othersChanges.emplace_back(uid, [copy, now](Character& c) { giveLotItem(c, copy, now); });
    }
    /// The money changes of the others and every money event.
    void finish() {
        for (const auto& [uid, amount] : m_money) {
            const int delta = amount;
            m_call.othersChanges.emplace_back(uid, [delta](Character& c) { c.gameMoney += delta; });
            const Character* other = m_call.players.findByUid(uid);
            if (other) m_call.othersEvents.emplace_back(uid, moneyEvent(other->gameMoney + delta, other->realMoney));
        }
        if (m_callerMoney) m_call.events.push_back(moneyEvent(m_call.character.gameMoney, m_call.character.realMoney));
    }
    void callerMoneyChanged() { m_callerMoney = true; }

private:
    CommandCall& m_call;
    std::map<int, int> m_money;
    bool m_callerMoney = false;
};

/// A sale to the highest bidder or a buyer: the item to the winner, the price less the fee and
/// the tax to a real seller.
void sellLot(Settlement& s, AuctionHouse& house, AuctionLot& lot, int winnerUid, int amount) {
    s.releaseSellerUnits(lot, false);
    s.giveItem(winnerUid, lot);
    s.pay(lot.sellerUid, auctionSellerCredit(lot.itemTplId, lot.count, amount));
    addHistory(house, lot.sellerUid, "mySales", lot.id);
    addHistory(house, winnerUid, "myBuyings", lot.id);
}

/// Settles every lot of a real character whose end has passed: sold to the highest bidder, or the
/// units back to the seller. Generated lots are put up again by the house.
void settleDue(CommandCall& call, Settlement& s) {
    AuctionHouse& house = call.auction;
    std::vector<int> due;
    for (const auto& [id, lot] : house.lots())
        if (lot.status.empty() && lot.end <= call.now && (lot.sellerUid != 0 || lot.bidderUid != 0)) due.push_back(id);
    for (int id : due) {
        AuctionLot* lot = house.lotForChange(id);
        if (!lot) continue;
        if (lot->bidderUid != 0 || !lot->bidderNick.empty()) {
            sellLot(s, house, *lot, lot->bidderUid, lot->price);
        } else {
            s.releaseSellerUnits(*lot, true);
        }
        lot->status = "normal";
    }
    house.renewExpired(call.now);
}

bool isMine(const AuctionLot& lot, const Character& c) {
    return lot.sellerUid != 0 ? lot.sellerUid == c.uid : lot.sellerNick == c.nick;
}

/// The running lot of the command's "lotId" for change; null (with the refusal) when none.
AuctionLot* runningLot(CommandCall& call) {
    int id = 0;
    if (!commandWholeNumber(call.msg.get("lotId"), id)) {
        call.fail(kLotNotFound);
        return nullptr;
    }
    const auto& lots = call.auction.lots();
    auto it = lots.find(id);
    if (it == lots.end() || !it->second.status.empty() || it->second.end <= call.now) {
        call.fail(kLotNotFound);
        return nullptr;
    }
    return call.auction.lotForChange(id);
}

/// "auctionQuery": the running lots matching the filter (the search, at most 50) or one of the
/// character's histories, in the order asked for. The double takes nothing from the client but
/// the filter.
void auctionQuery(CommandCall& call) {
    AuctionQuery q;
    std::string error;
    if (!readAuctionQuery(call.msg, q, error)) return call.fail(error);
    Settlement s(call);
    settleDue(call, s);
    s.finish();
    bool overflow = false;
    call.replyFields["lots"] = call.auction.query(q, call.character.nick, call.character.uid, call.now, overflow);
    call.replyFields["overflow"] = overflow;
    call.note = (q.mode.empty() ? std::string("search") : q.mode) + " " + std::to_string(call.replyFields["lots"].size()) +
                (overflow ? "+" : "");
}

/// "auctionBid" {"lotId", "price"}: the money is taken at once and the previous bidder refunded.
void auctionBid(CommandCall& call) {
    int price = 0;
    if (!commandWholeNumber(call.msg.get("price"), price)) return call.fail(kBadArguments);
    Settlement s(call);
    settleDue(call, s);
    AuctionLot* lot = runningLot(call);
    if (!lot) return;
    Character& c = call.character;
    if (isMine(*lot, c)) return call.fail(kOwnLot);
    if (price < AuctionHouse::minBid(*lot) || price <= 0) return call.fail(kBidTooLow);
    if (lot->buyout > 0 && price >= lot->buyout) return call.fail(kBidAtBuyout);
    // A bid over one's own bid costs only the difference (taken as one sum: a purse near the top
    // of an int never holds the old bid and the new one at once).
    const int refund = lot->bidderUid == c.uid ? lot->price : 0;
    if (static_cast<long long>(c.gameMoney) + refund < price) return call.fail(kNoMoney);
    if (!lot->bidderNick.empty() && refund == 0) {
        s.pay(lot->bidderUid, lot->price);
        if (lot->bidderNick != c.nick) lot->pastBidders.insert(lot->bidderNick);
    }
    c.gameMoney -= price - refund;
    call.changed = true;
    s.callerMoneyChanged();
    lot->price = price;
    lot->bidderUid = c.uid;
    lot->bidderNick = c.nick;
    lot->pastBidders.erase(c.nick);
    addHistory(call.auction, c.uid, "myBids", lot->id);
    s.finish();
    call.note = "lot " + std::to_string(lot->id) + " bid " + std::to_string(price);
}

/// "auctionBuyout" {"lotId"}: the buyout is taken, the item goes to the caller's bag.
void auctionBuyout(CommandCall& call) {
    Settlement s(call);
    settleDue(call, s);
    AuctionLot* lot = runningLot(call);
    if (!lot) return;
    Character& c = call.character;
    if (lot->buyout <= 0) return call.fail(kLotNotFound);
    if (isMine(*lot, c)) return call.fail(kOwnLot);
    const int refund = lot->bidderUid == c.uid ? lot->price : 0;
    if (static_cast<long long>(c.gameMoney) + refund < lot->buyout) return call.fail(kNoMoney);
    if (!lot->bidderNick.empty() && refund == 0) {
        s.pay(lot->bidderUid, lot->price);
        if (lot->bidderNick != c.nick) lot->pastBidders.insert(lot->bidderNick);
    }
    c.gameMoney -= lot->buyout - refund;
    call.changed = true;
    s.callerMoneyChanged();
    lot->price = lot->buyout;
    lot->bidderUid = c.uid;
    lot->bidderNick = c.nick;
    lot->status = "buyout";
    sellLot(s, call.auction, *lot, c.uid, lot->buyout);
    s.finish();
    call.note = "lot " + std::to_string(lot->id) + " bought out";
}

/// "auctionStart" {"itemId", "cnt", "price", "buyout"?}: units of a bag item go up as a lot.
void auctionStart(CommandCall& call) {
    Settlement s(call);
    settleDue(call, s);
    Character& c = call.character;
    const std::string itemId = call.msg.get("itemId").toString();
    int cnt = 0;
    int price = 0;
    int buyout = 0;
    if (!commandWholeNumber(call.msg.get("cnt"), cnt) || !commandWholeNumber(call.msg.get("price"), price) ||
        (call.msg.hasKey("buyout") && !commandWholeNumber(call.msg.get("buyout"), buyout)))
        return call.fail(kBadArguments);
    if (itemId.empty() || !c.items.hasKey(itemId)) return call.fail(kNotTradable);
    const core::Amf& item = c.items.get(itemId);
    const int tplId = item.get("itemTplId").toInt();
    const int inBag = itemPlaceCounts(item).get("bag").toInt();
    if (cnt < 1 || inBag < cnt) return call.fail(kNotTradable);
    // As the lot form's bag offers them: no clan item, none the instance marks not tradable.
    if (!auctionTradable(tplId) || item.get("clanItem").toInt() != 0 || item.get("clanId").toInt() != 0 ||
        (item.hasKey("tradable") && !item.get("tradable").toBool()) || item.get("bindOnEquip").toBool())
        return call.fail(kNotTradable);
    const double expire = item.get("expireTime").toDouble();
    if (expire > 0 && expire - call.now < devcontent::kMinExpireTimeForAuction) return call.fail(kNotTradable);
    const int durability = item.get("durability").toInt();
    const devcontent::ServedItemTemplate* served = devcontent::servedItemTemplate(tplId);
    const bool broken = served && served->maxDurability > 0 && durability <= 0;
    if (price <= 0 || price < auctionMinStartPrice(tplId, cnt, broken)) return call.fail(kPriceTooLow);
    if (buyout < 0 || (buyout > 0 && buyout < price)) return call.fail(kPriceTooLow);
    int running = 0;
    for (const auto& [id, lot] : call.auction.lots())
        if (lot.sellerUid == c.uid && lot.status.empty()) ++running;
    if (running >= kMaxRunningLots) return call.fail(kTooManyLots);

    AuctionLot& lot = call.auction.addLot();
    lot.sellerUid = c.uid;
    lot.sellerNick = c.nick;
    lot.sellerLevel = c.level;
    lot.sellerKind = c.kind;
    lot.itemId = itemId;
    lot.itemTplId = tplId;
    lot.count = cnt;
    lot.durability = durability;
    lot.expireTime = expire > 0 ? expire : 0;
    lot.item = item;
    lot.startPrice = price;
    lot.price = price;
    lot.buyout = buyout;
    lot.end = call.now + devcontent::kAuctionLotDuration;
    addHistory(call.auction, c.uid, "myLots", lot.id);
    call.events.push_back(moveUnits(c, itemId, "bag", "auction", cnt));
    call.changed = true;
    s.callerMoneyChanged();
    s.finish();
    call.replyFields["lotId"] = lot.id;
    call.note = "lot " + std::to_string(lot.id) + " item " + itemId + " x" + std::to_string(cnt);
}

/// "auctionCancel" {"lotId"}: the caller's running lot without a bid; the units return to the bag.
void auctionCancel(CommandCall& call) {
    Settlement s(call);
    settleDue(call, s);
    AuctionLot* lot = runningLot(call);
    if (!lot) return;
    if (lot->sellerUid != call.character.uid || !lot->bidderNick.empty()) return call.fail(kLotNotFound);
    s.releaseSellerUnits(*lot, true);
    lot->status = "cancel";
    s.callerMoneyChanged();
    s.finish();
    call.note = "lot " + std::to_string(lot->id) + " cancelled";
}

/// "auctionClean" {"mode", "lotId"?}: finished lots leave the caller's history of that mode.
void auctionClean(CommandCall& call) {
    const std::string mode = call.msg.get("mode").toString();
    if (std::find_if(std::begin(AuctionHouse::kHistoryModes), std::end(AuctionHouse::kHistoryModes),
                     [&mode](const char* m) { return mode == m; }) == std::end(AuctionHouse::kHistoryModes))
        return call.fail(kBadArguments);
    int lotId = 0;
    if (call.msg.hasKey("lotId") && !commandWholeNumber(call.msg.get("lotId"), lotId)) return call.fail(kLotNotFound);
    Settlement s(call);
    settleDue(call, s);
    s.finish();
    const auto& lots = call.auction.lots();
    auto finished = [&lots](int id) {
        auto it = lots.find(id);
        return it == lots.end() || !it->second.status.empty();
    };
    std::vector<int>& list = call.auction.historyForChange(call.character.uid, mode);
    std::vector<int> cleaned;
    if (lotId != 0) {
        auto it = std::find(list.begin(), list.end(), lotId);
        if (it == list.end() || !finished(lotId)) return call.fail(kLotNotFound);
        list.erase(it);
        cleaned.push_back(lotId);
    } else {
        std::copy_if(list.begin(), list.end(), std::back_inserter(cleaned), finished);
        list.erase(std::remove_if(list.begin(), list.end(), finished), list.end());
    }
    // A finished lot no history lists any more leaves the house.
    for (int id : cleaned) call.auction.dropUnlisted(id);
    call.note = mode + (lotId ? " lot " + std::to_string(lotId) : std::string(" all"));
}

}  // namespace auction_commands
}  // namespace

int auctionFee(int amountValue) {
    const float amount = static_cast<float>(amountValue);
    const float exponent = -0.5f * std::log(2.f) / std::log(10.f);
    const float rate = std::min(0.06f, 0.04f * std::pow(amount / 10000.f, exponent));
    return std::max(1, static_cast<int>(std::floor(amount * rate)));
}

namespace {

/// The served template's "price"; 0 for a template the world does not write.
int servedPrice(int itemTplId) {
    const devcontent::ServedItemTemplate* tpl = devcontent::servedItemTemplate(itemTplId);
    return tpl ? tpl->price : 0;
}

}  // namespace

int auctionSellerCredit(int itemTplId, int count, int amount) {
    return std::max(0, amount - auctionFee(servedPrice(itemTplId) * count) - amount / 100);
}

int auctionMinStartPrice(int itemTplId, int count, bool broken) {
    double value = devcontent::kRefundRate * servedPrice(itemTplId) * count;
    if (broken) value *= std::pow(devcontent::kBrokenItemMult, 4);
    return static_cast<int>(value);
}

bool auctionTradable(int itemTplId) {
    const devcontent::ServedItemTemplate* tpl = devcontent::servedItemTemplate(itemTplId);
    return tpl && tpl->tradable && !tpl->denyDrop;
}

void addAuctionCommands(CommandTable& table) {
    using namespace auction_commands;
    table.add("auctionQuery", auctionQuery);
    table.add("auctionBid", auctionBid);
    table.add("auctionBuyout", auctionBuyout);
    table.add("auctionStart", auctionStart);
    table.add("auctionCancel", auctionCancel);
    table.add("auctionClean", auctionClean);
}

}  // namespace qm::devserver
