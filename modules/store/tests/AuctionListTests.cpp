// The auction's lot list page: the queries it sends, the replies it takes (by sequence number),
// the store offer row, the selection kept across a refresh, and the header that sorts.

#include <gtest/gtest.h>

#include "gui/GUILabel.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUILotActionsPanel.h"
#include "modules/store/GUILotIcon.h"
#include "modules/store/GUILotItem.h"
#include "modules/store/tests/AuctionFixture.h"

namespace qm::test {
namespace {

// Clicks are handed straight to onWidgetEvent with the clicked widget as sender, so these tests
// need no pointer position or hit test.
class AuctionListTest : public AuctionTest {
protected:
    std::shared_ptr<GUIAuctionBasePage> makePage(const std::string& mode) {
        return make<GUIAuctionBasePage>(cocos2d::CCSize(900.f, 600.f), mode);
    }
    // A row's name holds the template id, not the lot id, so two lots of the same item give equal
    // names here.
    static std::vector<std::string> rowNames(const GUIAuctionBasePage& page) {
        std::vector<std::string> out;
        for (int i = 0; i < page.rowCount(); ++i) out.push_back(page.rowAt(i)->getName());
        return out;
    }
    // Null when no column has the key. Other children of the header, which are not
    // GUIColumnHeader, are passed over.
    static std::shared_ptr<GUIColumnHeader> header(const GUIAuctionBasePage& page, const std::string& key) {
        for (const auto& child : page.getHeader()->getChildren())
            if (auto h = std::dynamic_pointer_cast<GUIColumnHeader>(child))
                if (h->getSpec().key == key) return h;
        return nullptr;
    }
    static void clickHeader(const GUIAuctionBasePage& page, const std::string& key) {
        auto h = header(page, key);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on and then
        // fails at its own checks.
        ASSERT_TRUE(h);
        page.getHeader()->onWidgetEvent(h.get(), -52, GUIWidget::kUiClicked, {});
    }
    // Position 0 is the top row.
    static void clickRow(GUIAuctionBasePage& page, int position) {
        auto row = page.rowAt(position);
        ASSERT_TRUE(row);
        page.onWidgetEvent(row.get(), -51, GUIWidget::kUiClicked, {});
    }
};

TEST_F(AuctionListTest, QueriesCarryTheModeTheFilterAndTheOrderOfTheClickedHeader) {
    auto page = makePage("myLots");
    // Making the page sends nothing; the first command comes from this call, which is why exactly
    // one is expected.
    page->query();
    ASSERT_EQ(sent.size(), 1u);
    const core::Amf& first = sent[0];
    EXPECT_EQ(first.get("cmd").toString(), "auctionQuery");
    EXPECT_EQ(first.get("mode").toString(), "myLots");
    EXPECT_EQ(first.get("order").toString(), "buyout");
    EXPECT_TRUE(ints(first.get("quality")).empty());
    EXPECT_TRUE(ints(first.get("trend")).empty());
    EXPECT_FALSE(first.hasKey("title"));
    EXPECT_TRUE(header(*page, "buyout")->isSelected());

    clickHeader(*page, "price");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].get("order").toString(), "price");
    // Changing the order must keep the mode, or the "my lots" tab would list other lots after a
    // click on a header.
    EXPECT_EQ(sent[1].get("mode").toString(), "myLots");
    EXPECT_TRUE(header(*page, "price")->isSelected());
    EXPECT_FALSE(header(*page, "buyout")->isSelected());
    EXPECT_EQ(page->getOrder(), "price");

    clickHeader(*page, "price");
    EXPECT_EQ(sent.size(), 2u) << "the selected header sends nothing";

    auto search = makePage("");
    // A zero number or an empty list means "no such filter". Level 3 and quality 2 are set and
    // travel with the query; maximum level, kind and category are 0, and their keys must be absent
    // rather than sent as 0.
    search->setFilter("меч", 3, 0, 0, 0, {2}, {});
    const core::Amf& q = sent.back();
    EXPECT_EQ(q.get("title").toString(), "меч");
    EXPECT_EQ(q.get("minLevel").toInt(), 3);
    EXPECT_EQ(ints(q.get("quality")), std::vector<int>{2});
    EXPECT_FALSE(q.hasKey("maxLevel"));
    EXPECT_FALSE(q.hasKey("kindId"));
    EXPECT_FALSE(q.hasKey("categoryId"));
    EXPECT_FALSE(q.hasKey("mode"));
}

