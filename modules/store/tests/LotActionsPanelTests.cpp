// The lot actions bar: which controls each tab and lot shows, the commands its buttons send, the
// bank alert when the money is short, and contacting the seller.

#include <gtest/gtest.h>

#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUILotActionsPanel.h"
#include "modules/store/tests/AuctionFixture.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Each test builds an auction page for one mode, hands a lot to the page's actions panel and then
// reads which controls are visible or feeds the panel a click. Commands land in the fixture's sent
// list and alerts in its alerts list, so a test can tell a sent command from a refused one by
// their sizes. SetUp fixes the user's name and money, which decide whether a lot is the user's own
// and whether a price can be paid.
class LotActionsPanelTest : public AuctionTest {
protected:
    // The base SetUp comes first because the lines after it change the user it provides. A record
    // whose user nick is "Герой" counts as the user's own lot, and 1000 is the sum the money test
    // steps past with 1001.
    void SetUp() override {
        AuctionTest::SetUp();
        user()->getData().name = "Герой";
        user()->getData().m_money = 1000;
        // Flattens an alert into one string, so title, text, button order, styles and tags are
        // compared at once. A button "Закрыть" of style Red with tag -255 adds "|Закрыть Red
        // -255". The two trailing flags are ignored.
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            std::string line = title + "|" + text;
            for (const auto& b : buttons) line += "|" + b.text + " " + b.style + " " + std::to_string(b.tag);
            alerts.push_back(line);
        });
    }
    std::shared_ptr<GUIAuctionBasePage> makePage(const std::string& mode) {
        return make<GUIAuctionBasePage>(cocos2d::CCSize(1100.f, 600.f), mode);
    }
    // Calls the panel's handler directly, without hit testing, so a hidden button can be clicked
    // too and visibility has to be checked separately. The assertion needs a void function and,
    // when it fails, leaves only this helper, not the calling test.
    static void click(GUILotActionsPanel& panel, const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        panel.onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, {});
    }
    // A missing control counts as hidden, so the result does not tell a control never made from
    // one made and then hidden.
    static bool shown(const std::shared_ptr<GUIWidget>& widget) { return widget && widget->isVisible(); }
    /// The visible controls, in a fixed order: seller, bid field, bid, buyout, clear, cancel, note, picker.
    static std::string visible(const GUILotActionsPanel& p) {
        std::string out;
        // Puts a space before each name but the first; a panel showing nothing therefore gives an
        // empty string, which several cases expect.
        auto add = [&out](bool on, const char* name) {
            if (on) out += (out.empty() ? "" : " ") + std::string(name);
        };
        add(shown(p.getSellerButton()), "seller");
        add(shown(p.getBidField()), "field");
        add(shown(p.getBidButton()), "bid");
        add(shown(p.getBuyoutButton()), "buyout");
        add(shown(p.getClearHistoryButton()), "clear");
        add(shown(p.getCancelButton()), "cancel");
        add(shown(p.getLimitNote()), "note");
        add(shown(p.getCountPicker()), "picker");
        return out;
    }
};

