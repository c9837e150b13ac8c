// Trading at the double's auction between two characters: bids, buyouts, lots put up, cancelled,
// cleared and ended, with the money and items of both characters checked after each command.

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/MapPlayers.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace auction_trade_tests {

constexpr double kNow = 1.7e9;
namespace dc = qm::devcontent;
using Members = std::vector<std::pair<std::string, core::Amf>>;

using Players = test::MapPlayers<Character>;

class AuctionTradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(house.load(dir.path(), kNow, error)) << error;
        setUp(a, 10, "Альфа");
        setUp(b, 20, "Бета");
        players.byUid = {{a.uid, &a}, {b.uid, &b}};
    }
    static void setUp(Character& c, int uid, const char* nick) {
        c.uid = uid;
        c.nick = nick;
        c.gameMoney = 10000;
        core::Amf& stack = c.items[std::to_string(uid) + "-m"];
        stack["id"] = std::to_string(uid) + "-m";
        stack["itemTplId"] = dc::kMorokItemTpl;
        stack["place"]["bag"] = dc::kMorokStartCount;
        stack["durability"] = 100;
        core::Amf& sword = c.items[std::to_string(uid) + "-s"];
        sword["id"] = std::to_string(uid) + "-s";
        sword["itemTplId"] = 7;  // priced 240
        sword["place"] = "bag";
        sword["durability"] = 100;
    }
    /// Runs a command as the server does: on a copy of the caller, kept with the lots only when
    /// it succeeds; the other characters' changes follow.
    CommandCall run(Character& who, const std::string& cmd, const Members& members, double now = kNow) {
        msg = core::Amf(core::AmfKind::Array);
        for (const auto& [k, v] : members) msg[k] = v;
        msg["cmd"] = cmd;
        Character draft = who;
        CommandCall call = test::commandCall(draft, msg, now, test::CallParts().with(&house).with(&players));
        house.beginChange();
        const CommandHandler* handler = test::gameCommandTable().find(cmd);
        EXPECT_NE(handler, nullptr);
        if (handler) (*handler)(call);
        if (!call.ok) {
            house.undoChange();
            return call;
        }
        EXPECT_TRUE(house.commitChange());
        who = draft;
        for (auto& [uid, change] : call.othersChanges) change(*players.byUid.at(uid));
        return call;
    }
    static int bagUnits(const Character& c, int tplId) {
        int n = 0;
        for (const auto& [id, item] : c.items.members())
            if (item.get("itemTplId").toInt() == tplId) n += itemUnitsIn(item, "bag");
        return n;
    }
    int startLot(Character& who, const std::string& itemId, int cnt, int price, int buyout) {
        Members m{{"itemId", itemId}, {"cnt", cnt}, {"price", price}};
        if (buyout) m.push_back({"buyout", buyout});
        const CommandCall call = run(who, "auctionStart", m);
        EXPECT_TRUE(call.ok) << call.error;
        return call.replyFields.get("lotId").toInt();
    }
    static int moneyIn(const std::vector<std::pair<int, core::Amf>>& events, int uid) {
        for (const auto& [to, e] : events)
            if (to == uid && e.get("evt").toString() == "userInfo") return e.get("money").get("1").toInt();
        return -1;
    }

    qm::test::TempDir dir;
    AuctionHouse house;
    Character a;
    Character b;
    Players players;
    core::Amf msg;
};