TEST_F(AuctionListTest, OnlyTheReplyToTheLastQueryFillsTheRows) {
    auto page = makePage("");
    page->setFilter("", 0, 0, 0, 0, {}, {});
    // setFilter sends a query by itself, so `early` is its number and `late`, after the explicit
    // query, is one higher. Only `late` may fill the rows.
    const int early = lastSeq();
    EXPECT_EQ(page->getEmptyLabel()->getText(), "Подождите...");
    EXPECT_TRUE(page->getEmptyLabel()->isVisible());
    page->query();
    const int late = lastSeq();

    reply(early, {lotRecord(1, kSword, 1, 10, 20)});
    EXPECT_EQ(page->rowCount(), 0) << "a late reply to an earlier query";
    reply(late + 5, {lotRecord(1, kSword, 1, 10, 20)});
    EXPECT_EQ(page->rowCount(), 0) << "another page's reply";

    // The ids 7, 3, 5 are neither rising nor falling, so the expected names show that rows follow
    // the reply's order and are not sorted again by id.
    reply(late, {lotRecord(7, kShield, 1, 10, 20), lotRecord(3, kSword, 1, 10, 20), lotRecord(5, kPotion, 2, 1, 0)});
    EXPECT_EQ(rowNames(*page), (std::vector<std::string>{"auction_lot_202", "auction_lot_201", "auction_lot_203"}));
    EXPECT_FALSE(page->getEmptyLabel()->isVisible());

    page->query();
    // An empty answer differs from no answer: the label goes from the waiting text to the "nothing
    // found" text and stays visible.
    reply(lastSeq(), {});
    EXPECT_EQ(page->rowCount(), 0);
    EXPECT_EQ(page->getEmptyLabel()->getText(), "Ничего не найдено");
    EXPECT_TRUE(page->getEmptyLabel()->isVisible());
}

// Rows are created at once for all lots, but their columns only when drawn. The checks read flags
// and geometry first, since looking up a child by name would make the columns and spoil the count.
TEST_F(AuctionListTest, ALongReplyMakesTheColumnsOfTheShownRowsOnly) {
    auto page = makePage("myBids");
    page->query();
    std::vector<core::Amf> lots;
    for (int i = 0; i < 80; ++i) lots.push_back(lotRecord(i + 1, kSword, 1, 10 + i, 0));
    reply(lastSeq(), lots);
    ASSERT_EQ(page->rowCount(), 80);
    const auto list = page->getLotList();
    // The list's item as it stands, top row first.
    const auto item = [&list](int position) {
        // The list keeps its items from the bottom up: of 80 items, position 0 is index 79 and
        // position 79 is index 0.
        return std::dynamic_pointer_cast<GUILotItem>(list->getItemAt(list->getItemCount() - 1 - position));
    };
    ASSERT_TRUE(item(0));
    EXPECT_FALSE(item(0)->isContentMade()) << "nothing before the list is drawn";
    // Taken before anything is drawn and compared afterwards, because filling the top rows must
    // not shift the rows below them.
    const int bottom = item(79)->getBottom();
    render(*page, 900, 600);
    int made = 0;
    for (int position = 0; position < 80; ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(item(position)->isContentMade(), !item(position)->isHidden());
        made += item(position)->isContentMade() ? 1 : 0;
    }
    EXPECT_TRUE(item(0)->isContentMade());
    EXPECT_FALSE(item(79)->isContentMade());
    // The quotient is the number of whole rows that fit, and 2 more allow for rows cut at the top
    // and bottom. A list 500 high with rows of 60 would allow 8 + 2 = 10.
    EXPECT_LE(made, list->getHeight() / item(0)->getHeight() + 2) << "a view's rows";
    EXPECT_EQ(item(0)->getWidth(), item(79)->getWidth()) << "a made row keeps the size it had";
    EXPECT_EQ(item(79)->getBottom(), bottom);
    // Asked for, a row has its columns; scrolled to, it is drawn with them.
    EXPECT_TRUE(page->rowAt(78)->findChildByName("title", true, false));
    // Scrolling alone does not fill a row; the render that follows does, once the last row is no
    // longer hidden.
    list->scrollTo(list->getMaxScroll());
    render(*page, 900, 600);
    EXPECT_TRUE(item(79)->isContentMade());
    EXPECT_FALSE(item(79)->isHidden());
}

