// Trading at the double's auction between two characters: the running client (A) bids, is
// outbid by a second character (B, over its own connection), buys out, puts lots up, cancels and
// clears them, and sells to B and buys from B, with every amount moved by the double alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/ServedItems.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/store/GUIAuction.h"
#include "modules/store/GUIAuctionBag.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUIAuctionLot.h"
#include "modules/store/GUIAuctionPages.h"
#include "modules/store/GUILotActionsPanel.h"
#include "modules/store/GUILotItem.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/Bag.h"

namespace qm::test {
namespace auction_trade_e2e {
namespace {

namespace facts = devcontent;

constexpr int kLotTpl = 7;  // two seeded lots: one with a bid and a buyout, one without a bid
const int kMorok = facts::kMorokItemTpl;

class AuctionTradeEndToEnd : public EndToEndOnLocation {
protected:
    AuctionTradeEndToEnd() : EndToEndOnLocation("auction_trade", "auction_trade_") {
        stepsLimit = std::chrono::seconds(30);
    }

    std::shared_ptr<GUIAuction> auction() const { return window<GUIAuction>("auction"); }
    std::shared_ptr<GUIAuctionBasePage> searchList() const {
        auto a = auction();
        return a && a->getSearchPage() ? a->getSearchPage()->getLotsPage() : nullptr;
    }
    std::shared_ptr<GUIAuctionBasePage> myLotsList() const {
        auto a = auction();
        return a && a->getMyLotsPage() ? a->getMyLotsPage()->getLotsPage() : nullptr;
    }
    /// The list has its reply (nothing pending is left unanswered) and `count` rows.
    bool listed(const std::shared_ptr<GUIAuctionBasePage>& page, int count) const {
        return page && page->rowCount() == count && answeredLast(page);
    }
    bool answeredLast(const std::shared_ptr<GUIAuctionBasePage>& page) const {
        const int seq = page->getPendingSeq();
        for (const std::string& line : server.lines())
            if (line.find("seq " + std::to_string(seq) + " ") != std::string::npos &&
                line.rfind("cmd auctionQuery", 0) == 0)
                return true;
        return false;
    }
    /// The row of the lot id; -1 when not listed.
    static int rowOf(const std::shared_ptr<GUIAuctionBasePage>& page, int lotId) {
        for (int i = 0; i < page->rowCount(); ++i)
            if (page->rowAt(i)->getLot().getId() == lotId) return i;
        return -1;
    }
    static void selectRow(const std::shared_ptr<GUIAuctionBasePage>& page, int position) {
        page->onWidgetEvent(page->rowAt(position).get(), GUIAuctionBasePage::kLotRowEvent, GUIWidget::kUiClicked, {});
    }
    static void click(GUIWidget& owner, const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        owner.onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, {});
    }
    int money() const { return user()->getMoney(); }
    int bagUnits(int tplId) const {
        int n = 0;
        for (const auto& [id, item] : user()->getBag().getItems())
            if (item.getItemTplId() == tplId) n += item.getPlace("bag");
        return n;
    }
    std::string bagItemOf(int tplId) const {
        for (const auto& [id, item] : user()->getBag().getItems())
            if (item.getItemTplId() == tplId && item.getPlace("bag") > 0) return id;
        return {};
    }
    /// What the seller is credited: the amount less the fee of the template's price and the tax.
    static int sellerCredit(int tplId, int count, int amount) {
        const int fee = std::max(1, static_cast<int>(std::floor(auctionFee(facts::servedItemTemplate(tplId)->price * count))));
        return amount - fee - amount / 100;
    }
    /// The search tab listing the template, fetched anew.
    void search(int tplId, int rows) {
        gui()->openAuction(tplId);
        ASSERT_TRUE(stepsUntil([&] { return listed(searchList(), rows); })) << testing::PrintToString(server.lines());
    }
    /// Puts the kit's morok stack up from the my-lots tab's bag and form; the new lot's id.
    int putUp(int count, int price, int buyout) {
        auto page = auction()->getMyLotsPage();
        auction()->getSheet()->selectPage(page);
        EXPECT_TRUE(page->getBag()->isVisible());
        const std::string item = bagItemOf(kMorok);
        EXPECT_FALSE(item.empty());
        EXPECT_TRUE(page->getBag()->getCells()->findCellByItemId(kMorok)) << "the bag shows the kit's stack";
        gui()->openAuctionLot(item, "");
        auto form = page->getLotForm();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->getItemId(), item);
        auto info = form->getInfo();
        while (info->getCount() < count)
            info->onWidgetEvent(info->getIncreaseButton().get(), GUILotInfo::kIncreaseId, GUIWidget::kUiClicked, {});
        form->getStartPrice()->setMoney(price, false);
        form->getBuyout()->setMoney(buyout, false);
        const std::size_t lots = server.lines().size();
        click(*form, form->getCreateButton());
        EXPECT_FALSE(form->isVisible());
        int lotId = 0;
        EXPECT_TRUE(stepsUntil([&] {
            const auto all = server.lines();
            for (std::size_t i = lots; i < all.size(); ++i)
                if (all[i].rfind("cmd auctionStart", 0) == 0 && all[i].find(" ok") != std::string::npos) {
                    const std::size_t at = all[i].find(") lot ");
                    if (at != std::string::npos) lotId = std::atoi(all[i].c_str() + at + 6);
                    return true;
                }
            return false;
        })) << testing::PrintToString(server.lines());
        return lotId;
    }
};

TEST_F(AuctionTradeEndToEnd, TwoCharactersBidBuySellCancelAndClear) {
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("peer-trader@example.org", "Покупатель")) << peer.lastError().dump();
    ASSERT_TRUE(peer.enter());
    enterAsNewPlayer("trader@example.org", "secret-pass-29", "Продавщица");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));
    const int start = money();

    // 1. The seeded lots of the template; the one without a bid shows the bar with the seller, the
    // bid field at its least bid and both buttons.
    search(kLotTpl, 2);
    if (HasFatalFailure()) return;
    auto page = searchList();
    int open = -1;
    for (int i = 0; i < 2; ++i)
        if (page->rowAt(i)->getLot().getBuyout() == 290) open = i;
    ASSERT_GE(open, 0);
    const int openLot = page->rowAt(open)->getLot().getId();
    selectRow(page, open);
    auto panel = page->getActionsPanel();
    EXPECT_TRUE(panel->getSellerButton()->isVisible());
    EXPECT_TRUE(panel->getBidField()->isVisible());
    EXPECT_TRUE(panel->getBidButton()->isVisible());
    EXPECT_TRUE(panel->getBuyoutButton()->isVisible());
    EXPECT_EQ(panel->getBidField()->m_money->getMoney(), 210);
    for (int i = 0; i < 30; ++i) step();
    const auto bar = shoot("bar");
    ASSERT_TRUE(bar);
    // Both buttons show the same face, unlike the list behind the rows.
    auto face = [&](const std::shared_ptr<GUIAuctionButton>& button) {
        return pixel(*bar, button->nodeToWorld(cocos2d::CCPoint(static_cast<float>(button->getWidth()) * 0.06f,
                                                                 static_cast<float>(button->getHeight()) / 2)));
    };
    const auto list = page->getLotList();
    const Rgb empty = pixel(*bar, list->nodeToWorld(cocos2d::CCPoint(static_cast<float>(list->getWidth()) / 2, 4.f)));
    EXPECT_TRUE(near(face(panel->getBidButton()), face(panel->getBuyoutButton())))
        << text(face(panel->getBidButton())) << " / " << text(face(panel->getBuyoutButton()));
    EXPECT_FALSE(near(face(panel->getBidButton()), empty, 20)) << text(empty);

    // 2. "Повысить ставку": the money goes at once, the list comes again with the row selected,
    // now the player's bid.
    click(*panel, panel->getBidButton());
    ASSERT_TRUE(stepsUntil([&] { return money() == start - 210 && listed(page, 2); }))
        << testing::PrintToString(server.lines());
    ASSERT_GE(rowOf(page, openLot), 0);
    EXPECT_TRUE(page->rowAt(rowOf(page, openLot))->getLot().getMyBid());
    EXPECT_EQ(page->getSelectedRow(), open);

    // 3. B bids more: A's bid comes back through the double's event on A's connection alone.
    core::Amf bid(core::AmfKind::Array);
    bid["lotId"] = openLot;
    bid["price"] = 221;
    const auto outbid = peer.call("auctionBid", bid);
    ASSERT_TRUE(outbid && outbid->get("status").toBool()) << (outbid ? outbid->dump() : "");
    ASSERT_TRUE(stepsUntil([&] { return money() == start; }));
    search(kLotTpl, 2);
    if (HasFatalFailure()) return;
    page = searchList();
    EXPECT_FALSE(page->rowAt(rowOf(page, openLot))->getLot().getMyBid());

    // 4. The other lot bought out: its price goes, the item joins the bag, the purchases list it.
    const int other = rowOf(page, openLot) == 0 ? 1 : 0;
    const int boughtLot = page->rowAt(other)->getLot().getId();
    const int boughtPrice = page->rowAt(other)->getLot().getBuyout();
    const int unitsBefore = bagUnits(kLotTpl);
    selectRow(page, other);
    panel = page->getActionsPanel();
    click(*panel, panel->getBuyoutButton());
    ASSERT_TRUE(stepsUntil([&] { return money() == start - boughtPrice && bagUnits(kLotTpl) == unitsBefore + 1; }))
        << testing::PrintToString(server.lines());
    auto buyings = auction()->getSheet()->getPage(3);
    auction()->getSheet()->selectPage(buyings);
    auto buyingsList = std::static_pointer_cast<GUIAuctionHistoryPage>(buyings)->getLotsPage();
    ASSERT_TRUE(stepsUntil([&] { return listed(buyingsList, 1); }));
    EXPECT_EQ(buyingsList->rowAt(0)->getLot().getId(), boughtLot);
    EXPECT_EQ(buyingsList->rowAt(0)->getLot().getStatus(), "buyout");

    // 5. A lot of two of the kit's three units; cancelled, they come back; cleared, it is gone.
    const int price = facts::servedItemTemplate(kMorok)->price * 2;
    const int first = putUp(2, price, price * 3);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return bagUnits(kMorok) == facts::kMorokStartCount - 2 && listed(myLotsList(), 1); }))
        << testing::PrintToString(server.lines());
    auto mine = myLotsList();
    EXPECT_EQ(mine->rowAt(0)->getLot().getId(), first);
    selectRow(mine, 0);
    auto minePanel = mine->getActionsPanel();
    EXPECT_TRUE(minePanel->getCancelButton()->isVisible());
    click(*minePanel, minePanel->getCancelButton());
    ASSERT_TRUE(stepsUntil([&] {
        return bagUnits(kMorok) == facts::kMorokStartCount && listed(mine, 1) && mine->rowAt(0)->getLot().getStatus() == "cancel";
    })) << testing::PrintToString(server.lines());
    selectRow(mine, 0);
    EXPECT_TRUE(minePanel->getClearHistoryButton()->isVisible());
    click(*minePanel, minePanel->getClearHistoryButton());
    ASSERT_TRUE(stepsUntil([&] { return listed(mine, 0); })) << testing::PrintToString(server.lines());

    // 6. A second lot, bought out by B: B pays the buyout, A is credited without sending anything.
    const int second = putUp(1, price / 2, price * 2);
    if (HasFatalFailure()) return;
    core::Amf query(core::AmfKind::Array);
    query["title"] = std::string(facts::kItems[kMorok - 1].title);
    query["order"] = "buyout";
    const auto found = peer.call("auctionQuery", query);
    ASSERT_TRUE(found && found->get("status").toBool());
    bool listedForB = false;
    for (int i = 0; i < found->get("lots").size(); ++i) listedForB |= found->get("lots").get(i).get("id").toInt() == second;
    EXPECT_TRUE(listedForB);
    const int beforeSale = money();
    core::Amf buy(core::AmfKind::Array);
    buy["lotId"] = second;
    const auto bought = peer.call("auctionBuyout", buy);
    ASSERT_TRUE(bought && bought->get("status").toBool()) << (bought ? bought->dump() : "");
    ASSERT_TRUE(stepsUntil([&] { return money() == beforeSale + sellerCredit(kMorok, 1, price * 2); }))
        << testing::PrintToString(server.lines());
    auto sales = std::static_pointer_cast<GUIAuctionHistoryPage>(auction()->getSheet()->getPage(4));
    auction()->getSheet()->selectPage(sales);
    ASSERT_TRUE(stepsUntil([&] { return listed(sales->getLotsPage(), 1); }));
    EXPECT_EQ(sales->getLotsPage()->rowAt(0)->getLot().getId(), second);

    // 7. B puts its own stack up; A finds it and buys it out; B is credited on its connection.
    std::string peerItem;
    for (const auto& [id, item] : peer.userInfo().get("items").members())
        if (item.get("itemTplId").toInt() == kMorok) peerItem = id;
    ASSERT_FALSE(peerItem.empty());
    core::Amf lot(core::AmfKind::Array);
    lot["itemId"] = peerItem;
    lot["cnt"] = 1;
    lot["price"] = price;
    lot["buyout"] = price + 7;
    const auto putByB = peer.call("auctionStart", lot);
    ASSERT_TRUE(putByB && putByB->get("status").toBool()) << (putByB ? putByB->dump() : "");
    const int peerLot = putByB->get("lotId").toInt();
    search(kMorok, 1 + static_cast<int>(std::count_if(std::begin(facts::kAuctionLots), std::end(facts::kAuctionLots),
                                                      [](const auto& l) { return l.itemTplId == kMorok; })));
    if (HasFatalFailure()) return;
    page = searchList();
    const int peerRow = rowOf(page, peerLot);
    ASSERT_GE(peerRow, 0);
    selectRow(page, peerRow);
    peer.clearEvents();
    const int beforeBuy = money();
    click(*page->getActionsPanel(), page->getActionsPanel()->getBuyoutButton());
    ASSERT_TRUE(stepsUntil([&] { return money() == beforeBuy - (price + 7); })) << testing::PrintToString(server.lines());
    const auto credited = peer.waitFor("userInfo", std::chrono::seconds(10),
                                       [](const core::Amf& e) { return !e.get("money").isUndefined(); });
    ASSERT_TRUE(credited);

    // 8. The seller's button: the nick is the chat's one private addressee and the chat opens.
    ASSERT_TRUE(stepsUntil([&] { return answeredLast(page) && page->rowCount() > 0; }));
    selectRow(page, 0);
    auto sellerPanel = page->getActionsPanel();
    const std::string seller = page->rowAt(0)->getLot().getUser().m_fields.getString(2);
    ASSERT_FALSE(seller.empty());
    click(*sellerPanel, sellerPanel->getSellerButton());
    ASSERT_TRUE(stepsUntil([&] { return gui()->getChatPanel() && gui()->getChatPanel()->getAddressees().count(seller); }));
    EXPECT_EQ(gui()->getChatPanel()->getAddressees(), std::set<std::string>{seller});
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace auction_trade_e2e
}  // namespace qm::test