// The buyer gets the item as the seller held it, as a trade hands it over: its enchantments,
// sockets and other metas, kept with the lot across a restart.
TEST_F(AuctionTradeTest, AnEnchantedItemBoughtOutKeepsItsEnchantments) {
    core::Amf& sword = a.items["10-s"];
    core::Amf gem(core::AmfKind::Array);
    gem["itemTplId"] = 31;
    gem["row"] = 1;
    sword["enchantsInfo"]["1"] = gem;
    sword["sockets"] = 2;
    sword["createTime"] = kNow - 500;
    const core::Amf held = sword;
    const int lot = startLot(a, "10-s", 1, 100, 500);
    {
        AuctionHouse again;
        std::string error;
        ASSERT_TRUE(again.load(dir.path(), kNow, error)) << error;
        EXPECT_EQ(again.lots().at(lot).item.get("enchantsInfo").dump(), held.get("enchantsInfo").dump());
    }
    ASSERT_TRUE(run(b, "auctionBuyout", {{"lotId", lot}}).ok);
    const core::Amf* bought = nullptr;
    for (const auto& [id, item] : b.items.members())
        if (item.get("itemTplId").toInt() == 7 && id != "20-s") bought = &item;
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->get("enchantsInfo").dump(), held.get("enchantsInfo").dump());
    EXPECT_EQ(bought->get("sockets").toInt(), 2);
    EXPECT_EQ(bought->get("createTime").toDouble(), kNow - 500);
    EXPECT_EQ(itemUnitsIn(*bought, "bag"), 1);
    EXPECT_FALSE(a.items.hasKey("10-s"));
}

TEST_F(AuctionTradeTest, TheFeeAndTheMinimumFollowTheFacts) {
    const std::pair<int, int> fees[] = {{1000, 56}, {100000, 2828}, {333, 19}, {10, 1}, {0, 1}};
    for (const auto& [amount, fee] : fees) EXPECT_EQ(auctionFee(amount), fee) << amount;
    // Template 7 is priced 240: a quarter of it, and of it times 0.5 to the fourth when broken.
    EXPECT_EQ(auctionMinStartPrice(7, 1, false), 60);
    EXPECT_EQ(auctionMinStartPrice(7, 2, true), 7);
    // The seller gets the amount less the fee of 240 and the 1 % tax.
    EXPECT_EQ(auctionSellerCredit(7, 1, 1000), 1000 - auctionFee(240) - 10);
}

TEST_F(AuctionTradeTest, ALotPutUpIsBidOnOutbidAndBoughtOutWithMoneyMovedOnBothSides) {
    const int lot = startLot(a, "10-s", 1, 100, 500);
    EXPECT_EQ(itemUnitsIn(a.items.get("10-s"), "auction"), 1);
    EXPECT_EQ(itemUnitsIn(a.items.get("10-s"), "bag"), 0);

    // A bid: B's money is taken at once.
    const CommandCall first = run(b, "auctionBid", {{"lotId", lot}, {"price", 100}});
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(b.gameMoney, 9900);
    EXPECT_EQ(house.lots().at(lot).bidderUid, b.uid);

    // The next bid must be at least 105 (a twentieth more) and below the buyout; A may not bid.
    const struct {
        Character* who;
        int price;
        const char* error;
    } refused[] = {{&a, 200, "Нельзя торговать своим лотом"},
                   {&b, 104, "Ставка слишком мала"},
                   {&b, 500, "Ставка не ниже цены выкупа"},
                   {&b, 0, "Ставка слишком мала"}};
    for (const auto& r : refused) {
        const int before = r.who->gameMoney;
        const CommandCall call = run(*r.who, "auctionBid", {{"lotId", lot}, {"price", r.price}});
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, r.error) << r.price;
        EXPECT_EQ(r.who->gameMoney, before);
    }
    EXPECT_EQ(run(b, "auctionBid", {{"lotId", 9999}, {"price", 200}}).error, "Лот не найден");

    // A third character outbids B: B gets the bid back through its own event.
    Character c;
    setUp(c, 30, "Гамма");
    players.byUid[c.uid] = &c;
    const CommandCall bid = run(c, "auctionBid", {{"lotId", lot}, {"price", 105}});
    ASSERT_TRUE(bid.ok) << bid.error;
    EXPECT_EQ(b.gameMoney, 10000);
    EXPECT_EQ(moneyIn(bid.othersEvents, b.uid), 10000);
    EXPECT_EQ(c.gameMoney, 10000 - 105);

    // B buys it out: C is refunded, A credited less fee and tax, B holds the item.
    const CommandCall buyout = run(b, "auctionBuyout", {{"lotId", lot}});
    ASSERT_TRUE(buyout.ok) << buyout.error;
    EXPECT_EQ(b.gameMoney, 10000 - 500);
    EXPECT_EQ(c.gameMoney, 10000);
    const int credit = 500 - auctionFee(240) - 5;
    EXPECT_EQ(a.gameMoney, 10000 + credit);
    EXPECT_EQ(moneyIn(buyout.othersEvents, a.uid), 10000 + credit);
    EXPECT_FALSE(a.items.hasKey("10-s"));
    EXPECT_EQ(bagUnits(b, 7), 2);
    EXPECT_EQ(house.lots().at(lot).status, "buyout");
    EXPECT_EQ(run(c, "auctionBuyout", {{"lotId", lot}}).error, "Лот не найден");

    // The sale is in A's sales and B's purchases.
    EXPECT_EQ(run(a, "auctionQuery", {{"mode", "mySales"}}).replyFields.get("lots").size(), 1);
    EXPECT_EQ(run(b, "auctionQuery", {{"mode", "myBuyings"}}).replyFields.get("lots").size(), 1);
}

