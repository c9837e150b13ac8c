// The auction between two new characters over framed TCP: the starting kit's goods one puts up are
// found by the other's searches, sorted by their served titles and levels, and bought out.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/server/tests/DevServerTestSupport.h"
#include "tests/support/PeerPlayer.h"

namespace qm::test {
namespace auction_search_tcp_tests {

core::Amf args(std::initializer_list<std::pair<std::string, core::Amf>> members) {
    core::Amf out(core::AmfKind::Array);
    for (const auto& [key, value] : members) out[key] = value;
    return out;
}

class AuctionSearchOverTcp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start({})) << server.stderrText();
        ASSERT_TRUE(tpls.loadFromFile(Platform::getExecutableFolder() + "/devserver/content/data/itemTpls.amf"));
    }
    void TearDown() override {
        if (server.running()) EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
    /// The lots of the buyer's search: (lot id, template id) in the order sent.
    std::vector<std::pair<int, int>> search(PeerPlayer& who, core::Amf query) {
        const auto reply = who.call("auctionQuery", std::move(query));
        EXPECT_TRUE(reply && reply->get("status").toBool()) << (reply ? reply->get("error").toString() : "no reply");
        std::vector<std::pair<int, int>> out;
        if (!reply) return out;
        const core::Amf& lots = reply->get("lots");
        for (int i = 0; i < lots.size(); ++i)
            out.push_back({lots.get(i).get("id").toInt(), lots.get(i).get("item").get("itemTplId").toInt()});
        return out;
    }
    const core::Amf& tpl(int id) const { return tpls.get(std::to_string(id)); }

    DevServerProcess server;
    core::Amf tpls;
};

TEST_F(AuctionSearchOverTcp, KitGoodsPutUpAreFoundSortedAndBoughtByAnotherCharacter) {
    PeerPlayer seller(server), buyer(server);
    ASSERT_TRUE(seller.signUp("seller@example.org", "Ремесленница"));
    ASSERT_TRUE(buyer.signUp("buyer@example.org", "Собиратель"));
    ASSERT_TRUE(seller.enter());
    ASSERT_TRUE(buyer.enter());

    // Three kit items of the bag: the idol, the feather and the two-handed axe (which a generated
    // seller also offers).
    const int goods[] = {devcontent::kDestructibleTpl, devcontent::kNoWeightTpl, devcontent::kTwoHandedItemTpl};
    std::map<int, int> lotOf;  // template -> lot id
    for (int good : goods) {
        SCOPED_TRACE(good);
        const std::string itemId = std::to_string(seller.uid()) + "-b" + std::to_string(good);
        const auto put = seller.call("auctionStart", args({{"itemId", itemId}, {"cnt", 1}, {"price", 50}, {"buyout", 90}}));
        ASSERT_TRUE(put && put->get("status").toBool()) << (put ? put->get("error").toString() : "no reply");
        lotOf[good] = put->get("lotId").toInt();
        ASSERT_GT(lotOf[good], 0);
    }

    // The other character's title searches find each by a part of its title, in any case.
    struct TitleCase {
        const char* title;
        int tplId;
        std::size_t lots;
    };
    for (const TitleCase& c : {TitleCase{"Хрупкий", devcontent::kDestructibleTpl, 1},
                               TitleCase{"пёрышко", devcontent::kNoWeightTpl, 1},
                               TitleCase{"секира", devcontent::kTwoHandedItemTpl, 2}}) {
        SCOPED_TRACE(c.title);
        const auto found = search(buyer, args({{"title", c.title}}));
        EXPECT_EQ(found.size(), c.lots);
        int ours = 0;
        for (const auto& [lot, tplId] : found) {
            EXPECT_EQ(tplId, c.tplId);
            ours += lot == lotOf[c.tplId] ? 1 : 0;
        }
        EXPECT_EQ(ours, 1);
    }
    // By level and kind: the idol and the feather, curios of level 1, in title order.
    const auto curios =
        search(buyer, args({{"minLevel", 1}, {"maxLevel", 1}, {"kindId", devcontent::kCuriosKindId}, {"order", "title"}}));
    EXPECT_EQ(curios, (std::vector<std::pair<int, int>>{{lotOf[devcontent::kNoWeightTpl], devcontent::kNoWeightTpl},
                                                        {lotOf[devcontent::kDestructibleTpl], devcontent::kDestructibleTpl}}));
    // Every lot sorted by the served title, then by the served level; the three among them.
    for (const char* order : {"title", "level"}) {
        SCOPED_TRACE(order);
        const auto all = search(buyer, args({{"order", order}}));
        int ours = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            ours += lotOf.count(all[i].second) && lotOf[all[i].second] == all[i].first ? 1 : 0;
            if (i == 0) continue;
            const core::Amf& before = tpl(all[i - 1].second);
            const core::Amf& after = tpl(all[i].second);
            if (std::string(order) == "title")
                EXPECT_LE(before.get("title").toString(), after.get("title").toString()) << i;
            else
                EXPECT_LE(before.get("level").toInt(), after.get("level").toInt()) << i;
        }
        EXPECT_EQ(ours, 3);
    }

    // Bought out: the idol comes into the buyer's bag and leaves the search.
    const int idolLot = lotOf[devcontent::kDestructibleTpl];
    const auto bought = buyer.call("auctionBuyout", args({{"lotId", idolLot}}));
    ASSERT_TRUE(bought && bought->get("status").toBool()) << (bought ? bought->get("error").toString() : "no reply");
    const auto received = buyer.waitFor("itemInfo", 10s, [](const core::Amf& e) {
        return e.get("itemTplId").toInt() == devcontent::kDestructibleTpl;
    });
    ASSERT_TRUE(received);
    EXPECT_EQ(received->get("place").get("bag").toInt(), 1);
    EXPECT_TRUE(search(buyer, args({{"title", "Хрупкий"}})).empty());
}

}  // namespace auction_search_tcp_tests
}  // namespace qm::test
