// The auction against the development server, in the running client's main screen: the hot key
// opens the window, an item search lists the double's generated lots cheapest buyout first, a
// header click sorts by the bid, a search of an item the global store sells shows the store's
// offer first, and a new player's own lots are empty.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/money/GUIMoneyLabel.h"
#include "modules/store/GUIAuction.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUIAuctionPages.h"
#include "modules/store/GUILotIcon.h"
#include "modules/store/GUILotItem.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace auction_e2e {
namespace {

namespace facts = devcontent;

class AuctionEndToEnd : public EndToEndOnLocation {
protected:
    AuctionEndToEnd() : EndToEndOnLocation("auction", "auction_") { stepsLimit = std::chrono::seconds(30); }

    std::shared_ptr<GUIAuction> auction() const { return window<GUIAuction>("auction"); }
    std::shared_ptr<GUIAuctionBasePage> searchList() const {
        auto a = auction();
        return a && a->getSearchPage() ? a->getSearchPage()->getLotsPage() : nullptr;
    }
    std::vector<std::string> sentQueries() const {
        std::vector<std::string> out;
        for (const auto& record : log.records("<< CMD: auctionQuery ")) out.push_back(record->getMessage());
        return out;
    }
    /// The seeded lots of the template: (buyout, price) in seed order.
    static std::vector<const facts::AuctionLotFact*> seededOf(int itemTplId) {
        std::vector<const facts::AuctionLotFact*> out;
        for (const auto& lot : facts::kAuctionLots)
            if (lot.itemTplId == itemTplId) out.push_back(&lot);
        return out;
    }
    /// The rows' lots once the list shows `count` rows.
    bool listed(const std::shared_ptr<GUIAuctionBasePage>& page, int count) const {
        return page && page->rowCount() == count && page->getPendingSeq() != 0;
    }

    BusRecorder log{BusEvent::kLogRecord};
};

TEST_F(AuctionEndToEnd, SearchSortAndTheStoreOfferFromTheDoublesLots) {
    enterAsNewPlayer("auction@example.org", "secret-pass-28", "Аукционист");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));

    // 1. The hot key opens the window on the search tab; nothing is sent yet.
    pressKey(SDL_SCANCODE_A);
    ASSERT_TRUE(stepsUntil([&] { return auction() && auction()->isOpen(); }));
    EXPECT_EQ(auction()->getSheet()->getCurrentPage(), auction()->getSearchPage());
    ASSERT_TRUE(auction()->getMoneyLabel());
    EXPECT_TRUE(auction()->getMoneyLabel()->isVisible());
    EXPECT_TRUE(sentQueries().empty());

    // 2. The search for a seeded template: the double's lots of it, cheapest buyout first.
    const int potion = 10;  // "Малое зелье здоровья": lots of 7 and of 1500 units
    const auto seeded = seededOf(potion);
    ASSERT_EQ(seeded.size(), 2u);
    gui()->openAuction(potion);
    ASSERT_TRUE(stepsUntil([&] { return listed(searchList(), 2); }));
    ASSERT_EQ(sentQueries().size(), 1u);
    EXPECT_NE(sentQueries()[0].find("\"title\":\"" + std::string(facts::kItems[potion - 1].title) + "\""),
              std::string::npos)
        << sentQueries()[0];
    EXPECT_NE(sentQueries()[0].find("\"quality\":{\n        0: 1,\n    }"), std::string::npos) << sentQueries()[0];
    EXPECT_EQ(searchList()->getTitleFilter(), facts::kItems[potion - 1].title);
    const auto page = searchList();
    EXPECT_EQ(page->rowAt(0)->getName(), "auction_lot_10");
    EXPECT_LE(page->rowAt(0)->getLot().getBuyout(), page->rowAt(1)->getLot().getBuyout());
    EXPECT_EQ(page->rowAt(0)->getLot().getItem().getPlace("auction"), 7);
    EXPECT_EQ(GUILotIcon::badgeText(page->rowAt(1)->getLot()), "1.5k");
    for (int i = 0; i < 10; ++i) step();
    // The first row's icon shows its picture with the count badge over it.
    std::shared_ptr<GUILotIcon> icon;
    std::function<void(const std::shared_ptr<GUIWidget>&)> findIcon = [&](const std::shared_ptr<GUIWidget>& w) {
        if (!w || icon) return;
        if ((icon = std::dynamic_pointer_cast<GUILotIcon>(w))) return;
        for (const auto& child : w->getChildren()) findIcon(std::dynamic_pointer_cast<GUIWidget>(child));
    };
    findIcon(page->rowAt(0));
    ASSERT_TRUE(icon);
    ASSERT_TRUE(stepsUntil([&] { return icon->getSprite() && icon->getBadge()->isVisible(); }));
    EXPECT_EQ(icon->getBadge()->getText(), "7");
    const auto picture = shoot("search");
    ASSERT_TRUE(picture);
    const cocos2d::CCPoint centre = icon->nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(icon->getWidth()) / 4, static_cast<float>(icon->getHeight()) * 3 / 4));
    const Rgb seen = pixel(*picture, centre);
    EXPECT_FALSE(near(seen, Rgb{236, 214, 170}, 20)) << "the picture, not the row: " << text(seen);

    // 3. The bid header sorts by the bid.
    std::shared_ptr<GUIColumnHeader> bidHeader;
    for (const auto& child : page->getHeader()->getChildren())
        if (auto h = std::dynamic_pointer_cast<GUIColumnHeader>(child))
            if (h->getSpec().key == "price") bidHeader = h;
    ASSERT_TRUE(bidHeader);
    page->getHeader()->onWidgetEvent(bidHeader.get(), -52, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(stepsUntil([&] { return sentQueries().size() == 2 && listed(page, 2); }));
    EXPECT_NE(sentQueries()[1].find("\"order\":\"price\""), std::string::npos) << sentQueries()[1];
    EXPECT_LE(page->rowAt(0)->getLot().getPrice(), page->rowAt(1)->getLot().getPrice());

    // 4. The title of an item the global store sells: its offer comes first, the NPC in red.
    const int sword = facts::kShopOffers[0].itemTplId;
    gui()->openAuction(sword);
    const int swordLots = static_cast<int>(seededOf(sword).size());
    ASSERT_TRUE(stepsUntil([&] { return listed(searchList(), swordLots + 1); }));
    auto offerRow = searchList()->rowAt(0);
    EXPECT_TRUE(offerRow->getLot().getStoreOffer());
    auto seller = std::dynamic_pointer_cast<GUILabel>(offerRow->findChildByName("seller", true, false));
    ASSERT_TRUE(seller);
    EXPECT_EQ(seller->getColor().r, 255);
    EXPECT_EQ(seller->getColor().g, 0);

    // 5. A new player's own lots: none. The store's module closes the auction.
    auto myLots = auction()->getMyLotsPage();
    auction()->getSheet()->selectPage(myLots);
    ASSERT_TRUE(stepsUntil([&] {
        return myLots->getLotsPage() && myLots->getLotsPage()->getEmptyLabel()->getText() == "Ничего не найдено";
    }));
    EXPECT_EQ(myLots->getLotsPage()->rowCount(), 0);
    gui()->openModule("store", EventParams());
    ASSERT_TRUE(stepsUntil([&] { return !auction()->isOpen(); }));
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace auction_e2e
}  // namespace qm::test