TEST_F(AuctionTradeTest, PuttingUpChecksTheItemThePriceAndTheLotCount) {
    a.items["10-x"] = a.items.get("10-s");
    a.items["10-x"]["id"] = "10-x";
    a.items["10-x"]["expireTime"] = kNow + 60;
    a.items["10-d"] = a.items.get("10-s");
    a.items["10-d"]["id"] = "10-d";
    a.items["10-d"]["itemTplId"] = dc::kNoDropTpl;
    // A clan chest's item and an instance not to be handed on: the lot form's bag leaves them out.
    a.items["10-c"] = a.items.get("10-s");
    a.items["10-c"]["id"] = "10-c";
    a.items["10-c"]["clanItem"] = dc::kDevClanId;
    a.items["10-t"] = a.items.get("10-s");
    a.items["10-t"]["id"] = "10-t";
    a.items["10-t"]["tradable"] = false;
    const struct {
        Members members;
        const char* error;
    } cases[] = {
        {{{"itemId", "nope"}, {"cnt", 1}, {"price", 100}}, "Нельзя выставить этот предмет"},
        {{{"itemId", "10-m"}, {"cnt", 4}, {"price", 100}}, "Нельзя выставить этот предмет"},
        {{{"itemId", "10-m"}, {"cnt", 0}, {"price", 100}}, "Нельзя выставить этот предмет"},
        {{{"itemId", "10-x"}, {"cnt", 1}, {"price", 100}}, "Нельзя выставить этот предмет"},
        {{{"itemId", "10-d"}, {"cnt", 1}, {"price", 100}}, "Нельзя выставить этот предмет"},
        {{{"itemId", "10-c"}, {"cnt", 1}, {"price", 100}}, "Нельзя выставить этот предмет"},
        {{{"itemId", "10-t"}, {"cnt", 1}, {"price", 100}}, "Нельзя выставить этот предмет"},
        {{{"itemId", "10-s"}, {"cnt", 1}, {"price", 59}}, "Цена ниже минимальной"},
        {{{"itemId", "10-s"}, {"cnt", 1}, {"price", 100}, {"buyout", 99}}, "Цена ниже минимальной"},
    };
    for (const auto& c : cases) {
        const auto before = test::storedCharacter(a);
        const CommandCall call = run(a, "auctionStart", c.members);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        EXPECT_EQ(test::storedCharacter(a), before);
    }
    EXPECT_EQ(bagUnits(a, dc::kMorokItemTpl), dc::kMorokStartCount);
    EXPECT_EQ(house.lots().size(), std::size(dc::kAuctionLots));

    // Two of the stack go up; the third stays in the bag.
    const int lot = startLot(a, "10-m", 2, 50, 0);
    EXPECT_EQ(bagUnits(a, dc::kMorokItemTpl), 1);
    EXPECT_EQ(itemUnitsIn(a.items.get("10-m"), "auction"), 2);
    EXPECT_EQ(house.lots().at(lot).buyout, 0);
    EXPECT_EQ(run(b, "auctionBuyout", {{"lotId", lot}}).error, "Лот не найден");
}

