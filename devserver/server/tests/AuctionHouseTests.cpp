// The double's auction house: the seeded lots, "auctionQuery" over them (filters, orders, the
// search limit, refusals), the lots kept across a restart and a failed save of a lot.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace auction_tests {

// Exercises the auction house through direct calls and through the "auctionQuery" handler, against
// a database in a temporary folder. Each test gets a fresh house, loaded at a fixed moment and so
// filled with the generated lots. Searches go through one helper that builds the message, runs the
// handler and hands back the reply, whose lot ids are compared with ids worked out from the seed
// tables. Changes to lots and histories are bracketed by a begin and a commit or undo. Times are
// plain seconds counted from this constant, so no test depends on the real clock.
constexpr double kNow = 1.7e9;
namespace dc = qm::devcontent;

using Members = std::vector<std::pair<std::string, core::Amf>>;

// Members are assigned by key, so a key given twice keeps its last value.
core::Amf object(const Members& members) {
    core::Amf o(core::AmfKind::Array);
    for (const auto& [k, v] : members) o[k] = v;
    return o;
}
core::Amf intList(std::initializer_list<int> values) {
    core::Amf a(core::AmfKind::Array);
    for (int v : values) a.append(core::Amf(v));
    return a;
}
// GoogleTest builds a new fixture for each test, so lots added or renewed in one test never reach
// another.
class AuctionHouseTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so tests may take a loaded house for
    // granted.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(house.load(dir.path(), kNow, error)) << error;
        // Histories are kept under this uid, so tests that fill one must use buyer.uid for the
        // search to find it.
        buyer.uid = 77;
        buyer.nick = "Покупатель";
    }
    /// Runs "auctionQuery" with the members on the buyer.
    CommandCall run(const Members& members, double now = kNow) {
        // The message is built anew on each call, so no filter of an earlier search carries over.
        // "cmd" is set last and wins over a member of that name.
        msg = object(members);
        msg["cmd"] = "auctionQuery";
        CommandCall call = test::commandCall(buyer, msg, now, test::CallParts().with(&house));
        const CommandHandler* handler = test::gameCommandTable().find("auctionQuery");
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing handler
        // is recorded here and the call is then skipped instead of dereferencing null.
        EXPECT_NE(handler, nullptr);
        if (handler) (*handler)(call);
        return call;
    }
    static std::vector<int> ids(const CommandCall& call) {
        // Keeps the order of the reply, which the order checks rely on; callers that only care
        // about membership turn the result into a set.
        std::vector<int> out;
        const core::Amf& lots = call.replyFields.get("lots");
        for (int i = 0; i < lots.size(); ++i) out.push_back(lots.get(i).get("id").toInt());
        return out;
    }
    /// The seeded lots' ids whose template passes the test, in id order.
    static std::set<int> seeded(const std::function<bool(const dc::ItemSpec&, int tplId)>& test) {
        std::set<int> out;
        // Both tables are tied to ids by position: the lot at index 0 has id 1, and template 3 is
        // kItems[2]. Reordering either table changes which ids the tests expect.
        for (int i = 0; i < static_cast<int>(std::size(dc::kAuctionLots)); ++i) {
            const int tpl = dc::kAuctionLots[i].itemTplId;
            if (test(dc::kItems[tpl - 1], tpl)) out.insert(i + 1);
        }
        return out;
    }

    // Declared before the house so that it is destroyed after it: the folder outlasts the object
    // that was loaded from it.
    qm::test::TempDir dir;
    AuctionHouse house;
    Character buyer;
    core::Amf msg;
};

