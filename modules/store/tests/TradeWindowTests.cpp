// The trade window: the tax, the agreement buttons, the money entry, the own rows following the
// bag updates, the opponent half following the trade events, and the window's opening, closing
// and request notification. Events come in as the server sends them, through the user model.

#include <gtest/gtest.h>

#include "core/thread/MainThreadQueue.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/notifications/SocialRequests.h"
#include "modules/store/GUIMyTradeFrame.h"
#include "modules/store/GUIOppTradeFrame.h"
#include "modules/store/GUITradeCondition.h"
#include "modules/store/GUITradeDialog.h"
#include "modules/store/GUITradeItem.h"
#include "records/ItemClassRecords.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

using core::Amf;

// Runs the trade window on top of the user model: server events and bag changes go in, and the
// rows, tax, buttons and windows of both halves are checked together with the commands collected
// in sent. Except for the layout test, the window tests call tradeInfo(), whose ready flag decides
// whether the dialog opens at once. After that bagItem() changes the own offer, while server
// events change the opponent's. The commands pile up over a test, so sent is cleared where a later
// check should see only new ones.
class TradeWindowTest : public UserModelFixture {
protected:
    static constexpr int kRing = 7;    // price 300
    static constexpr int kSword = 8;   // price 5000
    static constexpr int kCheap = 9;   // price 1

    void SetUp() override {
        UserModelFixture::SetUp();
        // Field 24 holds the prices noted at the constants, from which the expected taxes are
        // worked out.
        setItemTpls({{kRing, {{1, std::string("Кольцо")}, {15, 10}, {24, 300}, {25, 1}}},
                     {kSword, {{1, std::string("Меч")}, {15, 10}, {24, 5000}, {25, 1}}},
                     {kCheap, {{1, std::string("Гвоздь")}, {15, 10}, {24, 1}, {25, 1}}}});
        // Kind 10 of subtype 1 of type 1: the bag grid lists only items of a known type.
        AmfLongMap<ItemKind> kinds;
        kinds[10] = ItemKind(object({{"id", 10}, {"subtypeId", 1}}));
        World::getInstance()->setItemKinds(std::move(kinds));
        AmfLongMap<ItemSubType> subtypes;
        subtypes[1] = ItemSubType(object({{"id", 1}, {"typeId", 1}}));
        World::getInstance()->setItemSubtypes(std::move(subtypes));
        AmfLongMap<ItemType> types;
        types[1] = ItemType(object({{"id", 1}, {"order", 1}}));
        World::getInstance()->setItemTypes(std::move(types));
        KeptWorldWindows::start("TradeWindow", {"GUIStore", "GUITradeDialog", "GUIAuction"},
                                {"GUIPersWindow", "GUIFightWidgets", "GUIGiftsWindow", "GUIPartyLootDialog",
                                 "GUILootDistribution"});
        // The dialog is fetched only after the GUI has gone through loading into the world state
        // and the queued events have been flushed.
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        // Plenty of money keeps the shortage case out of the way; the agreement test lowers it on
        // purpose.
        data().m_money = 100000;
        // 100 stands for a factor of one, so the expected taxes follow directly from the rates.
        data().m_attrs["tradeItemTaxMult"] = 100;
        dialog = gui->getTradeDialog();
        // A fatal failure here ends SetUp before the halves are read from a null dialog, and gtest
        // then skips the test body.
        ASSERT_TRUE(dialog);
        mine = dialog->getMyFrame();
        opp = dialog->getOppFrame();
        // Commands sent during start-up would otherwise show up in the exact lists the tests
        // compare.
        sent.clear();
    }
    void TearDown() override {
        // The fixture lets go of its shared pointers first, so it does not keep the dialog and its
        // halves alive past the teardown of the GUI.
        dialog.reset();
        mine.reset();
        opp.reset();
        // The agreement test's observer refers to a local vector that is gone once the test body
        // ends, so it must not be called after that.
        MainGUI::setAlertObserver(nullptr);
        data().m_attrs.clear();
        gui->setState(MainGUI::kStateTornDown);
        KeptWorldWindows::stop("TradeWindow");
        // World is a singleton, so records left in it would be seen by the tests that follow.
        World::getInstance()->setItemTpls({});
        World::getInstance()->setItemKinds({});
        World::getInstance()->setItemSubtypes({});
        World::getInstance()->setItemTypes({});
        UserModelFixture::TearDown();
    }