TEST_F(AuctionListTest, ARefusedQueryLeavesNothingPending) {
    auto page = makePage("");
    page->query();
    EXPECT_EQ(page->getPendingSeq(), lastSeq());
    refuse = true;
    // The first query was 101. The refused one gets -1 and must also clear the pending 101, so
    // that lastSeq() + 1 = 102 below belongs to some other page's command.
    EXPECT_EQ(page->query(), -1);
    EXPECT_EQ(page->getPendingSeq(), 0);
    refuse = false;
    // The next command (another page's) takes the number the refused one would have had.
    reply(lastSeq() + 1, {lotRecord(1, kSword, 1, 10, 20)});
    EXPECT_EQ(page->rowCount(), 0);
    Model::getInstance()->post(BusEvent::kAuctionCmdReply, {{"seq", lastSeq() + 1}});
    flush();
    // The count is still 1: neither the lots nor the command reply numbered 102 may wake this
    // page, as it waits for nothing.
    EXPECT_TRUE(sent.size() == 1u) << "nothing is queried again";
}

TEST_F(AuctionListTest, ACommandReplyRefreshesAndTheSelectionStaysInTheList) {
    auto page = makePage("");
    page->query();
    reply(lastSeq(), {lotRecord(1, kSword, 1, 10, 20), lotRecord(2, kShield, 1, 10, 20), lotRecord(3, kPotion, 1, 10, 20)});
    clickRow(*page, 2);
    EXPECT_EQ(page->getSelectedRow(), 2);
    EXPECT_TRUE(page->rowAt(2)->isSelected());
    EXPECT_EQ(page->getActionsPanel()->getLot().getId(), 3);

    // startLot returns the number of the command it sent, and setPendingSeq makes the page wait
    // for it. The reply with that number then triggers exactly one new query.
    page->setPendingSeq(page->startLot("i9", 1, 100, 0));
    const std::size_t before = sent.size();
    Model::getInstance()->post(BusEvent::kAuctionCmdReply, {{"seq", lastSeq()}});
    flush();
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back().get("cmd").toString(), "auctionQuery");

    // The selection was at row 2, but only rows 0 and 1 come back, so it moves to the last row, 1.
    // The actions panel must follow to that row's lot, id 5, and not keep the vanished lot 3.
    reply(lastSeq(), {lotRecord(4, kSword, 1, 10, 20), lotRecord(5, kShield, 1, 10, 20)});
    EXPECT_EQ(page->getSelectedRow(), 1);
    EXPECT_TRUE(page->rowAt(1)->isSelected());
    EXPECT_FALSE(page->rowAt(0)->isSelected());
    EXPECT_EQ(page->getActionsPanel()->getLot().getId(), 5);
}

TEST_F(AuctionListTest, TheOverflowFlagAndFinishedLotsReachTheActionsPanel) {
    auto page = makePage("mySales");
    page->query();
    reply(lastSeq(), {lotRecord(1, kSword, 1, 10, 20, {{"status", "normal"}})}, true);
    EXPECT_TRUE(page->hasFinishedLots());
    // Lot id 0 means no lot is chosen: a reply fills the rows but does not select one by itself.
    EXPECT_EQ(page->getActionsPanel()->getLot().getId(), 0);
    ASSERT_TRUE(page->getActionsPanel()->getClearHistoryButton());
    EXPECT_TRUE(page->getActionsPanel()->getClearHistoryButton()->isVisible());
}