// The modes are matched exactly, case included: "my" and "MyLots" give the same controls as the
// empty mode, while "myLots" gives only cancel, clear or nothing.
TEST_F(LotActionsPanelTest, TheControlsFollowTheModeAndTheLot) {
    struct Case {
        const char* mode;
        bool own;
        bool myBid;
        // Only the sign is used here: zero or more marks the lot as a store offer.
        int storeStock;  // -1: not a store offer
        int buyout;
        bool cancel;
        const char* status;
        const char* expected;
    };
    // Neighbouring rows differ in few inputs, to show what each one does. In the empty mode an own
    // lot loses the seller and the bid controls, and the user's standing bid removes only the bid
    // controls. In "myLots" a filled status wins over the cancel flag: cancel with an empty status
    // gives "cancel", with "normal" it gives "clear".
    const Case cases[] = {
        {"", false, false, -1, 0, false, "", "seller field bid"},
        {"", false, false, -1, 1, false, "", "seller field bid buyout"},
        {"", true, false, -1, 50, false, "", "buyout"},
        {"", true, false, -1, 0, false, "", ""},
        {"", false, true, -1, 50, false, "", "seller buyout"},
        {"", false, false, 5, 50, false, "", "buyout picker"},
        {"my", false, false, -1, 50, false, "", "seller field bid buyout"},
        {"MyLots", false, false, -1, 50, false, "", "seller field bid buyout"},
        {"myLots", true, false, -1, 50, true, "", "cancel"},
        {"myLots", false, false, -1, 50, true, "normal", "clear"},
        {"myLots", true, false, -1, 0, false, "normal", "clear"},
        {"myLots", true, false, -1, 0, false, "", ""},
        {"mySales", true, false, -1, 0, true, "buyout", "clear"},
        {"myBids", false, true, -1, 0, false, "", ""},
    };
    // A new page for each case keeps controls shown by one row from leaking into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " expected " + c.expected);
        auto page = makePage(c.mode);
        auto panel = page->getActionsPanel();
        core::Amf record =
            lotRecord(7, kSword, 1, 100, c.buyout, {{"cancel", c.cancel}, {"status", c.status}, {"myBid", c.myBid}});
        if (c.own) record["user"] = object({{"nick", "Герой"}});
        Lot l(record);
        if (c.storeStock >= 0) l.setStoreOffer(true);
        panel->setLot(l);
        EXPECT_EQ(visible(*panel), c.expected);
    }
}

TEST_F(LotActionsPanelTest, TheBidFieldTheSellerAndTheCountPickerTakeTheLotsValues) {
    auto page = makePage("");
    auto panel = page->getActionsPanel();
    panel->setLot(lot(7, kSword, 1, 100, 500));
    EXPECT_EQ(panel->getBidField()->m_money->getMoney(), 100);
    EXPECT_EQ(panel->getSellerButton()->getNick()->getText(), "Продавец7");
    // With the same price of 100, a minimum of 105 in the record takes precedence as the field's
    // starting value.
    panel->setLot(lot(8, kSword, 1, 100, 500, {{"minPrice", 105}}));
    EXPECT_EQ(panel->getBidField()->m_money->getMoney(), 105);

    Lot offer = lot(9, kSword, 1, 500, 500);
    offer.setLimitedStoreOffer(true);
    // The stock lies two levels down, inside the item's place. Each level is changed in a local
    // object and set back on its owner, innermost first, before the panel gets the offer again.
    ItemData item = offer.getItem();
    ItemPlaceType place = item.getPlaceType();
    place.getPlaces()["shop"] = 5;
    item.setPlaceType(place);
    offer.setItem(item);
    panel->setLot(offer);
    EXPECT_EQ(panel->getCountPicker()->getCount(), 5);
    EXPECT_EQ(panel->getCountPicker()->getMaxCount(), 5);
    place.getPlaces()["shop"] = 0;
    item.setPlaceType(place);
    offer.setItem(item);
    panel->setLot(offer);
    // With no stock the picker still holds 1 while its maximum is 0, so the count can exceed the
    // maximum.
    EXPECT_EQ(panel->getCountPicker()->getCount(), 1);
    EXPECT_EQ(panel->getCountPicker()->getMaxCount(), 0);
}

TEST_F(LotActionsPanelTest, TheLimitNoteShowsOnlyAfterACutListUntilALotIsChosen) {
    auto page = makePage("");
    auto panel = page->getActionsPanel();
    EXPECT_EQ(visible(*panel), "");
    panel->clearSelection(true);
    EXPECT_EQ(visible(*panel), "note");
    panel->setLot(lot(7, kSword, 1, 100, 0));
    // Only the note is checked, because the chosen lot brings its own controls into view.
    EXPECT_FALSE(panel->getLimitNote()->isVisible());
    panel->clearSelection(false);
    EXPECT_EQ(visible(*panel), "");
    EXPECT_EQ(panel->getLot().getId(), 0);
}