    /// "tradeInfo" with the opponent's items ({id, tpl, trade count}).
    void tradeInfo(bool ready, int money = 0, const std::string& note = std::string(),
                   std::initializer_list<std::tuple<std::string, int, int>> items = {}, int clanId = 0) {
        Amf itemMap = object({});
        for (const auto& entry : items)
            itemMap[std::get<0>(entry)] =
                item(std::get<0>(entry), std::get<1>(entry), places({{"trade", std::get<2>(entry)}}));
        Amf user = person("Соперник", {{"id", 77}, {"level", 9}, {"items", itemMap}});
        // Clan 0 means no clan: the key is left out instead of being sent as zero.
        if (clanId) user["clan"] = object({{"id", clanId}});
        // The amount is written both at the top level and under "opp", while the note goes only
        // under "opp"; the top-level note stays empty.
        postServerData(event("tradeInfo", {{"ready", ready},
                                           {"money", money},
                                           {"note", std::string()},
                                           {"confirm", false},
                                           {"opp", object({{"user", user}, {"money", money}, {"note", note}, {"confirm", false}})}}));
    }
    /// The player's bag item changes as the server reports it ("itemInfo"-like through the model).
    void bagItem(const std::string& id, int tpl, const Amf& place) {
        // The record has to be in the bag before the event is delivered, because the event carries
        // only the id and the listener looks the item up. Calling this again with the same id
        // stands for a change of that item.
        addToBag(item(id, tpl, place));
        Model::getInstance()->post(BusEvent::kBagItemChanged, {{"itemId", id}});
        flush();
    }
    // Gives only the command names, in sending order. Comparing the whole list also proves that
    // nothing else was sent.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const Amf& command : sent) out.push_back(command.get("cmd").toString());
        return out;
    }
    // Hands the click straight to the handler, past hit testing and the interactive flag, so a
    // disabled button can be clicked too. A null sender fails the test but returns only from this
    // helper.
    void click(GUIWidget& target, const std::shared_ptr<GUIWidget>& sender) {
        ASSERT_TRUE(sender);
        target.onWidgetEvent(sender.get(), 0, GUIWidget::kUiClicked, {});
    }

    std::shared_ptr<GUITradeDialog> dialog;
    std::shared_ptr<GUIMyTradeFrame> mine;
    std::shared_ptr<GUIOppTradeFrame> opp;
};

// The rate falls as the value of the items grows: 6% at 9999, 4% at 10010, 2% at 1000025 and 1% at
// 100000050. It applies to the whole sum and not to slices, so 10010 gives 400 where 9999 gives
// 599. Offered money is taxed at 1%, as in 1000 giving 10. Fractions are cut off.
TEST(TradeTax, FollowsTheRateCurve) {
    struct Case {
        int offered;
        double sum;
        int mult;
        int tax;
    };
    // The multiplier counts in whole hundreds: 150 gives the same 599 as 100, while 250 doubles
    // the tax. Cutting comes after multiplying, since 9999 × 0.06 × 2 = 1199.88 gives 1199 and not
    // 2 × 599 = 1198. A multiplier of 0 or -5 leaves the minimum of 1. That minimum holds as soon
    // as something is offered, so money of 1 costs 1, and only an empty offer costs 0.
    for (const Case& c : {Case{0, 0, 100, 0}, Case{1, 0, 100, 1}, Case{0, 9999, 100, 599},
                          Case{0, 10010, 100, 400}, Case{0, 1000025, 100, 20000},
                          Case{0, 100000050, 100, 1000000}, Case{0, 9999, 0, 1}, Case{0, 9999, 150, 599},
                          Case{0, 9999, 250, 1199}, Case{1000, 0, 100, 10}, Case{0, 9999, -5, 1}})
        EXPECT_EQ(GUIMyTradeFrame::computeTax(c.offered, c.sum, c.mult), c.tax)
            << c.offered << " " << c.sum << " " << c.mult;
}