TEST_F(AuctionTradeTest, CancelReturnsTheUnitsAndCleanRemovesFinishedLots) {
    const int lot = startLot(a, "10-m", 2, 50, 0);
    EXPECT_EQ(run(b, "auctionCancel", {{"lotId", lot}}).error, "Лот не найден");
    ASSERT_TRUE(run(a, "auctionCancel", {{"lotId", lot}}).ok);
    EXPECT_EQ(bagUnits(a, dc::kMorokItemTpl), dc::kMorokStartCount);
    EXPECT_EQ(house.lots().at(lot).status, "cancel");

    const int running = startLot(a, "10-s", 1, 100, 0);
    ASSERT_TRUE(run(b, "auctionBid", {{"lotId", running}, {"price", 100}}).ok);
    EXPECT_EQ(run(a, "auctionCancel", {{"lotId", running}}).error, "Лот не найден");

    EXPECT_EQ(run(a, "auctionQuery", {{"mode", "myLots"}}).replyFields.get("lots").size(), 2);
    EXPECT_EQ(run(a, "auctionClean", {{"mode", "myLots"}, {"lotId", running}}).error, "Лот не найден");
    ASSERT_TRUE(run(a, "auctionClean", {{"mode", "myLots"}}).ok);
    const core::Amf left = run(a, "auctionQuery", {{"mode", "myLots"}}).replyFields.get("lots");
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.get(0).get("id").toInt(), running);
    EXPECT_FALSE(run(a, "auctionClean", {{"mode", "bogus"}}).ok);
}

TEST_F(AuctionTradeTest, ALotEndsSoldToTheBidderOrBackToTheSeller) {
    const int sold = startLot(a, "10-s", 1, 100, 0);
    const int unsold = startLot(a, "10-m", 2, 50, 0);
    ASSERT_TRUE(run(b, "auctionBid", {{"lotId", sold}, {"price", 120}}).ok);
    const double later = kNow + dc::kAuctionLotDuration + 1;
    const CommandCall call = run(b, "auctionQuery", {}, later);
    ASSERT_TRUE(call.ok);
    EXPECT_EQ(house.lots().at(sold).status, "normal");
    EXPECT_EQ(house.lots().at(unsold).status, "normal");
    EXPECT_EQ(bagUnits(b, 7), 2);
    EXPECT_EQ(b.gameMoney, 10000 - 120);
    EXPECT_EQ(a.gameMoney, 10000 + 120 - auctionFee(240) - 1);
    EXPECT_EQ(bagUnits(a, dc::kMorokItemTpl), dc::kMorokStartCount);
    EXPECT_FALSE(a.items.hasKey("10-s"));
}

TEST_F(AuctionTradeTest, LotsBidsAndHistoriesSurviveARestart) {
    const int lot = startLot(a, "10-s", 1, 100, 300);
    ASSERT_TRUE(run(b, "auctionBid", {{"lotId", lot}, {"price", 100}}).ok);
    AuctionHouse again;
    std::string error;
    ASSERT_TRUE(again.load(dir.path(), kNow, error)) << error;
    ASSERT_EQ(again.lots().count(lot), 1u);
    EXPECT_EQ(again.lots().at(lot).bidderUid, b.uid);
    EXPECT_EQ(again.lots().at(lot).price, 100);
    AuctionQuery q;
    q.mode = "myBids";
    bool overflow = false;
    EXPECT_EQ(again.query(q, b.nick, b.uid, kNow, overflow).size(), 1);
}

