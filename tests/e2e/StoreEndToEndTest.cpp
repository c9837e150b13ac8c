// A store purchase against the development server: the offer bought through the player's
// purchase path, the reply closing it under its number, the money and the goods following as
// server events; a purchase the player cannot pay for is stopped before it is sent.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "devserver/content/WorldFacts.h"
#include "game/sender/CommandSender.h"
#include "records/NpcShopRecords.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/Purchase.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace store_e2e {
namespace {

class StoreEndToEnd : public EndToEnd {
protected:
    void signIn() {
        enterAsNewPlayer("store@example.org", "secret-pass-3", "Покупатель");
        if (HasFatalFailure()) return;
        user = World::getInstance()->getUserVO();
        ASSERT_TRUE(user);
    }
    /// The shop's offer of the item template.
    static const NpcItem* offerOf(int itemTplId) {
        const std::vector<const NpcItem*> found =
            World::getInstance()->findNpcItems(itemTplId, devcontent::kShopNpcId, false);
        return found.empty() ? nullptr : found.front();
    }

    UserVO* user = nullptr;
    BusRecorder store{BusEvent::kStorePurchased};
};

TEST_F(StoreEndToEnd, AnOfferBoughtTakesTheMoneyAndFillsTheBag) {
    signIn();
    if (HasFatalFailure()) return;
    const devcontent::ShopOffer& sold = devcontent::kShopOffers[3];  // item template 4, game money
    const NpcItem* offer = offerOf(sold.itemTplId);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->m_fields.getInt(NpcItem::kPrice), sold.price);
    EXPECT_EQ(offer->m_fields.getInt(NpcItem::kMoneyType), sold.moneyType);
    ASSERT_EQ(user->getMoney(), devcontent::kStartGameMoney);
    const int kitCount = user->getBag().countByTemplate(sold.itemTplId, "bag");

    const int seq = getNextCommandSeq();
    ASSERT_TRUE(user->purchase({PurchaseLine{offer, 2}}, std::string(), std::string()));
    EXPECT_EQ(user->getData().m_pendingPurchases.count(seq), 1u);
    ASSERT_TRUE(framesUntil([&] {
        return store.count(BusEvent::kStorePurchased) == 1 &&
               user->getBag().countByTemplate(sold.itemTplId, "bag") == kitCount + 2 &&
               user->getMoney() == devcontent::kStartGameMoney - 2 * sold.price;
    })) << "money "
        << user->getMoney();
    const auto line = store.of(BusEvent::kStorePurchased).at(0);
    EXPECT_EQ(boost::any_cast<int>(line.at("npcItemId")), offer->m_fields.getInt(NpcItem::kId));
    EXPECT_EQ(boost::any_cast<int>(line.at("count")), 2);
    EXPECT_TRUE(boost::any_cast<bool>(line.at("result")));
    EXPECT_EQ(user->getReal(), devcontent::kStartRealMoney);
    EXPECT_TRUE(user->getData().m_pendingPurchases.empty());
}

TEST_F(StoreEndToEnd, APurchaseBeyondThePurseIsNotSent) {
    signIn();
    if (HasFatalFailure()) return;
    const devcontent::ShopOffer& dear = devcontent::kShopOffers[4];  // real money, dearer than the start
    ASSERT_GT(dear.price, devcontent::kStartRealMoney);
    const NpcItem* offer = offerOf(dear.itemTplId);
    ASSERT_TRUE(offer);
    const int kitCount = user->getBag().countByTemplate(dear.itemTplId, "bag");

    const int seq = getNextCommandSeq();
    EXPECT_FALSE(user->purchase({PurchaseLine{offer, 1}}, std::string(), std::string()));
    EXPECT_EQ(getNextCommandSeq(), seq);  // nothing sent
    EXPECT_TRUE(user->getData().m_pendingPurchases.empty());
    framesUntil([] { return false; }, std::chrono::seconds(1));  // a stray reply would land here
    EXPECT_EQ(store.count(BusEvent::kStorePurchased), 0u);
    EXPECT_EQ(user->getReal(), devcontent::kStartRealMoney);
    EXPECT_EQ(user->getBag().countByTemplate(dear.itemTplId, "bag"), kitCount);
}

}  // namespace
}  // namespace store_e2e
}  // namespace qm::test