TEST_F(TradeWindowTest, OwnRowsFollowTheBagTradeCountAndFeedTheTax) {
    tradeInfo(true);
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_EQ(mine->getTaxText(), "Налог составит:\n{MONEY 0,1}");
    // The offer is the "trade" part of the item's places; the one piece still in the bag does not
    // count. Two rings at 300 make the sum of 600 taxed below.
    bagItem("r1", kRing, places({{"bag", 1}, {"trade", 2}}));
    ASSERT_EQ(mine->getOfferList()->getItemCount(), 1);
    EXPECT_EQ(mine->findRow("r1")->getCount(), 2);
    EXPECT_EQ(mine->getTax(), 36);  // 600 × 0.06
    // The label counts rows, not pieces: two rings of one item are still 1.
    EXPECT_EQ(mine->getCountLabel()->getText(), "Вы предлагаете (предметов: 1)");
    bagItem("r1", kRing, places({{"bag", 0}, {"trade", 3}}));
    EXPECT_EQ(mine->findRow("r1")->getCount(), 3);
    // The existing row is updated in place: 3 × 300 = 900, and 6% of that is 54.
    EXPECT_EQ(mine->getTax(), 54);
    // An item lying in the bag under a single place name is not offered.
    bagItem("s1", kSword, Amf("bag"));
    // The place is a plain string here instead of a map of counts, so there is no trade count to
    // read and no second row appears.
    EXPECT_EQ(mine->getOfferList()->getItemCount(), 1);
    // Count 0 (the server took the item out): the row goes, nothing is sent.
    bagItem("r1", kRing, places({{"bag", 3}}));
    EXPECT_EQ(mine->getOfferList()->getItemCount(), 0);
    EXPECT_EQ(mine->getTax(), 0);
    EXPECT_EQ(mine->getCountLabel()->getText(), "Вы предлагаете (предметов: 0)");
    EXPECT_TRUE(mine->getEmptyOfferFrame()->isVisible());
    // The server already knows about the removal it reported, so answering with a command would
    // repeat it.
    EXPECT_TRUE(commands().empty());
    // Without the attribute items add no tax; the minimum is 1.
    data().m_attrs.erase("tradeItemTaxMult");
    // The sword alone is worth 5000, which would cost 300 at 6%; the missing attribute acts like a
    // multiplier of 0.
    bagItem("s1", kSword, places({{"trade", 1}}));
    EXPECT_EQ(mine->getTax(), 1);
}

TEST_F(TradeWindowTest, BagUpdatesWhileClosedChangeNothing) {
    // With ready false the trade is only a request, so the window stays closed and must not
    // collect rows.
    tradeInfo(false);
    EXPECT_FALSE(dialog->isOpen());
    bagItem("r1", kRing, places({{"trade", 2}}));
    EXPECT_EQ(mine->getOfferList()->getItemCount(), 0);
}

TEST_F(TradeWindowTest, TwoCloseClicksRemoveOneRowAndSendOneRemoval) {
    tradeInfo(true);
    bagItem("r1", kRing, places({{"trade", 1}}));
    bagItem("c1", kCheap, places({{"trade", 1}}));
    // This pointer keeps the row alive after it leaves the list, so the second click has a valid
    // target whatever happens to the first.
    auto row = mine->findRow("r1");
    ASSERT_TRUE(row && row->getCloseButton());
    click(*row, row->getCloseButton());
    click(*row, row->getCloseButton());
    // Both posted callbacks run here. The first removes the row and sends the command; the second
    // finds no such row and must do nothing, neither taking the other item out nor sending again.
    MainThreadQueue::getInstance()->drain();
    EXPECT_EQ(mine->getOfferList()->getItemCount(), 1);
    EXPECT_FALSE(mine->findRow("r1"));
    ASSERT_EQ(commands(), (std::vector<std::string>{"tradeRemoveItem"}));
    EXPECT_EQ(sent[0].get("id").toString(), "r1");
    EXPECT_EQ(mine->getCountLabel()->getText(), "Вы предлагаете (предметов: 1)");
}