// Putting a lot up and cancelling it costs nothing: the lots and histories of such a loop stay
// bounded in memory and on disk, a clean takes the lots it leaves unlisted with their files, and a
// restart reads what is left.
TEST_F(AuctionTradeTest, APutUpAndCancelLoopKeepsTheHouseBounded) {
    const std::size_t generated = house.lots().size();
    const auto lotFiles = [this] { return static_cast<std::size_t>(qm::test::DatabaseView(dir.path()).count("lots")); };
    const auto stored = [this](int id) { return !qm::test::DatabaseView(dir.path()).row("lots", "id", id).empty(); };
    // Lots of the loop, put up and cancelled, in one change (the commands' files cost time).
    const auto cancelledLots = [this](std::size_t count) {
        house.beginChange();
        for (std::size_t n = 0; n < count; ++n) {
            AuctionLot& lot = house.addLot();
            lot.sellerUid = a.uid;
            lot.sellerNick = a.nick;
            lot.itemId = "10-m";
            lot.itemTplId = dc::kMorokItemTpl;
            lot.status = "cancel";
            house.addToHistory(a.uid, "myLots", lot.id);
        }
        ASSERT_TRUE(house.commitChange());
    };
    cancelledLots(AuctionHouse::kHistoryKept + 50);
    EXPECT_EQ(house.lots().size(), generated + AuctionHouse::kHistoryKept);
    EXPECT_EQ(lotFiles(), house.lots().size());
    // The commands: one more loop takes the oldest lot with its file.
    const int oldest = house.lots().rbegin()->first - static_cast<int>(AuctionHouse::kHistoryKept) + 1;
    ASSERT_TRUE(stored(oldest));
    const int last = startLot(a, "10-m", 1, 50, 0);
    ASSERT_TRUE(run(a, "auctionCancel", {{"lotId", last}}).ok);
    EXPECT_EQ(house.lots().count(oldest), 0u);
    EXPECT_FALSE(stored(oldest));
    EXPECT_EQ(run(a, "auctionQuery", {{"mode", "myLots"}}).replyFields.get("lots").size(),
              static_cast<int>(AuctionHouse::kHistoryKept));
    EXPECT_EQ(lotFiles(), house.lots().size());
    // A running lot stays listed however many finished ones come after it.
    const int running = startLot(a, "10-s", 1, 100, 0);
    cancelledLots(AuctionHouse::kHistoryKept + 5);
    EXPECT_EQ(house.lots().count(running), 1u);
    EXPECT_EQ(house.lots().size(), generated + AuctionHouse::kHistoryKept);
    // A finished lot stays while another history lists it: the sale, the buyer's purchase.
    const int sold = startLot(a, "10-m", 1, 50, 80);
    ASSERT_TRUE(run(b, "auctionBuyout", {{"lotId", sold}}).ok);
    ASSERT_TRUE(run(a, "auctionClean", {{"mode", "myLots"}}).ok);
    EXPECT_EQ(house.lots().size(), generated + 2) << "the running lot and the one sold";
    EXPECT_EQ(house.lots().count(sold), 1u);
    EXPECT_EQ(lotFiles(), house.lots().size());
    AuctionHouse again;
    std::string error;
    ASSERT_TRUE(again.load(dir.path(), kNow, error)) << error;
    EXPECT_EQ(again.lots().size(), generated + 2);
    EXPECT_EQ(again.lots().count(last), 0u);
    EXPECT_EQ(bagUnits(a, dc::kMorokItemTpl), dc::kMorokStartCount - 1);
}