TEST_F(AuctionListTest, TheStoreOfferOfTheExactTitleComesFirst) {
    // The group allows 3 purchases. It is stored once, and each case below sets how many the user
    // has already made.
    AmfLongMap<NpcItemGroup> groups;
    groups[5] = NpcItemGroup(object({{"id", 5}, {"maxCnt", 3}}));
    store(&World::setNpcItemGroups, std::move(groups));
    struct Case {
        const char* title;
        bool hidden;
        int group;       // 0: no limit
        int bought;      // purchases made in the group
        const char* badge;  // the offer row's badge; null: no offer row
    };
    // The title must match whole, with letter case ignored for Cyrillic too, so "мЕЧ" finds the
    // sword and "Ме" does not. Once 3 of 3 are bought the offer disappears, whether it is hidden
    // or not.
    const Case cases[] = {
        {"мЕЧ", false, 0, 0, "*"},
        {"МЕЧ", true, 5, 0, "1/3"},
        {"Ме", false, 0, 0, nullptr},
        {"меч", true, 5, 3, nullptr},
        {"меч", false, 5, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.hidden ? " hidden" : "") + " bought " + std::to_string(c.bought));
        setOffers({offer(kOfferId, kStoreNpc, kSword, 500, kGame, c.hidden, c.group)});
        user()->getData().m_npcItemGroups[5] = c.bought;
        auto page = makePage("");
        page->setFilter(c.title, 0, 0, 0, 0, {}, {});
        // The reply always holds one shield lot, so an offer shows as a second row and its absence
        // as a count of 1.
        reply(lastSeq(), {lotRecord(1, kShield, 1, 10, 20)});
        if (!c.badge) {
            EXPECT_EQ(page->rowCount(), 1);
            continue;
        }
        ASSERT_EQ(page->rowCount(), 2);
        auto row = page->rowAt(0);
        // An offer row is marked by one of two flags, limited or not; either will do here, and the
        // badge text below tells the cases apart.
        EXPECT_TRUE(row->getLot().getStoreOffer() || row->getLot().getLimitedStoreOffer());
        EXPECT_EQ(row->getLot().getBuyout(), 500);
        auto seller = std::dynamic_pointer_cast<GUILabel>(row->findChildByName("seller", true, false));
        ASSERT_TRUE(seller);
        EXPECT_EQ(seller->getText(), "Торговец Фрол");
        EXPECT_EQ(seller->getColor().r, 255);
        EXPECT_EQ(seller->getColor().g, 0);
        EXPECT_EQ(GUILotIcon::badgeText(row->getLot()), c.badge);
    }
    // The purchase counts were written straight into the user's data, so the test takes them out
    // itself.
    user()->getData().m_npcItemGroups.clear();
}

TEST_F(AuctionListTest, APurchaseOfTheShownOfferQueriesAgain) {
    auto page = makePage("");
    page->setFilter("Меч", 0, 0, 0, 0, {}, {});
    // The reply has no lots, so the single row is the store's offer, which the page adds by
    // itself.
    reply(lastSeq(), {});
    ASSERT_EQ(page->rowCount(), 1);
    const std::size_t before = sent.size();
    // Offer 32 is not the one shown, so its purchase must send nothing; the purchase of offer 31
    // sends one new query.
    Model::getInstance()->post(BusEvent::kStorePurchased, {{"npcItemId", kOfferId + 1}});
    flush();
    EXPECT_EQ(sent.size(), before);
    Model::getInstance()->post(BusEvent::kStorePurchased, {{"npcItemId", kOfferId}});
    flush();
    EXPECT_EQ(sent.size(), before + 1);
}

TEST_F(AuctionListTest, TheOfferFollowsTheLevelQualityAndTrendFilters) {
    auto page = makePage("");
    struct Case {
        int minLevel, maxLevel;
        std::list<int> qualities, trends;
        bool shown;
    };
    // The sword has level 12, quality 2 and no trend. Both level bounds are inclusive, so 12..12
    // shows it while 13 and up or up to 11 do not, and 0 leaves a bound open. One matching quality
    // in the list is enough; a trend filter drops the offer.
    const Case cases[] = {
        {0, 0, {}, {}, true},      {12, 12, {}, {}, true}, {13, 0, {}, {}, false},
        {0, 11, {}, {}, false},    {0, 0, {1}, {}, false}, {0, 0, {2, 1}, {}, true},
        {0, 0, {}, {4}, false},
    };
    for (const Case& c : cases) {
        page->setFilter("Меч", c.minLevel, c.maxLevel, 0, 0, c.qualities, c.trends);
        // findShopOffer returns an item with id 0 when nothing fits. It is asked directly, so no
        // reply is needed between the cases.
        EXPECT_EQ(page->findShopOffer().m_fields.getInt(NpcItem::kId) != 0, c.shown)
            << c.minLevel << ".." << c.maxLevel;
    }
}

TEST_F(AuctionListTest, TheTitleColumnLeavesTheSellerOutOnlyOnTheLotsTab) {
    for (const std::string mode : {"myLots", "myBids", ""}) {
        auto page = makePage(mode);
        page->query();
        reply(lastSeq(), {lotRecord(1, kSword, 1, 10, 20)});
        ASSERT_EQ(page->rowCount(), 1);
        // Both sides are booleans: the seller label must be missing exactly when the mode is
        // "myLots", and present in the other two.
        EXPECT_EQ(page->rowAt(0)->findChildByName("seller", true, false) == nullptr, mode == "myLots") << mode;
    }
}

}  // namespace
}  // namespace qm::test