TEST_F(TradeWindowTest, AgreementNeedsMoneyForOfferAndTax) {
    std::vector<std::string> shown;
    // Collecting the alerts as text lets the test check that exactly one was shown. The assertion
    // on the size guards front() and back() against an empty list.
    MainGUI::setAlertObserver([&](const std::string& title, const std::string& text,
                                  const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
        shown.push_back(title + "|" + text);
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons.front().text, "Банк");
        EXPECT_EQ(buttons.front().tag, -63);
        EXPECT_EQ(buttons.front().style, "Green");
        EXPECT_EQ(buttons.back().text, "Закрыть");
        EXPECT_EQ(buttons.back().style, "Red");
    });
    tradeInfo(true);
    // Lowered only after the trade has opened; the limit is checked when money is entered.
    data().m_money = 1000;
    mine->getMoneyInput()->setMoney(995, false);
    // The tax is 1% of 995, cut from 9.95 to 9, so 1004 would be needed. The amount alone would
    // still fit, which shows that the tax is part of the check.
    mine->onMoneyEntered();  // 995 + tax 9 > 1000
    EXPECT_EQ(mine->getTaxText(), "Не хватает денег");
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(mine->getAgreeButton()->isInteractive());
    EXPECT_EQ(mine->getAgreeButton()->getOpacity(), 128);
    // The button is dimmed and not interactive, yet a click that reaches the handler has to
    // explain the shortage and must not confirm the trade.
    click(*mine, mine->getAgreeButton());
    EXPECT_EQ(shown, (std::vector<std::string>{"Недостаточно денег|Недостаточно денег для оплаты налога"}));
    EXPECT_TRUE(commands().empty());

    mine->getMoneyInput()->setMoney(990, false);
    mine->onMoneyEntered();  // 990 + 9 ≤ 1000
    // Only the accepted amount is in the list; the refused 995 was never sent.
    ASSERT_EQ(commands(), (std::vector<std::string>{"tradeSetMoney"}));
    // 990 goes out without the tax: the command carries the offered amount alone.
    EXPECT_EQ(sent[0].get("amount").toInt(), 990);
    EXPECT_TRUE(mine->getAgreeButton()->isInteractive());
    EXPECT_EQ(mine->getAgreeButton()->getOpacity(), 255);
    click(*mine, mine->getAgreeButton());
    EXPECT_TRUE(mine->isAgreed());
    // While the player agrees, the cancel button takes the place of the agree and close buttons.
    // Cancelling brings the agree button back, so the getters have to be asked again after each
    // change.
    EXPECT_FALSE(mine->getAgreeButton());
    EXPECT_FALSE(mine->getCloseButton());
    ASSERT_TRUE(mine->getCancelButton());
    click(*mine, mine->getCancelButton());
    EXPECT_EQ(commands(), (std::vector<std::string>{"tradeSetMoney", "tradeConfirm", "tradeCancel"}));
    EXPECT_FALSE(mine->isAgreed());
    EXPECT_TRUE(mine->getAgreeButton());
}