// An item with a lifetime keeps it through a sale: the buyer's item ends when the seller's would.
TEST_F(AuctionTradeTest, ASoldItemKeepsItsLifetime) {
    const double end = kNow + 30 * 86400.0;
    a.items["10-s"]["expireTime"] = end;
    const int lot = startLot(a, "10-s", 1, 100, 300);
    const core::Amf found = run(b, "auctionQuery", {}).replyFields.get("lots");
    bool shown = false;
    for (int i = 0; i < found.size(); ++i)
        if (found.get(i).get("id").toInt() == lot) shown = found.get(i).get("item").get("expireTime").toDouble() == end;
    EXPECT_TRUE(shown) << "the buyer sees the lifetime";
    ASSERT_TRUE(run(b, "auctionBuyout", {{"lotId", lot}}).ok);
    int bought = 0;
    for (const auto& [id, item] : b.items.members())
        if (item.get("itemTplId").toInt() == 7 && itemUnitsIn(item, "bag") > 0 && id != "20-s") {
            ++bought;
            EXPECT_EQ(item.get("expireTime").toDouble(), end);
        }
    EXPECT_EQ(bought, 1);
    AuctionHouse again;
    std::string error;
    ASSERT_TRUE(again.load(dir.path(), kNow, error)) << error;
    EXPECT_EQ(again.lots().at(lot).expireTime, end);
}

// A bid over one's own costs the difference, with a purse near the top of an int too: the old bid
// and the new one are never held at once.
TEST_F(AuctionTradeTest, RaisingOnesOwnBidNearTheTopOfThePurseCostsTheDifference) {
    const int lot = startLot(a, "10-s", 1, 100, 500);
    b.gameMoney = 2147483000;
    ASSERT_TRUE(run(b, "auctionBid", {{"lotId", lot}, {"price", 100}}).ok);
    b.gameMoney = 2147483600;  // the purse grew meanwhile
    const CommandCall raised = run(b, "auctionBid", {{"lotId", lot}, {"price", 200}});
    ASSERT_TRUE(raised.ok) << raised.error;
    EXPECT_EQ(b.gameMoney, 2147483600 - 100);
    EXPECT_EQ(moneyIn(raised.othersEvents, b.uid), -1) << "no refund event of one's own bid";
    const CommandCall bought = run(b, "auctionBuyout", {{"lotId", lot}});
    ASSERT_TRUE(bought.ok) << bought.error;
    EXPECT_EQ(b.gameMoney, 2147483600 - 100 - 300);
    EXPECT_EQ(house.lots().at(lot).status, "buyout");
}

// A purchase paid in game money tells both balances: a "money" without "2" would read as no
// reals at all, and the next full balance would then look like reals paid in.
TEST_F(AuctionTradeTest, MoneyEventsOfAPurchaseCarryTheRealsUnchanged) {
    a.realMoney = 7;
    b.realMoney = 10;
    const int lot = startLot(a, "10-s", 1, 100, 500);
    const CommandCall buyout = run(b, "auctionBuyout", {{"lotId", lot}});
    ASSERT_TRUE(buyout.ok) << buyout.error;
    const core::Amf* own = nullptr;
    for (const core::Amf& e : buyout.events)
        if (e.get("evt").toString() == "userInfo" && e.hasKey("money")) own = &e;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->get("money").get("1").toInt(), 10000 - 500);
    ASSERT_TRUE(own->get("money").hasKey("2"));
    EXPECT_EQ(own->get("money").get("2").toInt(), 10);
    bool sellerTold = false;
    for (const auto& [to, e] : buyout.othersEvents)
        if (to == a.uid && e.get("evt").toString() == "userInfo") {
            sellerTold = true;
            ASSERT_TRUE(e.get("money").hasKey("2"));
            EXPECT_EQ(e.get("money").get("2").toInt(), 7);
        }
    EXPECT_TRUE(sellerTold);
    EXPECT_EQ(a.realMoney, 7);
    EXPECT_EQ(b.realMoney, 10);
}

}  // namespace auction_trade_tests
}  // namespace qm::devserver