// Money equal to the price is enough. With 1000, a bid of 1000 goes out and one of 1001 raises the
// alert; the buyout at 1001 is refused until the user holds 1001.
TEST_F(LotActionsPanelTest, BidsAndBuyoutsAreSentOnlyWhenTheMoneyCoversThem) {
    auto page = makePage("");
    auto panel = page->getActionsPanel();
    panel->setLot(lot(7, kSword, 1, 100, 1001));

    panel->getBidField()->m_money->setMoney(1000, false);
    click(*panel, panel->getBidButton());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "auctionBid");
    EXPECT_EQ(sent[0].get("lotId").toInt(), 7);
    EXPECT_EQ(sent[0].get("price").toInt(), 1000);
    // The page keeps the number of the command it is waiting on, which must be that of the one
    // just sent.
    EXPECT_EQ(page->getPendingSeq(), lastSeq());

    panel->getBidField()->m_money->setMoney(1001, false);
    click(*panel, panel->getBidButton());
    EXPECT_EQ(sent.size(), 1u);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0],
              "Повышение ставки по лоту|Недостаточно денег для повышения ставки. Воспользуйтесь банком для "
              "пополнения своего счета.|Закрыть Red -255|Банк Green -63");

    click(*panel, panel->getBuyoutButton());
    EXPECT_EQ(sent.size(), 1u);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1], "Выкуп лота|Недостаточно денег для выкупа. Воспользуйтесь банком для пополнения своего "
                         "счета.|Закрыть Red -255|Банк Green -63");

    user()->getData().m_money = 1001;
    click(*panel, panel->getBuyoutButton());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].get("cmd").toString(), "auctionBuyout");
    EXPECT_EQ(sent[1].get("lotId").toInt(), 7);
    EXPECT_EQ(page->getPendingSeq(), lastSeq());

    // A refused command leaves nothing pending.
    refuse = true;
    EXPECT_EQ(GUILotActionsPanel::raiseBid(page.get(), panel->getLot(), 0), 0);
    // The buyout above had left a number here, so zero shows that a refused command also clears
    // the earlier one.
    EXPECT_EQ(page->getPendingSeq(), 0);
}

TEST_F(LotActionsPanelTest, AStoreOffersBuyoutNeverSendsAnAuctionBuyout) {
    auto page = makePage("");
    auto panel = page->getActionsPanel();
    Lot offer = lot(9, kSword, 1, 500, 500);
    offer.setStoreOffer(true);
    panel->setLot(offer);
    click(*panel, panel->getBuyoutButton());
    // Looks for this one command only; the test makes no claim about what else the click may send.
    EXPECT_TRUE(sentWith("auctionBuyout").empty());
}

TEST_F(LotActionsPanelTest, CancelAndCleanSendTheLotAndTheMode) {
    auto page = makePage("myLots");
    auto panel = page->getActionsPanel();
    // No lot has been chosen yet. Cleaning works on the mode's list, so the command carries the
    // mode and no lot id.
    click(*panel, panel->getClearHistoryButton());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "auctionClean");
    EXPECT_EQ(sent[0].get("mode").toString(), "myLots");
    EXPECT_FALSE(sent[0].hasKey("lotId"));
    EXPECT_EQ(page->getPendingSeq(), lastSeq());

    core::Amf mine = lotRecord(12, kSword, 1, 100, 0, {{"cancel", true}});
    mine["user"] = object({{"nick", "Герой"}});
    panel->setLot(Lot(mine));
    click(*panel, panel->getCancelButton());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].get("cmd").toString(), "auctionCancel");
    EXPECT_EQ(sent[1].get("lotId").toInt(), 12);
    EXPECT_EQ(page->getPendingSeq(), lastSeq());
}

TEST_F(LotActionsPanelTest, TheSellerButtonClosesTheAuctionAndOpensTheChat) {
    auto page = makePage("");
    auto panel = page->getActionsPanel();
    panel->setLot(lot(7, kSword, 1, 100, 0));
    // Created after the lot is set, so it records only what the click causes. The events are kept
    // in order of arrival, whatever the order of this list; closing must come before opening.
    BusRecorder bus({BusEvent::kOpenModule, BusEvent::kCloseModule});
    click(*panel, panel->getSellerButton());
    flush();
    ASSERT_EQ(bus.events.size(), 2u);
    EXPECT_EQ(bus.events[0].first, BusEvent::kCloseModule);
    EXPECT_EQ(boost::any_cast<std::string>(bus.events[0].second.at("module")), "auction");
    EXPECT_EQ(bus.events[1].first, BusEvent::kOpenModule);
    EXPECT_EQ(boost::any_cast<std::string>(bus.events[1].second.at("module")), "chat");
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace qm::test