TEST_F(TradeWindowTest, BagGridOffersTradableItemsByClanRule) {
    struct Case {
        int oppClan, itemClan, ownClan;
        bool shown;
    };
    // An item without a clan is offered to anyone. A clan item needs both sides in its clan: 5, 5,
    // 5 passes, while a different or missing clan of the opponent, or a different one of the
    // player, hides it.
    for (const Case& c : {Case{0, 0, 0, true}, Case{5, 5, 5, true}, Case{0, 5, 5, false}, Case{5, 5, 6, false},
                          Case{6, 5, 5, false}, Case{5, 0, 5, true}}) {
        // Both ids come back in every pass and the grid is checked by its size, so the bag starts
        // empty each time.
        data().m_bag.clear();
        data().m_clan.setId(c.ownClan);
        Amf record = item("x", kRing, places({{"bag", 1}}));
        record["tradable"] = true;
        record["clanItem"] = c.itemClan;
        addToBag(record);
        Amf untradable = item("u", kRing, places({{"bag", 1}}));
        // This one must stay out whatever the clans are, so the grid holds one item at most.
        untradable["tradable"] = false;
        addToBag(untradable);
        // Sent after the bag and the own clan are set, because the grid is filled when the trade
        // starts; the window is already open from the second pass on.
        tradeInfo(true, 0, std::string(), {}, c.oppClan);
        EXPECT_EQ(mine->getBagGrid()->getItems().size(), c.shown ? 1u : 0u)
            << c.oppClan << " " << c.itemClan << " " << c.ownClan;
    }
    // The item of the last case belongs to no clan, so it stays on offer and provides the cell
    // clicked below.
    data().m_clan.setId(0);
    // The bag opens and closes; a cell click opens the card in trade mode.
    click(*mine, mine->getAddItemButton());
    EXPECT_TRUE(mine->getBagGrid()->isVisible());
    // The bag grid and the empty offer frame take turns: opening the bag hides the frame and
    // closing it brings the frame back.
    EXPECT_FALSE(mine->getEmptyOfferFrame()->isVisible());
    auto cell = mine->getBagGrid()->getCellAt(0);
    ASSERT_TRUE(cell);
    mine->onWidgetEvent(cell.get(), -17, GUIWidget::kUiClicked, {});
    const EventParams card = gui->getLastItemInfo();
    EXPECT_EQ(boost::any_cast<std::string>(card.at("place")), "bag");
    EXPECT_TRUE(boost::any_cast<bool>(card.at("fromTrade")));
    EXPECT_EQ(boost::any_cast<ItemData>(card.at("itemData")).getId(), "x");
    click(*mine, mine->getCloseBagButton());
    EXPECT_FALSE(mine->getBagGrid()->isVisible());
    EXPECT_TRUE(mine->getEmptyOfferFrame()->isVisible());
}

// Each half is one column stacked from the bottom up, a yellow separator between the groups; the
// list part takes the height the other rows leave, so the column fills the half exactly.
TEST_F(TradeWindowTest, BothHalvesStackTheirRowsAndTheListTakesTheRest) {
    const GUIWidget* const kSeparator = nullptr;
    // The rows are found through the parents of known widgets, so wrapping one of these widgets in
    // another frame changes the expected chain here. The fill index counts separators too: 4 is
    // the own offer list, 5 the opponent's.
    const struct {
        const GUIFrame* half;
        std::vector<const GUIWidget*> rows;  // bottom up; null: a separator
        std::size_t fill;
    } halves[] = {
        {mine.get(),
         {mine->getAgreeButton()->getParentFrame(), kSeparator,
          mine->getMoneyInput()->getParentFrame()->getParentFrame(), kSeparator,
          mine->getOfferListFrame()->getParentFrame(), kSeparator, mine->getCountLabel().get()},
         4},
        {opp.get(),
         {opp->getStatusFrame()->getParentFrame(), kSeparator, opp->getMoneyDisplay()->getParentFrame(), kSeparator,
          opp->getConditionButton()->getParentFrame(), opp->getOfferList()->getParentFrame(), kSeparator,
          opp->getCountLabel().get()},
         5},
    };
    for (const auto& h : halves) {
        ASSERT_EQ(h.half->getChildCount(), 1);
        const auto content = std::dynamic_pointer_cast<GUIFrame>(h.half->getChildAt(0));
        ASSERT_TRUE(content);
        ASSERT_EQ(content->getChildCount(), static_cast<int>(h.rows.size()));
        int heights = 0;
        for (std::size_t i = 0; i < h.rows.size(); ++i) {
            const std::shared_ptr<GUIWidget> child = content->getChildAt(static_cast<int>(i));
            if (h.rows[i]) EXPECT_EQ(child.get(), h.rows[i]) << i;
            else EXPECT_TRUE(dynamic_cast<GUISeparator*>(child.get())) << i;
            // Each row starts at or above the top of the one before it, so rows never overlap.
            if (i > 0) EXPECT_GE(child->getBottom(), content->getChildAt(static_cast<int>(i) - 1)->getTop()) << i;
            heights += child->getHeight();
        }
        EXPECT_GT(content->getChildAt(static_cast<int>(h.fill))->getHeight(), 0);
        // Seven rows have six gaps and eight have seven; with those gaps the heights must add up
        // to the inner height, leaving no space over and cutting nothing off.
        EXPECT_EQ(heights + static_cast<int>(h.rows.size() - 1) * content->getSpacing(), content->getInnerHeight());
    }
}