TEST_F(AuctionHouseTest, SeededSearchesFilterByTitleLevelKindCategoryQualityAndTrend) {
    // Without exactly one lot per table entry, the ids computed by seeded() would mean nothing, so
    // the test stops here.
    ASSERT_EQ(house.lots().size(), std::size(dc::kAuctionLots));
    struct Case {
        const char* what;
        Members members;
        std::function<bool(const dc::ItemSpec&, int)> expected;
    };
    // Upper-cases both sides, so the expectation ignores case just as the search has to, Cyrillic
    // letters included.
    const auto has = [](const dc::ItemSpec& s, const char* part) {
        return Utils::toUpper(s.title).find(Utils::toUpper(part)) != std::string::npos;
    };
    // Each case pairs a query with an independent predicate over the item table. Quality and trend
    // are expected to follow from the level: level 6 and up answers to quality 2, anything lower
    // to trend 1. Category 2 holds kind 4 and scrolls, category 1 all the rest. An empty list must
    // filter nothing, not match nothing.
    const std::vector<Case> cases = {
        {"any", {}, [](const dc::ItemSpec&, int) { return true; }},
        {"title lower", {{"title", "меч"}}, [&](const dc::ItemSpec& s, int) { return has(s, "меч"); }},
        {"title upper", {{"title", "ЗЕЛЬЕ"}}, [&](const dc::ItemSpec& s, int) { return has(s, "зелье"); }},
        {"levels", {{"minLevel", 3}, {"maxLevel", 4}}, [](const dc::ItemSpec& s, int) { return s.level >= 3 && s.level <= 4; }},
        {"min only", {{"minLevel", 6}}, [](const dc::ItemSpec& s, int) { return s.level >= 6; }},
        {"kind", {{"kindId", 3}}, [](const dc::ItemSpec& s, int) { return s.kind == 3; }},
        {"wand kind", {{"kindId", dc::kWandKindId}}, [](const dc::ItemSpec& s, int) { return s.kind == dc::kWandKindId; }},
        {"category", {{"categoryId", 2}},
         [](const dc::ItemSpec& s, int) { return s.kind == 4 || s.kind == dc::kScrollKindId; }},
        {"equipment", {{"categoryId", 1}},
         [](const dc::ItemSpec& s, int) { return s.kind != 4 && s.kind != dc::kScrollKindId; }},
        {"quality", {{"quality", intList({2})}}, [](const dc::ItemSpec& s, int) { return s.level >= 6; }},
        {"trend", {{"trend", intList({1})}}, [](const dc::ItemSpec& s, int) { return s.level < 6; }},
        {"both lists empty", {{"quality", intList({})}, {"trend", intList({})}}, [](const dc::ItemSpec&, int) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandCall call = run(c.members);
        ASSERT_TRUE(call.ok) << call.error;
        const std::vector<int> got = ids(call);
        // Compared as sets because these cases are about which lots match; the order has its own
        // test.
        EXPECT_EQ(std::set<int>(got.begin(), got.end()), seeded(c.expected));
        // Holds for the unfiltered case only while the seed table is no longer than the search
        // limit.
        EXPECT_FALSE(call.replyFields.get("overflow").toBool());
    }
    // No order is sent, so this pins the default one: lot 2 comes ahead of lot 1 although its id
    // is higher.
    EXPECT_EQ(ids(run({{"title", "Ученический МЕЧ"}})), (std::vector<int>{2, 1})) << "cheapest buyout first";
}

TEST_F(AuctionHouseTest, LotsComeInTheOrderAskedForWithTiesByIdAndNoBuyoutLast) {
    const auto priceOf = [](const core::Amf& lot, const char* key) { return lot.get(key).toDouble(); };
    for (const char* order : {"price", "buyout", "time", "level", "title"}) {
        SCOPED_TRACE(order);
        const CommandCall call = run({{"order", order}});
        const core::Amf& lots = call.replyFields.get("lots");
        ASSERT_EQ(lots.size(), static_cast<int>(std::size(dc::kAuctionLots)));
        for (int i = 1; i < lots.size(); ++i) {
            const core::Amf& a = lots.get(i - 1);
            const core::Amf& b = lots.get(i);
            const std::string o = order;
            if (o == "price") {
                EXPECT_LE(priceOf(a, "price"), priceOf(b, "price"));
                // Equal prices must fall back to ascending ids, which makes the order the same on
                // every run.
                if (priceOf(a, "price") == priceOf(b, "price")) EXPECT_LT(a.get("id").toInt(), b.get("id").toInt());
            } else if (o == "buyout") {
                // A buyout of 0 means there is none. A plain ascending sort would put those lots
                // first, so 90 followed by 0 is right and 0 followed by 90 is not.
                const bool aNone = a.get("buyout").toInt() == 0, bNone = b.get("buyout").toInt() == 0;
                EXPECT_FALSE(aNone && !bNone) << "a lot without buyout before one with";
                if (!aNone && !bNone) EXPECT_LE(a.get("buyout").toInt(), b.get("buyout").toInt());
            } else if (o == "time") {
                EXPECT_LE(priceOf(a, "time"), priceOf(b, "time"));
            } else if (o == "title") {
                // Template ids start at 1 and the table at 0, hence the subtraction.
                const std::string ta = dc::kItems[a.get("item").get("itemTplId").toInt() - 1].title;
                const std::string tb = dc::kItems[b.get("item").get("itemTplId").toInt() - 1].title;
                EXPECT_LE(ta, tb);
            }
        }
    }
    // A lot as the client reads it.
    const core::Amf first = run({{"title", "Ученический меч"}, {"order", "price"}}).replyFields.get("lots").get(0);
    // The lot was copied out of the reply, because the call it came from is a temporary that is
    // gone by this line.
    EXPECT_EQ(first.get("id").toInt(), 1);
    EXPECT_EQ(first.get("user").get("nick").toString(), dc::kAuctionSellers[0].nick);
    EXPECT_EQ(first.get("item").get("place").get("auction").toInt(), 1);
    // The search runs at the very moment of seeding, so the full term is left: 30 * 3600 / 7200 =
    // 15.
    EXPECT_EQ(first.get("time").toDouble(), 15.0) << "30 hours: 15 whole two-hour steps";
    EXPECT_EQ(first.get("status").toString(), "");
    EXPECT_FALSE(first.get("bid").toBool());
}

TEST_F(AuctionHouseTest, ASearchSendsFiftyLotsAndSaysWhenMoreMatched) {
    // The 21 extra lots must carry the total past the search limit; a much shorter seed table
    // would need more of them.
    house.beginChange();
    for (int i = 0; i < 21; ++i) {
        AuctionLot& lot = house.addLot();
        lot.sellerNick = "Продавец";
        lot.itemTplId = 1;
        lot.price = 5;
        // An hour ahead of the search time, so the added lots are still running when it looks for
        // them.
        lot.end = kNow + 3600;
    }
    ASSERT_TRUE(house.commitChange());
    const CommandCall call = run({});
    EXPECT_EQ(ids(call).size(), AuctionHouse::kSearchLimit);
    EXPECT_TRUE(call.replyFields.get("overflow").toBool());
    // A history is not cut.
    house.beginChange();
    // Puts the id of every lot, more than one search may send, into the buyer's history. Only the
    // histories change here, not the lots being iterated.
    for (const auto& [id, lot] : house.lots()) house.historyForChange(buyer.uid, "myBids").push_back(id);
    ASSERT_TRUE(house.commitChange());
    const CommandCall history = run({{"mode", "myBids"}});
    EXPECT_EQ(ids(history).size(), house.lots().size());
    EXPECT_FALSE(history.replyFields.get("overflow").toBool());
    // Only "myBids" was filled, so the other history must come back empty and not borrow its
    // entries.
    EXPECT_TRUE(ids(run({{"mode", "mySales"}})).empty());
}

TEST_F(AuctionHouseTest, BadFiltersAreRefused) {
    core::Amf many = intList({});
    for (int i = 0; i < 21; ++i) many.append(core::Amf(i));
    core::Amf words(core::AmfKind::Array);
    words.append(core::Amf("a"));
    core::Amf fraction(core::AmfKind::Array);
    fraction.append(core::Amf(1.5));
    // Each case breaks a single member. The level is the text "3", not a number, and has to be
    // refused rather than converted.
    const std::vector<std::pair<const char*, Members>> cases = {
        {"mode", {{"mode", "allLots"}}},
        {"order", {{"order", "cost"}}},
        {"long title", {{"title", std::string(65, 'a')}}},
        {"not UTF-8", {{"title", std::string("\xff\xfe")}}},
        {"21 qualities", {{"quality", many}}},
        {"words", {{"quality", words}}},
        {"fraction", {{"trend", fraction}}},
        {"level", {{"minLevel", "3"}}},
    };
    for (const auto& [what, members] : cases) {
        const CommandCall call = run(members);
        EXPECT_FALSE(call.ok) << what;
        EXPECT_FALSE(call.error.empty()) << what;
    }
    // The longest title accepted, one character short of the refused 65.
    EXPECT_TRUE(run({{"title", std::string(64, 'a')}}).ok);
}

TEST_F(AuctionHouseTest, LotsSurviveARestartAndAnEarlierAuctionFolderIsReadOnce) {
    // The row is there straight after loading, so seeding writes to the database and not just to
    // memory.
    ASSERT_FALSE(qm::test::DatabaseView(dir.path()).row("lots", "id", 4).empty());
    AuctionHouse again;
    std::string error;
    // Loads 5000 seconds later on purpose: lots seeded afresh would end later, so an unchanged end
    // shows that the stored rows were read.
    ASSERT_TRUE(again.load(dir.path(), kNow + 5000, error)) << error;
    EXPECT_EQ(again.lots().size(), house.lots().size());
    EXPECT_EQ(again.lots().at(4).price, house.lots().at(4).price);
    EXPECT_EQ(again.lots().at(4).end, house.lots().at(4).end) << "not seeded again";

    // A folder of an earlier version: a lot per file, a history per character, a temporary file a
    // killed save left. Read once, then moved aside.
    qm::test::TempDir earlier;
    ASSERT_EQ(::mkdir(earlier.file("auction").c_str(), 0700), 0);
    const core::Amf lot = object({{"id", 9}, {"sellerUid", 5}, {"sellerNick", "Старый"}, {"itemId", "5-1"},
                                  {"itemTplId", 1}, {"count", 1}, {"startPrice", 40}, {"price", 40},
                                  {"buyout", 0}, {"end", kNow + 600}, {"status", ""}});
    ASSERT_TRUE(lot.saveToFile(earlier.file("auction/9.amf"), 0600));
    ASSERT_TRUE(object({{"uid", 5}, {"myLots", intList({9})}}).saveToFile(earlier.file("auction/u5.amf"), 0600));
    { std::ofstream(earlier.file("auction/.9.amf.tmp123")) << "half"; }
    AuctionHouse imported;
    ASSERT_TRUE(imported.load(earlier.path(), kNow, error)) << error;
    // Exactly one lot: the half-written temporary file is passed over, and the generated lots are
    // not added beside imported ones.
    ASSERT_EQ(imported.lots().size(), 1u);
    EXPECT_EQ(imported.lots().at(9).sellerNick, "Старый");
    EXPECT_NE(::access(earlier.file("auction").c_str(), F_OK), 0);
    EXPECT_EQ(::access(earlier.file("auction.imported").c_str(), F_OK), 0);
    // The next lot gets a new id, and a restart reads the database.
    imported.beginChange();
    // Ids continue after the highest imported one, 9, so the new lot cannot collide with it.
    EXPECT_EQ(imported.addLot().id, 10);
    // Drops the lot just added; otherwise the count after the restart could not be 1.
    imported.undoChange();
    AuctionHouse restarted;
    ASSERT_TRUE(restarted.load(earlier.path(), kNow, error)) << error;
    EXPECT_EQ(restarted.lots().size(), 1u);
}

TEST_F(AuctionHouseTest, AnEndedGeneratedLotRunsAgain) {
    const double later = kNow + 6 * 3600.0;  // the lots of 5 hours and less have ended
    // Nothing but this search happens after loading, so the search itself, given the later time,
    // has to renew ended lots. Lot 1 runs 30 hours and is still on.
    const CommandCall call = run({{"title", "Ученический меч"}}, later);
    EXPECT_EQ(ids(call).size(), 2u);
    EXPECT_GT(house.lots().at(2).end, later);
}

TEST_F(AuctionHouseTest, ARefusedSaveOfALotLeavesMemoryAndTheDatabaseAsBefore) {
    const std::string three = qm::test::DatabaseView(dir.path()).row("lots", "id", 3);
    const int priceOf3 = house.lots().at(3).price;
    const int priceOf4 = house.lots().at(4).price;
    // Makes the database refuse row 4 until the end of the test, so one write in the middle of a
    // larger change fails.
    qm::test::RefusedRow blocked(dir.path(), "lots", "id", 4);
    house.beginChange();
    // Lot 3 could be saved without trouble by itself. Changing it along with lot 4, a new lot and
    // a history shows that a commit is all or nothing.
    house.lotForChange(3)->price = 999;
    house.lotForChange(4)->price = 999;
    house.addLot().price = 1;
    house.historyForChange(buyer.uid, "myBids").push_back(3);
    EXPECT_FALSE(house.commitChange());
    EXPECT_EQ(house.lots().at(3).price, priceOf3);
    EXPECT_EQ(house.lots().at(4).price, priceOf4);
    EXPECT_EQ(house.lots().size(), std::size(dc::kAuctionLots));
    // The stored row must match its earlier text exactly, so a write of lot 3 made before the
    // refusal has to be rolled back.
    EXPECT_EQ(qm::test::DatabaseView(dir.path()).row("lots", "id", 3), three);
    EXPECT_EQ(qm::test::DatabaseView(dir.path()).count("lots"), static_cast<long long>(std::size(dc::kAuctionLots)));
    // The history entry goes with the rest of the failed change, as seen through a normal search.
    EXPECT_TRUE(ids(run({{"mode", "myBids"}})).empty());
}

}  // namespace auction_tests
}  // namespace qm::devserver