TEST_F(TradeWindowTest, OpponentHalfFollowsTheTradeEvents) {
    // The opponent's rows come from the items inside the event and not from the player's bag.
    tradeInfo(true, 300, "<b>x</b>{item 1}", {{"o1", kRing, 2}, {"o2", kSword, 1}});
    EXPECT_EQ(opp->getOfferList()->getItemCount(), 2);
    EXPECT_EQ(opp->findRow("o1")->getCount(), 2);
    EXPECT_FALSE(opp->findRow("o1")->getCloseButton());
    EXPECT_EQ(opp->getMoney(), 300);
    // Angle brackets and braces arrive as square ones, so the opponent's note is shown as text and
    // cannot act as markup. The own note is sent untouched.
    EXPECT_EQ(dialog->getOppCondition()->getTextBox()->getText(), "[b]x[/b][item 1]");
    EXPECT_EQ(opp->getStatusLabel()->getText(), "Игрок ещё не согласен на сделку");
    EXPECT_EQ(opp->getCountLabel()->getText(), "Игрок предлагает (предметов: 2)");

    struct Step {
        Amf event;
        int rows;
        bool oppAgreed;
    };
    // The opponent's agreement is switched on here and again between the steps, so that each
    // change of the offer has something to take back.
    postServerData(event("tradeOppConfirm", {{"dummy", 0}}));
    EXPECT_TRUE(opp->isAgreed());
    ASSERT_TRUE(opp->getStatusIcon());
    EXPECT_EQ(opp->getStatusLabel()->getText(), "Игрок согласен на сделку");
    // The steps build on each other. Dropping the unknown "zz" changes neither rows nor agreement.
    // Dropping "o2" leaves one row, a new count for "o1" keeps it at one, and the new "o3" makes
    // two; each of these ends the agreement, as do new money and a cancel.
    for (const Step& s :
         {Step{event("tradeOppItemDrop", {{"id", "zz"}}), 2, true},
          Step{event("tradeOppItemDrop", {{"id", "o2"}}), 1, false},
          Step{event("tradeOppConfirm", {{"dummy", 0}}), 1, true},
          Step{item("o1", kRing, places({{"trade", 5}})), 1, false},
          Step{event("tradeOppConfirm", {{"dummy", 0}}), 1, true},
          Step{item("o3", kCheap, places({{"trade", 1}})), 2, false},
          Step{event("tradeOppConfirm", {{"dummy", 0}}), 2, true},
          Step{event("tradeOppMoney", {{"amount", 450}}), 2, false},
          Step{event("tradeOppConfirm", {{"dummy", 0}}), 2, true},
          Step{event("tradeOppCancel", {{"dummy", 0}}), 2, false},
          Step{event("tradeOppNote", {{"text", std::string()}}), 2, false}}) {
        Amf message = s.event;
        // Plain item records carry no event name, so they are sent as an item update. The step is
        // const, hence the copy.
        if (message.get("evt").isUndefined()) message["evt"] = Amf("tradeOppItemInfo");
        mine->setAgreed(true);
        postServerData(message);
        EXPECT_EQ(opp->getOfferList()->getItemCount(), s.rows) << message.get("evt").toString();
        EXPECT_EQ(opp->isAgreed(), s.oppAgreed) << message.get("evt").toString();
    }
    EXPECT_EQ(opp->findRow("o1")->getCount(), 5);
    EXPECT_EQ(opp->getMoney(), 450);
    EXPECT_EQ(dialog->getOppCondition()->getTextBox()->getText(), "");
    EXPECT_TRUE(opp->getConditionButton());
    // Every change of the opponent's offer took the own agreement back.
    mine->setAgreed(true);
    postServerData(event("tradeOppMoney", {{"amount", 1}}));
    EXPECT_FALSE(mine->isAgreed());
    // The own agreement was set directly and taken back by events, and neither way sends a confirm
    // or cancel; the commands belong to the player's clicks.
    EXPECT_TRUE(commands().empty());
}

TEST_F(TradeWindowTest, RequestNotificationOpeningAndClosing) {
    using TradeRequest = Modules::Notifications::Request::Trade::ItemFrame;
    // A trade that is not ready raises a request notification, but the opponent's half is filled
    // already, so accepting has only to open the window.
    tradeInfo(false, 0, std::string(), {{"o1", kRing, 1}});
    EXPECT_FALSE(dialog->isOpen());
    ASSERT_EQ(items<TradeRequest>().size(), 1u);
    EXPECT_EQ(opp->getOfferList()->getItemCount(), 1);
    auto request = items<TradeRequest>()[0];
    request->onWidgetEvent(request->getAcceptButton().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(dialog->isOpen());
    // Accepting is local: the window opens without telling the server.
    EXPECT_TRUE(commands().empty());

    // A new trade while open resets both halves and stays open.
    tradeInfo(true, 0, std::string(), {{"o5", kSword, 1}});
    EXPECT_TRUE(dialog->isOpen());
    // One row means that "o1" of the earlier trade is gone and not merely joined by "o5".
    EXPECT_EQ(opp->getOfferList()->getItemCount(), 1);
    EXPECT_TRUE(opp->findRow("o5"));

    // The own condition goes out as typed after both agreements go off.
    mine->setAgreed(true);
    opp->setAgreed(true);
    click(*mine, mine->getConditionButton());
    ASSERT_TRUE(dialog->getMyCondition()->isOpen());
    dialog->getMyCondition()->getTextBox()->setText("<b>только</b>");
    click(*dialog->getMyCondition(), dialog->getMyCondition()->getSendButton());
    EXPECT_FALSE(mine->isAgreed());
    EXPECT_FALSE(opp->isAgreed());
    // The note is the only command: dropping the agreements on the way does not send a cancel as
    // well.
    ASSERT_EQ(commands(), (std::vector<std::string>{"tradeSetNote"}));
    EXPECT_EQ(sent[0].get("text").toString(), "<b>только</b>");
    sent.clear();

    // Closing with the trade running sends one cancel and closes the conditions.
    click(*opp, opp->getConditionButton());
    ASSERT_TRUE(dialog->getOppCondition()->isOpen());
    // Closing the window stands for leaving the trade, so the server has to be told, once; the
    // opponent's condition window must not outlive the dialog.
    dialog->close();
    EXPECT_EQ(commands(), (std::vector<std::string>{"tradeCancel"}));
    EXPECT_FALSE(dialog->getOppCondition()->isOpen());
    sent.clear();

    // After "tradeClose" the window closes without a command.
    tradeInfo(true);
    // The server has ended the trade itself, so the close that follows must not send the cancel
    // seen above.
    postServerData(event("tradeClose", {{"dummy", 0}}));
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_TRUE(commands().empty());
}

}  // namespace
}  // namespace qm::test
